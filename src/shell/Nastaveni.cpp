/*
 * Shows the program's settings in a tabbed dialog and writes back what the user changed.
 * NastaveniProgramu() builds the dialog, selects the page used last and runs Execute(), which
 * calls Load(), waits for the user, and ends in Apply() on OK or Cancel() otherwise. Load() fills
 * the controls from the caller's TNastaveniMain, the settings and the database, and keeps a
 * snapshot of what it showed; Apply() compares against that snapshot, so unchanged snapshot values
 * are not rewritten. With no open database, the template and database pages stay hidden. With one,
 * its triggers are off from the end of Load() until triggersOn() runs. A changed font or
 * introduction page is stored at once, before OK.
 */
#include "Nastaveni.h"

#include "DbGrid.h"
#include "Errors.h"
#include "IniMain.h"
#include "LiteDataSet.h"
#include "NativeFormat.h"
#include "PageView.h"
#include "PagedDocument.h"
#include "RichDocument.h"
#include "SlotGuard.h"
#include "StyleChoice.h"
#include "T_EditorFiles.h"
#include "ProgressInfo.h"
#include "ShowDialog.h"
#include "SyncSchedule.h"
#include "SyncSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QFileInfo>
#include <QScopeGuard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

// True for the whole run of NastaveniProgramu(). A local guard object there sets and clears it, so
// it also falls back to false when the dialog is left by an exception.
bool gSettingsOpen = false;

namespace {

// The settings section that holds almost everything this dialog reads and writes by key.
const QString kProgram = QStringLiteral("Program");
// A section of its own: its lines are the supplementary text shown on the "Texty" page.
const QString kText0834 = QStringLiteral("Text pro ČSN 73 0834 skupina I");

// The range is in place before Load() sets a value, and QSpinBox clamps what it is given. With
// edHistorie (10 to 9999) a stored 5 is shown as 10; since the snapshot is taken after that, the 5
// stays stored until the user moves the box.
QSpinBox *spin(QWidget *parent, const char *name, int min, int max)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, max);
    return s;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// The position of an item is what gets stored, so reordering or inserting items changes the
// meaning of values already saved. The first item is current after addItems().
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

QLineEdit *line(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

// Returns false when the statement cannot be prepared or run. An ID that matches no row is no
// failure in SQL: the result is then true and nothing has changed.
bool UpdateZdrojeAuthor(QSqlDatabase db, int id, const QString &name, const QString &phone, const QString &email,
                        int status)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("UPDATE Zdroje SET Name=?, Phone=?, Email=?, Status=? WHERE ID=?")))
        return false;
    // The placeholders are positional, so the values must be bound in the order of the statement,
    // with the ID of the WHERE clause last.
    q.addBindValue(name);
    q.addBindValue(phone);
    q.addBindValue(email);
    q.addBindValue(status);
    q.addBindValue(id);
    return q.exec();
}

// Brings a folder to the form used throughout the dialog, with a closing slash: "/data/vyp"
// becomes "/data/vyp/", and "/data/vyp/" is returned as it is. An empty text stays empty, since
// adding the slash would turn "no folder" into the root folder.
QString T_Nastaveni::FolderText(const QString &text)
{
    if (text.isEmpty() || text.endsWith(u'/'))
        return text;
    return text + u'/';
}

void T_Nastaveni::InsertMacro(QLineEdit *edit, const QString &macro)
{
    if (edit)
        edit->insert(macro); // replaces the selection, caret after the text
}

T_Nastaveni::T_Nastaveni(T_IniMain &settings, TNastaveniMain &main, ISettingsDatabase *db, QWidget *parent)
    : T_HelpDialog(parent), m_settings(settings), m_main(main), m_db(db)
{
    setObjectName(QStringLiteral("T_Nastaveni"));
    setWindowTitle(QStringLiteral("Nastavení parametrů"));
    // The dialog's own font serves as the default when no "Main" font has been stored.
    const FontSetting font = m_settings.ReadFont(QStringLiteral("Main"), FontSetting{this->font(), Qt::black, 1});
    setFont(font.font);

    auto *layout = new QVBoxLayout(this);
    pcNastaveni = new QTabWidget(this);
    pcNastaveni->setObjectName(QStringLiteral("pcNastaveni"));
    // The index of the current tab is stored as "Stránka" and used again by NastaveniProgramu(),
    // so the order of these five tabs belongs to the saved settings. The pages are created without
    // a parent; addTab() gives them one.
    pcNastaveni->addTab(pageProgram(), QStringLiteral("Program"));
    // Kept in a member because Load() has to find this tab again to hide it when no database is
    // open; the same goes for the database page below.
    m_sablona = pageSablona();
    pcNastaveni->addTab(m_sablona, QStringLiteral("Šablona"));
    pcNastaveni->addTab(pageTisk(), QStringLiteral("Tisk"));
    m_databaze = pageDatabaze();
    pcNastaveni->addTab(m_databaze, QStringLiteral("Databáze"));
    pcNastaveni->addTab(pageTexty(), QStringLiteral("Texty"));
    layout->addWidget(pcNastaveni);
    // Connected after the tabs are added, because adding the first one already emits
    // currentChanged. The lists are thus read when the user reaches the page, not while the dialog
    // is being built.
    connect(pcNastaveni, &QTabWidget::currentChanged, this, [this] {
        if (pcNastaveni->currentWidget() == m_databaze)
            refreshLists();
    });

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setDefault(true);
    QPushButton *storno = buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    storno->setObjectName(QStringLiteral("btStorno"));
    // OK goes through acceptChecked() rather than straight to accept(), so that a server address
    // that cannot be parsed keeps the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &T_Nastaveni::acceptChecked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool T_Nastaveni::eventFilter(QObject *watched, QEvent *event)
{
    // Return in a grid of the "Databáze" page belongs to the grid, not to the
    // dialog's OK: the dialog would close with the edit half made.
    if (event->type() == QEvent::KeyPress && (watched == grAutori->View() || watched == grSkryte->View())) {
        // Returning true ends the event here. Otherwise an unhandled Return would travel up to the
        // dialog and press its default button.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    // band() stores each edit's macro button in the property "makro"; a watched object without it,
    // such as a grid, yields null and is passed over. Moving from the left edit to the right one
    // first disables the shared button (FocusOut) and then enables it again (FocusIn).
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto *makro = watched->property("makro").value<QWidget *>())
            makro->setEnabled(event->type() == QEvent::FocusIn);
    }
    return T_HelpDialog::eventFilter(watched, event);
}

// The call of triggersOn() covers the ways out that pass through neither Apply() nor Cancel(), for
// example an exception thrown while the dialog runs. After either of them it does nothing.
T_Nastaveni::~T_Nastaveni()
{
    triggersOn();
    // The preview's pages go before the view that shows them.
    if (pvUvod)
        pvUvod->setDocument(nullptr);
    // Set while a connection test is still running. A QThread must not be deleted before it has
    // ended, so closing the dialog during a test blocks here until the worker returns.
    if (m_serverCheck) {
        // The check ends by its own timeout; its answer has nobody to go to.
        m_serverCheck->disconnect(this);
        m_serverCheck->wait();
        delete m_serverCheck;
    }
}

