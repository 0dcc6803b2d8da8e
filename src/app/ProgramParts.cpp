#include "ProgramParts.h"
#include "KonstrukceOkna.h"
#include "Koeficienty.h"
#include "TabulkyOdolnostiDlg.h"
#include "odolnosti/OdolnostiNastaveni.h"
#include "Program.h"
#include "MainWindow.h"
#include "ProjectDocuments.h"
#include "ProjectWindow.h"

#include "DataFile.h"
#include "DatabaseModule.h"
#include "DialogPrompt.h"
#include "DialogyVypoctu.h"
#include "EditUserPHP.h"
#include "LiteDataSet.h"
#include "MainCommands.h"
#include "Otvor.h"
#include "ProjektPrikazy.h"
#include "SkladTextu.h"
#include "Tdm.h"
#include "KonstrukceProjektu.h"
#include "MainDB.h"
#include "NovaPolozka.h"
#include "PickerJindeDlg.h"
#include "PanelHost.h"
#include "Pracuji.h"
#include "ProjectPages.h"
#include "ReportEdit.h"
#include "ShowDialog.h"
#include "ReportEditPage.h"
#include "ReportStructWindow.h"
#include "StrankaTexty.h"
#include "ObnovaZHistorie.h"
#include "ProtocolFile.h"
#include "T_Editor.h"
#include "TReportPage.h"
#include "ShowInfo.h"
#include "SlotGuard.h"
#include "StrankaVysledku.h"
#include "Vypocet.h"
#include "IniFiles.h"
#include "items/Budova.h"
#include "items/Projekt.h"
#include "items/ModelStartup.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

namespace {

// The compartment and room pages of one project window.
class TProjectPages : public IProjectPages
{
public:
    explicit TProjectPages(T_MainVyp &w)
        : m_data(w.Document().Data()), m_pages(host(w, this)), m_prikazy(m_pages, &w, w.pcMain, w.pcStavba, sklad()),
          m_texty(w.pcStavba, m_prikazy.Texty().pnTexty(), w.Document().Data(), templateOf(), textChanged(w)),
          m_report(reportHost(w, m_pages, &m_texty)), m_vysledky(vysledkyHost(w, m_pages)), m_zmenaTextu(textChanged(w))
    {
        // "Tisknout položku" and "Do tisku" write into the page "Výpočet".
        m_prikazy.TiskUseku = [this](int option) { RunGuarded([&] { m_vysledky.PrintUsek(option); }); };
        m_pages.ReadData();
        m_prikazy.Texty().StoreDesktop(m_data, false);
        QObject::connect(w.pcMain, &QTabWidget::currentChanged, &m_pages, [this](int page) {
            if (page == T_MainVyp::kUseky)
                RunGuarded([this] { m_pages.UkazanyUseky(); });
        });
        m_report.StoreDesktop(false);
    }
    void WriteData() override
    {
        m_pages.WriteData();
        m_texty.WriteData();
        m_prikazy.Texty().StoreDesktop(m_data, true);
        m_report.StoreDesktop(true);
    }
    bool RunCommand(int command, QWidget *focused) override { return m_pages.RunCommand(command, focused); }
    IProjectCommands *Commands() override { return &m_prikazy; }
    void ReadProtocol(const QString &fileName) override { RunGuarded([&] { m_report.ReadProtocol(fileName); }); }
    void Activated() override { m_report.BindEditor(); }
    void GenerateReport() override { RunGuarded([&] { m_report.GenerujReportProObjekt(); }); }
    bool Busy() const override
    {
        return m_pages.Pocita() || m_pages.TimerZmenyUseku.isActive() || m_pages.TimerVypoctu.isActive();
    }

