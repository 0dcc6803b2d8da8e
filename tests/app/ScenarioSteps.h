#pragma once
// Steps the whole-program scenarios share: a hand-checked project copied into
// the user's own calculations folder, and text typed key by key.

#include "ProgramFixture.h"
#include "TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTest>

// Copies the fixture Relative (under tests/data) into the data folder Sub of
// the program's documents folder as Name and answers its path; empty when the
// copy failed.
inline QString copyFixture(const QString &relative, const QString &folder, const QString &name)
{
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(name);
    QFile::remove(target);
    if (!QFile::copy(testDataPath(relative), target))
        return {};
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// Types Text into the focused Target one key at a time, as a keyboard does,
// without leaving the control.
inline void typeKeys(QWidget *target, const QString &text)
{
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(focusOn(target)) << target->objectName().toStdString() << " does not take the focus";
    for (QChar c : text) {
        const int key = c == u' ' ? int(Qt::Key_Space)
                      : c.unicode() < 128 ? int(c.toUpper().unicode())
                                          : int(Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::KeyAction::Click, target, Qt::Key(key), QString(c), Qt::NoModifier);
    }
    QTest::qWait(20);
}

// The font the delegate of List draws row Row in.
inline QFont drawnFont(QListWidget *list, int row)
{
    struct tStyle : QStyledItemDelegate
    {
        using QStyledItemDelegate::initStyleOption;
    };
    auto *d = qobject_cast<QStyledItemDelegate *>(list->itemDelegate());
    if (!d)
        return list->font();
    QStyleOptionViewItem o;
    o.initFrom(list->viewport());
    o.font = list->font();
    void (QStyledItemDelegate::*init)(QStyleOptionViewItem *, const QModelIndex &) const = &tStyle::initStyleOption;
    (d->*init)(&o, list->model()->index(row, 0));
    return o.font;
}