// The counterpart of the TriggerOff() at the end of Load(). Apply(), Cancel() and the destructor
// all call it; the flag makes the first call do the work and the later ones return without effect.
void T_Nastaveni::triggersOn()
{
    if (m_triggersOff && m_db) {
        // Cleared before the database is called, so that an exception from there does not make the
        // destructor repeat the calls.
        m_triggersOff = false;
        m_db->TriggerOn();
        // A construction switched back on in "Skryté položky" shows again.
        m_db->RefreshConstructions();
    }
}

// Builds an edit with a "..." button beside it and returns the edit alone. The row widget that
// holds both is attached as the property "row", and pageProgram() puts that row, not the edit,
// into its form. The flag templates marks the one folder whose change has to be reported through
// chSections.
QLineEdit *T_Nastaveni::folderEdit(QWidget *page, const QString &caption, bool templates)
{
    auto *row = new QWidget(page);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto *e = new QLineEdit(row);
    e->setMinimumWidth(380);
    auto *b = new QToolButton(row);
    b->setText(QStringLiteral("..."));
    b->setToolTip(caption);
    h->addWidget(e, 1);
    h->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, e, caption, templates] {
        // A caller may supply its own folder picker; the platform's dialog is used when pickFolder
        // is empty. Either way an empty result means cancel and leaves the edit untouched.
        const QString chosen = m_main.pickFolder
            ? m_main.pickFolder(caption, e->text())
            : QFileDialog::getExistingDirectory(this, caption, e->text());
        if (chosen.isEmpty())
            return;
        // setText() does not emit editingFinished, so the handler below would not add the slash to
        // a folder chosen here.
        const QString folder = FolderText(chosen);
        // Compared in normalized form and before the edit is overwritten. With "/sab/" in the
        // edit, choosing "/sab" gives "/sab/" again and does not count as a change.
        if (templates && folder != e->text())
            chSections = true;
        e->setText(folder);
    });
    // A folder typed by hand gets its closing slash when the edit is left or Return is pressed.
    connect(e, &QLineEdit::editingFinished, this, [e] { e->setText(FolderText(e->text())); });
    e->setProperty("row", QVariant::fromValue<QWidget *>(row));
    return e;
}

QWidget *T_Nastaveni::pageProgram()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    edWorkDir = folderEdit(page, QStringLiteral("Vyberte pracovní složku"), false);
    edWorkDir->setObjectName(QStringLiteral("edWorkDir"));
    edReportDir = folderEdit(page, QStringLiteral("Vyberte složku pro výsledky"), false);
    edReportDir->setObjectName(QStringLiteral("edReportDir"));
    edDirTemplate = folderEdit(page, QStringLiteral("Vyberte složku s šablonami"), true);
    edDirTemplate->setObjectName(QStringLiteral("edDirTemplate"));
    edDatabaseDir = folderEdit(page, QStringLiteral("Vyberte složku pro databáze"), false);
    edDatabaseDir->setObjectName(QStringLiteral("edDatabaseDir"));
    form->addRow(QStringLiteral("Pracovní složka:"), edWorkDir->property("row").value<QWidget *>());
    form->addRow(QStringLiteral("Složka pro výsledky:"), edReportDir->property("row").value<QWidget *>());
    form->addRow(QStringLiteral("Složka šablon:"), edDirTemplate->property("row").value<QWidget *>());
    form->addRow(QStringLiteral("Složka databází:"), edDatabaseDir->property("row").value<QWidget *>());

    auto *save = new QGroupBox(QStringLiteral(" Automatické ukládání "), page);
    auto *sl = new QFormLayout(save);
    edTimer = spin(save, "edTimer", 0, 999);
    sl->addRow(QStringLiteral("Interval [min.]"), edTimer);
    form->addRow(save);

    auto *sbFlat = new QPushButton(QStringLiteral("Změna fontu"), page);
    sbFlat->setObjectName(QStringLiteral("sbFlat"));
    connect(sbFlat, &QPushButton::clicked, this, [this] {
        // Kept simple: the font dialog of the platform.
        FontSetting f = m_settings.ReadFont(QStringLiteral("Main"));
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, f.font, this);
        if (!ok)
            return;
        f.font = chosen;
        // Written straight away, not in Apply(): Storno does not take a new font back.
        m_settings.WriteFont(QStringLiteral("Main"), f);
        ShowDialogMessage(windowTitle(), QStringLiteral("Změny se promítnou až po zavření a otevření úpravovaného souboru."), QString(), MB_OK | MB_ICONASTERISK);
    });
    form->addRow(sbFlat);

    auto *start = new QGroupBox(QStringLiteral(" Co udělat při spuštění programu: "), page);
    auto *stl = new QVBoxLayout(start);
    // The index, 0 to 3, is stored as "Spuštění".
    rgSpusteni = combo(start, "rgSpusteni",
                       {QStringLiteral("nabidnout výběr souboru"), QStringLiteral("otevřít poslední soubory"),
                        QStringLiteral("vytvořit nový soubor"), QStringLiteral("otevřít bez souboru")});
    stl->addWidget(rgSpusteni);
    form->addRow(start);

    Zdrzeni = spin(page, "Zdrzeni", 0, 600000);
    form->addRow(QStringLiteral("Zdržení nápovědy [ms=0.001s]:"), Zdrzeni);
    // The new delay takes effect while the user is still trying it out. Load() blocks this signal
    // when it fills the box, and Cancel() passes the earlier delay back through the same callback.
    connect(Zdrzeni, &QSpinBox::valueChanged, this, [this](int ms) {
        if (m_main.setHintDelay)
            m_main.setHintDelay(ms);
    });
    edHistorie = spin(page, "edHistorie", 10, 9999);
    form->addRow(QStringLiteral("Počet souborů v historii "), edHistorie);
    return page;
}

QWidget *T_Nastaveni::pageSablona()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    auto *form = new QFormLayout;
    row->addLayout(form);
    btEditUvod = new QPushButton(QStringLiteral("Změnit úvodní stránku"), page);
    btEditUvod->setObjectName(QStringLiteral("btEditUvod"));
    // Exceptions must not escape from a Qt slot, and openUvod() reports bad files by throwing, so
    // the bodies of both handlers run inside RunGuarded().
    connect(btEditUvod, &QPushButton::clicked, this, [this] { RunGuarded([this] { editUvod(false); }); });
    tbOpenUvod = new QToolButton(page);
    tbOpenUvod->setObjectName(QStringLiteral("tbOpenUvod"));
    tbOpenUvod->setText(QStringLiteral("Načíst..."));
    tbOpenUvod->setToolTip(QStringLiteral("Načíst úvodní stránku PBŘ"));
    connect(tbOpenUvod, &QToolButton::clicked, this, [this] { RunGuarded([this] { openUvod(); }); });
    auto *uvodButtons = new QHBoxLayout;
    uvodButtons->addWidget(btEditUvod);
    uvodButtons->addWidget(tbOpenUvod);
    uvodButtons->addStretch(1);
    form->addRow(uvodButtons);
    // Item 0 takes the style of the introduction page and item 1 that of the template. Load() sets
    // index -1, no selection, while no choice has been stored.
    cbVolbaStylu = combo(page, "cbVolbaStylu",
                         {QStringLiteral("použít styl úvodní stránky"), QStringLiteral("použít styl šablony")});
    form->addRow(cbVolbaStylu);
    cbSpojovatSloupce = check(page, "cbSpojovatSloupce", QStringLiteral("spojovat hodnoty ve sloupcích"));
    form->addRow(cbSpojovatSloupce);
    pvUvod = new PageView(page);
    pvUvod->setObjectName(QStringLiteral("pvUvod"));
    pvUvod->setToolTip(QStringLiteral("Úvodní stránka PBŘ"));
    pvUvod->setZoomMode(PageView::ZoomMode::FullPage);
    pvUvod->setMinimumSize(220, 300);
    row->addWidget(pvUvod, 1);
    return page;
}

