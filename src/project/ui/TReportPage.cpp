#include "TReportPage.h"

#include "DataFile.h"
#include "KonstrukceProjektu.h"
#include "PagedDocument.h"
#include "Pracuji.h"
#include "ProgressInfo.h"
#include "ProjectDocument.h"
#include "DefineDialogs.h"
#include "DefinitionPanel.h"
#include "Errors.h"
#include "Format.h"
#include "ReportData.h"
#include "ReportRun.h"
#include "RichEditor.h"
#include "ShowDialog.h"
#include "SlotGuard.h"
#include "T_Editor.h"
#include "T_EditorFiles.h"
#include "T_PreviewForm.h"
#include "RichPrintPreview.h"
#include "items/Seznam.h"
#include "usek/Usek.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTabWidget>

namespace {

// The project as the template editor's data source: the definitions come
// from the section and variable dialogs.
class tEditorSource : public tReportSource
{
public:
    using tReportSource::tReportSource;

    bool AddSection(QString &aDefine, QString &aHint, const QString &owner) override
    {
        return EditSection(aDefine, aHint, owner);
    }
    bool EditSection(QString &aDefine, QString &aHint, const QString &owner) override
    {
        if (!RunSectionEditor(aDefine, owner, QApplication::activeWindow()))
            return false;
        aHint = SectionHint(aDefine);
        return true;
    }
    bool AddVariable(QString &aDefine, QString &aText, const QString &owner) override
    {
        return EditVariable(aDefine, aText, owner);
    }
    bool EditVariable(QString &aDefine, QString &aText, const QString &owner) override
    {
        if (!RunVariableEditor(aDefine, this, owner, QApplication::activeWindow()))
            return false;
        aText = VariableHint(aDefine);
        return true;
    }
    bool AddIncludeFile(QString &aDefine, QString &aText, const QString &) override
    {
        tDefine d(aDefine);
        // An attached file is changed from where it is; a new one is looked
        // for among the templates.
        const QString attached = d.FullFileName();
        const QString start = !attached.isEmpty() && QFileInfo(attached).isFile() ? attached : TemplateDir;
        const QString file = QFileDialog::getOpenFileName(QApplication::activeWindow(), QStringLiteral("Připojit soubor"),
                                                          start, QStringLiteral("Šablony Velodan (*.vdt);;Všechny soubory (*)"));
        if (file.isEmpty())
            return false;
        // The whole name: the template used from another place finds the
        // file by it.
        d.Name = QFileInfo(file).fileName();
        d.SetString(QStringLiteral("File"), file);
        aDefine = d.AsText();
        aText = Format(QStringLiteral("Vložený soubor \"%s\""), {d.Name});
        return true;
    }
    // The definition panel beside the editor: the template's sections and
    // variables.
    void ShowDefineEditor() override
    {
        T_Editor *window = T_Editor::EditorInstance();
        if (!m_panel)
            m_panel = new TDefinitionPanel(window);
        IEditor *editor = window;
        editor->DockDefineEditor(m_panel);
        m_panel->Refresh();
    }
    void HideDefineEditor() override
    {
        if (m_panel)
            m_panel->hide();
    }
    void ShowPreview() override
    {
        if (Preview)
            Preview();
    }
    // The template being edited generated over the project into the print
    // preview (the report page's).
    std::function<void()> Preview;

    ~tEditorSource() override { delete m_panel.data(); }

private:
    QPointer<TDefinitionPanel> m_panel;
};

void prepareSource(tReportSource &source, const tReportPageHost &host)
{
    if (host.templateDir)
        source.TemplateDir = host.templateDir();
    if (host.templateChoice && !host.templateChoice().isEmpty())
        source.TemplateChoice = host.templateChoice();
    source.NameReader = host.chapterName;
    source.Hint = host.hint;
    // The date, time and page variables are the template editor's.
    source.Editor = T_Editor::EditorInstance();
    source.ShowMessage = [](const QString &caption, const QString &text) {
        ShowWorkingMessage(caption, text, MB_OK | MB_ICONHAND);
    };
}

} // namespace

tReportRunSource::tReportRunSource(const tReportPageHost &host)
    : konstrukce(host.dokument), source(*host.dokument, QFileInfo(host.dokument->FileName()).absoluteFilePath())
{
    // Every run, the complete report and the results pages alike, reads what
    // is on screen.
    if (host.saveObjekt)
        host.saveObjekt();
    konstrukce.Read(*source.Data, &errors);
    // Each row judged by the degree its compartment holds now, as vdreport
    // judges it; a compartment never computed (of no degree) keeps its rows.
    konstrukce.VyhodnotProjekt();
    source.Konstrukce = &konstrukce;
    prepareSource(source, host);
}

