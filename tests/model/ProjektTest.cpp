// The project without windows: reading a project file, the classes of the
// standard codes and the calculation of everything in it.

#include "TablesFixture.h"
#include "ModelFakes.h"

#include "csn0802/Cesty02.h"
#include "csn0802/Objekty02.h"
#include "usek/Cesta.h"
#include "Errors.h"
#include "items/NormaFactory.h"
#include "ObecneTridy.h"
#include "items/Projekt.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "TestMain.h"

#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {


// Records the code and identity each item is created with.
class RecordingProjekt : public tProjekt
{
public:
    using tProjekt::tProjekt;

    tUsek *NovyUsek(int norma, const QString &name) override
    {
        created << QStringLiteral("Úsek %1 %2").arg(norma).arg(name);
        if (failOn == name)
            throw Exception(QStringLiteral("nelze"));
        return tProjekt::NovyUsek(norma, name);
    }
    tMistnost *NovaMistnost(int norma, const QString &name) override
    {
        created << QStringLiteral("Místnost %1 %2").arg(norma).arg(name);
        return tProjekt::NovaMistnost(norma, name);
    }

    QStringList created;
    QString failOn;
};

// A file as the first program versions wrote it: no version key, items in
// sections named after them.
tDataFile staryProjekt()
{
    tDataFile f;
    f.WriteString(kObjekt, QStringLiteral("Místnosti"), QStringLiteral("Sklad,Dílna"));
    f.WriteString(kObjekt, QStringLiteral("Úseky"), QStringLiteral("Hala"));
    f.WriteInteger(QStringLiteral("\\Místnost\\Sklad\\"), QStringLiteral("Norma"), 45);
    f.WriteString(QStringLiteral("\\Místnost\\Sklad\\"), QStringLiteral("PlochaM"), QStringLiteral("20"));
    f.WriteString(QStringLiteral("\\Místnost\\Dílna\\"), QStringLiteral("PlochaM"), QStringLiteral("30"));
    f.WriteInteger(QStringLiteral("\\Úsek\\Hala\\"), QStringLiteral("Norma"), 344);
    f.WriteString(QStringLiteral("\\Úsek\\Hala\\"), QStringLiteral("Místnosti"), QStringLiteral("Sklad,Dílna"));
    f.WriteString(QStringLiteral("\\Úsek\\Hala\\"), QStringLiteral("Cesty"), QStringLiteral("A"));
    f.WriteString(QStringLiteral("\\Varianta cesty\\Hala\\A\\"), QStringLiteral("TypCesty"), QStringLiteral("2"));
    return f;
}

// Both table holders, as the program has them before any calculation.
struct Tables : ::testing::Test
{
    static void SetUpTestSuite() { ShippedTablesOnce::Build(); }
    static void TearDownTestSuite() { ShippedTablesOnce::Release(); }

};

using ProjektVypocet = Tables;

// The project computed by the classes that do only what both families share,
// whatever the factory of the standard codes makes.
class ObecnyProjekt : public tProjekt
{
public:
    using tProjekt::tProjekt;

    tUsek *NovyUsek(int, const QString &name) override { return NewPol<tUsekObecny>(name, this); }
    tMistnost *NovaMistnost(int, const QString &name) override { return NewPol<tMistnostObecna>(name, this); }
};

// Compartments of ČSN 73 0802 whose escape routes count their
// calculations, by route GUID, into gVypoctuCest.
QMap<QString, int> *gVypoctuCest = nullptr;

class PocitanaCesta : public tCesta02
{
public:
    using tCesta02::tCesta02;
    void Vypocet() override
    {
        if (gVypoctuCest)
            ++(*gVypoctuCest)[GUID()];
        tCesta02::Vypocet();
    }
};

class PocitaneCesty : public tVarCesty02
{
public:
    using tVarCesty02::tVarCesty02;
    tPol *CreatePol(const QString &iName) override
    {
        return NewPol<PocitanaCesta>(iName, QStringLiteral("\\Cesta"), Data, nullptr, this, QList<QObject *>{});
    }
};