// Reads the introduction page back from the database and shows it. Three objects depend on each
// other: the view shows m_uvodPages, which is built on *m_uvod. They are therefore released from
// the view downwards and set up again in the opposite order; replacing m_uvod first would leave
// the pages with a dead document.
void T_Nastaveni::loadUvodPreview()
{
    pvUvod->setDocument(nullptr);
    m_uvodPages.reset();
    m_uvod = std::make_unique<RichDocument>();
    // An empty stream, whether because no database is open or because no page is stored, skips the
    // loading and shows the new, empty document.
    const QByteArray stream = m_db && m_db->IsOpen() ? m_db->LoadUvod() : QByteArray();
    // A page that cannot be read shows an empty page; the stored one stays.
    if (!stream.isEmpty() && NativeFormat::Load(*m_uvod, stream) != LoadStatus::Ok)
        m_uvod = std::make_unique<RichDocument>();
    m_uvodPages = std::make_unique<PagedDocument>(*m_uvod);
    m_uvodPages->layout();
    pvUvod->setDocument(m_uvodPages.get());
}

// Each entry is a "key=value" text. editUvod() hands the list to the editor for the length of one
// edit and passes an empty list afterwards.
QStringList T_Nastaveni::UvodEditorOptions()
{
    return {QStringLiteral("MainFilter=Úvody Velodan (*.vdi)|*.vdi"), QStringLiteral("MainExt=vdi"),
            QStringLiteral("MainTitle=Úvod pro šablonu Velodan"), QStringLiteral("StylesFilter=Velodan styles (*.vds)|*.vds"),
            QStringLiteral("StylesExt=vds"), QStringLiteral("HideSections=1")};
}

// Lets the user edit the introduction page in a file, then stores the result in the database. The
// bytes before and after the editor decide whether anything was edited. With force, an unchanged
// file is stored as well: openUvod() needs this because it has already replaced the page, whose
// page setup and style must be taken over even if the user changes nothing in the editor.
void T_Nastaveni::editUvod(bool force)
{
    if (!m_db || !m_db->IsOpen() || !m_main.editTemplate)
        return;
    const QString file = m_db->UvodFile(QDir(edDirTemplate->text()).filePath(QStringLiteral("Velodan Office.vdi")));
    if (file.isEmpty())
        return;
    // A file that cannot be opened reads as empty, and an empty result after the editor counts as
    // "nothing to store" below.
    const auto read = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = read();
    // No style choice applies while the page itself is edited.
    m_settings.WriteInteger(kProgram, QStringLiteral("VolbaStylu"), -1);
    {
        // The editor's file options are those of introduction pages meanwhile.
        const auto restore = qScopeGuard([this] {
            if (m_main.editorOptions)
                m_main.editorOptions({});
            m_settings.WriteInteger(kProgram, QStringLiteral("VolbaStylu"), cbVolbaStylu->currentIndex());
        });
        if (m_main.editorOptions)
            m_main.editorOptions(UvodEditorOptions());
        m_main.editTemplate(file);
    }
    const QByteArray after = read();
    RichDocument edited;
    // The database keeps its page when the file is empty, when it is unchanged and not forced, or
    // when it does not load. This load also fills edited, which supplies the page setup and the
    // styles further down.
    if (after.isEmpty() || (after == before && !force) || NativeFormat::Load(edited, after) != LoadStatus::Ok) {
        QFile::remove(file);
        return;
    }
    // An edited page offers its style to the report.
    if (cbVolbaStylu->currentIndex() < 0)
        cbVolbaStylu->setCurrentIndex(0);
    cbVolbaStylu->setEnabled(true);
    // Must come before loadUvodPreview(), which reads the page from the database and not from the
    // file.
    m_db->StoreUvod(file);
    SavePageConfig(edited, kProgram);
    SaveStyle(edited.styles(), UvodStyleName());
    loadUvodPreview();
}

// Replaces the introduction page by a file the user picks and opens it in the editor. The file is
// loaded once as a test before anything is replaced, so a wrong file leaves the present page as it
// was and ends in an exception with a message.
void T_Nastaveni::openUvod()
{
    if (!m_db || !m_db->IsOpen())
        return;
    // As with the folders, a function supplied by the caller takes the place of the platform's
    // file dialog.
    const QString chosen = m_main.openUvodFile
                               ? m_main.openUvodFile()
                               : QFileDialog::getOpenFileName(this, QStringLiteral("Úvodní strana PBŘ"), edDirTemplate->text(),
                                                              QStringLiteral("Úvodní strany PBŘ Velodan (*.vdi)"));
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    RichDocument page;
    QFile source(chosen);
    if (!source.open(QIODevice::ReadOnly) || NativeFormat::Load(page, source.readAll()) != LoadStatus::Ok)
        throw Exception(QStringLiteral("Soubor \"%1\" není úvodní stránka PBŘ.").arg(QDir::toNativeSeparators(chosen)));
    source.close();
    const QString file = m_db->UvodFile(QDir(edDirTemplate->text()).filePath(QStringLiteral("Velodan Office.vdi")));
    if (file.isEmpty())
        return;
    // QFile::copy() refuses to overwrite, so an existing file has to go first.
    QFile::remove(file);
    if (!QFile::copy(chosen, file))
        throw Exception(QStringLiteral("Úvodní stránku \"%1\" nelze načíst.").arg(QDir::toNativeSeparators(chosen)));
    // The copy takes over the permissions of its source. A page picked from a read-only place
    // would otherwise give a file the editor cannot write.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Stored before the editor opens, so the chosen page is kept even when editUvod() returns
    // early because there is no template editor.
    m_db->StoreUvod(file);
    loadUvodPreview();
    editUvod(true);
}

