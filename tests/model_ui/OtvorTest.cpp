/*
 * Tests the dialog for one opening and the catalogue of openings kept in a file. The opening
 * dialog derives the area and the name from shape and dimensions, and its Value() is one text
 * line, the same form in which the catalogue stores an opening. The catalogue tests work in
 * temporary folders and replace Editor and Otazka with lambdas, so that neither input dialogs nor
 * questions wait for a user. The last test joins both parts: an opening is put into the catalogue
 * by one dialog and taken out by another.
 */
#include "Otvor.h"

#include "EditNew.h"
#include "Ini.h"
#include "items/Otvory.h"

#include "SettingsHive.h"
#include "WidgetTestUtil.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <numbers>

TEST(Otvor, NewRectangleComputesAreaAndName)
{
    T_Otvor d;
    d.Priprav(QString(), {});
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Zadání otvoru"));
    EXPECT_FALSE(d.btDalsi->isHidden());
    EXPECT_FALSE(d.btOK->isEnabled());
    d.Vyska->SetFloat(2);
    d.Sirka->SetFloat(1.5);
    d.Pocet->SetInteger(2);
    // The area is that of a single opening, 2 × 1,5 = 3; the count of 2 does not multiply it.
    EXPECT_DOUBLE_EQ(d.Plocha->GetFloat(), 3);
    EXPECT_EQ(d.Nazev->text(), QStringLiteral("otvor 1,50 x 2,00"));
    EXPECT_TRUE(d.btOK->isEnabled());
    EXPECT_TRUE(d.btDalsi->isEnabled());
    // The order is name, area with four decimals, height, count, width and shape, where 0 is the
    // rectangle.
    EXPECT_EQ(d.Value(), QStringLiteral("otvor 1,50 x 2,00\\3,0000\\2,00\\2\\1,50\\0"));
    // A count of 0 keeps OK disabled.
    d.Pocet->SetInteger(0);
    EXPECT_FALSE(d.btOK->isEnabled());
    EXPECT_FALSE(d.btDalsi->isEnabled());
}

TEST(Otvor, ShapesChangeCaptionsAreaAndName)
{
    T_Otvor d;
    d.Priprav(QStringLiteral("otvor 1,50 x 2,00\\3\\2\\1\\1,5\\0"), {});
    EXPECT_TRUE(d.btDalsi->isHidden());
    EXPECT_TRUE(d.btOK->isEnabled());
    // For a square the height field serves as the side: 2 × 2 = 4, and the old width of 1,5 no
    // longer counts. The name was a generated one, so it is replaced.
    d.cbTyp->setCurrentIndex(1);
    EXPECT_EQ(d.lbVyska->text(), QStringLiteral("Strana [m]"));
    EXPECT_TRUE(d.Sirka->isHidden());
    EXPECT_DOUBLE_EQ(d.Plocha->GetFloat(), 4);
    EXPECT_EQ(d.Nazev->text(), QStringLiteral("otvor 2,00 x 2,00"));
    EXPECT_FALSE(d.Plocha->isEnabled());
    d.cbTyp->setCurrentIndex(2);
    d.Vyska->SetFloat(1);
    EXPECT_EQ(d.lbVyska->text(), QStringLiteral("Průměr [m]"));
    EXPECT_EQ(d.Plocha->text(), QStringLiteral("0,7854"));
    // The stored area is the rounded 0,7854 from the field, not the exact π / 4. The tight
    // tolerance tells the two apart.
    EXPECT_NEAR(tOtvor(d.Value()).nPlocha, 0.7854, 1e-12);
    EXPECT_EQ(d.Nazev->text(), QStringLiteral("kruh 1,00"));
    d.cbTyp->setCurrentIndex(3);
    EXPECT_TRUE(d.Plocha->isEnabled());
    EXPECT_EQ(d.Nazev->text(), QStringLiteral("obecný průřez"));
}

TEST(Otvor, GeneralCrossSectionKeepsItsAreaAndRechecksTheHeight)
{
    T_Otvor d;
    // Shape 3 is the general cross-section, whose area is entered and not computed. It therefore
    // has to stay 2,5 through the changes of height below.
    d.Priprav(QStringLiteral("Světlík\\2,5\\0\\1\\0\\3"), {});
    EXPECT_EQ(d.Nazev->text(), QStringLiteral("Světlík"));
    EXPECT_DOUBLE_EQ(d.Plocha->GetFloat(), 2.5);
    // Height 0: not valid yet.
    EXPECT_FALSE(d.btOK->isEnabled());
    d.Vyska->SetFloat(1.2);
    EXPECT_DOUBLE_EQ(d.Plocha->GetFloat(), 2.5);
    // A valid height enables OK at once.
    EXPECT_TRUE(d.btOK->isEnabled());
    d.Vyska->SetFloat(0);
    EXPECT_FALSE(d.btOK->isEnabled());
    // A name of the user's own stays.
    EXPECT_EQ(d.Nazev->text(), QStringLiteral("Světlík"));
}

