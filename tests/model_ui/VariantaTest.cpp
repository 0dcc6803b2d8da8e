/*
 * Checks the dialogs that name a new calculation variant and those that pick items from a list:
 * what they offer, when OK is enabled and what the caller's variables hold afterwards. Some tests
 * fill a dialog with Priprav and read its widgets without showing it. The others make a blocking
 * call such as Execute, so the whenModal callback that works the dialog must be set up before the
 * call, and it has to close the dialog or the call would not return.
 */
#include "Varianta.h"

#include "EditNew.h"

#include "WidgetTestUtil.h"

#include <QComboBox>
#include <QListWidget>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(VariantaDlg, NewRouteVariantProposesAFreeName)
{
    T_VariantaCesty d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Nová varianta výpočtu únikové cesty"));
    const QStringList S = {QStringLiteral("nechráněná"), QStringLiteral("nechráněná (varianta 2)")};
    d.Priprav({0, 2, 3}, S);
    ASSERT_EQ(d.edTyp->count(), 3);
    EXPECT_EQ(d.edTyp->itemText(1), QStringLiteral("částečně chráněna"));
    // The last variant is not named after a type: the first type is offered.
    EXPECT_EQ(d.edTyp->currentIndex(), 0);
    // Both the bare type name and the one with "(varianta 2)" are in S, so the number goes up to
    // the first free one, 3.
    EXPECT_EQ(d.Nazev(), QStringLiteral("nechráněná (varianta 3)"));
    EXPECT_TRUE(d.btOK->isEnabled());
    d.edTyp->setCurrentIndex(2);
    EXPECT_EQ(d.Nazev(), QStringLiteral("chráněna typ A"));
    // Typ() is the number given to Priprav, not the position in the box: position 2 of {0, 2, 3}
    // is type 3.
    EXPECT_EQ(d.Typ(), 3);
    // Names are compared without regard to case, so this one clashes with "nechráněná" and OK goes
    // off.
    d.edNazev->setText(QStringLiteral("Nechráněná"));
    EXPECT_FALSE(d.btOK->isEnabled());
}

TEST(VariantaDlg, DistanceVariantAfterTheLastTypeAndOkAddsTheName)
{
    T_VariantaOdstupu d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Nová varianta výpočtu"));
    QStringList S = {QStringLiteral("pád")};
    whenModal([](QDialog *dlg) {
        // The callback gets a plain QDialog; the cast holds only because the next blocking call
        // opens a dialog of this type.
        auto *v = static_cast<T_VariantaOdstupu *>(dlg);
        // The last name in S is that of a type, so the type after it is proposed, here number 3.
        EXPECT_EQ(v->edTyp->currentText(), QStringLiteral("vzdálenost d+"));
        v->btOK->click();
    });
    EXPECT_TRUE(d.Execute({0, 1, 2, 3, 4, 5, 6}, S));
    EXPECT_EQ(S, (QStringList{QStringLiteral("pád"), QStringLiteral("vzdálenost d+")}));
    EXPECT_EQ(d.Typ(), 3);
    T_VariantaVetrani w;
    w.Priprav({0, 1}, {QStringLiteral("NFS 61 - 930")});
    // With nothing preselected Typ() gives -1, which a caller can tell from type 0.
    EXPECT_EQ(w.edTyp->currentIndex(), -1);
    EXPECT_EQ(w.Typ(), -1);
}

TEST(VariantaDlg, ANameTypedFromTheKeyboardIsConfirmedByReturn)
{
    struct Case
    {
        const char *typed;
        bool accepted;
    };
    // A free name closes the dialog; a name in use keeps it open (OK is off).
    const Case cases[] = {{"Schody B", true}, {"schody a", false}};
    for (const Case &c : cases) {
        T_VariantaCesty d;
        QStringList S = {QStringLiteral("nechráněná"), QStringLiteral("Schody A")};
        bool stillOpen = false;
        whenModal([&](QDialog *dlg) {
            auto *v = static_cast<T_VariantaCesty *>(dlg);
            // The type list has the focus; Tab leads to the name.
            // The dialog's own focus, whether or not the window is active yet.
            EXPECT_EQ(v->focusWidget(), v->edTyp);
            QTest::keyClick(v->edTyp, Qt::Key_Tab);
            EXPECT_EQ(v->focusWidget(), v->edNazev);
            // The proposed name is selected first, so that the typed keys replace it rather than
            // extend it.
            v->edNazev->selectAll();
            QTest::keyClicks(v->edNazev, QString::fromUtf8(c.typed));
            QTest::keyClick(v->edNazev, Qt::Key_Return);
            // An accepted dialog is hidden at once, so its visibility right after Return tells the
            // two cases apart. One left open has to be rejected here, or Execute would go on
            // waiting.
            stillOpen = v->isVisible();
            if (stillOpen)
                v->reject();
        });
        EXPECT_EQ(d.Execute({0, 1, 2}, S), c.accepted) << c.typed;
        EXPECT_EQ(stillOpen, !c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(S.last(), QString::fromUtf8(c.typed));
        }
    }
}