QWidget *T_Nastaveni::pageTisk()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    cbMezivysledky = check(page, "cbMezivysledky", QStringLiteral("zobrazovat mezivýsledky"));
    AutoVystup = check(page, "AutoVystup", QStringLiteral("automaticky tisknout"));
    HiQ = check(page, "HiQ", QStringLiteral("formátovat tisky v úseku"));
    cbFullSPB = check(page, "cbFullSPB", QStringLiteral("tisknout celou tab. SPB"));
    cbTiskPnAn = check(page, "cbTiskPnAn", QStringLiteral("tisknout ve výstupu pn a an"));
    cbTiskCSN = check(page, "cbTiskCSN", QStringLiteral("tisknout ve výstupu použité normy"));
    cbTiskProg = check(page, "cbTiskProg", QStringLiteral("dodat do výstupu popis programu"));
    cbTiskEx = check(page, "cbTiskEx", QStringLiteral("rozšířené výstupy"));
    // Counts the grid rows. The eight check boxes take rows 0 to 7, which leaves 8, so the header
    // band goes to row 8 and the footer band to row 9. The margins stand beside the checks in
    // column 2, over rows 0 to 3.
    int row = 0;
    for (QCheckBox *c : {cbMezivysledky, AutoVystup, HiQ, cbFullSPB, cbTiskPnAn, cbTiskCSN, cbTiskProg, cbTiskEx})
        grid->addWidget(c, row++, 0, 1, 2);
    auto *margins = new QFormLayout;
    edTop = spin(page, "edTop", 0, 100);
    edBottom = spin(page, "edBottom", 0, 100);
    edLeft = spin(page, "edLeft", 0, 100);
    edRight = spin(page, "edRight", 0, 100);
    margins->addRow(QStringLiteral("Horní okraj [mm]:"), edTop);
    margins->addRow(QStringLiteral("Dolní okraj [mm]:"), edBottom);
    margins->addRow(QStringLiteral("Levý okraj [mm]:"), edLeft);
    margins->addRow(QStringLiteral("Pravý okraj [mm]:"), edRight);
    grid->addLayout(margins, 0, 2, 4, 1);

    // One menu serves both bands; it belongs to the dialog, and the handlers keep a pointer to it.
    auto *macros = new QMenu(this);
    // The first text of each pair goes into the edit exactly as written here; the second is its
    // tooltip. They contain Czech letters, hence fromUtf8() below where object names use
    // fromLatin1().
    const char *names[][2] = {{"{PROGRAM}", "Název a veze programu"},
                              {"{DATUM}", "Aktuální datum"},
                              {"{ČAS}", "Aktuální čas"},
                              {"{STRANA}", "Číslo stránky"},
                              {"{SOUBOR}", "Jméno aktuálního souboru"},
                              {"{FILENAME}", "Celé jméno aktuálního souboru včetně umístění na disku"}};
    for (const auto &m : names) {
        QAction *a = macros->addAction(QString::fromUtf8(m[0]));
        a->setToolTip(QString::fromUtf8(m[1]));
    }
    macros->setToolTipsVisible(true);

    // Builds one band: two edits, a slider and a macro button shared by the edits. The widgets are
    // handed back through references to the members, so the same code fills the header's and the
    // footer's. The handlers inside capture by value, because the locals of this call are gone by
    // the time a signal arrives.
    auto band = [&](const QString &caption, QLineEdit *&left, QLineEdit *&right, QSlider *&slider, const char *l,
                    const char *r, const char *s, const char *button) {
        auto *box = new QGroupBox(caption, page);
        auto *g = new QGridLayout(box);
        left = line(box, l);
        right = line(box, r);
        slider = new QSlider(Qt::Horizontal, box);
        slider->setObjectName(QString::fromLatin1(s));
        slider->setRange(0, 170);
        auto *makro = new QToolButton(box);
        makro->setObjectName(QString::fromLatin1(button));
        makro->setText(QStringLiteral("Makro"));
        makro->setEnabled(false);
        g->addWidget(left, 0, 0);
        g->addWidget(right, 0, 1);
        g->addWidget(makro, 0, 2);
        g->addWidget(slider, 1, 0, 1, 2);
        QLineEdit *edits[] = {left, right};
        // Enabled only while one of its edits has the focus; the button takes
        // no focus itself, so the edit keeps it while the menu is open.
        makro->setFocusPolicy(Qt::NoFocus);
        for (QLineEdit *e : edits) {
            e->setProperty("makro", QVariant::fromValue<QWidget *>(makro));
            e->installEventFilter(this);
        }
        connect(makro, &QToolButton::clicked, this, [this, makro, macros, edits] {
            // Picks the left edit if it has the focus or if its cursor was the last of the two to
            // move, and the right one in all other cases.
            QLineEdit *target = edits[0]->hasFocus() || edits[0]->property("last").toBool() ? edits[0] : edits[1];
            // exec() returns null when the menu is closed without a choice; nothing is inserted
            // then, but the focus still goes to the edit.
            if (QAction *a = macros->exec(makro->mapToGlobal(QPoint(0, makro->height()))))
                InsertMacro(target, a->text());
            target->setFocus();
        });
        // Moving the cursor in one edit marks it as "last" and clears the mark on its neighbour,
        // so at most one of the two carries it.
        for (QLineEdit *e : edits)
            connect(e, &QLineEdit::cursorPositionChanged, this, [edits, e] {
                for (QLineEdit *o : edits)
                    o->setProperty("last", o == e);
            });
        return box;
    };
    grid->addWidget(band(QStringLiteral(" Hlavička "), edHlavL, edHlavP, edHlav, "edHlavL", "edHlavP", "edHlav",
                         "sbMakroH"),
                    row++, 0, 1, 3);
    grid->addWidget(band(QStringLiteral(" Patička "), edPaticL, edPaticP, edPatic, "edPaticL", "edPaticP", "edPatic",
                         "sbMakroP"),
                    row++, 0, 1, 3);
    return page;
}