TReportPage::TReportPage(const tReportPageHost &host, QObject *parent) : QObject(parent), m_host(host)
{
    m_form = new T_PreviewForm(host.page);
    m_form->hide();
    m_form->DockTo(host.page);
    m_form->ReadDataString = host.readDataString;
    m_form->PosunChanged = [](int posun) { T_Editor::EditorInstance()->Posun = posun; };
    m_form->StartPageEdited = host.changed;
    if (host.pages)
        connect(host.pages, &QTabWidget::currentChanged, this, &TReportPage::pageShown);
    if (host.dokument) {
        ProjectDocument &dok = *host.dokument;
        auto source = std::make_unique<tEditorSource>(dok, QFileInfo(dok.FileName()).absoluteFilePath());
        source->Preview = [this] { Nahled(); };
        m_editorSource = std::move(source);
        BindEditor();
    }
}

void TReportPage::BindEditor()
{
    if (!m_editorSource)
        return;
    // The template choice may have changed since the window was last in front.
    prepareSource(*m_editorSource, m_host);
    T_Editor::EditorInstance()->SetDataSource(m_editorSource.get());
}

void TReportPage::Nahled()
{
    T_Editor *editor = T_Editor::ExistingInstance();
    TRichEditor *e = editor ? editor->ActiveEditor() : nullptr;
    if (!e || !m_host.dokument || m_running || m_host.dokument->inReport)
        return;
    if (e->Document().isUnreadable())
        throw Exception(QStringLiteral("Šablonu, kterou program nedokáže přečíst, nelze zobrazit v náhledu."));
    // The template as it stands in the editor, saved or not; named as the
    // file, so that it finds what the file would find.
    QTemporaryDir dir;
    const QString name = editor->ActiveFile().isEmpty() ? QStringLiteral("Náhled")
                                                       : QFileInfo(editor->ActiveFile()).completeBaseName();
    const QString templateFile = dir.filePath(name + QStringLiteral(".vdt"));
    QSaveFile f(templateFile);
    if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write(e->SaveNative()) < 0 || !f.commit())
        throw Exception(QStringLiteral("Pro náhled šablony nelze zapsat dočasný soubor."));
    if (m_host.saveTexts)
        m_host.saveTexts();
    ProjectDocument &dok = *m_host.dokument;
    RichDocument out;
    tReportRunOptions options;
    options.posun = m_form->Posun();
    options.config = ReadGenerateConfig(QStringLiteral("Program"));
    options.loadConfig = m_host.loadConfig && m_host.loadConfig();
    {
        m_running = true;
        dok.inReport = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto done = qScopeGuard([this] {
            m_running = false;
            m_host.dokument->inReport = false;
            QApplication::restoreOverrideCursor();
        });
        // Every compartment computed, as for the complete report.
        spocitejVse();
        tReportRunSource run(m_host);
        RunReport(run.source, templateFile, out, options);
    }
    PagedDocument paged(out);
    paged.setPageOffset(options.posun);
    TRichPreviewForm::ShowPreview(Format(QStringLiteral("Náhled šablony %s"), {name}), &paged, editor);
}

void TReportPage::StoreDesktop(bool write)
{
    if (!m_host.dokument)
        return;
    tDataFile &data = *m_host.dokument->Data();
    if (write)
        data.WriteInteger(kDesktop, QStringLiteral("StartPage"), m_form->Posun() + 1);
    else
        m_form->SetPosun(qMax(1, data.ReadInteger(kDesktop, QStringLiteral("StartPage"), 1)) - 1);
}

TReportPage::~TReportPage()
{
    T_Editor *editor = T_Editor::ExistingInstance();
    if (editor && m_editorSource && editor->DataSource() == m_editorSource.get())
        editor->SetDataSource(nullptr);
    delete m_form.data();
}

void TReportPage::pageShown(int index)
{
    if (index != m_host.pageIndex || m_running)
        return;
    // A report the user has edited is not replaced behind his back.
    if (m_generated && m_form->Editor->document()->isModified())
        return;
    RunGuarded([this] { Generuj(LastTemplate); });
}

void TReportPage::ReadProtocol(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(Format(QStringLiteral("Soubor \"%s\" nelze přečíst!"), {QDir::toNativeSeparators(fileName)}));
    m_form->Editor->LoadNative(file.readAll());
    m_form->Editor->document()->setModified(false);
    m_generated = true;
    showPageQuietly();
}

void TReportPage::showPageQuietly()
{
    if (!m_host.pages)
        return;
    const bool running = m_running;
    m_running = true;
    m_host.pages->setCurrentIndex(m_host.pageIndex);
    m_running = running;
}