namespace {

// A temporary folder with two catalogue paths: soubor() is the working file and vedle() the one a
// missing working file is filled from. The folder is deleted with the object, so it is declared
// before the dialogs that use it.
struct Katalog
{
    QTemporaryDir dir;
    QString soubor() const { return dir.filePath(QStringLiteral("v.DBO")); }
    QString vedle() const { return dir.filePath(QStringLiteral("vedle.DBO")); }
};

} // namespace

TEST(DatabazeOtvoruDlg, AddingAsksBeforeOverwritingAndKeepsTheSeriesGoing)
{
    Katalog k;
    {
        T_DatabazeOtvoru d(k.soubor(), k.vedle());
        // The second name differs from the first only in case and must count as the same opening.
        QList<QString> odpovedi = {QStringLiteral("Okno\\1\\1\\1\\1\\0"), QStringLiteral("OKNO\\2\\1\\1\\2\\0"),
                                   QStringLiteral("Dveře\\2\\2\\1\\1\\0")};
        QStringList vstupy;
        int krok = 0;
        // Calls 1 and 2 answer kzDalsi and call 3 answers kzOK, so the series must go on past the
        // refused overwrite and stop after three.
        d.Editor = [&](const QString &in, QString &out) {
            vstupy << in;
            out = odpovedi.value(krok);
            return ++krok < 3 ? kzDalsi : kzOK;
        };
        QStringList otazky;
        d.Otazka = [&](const QString &caption, const QString &text, bool) {
            otazky << caption + u'|' + text;
            // Refuses the overwrite, so the first "Okno" with its old dimensions has to stay.
            return false;
        };
        d.Novy();
        EXPECT_EQ(krok, 3);
        // Every dialog of the series starts empty, also after the refusal.
        EXPECT_EQ(vstupy, (QStringList{QString(), QString(), QString()}));
        ASSERT_EQ(otazky.size(), 1);
        EXPECT_EQ(otazky.first(), QStringLiteral("Pozor|V databázi je již otvor s názvem \"OKNO\" obsažen ?\rChcete jej přepsat ?"));
        // Three openings were entered and one refused. The two left are sorted by name, not by the
        // order of entry.
        ASSERT_EQ(d.DataBase->count(), 2);
        EXPECT_EQ(d.DataBase->item(0)->text(), QStringLiteral("Dveře"));
        EXPECT_EQ(d.DataBase->item(1)->text(), QStringLiteral("Okno"));
        EXPECT_TRUE(d.ChangeData);
    }
    QFile f(k.soubor());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file has one byte for each character, F8 for ř, and CR LF line ends. The literal is
    // split after \xF8 because the following e is a hexadecimal digit and would be read as part of
    // the escape.
    EXPECT_EQ(f.readAll(), QByteArray("Dve\xF8" "e\\2\\2\\1\\1\\0\r\nOkno\\1\\1\\1\\1\\0\r\n"));
}

TEST(DatabazeOtvoruDlg, PickEditDeleteAndColumns)
{
    Katalog k;
    {
        QFile f(k.soubor());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // B is written before A on purpose: the list sorts them, so row 0 is A and row 1 is B.
        f.write("B\\1,00\\1,00\\1\\1,00\\0\r\nA\\2,00\\1,00\\1\\2,00\\0\r\n");
    }
    T_DatabazeOtvoru d(k.soubor(), k.vedle());
    ASSERT_EQ(d.DataBase->count(), 2);
    // OK without a selection keeps the window open.
    whenModal([&d](QDialog *) {
        d.btOK->click();
        EXPECT_TRUE(d.isVisible());
        d.DataBase->setCurrentRow(1);
        d.btOK->click();
    });
    QString value;
    // This call opens the window and returns after the second click on OK, with the stored line of
    // the selected opening.
    EXPECT_TRUE(d.VyberOtvor(value));
    EXPECT_EQ(value, QStringLiteral("B\\1,00\\1,00\\1\\1,00\\0"));

    d.DataBase->setCurrentRow(0);
    d.Editor = [](const QString &in, QString &out) {
        EXPECT_EQ(in, QStringLiteral("A\\2,00\\1,00\\1\\2,00\\0"));
        out = QStringLiteral("C\\2,00\\1,00\\1\\2,00\\0");
        return kzOK;
    };
    d.Upravit();
    // The renamed opening moves behind B, so the list is sorted again after an edit.
    EXPECT_EQ(d.DataBase->item(1)->text(), QStringLiteral("C"));
    bool zeptal = false;
    d.Otazka = [&](const QString &caption, const QString &text, bool defaultNo) {
        zeptal = true;
        EXPECT_EQ(caption, QStringLiteral("Potvrzení"));
        EXPECT_EQ(text, QStringLiteral("Opravdu chcete otvor \"B\" odstranit z databáze otvorů ?"));
        // The question about deleting must have "no" as its default answer.
        EXPECT_TRUE(defaultNo);
        return true;
    };
    d.DataBase->setCurrentRow(0);
    d.Odstranit();
    EXPECT_TRUE(zeptal);
    ASSERT_EQ(d.DataBase->count(), 1);
    d.SetSloupcu(3);
    EXPECT_EQ(d.Sloupcu(), 3);
}