// Returns a tab widget, not a plain page: the settings, the authors, the hidden items and the
// update log are sub-pages of the one "Databáze" tab.
QWidget *T_Nastaveni::pageDatabaze()
{
    auto *tabs = new QTabWidget;
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    edIDautora = line(page, "edIDautora");
    // Apply() reads the author's ID back out of this text to know which row to write, so it must
    // not be editable.
    edIDautora->setReadOnly(true);
    edName = line(page, "edName");
    edPhone = line(page, "edPhone");
    edEmail = line(page, "edEmail");
    // The index doubles as the author's Status: Apply() passes it to WriteAuthor(), and the texts
    // given to the "Status" column of grAutori below follow the same order of 0, 1, 2.
    cbUpravy = combo(page, "cbUpravy", {QStringLiteral("nikomu"), QStringLiteral("všem"),
                                        QStringLiteral("jen certifikovaným")});
    cbRunUpdate = combo(page, "cbRunUpdate", {QStringLiteral("automaticky v intervalu"), QStringLiteral("ručně"),
                                              QStringLiteral("zakázat")});
    edInterval = spin(page, "edInterval", 0, 100000);
    edInterval->setSingleStep(10);
    edInterval->setSuffix(QStringLiteral(" min."));
    cbTypUpdate = combo(page, "cbTypUpdate", {QStringLiteral("úplná aktualizace"), QStringLiteral("rychlá aktualizace")});
    cbComunity = combo(page, "cbComunity", {QStringLiteral("přispívat automaticky"), QStringLiteral("přispívat ručně"),
                                            QStringLiteral("zakázat přispívání")});
    cbNewAuthor = combo(page, "cbNewAuthor", {QStringLiteral("povolit všechny"), QStringLiteral("povolit certifikované"),
                                              QStringLiteral("zakázat")});
    form->addRow(QStringLiteral("Identifikátor autora:"), edIDautora);
    form->addRow(QStringLiteral("Jméno autora:"), edName);
    form->addRow(QStringLiteral("Telefon na autora:"), edPhone);
    form->addRow(QStringLiteral("E-mail na autora:"), edEmail);
    form->addRow(QStringLiteral("Povolit úpravy:"), cbUpravy);
    auto *update = new QHBoxLayout;
    update->addWidget(cbRunUpdate, 1);
    update->addWidget(edInterval);
    form->addRow(QStringLiteral("Aktualizace databáze:"), update);
    form->addRow(QStringLiteral("Typ aktualizace:"), cbTypUpdate);
    form->addRow(QStringLiteral("Komunitní databáze:"), cbComunity);
    form->addRow(QStringLiteral("Nové autory:"), cbNewAuthor);
    form->addRow(serverBox(page));
    btOprava = new QPushButton(QStringLiteral("Oprava dat..."), page);
    btOprava->setObjectName(QStringLiteral("btOprava"));
    // Hidden until Load() finds that the database reports missing records.
    btOprava->setVisible(false);
    connect(btOprava, &QPushButton::clicked, this, &T_Nastaveni::runRepair);
    form->addRow(btOprava);
    for (QComboBox *c : {cbRunUpdate, cbComunity})
        connect(c, &QComboBox::currentIndexChanged, this, &T_Nastaveni::UpdateEnabling);
    // textEdited, unlike textChanged, is not emitted by setText(), so filling the edits in Load()
    // does not mark the author as changed. The signal activated of cbUpravy below is chosen for
    // the same reason.
    for (QLineEdit *e : {edName, edPhone, edEmail})
        connect(e, &QLineEdit::textEdited, this, [this] { dbChange = true; });
    connect(cbUpravy, &QComboBox::activated, this, [this] { dbChange = true; });
    tabs->addTab(page, QStringLiteral("Nastavení"));
    grAutori = new TDbGrid;
    grAutori->setObjectName(QStringLiteral("grAutori"));
    grAutori->SetColumn(QStringLiteral("ID"), QStringLiteral("Identifikace"));
    grAutori->SetColumn(QStringLiteral("Certifikovany"), QStringLiteral("Certifikace"));
    grAutori->SetColumn(QStringLiteral("Aktivni"), QStringLiteral("Aktivní"));
    grAutori->SetColumn(QStringLiteral("Name"), QStringLiteral("Jméno"));
    grAutori->SetColumn(QStringLiteral("Status"), QStringLiteral("Úpravy"));
    grAutori->SetColumn(QStringLiteral("Email"), QStringLiteral("E-mail"));
    grAutori->SetColumn(QStringLiteral("Phone"), QStringLiteral("Telefon"));
    grAutori->SetCheckColumn(QStringLiteral("Certifikovany"));
    grAutori->SetCheckColumn(QStringLiteral("Aktivni"));
    grAutori->SetEditableFields({QStringLiteral("Aktivni")});
    grAutori->SetValueTexts(QStringLiteral("Status"), {QStringLiteral("zakázány"), QStringLiteral("všichni"),
                                                      QStringLiteral("jen certifikovaní")});
    grAutori->SetDefaultSort(QStringLiteral("ID"));
    grAutori->SetDeleteVisible(false);
    tabs->addTab(grAutori, QStringLiteral("Autoři"));
    grSkryte = new TDbGrid;
    grSkryte->setObjectName(QStringLiteral("grSkryte"));
    grSkryte->SetColumn(QStringLiteral("Aktivni"), QStringLiteral("Aktivní"));
    grSkryte->SetColumn(QStringLiteral("FullNazev"), QStringLiteral("Název"));
    grSkryte->SetColumn(QStringLiteral("FullOdolnost"), QStringLiteral("Odolnost"));
    grSkryte->SetColumn(QStringLiteral("FullVlastnosti"), QStringLiteral("Vlastnosti"));
    grSkryte->SetColumn(QStringLiteral("Zdroj"), QStringLiteral("Zdroj"));
    grSkryte->SetCheckColumn(QStringLiteral("Aktivni"));
    grSkryte->SetEditableFields({QStringLiteral("Aktivni")});
    grSkryte->SetDeleteVisible(false);
    tabs->addTab(grSkryte, QStringLiteral("Skryté položky"));
    // Lets eventFilter() catch Return on the grids' views, which are the widgets that receive the
    // keys.
    grAutori->View()->installEventFilter(this);
    grSkryte->View()->installEventFilter(this);
    mmLog = new QPlainTextEdit;
    mmLog->setObjectName(QStringLiteral("mmLog"));
    mmLog->setReadOnly(true);
    tabs->addTab(mmLog, QStringLiteral("Průběh aktualizace"));
    // Runs end while the dialog is open (the repair starts one): the log is
    // read again whenever its page is shown.
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        if (m_databazeTabs && m_databazeTabs->currentWidget() == mmLog && m_db && m_db->IsOpen())
            mmLog->setPlainText(m_db->Log().join(u'\n'));
    });
    m_databazeTabs = tabs;
    return tabs;
}

namespace {
// Shows only the fields the page names: every other column of the table
// stays out of the grid and of its column chooser.
void showOnly(TDbGrid *grid, tLiteDataSet *dataSet, const QStringList &fields)
{
    // The hiding is set up before the data set is attached. Names are compared without regard to
    // case, as the table may spell a column differently from the list here.
    for (const QString &f : dataSet->FieldNames())
        if (!fields.contains(f, Qt::CaseInsensitive))
            grid->SetColumn(f, f, TDbGrid::ckNever);
    grid->SetDataSet(dataSet);
    // In the page's order, whatever the table's.
    QHeaderView *header = grid->View()->horizontalHeader();
    // moveSection() works with visual positions, hence visualIndex(). After step i the first i + 1
    // places are final, as later moves come from further right. With the table order Name, ID,
    // Aktivni and the wanted order ID, Aktivni, Name: step 0 gives ID, Name, Aktivni, step 1 gives
    // ID, Aktivni, Name, and step 2 moves nothing. A field the grid does not have is skipped.
    for (int i = 0; i < fields.size(); ++i) {
        const int column = grid->ColumnOf(fields[i]);
        if (column >= 0)
            header->moveSection(header->visualIndex(column), i);
    }
}
} // namespace

QWidget *T_Nastaveni::serverBox(QWidget *page)
{
    auto *box = new QGroupBox(QStringLiteral(" Server aktualizace "), page);
    auto *form = new QFormLayout(box);
    edServer = line(box, "edServer");
    edServer->setPlaceholderText(QStringLiteral("server.kancelar.cz:8080"));
    edServer->setToolTip(QStringLiteral("Adresa a port serveru vdsyncd; „https://“ na začátku pro šifrované spojení."));
    edToken = line(box, "edToken");
    // The token opens the office's database: never shown in full.
    edToken->setEchoMode(QLineEdit::Password);
    btTestServer = new QPushButton(QStringLiteral("Vyzkoušet spojení"), box);
    btTestServer->setObjectName(QStringLiteral("btTestServer"));
    lbTestServer = new QLabel(box);
    lbTestServer->setObjectName(QStringLiteral("lbTestServer"));
    lbTestServer->setWordWrap(true);
    lbTestServer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("Adresa serveru:"), edServer);
    form->addRow(QStringLiteral("Přístupový klíč:"), edToken);
    // The answer takes a row of its own, with room for two lines from the
    // start: the page is laid out before any answer, and a message that
    // wrapped later was cut off at the box's edge.
    lbTestServer->setMinimumHeight(2 * lbTestServer->fontMetrics().lineSpacing() + 2);
    lbTestServer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *check = new QHBoxLayout;
    check->addWidget(btTestServer);
    check->addStretch(1);
    form->addRow(check);
    form->addRow(lbTestServer);
    lbServerOff = new QLabel(QStringLiteral("Synchronizace se serverem je vypnutá, dokud nezadáte adresu serveru "
                                            "a přístupový klíč."),
                             box);
    lbServerOff->setObjectName(QStringLiteral("lbServerOff"));
    lbServerOff->setWordWrap(true);
    form->addRow(lbServerOff);
    connect(btTestServer, &QPushButton::clicked, this, &T_Nastaveni::testServer);
    // Two signals with different reach. textEdited means the user typed: the address is to be
    // saved and the result of an earlier test no longer applies. textChanged also follows Load()'s
    // setText() and keeps the "switched off" note in step with the fields.
    for (QLineEdit *e : {edServer, edToken}) {
        connect(e, &QLineEdit::textEdited, this, [this] {
            serverChange = true;
            lbTestServer->clear();
        });
        connect(e, &QLineEdit::textChanged, this, &T_Nastaveni::updateServerNote);
    }
    return box;
}

