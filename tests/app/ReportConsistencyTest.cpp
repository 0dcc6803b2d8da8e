// Every figure the complete report prints is the one the calculation stored,
// under its own name, in "Kompletní PBŘ" of the program and in the report
// `vdreport` writes for the same file: the degrees of chapter 2, each
// compartment's quantities of its own standard in chapter 4, the
// constructions, routes, distances, extinguishers and equipment. A figure a
// compartment does not have is left out, never printed blank or as 0. The
// layout a building authority reads is checked alike: a title page without
// empty lines. The chapters tell one story: standards cited and listed, a
// chapter with nothing to list saying so, one state of each compartment in
// every chapter, one notation per quantity.

#include "ProgramFixture.h"
#include "ProjectDocument.h"
#include "ReportFigures.h"
#include "SweepProjects.h"
#include "RunTool.h"
#include "tables/TabulkaPHP.h"
#include "ScenarioSteps.h"

#include "Common.h"
#include "DataFile.h"
#include "KonstrukceProjektu.h"
#include "KonstrukceVyhodnoceni.h"
#include "NativeFormat.h"
#include "ProjectWindow.h"
#include "RichDocument.h"

#include <QRegularExpression>

#include "T_PreviewForm.h"
#include "items/Projekt.h"
#include "odolnosti/TabulkyOdolnosti.h"

#include <QDir>
#include <QMap>
#include <QFile>
#include <QTemporaryDir>

#include <iterator>
#include <map>