void TReportPage::GenerujReportProObjekt()
{
    if (!m_host.dokument || m_running || m_host.dokument->inReport)
        return;
    Generuj();
    showPageQuietly();
    m_form->Editor->setFocus();
    // Shown where the focus now is, so that the move does not take it away.
    if (m_host.duration && !m_trvani.isEmpty())
        m_host.duration(m_trvani);
}

void TReportPage::spocitejVse()
{
    ProjectDocument &dok = *m_host.dokument;
    dok.ZastavVypocet();
    dok.Useky()->WritePol();
    dok.Mistnosti()->WritePol();
    dok.VypoctiVse();
    // What the window shows of the constructions is what the report prints.
    if (m_host.vyhodnotKonstrukce)
        m_host.vyhodnotKonstrukce();
    if (m_host.saveConstructions)
        m_host.saveConstructions();
}

void TReportPage::Generuj(const QString &aTemplate)
{
    // One run at a time over a document: the results pages run too.
    if (!m_host.dokument || m_running || m_host.dokument->inReport)
        return;
    // The chapter the user is typing in is part of the report.
    if (m_host.saveTexts)
        m_host.saveTexts();
    // So is a construction just picked into a compartment, before any save.
    if (m_host.saveConstructions)
        m_host.saveConstructions();
    ProjectDocument &dok = *m_host.dokument;
    QElapsedTimer timer;
    timer.start();
    m_running = true;
    m_host.dokument->inReport = true;
    const auto hint = [this](const QString &text) {
        if (m_host.hint)
            m_host.hint(text);
    };
    if (m_host.info)
        m_host.info(QStringLiteral("Tisk..."));
    ShowGenerating(dok.FileName());
    if (T_Pracuji *busy = T_Pracuji::Instance())
        busy->SetCancellable(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The report window is not painted from a document being generated.
    const bool updates = m_form->updatesEnabled();
    m_form->setUpdatesEnabled(false);
    struct Restore
    {
        TReportPage &page;
        QElapsedTimer &timer;
        bool updates;
        ~Restore()
        {
            page.m_form->setUpdatesEnabled(updates);
            page.m_running = false;
            page.m_host.dokument->inReport = false;
            QApplication::restoreOverrideCursor();
            EndProgressSteps();
            if (T_Pracuji *busy = T_Pracuji::Instance())
                busy->SetCancellable(false);
            HideWorking();
            if (page.m_host.hint)
                page.m_host.hint(Format(GenerateMessage::Elapsed, {int(timer.elapsed() / 1000)}));
            page.m_trvani = Format(QStringLiteral("%n s"), {double(timer.nsecsElapsed()) / 1e9});
            if (page.m_host.duration)
                page.m_host.duration(page.m_trvani);
            if (page.m_host.info)
                page.m_host.info(QString());
        }
    } restore{*this, timer, updates};

    // The protocols and the summary read what the items hold, and the
    // calculation thread computes copies: every compartment is computed here,
    // so that every chapter shows the same results.
    spocitejVse();
    tReportRunSource run(m_host);
    tReportSource &source = run.source;
    source.Progress = [hint](const QString &text) {
        hint(text);
        if (T_Pracuji *busy = T_Pracuji::Instance())
            busy->HintInfo(text);
        // The busy window is modal: the windows repaint and "Storno" can be
        // pressed, while the project takes no input until the end. Timers
        // wait: none of them may change the project or the report under
        // the run.
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        if (WorkingCancelled())
            throw EAbort(QStringLiteral("Generování přerušeno."));
    };
    LastTemplate = aTemplate;
    const QString templateFile = source.TemplateName(aTemplate);
    RichDocument &out = m_form->Document();
    m_form->Editor->setReadOnly(false);
    tReportRunOptions options;
    options.posun = m_form->Posun();
    options.config = ReadGenerateConfig(QStringLiteral("Program"));
    options.loadConfig = m_host.loadConfig && m_host.loadConfig();
    tReportRunResult r;
    try {
        r = RunReport(source, templateFile, out, options);
    } catch (const EAbort &) {
        // A report cut short is no report: nothing half-made to print or export.
        out.clear();
        m_form->Paged().layout();
        m_form->Editor->document()->setModified(false);
        m_generated = false;
        throw;
    }
    m_warnings = run.errors + r.warnings;
    const QString dir = m_host.reportDir ? m_host.reportDir() : QString();
    m_form->SetActiveFile(dir.isEmpty() ? QString() : QDir(dir).filePath(QFileInfo(dok.FileName()).fileName()));
    m_form->SetPosun(m_form->Posun());
    m_form->Paged().layout();
    m_form->Editor->document()->setModified(false);
    // The generated report is where the user's undo starts.
    m_form->Editor->document()->clearUndoRedoStacks();
    m_generated = true;
}