TEST(VyberPolozkyDlg, SingleChoiceAndInversion)
{
    const QStringList all = {QStringLiteral("Sál"), QStringLiteral("Chodba"), QStringLiteral("Schodiště")};
    T_VyberPolozky d;
    d.Priprav(QStringLiteral("Otvor v místnosti"), 2, true, {QStringLiteral("Sál")}, all);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Otvor v místnosti"));
    EXPECT_TRUE(d.btInverze->isHidden());
    // In single choice a new check mark clears the earlier one, so "Sál" drops out.
    d.cbMistnosti->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(d.Vybrane(), QStringList{QStringLiteral("Schodiště")});

    T_VyberPolozky m;
    m.Priprav(QStringLiteral("Otvory v místnostech"), 2, false, {QStringLiteral("Chodba")}, all);
    EXPECT_FALSE(m.btInverze->isHidden());
    // Inversion swaps picked and unpicked items: "Chodba" alone becomes the other two.
    m.btInverze->click();
    EXPECT_EQ(m.Vybrane(), (QStringList{QStringLiteral("Sál"), QStringLiteral("Schodiště")}));
}

TEST(VyberPolozkyDlg, OkReplacesTheSelectionInListOrderCancelKeepsIt)
{
    const QStringList all = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    for (bool ok : {true, false}) {
        QStringList sel = {QStringLiteral("C")};
        whenModal([ok](QDialog *dlg) {
            auto *d = static_cast<T_VyberPolozky *>(dlg);
            d->cbMistnosti->item(0)->setCheckState(Qt::Checked);
            (ok ? d->btOK : d->btCancel)->click();
        });
        EXPECT_EQ(VyberZeSeznamu(QStringLiteral("Místností k únikové cestě"), 3, false, sel, all), ok);
        // "A" was checked after "C", yet the result is A, C: the order of the list, not of the
        // picks.
        EXPECT_EQ(sel, ok ? (QStringList{QStringLiteral("A"), QStringLiteral("C")}) : QStringList{QStringLiteral("C")});
    }
}

TEST(VyberPolozkyDlg, ColumnsShareTheShownListsWidthSoTheOpeningsReadWhole)
{
    // Openings are listed as "room / opening", longer than the grid the list
    // had before it was laid out in the dialog.
    const QStringList all = {QStringLiteral("1.01 Kancelář vedoucího / okno 1"),
                             QStringLiteral("1.02 Zasedací místnost / okno 2"),
                             QStringLiteral("1.03 Chodba / dveře")};
    whenModal([&all](QDialog *dlg) {
        auto *d = static_cast<T_VyberPolozky *>(dlg);
        // Measured while the dialog is open, because the grid follows the width the list gets in
        // the layout. With two columns a viewport of 604 pixels would give 300 to each.
        const int sirka = d->cbMistnosti->viewport()->width();
        EXPECT_EQ(d->cbMistnosti->gridSize().width(), (sirka - 4) / 2);
        for (const QString &s : all)
            EXPECT_LE(d->cbMistnosti->fontMetrics().horizontalAdvance(s) + 30, d->cbMistnosti->gridSize().width()) << s.toStdString();
        d->btCancel->click();
    });
    QStringList sel;
    VyberZeSeznamu(QStringLiteral("Otvory v místnostech"), 2, false, sel, all);
}

TEST(VyberUsekDlg, PreviousStateReturnsTheChoiceOrTheCurrentValue)
{
    const QList<QPair<QString, QString>> list = {{QStringLiteral("PÚ 1"), QStringLiteral("{G1}")},
                                                 {QStringLiteral("PÚ 2"), QStringLiteral("{G2}")}};
    for (bool ok : {true, false}) {
        whenModal([ok](QDialog *dlg) {
            auto *d = static_cast<T_VyberUsek *>(dlg);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Použít původní stav pro \"Sklad\""));
            EXPECT_EQ(d->Useky->currentRow(), 0);
            EXPECT_TRUE(d->btOK->isEnabled());
            d->Useky->setCurrentRow(1);
            (ok ? d->btOK : d->btCancel)->click();
        });
        QString result;
        VyberPuvodniStav(QStringLiteral("Sklad"), QStringLiteral("PÚ 1\t{G1}"), list, result);
        // The value is a name and its identifier joined by a tab. Cancel writes to result as well,
        // which was empty before the call.
        EXPECT_EQ(result, ok ? QStringLiteral("PÚ 2\t{G2}") : QStringLiteral("PÚ 1\t{G1}"));
    }
}