namespace {

// The projects the report is read over, and what each brings to it.
struct Pripad
{
    const char *fixture;
    const char *co;
    // The project's object is no family house (the simplified calculation's
    // box left checked in a file).
    bool jinyObjekt = false;
    // The building fixes the storeys, material, height and extinguisher
    // counting apart from what the compartment holds; an extinguisher row
    // keeps a capability of its own narrower than its type's; the first
    // route is a gallery whose a comes from the calculation, stored apart.
    bool budovaUrcuje = false;
    // The first compartment counts its extinguishers and is designed too
    // few extinguishing units: its calculation cannot be finished, while
    // its routes and distances were computed.
    bool maloPHP = false;
    // The first compartment reads c from its table while the field still
    // holds the 0,5 typed before: the table gives another c.
    bool cZTabulky = false;
    // The second compartment, which cannot be computed, has the routes and
    // distances of the hall of the routes fixture: chapters 6 and 7 say they
    // are not assessed rather than leaving them out.
    bool cestyNedokonceneho = false;
};
const Pripad kPripady[] = {
    {"report/smisene.vdn",
     "both families in one building; p and pn apart; p typed by hand; no fire load; a calculation error; "
     "distances from the compartment's pv and from a typed one; extinguishers; constructions of one item at three "
     "places"},
    {"report/dve_budovy.vdn", "two buildings; a route of three segments with its sum; ČSN 73 0834"},
    {"vdcalc/projekt.vdn", "the office, warehouse and workshop of the report tests"},
    {"vdcalc/02/kancelar.vdn", "the office example"},
    {"vdcalc/02/zjednoduseny.vdn", "family houses (simplified calculation), one beyond its limits"},
    {"vdcalc/02/zjednoduseny.vdn", "the simplified calculation checked in a building that is no family house", true},
    {"vdcalc/02/cesty_odstupy.vdn", "routes and distances after ČSN 73 0802"},
    {"vdcalc/02/cesty_odstupy.vdn",
     "values the building fixes, an extinguisher row of its own, a gallery with a from the calculation", false, true},
    {"vdcalc/04/cesty_odstupy.vdn", "routes and distances after ČSN 73 0804"},
    {"vdcalc/04/vyroba.vdn", "production after ČSN 73 0804"},
    {"vdcalc/04/sklad.vdn", "a warehouse after ČSN 73 0845"},
    {"vdcalc/04/sklad_tauE45.vdn", "a warehouse by its equivalent duration"},
    {"vdcalc/04/garaz.vdn", "a garage after annex I of ČSN 73 0804"},
    {"report/rodinny_dum.vdn",
     "a family house after ČSN 73 0833 alone: no constructions, routes or distances, one extinguisher by the decree's rule "
     "for its type of building"},
    {"report/rodinny_dum_dva_useky.vdn",
     "a family house after ČSN 73 0833 beside a compartment after ČSN 73 0802 without rooms yet, which cannot be "
     "computed: chapter 2 names the family house's degree with its own standard, chapter 8 gives the building's water "
     "saying the other compartment is left out of it"},
    {"report/rodinny_dum_dva_useky.vdn",
     "the same family house, its compartment that cannot be computed with routes and distances: chapters 6 and 7 say "
     "they are not assessed",
     false, false, false, false, true},
    {"vdcalc/02/cesty_odstupy.vdn", "a compartment short of extinguishing units, with routes and distances", false, false,
     true},
    {"vdcalc/02/kancelar.vdn", "c read from its table, the field keeping a value typed before", false, false, false, true},
};

// Three constructions of the first compartment from one item of table 12 at
// its three places (underground, above ground, last storey), as the database
// window adds them: their requirements alone read alike.
void pridejKonstrukce(const QString &file)
{
    tDataFile data = tDataFile::CreateFromFile(file);
    const QString pu = data.ReadString(QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\"),
                                       QStringLiteral("GUID"));
    ASSERT_FALSE(pu.isEmpty());
    tKonstrukceProjektu konstrukce;
    // Rows as the database window leaves them, without the project
    // window's posting events.
    konstrukce.sledovani = [] { return false; };
    konstrukce.Read(data);
    VytvorTabulkyOdolnosti();
    const char *const radky[][2] = {{"02.1.a", "Stěna suterénu"}, {"02.1.b", "Stěna přízemí"}, {"02.1.c", "Strop podkroví"}};
    tKonstrukceTable &t = konstrukce.tbKonstrukce;
    for (const auto &r : radky) {
        QString popis, umisteni, hodnota, odolnost;
        ASSERT_TRUE(gTabulkyOdolnosti->DejData(QLatin1String(r[0]), QString(), popis, umisteni, hodnota));
        ASSERT_TRUE(gTabulkyOdolnosti->DejOdolnost(QLatin1String(r[0]), 3, odolnost));
        const int row = t.Append();
        t.SetValue(row, QStringLiteral("FullNazev"), QString::fromUtf8(r[1]));
        t.SetValue(row, QStringLiteral("TabNorma"), 2);
        t.SetValue(row, QStringLiteral("TabID"), QLatin1String(r[0]));
        t.SetValue(row, QStringLiteral("TabPopis"), popis);
        t.SetValue(row, QStringLiteral("TabUmisteni"), umisteni);
        t.SetValue(row, QStringLiteral("TabSPB"), QStringLiteral("III"));
        t.SetValue(row, QStringLiteral("TabOdolnost"), odolnost);
        t.SetValue(row, QStringLiteral("FullOdolnost"), QStringLiteral("REI 90 DP1"));
        t.SetValue(row, QStringLiteral("Vyhodnoceni"), QStringLiteral("vyhovuje"));
        t.SetValue(row, QStringLiteral("PU"), pu);
        t.Post();
    }
    konstrukce.Write(data);
    data.SaveToFile(file);
}

class ReportConsistency : public ProgramTest
{
protected:
    // The fixture copied into the calculations folder, with constructions
    // added to the mixed project.
    QString pripravit(const Pripad &p)
    {
        QString name = QString::fromUtf8(p.fixture).section(u'/', -1);
        if (p.jinyObjekt)
            name.prepend(QStringLiteral("jiny_objekt_"));
        if (p.budovaUrcuje)
            name.prepend(QStringLiteral("budova_"));
        if (p.maloPHP)
            name.prepend(QStringLiteral("malo_php_"));
        if (p.cZTabulky)
            name.prepend(QStringLiteral("c_z_tabulky_"));
        if (p.cestyNedokonceneho)
            name.prepend(QStringLiteral("cesty_nedokonceneho_"));
        const QString file = copyFixture(QString::fromUtf8(p.fixture), dataFile(QStringLiteral("Výpočty"), {}), name);
        if (!file.isEmpty() && name == u"smisene.vdn")
            pridejKonstrukce(file);
        if (!file.isEmpty() && p.jinyObjekt) {
            tDataFile data = tDataFile::CreateFromFile(file);
            data.WriteInteger(QStringLiteral("\\Objekt\\"), QStringLiteral("TypObjektuStavby"), 0);
            data.SaveToFile(file);
        }
        if (!file.isEmpty() && p.budovaUrcuje)
            budovaUrcuje(file);
        if (!file.isEmpty() && p.maloPHP)
            maloPHP(file);
        if (!file.isEmpty() && p.cestyNedokonceneho)
            cestyNedokonceneho(file);
        if (!file.isEmpty() && p.cZTabulky) {
            tDataFile data = tDataFile::CreateFromFile(file);
            const QString usek = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\");
            data.WriteBool(usek, QStringLiteral("CzTab"), true);
            data.WriteInteger(usek, QStringLiteral("Cx"), 0);
            data.WriteFloat(usek, QStringLiteral("Cu"), 0.5);
            data.SaveToFile(file);
        }
        return file;
    }

