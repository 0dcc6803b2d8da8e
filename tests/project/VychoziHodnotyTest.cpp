// A value an item's file lacks is its input's default, written into the file
// as the project is read, so that the calculation with and without windows
// takes the same value.

#include "DocumentFixtures.h"

#include "DataFile.h"
#include "Numbers.h"
#include "TiskovePopisy.h"
#include "VychoziHodnoty.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

const QString kUsek = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\");
const QString kMistnost = QStringLiteral("\\Místnost\\{A0000000-0000-4000-8000-000000000001}\\");
const QString kVarianta = QStringLiteral("\\Varinata odstupu\\{B0000000-0000-4000-8000-000000000001}\\{D1}\\");
const QString kOdstup = QStringLiteral("\\Odstup\\{B0000000-0000-4000-8000-000000000001}\\{D1}\\{D2}\\");

// A compartment of Norma with one room, as another tool writes it: only the
// values it was given.
tDataFile projekt(int norma)
{
    tDataFile d;
    d.WriteInteger(kUsek, QStringLiteral("Norma"), norma);
    d.WriteString(kUsek, QStringLiteral("Místnosti"), QStringLiteral("{A0000000-0000-4000-8000-000000000001}"),
                  wsCommaSep);
    d.WriteString(kMistnost, QStringLiteral("Name"), QStringLiteral("Kancelář"), wsString);
    return d;
}

} // namespace

TEST(VychoziHodnoty, AMissingValueIsItsInputsDefaultAndAStoredOneStays)
{
    const struct {
        const char *co;
        int norma;
        QString section, name, stored, expected;
    } cases[] = {
        {"a count of the compartment", 2, kUsek, QStringLiteral("PocPodl"), {}, QStringLiteral("1")},
        {"a box of the room", 4, kMistnost, QStringLiteral("Kp1Default"), {}, QStringLiteral("1")},
        {"a number of the ČSN 73 0804 family", 4, kUsek, QStringLiteral("Hsu"), {}, QStringLiteral("2,5")},
        {"a stored value", 2, kUsek, QStringLiteral("PocPodl"), QStringLiteral("3"), QStringLiteral("3")},
        {"a count another tool wrote as a number", 2, kUsek, QStringLiteral("PocPodl"), QStringLiteral("2,0"),
         QStringLiteral("2")},
        {"a number another tool wrote with a zero", 2, kMistnost, QStringLiteral("PlochaM"), QStringLiteral("200,0"),
         QStringLiteral("200")},
        {"a text that is no number stays", 2, kMistnost, QStringLiteral("PlochaM"), QStringLiteral("sto"),
         QStringLiteral("sto")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.co);
        tDataFile d = projekt(c.norma);
        if (!c.stored.isEmpty())
            d.WriteString(c.section, c.name, c.stored, wsString);
        DoplnVychoziHodnotyProjektu(d);
        double expected = 0, got = 0;
        const QString value = d.ReadString(c.section, c.name, QStringLiteral("(chybí)"));
        if (TryStrToFloat(c.expected, expected) && TryStrToFloat(value, got))
            EXPECT_EQ(got, expected) << value.toStdString();
        else
            EXPECT_EQ(value, c.expected);
    }
}

// A radio button the file holds pressed is the choice: the default button of
// its panel is not pressed beside it. Without a choice the default is.
TEST(VychoziHodnoty, AChoiceTheFileMadeStaysTheOnlyOne)
{
    tDataFile bez = projekt(2);
    DoplnVychoziHodnotyProjektu(bez);
    EXPECT_TRUE(bez.ReadBool(kUsek, QStringLiteral("Nevyrobni"), false));
    EXPECT_FALSE(bez.ReadBool(kUsek, QStringLiteral("Vyrobni"), false));

    tDataFile s = projekt(2);
    s.WriteBool(kUsek, QStringLiteral("Vyrobni"), true);
    DoplnVychoziHodnotyProjektu(s);
    EXPECT_TRUE(s.ReadBool(kUsek, QStringLiteral("Vyrobni"), false));
    EXPECT_FALSE(s.ReadBool(kUsek, QStringLiteral("Nevyrobni"), true));
}

