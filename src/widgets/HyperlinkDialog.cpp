#include "HyperlinkDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool EditHyperlink(QWidget *parent, RichEditing::LinkInfo &link)
{
    QDialog d(parent);
    d.setObjectName(QStringLiteral("HyperlinkDialog"));
    d.setWindowTitle(QStringLiteral("Hypertextový odkaz"));
    auto *text = new QLineEdit(link.text, &d);
    text->setObjectName(QStringLiteral("edText"));
    auto *target = new QLineEdit(link.href, &d);
    target->setObjectName(QStringLiteral("edTarget"));
    target->setMinimumWidth(320);
    target->setPlaceholderText(QStringLiteral("https://"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Zobrazený text:"), text);
    form->addRow(QStringLiteral("&Adresa:"), target);

    auto *buttons = new QDialogButtonBox(&d);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btOK"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btCancel"));
    bool removed = false;
    if (!link.href.isEmpty()) {
        QPushButton *remove = buttons->addButton(QStringLiteral("&Odebrat odkaz"), QDialogButtonBox::ResetRole);
        remove->setObjectName(QStringLiteral("btRemove"));
        QObject::connect(remove, &QPushButton::clicked, &d, [&] {
            removed = true;
            d.accept();
        });
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // Nothing to write without a text or a target.
    auto update = [&] { ok->setEnabled(!text->text().isEmpty() || !target->text().trimmed().isEmpty()); };
    QObject::connect(text, &QLineEdit::textChanged, &d, update);
    QObject::connect(target, &QLineEdit::textChanged, &d, update);
    update();

    auto *layout = new QVBoxLayout(&d);
    layout->addLayout(form);
    layout->addWidget(buttons);
    (link.text.isEmpty() ? text : target)->setFocus();
    if (d.exec() != QDialog::Accepted)
        return false;
    link.text = text->text();
    link.href = removed ? QString() : target->text().trimmed();
    return true;
}