    // "Naplň demo texty...": every chapter, the project's and each
    // building's, gets its sample text once the user agrees.
    void NaplnDemoTexty()
    {
        TReportEdit *edit = m_texty.Edit();
        if (!edit)
            return;
        if (TDialogPrompt::instance().Ask(QStringLiteral("Informace"),
                                          QStringLiteral("Opravdu chcete naplnit všechny textové položky cvičnými "
                                                         "texty?\r\n\nPOZOR Všechny texty budou přepsány!!!"),
                                          MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2)
            != mrYes)
            return;
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const auto konec = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            edit->FillDemoTexts(false);
            tProjekt &projekt = m_pages.Projekt();
            const QList<tBudova *> budovy = projekt.Budovy();
            if (projekt.ViceObjektu() && budovy.size() > 1) {
                const QString jmeno = edit->Budova();
                const QString guid = m_texty.BudovaGuid();
                for (tBudova *b : budovy) {
                    m_texty.SetBudova(b->Name, b->GUID());
                    edit->FillDemoTexts(true);
                }
                m_texty.SetBudova(jmeno, guid);
            } else {
                edit->FillDemoTexts(true);
            }
        }
        m_zmenaTextu();
        TDialogPrompt::instance().Ask(QStringLiteral("Informace"), QStringLiteral("Hotovo, texty naplněny."),
                                      MB_OK | MB_ICONASTERISK);
    }
    void TemplateChanged(const QString &templateFile) override
    {
        m_texty.SetTemplate(templateFile);
        m_report.BindEditor();
    }

private:
    static ProjektOknoHost host(T_MainVyp &w, TProjectPages *self)
    {
        ProjektOknoHost h;
        // The list command 16 writes the protocol of the whole object into
        // the results page, made after the lists.
        h.tiskObjektu = [self] { RunGuarded([self] { self->m_vysledky.PrintObjekt(true); }); };
        // "Tisknout úsek" of the compartment list: the chosen parts of the
        // selected compartment on the results page "Výpočet".
        h.tiskUseku = [self](int option) { self->m_prikazy.TiskUseku(option); };
        h.data = &w.Document().Data();
        if (auto *doc = dynamic_cast<TProjectDocumentAdapter *>(&w.Document()))
            h.dokument = &doc->Document();
        h.usekyArea = w.findChild<QWidget *>(QStringLiteral("pnUseky"));
        h.mistnostiPage = w.tsMistnosti;
        h.stavba = w.tsInfoStavba;
        // The debounce timer computes what the visible page shows.
        h.oknoStranka = [&w] { return w.ActivePage(); };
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
        h.zmenaTxt = textChanged(w);
        h.vysledek = [&w](bool ok, const QString &text) { w.ShowVysledek(ok, text); };
        h.napoveda = [&w](const QString &text) {
            if (auto *main = qobject_cast<T_MainVelodan *>(w.window()))
                main->ShowHint(text);
            else if (_MainVelodan)
                _MainVelodan->ShowHint(text);
        };
        return h;
    }

    // A chapter's text changed: the project is unsaved, with nothing to
    // recalculate; "Uložit" follows the first change.
    static std::function<void()> textChanged(T_MainVyp &w)
    {
        return [&w] {
            const bool bylaZmena = w.rZmena();
            if (auto *doc = dynamic_cast<TProjectDocumentAdapter *>(&w.Document()))
                doc->Document().ZmenaTxt(true);
            else
                w.Document().SetZmena(true);
            if (!bylaZmena)
                if (auto *main = qobject_cast<T_MainVelodan *>(w.window()))
                    main->UpdateMenuItems();
        };
    }

