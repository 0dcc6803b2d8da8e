// The look of the families' compartment pages: every caption of their own
// panels whole. With VELODAN_SNIMKY naming a folder, each page shown is also
// saved there as a picture to be looked at.
#include "ProjektOknoTest.h"

#include "items/Projekt.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

namespace {

const QString kRoom = QStringLiteral("\\Místnost\\{A0000000-0000-4000-8000-000000000001}\\");
const QString kUsek = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\");

struct CaseVzhledu
{
    const char *fixture;
    int norma;
    int typObjektu;
    QStringList panely;
    const char *snimek;
};

class VzhledRodin : public ProjektOknoTest
{
};

} // namespace

TEST_F(VzhledRodin, CaptionsOfTheFamilyPanelsAreWhole)
{
    const QList<CaseVzhledu> cases{
        {"vdcalc/02/kancelar.vdn", 33, 2, {"pn33", "gbKoefC", "gbCelyUsek", "Podzemi"}, "0802-33-rodinny-dum.png"},
        {"vdcalc/04/sklad.vdn", 45, 0, {"pn45_1", "pn45_2", "gbKoefC", "gbKoef04"}, "0804-45-sklad.png"},
        {"vdcalc/04/garaz.vdn", 4, 0, {"pnGaraze", "gbKoefC", "gbKoef04", "gbSk"}, "0804-4-garaz.png"},
    };
    const QString slozka = qEnvironmentVariable("VELODAN_SNIMKY");
    for (const CaseVzhledu &c : cases) {
        open(QLatin1String(c.fixture), [&c](tDataFile &d) {
            d.WriteInteger(kUsek, QStringLiteral("Norma"), c.norma);
            d.WriteInteger(kRoom, QStringLiteral("Norma"), c.norma);
            d.WriteInteger(kObjekt, QStringLiteral("TypObjektuStavby"), c.typObjektu);
        });
        root->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root));
        v()->UpdatePage(T_Vypocet::kRiziko);
        QApplication::processEvents();
        for (const QString &panel : c.panely) {
            QWidget *pn = v()->Ctl(panel);
            ASSERT_NE(pn, nullptr) << c.fixture << " " << qPrintable(panel);
            EXPECT_TRUE(pn->isVisible()) << c.fixture << " " << qPrintable(panel);
            QList<QWidget *> texty;
            for (QAbstractButton *b : pn->findChildren<QAbstractButton *>())
                if (!b->text().isEmpty())
                    texty << b;
            for (QLabel *l : pn->findChildren<QLabel *>())
                if (!l->wordWrap())
                    texty << l;
            for (QWidget *w : std::as_const(texty))
                if (w->isVisible()) {
                    EXPECT_GE(w->width(), w->minimumSizeHint().width())
                        << c.fixture << " " << qPrintable(w->objectName());
                }
        }
        if (!slozka.isEmpty())
            root->grab().save(QDir(slozka).filePath(QLatin1String(c.snimek)));
    }
}

// A family house computed the simplified way shows few inputs on its
// compartment page: they start at the page's top, and the page's spare
// height is below them, not an empty band above them.
TEST_F(VzhledRodin, AFamilyHousePageStartsWithItsInputs)
{
    open(QStringLiteral("vdcalc/02/kancelar.vdn"), [](tDataFile &d) {
        d.WriteInteger(kUsek, QStringLiteral("Norma"), 33);
        d.WriteInteger(kRoom, QStringLiteral("Norma"), 33);
        d.WriteInteger(kObjekt, QStringLiteral("TypObjektuStavby"), 2);
        d.WriteBool(kUsek, QStringLiteral("ZjednodusenyVypocet"), true);
    });
    root->resize(1600, 1000);
    root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(root));
    v()->UpdatePage(T_Vypocet::kRiziko);
    QApplication::processEvents();
    QWidget *stranka = v()->Ctl(QStringLiteral("tsUsek"));
    ASSERT_NE(stranka, nullptr);
    ASSERT_TRUE(v()->Ctl(QStringLiteral("gbRD"))->isVisible()) << "not the simplified calculation";
    ASSERT_FALSE(v()->Ctl(QStringLiteral("pnMistnostiU"))->isVisible());
    int prvni = stranka->height(), posledni = 0;
    for (QWidget *w : stranka->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || w->findChildren<QWidget *>().isEmpty())
            continue;
        prvni = std::min(prvni, w->y());
        posledni = std::max(posledni, w->geometry().bottom());
    }
    EXPECT_LE(prvni, 20) << "the first input starts " << prvni << " px below the page's top";
    // Each group keeps its own height: the spare height is not shared out.
    auto *rd = v()->Ctl(QStringLiteral("gbRD"));
    EXPECT_LE(rd->height(), rd->sizeHint().height() + 2);
    EXPECT_LT(posledni, stranka->height() - 100) << "the inputs were stretched over the page";
}