    static void maloPHP(const QString &file)
    {
        tDataFile data = tDataFile::CreateFromFile(file);
        const QString usek = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\");
        data.WriteBool(kObjekt, QStringLiteral("PocitatPHP"), true);
        data.WriteBool(usek, QStringLiteral("PocitatPHP"), true);
        data.WriteInteger(usek, QStringLiteral("TypPozaruPHP"), 0);
        data.WriteInteger(usek, QStringLiteral("PHP.Rows"), 1);
        data.WriteString(usek, QStringLiteral("PHP.0"), QStringLiteral("1,PG6,6,21A"));
        data.SaveToFile(file);
    }

    // The variants of routes and distances of the hall of the routes
    // fixture, with their routes, sections and distances, given to the
    // second compartment of File.
    static void cestyNedokonceneho(const QString &file)
    {
        const QString zdroj = QStringLiteral("{B0000000-0000-4000-8000-000000000001}");
        const QString cil = QStringLiteral("{B0000000-0000-4000-8000-000000000002}");
        tDataFile cesty = tDataFile::CreateFromFile(testDataPath(QStringLiteral("vdcalc/02/cesty_odstupy.vdn")));
        tDataFile data = tDataFile::CreateFromFile(file);
        for (qsizetype i = 0; i < cesty.Count(); ++i) {
            const QString jmeno = cesty.SectionName(i);
            for (const char *druh : {"Varianta cesty", "Cesta", "Úsek cesty", "Varinata odstupu", "Odstup"})
                if (jmeno.startsWith(QStringLiteral("\\%1\\%2\\").arg(QString::fromUtf8(druh), zdroj)))
                    data.FindSection(QString(jmeno).replace(zdroj, cil)) = cesty.SectionLines(i);
        }
        const QString sal = QStringLiteral("\\Úsek\\%1\\").arg(zdroj), garaz = QStringLiteral("\\Úsek\\%1\\").arg(cil);
        for (const char *seznam : {"Cesty", "Odstupy"})
            data.WriteString(garaz, QLatin1String(seznam), cesty.ReadCommaString(sal, QLatin1String(seznam)), wsCommaSep);
        data.SaveToFile(file);
    }

    static void budovaUrcuje(const QString &file)
    {
        tDataFile data = tDataFile::CreateFromFile(file);
        const QString usek = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\");
        // The compartment holds 1 storey of 4 above ground, material 0 and h
        // 10 m of its own.
        for (const char *box : {"UzPodlU", "NadPodlU", "MaterialU", "Hu", "PocitatPHP"})
            data.WriteBool(kObjekt, QLatin1String(box), true);
        data.WriteInteger(kObjekt, QStringLiteral("UzPodl"), 3);
        data.WriteInteger(kObjekt, QStringLiteral("NadPodl"), 3);
        data.WriteInteger(kObjekt, QStringLiteral("Material"), 2);
        data.WriteFloat(kObjekt, QStringLiteral("H"), 25);
        data.WriteInteger(usek, QStringLiteral("TypPozaruPHP"), 0);
        data.WriteInteger(usek, QStringLiteral("PHP.Rows"), 1);
        // As many extinguishing units as the compartment needs (24): the
        // case of too few is a case of its own.
        data.WriteString(usek, QStringLiteral("PHP.0"), QStringLiteral("4,PG6,6,21A"));
        data.WriteBool(usek, QStringLiteral("zAu"), true);
        data.WriteFloat(usek, QStringLiteral("Au"), 0.8);
        const QString cesta = QStringLiteral("\\Cesta\\{B0000000-0000-4000-8000-000000000001}\\{C0000000-0000-4000-8000-"
                                             "000000000001}\\{C0000000-0000-4000-8000-000000000002}\\");
        data.WriteInteger(cesta, QStringLiteral("TypPavlace"), 2);
        data.WriteBool(cesta, QStringLiteral("AzVypoctu"), true);
        data.WriteFloat(cesta, QStringLiteral("A"), 1.5);
        data.SaveToFile(file);
    }

