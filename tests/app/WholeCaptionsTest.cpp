// Captions the started program shows in its grids are whole: the columns of
// the persons table a room's occupancy is read from, and the items of the
// program's settings; a long room name above the room's inputs and the
// folder of the program's configuration read whole too.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "ProjectWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class WholeCaptions : public ProgramTest
{
protected:
    // "Konfigurace programu..." as a user reaches it: the database window
    // from its menu command, then the window's own button; inDialog looks
    // at the settings and closes them.
    void openConfiguration(std::function<void(QWidget *dialog)> inDialog)
    {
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
        onModal(std::move(inDialog));
        trigger(QStringLiteral("acEditDB"));
    }
};

// The width a line's text needs to be read whole in it: the text, the frame
// and the line's inner margin on both sides.
int lineNeeds(const QLineEdit *line)
{
    const int frame = line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line);
    const QMargins m = line->textMargins();
    return line->fontMetrics().horizontalAdvance(line->text()) + 2 * frame + 4 + m.left() + m.right();
}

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
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/02/kancelar.vdn"));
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
    openConfiguration([&](QWidget *d) {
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
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }));
    EXPECT_TRUE(videne.contains(QStringLiteral("Dotaz na ukončení programu"))) << videne.join(u',').toStdString();
    EXPECT_TRUE(orezane.isEmpty()) << orezane.join(QStringLiteral(", ")).toStdString();
}

// A room named at length ("Chodba před osobním výtahem do …") is named
// whole above its inputs: the name goes on over a second line where the
// room side is narrower than the name, rather than ending in "…".
TEST_F(WholeCaptions, ALongRoomNameShowsWholeAboveTheRoomsInputs)
{
    ASSERT_TRUE(startProgram());
    const QString file = copyFixture(QStringLiteral("vdcalc/02/kancelar.vdn"),
                                     dataFile(QStringLiteral("Výpočty"), {}), QStringLiteral("chodba.vdn"));
    const QString name = QStringLiteral("Chodba před osobním výtahem do podzemních garáží a technického zázemí objektu");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        f.close();
        // The room's own name; the compartment keeps "Kancelář".
        const qsizetype at = text.indexOf(QStringLiteral("Name=Kancelář"));
        ASSERT_GE(at, 0);
        text.replace(at, QStringLiteral("Name=Kancelář").size(), QStringLiteral("Name=") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    T_MainVyp *w = openProject(file);
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *head = control<QLabel>(w, QStringLiteral("pnNMistnosti"));
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(waitFor([&] { return head->isVisible() && head->toolTip() == name; }))
        << head->toolTip().toStdString();
    QApplication::processEvents();
    // The room side is narrower than the name on one line.
    ASSERT_GT(QFontMetrics(head->font()).horizontalAdvance(name), head->width());
    EXPECT_EQ(head->text().trimmed(), name);
    EXPECT_TRUE(head->wordWrap());
    // Every line of it is shown: the header is as high as the wrapped name.
    EXPECT_GE(head->height(), head->heightForWidth(head->width()));
    EXPECT_GT(head->heightForWidth(head->width()), QFontMetrics(head->font()).height());
}

// "Konfigurace programu..." of the database window shows the folder of the
// databases whole beside its caption, also on a 1366 px screen: the dialog
// is as wide as its longest value needs.
TEST_F(WholeCaptions, TheConfigurationShowsTheDatabaseFolderWhole)
{
    ASSERT_TRUE(startProgram());
    QString slozka;
    int potreba = 0, sirka = 0, obrazovka = 0;
    openConfiguration([&](QWidget *d) {
        auto *pages = d->findChild<QTabWidget *>();
        ASSERT_NE(pages, nullptr);
        pages->setCurrentIndex(0);
        auto *tree = qobject_cast<QTreeWidget *>(pages->widget(0));
        ASSERT_NE(tree, nullptr);
        tree->expandAll();
        QApplication::processEvents();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == QStringLiteral("Složka pro databáze"))
                if (QWidget *editor = tree->itemWidget(*it, 1))
                    if (auto *line = editor->findChild<QLineEdit *>()) {
                        slozka = line->text();
                        potreba = lineNeeds(line);
                        sirka = line->width();
                    }
        obrazovka = d->screen()->availableGeometry().width();
        d->close();
    });
    ASSERT_TRUE(waitFor([this] { return modalsDone(); }));
    ASSERT_TRUE(slozka.contains(QStringLiteral("Databáze"))) << slozka.toStdString();
    // A folder no screen could show is not what is tried here.
    ASSERT_LT(potreba, obrazovka / 2);
    EXPECT_GE(sirka, potreba) << slozka.toStdString();
}

} // namespace
