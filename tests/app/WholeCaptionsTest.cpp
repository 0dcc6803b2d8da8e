// Captions the started program shows in its grids are whole: the columns of
// the persons table a room's occupancy is read from, and the items of the
// program's settings.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "ProjectWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class WholeCaptions : public ProgramTest
{
};

// The width a header section needs for its caption, as the style draws it.
int captionWidth(QHeaderView *h, int section)
{
    QStyleOptionHeader o;
    o.initFrom(h);
    o.section = section;
    o.text = h->model()->headerData(section, h->orientation()).toString();
    o.fontMetrics = QFontMetrics(h->font());
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, &o, h);
    return o.fontMetrics.horizontalAdvance(o.text) + 2 * margin;
}

// "Počet osob" → "Tabulka...": the table of ČSN 73 0818
// shows every column's caption whole, inside the list as the dialog opens.
TEST_F(WholeCaptions, ThePersonsTableShowsEveryColumnCaptionWhole)
{
    ASSERT_TRUE(startProgram());
    const QString file = copyFixture(QStringLiteral("vdcalc/02/kancelar.vdn"),
                                     dataFile(QStringLiteral("Výpočty"), {}), QStringLiteral("kancelar.vdn"));
    T_MainVyp *w = openProject(file);
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *osoby = control<QWidget>(w, QStringLiteral("PocetOsob"));
    ASSERT_NE(osoby, nullptr);
    auto *tlacitko = control<QAbstractButton>(osoby, QStringLiteral("GlyphButton"));
    ASSERT_NE(tlacitko, nullptr);

    QStringList orezane;
    int sloupcu = 0;
    // An empty list of areas starts with a new one.
    onModal([](QWidget *osoba) {
        pressButton(osoba, QStringLiteral("Tabulka..."));
        pressButton(osoba, QStringLiteral("Storno"));
    });
    onModal([&](QWidget *d) {
        auto *list = d->findChild<QTableWidget *>(QStringLiteral("List"));
        ASSERT_NE(list, nullptr);
        waitFor([list] { return list->isVisible() && list->viewport()->width() > 100; });
        QApplication::processEvents();
        QHeaderView *h = list->horizontalHeader();
        sloupcu = h->count();
        for (int i = 0; i < h->count(); ++i) {
            const int vlevo = h->sectionViewportPosition(i);
            const int viditelne = std::min(vlevo + h->sectionSize(i), h->viewport()->width()) - std::max(vlevo, 0);
            if (viditelne < captionWidth(h, i))
                orezane << QStringLiteral("%1 (%2 of %3 px)")
                               .arg(h->model()->headerData(i, Qt::Horizontal).toString())
                               .arg(viditelne)
                               .arg(captionWidth(h, i));
        }
        d->close();
    });
    // The list of areas, left as it was.
    onModal([](QWidget *seznam) { pressButton(seznam, QStringLiteral("Storno")); });
    click(tlacitko);
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }));
    EXPECT_EQ(sloupcu, 4);
    EXPECT_TRUE(orezane.isEmpty()) << orezane.join(QStringLiteral(", ")).toStdString();
}

// The settings the database window offers ("Konfigurace programu..."):
// every item's caption is whole beside its value, at its depth in the tree.
TEST_F(WholeCaptions, TheSettingsShowEveryItemCaptionWhole)
{
    ASSERT_TRUE(startProgram());
    QStringList orezane;
    QStringList videne;
    onModal([this](QWidget *db) {
        QAction *konfigurace = nullptr;
        for (QAction *a : db->findChildren<QAction *>())
            if (a->objectName() == QLatin1String("dxBarButton2"))
                konfigurace = a;
        ASSERT_NE(konfigurace, nullptr) << "no \"Konfigurace programu...\" in " << db->metaObject()->className();
        konfigurace->trigger();
        waitFor([&] { return modalsDone(); }, 5000);
        db->close();
    });
    onModal([&](QWidget *d) {
        auto *pages = d->findChild<QTabWidget *>();
        ASSERT_NE(pages, nullptr);
        for (int p = 0; p < pages->count(); ++p) {
            pages->setCurrentIndex(p);
            auto *tree = qobject_cast<QTreeWidget *>(pages->widget(p));
            ASSERT_NE(tree, nullptr);
            tree->expandAll();
            QApplication::processEvents();
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                QTreeWidgetItem *item = *it;
                if (item->isFirstColumnSpanned())
                    continue;
                const QRect r = tree->visualItemRect(item);
                // The text's own room: the item's cell less the style's margins.
                const QRect cell(QPoint(r.left(), r.top()), QPoint(tree->columnWidth(0) - 1, r.bottom()));
                const QFontMetrics fm(item->font(0));
                const int potreba = fm.horizontalAdvance(item->text(0))
                    + 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
                videne << item->text(0);
                if (cell.width() < potreba)
                    orezane << QStringLiteral("%1 (%2 of %3 px)").arg(item->text(0)).arg(cell.width()).arg(potreba);
            }
        }
        d->close();
    });
    trigger(QStringLiteral("acEditDB"));
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }));
    EXPECT_TRUE(videne.contains(QStringLiteral("Dotaz na ukončení programu"))) << videne.join(u',').toStdString();
    EXPECT_TRUE(orezane.isEmpty()) << orezane.join(QStringLiteral(", ")).toStdString();
}

} // namespace