    // The report the program shows on "Kompletní PBŘ" and the project data
    // its calculation stored.
    QStringList programovaZprava(const QString &file, tDataFile &data, QStringList *rozvrzeni = nullptr)
    {
        T_MainVyp *w = openProject(file);
        if (!w) {
            ADD_FAILURE() << "the project did not open";
            return {};
        }
        // The report of what the window computed on opening, not of a
        // calculation still running.
        waitRecalculation();
        generateReport(w);
        auto *form = w->tsZprava->findChild<T_PreviewForm *>();
        if (!form) {
            ADD_FAILURE() << "no report window";
            return {};
        }
        const QStringList lines = ReportLines(form->Document());
        if (rozvrzeni)
            *rozvrzeni = CheckReportLayout(form->Document());
        data = w->Document().Data();
        w->Document().SetZmena(false);
        closeProject();
        return lines;
    }

    // The program's report of a case with its layout's faults and the data
    // its calculation stored.
    struct ProgramovaZprava
    {
        QStringList lines;
        QStringList rozvrzeni;
        tDataFile data;
    };

    // The program's report of case Index, File prepared for it: made once
    // for the suite, as both tests read the same report of the same file
    // (a run of one test alone makes its own).
    ProgramovaZprava programovaZpravaPripadu(size_t index, const QString &file)
    {
        auto &hotove = zpravy();
        if (auto it = hotove.find(index); it != hotove.end())
            return it->second;
        ProgramovaZprava z;
        z.lines = programovaZprava(file, z.data, &z.rozvrzeni);
        // A report that failed is made again by the next test that asks.
        if (!z.lines.isEmpty())
            hotove.emplace(index, z);
        return z;
    }

    static void TearDownTestSuite() { zpravy().clear(); }

private:
    static std::map<size_t, ProgramovaZprava> &zpravy()
    {
        static std::map<size_t, ProgramovaZprava> hotove;
        return hotove;
    }
};

// The report vdreport writes for File (as a protocol document) and the
// project as it computes it.
QStringList zpravaNastroje(const QString &file, tDataFile &data, QStringList *rozvrzeni = nullptr)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("zprava.vdp"));
    const ToolResult r = runTool(QStringLiteral(VDREPORT_TOOL_PATH), {file, out}, 300000);
    if (r.exitCode != 0) {
        ADD_FAILURE() << "vdreport: " << r.err.toStdString();
        return {};
    }
    QFile f(out);
    RichDocument doc;
    if (!f.open(QIODevice::ReadOnly) || NativeFormat::Load(doc, f.readAll()) != LoadStatus::Ok) {
        ADD_FAILURE() << "the report of vdreport cannot be read";
        return {};
    }
    if (rozvrzeni)
        *rozvrzeni = CheckReportLayout(doc);
    // Computed as vdreport computes it: the project read as a document,
    // values its file lacks included.
    DocumentSettings s;
    s.RecalcOnRead = false;
    s.AutoSave = 0;
    ProjectDocument projekt(nullptr, s);
    projekt.Open(file, ProjectDocument::OpenMode::Read);
    projekt.VypoctiVse();
    // Its constructions judged by the degrees computed, as it prints them.
    tKonstrukceProjektu konstrukce(&projekt);
    konstrukce.Read(*projekt.Data());
    konstrukce.VyhodnotProjekt();
    konstrukce.Write(*projekt.Data());
    data = *projekt.Data();
    return ReportLines(doc);
}

// The results the calculation stored for each compartment, with its
// extinguishers (the count and capability of each type: the window keeps a
// row for every type it offers, the file may hold only those with a count),
// by section.
QMap<QString, QStringList> vysledkyUseku(const tDataFile &data)
{
    static const QRegularExpression radekPHP(QStringLiteral("^PHP\\.\\d+="));
    QMap<QString, QStringList> out;
    for (qsizetype i = 0; i < data.Count(); ++i) {
        if (!data.SectionName(i).startsWith(QStringLiteral("\\Úsek\\")))
            continue;
        QStringList &u = out[data.SectionName(i)];
        for (const QString &l : data.SectionLines(i)) {
            if (l.contains(QStringLiteral(".type=")))
                continue;
            if (l.startsWith(u'<')) {
                u << l;
            } else if (radekPHP.match(l).hasMatch()) {
                const QStringList f = PoleRadkuPHP(l.mid(l.indexOf(u'=') + 1));
                if (f.value(0).toInt() > 0)
                    u << QStringLiteral("PHP %1 × %2 (%3)").arg(f.value(0), f.value(1), f.value(3));
            }
        }
        u.sort();
    }
    return out;
}

