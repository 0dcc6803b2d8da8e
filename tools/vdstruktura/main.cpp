// Shows the report structure window ("struktura") or the chapter editor of a
// project ("kapitoly") over a private database in FOLDER that holds the
// structure of the report template source SOURCE, for looking at them:
//   vdstruktura struktura|kapitoly FOLDER SOURCE
#include "DBIniFiles.h"
#include "NativeFormat.h"
#include "ReportEdit.h"
#include "ReportStructSource.h"
#include "ReportStructWindow.h"
#include "RichDocument.h"
#include "Tdm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>

#include <cstdio>

// Parses SOURCE once, builds the template document from it and then opens one of two windows. The
// template is written before the mode is looked at, because the chapter editor opens that file and
// the structure window is given its folder. The "struktura" branch alone opens a database. Wrong
// arguments give 2, a file or database that can't be made gives 1.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3 || (args[0] != u"struktura" && args[0] != u"kapitoly")) {
        std::fputs("Použití: vdstruktura struktura|kapitoly SLOZKA ZDROJ.vdts\n", stderr);
        return 2;
    }
    const QDir folder(args[1]);
    QDir().mkpath(folder.path());
    QFile in(args[2]);
    tReportStructSource shipped;
    QString error;
    if (!in.open(QIODevice::ReadOnly) || !ParseReportStructSource(QString::fromUtf8(in.readAll()), shipped, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[2]), qPrintable(error));
        return 1;
    }
    const QString templates = folder.filePath(QStringLiteral("Sablony"));
    QDir().mkpath(templates);
    const QString office = QDir(templates).filePath(QStringLiteral("Velodan Office.vdt"));
    {
        // This scope closes the output file at its end, so its buffered bytes are on disk before
        // the editor opens it by name.
        tReportInfo info;
        info.version = 1;
        RichDocument doc;
        BuildTemplateDocument(doc, BuildInputOf(shipped, info));
        QFile out(office);
        if (!out.open(QIODevice::WriteOnly) || out.write(NativeFormat::Save(doc)) < 0)
            return 1;
    }
    if (args[0] == u"kapitoly") {
        // Edited texts live in this map for the length of the run. Both callbacks hold it by
        // reference, so it is declared before the editor and outlives it; a name not stored yet
        // reads as an empty string.
        QHash<QString, QString> texts;
        TReportEdit edit(office, [&](const QString &name, bool) { return texts.value(name); },
                         [&](const QString &name, bool, const QString &text) { texts.insert(name, text); });
        edit.SetBudova(QStringLiteral("SO 01"));
        edit.FillDemoTexts(false);
        edit.SetLastEditor(shipped.structure.value(5, QStringLiteral("GUID")).toString());
        edit.resize(1000, 640);
        edit.setWindowTitle(QStringLiteral("Texty pro PBŘ"));
        edit.show();
        return app.exec();
    }
    Tdm dm;
    const QString db = folder.filePath(QStringLiteral("Velodan.db"));
    if (!QFile::exists(db) && !dm.CreateNewDatabase(db)) {
        std::fprintf(stderr, "%s\n", qPrintable(dm.LastError()));
        return 1;
    }
    dm.OpenDatabase(db, 150);
    const QString vdi = folder.filePath(QStringLiteral("uvod.vdi"));
    QFile intro(vdi);
    if (intro.open(QIODevice::WriteOnly))
        intro.write(shipped.intro);
    // InitUvod gets the path, not the bytes, so the file must be closed and flushed first.
    intro.close();
    dm.InitUvod(vdi);
    // A database kept from an earlier run already has these rows, and running the script again is
    // skipped.
    if (dm.SelectAsInteger(QStringLiteral("SELECT count(*) FROM ReportDefine")) == 0)
        dm.RunScript(ReportDefineSql(shipped));
    TReportStruct *w = ShowReportStruct(dm, templates, {}, {});
    QObject::connect(w, &QObject::destroyed, &app, &QApplication::quit);
    // The database is closed only after the loop has ended, since the window works over dm.
    const int rc = app.exec();
    dm.CloseDatabase();
    DoneDBConfig();
    return rc;
}
