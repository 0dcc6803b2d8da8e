// vdrecedit: opens the construction record editor, the type dialog or the
// picker of constructions used elsewhere over a database, so that they can
// be looked at (and photographed) outside the program.
//
//   vdrecedit DIR full|mini [NAME]   the full or compact editor on the record NAME
//   vdrecedit DIR novy               the full editor with a new record begun
//   vdrecedit DIR typ                 the construction type dialog
//   vdrecedit DIR picker [strom]      the picker over a small sample project (grouped)
//
// DIR holds "Velodan.db" (made by vddb). Descriptions without text get a
// short sample text, so the editor has something to show.

#include "DatabaseUi.h"
#include "Errors.h"
#include "LiteDataSet.h"
#include "NativeFormat.h"
#include "PickerJindeDlg.h"
#include "RecordEditorFrame.h"
#include "SlotGuard.h"
#include "Tdm.h"
#include "TypDlg.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

namespace {

// Answers for the user without opening a dialog: questions get Cancel or no, a file choice gets an
// empty name, and information is dropped. Only errors come out, on the error output.
class tToolUi : public IDatabaseUi
{
public:
    tAnswer AskYesNoCancel(const QString &, const QString &) override { return Cancel; }
    bool AskYesNo(const QString &, const QString &) override { return false; }
    QString ChooseDatabaseFile(const QString &) override { return {}; }
    void ShowInfo(const QString &, const QString &) override {}
    void ShowError(const QString &text, const QString &) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
};

// Writes into the database itself, so the sample texts remain after the tool ends. Only
// descriptions that are NULL are filled; existing texts are kept, and a second run finds nothing
// more to do for rows already filled. The record with ID 1 is left out.
void sampleTexts(Tdm &dm)
{
    QSqlQuery q = dm.OpenQuery(QStringLiteral("SELECT ID, Identifikator FROM Popisy WHERE ID <> 1 AND Popis IS NULL"));
    // The rows are collected first, so the table is not updated while the query is still walking
    // through it.
    QList<QPair<qint64, QString>> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString()});
    for (const auto &[id, name] : rows) {
        RichDocument doc;
        QTextCursor c(doc.body());
        // A copy of style 0, so making it bold leaves the body style alone. The changed copy is
        // registered with findOrAddTextStyle, whose result styles the heading line; the paragraph
        // after it uses style 0.
        TextStyle heading = doc.styles().textStyle(0);
        heading.bold = true;
        heading.standard = false;
        doc.insertText(c, name + QStringLiteral("\n"), doc.styles().findOrAddTextStyle(heading));
        doc.insertText(c, QStringLiteral("Konstrukce se montuje podle technického listu výrobce. Požární odolnost platí "
                                    "pro celou sestavu včetně kotvení, spár a prostupů, které musí být utěsněny "
                                    "certifikovaným systémem."),
                       0);
        // The values bind by position: the packed document to Popis, then the ID.
        dm.OpenQuery(QStringLiteral("UPDATE Popisy SET Popis = ? WHERE ID = ?"),
                     {Tdm::SaveStreamToBlob(NativeFormat::Save(doc)), id});
    }
    // Makes the data sets reread the descriptions just written past them.
    dm.RefreshAll();
}