class PocitanyUsek : public tUsek02
{
public:
    using tUsek02::tUsek02;
    tPol *CreateVarCesty(const QString &iName) override
    {
        return NewPol<PocitaneCesty>(iName, QStringLiteral("\\Varianta cesty"), Data, nullptr, this,
                                     QList<QObject *>{});
    }
};

class ProjektPocitanychCest : public tProjekt
{
public:
    using tProjekt::tProjekt;
    tUsek *NovyUsek(int norma, const QString &name) override
    {
        if (norma != 2)
            return tProjekt::NovyUsek(norma, name);
        return NewPol<PocitanyUsek>(name, OknoRodiny(norma));
    }
};

QString guid(char kind, int n)
{
    return QStringLiteral("{") + QLatin1Char(kind) + QStringLiteral("0000000-0000-4000-8000-")
           + QStringLiteral("%1}").arg(n, 12, 10, QLatin1Char('0'));
}

QString usek(int n)
{
    return QStringLiteral("\\Úsek\\") + guid('B', n) + u'\\';
}

} // namespace

TEST(NormaFactory, EveryCodeHasItsFamily)
{
    struct Case
    {
        int norma;
        int rodina;
        bool znama;
    };
    const Case cases[] = {
        {2, 2, true},   {33, 2, true},  {35, 2, true},  {342, 2, true}, {4, 4, true},
        {42, 4, true},  {45, 4, true},  {344, 4, true}, {0, 2, false},  {34, 2, false},
        {402, 2, false}, {-4, 2, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(RodinaNormy(c.norma), c.rodina) << c.norma;
        EXPECT_EQ(JeZnamaNorma(c.norma), c.znama) << c.norma;
    }
}

TEST(Projekt, ReadsAnOldFileAndConvertsItToTheCurrentVersion)
{
    tDataFile f = staryProjekt();
    FakePrompt prompt;
    RecordingProjekt p(&f);
    p.ReadData();

    // Each item is made by the class of the code its own section stores; a
    // room without one by that of its compartment.
    EXPECT_EQ(p.created, QStringList({QStringLiteral("Místnost 45 Sklad"), QStringLiteral("Místnost 344 Dílna"),
                                      QStringLiteral("Úsek 344 Hala")}));
    EXPECT_FALSE(gLoadingProject);
    EXPECT_TRUE(p.Zmena);
    EXPECT_EQ(f.ReadString(kDesktop, QStringLiteral("verze")), QStringLiteral("5"));

    tUsek *u = p.Useky()->GetUsek(0);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Norma, 344);
    EXPECT_EQ(u->Section(), QStringLiteral("\\Úsek\\") + u->GUID() + u'\\');
    ASSERT_EQ(u->PocMistnosti(), 2);
    tMistnost *sklad = u->rMistnostI(0);
    EXPECT_EQ(sklad->Name, QStringLiteral("Sklad"));
    EXPECT_EQ(f.ReadString(sklad->Section(), QStringLiteral("PlochaM")), QStringLiteral("20"));
    EXPECT_EQ(f.ReadString(kObjekt, QStringLiteral("Úseky")), u->GUID());
    tVarianta *v = u->rVarCesty(0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(f.ReadString(v->Section(), QStringLiteral("TypCesty")), QStringLiteral("2"));
    for (const char *old : {"\\Místnost\\Sklad\\", "\\Úsek\\Hala\\", "\\Varianta cesty\\Hala\\A\\"})
        EXPECT_FALSE(f.SectionExists(QString::fromUtf8(old))) << old;
}

TEST(Projekt, ACurrentFileIsReadAsItStands)
{
    tDataFile f = tDataFile::CreateFromFile(testDataPath(QStringLiteral("vdcalc/projekt.vdn")));
    const tDataFile before = f;
    FakePrompt prompt;
    RecordingProjekt p(&f);
    p.ReadData();
    EXPECT_FALSE(p.Zmena);
    EXPECT_EQ(p.created.size(), 7);
    EXPECT_EQ(p.created.last(), QStringLiteral("Úsek 42 ") + guid('B', 3));
    EXPECT_EQ(p.Useky()->Count(), 3);
    EXPECT_EQ(p.Useky()->GetUsek(0)->Name, QStringLiteral("Kanceláře"));
    EXPECT_TRUE(prompt.errors.isEmpty());
}

TEST(Projekt, AFailedReadEndsTheLoadingState)
{
    tDataFile f = staryProjekt();
    FakePrompt prompt;
    RecordingProjekt p(&f);
    p.failOn = QStringLiteral("Hala");
    EXPECT_THROW(p.ReadData(), Exception);
    EXPECT_FALSE(gLoadingProject);
}

TEST_F(ProjektVypocet, ComputesEveryItemAndKeepsEachErrorWithItsItem)
{
    tDataFile f = tDataFile::CreateFromFile(testDataPath(QStringLiteral("vdcalc/projekt.vdn")));
    FakePrompt prompt;
    ObecnyProjekt p(&f);
    p.ReadData();
    p.VypoctiVse();

    tUsek *u1 = p.Useky()->UsekByGUID(guid('B', 1));
    ASSERT_NE(u1, nullptr);
    // The stored result of an earlier calculation is replaced.
    EXPECT_EQ(f.ReadString(usek(1), QStringLiteral("<S>")), QStringLiteral("50"));
    EXPECT_EQ(f.ReadString(usek(1), QStringLiteral("<OkVypocet>")), QStringLiteral("1"));
    EXPECT_TRUE(u1->ErrorStr().isEmpty());
    EXPECT_EQ(p.Useky()->UsekByGUID(guid('B', 2))->ErrorStr(), QStringLiteral("\"Počet místností\" je rovno 0"));
    EXPECT_EQ(p.Useky()->UsekByGUID(guid('B', 3))->ErrorStr(), QStringLiteral("\"Plocha místnosti\" je rovno 0,00 !"));

    // An error that is no calculation error (here: the generic route lacks its
    // family's factors) becomes the route's error text as well.
    auto *route = qobject_cast<tCesta *>(u1->rVarCesty(0)->Polozky->rPol(0));
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->ErrorStr(), QStringLiteral("Abstraktní metoda InitS1S2S3 třídy tCesta"));
    EXPECT_EQ(f.ReadString(route->Section(), QStringLiteral("<Error>")), route->ErrorStr());
}

