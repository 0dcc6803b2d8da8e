// The opening dialog as the user reaches it through Nástroje → "Databáze
// otvorů..." → "Nový otvor ...": what the colours of its boxes tell.

#include "ProgramFixture.h"

#include "EditNew.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPalette>
#include <QTest>
#include <QToolButton>

namespace {

class OpeningDialog : public ProgramTest
{
};

QColor background(QWidget *edit)
{
    return edit->palette().color(QPalette::Base);
}

// The area of a general cross-section is the one area the user enters: its
// box shows the info colour while another box has the focus and the window
// colour while it is typed in; the computed area of the other shapes does not
// look like an input.
TEST_F(OpeningDialog, TheEnteredAreaOfAGeneralCrossSectionShowsTheInfoColour)
{
    ASSERT_TRUE(startProgram());
    const QColor info = QApplication::palette().color(QPalette::ToolTipBase);
    const QColor window = QApplication::palette().color(QPalette::Base);
    bool seen = false;
    onModal([&](QWidget *catalogue) {
        onModal([&](QWidget *dialog) {
            auto *typ = control<QComboBox>(dialog, QStringLiteral("cbTyp"));
            auto *plocha = control<TEditN>(dialog, QStringLiteral("Plocha"));
            auto *vyska = control<TEditN>(dialog, QStringLiteral("Vyska"));
            if (!typ || !plocha || !vyska) {
                static_cast<QDialog *>(dialog)->reject();
                return;
            }
            EXPECT_NE(background(plocha), info) << "a computed area looks like an input";
            choose(typ, QStringLiteral("obecný průřez"));
            QApplication::setActiveWindow(dialog);
            QTest::mouseClick(vyska, Qt::LeftButton);
            EXPECT_TRUE(vyska->hasFocus());
            EXPECT_EQ(background(plocha), info);
            QTest::mouseClick(plocha, Qt::LeftButton);
            EXPECT_TRUE(plocha->hasFocus());
            EXPECT_EQ(background(plocha), window);
            QTest::mouseClick(vyska, Qt::LeftButton);
            EXPECT_EQ(background(plocha), info);
            choose(typ, QStringLiteral("čtverec"));
            EXPECT_FALSE(plocha->isEnabled());
            EXPECT_NE(background(plocha), info);
            seen = true;
            pressButton(dialog, QStringLiteral("Storno"));
        });
        auto *novy = control<QToolButton>(catalogue, QStringLiteral("btPridat"));
        if (novy)
            QTest::mouseClick(novy, Qt::LeftButton, {}, QPoint(novy->width() / 4, novy->height() / 2));
        static_cast<QDialog *>(catalogue)->reject();
    });
    trigger(QStringLiteral("acDatabzeotvor1"));
    EXPECT_TRUE(modalsDone());
    EXPECT_TRUE(seen) << "no opening dialog came";
}

} // namespace
