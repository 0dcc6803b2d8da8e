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
#include "RunTool.h"
#include "tables/TabulkaPHP.h"
#include "ScenarioSteps.h"

#include "DataFile.h"
#include "KonstrukceProjektu.h"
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
    for (const Pripad &p : kPripady) {
        SCOPED_TRACE(std::string(p.fixture) + ": " + p.co);
        const QString file = pripravit(p);
        ASSERT_FALSE(file.isEmpty());
        tDataFile data;
        QStringList rozvrzeni;
        const QStringList lines = programovaZprava(file, data, &rozvrzeni);
        ASSERT_FALSE(lines.isEmpty());
        const QStringList faults = CheckReportFigures(lines, data);
        EXPECT_TRUE(faults.isEmpty()) << seznam(faults).toStdString();
        EXPECT_TRUE(rozvrzeni.isEmpty()) << seznam(rozvrzeni).toStdString();
    }
}

TEST_F(ReportConsistency, VdreportPrintsTheComputedFiguresAndTheProgramsChapters)
{
    ASSERT_TRUE(startProgram());
    for (const Pripad &p : kPripady) {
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
        tDataFile data;
        const QStringList program = programovaZprava(file, data);
        EXPECT_EQ(vysledkyUseku(data), vysledkyUseku(vypocet)) << "program and vdreport compute apart";
        const QStringList a = ReportChapters(nastroj), b = ReportChapters(program);
        qsizetype k = 0;
        while (k < a.size() && k < b.size() && a[k] == b[k])
            ++k;
        EXPECT_EQ(a.size(), b.size());
        EXPECT_EQ(a.value(k), b.value(k)) << "vdreport and the program part at line " << k;
    }
}
