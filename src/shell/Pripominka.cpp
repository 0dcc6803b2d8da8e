/*
 * Edits the user's notes in a dialog and moves them between the settings and files. The
 * constructor loads Notes from the settings and the destructor writes them back, so the import and
 * export functions work on a dialog object that is never shown. ShowNote() copies a note into the
 * boxes, edits only set fZmena, and SaveNote() carries the boxes back into Notes. The index in the
 * title combo equals the index in Notes.Items, and LastIndex is the note the boxes belong to.
 * Entry 0 serves for writing a new note and must exist after each load.
 */
#include "Pripominka.h"

#include "IniMain.h"
#include "ShowDialog.h"
#include "TextCodec.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>

namespace {

const QString kSection = QStringLiteral("Připomínky");
const QString kProgram = QStringLiteral("Program");
const QString kFilter = QStringLiteral("Soubory s poznámkami (*.Pzn);;Všechny soubory (*)");

} // namespace

T_Pripominka::T_Pripominka(T_IniMain &settings, const QString &verze, QWidget *parent, TAsk ask)
    : QDialog(parent), m_settings(settings), m_ask(std::move(ask))
{
    setObjectName(QStringLiteral("T_Pripominka"));
    setWindowTitle(QStringLiteral("Poznámky k programu"));
    setStyleSheet(QStringLiteral("T_Pripominka { background: #ffff80; }"));
    // The version is the part of the program version text after its first blank.
    const int blank = verze.indexOf(u' ');
    // "Prog 1.2 beta" gives "1.2 beta"; a text without a blank is taken whole.
    m_verze = blank >= 0 ? verze.mid(blank + 1) : verze;

    auto *grid = new QGridLayout(this);
    Popis = new QComboBox(this);
    Popis->setObjectName(QStringLiteral("Popis"));
    Popis->setEditable(true);
    // Enter must not add the typed title as an item, or the combo's indexes would no longer match
    // Notes.Items.
    Popis->setInsertPolicy(QComboBox::NoInsert);
    Popis->setMaxVisibleItems(14);
    Popis->setToolTip(QStringLiteral("Vložte krátký popis vaší připomínky k programu"));
    grid->addWidget(Popis, 0, 0, 1, 3);
    Obsah = new QPlainTextEdit(this);
    Obsah->setObjectName(QStringLiteral("Obsah"));
    Obsah->setToolTip(QStringLiteral("Zde můžete svou připomínku rozvést"));
    Obsah->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(Obsah, 1, 0, 1, 3);
    Datum = new QLabel(this);
    Datum->setObjectName(QStringLiteral("Datum"));
    grid->addWidget(Datum, 2, 0, 1, 3);
    Hotovo = new QCheckBox(QStringLiteral("&vyřešeno"), this);
    Hotovo->setObjectName(QStringLiteral("Hotovo"));
    KdyHotovo = new QLabel(this);
    KdyHotovo->setObjectName(QStringLiteral("KdyHotovo"));
    grid->addWidget(Hotovo, 3, 0);
    grid->addWidget(KdyHotovo, 3, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btOK = new QPushButton(QStringLiteral("&OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btOK->setEnabled(false);
    auto *storno = new QPushButton(QStringLiteral("Storno"), this);
    buttons->addWidget(btOK);
    buttons->addWidget(storno);
    grid->addLayout(buttons, 4, 0, 1, 3);
    resize(460, 320);

    // The window's own actions form its context menu, so the two actions added below supply both
    // the menu entries and the shortcuts.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *nova = new QAction(QStringLiteral("&Nová poznámka"), this);
    nova->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    auto *ulozit = new QAction(QStringLiteral("Uložit poznámku"), this);
    ulozit->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    addAction(nova);
    addAction(ulozit);
    connect(ulozit, &QAction::triggered, this, [this] {
        if (fZmena) {
            // SaveNote() ends by showing the stored note, which overwrites the edit box, so the
            // typed title is kept aside and put back trimmed.
            const QString typed = Popis->currentText();
            SaveNote();
            Popis->setEditText(typed.trimmed());
        }
    });
    connect(nova, &QAction::triggered, this, [this] {
        // Changes to the current note are saved without a question before the boxes are emptied
        // for a new one.
        if (fZmena)
            SaveNote();
        ShowNote(0);
        Popis->setFocus();
    });

    connect(btOK, &QPushButton::clicked, this, [this] {
        if (fZmena)
            SaveNote();
        accept();
    });
    connect(storno, &QPushButton::clicked, this, &QDialog::reject);
    // Sent for a choice by the user, not for setCurrentIndex() from code. By then the combo has
    // already put the new title in its edit box and so marked a change; ShowNote() fills the other
    // boxes and clears that mark.
    connect(Popis, &QComboBox::activated, this, [this](int index) {
        fDole = true;
        ShowNote(index);
    });
    connect(Popis, &QComboBox::editTextChanged, this, &T_Pripominka::changed);
    connect(Obsah, &QPlainTextEdit::textChanged, this, [this] {
        changed();
        // Typing the body of a new note while its title is still untouched sends the user to the
        // title first. fNe keeps this from happening while ShowNote() fills the box.
        if (!fNe && LastIndex == 0 && Popis->currentText() == Notes.Items.at(0).Title)
            Popis->setFocus();
    });
    // clicked() comes only from the user, so the setChecked() in ShowNote() does not replace a
    // stored solved time with the current one. Clearing the box also clears the text.
    connect(Hotovo, &QCheckBox::clicked, this, [this](bool on) {
        KdyHotovo->setText(on ? tPoznamky::KdyHotovoText(m_verze, QDateTime::currentDateTime()) : QString());
        fZmena = true;
        btOK->setEnabled(true);
    });
    // The combo is watched for keys that change the note, its list view for the moment the list
    // opens; both lead to leaveChangedNote().
    Popis->installEventFilter(this);
    Popis->view()->installEventFilter(this);
    // The box being typed in shows the window colour, the others the info
    // colour, as the program's other input boxes do.
    Popis->lineEdit()->installEventFilter(this);
    Obsah->installEventFilter(this);
    showFocus(Popis, false);
    showFocus(Obsah, false);
    restorePlacement();

    // This setting turns on the solved mark and the return to the last shown note.
    ProMe = m_settings.ReadBool(kProgram, QStringLiteral("WorkNote"), false);
    Hotovo->setVisible(ProMe);
    KdyHotovo->setVisible(ProMe);
    QStringList stored;
    m_settings.ReadStrings(kSection, stored);
    Notes.Load(stored, true);
    // The titles must be in the combo before ShowNote() can select one of them.
    refillTitles(0);
    const int last = ProMe ? m_settings.ReadInteger(kProgram, QStringLiteral("LastNote"), 0) : 0;
    // The remembered index may no longer fit the list: 7 with only five entries falls back to 0,
    // as does a negative one.
    ShowNote(last >= 0 && last < Notes.Items.size() ? last : 0);
}

void T_Pripominka::showFocus(QWidget *box, bool focused)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, QApplication::palette().color(focused ? QPalette::Base : QPalette::ToolTipBase));
    box->setPalette(pal);
    // Under the window's style sheet a text box's viewport keeps the palette
    // it was polished with, and the viewport is what paints the background.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(box))
        area->viewport()->setPalette(pal);
}

TFormDesc T_Pripominka::placement() const
{
    TFormDesc d;
    d.name = objectName();
    // The frame's corner, where move() puts it back, and the inner size.
    d.bounds = QRect(pos(), size());
    d.position = poDesigned;
    d.sizeable = true;
    d.visible = isVisible();
    return d;
}

void T_Pripominka::restorePlacement()
{
    // A first opening keeps the designed size, centred by the window system.
    if (m_settings.ReadInteger(objectName(), QStringLiteral("Sirka"), -1) < 0)
        return;
    TFormDesc d = placement();
    m_settings.ReadForm(&d);
    // A stored size that is zero or negative is ignored, and m_placed stays false, so showEvent()
    // leaves the window where it was centred.
    if (d.bounds.width() > 0 && d.bounds.height() > 0) {
        resize(d.bounds.size());
        move(d.bounds.topLeft());
        m_placed = true;
    }
}

void T_Pripominka::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is centred on its parent when shown; a stored place wins.
    if (m_placed) {
        TFormDesc d = placement();
        m_settings.ReadForm(&d);
        move(d.bounds.topLeft());
    }
}

