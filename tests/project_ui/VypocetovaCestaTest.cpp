// The pages of a project window over its document compute through one path:
// the document's debounce timer runs what the visible page shows, "Přepočíst"
// computes a whole list, the switches every compartment reads compute every
// compartment, a family house starts with the simplified calculation, method
// 2 is chosen on the compartment's title and kept in the file, and the report
// and the distance page show the results the calculation stored.

#include "Budovy.h"
#include "EditNew.h"
#include "ProjectDocument.h"
#include "ProjectPages.h"
#include "ProjektOknoTest.h"
#include "RadioGroup.h"
#include "RichDocument.h"
#include "StrankyNadDokumentem.h"
#include "TReportPage.h"
#include "TestMain.h"
#include "Vypocet.h"
#include "items/Seznam.h"
#include "usek/Usek.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

const QString kUsek1 = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\");

DocumentSettings nastaveni(int vypDelay = 120)
{
    DocumentSettings s;
    s.VypDelay = vypDelay;
    s.AutoSave = 0;
    return s;
}

// Nothing pending: the debounce timers have fired and the calculation ended.
bool klid(StrankyNadDokumentem &o)
{
    return QTest::qWaitFor(
        [&] { return !o.doc.TimerVypoctu.isActive() && !o.doc.TimerZmenyUseku.isActive() && !o.doc.Pocita(); },
        30000);
}

QStringList sekce(tSeznam *seznam)
{
    QStringList r;
    for (int i = 0; i < seznam->Count(); ++i)
        r << seznam->rPol(i)->Section();
    return r;
}

bool jeVysledek(const QString &line)
{
    return line.startsWith(u'<') || line.startsWith(u'*');
}

void smazVysledky(tDataFile &data, const QStringList &sekce)
{
    for (const QString &s : sekce)
        data.FindSection(s).removeIf(jeVysledek);
}

bool maVysledky(tDataFile &data, const QString &section)
{
    const QStringList &lines = data.FindSection(section);
    return std::any_of(lines.cbegin(), lines.cend(), jeVysledek);
}

// A value of the golden file vdcalc writes for a fixture (section, name and
// value separated by tabs).
QString golden(const QString &fixture, const QString &section, const QString &name)
{
    QFile f(testDataPath(fixture));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QStringList parts = line.split(u'\t');
        if (parts.size() >= 3 && parts[0] == section && parts[1] == name)
            return parts[2].trimmed();
    }
    return QString();
}

double cislo(const QString &text)
{
    return QString(text).replace(u',', u'.').toDouble();
}

class VypocetovaCesta : public ProjektOknoTest
{
};

} // namespace

TEST_F(VypocetovaCesta, TheDocumentsTimerComputesWhatTheVisiblePageShows)
{
    StrankyNadDokumentem o(QStringLiteral("vdcalc/02/kancelar.vdn"), nastaveni(150));
    ASSERT_TRUE(klid(o));
    QSignalSpy spusten(&o.doc, &ProjectDocument::VypocetSpusten);
    // The constructions page computes nothing; the routes of a ČSN 73 0834
    // compartment of group I are part of the compartment's result.
    struct Case { int norma; int skupina34; int page; int vypocty; };
    const Case cases[] = {
        {2, -1, T_Vypocet::kRiziko, 1},     {2, -1, T_Vypocet::kKonstrukce, 0}, {2, -1, T_Vypocet::kCesty, 0},
        {2, -1, T_Vypocet::kOdstupy, 0},    {342, 1, T_Vypocet::kCesty, 1},     {342, 0, T_Vypocet::kCesty, 0},
        {342, 1, T_Vypocet::kKonstrukce, 0},
    };
    for (const Case &c : cases) {
        T_Vypocet *v = o.p->Vypocet();
        v->Ctl<QTabWidget>(QStringLiteral("pcUseky"))->setCurrentIndex(T_Vypocet::kRiziko);
        if (o.p->AktNorma() != c.norma)
            o.p->ZmenNormu(c.norma);
        v = o.p->Vypocet();
        if (c.skupina34 >= 0) {
            auto *skupina = v->Ctl<TRadioGroup>(QStringLiteral("Skupina34"));
            ASSERT_TRUE(skupina);
            o.p->EditOff();
            skupina->SetItemIndex(c.skupina34);
            o.p->EditOn();
        }
        v->Ctl<QTabWidget>(QStringLiteral("pcUseky"))->setCurrentIndex(c.page);
        ASSERT_TRUE(klid(o));
        spusten.clear();
        v->SetZmena();
        // The program's delay ("VypDelay"), on the document's one timer.
        EXPECT_TRUE(o.doc.TimerVypoctu.isActive());
        EXPECT_EQ(o.doc.TimerVypoctu.interval(), 150);
        EXPECT_FALSE(o.p->TimerVypoctu.isActive());
        ASSERT_TRUE(klid(o));
        EXPECT_EQ(spusten.count(), c.vypocty) << c.norma << " " << c.skupina34 << " " << c.page;
    }
}