// Both values are needed, and blanks do not count: an address with a token of three spaces is
// still incomplete.
bool T_Nastaveni::ServerIncomplete(const QString &address, const QString &token)
{
    // The shipped host is only a placeholder: without a token nobody is
    // reached.
    return address.trimmed().isEmpty() || token.trimmed().isEmpty();
}

void T_Nastaveni::updateServerNote()
{
    lbServerOff->setVisible(ServerIncomplete(edServer->text(), edToken->text()));
}

// Tests the address and token as they stand in the fields, saved or not. CheckServer() runs on a
// thread of its own so that the dialog keeps responding; its answer comes back through the
// finished handler.
void T_Nastaveni::testServer()
{
    // One test at a time: the pointer is non-null from here until the finished handler or the
    // destructor has disposed of the thread.
    if (m_serverCheck)
        return;
    btTestServer->setEnabled(false);
    lbTestServer->setText(QStringLiteral("Zkouším spojení…"));
    // Shared by the worker and the handler, so the result lives as long as either still holds it,
    // even if the dialog has dropped its handler.
    auto result = std::make_shared<tServerCheck>();
    // Copied here because widgets may be used from the GUI thread alone; the worker sees nothing
    // but these strings.
    const QString address = edServer->text(), token = edToken->text();
    m_serverCheck = QThread::create([result, address, token] { *result = CheckServer(address, token); });
    // With the dialog as context object the handler runs in the GUI thread and may touch the
    // widgets.
    connect(m_serverCheck, &QThread::finished, this, [this, result] {
        // finished is emitted shortly before the thread has really ended; deleting it without
        // waiting could destroy a running thread.
        m_serverCheck->wait();
        delete m_serverCheck;
        m_serverCheck = nullptr;
        btTestServer->setEnabled(true);
        lbTestServer->setText(result->message);
        // An empty style sheet removes the red left by an earlier failure or by acceptChecked().
        lbTestServer->setStyleSheet(result->ok ? QString() : QStringLiteral("color: #b00000"));
    });
    m_serverCheck->start();
}

void T_Nastaveni::acceptChecked()
{
    // The address is checked only if the user edited the server fields, so an old entry does not
    // stop someone who came to change something else.
    if (serverChange && m_db && m_db->IsOpen()) {
        tServerAddress address;
        QString error;
        if (!ParseServerAddress(edServer->text(), address, error)) {
            // Brings the field with the error into view first: the "Databáze" tab, then its first
            // sub-page, then the focus. Returning without accept() keeps the dialog open with all
            // entries.
            pcNastaveni->setCurrentWidget(m_databaze);
            m_databazeTabs->setCurrentIndex(0);
            lbTestServer->setText(error);
            lbTestServer->setStyleSheet(QStringLiteral("color: #b00000"));
            edServer->setFocus();
            return;
        }
    }
    accept();
}

// Runs when the "Databáze" page becomes current, and from Load() when it already is.
void T_Nastaveni::refreshLists()
{
    if (!m_db || !m_db->IsOpen())
        return;
    m_db->RefreshLists();
    tLiteDataSet *authors = m_db->Authors();
    // The columns are arranged only for a data set the grid does not show yet. On later visits the
    // same data set comes back, and the order the user gave the columns is left alone.
    if (authors && grAutori->DataSet() != authors)
        showOnly(grAutori, authors,
                 {QStringLiteral("ID"), QStringLiteral("Certifikovany"), QStringLiteral("Aktivni"),
                  QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("Email"),
                  QStringLiteral("Phone")});
    tLiteDataSet *hidden = m_db->HiddenConstructions();
    if (hidden && grSkryte->DataSet() != hidden)
        showOnly(grSkryte, hidden,
                 {QStringLiteral("Aktivni"), QStringLiteral("FullNazev"), QStringLiteral("FullOdolnost"),
                  QStringLiteral("FullVlastnosti"), QStringLiteral("Zdroj")});
}

