#include "Obsah45.h"

#include "CommaText.h"
#include "DataFile.h"
#include "EditNew.h"

#include "WidgetTestUtil.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QString kSekce = QStringLiteral("\\Úsek\\{C}\\");

QString obsah(const char *nazev, double H, double S, double m)
{
    tObsah45 o;
    o.zNazev = QString::fromUtf8(nazev);
    o.zH = H;
    o.zPlocha = S;
    o.zM = m;
    return o.Text();
}

} // namespace

TEST(Obsah45Dlg, OkNeedsEveryValue)
{
    T_Obsah45 d;
    d.Priprav(QString(), {obsah("a", 1, 1, 1)});
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Obsah skladu"));
    EXPECT_EQ(d.edNazev->text(), QStringLiteral("obsah 2"));
    EXPECT_FALSE(d.btDalsi->isHidden());
    EXPECT_FALSE(d.btOK->isEnabled());
    d.edH->SetFloat(20);
    d.edM->SetFloat(0.6);
    EXPECT_FALSE(d.btOK->isEnabled());
    d.edPlocha->SetFloat(1500);
    EXPECT_TRUE(d.btOK->isEnabled());
    EXPECT_EQ(d.Value(), QStringLiteral("obsah 2\\20,00\\1500,00\\0,60\\\\"));
    T_Obsah45 e;
    e.Priprav(obsah("Papír", 16, 10, 0.7), {});
    EXPECT_TRUE(e.btDalsi->isHidden());
    EXPECT_TRUE(e.btOK->isEnabled());
    EXPECT_EQ(e.Value(), obsah("Papír", 16, 10, 0.7));
}

TEST(Obsah45Dlg, ListGivesQAndAreaAndStoresOnOk)
{
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        tDataFile data;
        whenModal([ok](QDialog *dlg) {
            auto *d = static_cast<T_ZadaniObsahu45 *>(dlg);
            d->Editor = [](const QString &, QString &out) {
                out = obsah("b", 40, 10, 1.2);
                return kzOK;
            };
            d->Pridej();
            EXPECT_DOUBLE_EQ(d->edQ->GetFloat(), 0.45);
            (ok ? d->btOk : d->btStorno)->click();
        });
        double Q = -1, S = -1, Os = -1;
        // Seed the list through its stored form so that the dialog opens
        // with one content.
        data.WriteString(kSekce, QStringLiteral("ObsahProQ45"), CommaTextOf({obsah("a", 20, 10, 0.6)}), wsCommaSep);
        EXPECT_EQ(EditObsahy45(data, Q, S, kSekce, Os), ok);
        EXPECT_DOUBLE_EQ(S, 20);
        EXPECT_DOUBLE_EQ(Q, 0.45);
        EXPECT_DOUBLE_EQ(Os, 10);
        EXPECT_EQ(ParseCommaText(data.ReadCommaString(kSekce, QStringLiteral("ObsahProQ45"))).size(), ok ? 2 : 1);
    }
}

TEST(Obsah45Dlg, EmptyListOpensTheContentDialogAtOnce)
{
    T_ZadaniObsahu45 d;
    int volano = 0;
    d.Editor = [&](const QString &, QString &) {
        ++volano;
        return kzStorno;
    };
    d.Nastav({});
    EXPECT_EQ(volano, 1);
    EXPECT_EQ(d.lbSeznam->count(), 0);
    EXPECT_DOUBLE_EQ(d.Vysledek().q, 0);
    EXPECT_DOUBLE_EQ(d.Vysledek().S, 0);
    // Delete with nothing selected does nothing.
    d.Odstran();
    EXPECT_EQ(d.lbSeznam->count(), 0);
}
