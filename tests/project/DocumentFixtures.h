/*
 * Gives the document tests a project they can change and a user who answers from a script. A test
 * copies or writes a project file, opens it with testSettings and a FakeDocumentPrompt, and
 * afterwards reads the questions asked or the sections saved. The settings switch off
 * recalculation on reading and autosaving, so that neither interferes with what a test counts.
 */
#pragma once

#include "QtPrinters.h"
#include "ProjectDocument.h"
#include "RunVypocet.h"
#include "TestMain.h"

#include "DataFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// Answers given in advance, and every question and error kept.
struct FakeDocumentPrompt : IDocumentPrompt
{
    bool AskYesNo(const QString &caption, const QString &text) override
    {
        questions << caption + QLatin1String(": ") + text;
        // Answers are used up in the order they were queued. An empty queue declines: false here,
        // Cancel and an empty file name below.
        return yesNo.isEmpty() ? false : yesNo.takeFirst();
    }
    Answer AskYesNoCancel(const QString &caption, const QString &text) override
    {
        questions << caption + QLatin1String(": ") + text;
        return yesNoCancel.isEmpty() ? Answer::Cancel : yesNoCancel.takeFirst();
    }
    QString AskSaveAsFileName(const QString &proposed) override
    {
        saveAsProposed << proposed;
        return saveAsNames.isEmpty() ? QString() : saveAsNames.takeFirst();
    }
    void ShowError(const QString &caption, const QString &text) override
    {
        errors << caption + QLatin1String(": ") + text;
    }

    QList<bool> yesNo;
    QList<Answer> yesNoCancel;
    QStringList saveAsNames;
    QStringList questions;
    QStringList saveAsProposed;
    QStringList errors;
};

inline DocumentSettings testSettings()
{
    DocumentSettings s;
    s.RecalcOnRead = false;
    s.AutoSave = 0;
    s.VersionText = QStringLiteral("verze 20.1.0");
    return s;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed ASSERT leaves this helper alone; the calling test goes on unless it checks for the
    // failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

inline QByteArray projectBytes(const QStringList &lines)
{
    // The last line is ended too: "a" and "b" give "a\r\nb\r\n", and an empty list gives one line
    // end.
    return lines.join(QLatin1String("\r\n")).toUtf8() + "\r\n";
}

// A fixture of the golden projects copied where a test may change it.
inline QString copyFixture(const QTemporaryDir &dir, const QString &relative, const QString &name)
{
    const QString target = dir.filePath(name);
    // QFile::copy does not overwrite an existing file.
    QFile::remove(target);
    QFile::copy(testDataPath(relative), target);
    // The copy takes over the permissions of its source, which may be read-only.
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

inline QStringList savedLines(tDataFile &f)
{
    QStringList w;
    f.SaveTo(w);
    return w;
}

inline QStringList sectionLines(const QString &path, const QString &section)
{
    tDataFile f = tDataFile::CreateFromFile(path);
    // An absent section reads the same as an empty one.
    return f.SectionExists(section) ? f.FindSection(section) : QStringList();
}

const QString kObjektSekce = QStringLiteral("\\Objekt\\");
const QString kDesktopSekce = QStringLiteral("\\Desktop\\");
