#pragma once

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>

#include <functional>

// The use box's lookup: a drop-down at the box's end whose one item,
// "<zadat novou kombinaci>", opens the requirement tables to choose a new
// set of uses, as the ellipsis button does. Its object name is "acNovaKombinace".
inline QAction *AddNewCombinationItem(QLineEdit *box, std::function<void()> choose)
{
    auto *menu = new QMenu(box);
    menu->setObjectName(QStringLiteral("mnPouziti"));
    QAction *item = menu->addAction(QStringLiteral("<zadat novou kombinaci>"));
    item->setObjectName(QStringLiteral("acNovaKombinace"));
    QObject::connect(item, &QAction::triggered, box, [choose = std::move(choose)] { choose(); });
    QAction *drop = box->addAction(box->style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("acPouzitiSeznam"));
    drop->setToolTip(QStringLiteral("Seznam použití"));
    QObject::connect(drop, &QAction::triggered, box, [box, menu] {
        menu->popup(box->mapToGlobal(QPoint(0, box->height())));
    });
    return item;
}