// The compartment keys in useky are the ones the rows name in PU; a row with another key would
// belong to no listed compartment.
tProjectConstructionsList sampleProject()
{
    tProjectConstructionsList p;
    p.useky = {{"{A}", "N01.01/N01 Sklad obalů"}, {"{B}", "N01.02/N01 Kanceláře"}, {"{C}", "P01.01/N02 Schodiště"}};
    // TabOdolnost and TabSPB are the same for each row; the rest comes from the arguments. Names
    // and resistances go through UTF-8 because they hold characters outside Latin-1.
    const auto row = [](const char *pu, qint64 id, const char *name, const char *tab, const char *odolnost) {
        return QVariantMap{{"PU", QString::fromLatin1(pu)}, {"uqID", id}, {"FullNazev", QString::fromUtf8(name)},
                           {"TabID", QString::fromLatin1(tab)}, {"FullOdolnost", QString::fromUtf8(odolnost)},
                           {"TabOdolnost", QStringLiteral("REI 45 DP1")}, {"TabSPB", QStringLiteral("III")}};
    };
    // The rows of {B} are deliberately apart, third and fifth, so the grouped view has something
    // to bring together. {B} has no closures.
    p.material = QList<QVariantMap>{
        row("{A}", 101, "Sádrokartonová příčka 2× GKF 12,5 mm", "02.1.a", "EI 60 DP1"),
        row("{A}", 102, "Železobetonový strop tl. 200 mm", "02.2.a", "REI 90 DP1"),
        row("{B}", 103, "Zdivo z keramických tvárnic tl. 300 mm", "02.1.b", "REI 180 DP1"),
        row("{C}", 104, "Ocelový nosník s nátěrem", "02.3.a.2", "R 30 DP1"),
        row("{B}", 105, "Podhled minerální", "02.2.b", "EI 30 DP1")};
    p.uzavery = QList<QVariantMap>{row("{A}", 201, "Dveře ocelové jednokřídlé", "02.10.a", "EW 30 DP1 – C"),
                                   row("{C}", 202, "Dveře dřevěné s kouřotěsnou úpravou", "02.10.b", "EW 15 DP3 – Sm")};
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    TGuardedApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "Použití: vdrecedit SLOŽKA full|mini|novy|typ|picker [NÁZEV]\n");
        return 2;
    }
    // Declared before the window, so the dialogs, which work on dm, are destroyed first. The user
    // interface is set before OpenDatabase so that its messages already go to tToolUi.
    Tdm dm;
    tToolUi ui;
    dm.SetUi(&ui);
    try {
        dm.OpenDatabase(args[0] + QStringLiteral("/Velodan.db"), 150);
        // Runs for each kind of window, as the kind is looked at only later.
        sampleTexts(dm);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    const QString what = args[1];
    std::unique_ptr<QDialog> window;
    if (what == QLatin1String("full") || what == QLatin1String("mini") || what == QLatin1String("novy")) {
        // A conditional needs one common type, so one of the two unique_ptr types must convert to
        // the other; dlg gets that type in both cases.
        auto dlg = what == QLatin1String("mini") ? std::make_unique<T_EditRecMini>(dm) : std::make_unique<T_EditRec>(dm);
        // The list is positioned before the dialog is bound: on the first record, or by NAME
        // matched against Nazev.
        dm.LiteKonstrukce->First();
        if (args.size() > 2)
            dm.LiteKonstrukce->Locate(QStringLiteral("Nazev"), args[2]);
        tDataSetNavigator *nav = new tDataSetNavigator(dm.LiteKonstrukce);
        dlg->Bind(dm.qrEditKonstrukce, nav);
        // Goes through the editor's own action, and only after Bind has given it a data set to add
        // the record to.
        if (what == QLatin1String("novy"))
            dlg->Frame()->acNew->trigger();
        window = std::move(dlg);
    } else if (what == QLatin1String("typ")) {
        auto dlg = std::make_unique<T_EditKP>();
        dlg->Prepare(QStringLiteral("stěna protipožární"), false, 3);
        window = std::move(dlg);
    } else if (what == QLatin1String("picker")) {
        // Static, so the sample project outlives the dialog that is prepared from it.
        static const tProjectConstructionsList project = sampleProject();
        auto dlg = std::make_unique<T_VyberKonstrukce>();
        dlg->setWindowTitle(QStringLiteral("Výběr konstrukce pro použití v PU \"N01.02/N01 Kanceláře\""));
        dlg->Prepare(project);
        // Follows Prepare, because there is no row to click before the project is handed over.
        // Grouping is switched on afterwards, and only for the exact word "strom".
        dlg->ClickRow(false, 0, Qt::AltModifier, false);
        if (args.size() > 2 && args[2] == QLatin1String("strom"))
            dlg->SetStrom(true);
        window = std::move(dlg);
    } else {
        std::fprintf(stderr, "Neznámé okno: %s\n", qPrintable(what));
        return 2;
    }
    // Shown without blocking; the event loop below keeps the tool running, and window owns the
    // dialog until main returns.
    window->show();
    return app.exec();
}