void T_Nastaveni::runRepair()
{
    if (!m_db)
        return;
    // "No" is the default button, and every answer other than yes leaves the data untouched.
    if (ShowDialogMessage(QStringLiteral("Potvrzení"),
                          QStringLiteral("Opravdu chcete spustit opravu dat?\r\nNásledná aktualizace databáze může "
                                         "trvat několik minut."),
                          QString(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
        != mrYes)
        return;
    ShowProgressText(QStringLiteral("Oprava databáze..."));
    // The destructor takes the progress text down at the end of the function, also when
    // RunRepair() throws.
    struct Hide {
        ~Hide() { HideProgressText(); }
    } hide;
    m_db->RunRepair();
    mmLog->setPlainText(m_db->Log().join(u'\n'));
}

QWidget *T_Nastaveni::pageTexty()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->addWidget(new QLabel(QStringLiteral("Doplňující text pro ČSN 73 0834 - skupina I:"), page));
    mmText0834 = new QPlainTextEdit(page);
    mmText0834->setObjectName(QStringLiteral("mmText0834"));
    v->addWidget(mmText0834);
    return page;
}

// Derives which controls are usable from cbRunUpdate and cbComunity. With updates "ručně" (1) and
// contributions "zakázat přispívání" (2), the interval and cbUpravy are off, while the update
// type, cbComunity and cbNewAuthor are on. With updates "zakázat" (2) all five dependent controls
// are off.
void T_Nastaveni::UpdateEnabling()
{
    edInterval->setEnabled(cbRunUpdate->currentIndex() == 0);
    const bool updating = cbRunUpdate->currentIndex() != 2;
    cbTypUpdate->setEnabled(updating);
    cbComunity->setEnabled(updating);
    // Relies on cbComunity having been enabled or disabled just above; the order of these lines
    // matters.
    cbUpravy->setEnabled(cbComunity->isEnabled() && (cbComunity->currentIndex() == 0 || cbComunity->currentIndex() == 1));
    cbNewAuthor->setEnabled(cbComunity->isEnabled());
}

// Fills every page, then records the starting point for Apply(). Values the main window holds come
// from m_main, the others from the "Program" section with a default, and the database page from
// the database. The snapshot has to be the last step, after the controls have clamped what they
// were given.
void T_Nastaveni::Load()
{
    // The keys contain Czech letters, such as "Spuštění", so they are converted from UTF-8.
    auto rs = [this](const char *key, const QString &def) {
        return m_settings.ReadString(kProgram, QString::fromUtf8(key), def);
    };
    auto ri = [this](const char *key, int def) { return m_settings.ReadInteger(kProgram, QString::fromUtf8(key), def); };
    auto rb = [this](const char *key, bool def) { return m_settings.ReadBool(kProgram, QString::fromUtf8(key), def); };

    edWorkDir->setText(m_main.WorkDir);
    edReportDir->setText(m_main.ReportDir);
    edDirTemplate->setText(m_main.TemplateDir);
    edDatabaseDir->setText(m_main.DatabaseDir);
    edTimer->setValue(m_main.AutoSave);
    // An index outside the list is brought back into it: a stored 7 selects item 3.
    rgSpusteni->setCurrentIndex(qBound(0, ri("Spuštění", 0), 3));
    // Kept so that Cancel() can undo the delays tried out in the box.
    m_hintDelayRead = m_main.HintDelay;
    {
        // Without the blocker, filling the box would call setHintDelay as though the user had
        // changed it.
        QSignalBlocker b(Zdrzeni);
        Zdrzeni->setValue(m_main.HintDelay);
    }
    edHistorie->setValue(ri("MaxHistorie", 15));
    m_volbaRead = ri("VolbaStylu", -1);
    // A negative value means no choice: nothing selected and, below, the combo disabled. Anything
    // above 1 selects item 1.
    cbVolbaStylu->setCurrentIndex(m_volbaRead < 0 ? -1 : qMin(m_volbaRead, 1));
    cbVolbaStylu->setEnabled(m_volbaRead >= 0);
    cbSpojovatSloupce->setChecked(rb("Spojovat", true));
    btEditUvod->setEnabled(m_db && m_db->IsOpen() && m_main.editTemplate);
    if (m_db && m_db->IsOpen())
        loadUvodPreview();

    cbMezivysledky->setChecked(m_main.Mezivysledky);
    AutoVystup->setChecked(rb("AutoTisk", true));
    HiQ->setChecked(rb("PrintHQ", true));
    cbFullSPB->setChecked(m_main.FullSPB);
    cbTiskPnAn->setChecked(m_main.TiskPnAn);
    cbTiskCSN->setChecked(m_main.TiskCSN);
    cbTiskProg->setChecked(m_main.TiskProg);
    cbTiskEx->setChecked(m_main.TiskEx);
    edTop->setValue(ri("HorniOkraj", 15));
    edBottom->setValue(ri("DolniOkraj", 20));
    edLeft->setValue(ri("LevyOkraj", 15));
    edRight->setValue(ri("PravyOkraj", 10));
    edHlavL->setText(rs("HlavickaL", QStringLiteral("Požární zpráva")));
    edHlavP->setText(rs("HlavickaP", QStringLiteral("Velodan")));
    edHlav->setValue(ri("Hlavicka", 150));
    edPaticL->setText(rs("PatickaL", QStringLiteral("Str. {STRANA}")));
    edPaticP->setText(rs("PatickaP", QStringLiteral("vypočteno {PROGRAM}, {DATUM} v {ČAS}")));
    edPatic->setValue(ri("Paticka", 40));
    // A text longer than its field is read from its start, not its end.
    for (QLineEdit *e : {edHlavL, edHlavP, edPaticL, edPaticP})
        e->setCursorPosition(0);

    QStringList text;
    m_settings.ReadStrings(kText0834, text);
    if (text.isEmpty())
        text = m_main.DefaultText0834;
    mmText0834->setPlainText(text.join(u'\n'));
    // setPlainText() is not an edit by the user. Apply() writes the text only when the document is
    // modified, so the default text is not stored just because it was shown.
    mmText0834->document()->setModified(false);

    const bool open = m_db && m_db->IsOpen();
    pcNastaveni->setTabVisible(pcNastaveni->indexOf(m_sablona), open);
    pcNastaveni->setTabVisible(pcNastaveni->indexOf(m_databaze), open);
    if (open) {
        const int id = m_db->Author();
        edIDautora->setText(QString::number(id));
        QString name, phone, email;
        int status = 0;
        // When the author's row cannot be read the name, phone and e-mail are not filled, and
        // status stays 0 as the default for "EditDB" below.
        if (m_db->ReadAuthor(id, name, phone, email, status)) {
            edName->setText(name);
            edPhone->setText(phone);
            edEmail->setText(email);
        }
        // The database keeps its settings as text. A value that is missing or is not a number
        // gives the default: "abc" for "RunUpdate" yields 0.
        auto cfg = [this](const char *key, int def) {
            bool ok = false;
            const int v = m_db->ReadConfig(QString::fromLatin1(key), QString::number(def)).toInt(&ok);
            return ok ? v : def;
        };
        // Falls back to the author's own status: with no "EditDB" stored and status 2, "jen
        // certifikovaným" is shown.
        cbUpravy->setCurrentIndex(qBound(0, cfg("EditDB", status), 2));
        cbRunUpdate->setCurrentIndex(qBound(0, cfg("RunUpdate", 0), 2));
        edInterval->setValue(cfg("Interval", tSyncSchedule::kDefaultIntervalMinutes));
        cbTypUpdate->setCurrentIndex(qBound(0, cfg("TypUpdate", 0), 1));
        cbComunity->setCurrentIndex(qBound(0, cfg("Comunity", 0), 2));
        cbNewAuthor->setCurrentIndex(qBound(0, cfg("NewAuthor", 0), 2));
        const tServerSetup server = ReadServerSetup(m_main.ServerSettings);
        edServer->setText(server.address);
        edToken->setText(server.token);
        updateServerNote();
        lbTestServer->clear();
        serverChange = false;
        mmLog->setPlainText(m_db->Log().join(u'\n'));
        const int missing = m_db->MissingRecords();
        btOprava->setVisible(missing > 0);
        btOprava->setToolTip(QStringLiteral("Chybí: %1 záznamů").arg(missing));
        if (pcNastaveni->currentWidget() == m_databaze)
            refreshLists();
        m_databazeTabs->setCurrentIndex(0);
        // Called explicitly, because setting a combo to the index it already has emits no signal.
        UpdateEnabling();
        // The last thing done to the database here. From now on triggersOn() is owed, and
        // m_triggersOff records that debt.
        m_db->TriggerOff();
        m_triggersOff = true;
    }
    dbChange = false;
    chSections = false;
    m_shownAtLoad = shownSettings();
}

// Collects the values on show by the key they are stored under. Load() and Apply() both call it,
// and a difference between the two results is what gets written. A plain key belongs to the
// "Program" section, one starting with "UserConfig/" to the database. The type of each value
// matters too, as Apply() chooses the write method by it.
QHash<QString, QVariant> T_Nastaveni::shownSettings() const
{
    QHash<QString, QVariant> v;
    v.insert(QStringLiteral("AutoTisk"), AutoVystup->isChecked());
    v.insert(QStringLiteral("PrintHQ"), HiQ->isChecked());
    v.insert(QStringLiteral("Spuštění"), rgSpusteni->currentIndex());
    v.insert(QStringLiteral("HideHintPause"), Zdrzeni->value());
    v.insert(QStringLiteral("HlavickaL"), edHlavL->text());
    v.insert(QStringLiteral("HlavickaP"), edHlavP->text());
    v.insert(QStringLiteral("Hlavicka"), edHlav->value());
    v.insert(QStringLiteral("PatickaL"), edPaticL->text());
    v.insert(QStringLiteral("PatickaP"), edPaticP->text());
    v.insert(QStringLiteral("Paticka"), edPatic->value());
    // Normalized, so that a missing closing slash does not look like a changed folder.
    v.insert(QStringLiteral("TemplateDir"), FolderText(edDirTemplate->text()));
    v.insert(QStringLiteral("DatabaseDir"), FolderText(edDatabaseDir->text()));
    v.insert(QStringLiteral("MaxHistorie"), edHistorie->value());
    v.insert(QStringLiteral("VolbaStylu"), cbVolbaStylu->currentIndex());
    v.insert(QStringLiteral("LevyOkraj"), edLeft->value());
    v.insert(QStringLiteral("PravyOkraj"), edRight->value());
    v.insert(QStringLiteral("HorniOkraj"), edTop->value());
    v.insert(QStringLiteral("DolniOkraj"), edBottom->value());
    v.insert(QStringLiteral("Spojovat"), cbSpojovatSloupce->isChecked());
    if (m_db && m_db->IsOpen()) {
        const QString u = QStringLiteral("UserConfig/");
        // The author's row is mirrored by "Admin", "Phone" and "Email", the
        // settings "Konfigurace programu..." shows as the administrator's;
        // the user's own short name ("Name") is not shown here.
        v.insert(u + QStringLiteral("Admin"), edName->text());
        v.insert(u + QStringLiteral("Phone"), edPhone->text());
        v.insert(u + QStringLiteral("Email"), edEmail->text());
        v.insert(u + QStringLiteral("EditDB"), cbUpravy->currentIndex());
        v.insert(u + QStringLiteral("RunUpdate"), cbRunUpdate->currentIndex());
        v.insert(u + QStringLiteral("TypUpdate"), cbTypUpdate->currentIndex());
        v.insert(u + QStringLiteral("Comunity"), cbComunity->currentIndex());
        v.insert(u + QStringLiteral("NewAuthor"), cbNewAuthor->currentIndex());
        v.insert(u + QStringLiteral("Interval"), edInterval->value());
    }
    return v;
}

// Stores everything after OK. Values go to three places: the database, the settings, and m_main,
// which is then handed to the main window's apply callback.
void T_Nastaveni::Apply()
{
    const bool open = m_db && m_db->IsOpen();
    // Comes first, so that the writes to the database below run with its triggers on again.
    triggersOn();
    const QHash<QString, QVariant> shown = shownSettings();
    const auto changed = [this, &shown](const QString &key) { return shown.value(key) != m_shownAtLoad.value(key); };
    if (open) {
        const int id = edIDautora->text().toInt();
        if (dbChange)
            m_db->WriteAuthor(id, edName->text(), edPhone->text(), edEmail->text(), cbUpravy->currentIndex());
        const QString u = QStringLiteral("UserConfig/");
        // Takes the database's keys out of the snapshot and cuts off the prefix of 11 characters:
        // "UserConfig/EditDB" is written as "EditDB".
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            if (it.key().startsWith(u) && changed(it.key()))
                m_db->WriteConfig(it.key().mid(u.size()), it.value().toString());
        QString error;
        if (serverChange)
            WriteServerSetup(m_main.ServerSettings, {edServer->text(), edToken->text()}, error);
    }
    // Starts from a copy, so the callbacks and the fields this dialog does not show keep their
    // values.
    TNastaveniMain edited = m_main;
    edited.WorkDir = FolderText(edWorkDir->text());
    edited.ReportDir = FolderText(edReportDir->text());
    edited.TemplateDir = FolderText(edDirTemplate->text());
    edited.DatabaseDir = FolderText(edDatabaseDir->text());
    edited.AutoSave = edTimer->value();

    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        // Keys with a slash are the database's and were dealt with above.
        if (it.key().contains(u'/') || !changed(it.key()))
            continue;
        if (it.value().typeId() == QMetaType::Bool)
            m_settings.WriteBool(kProgram, it.key(), it.value().toBool());
        else if (it.value().typeId() == QMetaType::Int)
            m_settings.WriteInteger(kProgram, it.key(), it.value().toInt());
        else
            m_settings.WriteString(kProgram, it.key(), it.value().toString());
    }
    // Compared with the value read from the settings. An introduction page edited for the first
    // time moves the combo from -1 to 0 and therefore counts as a style change.
    const bool styleChanged = cbVolbaStylu->currentIndex() != m_volbaRead;
    if (mmText0834->document()->isModified())
        m_settings.WriteStrings(kText0834, mmText0834->toPlainText().split(u'\n'));

    // Must be worked out while m_main still holds the old values; a few lines below it is
    // overwritten.
    const bool mezivysledkyChanged = cbMezivysledky->isChecked() != m_main.Mezivysledky;
    edited.Mezivysledky = cbMezivysledky->isChecked();
    edited.TiskCSN = cbTiskCSN->isChecked();
    edited.TiskPnAn = cbTiskPnAn->isChecked();
    edited.TiskProg = cbTiskProg->isChecked();
    edited.TiskEx = cbTiskEx->isChecked();
    edited.FullSPB = cbFullSPB->isChecked();
    edited.HintDelay = Zdrzeni->value();
    m_main = edited;
    if (m_main.apply)
        m_main.apply(m_main, chSections, styleChanged, mezivysledkyChanged);
    // Comes after the configuration has been written, so a changed interval is already stored when
    // the timer starts again.
    if (open)
        m_db->RestartUpdateTimer();
}