TEST_F(ProjektVypocet, ListsTheItemsAndTheirResultKeysInFileOrder)
{
    tDataFile f = tDataFile::CreateFromFile(testDataPath(QStringLiteral("vdcalc/projekt.vdn")));
    FakePrompt prompt;
    ObecnyProjekt p(&f);
    p.ReadData();
    p.VypoctiVse();

    QStringList names;
    for (tPol *pol : p.PolozkyVypoctu())
        names << pol->Name;
    EXPECT_EQ(names, QStringList({QStringLiteral("Kanceláře"), QStringLiteral("Kancelář 1"),
                                  QStringLiteral("Kancelář 2"), QStringLiteral("Hlavní"), QStringLiteral("Cesta 1"),
                                  QStringLiteral("Schody\\dolů"), QStringLiteral("Fasáda"), QStringLiteral("Východ"),
                                  QStringLiteral("Odvod"), QStringLiteral("Sekce 1"), QStringLiteral("Plocha 1"),
                                  QStringLiteral("Sklad"), QStringLiteral("Dílna"), QStringLiteral("Dílna")}));

    tUsek *u1 = p.Useky()->GetUsek(0);
    QStringList keys, withText;
    for (const auto &[key, value] : tProjekt::Vysledky(u1)) {
        keys << key;
        if (!value.isEmpty())
            withText << key;
    }
    // The error text, written empty at the start of the calculation, is kept
    // by the file as a type line alone and still counts as a result.
    EXPECT_TRUE(keys.contains(QStringLiteral("<Error>")));
    EXPECT_FALSE(withText.contains(QStringLiteral("<Error>")));
    // Only result keys and computed values, the results first and then the
    // computed values, each in the order the section holds them; the inputs
    // ("Místnosti", "Cesty" …) are left out.
    EXPECT_TRUE(keys.contains(QStringLiteral("<PocetOsobPU>")));
    const auto jeVysledek = [](const QString &k) {
        return (k.startsWith(u'<') && k.endsWith(u'>')) || (k.startsWith(u'*') && k.endsWith(u'*'));
    };
    for (const QString &k : std::as_const(keys))
        EXPECT_TRUE(jeVysledek(k)) << k.toStdString();
    QStringList inSection;
    for (const char16_t first : {u'<', u'*'})
        for (const QString &line : f.FindSection(u1->Section())) {
            const QString name = line.section(u'=', 0, 0);
            if (jeVysledek(name) && name.front() == first)
                inSection << name;
        }
    EXPECT_EQ(withText, inSection);
}