QString seznam(const QStringList &faults)
{
    return faults.join(u'\n');
}

} // namespace

TEST_F(ReportConsistency, EveryFigureOfTheProgramsReportIsTheComputedOneUnderItsOwnName)
{
    ASSERT_TRUE(startProgram());
    for (size_t i = 0; i < std::size(kPripady); ++i) {
        const Pripad &p = kPripady[i];
        SCOPED_TRACE(std::string(p.fixture) + ": " + p.co);
        const QString file = pripravit(p);
        ASSERT_FALSE(file.isEmpty());
        const ProgramovaZprava zprava = programovaZpravaPripadu(i, file);
        ASSERT_FALSE(zprava.lines.isEmpty());
        const QStringList faults = CheckReportFigures(zprava.lines, zprava.data);
        EXPECT_TRUE(faults.isEmpty()) << seznam(faults).toStdString();
        EXPECT_TRUE(zprava.rozvrzeni.isEmpty()) << seznam(zprava.rozvrzeni).toStdString();
    }
}

TEST_F(ReportConsistency, VdreportPrintsTheComputedFiguresAndTheProgramsChapters)
{
    ASSERT_TRUE(startProgram());
    for (size_t i = 0; i < std::size(kPripady); ++i) {
        const Pripad &p = kPripady[i];
        SCOPED_TRACE(std::string(p.fixture) + ": " + p.co);
        const QString file = pripravit(p);
        ASSERT_FALSE(file.isEmpty());
        tDataFile vypocet;
        QStringList rozvrzeni;
        const QStringList nastroj = zpravaNastroje(file, vypocet, &rozvrzeni);
        ASSERT_FALSE(nastroj.isEmpty());
        const QStringList faults = CheckReportFigures(nastroj, vypocet);
        EXPECT_TRUE(faults.isEmpty()) << seznam(faults).toStdString();
        EXPECT_TRUE(rozvrzeni.isEmpty()) << seznam(rozvrzeni).toStdString();

        // The program's calculation, whatever its windows showed on the way,
        // stores what vdreport's stores, and both print the same chapters.
        const ProgramovaZprava zprava = programovaZpravaPripadu(i, file);
        const QStringList &program = zprava.lines;
        EXPECT_EQ(vysledkyUseku(zprava.data), vysledkyUseku(vypocet)) << "program and vdreport compute apart";
        const QStringList a = ReportChapters(nastroj), b = ReportChapters(program);
        qsizetype k = 0;
        while (k < a.size() && k < b.size() && a[k] == b[k])
            ++k;
        EXPECT_EQ(a.size(), b.size());
        EXPECT_EQ(a.value(k), b.value(k)) << "vdreport and the program part at line " << k;
    }
}

