// vdkonstrukce: shows the constructions page and the text store outside the
// program, so that they can be looked at (and photographed).
//
//   vdkonstrukce stranka   the page "Konstrukce" of a compartment with
//                          evaluated construction and closure rows
//   vdkonstrukce sklad     a description editor beside the text store
//   vdkonstrukce okno P    the compartment pages of project P with sample
//                          rows for its first compartment, page "Konstrukce"

#include "ControlBinding.h"
#include "DialogPrompt.h"
#include "KonstrukceOkna.h"
#include "KonstrukceProjektu.h"
#include "PanelHost.h"
#include "ProjectPages.h"
#include "Vypocet.h"
#include "items/ModelStartup.h"
#include "items/Seznam.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "usek/Usek.h"
#include "KonstrukceVyhodnoceni.h"
#include "LiteDataSet.h"
#include "NativeFormat.h"
#include "RichDocument.h"
#include "RichEditor.h"
#include "SkladTextu.h"
#include "SkladTextuPanel.h"
#include "StrankaKonstrukce.h"
#include "odolnosti/TabulkyOdolnosti.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCursor>

#include <cstdio>

namespace {

// These two keys play the part of compartment GUIDs: Ukazka translates them into degrees and
// names, and stranka() writes them into the PU and PU2 fields of its rows. Any other key is
// unknown to Ukazka.
const QString A = QStringLiteral("{A}"), B = QStringLiteral("{B}");

// Two compartments of degrees II and IV and the real requirement tables.
class Ukazka : public tKonstrukceProjektu
{
public:
    // The stricter of two neighbouring compartments decides. An empty or unknown key counts as
    // degree 0, so (A, empty) gives 2 while (A, B) gives max(2, 4) = 4.
    int MaxSPB(const QString &pu, const QString &pu2) const override
    {
        auto spb = [](const QString &g) { return g == A ? 2 : g == B ? 4 : 0; };
        return std::max(spb(pu), spb(pu2));
    }
    bool PozadovanaOdolnost(const QString &tabID, int spb, QString &odolnost) const override
    {
        // Must come before gTabulkyOdolnosti is dereferenced; idRadku() keeps the same order.
        VytvorTabulkyOdolnosti();
        return gTabulkyOdolnosti->DejOdolnost(tabID, spb, odolnost);
    }
    QString NazevUseku(const QString &guid) const override
    {
        return guid == A ? QStringLiteral("N01.01/N2 - byt") : guid == B ? QStringLiteral("P01.02 - schodiště") : guid;
    }
};

// Picks a real table row for the samples by position, so no row ID is written into this tool. Rows
// count from zero among those of Norma 2 with a non-empty SPB[1]; when n is past the last of them
// the result is an empty string.
QString idRadku(int n)
{
    VytvorTabulkyOdolnosti();
    const auto &radky = gTabulkyOdolnosti->Radky();
    // Counts matching rows only, because the increment stands last in the && chain and is skipped
    // when an earlier test fails. For n = 1 the first match compares 0 and moves k to 1, and the
    // second match is returned.
    int k = 0;
    for (const auto &r : radky)
        if (r.Norma == 2 && !r.SPB[1].isEmpty() && k++ == n)
            return r.ID;
    return QString();
}

int stranka()
{
    // Static because the page is built on this object's tables and is never deleted here; a plain
    // local would be gone while the page still exists.
    static Ukazka p;
    p.sledovani = [] { return false; };
    // Appends one row and posts it. PU is A for each row, which the SetPU(A) calls below rely on,
    // and TabNorma 2 agrees with the Norma that idRadku() filters by.
    auto add = [](tKonstrukceTable &t, const QString &nazev, const QString &id, const QString &odolnost,
                  const QString &pu2 = QString(), const QString &vyhodnoceni = QString()) {
        const int r = t.Append();
        t.SetValue(r, "FullNazev", nazev);
        t.SetValue(r, "TabID", id);
        t.SetValue(r, "TabNorma", 2);
        t.SetValue(r, "FullOdolnost", odolnost);
        t.SetValue(r, "PU", A);
        t.SetValue(r, "PU2", pu2);
        t.SetValue(r, "ShortPopis", t.Uzavery() ? QStringLiteral("Dveře") : QStringLiteral("Stěna"));
        t.SetValue(r, "FullVlastnosti", QStringLiteral("A1, DP1"));
        t.SetValue(r, "PodkladText", QStringLiteral("Certifikát 123/2020"));
        t.SetValue(r, "Vyhodnoceni", vyhodnoceni);
        t.Post();
    };
    // The resistances run from REI 180 down to a bare R, to show differing results side by side.
    // The last construction also arrives with its Vyhodnoceni already filled in.
    add(p.tbKonstrukce, QStringLiteral("Zdivo z plných cihel tl. 150 mm"), idRadku(0), QStringLiteral("REI 180 DP1"));
    add(p.tbKonstrukce, QStringLiteral("Sádrokartonová příčka"), idRadku(1), QStringLiteral("EI 15 DP1"));
    add(p.tbKonstrukce, QStringLiteral("Dřevěný trámový strop"), idRadku(2), QStringLiteral("REI 30 DP3"));
    add(p.tbKonstrukce, QStringLiteral("Ocelový nosník bez ochrany"), idRadku(3), QStringLiteral("R"));
    add(p.tbKonstrukce, QStringLiteral("Železobetonová stěna"), idRadku(4), QStringLiteral("REI 60 DP1"), QString(),
        QStringLiteral("posoudí statik"));
    // Both closures use the same table row but differ in neighbours: MaxSPB gives 4 for the pair A
    // and B, and 2 for A with an empty PU2.
    add(p.tbUzavery, QStringLiteral("Dveře EW 30 DP3-C"), idRadku(5), QStringLiteral("EW 30 DP3"), B);
    add(p.tbUzavery, QStringLiteral("Dveře EI 15 DP1"), idRadku(5), QStringLiteral("EI 15 DP1"));
    // Evaluation follows the last add(), as rows appended later would miss it. Constructions are
    // given degree 2, the one Ukazka assigns to A; closures take no degree here, since each row
    // may name two compartments.
    UpdateSPB(p.tbKonstrukce, 2);
    UpdateSPBu(p.tbUzavery);
    auto *page = new TStrankaKonstrukce(p.tbKonstrukce, p.tbUzavery, false);
    page->grMaterial->Proxy()->SetPU(A);
    page->grUzavery->Proxy()->SetPU(A);
    // Widths are measured from what the view holds at this moment, so this comes after the
    // compartment has been chosen.
    for (TKonstrukceGrid *g : {page->grMaterial, page->grUzavery})
        g->View->resizeColumnsToContents();
    page->resize(1400, 620);
    page->setWindowTitle(QStringLiteral("Konstrukce"));
    page->show();
    return qApp->exec();
}

int sklad()
{
    // A fresh directory for each run, so the store starts empty; QTemporaryDir deletes it when the
    // function ends.
    QTemporaryDir dir;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sklad"));
    db.setDatabaseName(dir.filePath(QStringLiteral("texty.db")));
    db.open();
    // The table has to exist before ds.Open() selects from it. Its primary key is the same pair of
    // columns that the data set is given as its key.
    QSqlQuery(db).exec(QStringLiteral("CREATE TABLE [Texty] ([ControlName] CHAR(50) NOT NULL, [Name] NCHAR(128) "
                                      "NOT NULL, [Text] BLOB, [Nahled] BLOB, PRIMARY KEY ([ControlName], [Name]))"));
    // Looks the connection up by the name registered above. The false argument tells Qt not to
    // open a closed connection, so db.open() must already have been called.
    tLiteDataSet ds([] { return QSqlDatabase::database(QStringLiteral("sklad"), false); },
                    QStringLiteral("select * from Texty"), {"ControlName", "Name"}, QStringLiteral("Texty"));
    ds.Open();
    tSkladTextu store(ds);

    // Declared after the store and the data set, so the window and its panel are destroyed before
    // the objects they work on.
    QWidget w;
    w.setObjectName(QStringLiteral("T_MainVyp"));
    auto *l = new QHBoxLayout(&w);
    auto *split = new QSplitter(&w);
    l->addWidget(split);
    auto *editor = new TRichEditor(split);
    editor->setObjectName(QStringLiteral("PopisStavby"));
    editor->setPlainText(QStringLiteral(
        "Stavba je navržena jako čtyřpodlažní bytový dům s jedním podzemním podlažím. Nosný systém tvoří zděné "
        "stěny z plných cihel, stropy jsou železobetonové monolitické.\n\nSchodiště je samostatným požárním "
        "úsekem a tvoří chráněnou únikovou cestu typu A."));
    auto *panel = new TSkladTextuPanel(store, split);
    split->addWidget(editor);
    split->addWidget(panel);
    split->setSizes({700, 260});
    // Asked for only after the editor has its object name and its place in the window. All four
    // sample texts are stored under this one key and differ by name.
    const QString key = UniqueEditorName(editor);
    for (const char *name : {"Bytový dům - popis", "Rodinný dům", "Administrativní budova", "Sklad a garáže"}) {
        RichDocument d;
        QTextCursor c(d.body());
        c.insertText(QStringLiteral("%1: text uložený ve skladu textů pro popis stavby.").arg(QString::fromUtf8(name)));
        store.Uloz(key, QString::fromUtf8(name), NativeFormat::Save(d));
    }
    InitEditPro(&w, panel);
    w.resize(1000, 420);
    w.setWindowTitle(QStringLiteral("Texty pro PBŘ"));
    w.show();
    editor->setFocus();
    // The panel learns its editor after the texts are stored; then the first row is made current,
    // so the window opens with a text selected.
    panel->SetEditor(editor);
    panel->grSkladObjektu->setCurrentRow(0);
    return qApp->exec();
}

// Reports the database as available but declines each selection, so no picker opens from the
// pages.
class OpenDatabase : public tOdolnostiHost
{
public:
    bool DatabaseEnabled() const override { return true; }
    bool RunSelection(tVyberOdolnosti &) override { return false; }
};

int okno(const QString &file)
{
    // Model data, tables, hosts and prompt are set up before the project is read and its pages are
    // built. The locals declared ahead of p outlive it, which matters for data, as h.data points
    // to it.
    LoadModelData();
    T_Tabulky02 t02;
    T_Tabulky04 t04;
    OpenDatabase db;
    SetOdolnostiHost(&db);
    SetControlBinder(&TControlBinder::instance());
    SetPrompt(&TDialogPrompt::instance());
    tDataFile data = tDataFile::CreateFromFile(file);
    QTabWidget pcMain;
    pcMain.setTabPosition(QTabWidget::West);
    // addTab hands the page over to pcMain, so neither this widget nor pcStavba is deleted here.
    // pcStavba becomes tab 1, the index used near the end.
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("pnUseky"));
    pcMain.addTab(area, QStringLiteral("  Požární úseky  "));
    auto *pcStavba = new QTabWidget;
    pcMain.addTab(pcStavba, QStringLiteral("  Stavba a objekty"));
    ProjektOknoHost h;
    h.data = &data;
    h.usekyArea = area;
    h.pcStavba = pcStavba;
    TProjektVypocty p(h);
    p.ReadData();
    // A project without a current compartment has nowhere to put the sample rows, so the tool ends
    // with exit code 1.
    tUsek *u = p.Useky()->AktUsek();
    if (!u)
        return 1;
    // Set by hand, as no calculation is started here, and before the rows are added.
    u->StupenPozBezpecnosti = 3;
    tKonstrukceProjektu &k = p.Konstrukce().Konstrukce();
    // Like the helper in stranka(), but dvere chooses the table and the caller gives PU, because
    // one sample row belongs to kVzor instead of a compartment.
    auto add = [&](bool dvere, const QString &nazev, const QString &id, const QString &odolnost, const QString &pu) {
        tKonstrukceTable &t = k.Tabulka(dvere);
        const int r = t.Append();
        t.SetValue(r, "FullNazev", nazev);
        t.SetValue(r, "TabID", id);
        t.SetValue(r, "TabNorma", 2);
        t.SetValue(r, "FullOdolnost", odolnost);
        t.SetValue(r, "ShortPopis", dvere ? QStringLiteral("Dveře") : QStringLiteral("Stěna"));
        t.SetValue(r, "PU", pu);
        t.Post();
    };
    add(false, QStringLiteral("Zdivo z plných cihel tl. 150 mm"), idRadku(0), QStringLiteral("REI 180 DP1"), u->GUID());
    add(false, QStringLiteral("Sádrokartonová příčka"), idRadku(1), QStringLiteral("EI 15 DP1"), u->GUID());
    add(false, QStringLiteral("Vzorová stěna"), idRadku(1), QStringLiteral("EI 60 DP1"), kVzor);
    add(true, QStringLiteral("Dveře EW 30 DP3-C"), idRadku(5), QStringLiteral("EW 30 DP3"), u->GUID());
    pcMain.resize(1400, 900);
    pcMain.setWindowTitle(QStringLiteral("Konstrukce"));
    pcMain.show();
    // The tab widget is looked up by its object name; when none is found, the page shown stays as
    // it is.
    if (auto *pc = p.Vypocet()->Ctl<QTabWidget>(QStringLiteral("pcUseky")))
        pc->setCurrentIndex(T_Vypocet::kKonstrukce);
    // Only the variable's presence counts, so even an empty value switches to the building tab.
    if (qEnvironmentVariableIsSet("VDK_STAVBA")) {
        pcMain.setCurrentIndex(1);
        p.Konstrukce().GotoKonstrukce();
    }
    return qApp->exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Without an argument the constructions page is shown.
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("stranka");
    if (mode == QLatin1String("sklad"))
        return sklad();
    if (mode == QLatin1String("stranka"))
        return stranka();
    // "okno" without a project path falls through to the usage line and exit code 2.
    if (mode == QLatin1String("okno") && argc > 2)
        return okno(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "vdkonstrukce stranka|sklad|okno PROJEKT\n");
    return 2;
}
