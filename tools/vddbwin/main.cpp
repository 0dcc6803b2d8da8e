// vddbwin: the construction database window on its own, for looking at it.
//
//   vddbwin seed FILE COUNT     a new database FILE with COUNT made-up constructions
//   vddbwin edit FILE           the window in edit mode over FILE
//   vddbwin pick FILE IDS       the window in pick mode for the table items IDS
//                               (a comma list such as "02.1.a,02.1.b"); a last
//                               argument "single" picks one construction only

#include "DBIniFiles.h"
#include "DatabaseUi.h"
#include "Errors.h"
#include "IniFiles.h"
#include "MainDB.h"
#include "SlotGuard.h"
#include "SyncAccess.h"
#include "SyncSchedule.h"
#include "TabulkyOdolnostiDlg.h"
#include "Tdm.h"
#include "odolnosti/TabulkyOdolnosti.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

void print(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

class tToolUi : public IDatabaseUi
{
public:
    tAnswer AskYesNoCancel(const QString &, const QString &) override { return Cancel; }
    bool AskYesNo(const QString &, const QString &) override { return false; }
    QString ChooseDatabaseFile(const QString &) override { return {}; }
    void ShowInfo(const QString &, const QString &) override {}
    void ShowError(const QString &text, const QString &) override { print(text); }
};

// Plausible made-up rows: names, sizes, resistances and uses of walls,
// ceilings, doors and claddings.
void seed(Tdm &dm, int count)
{
    const QStringList nazvy{QStringLiteral("Stěna z pórobetonových tvárnic"), QStringLiteral("Sádrokartonová příčka"),
                            QStringLiteral("Železobetonový strop"), QStringLiteral("Protipožární dveře jednokřídlé"),
                            QStringLiteral("Protipožární dveře dvoukřídlé"), QStringLiteral("Dřevěný trámový strop"),
                            QStringLiteral("Ocelový sloup s obkladem"), QStringLiteral("Požární ucpávka kabelů"),
                            QStringLiteral("Zděná stěna z cihel plných"), QStringLiteral("Podhled z desek")};
    const QStringList typy{QStringLiteral("DP1"), QStringLiteral("typ A"), QStringLiteral("typ B"), QStringLiteral(""),
                           QStringLiteral("EW"), QStringLiteral("Sm")};
    const QStringList stavy{QStringLiteral("REI"), QStringLiteral("EI"), QStringLiteral("EW"), QStringLiteral("R"),
                            QStringLiteral("EI-S"), QStringLiteral("REW")};
    const int odolnosti[] = {15, 30, 45, 60, 90, 120, 180};
    const qint64 masky[] = {0x1, 0x3, 0x7, 0x10, 0x30, 0x100, 0x10000000000LL, 0x7F};
    QSqlDatabase c = dm.Connection();
    c.transaction();
    for (int i = 0; i < count; ++i) {
        QSqlQuery q(c);
        q.prepare(QStringLiteral("INSERT INTO Konstrukce (Nazev, Typ, Velikost, Odolnost, MezniStavy, DruhKonstrukce, "
                                 "ReakceNaPozar, LzePouzitPro, Zdroj, GUID, Poznamka, CisloCertifikatu) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(nazvy[i % nazvy.size()]);
        q.addBindValue(typy[i % typy.size()]);
        q.addBindValue(QStringLiteral("tl. %1 mm").arg(50 + (i * 7) % 250));
        q.addBindValue(odolnosti[i % 7]);
        q.addBindValue(stavy[(i / 3) % stavy.size()]);
        q.addBindValue(i % 4 == 0 ? QStringLiteral("DP1") : (i % 4 == 1 ? QStringLiteral("DP2") : QString()));
        q.addBindValue(i % 3 == 0 ? QStringLiteral("A1") : QStringLiteral("B"));
        q.addBindValue(masky[i % 8]);
        q.addBindValue(dm.Zdroj());
        q.addBindValue(Tdm::NewGUID());
        q.addBindValue(i % 5 == 0 ? QStringLiteral("zkouška dle ČSN EN 1364-1") : QString());
        q.addBindValue(QStringLiteral("PK1-%1/2026").arg(1000 + i));
        if (!q.exec())
            throw Exception(QStringLiteral("Řádek %1 nelze vložit: %2").arg(i).arg(q.lastError().text()));
    }
    c.commit();
}

int run(const QStringList &args)
{
    if (args.size() < 2) {
        print(QStringLiteral("Použití: vddbwin seed SOUBOR POČET | edit SOUBOR | pick SOUBOR POLOŽKY"));
        return 2;
    }
    const QString file = QFileInfo(args[1]).absoluteFilePath();
    InitConfig(QFileInfo(file).absolutePath() + QStringLiteral("/vddbwin.ini"));
    tToolUi ui;
    Tdm dm;
    dm.SetUi(&ui);
    if (args[0] == QLatin1String("seed")) {
        if (!dm.CreateNewDatabase(file, true))
            throw Exception(dm.LastError());
        dm.OpenDatabase(file, 150);
        seed(dm, args.value(2).toInt());
        return 0;
    }
    dm.OpenDatabase(file, 150);
    // The program's synchronisation, as the window meets it there (a run
    // only connects to the server of the settings).
    tSyncSchedule sync(dm);
    SetProgramSyncSchedule(&sync);
    tOdolnostiDialogHost host;
    host.SetDatabaseEnabled([&dm] { return dm.Enabled(); });
    SetOdolnostiHost(&host);
    // Without a user name the window would ask for the settings first.
    if (gDBIni && gDBIni->ReadString(QStringLiteral("UserConfig"), QStringLiteral("Name"), QString()).isEmpty())
        gDBIni->WriteString(QStringLiteral("UserConfig"), QStringLiteral("Name"), QStringLiteral("tester"));
    if (args[0] == QLatin1String("edit")) {
        EditDatabase();
    } else {
        tMemTable table(PickDataFields() + TableItemFields());
        T_MainDB window;
        window.StartPick(table, args.value(2, QStringLiteral("02.1.a")), tzNorma02,
                         args.value(3) != QLatin1String("single"), false);
        window.exec();
    }
    SetOdolnostiHost(nullptr);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    TGuardedApplication app(argc, argv);
    try {
        return run(QCoreApplication::arguments().mid(1));
    } catch (const Exception &e) {
        print(e.message());
        return 1;
    }
}
