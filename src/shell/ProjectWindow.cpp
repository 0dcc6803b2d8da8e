/*
 * Shows one project in a window: fills the form from the document's data, writes it back before a
 * save and asks about unsaved changes before closing. Edits reach markChanged through the
 * controls' signals, and the counter m_editOff mutes it while code, not the user, changes the
 * controls. Saving runs from Save to SaveToFile, which gathers the data with WriteData and then
 * lets the document write the file. Closing runs from closeEvent through CanClose to QueryClose.
 * Further pages come from a factory set from outside and are held in m_pages.
 */
#include "ProjectWindow.h"

#include "RadkyVysledku.h"

#include "About.h"
#include "CommandLine.h"
#include "Common.h"
#include "ControlBinding.h"
#include "EditNew.h"
#include "Errors.h"
#include "Functions.h"
#include "IniMain.h"
#include "MainWindow.h"
#include "PamatovaneCombo.h"
#include "ProjectDocuments.h"
#include "ShowDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QScopeGuard>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QColor kTeal(0, 128, 128);

// One factory shared by all project windows, made at the first call. While it is empty, windows
// are built without the further pages.
TProjectPagesFactory &pagesFactory()
{
    static TProjectPagesFactory factory;
    return factory;
}

} // namespace

// Takes effect for windows built afterwards; open ones keep the pages they have.
void SetProjectPagesFactory(TProjectPagesFactory factory)
{
    pagesFactory() = std::move(factory);
}

// The order matters: the controls must exist before ReadData fills them, and the data must be read
// before the factory builds its pages on this window.
T_MainVyp::T_MainVyp(T_MainVelodan *main, std::unique_ptr<IProjectDocument> document, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
    , m_doc(std::move(document))
{
    setObjectName(QStringLiteral("T_MainVyp"));
    // An accepted close deletes the window, so nobody may use it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Small enough for a 1024-pixel screen, large enough that a cascaded
    // window shows all its page tabs.
    setMinimumSize(600, 520);

    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setTabPosition(QTabWidget::West);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcMain);

    auto page = [this](const char *name, const QString &caption) {
        auto *w = new QWidget;
        w->setObjectName(QLatin1String(name));
        pcMain->addTab(w, caption);
        return w;
    };
    // The constants kStavba, kUseky, kMistnosti, kVysledky and kZprava are compared with tab
    // positions, so the order of these calls has to match them.
    tsStavba = page("tsStavba", QStringLiteral("  Stavba a objekty"));
    tsUseky = page("tsUseky", QStringLiteral("  Požární úseky  "));
    tsMistnosti = page("tsMistnosti", QStringLiteral("  Místnosti  "));
    tsVysledky = page("tsVysledky", QStringLiteral("  Výsledky  "));
    tsZprava = page("tsZprava", QStringLiteral("Kompletní PBŘ"));
    // The tab is hidden rather than removed, which keeps the positions of the tabs behind it.
    pcMain->setTabVisible(kMistnosti, m_main->Settings().ReadBool(QStringLiteral("Program"), QStringLiteral("Místnosti"), false));

    buildStavba();

    // The compartments page: its lists come with the calculation windows;
    // the result list of the selected compartment sits at its right.
    spUseky = new QSplitter(Qt::Horizontal, tsUseky);
    spUseky->setObjectName(QStringLiteral("spUseky"));
    auto *usekyLayout = new QVBoxLayout(tsUseky);
    usekyLayout->setContentsMargins(0, 0, 0, 0);
    usekyLayout->addWidget(spUseky);
    auto *usekyArea = new QWidget;
    usekyArea->setObjectName(QStringLiteral("pnUseky"));
    spUseky->addWidget(usekyArea);
    pnVysledky = new QWidget;
    pnVysledky->setObjectName(QStringLiteral("pnVysledky"));
    auto *vl = new QVBoxLayout(pnVysledky);
    vl->setContentsMargins(0, 0, 0, 0);
    VysledkyPR = new QListWidget;
    VysledkyPR->setObjectName(QStringLiteral("VysledkyPR"));
    VysledkyPR->setMouseTracking(true);
    // A result line longer than the panel is wide goes on over the next
    // line, instead of running on under the vertical scroll bar.
    VysledkyPR->setWordWrap(true);
    VysledkyPR->setTextElideMode(Qt::ElideNone);
    VysledkyPR->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VysledkyPR->setResizeMode(QListView::Adjust);
    connect(VysledkyPR, &QListWidget::itemEntered, this, [this](QListWidgetItem *item) {
        VysledkyPR->setToolTip(item ? item->text() : QString());
    });
    vl->addWidget(VysledkyPR);
    spUseky->addWidget(pnVysledky);
    // The list side takes the extra width when the window grows; the results keep theirs.
    spUseky->setStretchFactor(0, 1);
    pnVysledky->resize(200, pnVysledky->height());

    setWindowTitle(QFileInfo(m_doc->FileName()).completeBaseName());
    ReadData();
    // ShowVysledek takes one text, so the lines are joined again here.
    m_doc->SetVysledekProc(
        [this](bool ok, const QStringList &lines) { ShowVysledek(ok, lines.join(QStringLiteral("\r\n"))); });
    if (pagesFactory()) {
        // Building the pages may change controls, which must not count as the user's edits.
        ++m_editOff;
        m_pages = pagesFactory()(*this);
        // The pages bring tabs of their own ("Texty pro PBŘ", the rooms):
        // the pages chosen at the last save can only come back now.
        showStoredPages();
        --m_editOff;
        // Whatever still marked the project as changed during the building is taken back: a
        // project just opened is unchanged.
        m_doc->SetZmena(false);
    }
    // Connected last, so the page switches made above do not update the menus of a window that is
    // still being built.
    connect(pcMain, &QTabWidget::currentChanged, this, [this] { m_main->UpdateMenuItems(); });
}