void T_Pripominka::done(int result)
{
    // Must come before QDialog::done(), which hides the window. A dialog that was never shown
    // leaves the stored placement alone.
    if (isVisible()) {
        const TFormDesc d = placement();
        m_settings.WriteForm(&d);
    }
    QDialog::done(result);
}

T_Pripominka::~T_Pripominka()
{
    if (ProMe)
        m_settings.WriteInteger(kProgram, QStringLiteral("LastNote"), Popis->currentIndex());
    // Runs however the dialog ended: Storno drops only the edits not yet passed to SaveNote(). It
    // is also the step that stores notes taken from a file.
    m_settings.WriteStrings(kSection, Notes.Stored());
}

void T_Pripominka::refillTitles(int select)
{
    // The former value is put back at the end, so a caller that has already set fNe stays guarded.
    // Without the guard, clearing and refilling the combo would count as an edit by the user.
    const bool ne = fNe;
    fNe = true;
    Popis->clear();
    for (const tPoznamka &n : Notes.Items)
        Popis->addItem(n.Title);
    Popis->setCurrentIndex(select);
    fNe = ne;
}

void T_Pripominka::changed()
{
    if (fNe)
        return;
    if (fDole) {
        fDole = false;
        return;
    }
    fZmena = true;
    btOK->setEnabled(true);
}