// A compartment's verdict on its smoke against its escape routes (te < tu) is
// the calculation's own: computed alone, or with its routes after it, or
// again after every result text was asked for, it stays the same, so a
// window that shows a route and a tool that shows none store one result.
TEST_F(ProjektVypocet, TheSmokeVerdictOfARouteIsTheCompartmentsFromItsFirstCalculation)
{
    const struct
    {
        const char *fixture;
        bool nutno;
    } cases[] = {{"report/dve_budovy.vdn", true}, {"vdcalc/02/cesty_odstupy.vdn", false}};
    const QString soz = QStringLiteral("Nutno vyhodnotit samočinné odvětrávací zařízeni! Viz. článek 6.6.11 bod a)");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fixture);
        tDataFile f = tDataFile::CreateFromFile(testDataPath(QString::fromUtf8(c.fixture)));
        f.WriteBool(usek(1), QStringLiteral("PocitatTu"), true);
        FakePrompt prompt;
        tProjekt p(&f);
        p.ReadData();
        tUsek *u = p.Useky()->UsekByGUID(guid('B', 1));
        ASSERT_NE(u, nullptr);
        tProjekt::Vypocti(u);
        EXPECT_EQ(u->ErrorStr().startsWith(soz), c.nutno) << u->ErrorStr().toStdString();
        EXPECT_EQ(f.ReadBool(usek(1), QStringLiteral("<NutnoSOZb>"), !c.nutno), c.nutno);

        p.VypoctiVse();
        const QStringList jednou = f.FindSection(usek(1));
        for (tPol *pol : p.PolozkyVypoctu())
            pol->GetResult();
        p.VypoctiVse();
        EXPECT_EQ(f.FindSection(usek(1)), jednou);
        EXPECT_EQ(u->ErrorStr().startsWith(soz), c.nutno);

        // Smoke venting installed: the verdict stays, the error goes.
        u->WriteInteger(QStringLiteral("Cx"), 7);
        tProjekt::Vypocti(u);
        EXPECT_EQ(f.ReadBool(usek(1), QStringLiteral("<NutnoSOZb>"), !c.nutno), c.nutno);
        EXPECT_FALSE(u->ErrorStr().startsWith(soz)) << u->ErrorStr().toStdString();
    }
}

// A pass over the project computes each escape route once, also where the
// compartment first computes its routes to judge its smoke against them,
// and leaves every route as computing it again after the pass does.
TEST_F(ProjektVypocet, APassComputesEachEscapeRouteOnce)
{
    for (const char *fixture : {"report/dve_budovy.vdn", "vdcalc/02/cesty_odstupy.vdn"}) {
        SCOPED_TRACE(fixture);
        for (const bool pocitatTu : {true, false}) {
            SCOPED_TRACE(pocitatTu ? "tu computed" : "tu not computed");
            tDataFile f = tDataFile::CreateFromFile(testDataPath(QString::fromUtf8(fixture)));
            f.WriteBool(usek(1), QStringLiteral("PocitatTu"), pocitatTu);
            FakePrompt prompt;
            QMap<QString, int> vypoctu;
            gVypoctuCest = &vypoctu;
            const auto konec = qScopeGuard([] { gVypoctuCest = nullptr; });
            ProjektPocitanychCest p(&f);
            p.ReadData();
            p.VypoctiVse();
            ASSERT_FALSE(vypoctu.isEmpty());
            for (auto it = vypoctu.cbegin(); it != vypoctu.cend(); ++it)
                EXPECT_EQ(it.value(), 1) << it.key().toStdString();

            // Every value as the routes computed again after the pass leave
            // it (a value rewritten may move within its section).
            gVypoctuCest = nullptr;
            const auto hodnoty = [&f] {
                QStringList r;
                for (qsizetype i = 0; i < f.Count(); ++i)
                    for (const QString &line : f.SectionLines(i))
                        r << f.SectionName(i) + u'\t' + line;
                r.sort();
                return r.join(u'\n').toStdString();
            };
            const std::string poPruchodu = hodnoty();
            tUsek *u = p.Useky()->UsekByGUID(guid('B', 1));
            ASSERT_NE(u, nullptr);
            for (const tLine &v : u->VCesty->Lines())
                tProjekt::VypoctiStrom(v.obj);
            EXPECT_EQ(hodnoty(), poPruchodu);
        }
    }
}

