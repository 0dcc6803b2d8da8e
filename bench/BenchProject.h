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

inline constexpr int kRoomsPerCompartment = 10;

// The GUIDs of a fixture's routes and distances ('C', 'D' and a number up
// to 9) made the n-th compartment's own.
inline QString ownVariants(QString text, int n)
{
    for (const char kind : {'C', 'D'})
        for (int i = 9; i >= 1; --i)
            text.replace(guid(kind, i), guid(kind, (n - 1) * 10 + i));
    return text.replace(guid('B', 1), guid('B', n));
}

// The office and its compartment of the office fixture, repeated: count
// compartments, each with its own ten offices and with the routes and
// distances of the routes fixture.
inline QString OfficeBuilding(int count, const char *officeFixture, const char *routesFixture)
{
    const FixtureProject fixture(officeFixture);
    const QString room = fixture.Section(QStringLiteral("[\\Místnost\\") + guid('A', 1));
    const QString usek = fixture.Section(QStringLiteral("[\\Úsek\\") + guid('B', 1));
    const FixtureProject routes(routesFixture);
    const QString variants = routes.From(QStringLiteral("[\\Varianta cesty\\"));
    const QString lists = QStringLiteral("Cesty=%1,%2\nCesty.type=3\nOdstupy=%3,%4\nOdstupy.type=3\n")
                              .arg(guid('C', 1), guid('C', 6), guid('D', 1), guid('D', 3));

    QStringList allRooms, useky;
    QString body;
    int roomNo = 0;
    for (int u = 1; u <= count; ++u) {
        QStringList rooms;
        for (int r = 1; r <= kRoomsPerCompartment; ++r) {
            const QString id = guid('A', ++roomNo);
            rooms << id;
            body += QString(room)
                        .replace(guid('A', 1), id)
                        .replace(QStringLiteral("Name=Kancelář"), QStringLiteral("Name=Kancelář %1.%2").arg(u).arg(r));
        }
        allRooms += rooms;
        useky << guid('B', u);
        body += QString(usek)
                    .replace(guid('B', 1), guid('B', u))
                    .replace(QStringLiteral("Místnosti=") + guid('A', 1), QStringLiteral("Místnosti=") + rooms.join(u','))
                    .replace(QStringLiteral("PocetMistnosti=1"), QStringLiteral("PocetMistnosti=%1").arg(kRoomsPerCompartment))
                    .replace(QStringLiteral("Name=Kancelář"), QStringLiteral("Name=Úsek %1").arg(u))
                + ownVariants(lists, u) + ownVariants(variants, u);
    }
    return QStringLiteral("[\\Desktop\\]\nverze=5\nverze.type=2\n[\\Objekt\\]\nMístnosti=%1\nMístnosti.type=3\n"
                          "Místnost=0\nMístnost.type=2\nÚseky=%2\nÚseky.type=3\nÚsek=0\nÚsek.type=2\n")
               .arg(allRooms.join(u','), useky.join(u','))
           + body;
}