// Index must be a valid position in Notes.Items. Unsaved text in the boxes is overwritten, so
// callers deal with fZmena first.
void T_Pripominka::ShowNote(int index)
{
    fNe = true;
    const tPoznamka &n = Notes.Items.at(index);
    if (Popis->currentIndex() != index)
        Popis->setCurrentIndex(index);
    // Needed even when the index is unchanged, because the user may have typed over the title.
    Popis->setEditText(n.Title);
    Obsah->setPlainText(tPoznamky::LinesOf(n.Value(QStringLiteral("Obsah"))).join(u'\n'));
    Datum->setText(n.Value(QStringLiteral("Datum")));
    Obsah->moveCursor(QTextCursor::Start);
    // The title of entry 0 is selected so that typing replaces it.
    if (index == 0)
        Popis->lineEdit()->selectAll();
    if (ProMe) {
        // The mark is stored as a number: "1" is solved, while "0" or a missing value is not.
        Hotovo->setChecked(n.Value(QStringLiteral("Hotovo")).toInt() > 0);
        KdyHotovo->setText(n.Value(QStringLiteral("KdyHotovo")));
    }
    // The flags are reset only after all the boxes are filled, since filling them sends the same
    // signals as typing.
    LastIndex = index;
    fZmena = false;
    btOK->setEnabled(false);
    fNe = false;
    fDole = false;
}

void T_Pripominka::SaveNote()
{
    // Splitting an empty text gives one empty line, not none, so that case is turned into an empty
    // list; "a\nb" gives two lines.
    QStringList lines = Obsah->toPlainText().split(u'\n');
    if (lines == QStringList{QString()})
        lines.clear();
    // The note's index after saving is whatever Notes returns, and it becomes LastIndex. Without
    // ProMe the note is passed as unsolved with no solved text, whatever the hidden controls hold.
    LastIndex = Notes.SaveNote(LastIndex, Popis->currentText(), lines, ProMe && Hotovo->isChecked(),
                               ProMe ? KdyHotovo->text() : QString(), m_activeControl, m_verze,
                               QDateTime::currentDateTime());
    // The combo is rebuilt first, so that the title at the returned index exists when the note is
    // shown.
    refillTitles(LastIndex);
    ShowNote(LastIndex);
}

// Settles unsaved edits before the combo moves to another note. Entry 0 is saved without asking;
// for other notes the user decides.
void T_Pripominka::leaveChangedNote()
{
    if (!fZmena)
        return;
    if (LastIndex == 0) {
        SaveNote();
        return;
    }
    const QString text = QStringLiteral("Poznámka \"%1\" je změněna.\rChcete ji uložit ?").arg(Popis->currentText());
    const unsigned style = MB_YESNO | MB_ICONQUESTION;
    const int answer = m_ask ? m_ask(QStringLiteral("Potvrzení"), text, style)
                             : ShowDialogMessage(QStringLiteral("Potvrzení"), text, QString(), style);
    if (answer == mrYes)
        SaveNote();
    else
        fZmena = false;
}

