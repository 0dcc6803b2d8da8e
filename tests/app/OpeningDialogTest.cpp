// The openings catalogue and the opening dialog as the user reaches them
// through Nástroje → "Databáze otvorů...": what the catalogue's commands say
// they do and what the colours of the dialog's boxes tell.

#include "ProgramFixture.h"

#include "EditNew.h"

#include <QApplication>
#include <QComboBox>
#include <QAction>
#include <QDialog>
#include <QHelpEvent>
#include <QMenu>
#include <QMap>
#include <QPalette>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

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

// The catalogue's menu (the arrow of "Nový otvor ...") says beside a command
// what it does when the mouse rests on it.
TEST_F(OpeningDialog, TheCataloguesCommandsSayWhatTheyDo)
{
    ASSERT_TRUE(startProgram());
    QMap<QString, QString> hints;
    onModal([&](QWidget *catalogue) {
        auto *novy = control<QToolButton>(catalogue, QStringLiteral("btPridat"));
        if (novy) {
            onModal([&](QWidget *popup) {
                auto *menu = qobject_cast<QMenu *>(popup);
                if (menu)
                    for (QAction *a : menu->actions()) {
                        const QRect r = menu->actionGeometry(a);
                        if (a->isSeparator() || r.isEmpty())
                            continue;
                        QToolTip::hideText();
                        QHelpEvent over(QEvent::ToolTip, r.center(), menu->mapToGlobal(r.center()));
                        QApplication::sendEvent(menu, &over);
                        hints.insert(a->text(), QToolTip::isVisible() ? QToolTip::text() : QString());
                    }
                QToolTip::hideText();
                popup->close();
            });
            // The arrow is the button's right end.
            QTest::mouseClick(novy, Qt::LeftButton, {}, QPoint(novy->width() - 3, novy->height() / 2));
        }
        static_cast<QDialog *>(catalogue)->reject();
    });
    trigger(QStringLiteral("acDatabzeotvor1"));
    EXPECT_TRUE(modalsDone());
    EXPECT_EQ(hints.value(QStringLiteral("Nový otvor ...")), QStringLiteral("Přidá zobrazený otvor do databáze otvorů"));
    EXPECT_EQ(hints.value(QStringLiteral("Upravit vybraný otvor ...")),
              QStringLiteral("Upraví existující záznam v databázi otvorů"));
    EXPECT_EQ(hints.value(QStringLiteral("Odstranit vybraný otvor ...")),
              QStringLiteral("Odstraní vybraný záznam z databáze otvorů"));
}

} // namespace