T_MainVyp::~T_MainVyp()
{
    // The pages were built on this window and go while it and its document still exist. The
    // document is closed here just when CanClose has not done so.
    m_pages.reset();
    if (!m_closed)
        m_doc->Close();
}

// The fields are found later by object name or through their common page, not through members. The
// presets set here can mark the project as changed; ReadData clears that mark once it has filled
// the form.
void T_MainVyp::buildStavba()
{
    pcStavba = new QTabWidget(tsStavba);
    pcStavba->setObjectName(QStringLiteral("pcStavba"));
    auto *l = new QVBoxLayout(tsStavba);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(pcStavba);

    tsInfoStavba = new QWidget;
    tsInfoStavba->setObjectName(QStringLiteral("tsInfoStavba"));
    pcStavba->addTab(tsInfoStavba, QStringLiteral("Informace o stavbě"));
    auto *outer = new QVBoxLayout(tsInfoStavba);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    outer->addLayout(form);
    outer->addStretch(1);

    auto edit = [&](const char *name, const QString &caption) {
        auto *e = new TEditN;
        e->setObjectName(QLatin1String(name));
        auto *label = new QLabel(caption);
        label->setBuddy(e);
        form->addRow(label, e);
        // textChanged also fires when code sets the text, which is why reading and writing raise
        // m_editOff.
        connect(e, &QLineEdit::textChanged, this, &T_MainVyp::markChanged);
        return e;
    };
    auto combo = [&](const char *name, const QString &caption, const QStringList &items, bool editable) {
        auto *c = new QComboBox;
        c->setObjectName(QLatin1String(name));
        c->setEditable(editable);
        c->addItems(items);
        if (editable)
            c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *label = new QLabel(caption);
        label->setBuddy(c);
        form->addRow(label, c);
        // Connected after the items are added, since the first item added becomes the current one
        // and would be reported as a change.
        connect(c, &QComboBox::currentTextChanged, this, &T_MainVyp::markChanged);
        return c;
    };
    edit("Nazev", QStringLiteral("&Název objektu:"));
    edit("Stavba", QStringLiteral("&Stavba:"));
    edit("Misto", QStringLiteral("&Místo stavby:"));
    edit("Investor", QStringLiteral("&Investor:"));
    edit("Zakazka", QStringLiteral("Číslo &zakázky:"));
    combo("Projektant", QStringLiteral("&Projektant:"), {}, true);
    edit("Vypracoval", QStringLiteral("&Vypracoval:"));
    combo("Stupen", QStringLiteral("S&tupeň:"), {}, true);
    TEditN *zasah = edit("ZasahDo", QStringLiteral("&Požární zásah proveden do [min]:"));
    zasah->SetEditType(etInteger);
    zasah->setText(QStringLiteral("8"));
    combo("StupenDokumentace", QStringLiteral("Stupeň &dokumentace:"),
          {QStringLiteral("územní rozhodnutí"), QStringLiteral("stavební povolení"),
           QStringLiteral("skutečné provedení stavby")},
          false)
        ->setCurrentIndex(1);
    if (auto *c = tsInfoStavba->findChild<QComboBox *>(QStringLiteral("StupenDokumentace")))
        c->setToolTip(QStringLiteral("Stupeň dokumentace PBŘ  (implementace závisí na použité šabloně)"));
    combo("RozsahVystupu", QStringLiteral("&Rozsah výstupu:"),
          {QStringLiteral("tabulkový"), QStringLiteral("textový"), QStringLiteral("tabulkový bez přílohy")},
          false)
        ->setCurrentIndex(0);
    if (auto *c = tsInfoStavba->findChild<QComboBox *>(QStringLiteral("RozsahVystupu")))
        c->setToolTip(QStringLiteral("Typ výstupu výsledného PBŘ (implementace závisí na použité šabloně)"));
    // Needs the two combo boxes and their labels to exist already. CanClose finds this object
    // again by its name to store its content.
    auto *pamatovane = new TPamatovaneCombo(this);
    pamatovane->setObjectName(QStringLiteral("PamatovaneCombo"));
    for (const char *name : {"Projektant", "Stupen"})
        if (auto *c = tsInfoStavba->findChild<QComboBox *>(QLatin1String(name)))
            pamatovane->Pridej(c, qobject_cast<QLabel *>(form->labelForField(c)));
}