TEST(DatabazeOtvoruDlg, NamesShowWholeWhenTheWindowOpensAndTheHintIsPlainText)
{
    Katalog k;
    {
        QFile f(k.soubor());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("okno severni strana\\1,00\\1,00\\1\\1,00\\0\r\notvor 1,25 x 2,00\\2,50\\2,00\\1\\1,25\\0\r\n");
    }
    T_DatabazeOtvoru d(k.soubor(), k.vedle());
    EXPECT_EQ(d.DataBase->toolTip(), QStringLiteral("Vyberte si z databáze otvorů"));
    EXPECT_EQ(d.DataBase->statusTip(), QStringLiteral("Dvojitým kliknutím myši vyberete otvor z databáze."));
    whenModal([](QDialog *dlg) {
        auto *db = static_cast<T_DatabazeOtvoru *>(dlg);
        // As the window first shows, without any resizing by hand.
        QCoreApplication::processEvents();
        const QFontMetrics fm(db->DataBase->font());
        for (int i = 0; i < db->DataBase->count(); ++i) {
            const QString name = db->DataBase->item(i)->text();
            EXPECT_GE(db->DataBase->visualItemRect(db->DataBase->item(i)).width(), fm.horizontalAdvance(name))
                << name.toStdString();
        }
        db->btCancel->click();
    });
    QString value;
    // The checks run in the callback while this call keeps the window open; the value itself is
    // not needed.
    d.VyberOtvor(value);
}

TEST(DatabazeOtvoruDlg, CatalogueBesideTheProgramSeedsAnEmptyFolder)
{
    Katalog k;
    {
        QFile f(k.vedle());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Vzor\\1\\1\\1\\1\\0\r\n");
    }
    T_DatabazeOtvoru d(k.soubor(), k.vedle());
    ASSERT_EQ(d.DataBase->count(), 1);
    EXPECT_EQ(d.DataBase->item(0)->text(), QStringLiteral("Vzor"));
    // The entries are not just read from the second file: the working file must exist now too.
    EXPECT_TRUE(QFile::exists(k.soubor()));
}

TEST(DatabazeOtvoruDlg, ColumnCountIsKeptForTheNextWindow)
{
    SettingsHive hive;
    T_Ini ini;
    // The dialogs reach the settings through this global pointer, so it has to be set before the
    // first of them is made.
    _Ini = &ini;
    Katalog k;
    {
        T_DatabazeOtvoru d(k.soubor(), k.vedle());
        EXPECT_EQ(d.Sloupcu(), 2);
        // The menu items start at one column, so index 2 means three columns, against the default
        // of 2.
        d.miSloupce.at(2)->trigger();
        EXPECT_EQ(d.Sloupcu(), 3);
    }
    T_DatabazeOtvoru znovu(k.soubor(), k.vedle());
    EXPECT_EQ(znovu.Sloupcu(), 3);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Program"), QStringLiteral("DBColumn"), 0), 3);
    // ini is local to this test, and the global pointer must not outlive it.
    _Ini = nullptr;
}

TEST(Otvor, OpeningGoesIntoTheCatalogueAndComesBack)
{
    QTemporaryDir dir;
    SetSlozkaDatabaze(dir.path());
    {
        T_Otvor d;
        d.Priprav(QString(), {});
        d.Vyska->SetFloat(2);
        d.Sirka->SetFloat(1.25);
        d.Pocet->SetInteger(1);
        // The inner block closes the first dialog, so the opening can reach the second one only
        // through the catalogue file.
        d.VlozitDoDatabaze();
    }
    ASSERT_TRUE(QFile::exists(SouborDatabazeOtvoru()));
    EXPECT_TRUE(SouborDatabazeOtvoru().endsWith(QStringLiteral(".DBO")));
    T_Otvor d;
    d.Priprav(QString(), {});
    whenModal([](QDialog *dlg) {
        auto *db = static_cast<T_DatabazeOtvoru *>(dlg);
        ASSERT_EQ(db->DataBase->count(), 1);
        db->DataBase->setCurrentRow(0);
        db->btOK->click();
    });
    d.PrevzitZDatabaze();
    EXPECT_EQ(d.Nazev->text(), QStringLiteral("otvor 1,25 x 2,00"));
    // The area comes back with the opening: 2 × 1,25 = 2,5.
    EXPECT_DOUBLE_EQ(d.Plocha->GetFloat(), 2.5);
    EXPECT_TRUE(d.btOK->isEnabled());
    // The folder setting outlasts the test, while the temporary folder is deleted at its end.
    SetSlozkaDatabaze(QString());
}