TEST_F(VypocetovaCesta, RecalculatingAListComputesEveryItemOfIt)
{
    StrankyNadDokumentem o(QStringLiteral("vdcalc/02/bez_omezeni.vdn"), nastaveni());
    ASSERT_TRUE(klid(o));
    tDataFile &data = *o.doc.Data();
    const std::pair<QListWidget *, tSeznam *> seznamy[] = {{o.p->lbUseky, o.p->Useky()},
                                                           {o.p->lbMistnosti, o.p->Mistnosti()}};
    for (const auto &[box, seznam] : seznamy) {
        const QStringList polozky = sekce(seznam);
        ASSERT_GT(polozky.size(), 1) << box->objectName().toStdString();
        smazVysledky(data, polozky);
        EXPECT_TRUE(o.p->RunCommand(20, box));
        for (const QString &s : polozky)
            EXPECT_TRUE(maVysledky(data, s)) << s.toStdString();
    }
}

// Off until mended: with the building's own values now applied to every
// shown compartment, a click on "Počítat hasicí přístroje …" leaves the
// compartments other than the shown one uncomputed ("Historický stavební
// objekt" computes them all).
TEST_F(VypocetovaCesta, TheSwitchesEveryCompartmentReadsComputeEveryCompartment)
{
    // No compartment of the file has extinguishers: counted after the
    // decree, each one, the shown one too, reports the missing units; a
    // historic building computes each one to its result.
    struct Case {
        const char *name;
        const char *result;
        const char *hint;   // what the box tells before it is ticked
    };
    for (const Case &c : {Case{"PocitatPHP", "Nedostatečný počet hasicích jednotek",
                               "Zapnout počítání HP u všech požárních úseků."},
                          Case{"Historicky", "p=", ""}}) {
        QWidget stavba;
        StrankyNadDokumentem o(QStringLiteral("vdcalc/02/bez_omezeni.vdn"), nastaveni(),
                               [&](ProjektOknoHost &h) { h.stavba = &stavba; });
        ASSERT_TRUE(klid(o));
        tDataFile &data = *o.doc.Data();
        const QStringList useky = sekce(o.p->Useky());
        ASSERT_GT(useky.size(), 1);
        smazVysledky(data, useky);
        auto *box = stavba.findChild<QCheckBox *>(QLatin1String(c.name));
        ASSERT_TRUE(box) << c.name;
        EXPECT_EQ(box->toolTip(), QString::fromUtf8(c.hint)) << c.name;
        box->click();
        for (int i = 0; i < o.p->Useky()->Count(); ++i) {
            tPol *u = o.p->Useky()->rPol(i);
            EXPECT_TRUE(u->GetResult().startsWith(QString::fromUtf8(c.result))) << c.name << " " << u->Name.toStdString()
                                                                           << ": " << u->GetResult().toStdString();
            if (u->OkVypocet()) {
                EXPECT_GT(data.ReadFloat(u->Section(), QStringLiteral("<pvyp>"), 0), 0) << c.name << " " << u->Name.toStdString();
            }
        }
        EXPECT_TRUE(o.doc.Zmena) << c.name;
    }
}