void T_MainVyp::markChanged()
{
    // A counter, not a flag, because the muted stretches nest: WriteData raises it to 1,
    // WriteObjekt to 2 and back to 1, and edits stay muted until WriteData ends too.
    if (m_editOff == 0)
        m_doc->SetZmena(true);
}

void T_MainVyp::SetFileName(const QString &fileName)
{
    m_doc->SetFileName(fileName);
    setWindowTitle(QFileInfo(fileName).completeBaseName());
}

void T_MainVyp::ReadData()
{
    // The small struct lowers the counter again on leaving the function, also when reading throws.
    ++m_editOff;
    struct On {
        int &n;
        ~On() { --n; }
    } on{m_editOff};
    // The form's own values are the defaults of a project that lacks a key.
    AssignImplic(m_doc->Data(), tsInfoStavba);
    WorkControlsEx(m_doc->Data(), dwRead, tsInfoStavba, kObjekt);
    // A project without a template of its own takes the one chosen now; a
    // stored one missing from the list stays the project's until the user
    // chooses another.
    const QString stored = m_doc->Data().ReadString(kObjekt, QStringLiteral("Template"));
    // Say the project stores "A" but the list can only show "B": m_template stays "A", and a save
    // writes "A" back. With nothing stored it becomes "B".
    const QString shown = m_main->SetTemplatename(stored);
    m_template = stored.isEmpty() ? shown : stored;
    showStoredPages();
    // Filling the form and settling on a template are part of opening, not edits.
    m_doc->SetZmena(false);
}

// Runs twice for a window with factory pages. On the first run a stored page that does not exist
// yet fails the range check and is passed over; the second run finds it.
void T_MainVyp::showStoredPages()
{
    StoreDesktop(false);
    // The generated pages are made anew when shown, not at opening.
    if (pcMain->currentIndex() == kVysledky)
        pcMain->setCurrentIndex(kUseky);
    if (pcMain->currentIndex() == kZprava)
        pcMain->setCurrentIndex(kStavba);
}

// Brings the data in memory up to date; the file is untouched until the document saves. Values
// still in the controls would be missing from a save made without this call.
void T_MainVyp::WriteData()
{
    ++m_editOff;
    struct On {
        int &n;
        ~On() { --n; }
    } on{m_editOff};
    StoreDesktop(true);
    WriteObjekt();
    if (m_pages)
        m_pages->WriteData();
}

void T_MainVyp::WriteObjekt()
{
    ++m_editOff;
    struct On {
        int &n;
        ~On() { --n; }
    } on{m_editOff};
    WorkControlsEx(m_doc->Data(), dwWrite, tsInfoStavba, kObjekt);
    // The window's own choice: the main window's list shows another
    // project's while that one is in front.
    m_doc->Data().WriteString(kObjekt, QStringLiteral("Template"), m_template);
}