namespace {

// The item the project was made to fail, failed as made: without this the
// check below could pass over a project that fails nothing.
QString selhaniPripadu(const FailingProject &p, tDataFile &data)
{
    using C = FailingProject::Check;
    const QString prvniUsek = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\");
    switch (p.check) {
    case C::RouteTooLong:
    case C::RouteTooNarrow:
    case C::WarehouseRoute:
        for (qsizetype i = 0; i < data.Count(); ++i) {
            const QString name = data.SectionName(i);
            if (name.startsWith(QStringLiteral("\\Cesta\\"))
                && data.ReadCommaString(name, QStringLiteral("Cesty")).contains(QStringLiteral("000000000900")))
                return data.ReadString(name, QStringLiteral("*Vyhovuje*")) == u"ne!" ? QString()
                                                                                      : QStringLiteral("cesta vyhovuje");
        }
        return QStringLiteral("cesta chybí");
    case C::FewExtinguishers:
        return data.ReadString(prvniUsek, ResultKey(QStringLiteral("Error"))).contains(QStringLiteral("Nedostatečný počet"))
                   ? QString()
                   : QStringLiteral("hasicích jednotek dost");
    case C::ConstructionBelow: {
        tKonstrukceProjektu k;
        k.sledovani = [] { return false; };
        k.Read(data);
        const tKonstrukceTable &t = k.Tabulka(false);
        for (int r = 0; r < t.Count(); ++r)
            if (t.Value(r, QStringLiteral("FullNazev")).toString() == u"Stěna dřevěná")
                return t.Value(r, QStringLiteral("Vyhodnoceni")).toString() == kNelzePouzit ? QString()
                                                                                              : QStringLiteral("konstrukce vyhovuje");
        return QStringLiteral("konstrukce chybí");
    }
    case C::GarageOverPlaces:
        for (qsizetype i = 0; i < data.Count(); ++i) {
            const QString name = data.SectionName(i);
            if (name.startsWith(QStringLiteral("\\Úsek\\")) && data.ReadBool(name, QStringLiteral("Garaze"), false)) {
                if (data.ReadBool(name, ResultKey(QStringLiteral("OkVypocet")), true))
                    return QStringLiteral("garáž vyhovuje");
                // 400 places need detection by the garage's own rule.
                if (data.ReadString(name, ResultKey(QStringLiteral("NutnoEPSstr"))) != u"vyžadováno")
                    return QStringLiteral("EPS garáže nevyžadována");
                return QString();
            }
        }
        return QStringLiteral("garáž chybí");
    }
    return QStringLiteral("?");
}

// What the report must say of the failed check beyond the figures that
// CheckReportFigures holds against the calculation.
QStringList proc(const FailingProject &p, const QStringList &lines)
{
    QStringList faults;
    const auto obsahuje = [&](const QString &text) {
        for (const QString &l : lines)
            if (l.contains(text))
                return true;
        return false;
    };
    if (p.check == FailingProject::Check::GarageOverPlaces) {
        // The protocol says which check failed, and a garage that must have
        // detection never reads "nevyžadováno" for it.
        if (!obsahuje(QStringLiteral("Požadovaný počet stání 400 je větší než maximální počet stání")))
            faults << QStringLiteral("protokol garáže neříká, proč nevyhovuje");
        if (obsahuje(QStringLiteral("Elektrická požární signalizace | nevyžadováno")))
            faults << QStringLiteral("kapitola 10: EPS garáže nevyžadována");
    }
    return faults;
}

} // namespace

// Projects that fail one check on purpose: the program's "Kompletní PBŘ"
// and the report of vdreport print, for the failing item, the verdict, limit
// and requirement the calculation gave it (a route's own row reads "ne!",
// its limit is the route's), and say which check failed.
// VELODAN_VERDICT_SWEEP=all takes every such project (scripts/page-sweep
// verdikty), the suite a few.
TEST_F(ReportConsistency, AFailedCheckReadsTheCalculationsVerdictInBothReports)
{
    ASSERT_TRUE(startProgram());
    const bool all = qEnvironmentVariable("VELODAN_VERDICT_SWEEP") == u"all";
    const QString folder = dataFile(QStringLiteral("Výpočty"), {});
    for (const FailingProject &p : all ? AllFailingProjects() : SampleFailingProjects()) {
        SCOPED_TRACE(p.fileName().toStdString());
        const QString file = p.write(folder);
        ASSERT_FALSE(file.isEmpty());

        tDataFile data;
        const QStringList program = programovaZprava(file, data);
        ASSERT_FALSE(program.isEmpty());
        EXPECT_EQ(selhaniPripadu(p, data), QString()) << "the project does not fail as made";
        QStringList faults = CheckReportFigures(program, data) + proc(p, program);
        EXPECT_TRUE(faults.isEmpty()) << "program:\n" << seznam(faults).toStdString();

        tDataFile vypocet;
        const QStringList nastroj = zpravaNastroje(file, vypocet);
        ASSERT_FALSE(nastroj.isEmpty());
        EXPECT_EQ(selhaniPripadu(p, vypocet), QString()) << "vdreport: the project does not fail as made";
        faults = CheckReportFigures(nastroj, vypocet) + proc(p, nastroj);
        EXPECT_TRUE(faults.isEmpty()) << "vdreport:\n" << seznam(faults).toStdString();
        EXPECT_EQ(ReportChapters(nastroj), ReportChapters(program));
    }
}
