#pragma once

// The template editor as its tests drive it: a window of its own with the
// user's settings in a private folder, its errors kept, and the modal
// dialogs it opens answered by the test once they show.

#include "QtPrinters.h"
#include "T_Editor.h"

#include "RichEditor.h"
#include "SettingsHive.h"
#include "ShowDialog.h"
#include "StubDataSource.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Runs answer on the next dialog of that type once it shows. A dialog the
// answer left open is closed: it would hang the test.
template<class Dialog> void whenShown(std::function<void(Dialog *)> answer)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<Dialog *>(w); d && d->isVisible()) {
                poll->stop();
                poll->deleteLater();
                answer(d);
                if (d->isVisible())
                    d->reject();
                return;
            }
    });
    poll->start();
}

// The editor over a data source of the test's; a question left open would
// hang the test, so changes are not kept unless a test answers otherwise.
template<class Source = StubDataSource> struct TemplateEditorFixture : ::testing::Test
{
    SettingsHive hive;
    QTemporaryDir dir;
    std::unique_ptr<T_Editor> editor = std::make_unique<T_Editor>();
    Source source;
    QStringList errors;

    void SetUp() override
    {
        editor->ShowError = [this](const QString &t) { errors << t; };
        editor->Ask = [](const QString &, const QString &) { return int(mrNo); };
        editor->SetDataSource(&source);
    }
    TRichEditor *active() const { return editor->ActiveEditor(); }
    void type(const QString &text)
    {
        QTextCursor c = active()->textCursor();
        c.insertText(text);
        active()->setTextCursor(c);
    }
    QString file(const QString &name) const { return dir.filePath(name); }
};