// One list of keys serves both directions. When reading, the current value is the default, so a
// missing key leaves the window as it is.
void T_MainVyp::StoreDesktop(bool write)
{
    tDataFile &data = m_doc->Data();
    auto work = [&](const QString &key, int current, const std::function<void(int)> &apply) {
        if (write)
            data.WriteInteger(kDesktop, key, current);
        else
            apply(data.ReadInteger(kDesktop, key, current));
    };
    if (write) {
        data.WriteString(kDesktop, QStringLiteral("Program"), VerzeProgramuText(GetVersionValue(QStringLiteral("FileVersion"))));
        // No control here belongs to this key: its stored value is written back unchanged, or 0
        // when there was none.
        data.WriteInteger(kDesktop, QStringLiteral("pcUseky"), data.ReadInteger(kDesktop, QStringLiteral("pcUseky"), 0));
        data.WriteInteger(kDesktop, QStringLiteral("verze"), 5);
    }
    // A stored page that is out of range or now hidden is ignored, for example the rooms page
    // after its setting was turned off.
    work(QStringLiteral("pcMain"), pcMain->currentIndex(), [this](int i) {
        if (i >= 0 && i < pcMain->count() && pcMain->isTabVisible(i))
            pcMain->setCurrentIndex(i);
    });
    work(QStringLiteral("pcStavba"), pcStavba->currentIndex(), [this](int i) {
        if (i >= 0 && i < pcStavba->count())
            pcStavba->setCurrentIndex(i);
    });
    const QList<int> sizes = spUseky->sizes();
    // The compartment lists and the results share the splitter: a stored
    // list width leaves the results the rest.
    work(QStringLiteral("pnUseky"), sizes.value(0, 0), [this](int w) {
        // With 800 in all and a stored width of 500 the sides get 500 and 300. A stored 900 does
        // not fit and changes nothing.
        const QList<int> s = spUseky->sizes();
        if (w > 0 && s.size() == 2 && s[0] + s[1] > w)
            spUseky->setSizes({w, s[0] + s[1] - w});
    });
    // Applied after the list width, so it has the last word when both are stored: with 800 in all,
    // 500 and then 200 end as 600 and 200. Where the splitter has too little room, the panel
    // itself is resized.
    work(QStringLiteral("pnVysledky"), sizes.value(1, pnVysledky->width()), [this](int w) {
        QList<int> s = spUseky->sizes();
        if (w > 0 && s.size() == 2) {
            const int total = s[0] + s[1];
            if (total > w)
                spUseky->setSizes({total - w, w});
            else
                pnVysledky->resize(w, pnVysledky->height());
        }
    });
}

void T_MainVyp::Save(bool autoSave)
{
    const QString fileName = m_doc->FileName();
    // Save As takes over when the file is read-only, or when it is not on the disk and is not the
    // program's default file either. An autosave skips this, as it must not open a dialog.
    if (!autoSave && (m_doc->ReadOnly() || (!QFileInfo::exists(fileName) && fileName != m_main->DefaultFileName))) {
        m_main->SaveAs(this);
        return;
    }
    SaveToFile(fileName, autoSave);
}

// False means nothing was saved: a protocol is refused before anything is touched, and the
// document may refuse too. Its exceptions pass through to the caller.
bool T_MainVyp::SaveToFile(const QString &fileName, bool autoSave)
{
    if (isProtocol(fileName))
        return false;
    m_main->Info(QStringLiteral("Ukládám..."));
    // Clears the state text on each way out, including the early returns and an exception.
    struct Clear {
        T_MainVelodan *m;
        ~Clear() { m->Info(QString()); }
    } clear{m_main};
    // An autosave leaves the window's name, title and change mark alone, since the project itself
    // is still unsaved.
    if (autoSave) {
        WriteData();
        return m_doc->SaveToFile(fileName, true);
    }
    m_main->ShowHint(QStringLiteral("Ukládám data do souboru \"%1\"").arg(QDir::toNativeSeparators(fileName)));
    // The hint says what is being done; done, it goes.
    const auto hintDone = qScopeGuard([this] { m_main->ShowHint(QString()); });
    WriteData();
    if (!m_doc->SaveToFile(fileName, false))
        return false;
    // Reached after a successful write; a failed one keeps the old name and the change mark, so
    // closing still asks.
    SetFileName(fileName);
    m_doc->SetZmena(false);
    return true;
}

QString T_MainVyp::AutoSaveFileName(const QString &fileName) const
{
    return m_doc->AutoSaveFileName(fileName);
}