    // The template chosen in the main window, whose chapters the page shows.
    static QString templateOf()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *main = qobject_cast<T_MainVelodan *>(top))
                return main->GetTemplateName();
        return {};
    }

    // The database's text store, shared by every project window; none
    // without a usable database.
    static tSkladTextu *sklad()
    {
        static std::unique_ptr<tSkladTextu> store;
        auto *db = _MainVelodan ? dynamic_cast<TDatabaseModule *>(_MainVelodan->Database()) : nullptr;
        tLiteDataSet *texty = db && db->Enabled() ? db->Dm().LiteTexty : nullptr;
        // The store belongs to the database module it was made over; a
        // module made anew (a start of the program in the same process)
        // has a table of its own.
        if (texty && (!store || &store->Texty() != texty))
            store = std::make_unique<tSkladTextu>(*texty);
        return store.get();
    }

    // The report window on the page "Kompletní PBŘ"; texty: the chapter
    // editor whose texts the report prints.
    static tReportPageHost reportHost(T_MainVyp &w, TProjektVypocty &pages, TReportEditPage *texty = nullptr)
    {
        tReportPageHost h;
        h.saveConstructions = [&pages] { pages.Konstrukce().WriteData(); };
        h.vyhodnotKonstrukce = [&pages] { pages.Konstrukce().VyhodnotProjekt(); };
        h.saveObjekt = [&w] { w.WriteObjekt(); };
        if (texty)
            h.chapterName = [texty](const QString &name) {
                return texty->Edit() ? texty->Edit()->NameReader(name) : name;
            };
        if (texty)
            h.saveTexts = [&w, texty] {
                QStringList budovy;
                if (auto *doc = dynamic_cast<TProjectDocumentAdapter *>(&w.Document()))
                    if (doc->Document().ViceObjektu())
                        for (tBudova *b : doc->Document().Budovy())
                            budovy << b->Section();
                texty->SaveTexts(budovy);
            };
        h.page = w.tsZprava;
        h.pages = w.pcMain;
        h.pageIndex = T_MainVyp::kZprava;
        if (auto *doc = dynamic_cast<TProjectDocumentAdapter *>(&w.Document()))
            h.dokument = &doc->Document();
        // A project window reads its pages, the report page among them,
        // before the main window takes it in: there is one main window.
        auto main = [&w] {
            if (auto *m = qobject_cast<T_MainVelodan *>(w.window()))
                return m;
            return _MainVelodan;
        };
        h.reportDir = [main] { return main() ? main()->ReportDir : QString(); };
        h.templateDir = [main] { return main() ? main()->TemplateDir() : QString(); };
        h.templateChoice = [main] { return main() ? QFileInfo(main()->GetTemplateName()).completeBaseName() : QString(); };
        h.hint = [main](const QString &text) {
            if (main())
                main()->ShowHint(text);
        };
        h.info = [main](const QString &text) {
            if (main())
                main()->Info(text);
        };
        h.duration = [main](const QString &text) {
            if (main())
                main()->InfoDuration(text);
        };
        h.loadConfig = [main] {
            auto *db = main() ? dynamic_cast<TDatabaseModule *>(main()->Database()) : nullptr;
            return db && db->Enabled() && gSettingsIni
                && gSettingsIni->ReadInteger(QStringLiteral("Program"), QStringLiteral("VolbaStylu"), -1) == 0;
        };
        h.changed = textChanged(w);
        h.readDataString = [&w] {
            w.WriteData();
            return ProtocolFile::ProjectStream(w.Document().Data());
        };
        return h;
    }

    // The results pages "Výpočet" and "Všechny výpočty".
    static tStrankaVysledkuHost vysledkyHost(T_MainVyp &w, TProjektVypocty &pages)
    {
        tStrankaVysledkuHost h;
        h.report = reportHost(w, pages);
        h.report.page = w.tsVysledky;
        h.report.pageIndex = T_MainVyp::kVysledky;
        h.vypocty = &pages;
        h.hint = h.report.hint;
        h.info = h.report.info;
        return h;
    }

    tDataFile &m_data;
    TProjektVypocty m_pages;
    TProjektPrikazy m_prikazy;
    // The chapter editor sits in the text page the commands made.
    TReportEditPage m_texty;
    TReportPage m_report;
    TStrankaVysledku m_vysledky;
    std::function<void()> m_zmenaTextu;
};

// The template editor as the main window starts it.
class TTemplateEditorService : public ITemplateEditor
{
public:
    void SetOption(const QStringList &options) override { T_Editor::EditorInstance()->SetOption(options); }
    bool EditTemplate(const QString &fileName) override { return T_Editor::EditorInstance()->EditTemplate(fileName); }
};

} // namespace

