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