void T_MainVyp::ShowVysledek(bool ok, const QString &text)
{
    // A finding of the extinguisher count is no failure of the calculation:
    // it is shown as a warning that says where to settle it.
    static const QColor kVarovani(176, 96, 0);
    // Drawing is held back until the list is full, so it is not repainted line by line.
    VysledkyPR->setUpdatesEnabled(false);
    VysledkyPR->clear();
    for (const tRadekVysledku &r : RadkyVysledku(ok, text)) {
        // Given the list as parent, the item adds itself at the end and belongs to the list, which
        // frees it at the next clear.
        auto *item = new QListWidgetItem(r.text, VysledkyPR);
        item->setForeground(r.druh == tDruhRadku::Vysledek  ? kTeal
                            : r.druh == tDruhRadku::Varovani ? kVarovani
                                                             : QColor(Qt::red));
    }
    VysledkyPR->setUpdatesEnabled(true);
}

// The template list is shared by all project windows, so the window that comes to the front puts
// its own choice back. That is no edit, hence the raised counter.
void T_MainVyp::Activated()
{
    ++m_editOff;
    struct On {
        int &n;
        ~On() { --n; }
    } on{m_editOff};
    m_main->SetTemplatename(m_template);
    if (m_pages)
        m_pages->Activated();
}

void T_MainVyp::UpdateSections(const QString &templateName)
{
    // An empty name or the template already in use changes nothing and does not mark the project.
    if (templateName.isEmpty() || templateName == m_template)
        return;
    m_template = templateName;
    markChanged();
    // The pages get what the main window's GetTemplateName answers, not the argument.
    if (m_pages)
        m_pages->TemplateChanged(m_main->GetTemplateName());
}

bool T_MainVyp::Busy() const
{
    if (m_pages && m_pages->Busy())
        return true;
    // The calculation belongs to the adapter's document. With another kind of document, the pages
    // alone decide. A timer still running counts as busy, because work is yet to follow.
    auto *adapter = dynamic_cast<TProjectDocumentAdapter *>(m_doc.get());
    if (!adapter)
        return false;
    const ProjectDocument &d = adapter->Document();
    return d.Pocita() || d.TimerVypoctu.isActive() || d.TimerZmenyUseku.isActive();
}

int T_MainVyp::ActivePage() const
{
    return pcMain->currentIndex();
}

// True means the window may close. A Yes counts just when the save really cleared the change mark,
// because Save itself returns nothing.
bool T_MainVyp::QueryClose()
{
    if (m_closed || m_discard || !m_doc->Zmena())
        return true;
    const int answer = m_main->AskQuestion(QStringLiteral("Pozor"),
                                           QStringLiteral("Soubor \"%1\" není uložen, chcete jej uložit ?")
                                               .arg(QDir::toNativeSeparators(m_doc->FileName())),
                                           MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == mrYes) {
        Save(false);
        // Save As cancelled: the project is still unsaved.
        return !m_doc->Zmena();
    }
    if (answer == mrNo) {
        // Remembered, so that asking again, as CanClose does after an earlier QueryClose, does not
        // put the same question twice.
        m_discard = true;
        return true;
    }
    return false;
}

// After the first success it answers true at once, so the steps below run a single time however
// often it is called.
bool T_MainVyp::CanClose()
{
    if (m_closed)
        return true;
    if (!QueryClose())
        return false;
    // A new project that was never saved has no file and stays out of the recent files.
    if (QFileInfo::exists(m_doc->FileName()))
        m_main->AddRecentFiles(m_doc->FileName());
    // Remembers the window's state as 2 for maximized, 1 for minimized and 0 for normal. Outside
    // an MDI frame the earlier value stays.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        m_main->ChildState = sub->isMaximized() ? 2 : sub->isMinimized() ? 1 : 0;
    // Set before the document is closed, so that the destructor does not close it a second time,
    // even if the close below throws.
    m_closed = true;
    if (auto *pamatovane = findChild<TPamatovaneCombo *>(QStringLiteral("PamatovaneCombo")))
        pamatovane->Uloz();
    try {
        m_doc->Close();
    } catch (...) {
        // The window closes whatever the clean-up says.
    }
    return true;
}

void T_MainVyp::closeEvent(QCloseEvent *event)
{
    bool ok = false;
    // An Exception thrown on the way, such as by a failed save, is shown and leaves ok false. The
    // window then stays open with its unsaved data.
    try {
        ok = CanClose();
    } catch (const Exception &e) {
        m_main->ShowError(e.message());
    }
    if (ok)
        event->accept();
    else
        event->ignore();
}