bool T_Pripominka::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (watched == Popis->lineEdit() || watched == Popis)
            showFocus(Popis, event->type() == QEvent::FocusIn);
        else if (watched == Obsah)
            showFocus(Obsah, event->type() == QEvent::FocusIn);
    }
    // The filter sees the key before the combo does, so the boxes and LastIndex still belong to
    // the note being left.
    if (watched == Popis && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down)
            leaveChangedNote();
    } else if (watched == Popis->view() && event->type() == QEvent::Show) {
        // The list is just opening and nothing is picked yet, so the old note can still be saved.
        leaveChangedNote();
    }
    return QDialog::eventFilter(watched, event);
}

void T_Pripominka::keyPressEvent(QKeyEvent *event)
{
    QDialog::keyPressEvent(event);
}

void T_Pripominka::AddPrip(QWidget *focused)
{
    // Set before exec(), because SaveNote() passes it on while the dialog runs; a null widget
    // gives an empty name.
    m_activeControl = focused ? focused->objectName() : QString();
    exec();
}

bool T_Pripominka::WriteToFile(const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(Notes.Stored().join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    return f.commit();
}

QStringList T_Pripominka::readLines(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    // Files of the old program are in Windows-1250; ours in UTF-8.
    QString text = DecodeUtf8OrCp1250(f.readAll());
    // Leaves one kind of line end to split on. "A\r\nB\r\n", as WriteToFile() ends its text, gives
    // A, B and a last empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(u'\n');
}

bool T_Pripominka::ReadFromFile(const QString &path)
{
    const QString text = QStringLiteral("Opravdu chcete přepsat své poznámky poznámkami ze souboru \"%1\"?").arg(path);
    const unsigned style = MB_YESNO | MB_ICONHAND;
    const int answer = m_ask ? m_ask(QStringLiteral("Potvrzení"), text, style)
                             : ShowDialogMessage(QStringLiteral("Potvrzení"), text, QString(), style);
    // Notes is still untouched here, and stays so when the file cannot be read.
    if (answer != mrYes)
        return false;
    bool ok = false;
    const QStringList lines = readLines(path, &ok);
    if (!ok)
        return false;
    Notes.Load(lines, true);
    refillTitles(0);
    ShowNote(0);
    return true;
}

bool T_Pripominka::AddFromFile(const QString &path)
{
    bool ok = false;
    const QStringList lines = readLines(path, &ok);
    if (!ok)
        return false;
    Notes.Load(lines, false);
    refillTitles(0);
    ShowNote(0);
    return true;
}

void PridejPripominku(T_IniMain &settings, const QString &verze, QWidget *focused, QWidget *parent)
{
    // The notes reach the settings when this object is destroyed at the end of the function.
    T_Pripominka p(settings, verze, parent);
    p.AddPrip(focused);
}

void ZapisPripominky(T_IniMain &settings, const QString &verze, QWidget *parent)
{
    // Built only to load the notes from the settings; the dialog itself is not shown.
    T_Pripominka p(settings, verze, parent);
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Poznámky uložit do"), QString(), kFilter);
    if (path.isEmpty())
        return;
    // "notes" becomes "notes.Pzn", while "notes.txt" keeps its name.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".Pzn");
    if (!p.WriteToFile(path))
        ShowDialogMessage(QStringLiteral("Chyba"), QStringLiteral("Poznámky nelze uložit do souboru \"%1\".").arg(path),
                          QString(), MB_OK | MB_ICONHAND);
}

void NactiPripominky(T_IniMain &settings, const QString &verze, QWidget *parent)
{
    T_Pripominka p(settings, verze, parent);
    const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Poznámky načíst z"), QString(), kFilter);
    if (!path.isEmpty())
        p.ReadFromFile(path);
}

void PripojPripominky(T_IniMain &settings, const QString &verze, QWidget *parent)
{
    T_Pripominka p(settings, verze, parent);
    const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Připojit poznámky"), QString(), kFilter);
    if (!path.isEmpty())
        p.AddFromFile(path);
}
