#pragma once

// What the report benchmarks share: a large project made of a fixture's
// room and compartment repeated, written as the program saves a project,
// then opened and computed as vdreport opens it.

#include "ProjectDocument.h"
#include "ReportData.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

// Nobody sits at a benchmark: every question is answered no.
struct NoPrompt : IDocumentPrompt
{
    bool AskYesNo(const QString &, const QString &) override { return false; }
    Answer AskYesNoCancel(const QString &, const QString &) override { return Answer::Cancel; }
    QString AskSaveAsFileName(const QString &) override { return {}; }
    void ShowError(const QString &, const QString &) override {}
};

// The GUID of the n-th item of a kind in the fixtures ('A' rooms, 'B'
// compartments).
inline QString guid(char kind, int n)
{
    return QStringLiteral("{%1%2-0000-4000-8000-%3}")
        .arg(QLatin1Char(kind))
        .arg(QStringLiteral("0000000"))
        .arg(n, 12, 10, QLatin1Char('0'));
}

// A fixture project as text with "\n" line ends, cut into its sections.
class FixtureProject
{
public:
    explicit FixtureProject(const char *path)
    {
        QFile f(QString::fromUtf8(path));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", path);
        m_text = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).remove(u'\r');
    }
    // The section that begins with head, up to the next one.
    QString Section(const QString &head) const
    {
        const qsizetype at = m_text.indexOf(head);
        const qsizetype end = m_text.indexOf(QStringLiteral("\n["), at + 1);
        return m_text.mid(at, end < 0 ? -1 : end - at + 1);
    }

    // Everything from the section that begins with head to the end.
    QString From(const QString &head) const
    {
        const qsizetype at = m_text.indexOf(head);
        return at < 0 ? QString() : m_text.mid(at);
    }

private:
    QString m_text;
};

// The project of text in a folder of its own, opened read-only and computed,
// with the report's source of its data. The tables of the standards must
// exist before it.
struct BenchProject
{
    BenchProject(const QString &fileName, const QString &text)
    {
        path = dir.filePath(fileName);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write the project");
        f.write("\xEF\xBB\xBF" + QString(text).replace(u'\n', QStringLiteral("\r\n")).toUtf8());
        f.close();
        DocumentSettings s;
        s.RecalcOnRead = false;
        doc = std::make_unique<ProjectDocument>(&prompt, s);
        doc->Open(path, ProjectDocument::OpenMode::Read);
        if (doc->Partial())
            qFatal("the generated project is not whole");
        doc->VypoctiVse();
        source = std::make_unique<tReportSource>(*doc, path);
    }
    NoPrompt prompt;
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<ProjectDocument> doc;
    std::unique_ptr<tReportSource> source;
};