bool InstallProgramParts(QStringList &errors)
{
    // A calculation window whose table names a missing handler or a control
    // twice would fail in front of the user: refuse to start instead.
    errors = CheckVypocetTables();
    if (!errors.isEmpty()) {
        return false;
    }
    // The tables of the standards, before any calculation can start.
    LoadModelData();
    // The user's own extinguisher types are added, edited and removed in
    // their dialog; long work (a database repair) shows its busy text.
    InstallPHPDialogs();
    InstallInfoWindowHook();
    // Ctrl+K in the record dialogs and the room panel's "Kalkulačka" run the
    // main window's calculator on the focused input.
    SetKalkulacka([](QWidget *) {
        if (_MainVelodan && _MainVelodan->Commands)
            _MainVelodan->Commands->Kalkulacka();
    });
    // The contents of a ČSN 73 0804 room take kp1 from the water content.
    InstallDialogKp1();
    // The database window's layout reset starts the program anew once this
    // one has ended.
    SetProgramRestart(RestartAfterEnd);
    // The openings catalogue belongs in the database folder of the settings.
    SetSlozkaDatabaze([] { return _MainVelodan ? _MainVelodan->DatabaseDir() : QString(); });
    // The requirement tables ask which use a construction has (picking from
    // the database, the record editor's use box) in their dialog while a
    // database is open; the saved selections live in its settings. The
    // dialog is freed as the application object ends, while widgets may
    // still be destroyed.
    if (!OdolnostiHost()) {
        auto *odolnosti = new tOdolnostiDialogHost;
        odolnosti->SetDatabaseEnabled([] {
            auto *db = _MainVelodan ? dynamic_cast<TDatabaseModule *>(_MainVelodan->Database()) : nullptr;
            return db && db->Enabled();
        });
        static tOdolnostiNastaveni odolnostiNastaveni;
        SetOdolnostiHost(odolnosti);
        SetOdolnostiStorage(&odolnostiNastaveni);
        qAddPostRoutine([] {
            tOdolnostiHost *host = OdolnostiHost();
            SetOdolnostiHost(nullptr);
            delete host;
        });
    }
    SetPrompt(&TDialogPrompt::instance());
    TDialogPrompt::instance().Naming = [](const QString &caption, const QString &prompt, QString &name, bool &autoPaste) {
        return ZadejNazevPolozky(caption, prompt, name, autoPaste, QApplication::activeWindow());
    };
    SetControlBinder(&TControlBinder::instance());
    SetProjectPagesFactory([](T_MainVyp &w) { return std::make_unique<TProjectPages>(w); });
    BusyWindowService() = {[](const QString &fileName) { ShowOpening(fileName); }, [] { HideWorking(); }};
    static TTemplateEditorService editorService;
    TemplateEditorService() = &editorService;
    RestoreFromHistoryProc() = [](const QString &fileName, QString &oldFile) {
        return RestoreFromHistory(fileName, oldFile, QApplication::activeWindow());
    };
    tKonstrukceProjektu::SetPickProc([](tMemTable &t, tZadani z, bool multi, bool dvere, bool show) {
        return PickConstructions(t, z, multi, dvere, show, QApplication::activeWindow());
    });
    tKonstrukceProjektu::SetVyberProc([](const QString &caption, const tProjectConstructions &source,
                                         QStringList &idsUzavery, QStringList &idsMaterial) {
        return RunVyberKonstrukce(caption, source, idsUzavery, idsMaterial, QApplication::activeWindow());
    });
    TMainCommands::SetSetup([](TMainCommands &c) {
        c.SetHandler(QStringLiteral("acDatabzeotvor1"), [] { EditujDatabaziOtvoru(QApplication::activeWindow()); });
        // The report of the active project, generated anew also when its
        // page is already shown.
        c.SetHandler(QStringLiteral("acsbRPT"), [] {
            T_MainVyp *w = _MainVelodan ? _MainVelodan->ActiveProject() : nullptr;
            if (IProjectPages *pages = w ? w->Pages() : nullptr)
                pages->GenerateReport();
        });
        c.SetHandler(QStringLiteral("acTemplate"), [] {
            if (_MainVelodan)
                T_Editor::EditorInstance()->EditTemplate(_MainVelodan->GetTemplateName());
        });
        c.SetHandler(QStringLiteral("acTemplateDefine"), [&c] {
            auto *db = _MainVelodan ? dynamic_cast<TDatabaseModule *>(_MainVelodan->Database()) : nullptr;
            if (!db || !db->Enabled())
                return;
            // A template built or renamed there shows in the template list at
            // once; the command is off while the window is open.
            QPointer<TMainCommands> commands(&c);
            c.StructForm = ShowReportStruct(db->Dm(), _MainVelodan->TemplateDir(), [] {
                if (_MainVelodan)
                    _MainVelodan->FillTemplateList();
            }, [commands] {
                QTimer::singleShot(0, commands, [commands] {
                    if (commands)
                        commands->UpdateActions();
                });
            });
            c.UpdateActions();
        });
        c.SetHandler(QStringLiteral("acFillDemoTexts"), [] {
            if (T_MainVyp *w = _MainVelodan ? _MainVelodan->ActiveProject() : nullptr)
                if (auto *pages = dynamic_cast<TProjectPages *>(w->Pages()))
                    pages->NaplnDemoTexty();
        });
    });
    return true;
}
