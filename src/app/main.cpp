#include "Program.h"
#include "MainWindow.h"
#include "ProjectDocuments.h"
#include "ProjectWindow.h"

#include "DialogPrompt.h"
#include "KonstrukceProjektu.h"
#include "MainDB.h"
#include "NovaPolozka.h"
#include "PickerJindeDlg.h"
#include "PanelHost.h"
#include "ProjectPages.h"
#include "Vypocet.h"
#include "items/ModelStartup.h"

#include <QApplication>
#include <QTabWidget>

#include <cstdio>

namespace {

// The compartment and room pages of one project window.
class TProjectPages : public IProjectPages
{
public:
    explicit TProjectPages(T_MainVyp &w) : m_window(w), m_pages(host(w))
    {
        m_pages.ReadData();
    }
    void WriteData() override { m_pages.WriteData(); }
    bool RunCommand(int command, QWidget *focused) override { return m_pages.RunCommand(command, focused); }
    void RepairData() override { m_pages.RepairData(m_window.FileName()); }

private:
    static ProjektOknoHost host(T_MainVyp &w)
    {
        ProjektOknoHost h;
        h.data = &w.Document().Data();
        if (auto *doc = dynamic_cast<TProjectDocumentAdapter *>(&w.Document()))
            h.dokument = &doc->Document();
        h.usekyArea = w.findChild<QWidget *>(QStringLiteral("pnUseky"));
        h.mistnostiPage = w.tsMistnosti;
        h.stavba = w.tsInfoStavba;
        h.mistnostiNaStrance = w.pcMain->isTabVisible(T_MainVyp::kMistnosti);
        h.pcStavba = w.pcStavba;
        h.zmena = [&w] {
            const bool bylaZmena = w.rZmena();
            w.Document().SetZmena(true);
            // "Uložit" follows the first change.
            if (!bylaZmena)
                if (auto *main = qobject_cast<T_MainVelodan *>(w.window()))
                    main->UpdateMenuItems();
        };
        h.vysledek = [&w](bool ok, const QString &text) { w.ShowVysledek(ok, text); };
        return h;
    }

    T_MainVyp &m_window;
    TProjektVypocty m_pages;
};

} // namespace

int main(int argc, char **argv)
{
    // A calculation window whose table names a missing handler or a control
    // twice would fail in front of the user: refuse to start instead.
    const QStringList errors = CheckVypocetTables();
    if (!errors.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(errors.join(QLatin1Char('\n'))));
        return 1;
    }
    // The tables of the standards, before any calculation can start.
    LoadModelData();
    SetPrompt(&TDialogPrompt::instance());
    TDialogPrompt::instance().Naming = [](const QString &caption, const QString &prompt, QString &name, bool &autoPaste) {
        return ZadejNazevPolozky(caption, prompt, name, autoPaste, QApplication::activeWindow());
    };
    SetControlBinder(&TControlBinder::instance());
    SetProjectPagesFactory([](T_MainVyp &w) { return std::make_unique<TProjectPages>(w); });
    tKonstrukceProjektu::SetPickProc([](tMemTable &t, tZadani z, bool multi, bool dvere, bool show) {
        return PickConstructions(t, z, multi, dvere, show, QApplication::activeWindow());
    });
    tKonstrukceProjektu::SetVyberProc([](const QString &caption, const tProjectConstructions &source,
                                         QStringList &idsUzavery, QStringList &idsMaterial) {
        return RunVyberKonstrukce(caption, source, idsUzavery, idsMaterial, QApplication::activeWindow());
    });
    return RunProgram(argc, argv);
}