// The result lines of the items, as vdcalc lists them, come in one order
// however often an item was computed: a pass over the project, a second one,
// a compartment computed again by itself before a third, and the project
// saved with its computed values and read back, as a stored file is.
TEST_F(ProjektVypocet, TheResultLinesKeepTheirOrderHoweverOftenAnItemIsComputed)
{
    for (const char *fixture : {"vdcalc/projekt.vdn", "vdcalc/02/kancelar.vdn", "vdcalc/02/cesty_odstupy.vdn",
                                "vdcalc/02/zjednoduseny.vdn", "vdcalc/02/chyby.vdn", "vdcalc/04/cesty_odstupy.vdn",
                                "report/dve_budovy.vdn"}) {
        SCOPED_TRACE(fixture);
        const auto vysledky = [](tProjekt &p) {
            QStringList r;
            for (tPol *pol : p.PolozkyVypoctu())
                for (const auto &[key, value] : tProjekt::Vysledky(pol))
                    r << pol->Section() + u'\t' + key + u'\t' + value;
            return r.join(u'\n').toStdString();
        };
        tDataFile f = tDataFile::CreateFromFile(testDataPath(QString::fromUtf8(fixture)));
        FakePrompt prompt;
        std::string jednou;
        {
            tProjekt p(&f);
            p.ReadData();
            p.VypoctiVse();
            jednou = vysledky(p);
            p.VypoctiVse();
            EXPECT_EQ(vysledky(p), jednou) << "computed twice";
            for (int i = 0; i < p.Useky()->Count(); ++i)
                tProjekt::Vypocti(p.Useky()->GetUsek(i));
            p.VypoctiVse();
            EXPECT_EQ(vysledky(p), jednou) << "a compartment computed again in between";
        }
        QStringList ulozeno;
        f.SaveTo(ulozeno);
        tDataFile g = tDataFile::CreateFrom(ulozeno);
        tProjekt p(&g);
        p.ReadData();
        p.VypoctiVse();
        EXPECT_EQ(vysledky(p), jednou) << "saved and read back";
    }
}