// Undoes what the dialog changed while it was open: the hint delay on trial and the triggers
// switched off. The font and the introduction page were stored when they were changed and stay.
void T_Nastaveni::Cancel()
{
    if (m_main.setHintDelay)
        m_main.setHintDelay(m_hintDelayRead);
    triggersOn();
}

bool T_Nastaveni::Execute()
{
    Load();
    const bool ok = exec() == QDialog::Accepted;
    if (ok)
        Apply();
    else
        Cancel();
    return ok;
}

bool NastaveniProgramu(T_IniMain &settings, TNastaveniMain &main, ISettingsDatabase *db, QWidget *parent)
{
    // The three locals are destroyed in reverse order: storePage reads the current tab while the
    // dialog still exists, then the dialog goes, and gSettingsOpen turns false last.
    struct Open {
        Open() { gSettingsOpen = true; }
        ~Open() { gSettingsOpen = false; }
    } open;
    T_Nastaveni d(settings, main, db, parent);
    // The limit 4 is the index of the last of the five tabs; a stored 9 opens "Texty". The page is
    // chosen before Load() runs, which then refreshes the lists itself if this is the database
    // page.
    d.pcNastaveni->setCurrentIndex(qBound(0, settings.ReadInteger(kProgram, QStringLiteral("Stránka"), 0), 4));
    if (!d.pcNastaveni->isTabVisible(d.pcNastaveni->currentIndex()))
        d.pcNastaveni->setCurrentIndex(0);
    struct StorePage {
        T_IniMain &s;
        T_Nastaveni &d;
        // Being a destructor, this remembers the page after OK, after Storno and when an exception
        // ends the dialog.
        ~StorePage() { s.WriteInteger(kProgram, QStringLiteral("Stránka"), d.pcNastaveni->currentIndex()); }
    } storePage{settings, d};
    return d.Execute();
}
