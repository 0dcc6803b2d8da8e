#include "ShowForm.h"

#include "Ini.h"
#include "ui/DialogyVypoctu.h"

#include <QBoxLayout>
#include <QHideEvent>
#include <QVBoxLayout>

T_ShowForm::T_ShowForm(QWidget *parent) : T_HelpDialog(parent)
{
    // The settings keep its size under this name; the room editor window
    // reads it from there too.
    setObjectName(QStringLiteral("_ShowForm"));
    KeepOwnPlacement();
    setWindowTitle(QStringLiteral("Úprava místnosti"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    // A window of its own: the main window's Ctrl+K does not reach it.
    KalkulackaKlavesou(this);
    resize(569, 421);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    NactiVelikost(this);
    if (_Ini && _Ini->Ini && _Ini->ReadInteger(objectName(), QStringLiteral("Sirka"), 0) == 0)
        UlozVelikost(this);
}

T_ShowForm::~T_ShowForm()
{
    UlozVelikost(this);
    vrat();
}

QSize T_ShowForm::UlozenaVelikost(QWidget *parent)
{
    if (!_Ini || !_Ini->Ini)
        return {};
    const QString sekce = QStringLiteral("_ShowForm");
    // Less its frame the size must leave something.
    if (_Ini->ReadInteger(sekce, QStringLiteral("Sirka"), 0) <= 8)
        T_ShowForm once(parent);
    return {_Ini->ReadInteger(sekce, QStringLiteral("Sirka"), 0), _Ini->ReadInteger(sekce, QStringLiteral("Vyska"), 0)};
}

void T_ShowForm::ShowInForm(QWidget *W, QWidget *ActiveControl)
{
    if (!W)
        return;
    vrat();
    OldControl = W;
    OldParent = W->parentWidget();
    m_index = -1;
    if (OldParent)
        if (auto *bl = qobject_cast<QBoxLayout *>(OldParent->layout()))
            m_index = bl->indexOf(W);
    layout()->addWidget(W);
    W->show();
    show();
    raise();
    if (ActiveControl && ActiveControl->isEnabled())
        ActiveControl->setFocus();
}

void T_ShowForm::vrat()
{
    QWidget *w = OldControl;
    QWidget *p = OldParent;
    OldControl = nullptr;
    OldParent = nullptr;
    if (!w)
        return;
    layout()->removeWidget(w);
    if (!p) {
        // Its home went meanwhile: it must not outlive this window alone.
        w->setParent(nullptr);
        w->deleteLater();
        return;
    }
    if (auto *bl = qobject_cast<QBoxLayout *>(p->layout()))
        bl->insertWidget(m_index < 0 ? bl->count() : qMin(m_index, bl->count()), w);
    else
        w->setParent(p);
    w->show();
}

void T_ShowForm::hideEvent(QHideEvent *event)
{
    T_HelpDialog::hideEvent(event);
    UlozVelikost(this);
    vrat();
}