// A project of two buildings, the second taller and with more storeys, and a
// compartment of each family standing in the second one; or that building
// as the project's only one. "\Objekt\" holds the values of the building
// the program showed last, with two buildings the first one.
namespace {
tDataFile budovy(bool dve)
{
    tDataFile f;
    const auto budova = [&f](const QString &sekce, int podlazi, const QString &vyska) {
        for (const char *u : {"NadPodlU", "UzPodlU", "PocPodlU", "Hu"})
            f.WriteBool(sekce, QLatin1String(u), true);
        f.WriteInteger(sekce, QStringLiteral("NadPodl"), podlazi);
        f.WriteInteger(sekce, QStringLiteral("UzPodl"), podlazi);
        f.WriteInteger(sekce, QStringLiteral("PocPodl"), podlazi);
        f.WriteString(sekce, QStringLiteral("H"), vyska);
    };
    const QString prvni = QStringLiteral("\\Budova\\") + guid('E', 1) + u'\\';
    const QString druha = QStringLiteral("\\Budova\\") + guid('E', 2) + u'\\';
    f.WriteInteger(kDesktop, QStringLiteral("verze"), 5);
    f.WriteInteger(kObjekt, QStringLiteral("TypVypoctu"), dve ? 1 : 0);
    f.WriteString(kObjekt, QStringLiteral("Budovy"), dve ? guid('E', 1) + u',' + guid('E', 2) : guid('E', 2));
    if (dve) {
        budova(kObjekt, 1, QStringLiteral("6"));
        budova(prvni, 1, QStringLiteral("6"));
    } else {
        budova(kObjekt, 5, QStringLiteral("50"));
    }
    budova(druha, 5, QStringLiteral("50"));
    QStringList mistnosti, useky;
    for (int i = 1; i <= 2; ++i) {
        const int norma = i == 1 ? 2 : 4;
        const QString m = QStringLiteral("\\Místnost\\") + guid('A', i) + u'\\';
        f.WriteString(m, QStringLiteral("GUID"), guid('A', i));
        f.WriteString(m, QStringLiteral("Name"), QStringLiteral("Sklad %1").arg(i));
        f.WriteInteger(m, QStringLiteral("Norma"), norma);
        f.WriteFloat(m, QStringLiteral("PlochaM"), 300);
        f.WriteFloat(m, QStringLiteral("VyskaM"), 3);
        f.WriteFloat(m, QStringLiteral("PNM"), 60);
        f.WriteFloat(m, QStringLiteral("ANM"), 1);
        f.WriteFloat(m, QStringLiteral("P1M"), 1);
        f.WriteFloat(m, QStringLiteral("P2M"), 1);
        f.WriteFloat(m, QStringLiteral("Obvod"), 70);
        f.WriteFloat(m, QStringLiteral("KP1M"), 0.9);
        f.WriteFloat(m, QStringLiteral("KP2M"), 1);
        f.WriteFloat(m, QStringLiteral("Vp"), 0.8);
        f.WriteInteger(m, QStringLiteral("PodlUsekM"), 1);
        f.WriteInteger(m, QStringLiteral("PocetOsob"), 4);
        const QString u = usek(i);
        f.WriteString(u, QStringLiteral("GUID"), guid('B', i));
        f.WriteString(u, QStringLiteral("Name"), QStringLiteral("Úsek %1").arg(i));
        f.WriteInteger(u, QStringLiteral("Norma"), norma);
        f.WriteString(u, QStringLiteral("Místnosti"), guid('A', i));
        f.WriteInteger(u, QStringLiteral("PocetMistnosti"), 1);
        f.WriteString(u, QStringLiteral("Budova"), guid('E', 2));
        f.WriteInteger(u, QStringLiteral("Nevyrobni"), 1);
        f.WriteFloat(u, QStringLiteral("Cu"), 1);
        f.WriteFloat(u, QStringLiteral("K4"), 1);
        f.WriteFloat(u, QStringLiteral("K7"), 1);
        mistnosti << guid('A', i);
        useky << guid('B', i);
    }
    f.WriteString(kObjekt, QStringLiteral("Místnosti"), mistnosti.join(u','));
    f.WriteString(kObjekt, QStringLiteral("Úseky"), useky.join(u','));
    return f;
}
} // namespace

// With several buildings a compartment takes the storeys and the height of
// its own building, as it would in a project of that building alone.
TEST_F(ProjektVypocet, ACompartmentOfTheSecondBuildingTakesItsOwnBuildingsStoreysAndHeight)
{
    const auto vysledky = [](tDataFile &f, tUsek *u) {
        QStringList r = f.FindSection(u->Section()).filter(QRegularExpression(QStringLiteral("^[<*]")));
        r.sort();
        return r.join(u'\n').toStdString();
    };
    tDataFile dve = budovy(true);
    tDataFile jedna = budovy(false);
    FakePrompt prompt;
    tProjekt p(&dve);
    p.ReadData();
    p.VypoctiVse();
    tProjekt samotna(&jedna);
    samotna.ReadData();
    samotna.VypoctiVse();
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i == 1 ? "ČSN 73 0802" : "ČSN 73 0804");
        tUsek *u = p.Useky()->UsekByGUID(guid('B', i));
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->NadPodl(), 5);
        EXPECT_EQ(u->PocPodl(), 5);
        EXPECT_DOUBLE_EQ(u->GetHu(), 50);
        tUsek *sam = samotna.Useky()->UsekByGUID(guid('B', i));
        ASSERT_NE(sam, nullptr);
        EXPECT_EQ(u->ErrorStr(), sam->ErrorStr());
        EXPECT_EQ(vysledky(dve, u), vysledky(jedna, sam));
    }
}