// A distance takes the inputs of its purpose's page; an item of no known
// compartment, or of a standard no window computes, is left as it is.
TEST(VychoziHodnoty, ADistanceTakesItsPurposesInputsAndAnUnknownItemNone)
{
    tDataFile d = projekt(2);
    d.WriteInteger(kVarianta, QStringLiteral("OdstupPro"), 0);
    d.WriteString(kOdstup, QStringLiteral("Name"), QStringLiteral("Východ"), wsString);
    DoplnVychoziHodnotyProjektu(d);
    EXPECT_EQ(d.ReadString(kOdstup, QStringLiteral("zProcentaPo"), QStringLiteral("(chybí)")), QStringLiteral("0"));
    EXPECT_EQ(d.ReadString(kOdstup, QStringLiteral("VyskaOSteny"), QStringLiteral("(chybí)")), QStringLiteral("0"));

    tDataFile bezPurpose = projekt(2);
    bezPurpose.WriteString(kVarianta, QStringLiteral("Name"), QStringLiteral("Fasáda"), wsString);
    bezPurpose.WriteString(kOdstup, QStringLiteral("Name"), QStringLiteral("Východ"), wsString);
    DoplnVychoziHodnotyProjektu(bezPurpose);
    EXPECT_EQ(bezPurpose.ReadString(kOdstup, QStringLiteral("VyskaOSteny"), QStringLiteral("(chybí)")),
              QStringLiteral("(chybí)"));

    tDataFile neznama = projekt(99);
    EXPECT_FALSE(DoplnVychoziHodnotyProjektu(neznama));
    EXPECT_EQ(neznama.ReadString(kUsek, QStringLiteral("PocPodl"), QStringLiteral("(chybí)")), QStringLiteral("(chybí)"));
}

// The calculation reads the inputs and writes its results beside them: every
// input the window binds holds, after each item of a project was computed,
// the value it held as the project was read, the value the window shows and
// saves. (The group a change of building was judged of came back under the
// key of the user's choice of group: a compartment of another standard left
// "původní stav" there for a later change to ČSN 73 0834.)
TEST(VychoziHodnoty, TheCalculationLeavesEveryInputTheWindowBindsAsItWas)
{
    const char *fixtures[] = {
        "vdcalc/projekt.vdn",           "vdcalc/02/kancelar.vdn",      "vdcalc/02/zmena_stavby.vdn",
        "vdcalc/02/cesty_odstupy.vdn",  "vdcalc/02/zjednoduseny.vdn",  "vdcalc/02/bez_omezeni.vdn",
        "vdcalc/04/cesty_odstupy.vdn",  "vdcalc/04/sklad.vdn",         "vdcalc/04/sklad_tauE45.vdn",
        "vdcalc/04/garaz.vdn",          "vdcalc/04/vyroba.vdn",
    };
    const auto vstupy = [](tDataFile &data) {
        QMap<QString, QString> r;
        for (const PolozkaProjektu &p : PolozkyProjektu(data))
            for (const QString &n : VstupyDruhu(TabulkaVypoctu(p.rodina), p.druh, p.stranka))
                r.insert(p.section + n, data.ReadString(p.section, n, QStringLiteral("(chybí)")));
        return r;
    };
    for (const char *fixture : fixtures) {
        SCOPED_TRACE(fixture);
        FakeDocumentPrompt prompt;
        ProjectDocument doc(&prompt, testSettings());
        doc.Open(testDataPath(QString::fromLatin1(fixture)), ProjectDocument::OpenMode::Read);
        const QMap<QString, QString> precteno = vstupy(*doc.Data());
        ASSERT_FALSE(precteno.isEmpty());
        doc.VypoctiVse();
        const QMap<QString, QString> spocteno = vstupy(*doc.Data());
        QStringList prepsane;
        for (auto it = precteno.cbegin(); it != precteno.cend(); ++it)
            if (spocteno.value(it.key()) != it.value())
                prepsane << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" → ")
                                + spocteno.value(it.key());
        EXPECT_TRUE(prepsane.isEmpty()) << prepsane.join(u'\n').toStdString();
    }
}