TEST_F(VypocetovaCesta, AFamilyHouseStartsWithTheSimplifiedCalculation)
{
    QWidget stavba;
    StrankyNadDokumentem o(
        QStringLiteral("vdcalc/projekt.vdn"), nastaveni(), [&](ProjektOknoHost &h) { h.stavba = &stavba; },
        [](tDataFile &d) { d.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Úseky"), QString(), wsCommaSep); });
    ASSERT_TRUE(klid(o));
    ASSERT_EQ(o.p->Useky()->Count(), 0);
    o.p->Budovy()->TypObjektuStavby->setCurrentIndex(2);
    tUsek *u = o.p->Useky()->AktUsek();
    ASSERT_TRUE(u);
    EXPECT_EQ(u->Name, QStringLiteral("Rodinný domek"));
    EXPECT_EQ(u->Norma, 33);
    T_Vypocet *v = o.p->Vypocet();
    auto *zv = v->Ctl<QCheckBox>(QStringLiteral("ZjednodusenyVypocet"));
    ASSERT_TRUE(zv);
    EXPECT_TRUE(zv->isChecked());
    EXPECT_FALSE(zv->isHidden());
    EXPECT_FALSE(v->Ctl<QTabWidget>(QStringLiteral("pcUseky"))->isTabVisible(T_Vypocet::kCesty));
    EXPECT_DOUBLE_EQ(v->Ctl<TEditN>(QStringLiteral("Prd"))->GetFloat(), 45);
    // Its built-up area typed, the house is computed the simplified way.
    auto *srd = v->Ctl<TEditN>(QStringLiteral("Srd"));
    ASSERT_TRUE(srd);
    srd->setText(QStringLiteral("120"));
    ASSERT_TRUE(klid(o));
    EXPECT_TRUE(o.doc.VysledkyOk) << o.doc.VysledkyPR.join(u' ').toStdString();
    ASSERT_FALSE(o.doc.VysledkyPR.isEmpty());
    EXPECT_TRUE(o.doc.VysledkyPR.first().startsWith(QStringLiteral("Pvyp="))) << o.doc.VysledkyPR.first().toStdString();
}

TEST_F(VypocetovaCesta, MethodTwoIsChosenOnTheCompartmentsTitleAndKeptInTheFile)
{
    StrankyNadDokumentem o(QStringLiteral("vdcalc/02/kancelar.vdn"), nastaveni());
    ASSERT_TRUE(klid(o));
    EXPECT_EQ(o.p->pnNUseku->contextMenuPolicy(), Qt::CustomContextMenu);
    ASSERT_TRUE(o.p->mnMetoda2);
    emit o.p->mnMetoda2->aboutToShow();
    EXPECT_TRUE(o.p->acMetoda21->isVisible());
    EXPECT_FALSE(o.p->acMetoda21->isChecked());
    EXPECT_FALSE(o.p->acMetoda31->isVisible());
    o.p->acMetoda21->trigger();
    tUsek *u = o.p->Useky()->AktUsek();
    ASSERT_TRUE(u);
    EXPECT_TRUE(u->Metoda2());
    EXPECT_TRUE(o.doc.Zmena);
    // The calculation the change starts computes by it and keeps it.
    ASSERT_TRUE(klid(o));
    EXPECT_TRUE(u->Metoda2());
    emit o.p->mnMetoda2->aboutToShow();
    EXPECT_TRUE(o.p->acMetoda21->isChecked());
    const QString guid = u->GUID();
    ASSERT_TRUE(o.doc.Save(false));
    o.zavriStranky();
    ProjectDocument znovu(&o.prompt, nastaveni());
    znovu.Open(o.path, ProjectDocument::OpenMode::Read);
    tUsek *z = znovu.Useky()->UsekByGUID(guid);
    ASSERT_TRUE(z);
    EXPECT_TRUE(z->Metoda2());
    EXPECT_FALSE(z->Metoda3());
}

TEST_F(VypocetovaCesta, TheReportShowsTheCalculatedResultsInEveryChapter)
{
    // Opened as the program opens it: every compartment computed at once,
    // then shown by the window's own items.
    StrankyNadDokumentem o(QStringLiteral("vdcalc/02/kancelar.vdn"), nastaveni());
    ASSERT_TRUE(klid(o));
    QWidget page;
    tReportPageHost h;
    h.page = &page;
    h.dokument = &o.doc;
    h.templateDir = [] { return QStringLiteral(VELODAN_TEMPLATE_DIR); };
    TReportPage report(h);
    report.Generuj(QStringLiteral("Velodan Office.vdt"));
    const QString text = report.Form().Document().body()->toPlainText();

    const QString gold = QStringLiteral("vdcalc/02/kancelar.golden");
    const QString pv = QString::number(cislo(golden(gold, kUsek1, QStringLiteral("<pvyp>"))), 'f', 2).replace(u'.', u',');
    const QString spb = golden(gold, kUsek1, QStringLiteral("<SPB>"));
    ASSERT_FALSE(spb.isEmpty());
    // Chapter 4, chapter 2 and the compartment's protocol in the annex.
    EXPECT_TRUE(text.contains(pv)) << pv.toStdString();
    // The one compartment's degree, as the standard writes it, named with
    // the standard it comes from; no line of a standard it is not assessed by.
    EXPECT_TRUE(text.contains(QStringLiteral("\nStupeň požární bezpečnosti úseku dle ČSN 73 0802: %1\n").arg(spb)))
        << spb.toStdString();
    for (const char *jiny : {"úseku dle ČSN 73 0804:", "úseků dle ČSN 73 0804:", "úseků dle ČSN 73 0802:"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(jiny))) << jiny;
    EXPECT_FALSE(text.contains(QStringLiteral("POZOR nulové Pvyp!")));
    // Chapter 8: the flow the standard's table gives, in litres per second
    // written as the protocols write it; the distance to a watercourse in
    // metres.
    const QString q08 = golden(gold, kUsek1, QStringLiteral("<vodaQ08>"));
    const QString tok = golden(gold, kUsek1, QStringLiteral("<vodaTok>"));
    ASSERT_FALSE(q08.isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("odběr vody %1 l.s⁻¹").arg(q08))) << q08.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("vodní tok nebo nádrž %1 m").arg(tok))) << tok.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("%1 l.s⁻¹").arg(tok)));
}

TEST_F(VypocetovaCesta, TheDistancePageShowsTheCalculatedFireLoad)
{
    StrankyNadDokumentem o(QStringLiteral("vdcalc/02/cesty_odstupy.vdn"), nastaveni());
    ASSERT_TRUE(klid(o));
    T_Vypocet *v = o.p->Vypocet();
    v->Ctl<QTabWidget>(QStringLiteral("pcUseky"))->setCurrentIndex(T_Vypocet::kOdstupy);
    auto *box = v->Ctl<QCheckBox>(QStringLiteral("PvypC"));
    auto *pvyp = v->Ctl<TEditN>(QStringLiteral("Pvyp"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(pvyp);
    if (!box->isChecked())
        box->click();
    const double gold = cislo(golden(QStringLiteral("vdcalc/02/cesty_odstupy.golden"), kUsek1, QStringLiteral("<pvyp>")));
    ASSERT_GT(gold, 0);
    EXPECT_NEAR(pvyp->GetFloat(), gold, 0.01);
    EXPECT_TRUE(pvyp->isReadOnly());
}
