/*
 * Tests the dialog for one stored content and the dialog that lists such contents, by driving the
 * real widgets and comparing their edits, buttons and stored text. A content travels as the text
 * made by tObsah45::Text(), and the list is kept in a tDataFile as one comma-separated entry. A
 * modal dialog is answered by a callback handed to whenModal before the call that opens it. Where
 * the list would open a second dialog, its Editor is replaced by a lambda that returns a ready
 * content.
 */
#include "Obsah45.h"

#include "CommaText.h"
#include "DataFile.h"
#include "EditNew.h"

#include "VyberZTabulkyDlg.h"
#include "WidgetTestUtil.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky02.h"

#include <QListWidget>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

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
    // The proposed name counts on from the list: one content is there already, so the new one gets
    // number 2.
    EXPECT_EQ(d.edNazev->text(), QStringLiteral("obsah 2"));
    EXPECT_FALSE(d.btDalsi->isHidden());
    EXPECT_FALSE(d.btOK->isEnabled());
    d.edH->SetFloat(20);
    d.edM->SetFloat(0.6);
    EXPECT_FALSE(d.btOK->isEnabled());
    d.edPlocha->SetFloat(1500);
    EXPECT_TRUE(d.btOK->isEnabled());
    // The stored form has a fixed order, name, H, area and M, with a decimal comma and no digit
    // grouping (1500,00). The last two fields are still empty here.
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
        // A result left unwritten would still be -1. Q, S and Os must come out the same after OK
        // and after a cancel, for example S = 10 + 10 = 20; only the stored list differs, 2
        // contents against 1.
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
    // Answers with a cancel, so the adding must stop after one call and leave the list empty.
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

// The calorific value's table opens on the row of the value in the field,
// whether it was typed or picked before; an empty field opens on no row.
TEST(Obsah45Dlg, TheCalorificTableOpensOnTheRowOfTheValueInTheField)
{
    // The table's rows are the standard's text, which the user supplies.
    QTemporaryDir folder;
    QFile f(folder.filePath(QStringLiteral("Tab_K2.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[Definice]\nName=ČSN 730824\nTyp tabulky=1\nPočet sloupců=4\n"
                           "Nadpis=ČSN 730824 - hodnoty součinitele k\nMultiselect=0\nPovinný=0\nHodnoty=3,4\n"
                           "1=Pol.\n2=Látka\n3=Výhřevnost [MJ/kg]\n4=Součinitel k\n[Tabulka]\n"
                           "1\tDřevo\t18\t0,9\n2\tPapír\t16\t0,8\n3\tPolyetylen\t44\t1,1\n")
                .toUtf8());
    f.close();
    // The folder is set before T_Tabulky02 is made, so that its tables come from the file just
    // written.
    SetTablesDataFolder(folder.path());
    auto tabulky = std::make_unique<T_Tabulky02>();

    // 44 and 16 stand in the third column of the rows above. 17 lies between 16 and 18 and must
    // match no row, not the nearest one.
    const struct
    {
        double H;
        const char *radek; // the row the dialog opens on, empty: none
    } cases[] = {{44, "Polyetylen"}, {16, "Papír"}, {0, ""}, {17, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.H);
        T_Obsah45 d;
        d.Priprav(QString(), {});
        d.edH->SetFloat(c.H);
        // This start text tells a dialog that never opened from one that opened on no row, which
        // gives an empty string.
        QString otevreno = QStringLiteral("(nic)");
        whenModal([&otevreno](QDialog *dlg) {
            auto *t = static_cast<T_Tabulka *>(dlg);
            otevreno = t->Vyber->rowCount() > 0 && t->Vyber->item(0, 1) ? t->Vyber->item(0, 1)->text() : QString();
            t->btCancel->click();
        });
        d.TabulkaH();
        EXPECT_EQ(otevreno, QString::fromUtf8(c.radek));
    }
    // A row picked once is the one offered again while the field keeps its value.
    T_Obsah45 d;
    d.Priprav(QString(), {});
    whenModal([](QDialog *dlg) {
        auto *t = static_cast<T_Tabulka *>(dlg);
        // Row 0 is Dřevo with 18, so the pick has to fill both the H field and the name.
        t->List->selectRow(0);
        t->btOK->click();
    });
    d.TabulkaH();
    EXPECT_DOUBLE_EQ(d.edH->GetFloat(), 18);
    EXPECT_EQ(d.edNazev->text(), QStringLiteral("Dřevo"));
    QString znovu;
    whenModal([&znovu](QDialog *dlg) {
        auto *t = static_cast<T_Tabulka *>(dlg);
        znovu = t->Vyber->rowCount() > 0 && t->Vyber->item(0, 1) ? t->Vyber->item(0, 1)->text() : QString();
        t->btCancel->click();
    });
    d.TabulkaH();
    EXPECT_EQ(znovu, QStringLiteral("Dřevo"));
    // Undone in the reverse order of the setup, because the data folder is a setting shared with
    // later tests.
    tabulky.reset();
    SetTablesDataFolder(QString());
}
