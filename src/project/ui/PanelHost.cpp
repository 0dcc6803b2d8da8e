#include "PanelHost.h"

#include "ControlBinding.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

TPanelHost::TPanelHost(QWidget *parent) : QWidget(parent)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
}

TPanelHost::~TPanelHost()
{
    // Before QWidget deletes the children: a lent panel is not ours.
    const QList<QWidget *> children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : children)
        if (TControlBinder::instance().OwnerOf(w))
            TControlBinder::instance().ReturnToOwner(w);
}

TControlBinder &TControlBinder::instance()
{
    static TControlBinder binder;
    return binder;
}

void TControlBinder::Register(QWidget *panel, QWidget *owner, const QStringList *implic)
{
    m_guests.insert(panel, Guest{owner, implic});
    QObject::connect(panel, &QObject::destroyed, panel, [this, panel] { m_guests.remove(panel); });
}

QWidget *TControlBinder::OwnerOf(QWidget *panel) const
{
    const auto it = m_guests.constFind(panel);
    return it == m_guests.cend() ? nullptr : it->owner.data();
}

void TControlBinder::WorkControlsEx(tDataFile &data, tDataWork work, QObject *container, const QString &section)
{
    auto *w = qobject_cast<QWidget *>(container);
    if (!w)
        return;
    // Reading falls back to the defaults too, for the values an item lacks,
    // with the defaults of the window the container was made in. A reset
    // of a container of its own keeps to the project's defaults, which the
    // items adjust for their new ones.
    const QStringList *own = nullptr;
    if (work == dwRead) {
        own = implicOf(w);
    } else if (work == dwImplic) {
        const auto it = m_guests.constFind(w);
        own = it != m_guests.cend() ? it->implic : nullptr;
    }
    if (own) {
        const QStringList saved = data.Implic;
        data.Implic = *own;
        try {
            ::WorkControlsEx(data, work, w, section);
        } catch (...) {
            data.Implic = saved;
            throw;
        }
        data.Implic = saved;
        return;
    }
    ::WorkControlsEx(data, work, w, section);
}

const QStringList *TControlBinder::implicOf(QWidget *container) const
{
    // A container inside a lent panel belongs to the panel's window.
    for (QWidget *p = container; p; p = p->parentWidget()) {
        const auto it = m_guests.constFind(p);
        if (it != m_guests.cend() && it->implic)
            return it->implic;
    }
    return nullptr;
}

bool TControlBinder::IsShownIn(QObject *panel, QObject *parent)
{
    auto *p = qobject_cast<QWidget *>(panel);
    return p && p->parentWidget() == parent && !p->isHidden();
}

void TControlBinder::ShowIn(QObject *panel, QObject *parent)
{
    auto *p = qobject_cast<QWidget *>(panel);
    auto *host = qobject_cast<QWidget *>(parent);
    if (!p || !host)
        return;
    p->hide();
    if (p->parentWidget() != host) {
        // A scroll area holds its widget apart from its children.
        if (auto *sc = qobject_cast<QScrollArea *>(OwnerOf(p)); sc && sc->widget() == p)
            sc->takeWidget();
        p->setParent(host);
        if (auto *sc = qobject_cast<QScrollArea *>(host))
            sc->setWidget(p);
        else if (host->layout())
            host->layout()->addWidget(p);
    }
    p->show();
}

void TControlBinder::HidePanel(QObject *panel)
{
    if (auto *p = qobject_cast<QWidget *>(panel)) {
        if (OwnerOf(p) && p->parentWidget() != OwnerOf(p))
            ReturnToOwner(p);
        else
            p->hide();
    }
}

bool TControlBinder::IsControlHidden(QObject *c)
{
    auto *w = qobject_cast<QWidget *>(c);
    return w && w->isHidden();
}

void TControlBinder::ReturnToOwner(QWidget *panel)
{
    QWidget *owner = OwnerOf(panel);
    panel->hide();
    if (!owner) {
        // The owner is gone: nobody else will delete the panel.
        panel->deleteLater();
        return;
    }
    if (auto *sc = qobject_cast<QScrollArea *>(owner)) {
        sc->setWidget(panel);
        return;
    }
    panel->setParent(owner);
    if (auto *box = qobject_cast<QBoxLayout *>(owner->layout()))
        box->addWidget(panel, 1);
}
