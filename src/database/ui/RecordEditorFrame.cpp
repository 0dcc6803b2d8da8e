/*
 * Editor of one material record: a frame of captioned boxes with a rich text description, a full
 * and a compact dialog around it, and the entry functions that open them. The widgets hold no
 * record of their own: a user's change goes to the core object, which works on the data set, and
 * run then shows the core's values again and sets which actions are enabled. While showRecord
 * writes into the boxes fUpdating is set, so that signals of the boxes are not taken for typing.
 * Init must create the core before a record command runs, and Edit opens and shows the record.
 * Closing passes through T_EditRec::done, which asks about unsaved changes, while runEntry holds
 * the timed synchronisation back until the dialog is gone.
 */
#include "RecordEditorFrame.h"
#include "UseBox.h"

#include "DBIniFiles.h"
#include "Errors.h"
#include "HelpDialog.h"
#include "IniFiles.h"
#include "LiteDataSet.h"
#include "MainDB.h"
#include "RecordEditorGridNav.h"
#include "RecordEditorRules.h"
#include "ShowDialog.h"
#include "SlotGuard.h"
#include "Tdm.h"
#include "TypDlg.h"
#include "odolnosti/TabulkyOdolnosti.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Stands for "no date" in both date boxes, because a QDateEdit cannot be empty. It is their
// minimum date, which they show as a blank, and it is stored as a null value.
const QDate kNoDate(1900, 1, 1);

// The fields in their designed order; the user may reorder and hide them.
const QStringList &designedFields()
{
    return tFieldLayout::DesignedFields();
}

// Tells ApplyLayout which fields take a whole grid row; the others share a row in pairs.
bool isWide(const QString &field)
{
    static const QStringList wide{"Nazev",  "Typ",            "Velikost", "KratkyPopis", "LzePouzitPro",
                                  "Vyrobce", "UrlCertifikatu", "Poznamka", "DlouhyPopis"};
    return wide.contains(field);
}

// A box's mask, enforced while the user types.
class tMaskValidator : public QValidator
{
public:
    tMaskValidator(const QString &mask, QObject *parent) : QValidator(parent), fMask(mask) {}
    void SetMask(const QString &mask) { fMask = mask; }
    // Intermediate lets the user go on typing a value that is not complete yet, while Invalid
    // makes the line edit refuse the key. The cursor position is not used, as the mask judges the
    // whole text.
    State validate(QString &input, int &) const override
    {
        switch (RecordRules::CheckMask(fMask, input)) {
        case RecordRules::tMaskState::Acceptable:
            return Acceptable;
        case RecordRules::tMaskState::Intermediate:
            return Intermediate;
        case RecordRules::tMaskState::Invalid:
            break;
        }
        return Invalid;
    }

private:
    QString fMask;
};

// Gives the icon bits that the prompts combine with the button flags of ShowDialogMessage.
unsigned iconStyle(tEditDBPrompt::tIcon icon)
{
    switch (icon) {
    case tEditDBPrompt::Question:
        return MB_ICONQUESTION;
    case tEditDBPrompt::Warning:
        return MB_ICONEXCLAMATION;
    case tEditDBPrompt::Error:
        return MB_ICONHAND;
    case tEditDBPrompt::Information:
        return MB_ICONASTERISK;
    }
    // Reached for a value outside the four enumerators: no icon bits are added to the flags.
    return 0;
}

} // namespace

// --- tEditDBDialogPrompt -------------------------------------------------------------

tEditDBPrompt::tAnswer tEditDBDialogPrompt::AskYesNoCancel(const QString &text, const QString &caption, tIcon icon)
{
    // The third button, Cancel, is the default, so a hasty Enter decides nothing. An answer other
    // than Yes or No counts as Cancel too.
    const int r = ShowDialogMessage(caption, text, QString(), MB_YESNOCANCEL | iconStyle(icon) | MB_DEFBUTTON3);
    return r == mrYes ? Yes : r == mrNo ? No : Cancel;
}

bool tEditDBDialogPrompt::AskYesNo(const QString &text, const QString &caption, tIcon icon)
{
    // No is the default button, and a result other than mrYes counts as a refusal.
    return ShowDialogMessage(caption, text, QString(), MB_YESNO | iconStyle(icon) | MB_DEFBUTTON2) == mrYes;
}

void tEditDBDialogPrompt::ShowMessage(const QString &text, const QString &caption, tIcon icon)
{
    ShowDialogMessage(caption, text, QString(), MB_OK | iconStyle(icon));
}

// Builds a box with one line edit per prompt and runs it modally. The caller's values change only
// after OK with values that accept, if given, has agreed to; after Storno they are as they were.
bool tEditDBDialogPrompt::InputQuery(const QString &caption, const QStringList &prompts, QStringList &values,
                                     const std::function<bool(const QStringList &)> &accept)
{
    QDialog dlg(fOwner);
    dlg.setObjectName(QStringLiteral("InputQueryDlg"));
    dlg.setWindowTitle(caption);
    auto *form = new QFormLayout(&dlg);
    QList<QLineEdit *> edits;
    for (int i = 0; i < prompts.size(); ++i) {
        // QList::value gives an empty string past the end, so values may be shorter than prompts.
        auto *e = new QLineEdit(values.value(i), &dlg);
        e->setObjectName(QStringLiteral("edInput%1").arg(i));
        e->setMinimumWidth(360);
        // The prompt and its box are added as two rows of their own, which puts the text above the
        // box instead of beside it.
        form->addRow(new QLabel(prompts[i], &dlg));
        form->addRow(e);
        edits << e;
    }
    auto *buttons = new QDialogButtonBox(&dlg);
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btOK"));
    buttons->addButton(QStringLiteral("&Storno"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btStorno"));
    ok->setDefault(true);
    form->addRow(buttons);
    // Reads the boxes anew at each call: once per press of OK for the check, and once more for the
    // result.
    const auto current = [&edits] {
        QStringList v;
        for (QLineEdit *e : edits)
            v << e->text();
        return v;
    };
    // A QDialogButtonBox does not close its dialog by itself, so both of its signals are connected
    // by hand, and this one can put the check in between.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] {
        // A refused value keeps the box open without a word, as a name
        // that is taken already.
        if (!accept || accept(current()))
            dlg.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // The boxes are children of dlg, which lives until the function returns, so they can still be
    // read after exec has ended.
    values = current();
    return true;
}

bool tEditDBDialogPrompt::EditType(QString &text, bool &uzaver, quint64 &mask)
{
    return EditTypKonstrukce(text, uzaver, mask, fOwner);
}

bool tEditDBDialogPrompt::ChooseUses(QString &ids, bool uzaver)
{
    return VyberPouzitiOdolnosti(ids, tzPouziti, true, uzaver);
}

void tEditDBDialogPrompt::OpenUrl(const QString &url)
{
    ::OpenUrl(QUrl::fromUserInput(url));
}

// --- TfrEditDB -----------------------------------------------------------------------------

TfrEditDB::TfrEditDB(Tdm &dm, QWidget *parent)
    : QWidget(parent), fDm(dm), fOwnPrompt(std::make_unique<tEditDBDialogPrompt>(this)), fLayout(designedFields())
{
    setObjectName(QStringLiteral("frEditDB"));
    // Actions come before the fields, because buildFields puts them into the tool bars and the
    // text editor.
    buildActions();
    buildFields();
    // These three boxes start with built-in pick lists, set here before LoadConfig loads the
    // stored ones.
    for (const char *name : {"edKabely", "edStresniPlast", "edPodlaha"})
        fPickLists.SetItems(QLatin1String(name), RecordRules::DefaultPickList(QLatin1String(name)));
    // buildFields only creates the rows; this call places them in the grid.
    ApplyLayout();
}

// The order matters because members such as fCore are destroyed after this body but before the
// QWidget base, which would delete its child widgets only then.
TfrEditDB::~TfrEditDB()
{
    // The editor shows the core's document; it goes before the document does.
    delete reLP;
    reLP = nullptr;
}

// Creates the actions and connects them. The record commands use fCore without a check, and it
// exists only after Init, so none of them may be triggered before that.
void TfrEditDB::buildActions()
{
    auto make = [this](const char *name, const QString &text, const QString &hint = QString()) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!hint.isEmpty())
            a->setToolTip(hint);
        // Together with addAction below, this makes a shortcut work while the focus is anywhere
        // inside the frame, even if the tool bar with the action is hidden, and leaves it free
        // elsewhere in the window.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    // UpdateActions replaces this tip while a value is missing and then puts the same words back,
    // so both texts must be changed together.
    acOK = make("acOK", QStringLiteral("Hotovo"), QStringLiteral("Uloží záznam a ukončí zadávání"));
    acSave = make("acSave", QStringLiteral("Uložit"), QStringLiteral("Uloží záznam"));
    acSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    acSaveAndNew = make("acSaveAndNew", QStringLiteral("Uložit a nový"), QStringLiteral("Uloží záznam a vytvoří nový"));
    acCancelEdit = make("acCancelEdit", QStringLiteral("Storno"), QStringLiteral("Stornuje úpravy"));
    acCancel = make("acCancel", QStringLiteral("Storno"), QStringLiteral("Ukončí zadávaní bez uložení"));
    acNew = make("acNew", QStringLiteral("Nový"), QStringLiteral("Vytvoří nový záznam"));
    acNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    acNewCopy = make("acNewCopy", QStringLiteral("Kopírovat nový"), QStringLiteral("Vytvoří kopii záznamu"));
    acDelete = make("acDelete", QStringLiteral("Vymazat"), QStringLiteral("Odstraní záznam"));
    acPrev = make("acPrev", QStringLiteral("Předchozí"), QStringLiteral("Předchozí záznam"));
    acNext = make("acNext", QStringLiteral("Další"), QStringLiteral("Další záznam"));

    acNewVyrobce = make("acNewVyrobce", QStringLiteral("Nový výrobce"));
    acEditVyrobce = make("acEditVyrobce", QStringLiteral("Upravit výrobce"), QStringLiteral("Upravit výrobce"));
    acDelVyrobce = make("acDelVyrobce", QStringLiteral("Odstranit výrobce"), QStringLiteral("Odstranit výrobce"));
    acWebVyrobce = make("acWebVyrobce", QStringLiteral("Web výrobce"), QStringLiteral("Web výrobce"));
    acNewPopis = make("acNewPopis", QStringLiteral("Přidat druh konstrukce"), QStringLiteral("Přidat nový druh konstrukce"));
    // A tool bar button shows the icon text and a menu shows the action's text, so the same
    // command reads "typ konstrukce" on the bar and "druh konstrukce" in the caption's menu.
    acNewPopis->setIconText(QStringLiteral("Přidat typ konstrukce"));
    acEditPopis = make("acEditPopis", QStringLiteral("Upravit druh konstrukce"));
    acEditPopis->setIconText(QStringLiteral("Upravit typ konstrukce"));
    acDelPopis = make("acDelPopis", QStringLiteral("Odstranit druh konstrukce"));
    acDelPopis->setIconText(QStringLiteral("Odstranit typ konstrukce"));
    acNewLP = make("acNewLP", QStringLiteral("Přidat dlouhý popis"));
    acEditLP = make("acEditLP", QStringLiteral("Přejmenovat dlouhý popis"));
    acSaveLP = make("acSaveLP", QStringLiteral("Uložit dlouhý popis"));
    acDelLP = make("acDelLP", QStringLiteral("Odstranit dlouhý popis"));

    acBold = make("acBold", QStringLiteral("Tučné"));
    acBold->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    acItalic = make("acItalic", QStringLiteral("Kurzíva"));
    acItalic->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    acUnderline = make("acUnderline", QStringLiteral("Podtržené"));
    acUnderline->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    acStrikeOut = make("acStrikeOut", QStringLiteral("Přeškrtnuté"));
    // The check marks follow the text under the cursor, set from the editor's
    // currentCharFormatChanged signal in buildFields.
    for (QAction *a : {acBold, acItalic, acUnderline, acStrikeOut})
        a->setCheckable(true);

    // A save that returns false leaves the editor open. The signal is sent from inside run, which
    // still redisplays the record afterwards, so a receiver must not delete the frame directly in
    // its slot.
    connect(acOK, &QAction::triggered, this, [this] {
        run([this] {
            if (fCore->Save())
                emit closeRequested(true);
        });
    });
    connect(acSave, &QAction::triggered, this, [this] { run([this] { fCore->Save(); }); });
    connect(acSaveAndNew, &QAction::triggered, this, [this] { run([this] { fCore->SaveAndNew(); }); });
    // Drops the changes and calls Edit again at once, so the user stays in the editor; acCancel
    // asks to close it instead.
    connect(acCancelEdit, &QAction::triggered, this, [this] {
        run([this] {
            fCore->Cancel();
            fCore->Edit();
        });
    });
    // Does not touch the core: whether changes may be lost is asked in T_EditRec::done, through
    // which the dialog closes.
    connect(acCancel, &QAction::triggered, this, [this] { emit closeRequested(false); });
    connect(acNew, &QAction::triggered, this, [this] { run([this] { fCore->NewRecord(); }); });
    connect(acNewCopy, &QAction::triggered, this, [this] { run([this] { fCore->NewCopy(); }); });
    connect(acDelete, &QAction::triggered, this, [this] { run([this] { fCore->DeleteRecord(); }); });
    connect(acPrev, &QAction::triggered, this, [this] { run([this] { fCore->Prior(); }); });
    connect(acNext, &QAction::triggered, this, [this] { run([this] { fCore->Next(); }); });

    // Connects an action to a core command without arguments or result. It keeps the member
    // pointer and looks fCore up at the time of the click, so the connection stays valid when Init
    // replaces the core.
    const auto bind = [this](QAction *a, void (tEditDBCore::*command)()) {
        connect(a, &QAction::triggered, this, [this, command] { run([this, command] { ((*fCore).*command)(); }); });
    };
    bind(acNewVyrobce, &tEditDBCore::NewVyrobce);
    bind(acEditVyrobce, &tEditDBCore::EditVyrobce);
    bind(acDelVyrobce, &tEditDBCore::DelVyrobce);
    bind(acWebVyrobce, &tEditDBCore::WebVyrobce);
    bind(acNewPopis, &tEditDBCore::NewTyp);
    bind(acEditPopis, &tEditDBCore::EditTyp);
    bind(acDelPopis, &tEditDBCore::DelTyp);
    bind(acEditLP, &tEditDBCore::RenameLP);
    bind(acDelLP, &tEditDBCore::DelLP);
    // The focus moves after run, when showRecord has already set whether the editor takes text.
    connect(acNewLP, &QAction::triggered, this, [this] {
        run([this] { fCore->AddLP(); });
        reLP->setFocus();
    });
    // Connected by hand instead of through bind, because the result of SaveLP has to be checked
    // and a failure shown.
    connect(acSaveLP, &QAction::triggered, this, [this] {
        run([this] {
            if (!fCore->SaveLP())
                fCore->Prompt().ShowMessage(QStringLiteral("Text dlouhého popisu nelze uložit."),
                                            QStringLiteral("Chyba při zápisu dat"), tEditDBPrompt::Error);
        });
    });

    // The stored form keeps a text style number per run of text, so bold and
    // the rest become a style of the document's sheet, not loose formatting.
    const auto format = [this](QAction *a, const std::function<void(TextStyle &, bool)> &apply) {
        // Takes the style of the text at the cursor, changes one attribute in a copy and merges
        // the format of the matching style back. The merge affects the selection or, without one,
        // the text typed next. For example, Ctrl+B in text without a style number copies style 0,
        // sets bold, and applies the style found or added for that.
        connect(a, &QAction::triggered, this, [this, apply](bool on) {
            if (!fCore || reLP->isReadOnly())
                return;
            RichStyleSheet &sheet = fCore->Document().styles();
            const QTextCharFormat current = reLP->currentCharFormat();
            // Text without a style number, such as text that came in with other formatting, is
            // treated as having style 0.
            TextStyle style = current.hasProperty(RichProperty::TextStyleNo)
                                  ? sheet.textStyle(current.property(RichProperty::TextStyleNo).toInt())
                                  : sheet.textStyle(0);
            // The change is made on a copy, so other text that uses the original style keeps its
            // look.
            apply(style, on);
            style.standard = false;
            reLP->mergeCurrentCharFormat(sheet.charFormat(sheet.findOrAddTextStyle(style)));
        });
    };
    format(acBold, [](TextStyle &t, bool on) { t.bold = on; });
    format(acItalic, [](TextStyle &t, bool on) { t.italic = on; });
    format(acUnderline, [](TextStyle &t, bool on) { t.underline = on; });
    format(acStrikeOut, [](TextStyle &t, bool on) { t.strikeOut = on; });
}

// Puts a caption and its control into a row widget of their own and files all three under the
// field's name. ApplyLayout moves and hides the whole row, so the caption and the control stay
// together.
QLabel *TfrEditDB::addCaption(const QString &field, const QString &caption, QWidget *control)
{
    auto *row = new QWidget(pnFields);
    row->setObjectName(QStringLiteral("row") + field);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    auto *label = new QLabel(caption, row);
    label->setObjectName(QStringLiteral("lb") + field);
    label->setBuddy(control);
    // A QLabel has no clicked signal; eventFilter catches the press and opens the caption's menu.
    label->installEventFilter(this);
    h->addWidget(label);
    control->setParent(row);
    h->addWidget(control, 1);
    fControls.insert(field, control);
    fCaptions.insert(field, label);
    fRows.insert(field, row);
    return label;
}

// Makes a combo box named "ed" plus the field, and that name is also the key of its pick list. An
// editable box reports typing and choosing here, while a lookup box gets its connection in
// buildFields, because it stores an ID and not its text.
QComboBox *TfrEditDB::addCombo(const QString &field, const QString &caption, const QString &hint, bool editable,
                               const QStringList &items)
{
    auto *box = new QComboBox(pnFields);
    box->setObjectName(QStringLiteral("ed") + field);
    box->setEditable(editable);
    // Enter must not add the typed text to the list by itself; the list grows through
    // AddToPickList.
    box->setInsertPolicy(QComboBox::NoInsert);
    if (!hint.isEmpty())
        box->setToolTip(hint);
    // For an editable box these items last until the first showRecord, as setComboText fills the
    // list again.
    box->addItems(items);
    if (editable) {
        // The box keeps the focus and hands the keys to its line edit
        // itself: its pick-list keys are watched on the box.
        box->installEventFilter(this);
        // A field without a mask gets no validator and takes any text.
        const QString mask = RecordRules::MaskOf(field);
        if (!mask.isEmpty())
            box->setValidator(new tMaskValidator(mask, box));
        // textEdited reports typing by the user and not a text set by the program, and activated
        // likewise reports a choice by the user, so filling the box does not come back as an edit.
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, field](const QString &t) { fieldEdited(field, t); });
        connect(box, &QComboBox::activated, this, [this, field, box](int i) { fieldEdited(field, box->itemText(i)); });
    }
    addCaption(field, caption, box);
    return box;
}

// Creates every widget once and connects it. Placing the field rows is left to ApplyLayout, which
// can be repeated, so the order of the calls here does not decide the order on screen.
void TfrEditDB::buildFields()
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    barEdit = new QToolBar(QStringLiteral("Edit"), this);
    barEdit->setObjectName(QStringLiteral("barEdit"));
    barEdit->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barEdit->addActions({acOK, acSave, acCancelEdit});
    barEdit->addSeparator();
    barEdit->addAction(acSaveAndNew);
    barEdit->addSeparator();
    barEdit->addActions({acNew, acNewCopy});
    barEdit->addSeparator();
    barEdit->addAction(acDelete);
    barEdit->addSeparator();
    barEdit->addActions({acPrev, acNext});
    barPopisy = new QToolBar(QStringLiteral("Popisy"), this);
    barPopisy->setObjectName(QStringLiteral("barPopisy"));
    barPopisy->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barPopisy->addActions({acNewVyrobce, acEditVyrobce, acDelVyrobce, acWebVyrobce});
    barPopisy->addSeparator();
    barPopisy->addActions({acNewPopis, acEditPopis, acDelPopis});
    barPopisy->addSeparator();
    barPopisy->addActions({acNewLP, acEditLP, acSaveLP, acDelLP});
    // The bar of the compact editor. Its actions are the same objects as on barEdit, so they are
    // enabled and disabled together; SetMini swaps the bars.
    barPohyb = new QToolBar(QStringLiteral("Pohyb"), this);
    barPohyb->setObjectName(QStringLiteral("barPohyb"));
    barPohyb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barPohyb->addActions({acNewCopy, acPrev, acNext});
    barPohyb->hide();
    v->addWidget(barEdit);
    v->addWidget(barPopisy);
    v->addWidget(barPohyb);
    // A line of its own under the tool bars: in the compact editor and in a
    // narrow window alike, where a tool bar would fold it away.
    lbMissing = new QLabel(this);
    lbMissing->setObjectName(QStringLiteral("lbMissing"));
    lbMissing->setStyleSheet(QStringLiteral("color: #b00000; padding-left: 4px"));
    lbMissing->setWordWrap(true);
    // The line keeps its room while it is empty: the fields below stay
    // where the user is about to click when the record becomes complete.
    QSizePolicy drzet = lbMissing->sizePolicy();
    drzet.setRetainSizeWhenHidden(true);
    lbMissing->setSizePolicy(drzet);
    // Starts with the height of one line. UpdateActions raises it for longer texts and does not
    // lower it.
    lbMissing->setMinimumHeight(lbMissing->fontMetrics().height());
    lbMissing->setVisible(false);
    v->addWidget(lbMissing);

    pnFields = new QWidget(this);
    pnFields->setObjectName(QStringLiteral("pnFields"));
    pnFields->setContextMenuPolicy(Qt::CustomContextMenu);
    // The layout commands use RunGuarded directly and not run, because they leave the record alone
    // and need no redisplay.
    connect(pnFields, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Upravit vzhled..."), this, [this] { RunGuarded([this] { CustomizeLayout(); }); });
        menu.addAction(QStringLiteral("Uložit jako výchozí..."), this, [this] { RunGuarded([this] { SaveDefaultLayout(); }); });
        menu.addAction(QStringLiteral("Načíst výchozí vzhled"), this, [this] { RunGuarded([this] { LoadDefaultLayout(); }); });
        menu.exec(pnFields->mapToGlobal(p));
    });
    fGrid = new QGridLayout(pnFields);
    fGrid->setContentsMargins(0, 0, 0, 0);
    fGrid->setHorizontalSpacing(16);
    fGrid->setVerticalSpacing(4);

    edNazev = addCombo("Nazev", QStringLiteral("Název"), QString(), true);
    edTyp = addCombo("Typ", QStringLiteral("Typ"), QString(), true);
    edVelikost = addCombo("Velikost", QStringLiteral("Velikost"), QString(), true);
    edCisloCertifikatu = addCombo("CisloCertifikatu", QStringLiteral("Číslo certifikátu"), QString(), true);
    // The name and the type are also reported when the user leaves the box or presses Enter, after
    // the edits of each key, since LeaveName needs the finished text. It redisplays the record, so
    // that what the core changed is seen.
    for (QComboBox *b : {edNazev, edTyp}) {
        connect(b->lineEdit(), &QLineEdit::editingFinished, this, [this] {
            if (!fUpdating && fCore)
                run([this] { fCore->LeaveName(); });
        });
    }
    edPlatnostCertifikatu = new QDateEdit(pnFields);
    edZneplatneniCertifikatu = new QDateEdit(pnFields);
    for (auto [edit, field, caption] :
         {std::tuple{edPlatnostCertifikatu, "PlatnostCertifikatu", "Platnost certifikátu"},
          std::tuple{edZneplatneniCertifikatu, "ZneplatneniCertifikatu", "Zneplatnění certifikátu"}}) {
        edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        edit->setCalendarPopup(true);
        // The special text replaces the date when it equals the minimum, so minimum and kNoDate
        // must be the same day. It is a space because Qt takes an empty special text as none and
        // would show 1.1.1900.
        edit->setMinimumDate(kNoDate);
        edit->setSpecialValueText(QStringLiteral(" "));
        edit->setDisplayFormat(QStringLiteral("d.M.yyyy"));
        // Set before the signal is connected, so the starting blank is not stored as an edit.
        edit->setDate(kNoDate);
        const QString f = QLatin1String(field);
        // dateChanged comes for dates set by the program as well, hence the check of fUpdating;
        // without it, showing a record would write to it.
        connect(edit, &QDateEdit::dateChanged, this, [this, f](const QDate &d) {
            if (fUpdating || !fCore)
                return;
            // Stores ISO text or null: 5.3.2024 becomes "2024-03-05", and 1.1.1900 becomes null.
            // There is no redisplay, as that would reset the box while the user is still typing
            // the date.
            run([this, f, d] { fCore->SetField(f, d == kNoDate ? QVariant() : QVariant(d.toString(Qt::ISODate))); }, false);
        });
        addCaption(f, QString::fromUtf8(caption), edit);
    }
    {
        // The edit and its button share one box, which addCaption places as a single control.
        auto *box = new QWidget(pnFields);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        edUrlCertifikatu = new QLineEdit(box);
        edUrlCertifikatu->setObjectName(QStringLiteral("edUrlCertifikatu"));
        btUrlCertifikatu = new QToolButton(box);
        btUrlCertifikatu->setObjectName(QStringLiteral("btUrlCertifikatu"));
        btUrlCertifikatu->setText(QStringLiteral("…"));
        h->addWidget(edUrlCertifikatu, 1);
        h->addWidget(btUrlCertifikatu);
        connect(edUrlCertifikatu, &QLineEdit::textEdited, this, [this](const QString &t) { fieldEdited("UrlCertifikatu", t); });
        connect(btUrlCertifikatu, &QToolButton::clicked, this, [this] { run([this] { fCore->OpenCertificate(); }, false); });
        addCaption("UrlCertifikatu", QStringLiteral("Odkaz na certifikát"), box);
        // Replaces the entry made by addCaption, which is the surrounding box, so a lookup by
        // field finds the edit itself.
        fControls.insert("UrlCertifikatu", edUrlCertifikatu);
    }
    // setComboText refills this box and the next one from its own copies of these lists, so a
    // change must be made in both places.
    edDruhKonstrukce = addCombo("DruhKonstrukce", QStringLiteral("Konstrukce"), QStringLiteral("Druh konstrukce"), true,
                                {"", "DP1", "DP2", "DP3"});
    edHoriciKapky = addCombo("HoriciKapky", QStringLiteral("Kapky"), QStringLiteral("Klasifikace hořících kapek"), true,
                             {"", "d0", "d1", "d2"});
    edIndexSireniPlamene = new QSpinBox(pnFields);
    edIndexSireniPlamene->setObjectName(QStringLiteral("edIndexSireniPlamene"));
    edIndexSireniPlamene->setRange(0, 100);
    // 0 is stored as no value, and shown so.
    edIndexSireniPlamene->setSpecialValueText(QStringLiteral(" "));
    edIndexSireniPlamene->setToolTip(QStringLiteral("Index šíření plamene"));
    // valueChanged also comes when showRecord sets the number; fieldEdited ignores it then because
    // fUpdating is set.
    connect(edIndexSireniPlamene, &QSpinBox::valueChanged, this,
            [this](int value) { fieldEdited("IndexSireniPlamene", QString::number(value)); });
    addCaption("IndexSireniPlamene", QStringLiteral("Plamen"), edIndexSireniPlamene);
    edOdolnost = addCombo("Odolnost", QStringLiteral("Odolnost"), QStringLiteral("Požární odolnost"), true);
    cbJeMinOdolnost = new QCheckBox(QStringLiteral("Min. "), edOdolnost->parentWidget());
    cbJeMinOdolnost->setObjectName(QStringLiteral("cbJeMinOdolnost"));
    cbJeMinOdolnost->setToolTip(QStringLiteral("Je hodnota požární odolnosti minimem (>)"));
    cbJeMinOdolnost->hide();
    connect(cbJeMinOdolnost, &QCheckBox::clicked, this, [this](bool on) {
        run([this, on] { fCore->SetField("JeMinOdolnost", on ? 1 : 0); }, false);
    });
    edMezniStavy = addCombo("MezniStavy", QStringLiteral("Mezní st."), QStringLiteral("Mezní stavy"), true);
    edMezniStavy->lineEdit()->setPlaceholderText(QStringLiteral("není"));
    edReakceNaPozar = addCombo("ReakceNaPozar", QStringLiteral("Hoření"), QStringLiteral("Třída reakce na oheň"), true);
    edVyvinKoure = addCombo("VyvinKoure", QStringLiteral("Kouř"), QStringLiteral("Klasifikace vývinu kouře"), true);
    edKabely = addCombo("Kabely", QStringLiteral("Kabely"), QStringLiteral("Klasifikace kabelů"), true);
    edStresniPlast = addCombo("StresniPlast", QStringLiteral("Střešní plášť"), QStringLiteral("Klasifikace střešního pláště"), true);
    edPodlaha = addCombo("Podlaha", QStringLiteral("Podlaha"), QStringLiteral("Klasifikace podlahy"), true);
    edPoznamka = new QLineEdit(pnFields);
    edPoznamka->setObjectName(QStringLiteral("edPoznamka"));
    // Limits typing to 50 characters; the box has no mask to do so.
    edPoznamka->setMaxLength(50);
    connect(edPoznamka, &QLineEdit::textEdited, this, [this](const QString &t) { fieldEdited("Poznamka", t); });
    addCaption("Poznamka", QStringLiteral("Poznámka"), edPoznamka);
    edVyrobce = addCombo("Vyrobce", QStringLiteral("Výrobce / zdroj"), QString(), false);
    edVyrobce->setMaxVisibleItems(32);
    edKratkyPopis = addCombo("KratkyPopis", QStringLiteral("Typ konstrukce"), QString(), false);
    edKratkyPopis->setMaxVisibleItems(32);
    cbJeUzaver = new QCheckBox(QStringLiteral("Uzávěr"), pnFields);
    cbJeUzaver->setObjectName(QStringLiteral("cbJeUzaver"));
    // Redisplays the whole record, because the mask of the limit states and the enabled presets
    // depend on this flag. clicked does not come from setChecked, so showing a record does not
    // call SetUzaver.
    connect(cbJeUzaver, &QCheckBox::clicked, this, [this](bool on) { run([this, on] { fCore->SetUzaver(on); }); });
    // The check box carries its own text, so the caption stays empty; CustomizeLayout supplies a
    // name for such a field.
    addCaption("JeUzaver", QString(), cbJeUzaver);
    edPodklad = addCombo("Podklad", QStringLiteral("Podklad"), QString(), false);
    edPodklad->setMaxVisibleItems(16);
    edDlouhyPopis = addCombo("DlouhyPopis", QStringLiteral("Popis / podmínky použití"), QString(), false);
    edDlouhyPopis->setMaxVisibleItems(16);
    // The item's data is the ID that fillLookup put there. The field stores this ID, and the name
    // is only what the user sees.
    connect(edVyrobce, &QComboBox::activated, this, [this](int i) {
        run([this, i] { fCore->SetField("Vyrobce", edVyrobce->itemData(i)); });
    });
    connect(edPodklad, &QComboBox::activated, this, [this](int i) {
        run([this, i] { fCore->SetField("Podklad", edPodklad->itemData(i)); });
    });
    // A type is chosen through its own core command instead of SetField, and the redisplay then
    // shows whatever else that command changed.
    connect(edKratkyPopis, &QComboBox::activated, this, [this](int i) {
        run([this, i] { fCore->ChooseType(edKratkyPopis->itemData(i).toLongLong()); });
    });
    connect(edDlouhyPopis, &QComboBox::activated, this, [this](int i) {
        run([this, i] { fCore->ChooseLongDescription(edDlouhyPopis->itemData(i).toLongLong()); });
    });
    {
        auto *box = new QWidget(pnFields);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        edLzePouzitPro = new QLineEdit(box);
        edLzePouzitPro->setObjectName(QStringLiteral("edLzePouzitPro"));
        edLzePouzitPro->setPlaceholderText(QStringLiteral("Vyberte z tabulek oblasti použití zadávaného materiálu"));
        btPresets = new QToolButton(box);
        btPresets->setObjectName(QStringLiteral("btPresets"));
        btPresets->setText(QStringLiteral("▾"));
        btPresets->setToolTip(QStringLiteral("Výběr předdefinovaných použití"));
        btPouziti = new QToolButton(box);
        btPouziti->setObjectName(QStringLiteral("btPouziti"));
        btPouziti->setText(QStringLiteral("…"));
        btPouziti->setToolTip(QStringLiteral("Výběr použití"));
        h->addWidget(edLzePouzitPro, 1);
        h->addWidget(btPresets);
        h->addWidget(btPouziti);
        // The list of uses is handed over whole, when the user leaves the box or presses Enter,
        // and not key by key as in the other text boxes.
        connect(edLzePouzitPro, &QLineEdit::editingFinished, this, [this] {
            if (!fUpdating && fCore)
                run([this] { fCore->SetUseText(edLzePouzitPro->text()); }, false);
        });
        connect(btPouziti, &QToolButton::clicked, this, [this] { run([this] { fCore->ChooseUses(); }); });
        AddNewCombinationItem(edLzePouzitPro, [this] { run([this] { fCore->ChooseUses(); }); });
        // The menu is built anew at each click, so it reflects the current presets and closure
        // flag. It opens at the lower left corner of the button.
        connect(btPresets, &QToolButton::clicked, this, [this] {
            PresetsMenu()->exec(btPresets->mapToGlobal(QPoint(0, btPresets->height())));
        });
        addCaption("LzePouzitPro", QStringLiteral("Použití"), box);
        fControls.insert("LzePouzitPro", edLzePouzitPro);
    }

    // One caption width for all, so that the boxes of both columns line up.
    int captionWidth = 0;
    // Must run after the last addCaption; a caption added later would neither count in the width
    // nor receive it.
    for (QLabel *l : std::as_const(fCaptions))
        captionWidth = qMax(captionWidth, l->sizeHint().width());
    for (QLabel *l : std::as_const(fCaptions))
        l->setFixedWidth(captionWidth);

    lbPopis = new QLabel(QStringLiteral("Popis / podmínky použití"), this);
    lbPopis->setObjectName(QStringLiteral("lbPopis"));
    reLP = new QTextEdit(this);
    reLP->setObjectName(QStringLiteral("reLP"));
    reLP->setAcceptRichText(true);
    reLP->addActions({acBold, acItalic, acUnderline, acStrikeOut});
    // Moves the check marks to match the text at the cursor. setChecked does not emit triggered,
    // so this does not format the text again.
    connect(reLP, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat &f) {
        acBold->setChecked(f.fontWeight() >= QFont::Bold);
        acItalic->setChecked(f.fontItalic());
        acUnderline->setChecked(f.fontUnderline());
        acStrikeOut->setChecked(f.fontStrikeOut());
    });
    auto *lpBar = new QToolBar(this);
    lpBar->setObjectName(QStringLiteral("barLP"));
    lpBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lpBar->addActions({acBold, acItalic, acUnderline, acStrikeOut});
    auto *lpHead = new QHBoxLayout;
    lpHead->addWidget(lbPopis);
    lpHead->addStretch(1);
    lpHead->addWidget(lpBar);

    auto *lower = new QWidget(this);
    auto *lv = new QVBoxLayout(lower);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addLayout(lpHead);
    lv->addWidget(reLP, 1);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("spEditDB"));
    split->addWidget(pnFields);
    split->addWidget(lower);
    // Extra height goes to the description editor, while the field rows keep their size. The user
    // can move the divider but not fold either part away.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    v->addWidget(split, 1);
}

// Lays the rows out anew from fLayout, two to a line or one across for the wide fields. It may be
// called at any time after buildFields, and has to be after each change of fLayout or fMini.
void TfrEditDB::ApplyLayout()
{
    // Deleting the layout item leaves its widget alive; the rows stay children of pnFields and are
    // placed again below.
    while (fGrid->count() > 0)
        delete fGrid->takeAt(0);
    int row = 0, col = 0;
    for (const tFieldLayout::Item &item : fLayout.Items()) {
        // A stored layout may name a field that has no row here; it is passed over.
        QWidget *w = fRows.value(item.Field);
        if (!w)
            continue;
        // The compact editor leaves out the certificate link whatever the user's layout says.
        const bool shown = item.Visible && !(fMini && item.Field == QLatin1String("UrlCertifikatu"));
        w->setVisible(shown);
        if (!shown)
            continue;
        if (isWide(item.Field)) {
            if (col != 0) {
                ++row;
                col = 0;
            }
            fGrid->addWidget(w, row++, 0, 1, 2);
        } else {
            fGrid->addWidget(w, row, col);
            if (++col == 2) {
                col = 0;
                ++row;
            }
        }
    }
    fGrid->setColumnStretch(0, 1);
    fGrid->setColumnStretch(1, 1);
    // The empty line below the last row takes the spare height, so the rows stay together at the
    // top. The + 1 skips a last line that is only half filled.
    fGrid->setRowStretch(row + 1, 1);
}

// Swaps the tool bars for the short one and lays the fields out again, since ApplyLayout depends
// on fMini.
void TfrEditDB::SetMini(bool mini)
{
    fMini = mini;
    barEdit->setVisible(!mini);
    barPopisy->setVisible(!mini);
    barPohyb->setVisible(mini);
    cbJeMinOdolnost->setEnabled(!mini);
    lbPopis->setText(mini ? QStringLiteral("Popis") : QStringLiteral("Popis / podmínky použití"));
    ApplyLayout();
}

// Creates the core for a data set and shows its description document in the editor. A prompt or
// navigator given by the caller is not taken over and has to live as long as the core uses it;
// without one the frame supplies its own.
void TfrEditDB::Init(tLiteDataSet *ds, tRecordNavigator *navigator, tEditDBPrompt *prompt)
{
    if (reLP)
        reLP->setDocument(new QTextDocument(reLP));
    fCore = std::make_unique<tEditDBCore>(fDm, ds, prompt ? *prompt : *fOwnPrompt);
    if (!navigator) {
        // Kept in a member, as the core receives only a pointer to it.
        fOwnNavigator = std::make_unique<tDataSetNavigator>(ds);
        navigator = fOwnNavigator.get();
    }
    fCore->SetNavigator(navigator);
    reLP->setDocument(fCore->Document().body());
    // Marks the text as changed and updates the actions, which enables acSaveLP. It does not go
    // through run, as a redisplay at each key would disturb the typing.
    connect(fCore->Document().body(), &QTextDocument::contentsChanged, this, [this] {
        if (fUpdating || !fCore)
            return;
        fCore->SetLPChanged(true);
        UpdateActions();
    });
}

void TfrEditDB::Edit()
{
    run([this] { fCore->Edit(); });
}

// The common path of the commands: execute under the guard, show the record again, update the
// actions. Pass redisplay as false for a change coming from a box in use, because showRecord
// empties and refills the boxes and the cursor would lose its place.
void TfrEditDB::run(const std::function<void()> &command, bool redisplay)
{
    RunGuarded(command);
    if (redisplay)
        showRecord();
    UpdateActions();
}

// Fills a lookup box from a table, with the shown column as the text and the ID as the item's
// data. A table that is not open leaves the box empty.
void TfrEditDB::fillLookup(QComboBox *box, tLiteDataSet *ds, const QString &shown)
{
    box->clear();
    if (!ds->Active())
        return;
    const int idf = ds->FieldIndex(QStringLiteral("ID"));
    const int tf = ds->FieldIndex(shown);
    for (int r = 0; r < ds->RecordCount(); ++r)
        box->addItem(ds->Value(r, tf).toString(), ds->Value(r, idf));
}

// Selects the item with the given ID; a null ID selects nothing.
void TfrEditDB::selectLookup(QComboBox *box, const QVariant &id)
{
    box->setCurrentIndex(tLiteDataSet::IsNullValue(id) ? -1 : box->findData(id.toLongLong()));
    // findData compares values together with their types, so an ID held in another type, such as
    // the text "7" against the number 7, may be missed. This second pass compares both as whole
    // numbers.
    if (box->currentIndex() < 0 && !tLiteDataSet::IsNullValue(id))
        for (int i = 0; i < box->count(); ++i)
            if (box->itemData(i).toLongLong() == id.toLongLong())
                box->setCurrentIndex(i);
}

// Refills the list and then sets the text, which need not be in the list. Callers set fUpdating
// around it.
void TfrEditDB::setComboText(QComboBox *box, const QString &text)
{
    const QString name = box->objectName();
    QStringList items = fPickLists.Items(name);
    if (box == edDruhKonstrukce || box == edHoriciKapky)
        items = box == edDruhKonstrukce ? QStringList{"", "DP1", "DP2", "DP3"} : QStringList{"", "d0", "d1", "d2"};
    // Only these three lists are sorted for display; the others keep the order of the pick list.
    if (box == edNazev || box == edCisloCertifikatu || box == edMezniStavy)
        items.sort(Qt::CaseInsensitive);
    box->clear();
    box->addItems(items);
    // Clearing the selection also clears the text, so the text has to be set after it and not
    // before.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

QString TfrEditDB::pickListName(QComboBox *box) const
{
    return box->objectName();
}

// Writes the whole record from the core into the widgets, between setting and clearing fUpdating.
// Any new box filled here needs a handler that checks this flag, or a signal that only the user's
// actions send.
void TfrEditDB::showRecord()
{
    if (!fCore)
        return;
    fUpdating = true;
    const auto text = [this](const char *f) { return fCore->Text(QLatin1String(f)); };
    for (auto [box, field] : {std::pair{edNazev, "Nazev"}, std::pair{edTyp, "Typ"}, std::pair{edVelikost, "Velikost"},
                              std::pair{edCisloCertifikatu, "CisloCertifikatu"}, std::pair{edDruhKonstrukce, "DruhKonstrukce"},
                              std::pair{edHoriciKapky, "HoriciKapky"}, std::pair{edOdolnost, "Odolnost"},
                              std::pair{edMezniStavy, "MezniStavy"}, std::pair{edReakceNaPozar, "ReakceNaPozar"},
                              std::pair{edVyvinKoure, "VyvinKoure"}, std::pair{edKabely, "Kabely"},
                              std::pair{edStresniPlast, "StresniPlast"}, std::pair{edPodlaha, "Podlaha"}})
        setComboText(box, text(field));
    for (auto [edit, field] : {std::pair{edPlatnostCertifikatu, "PlatnostCertifikatu"},
                               std::pair{edZneplatneniCertifikatu, "ZneplatneniCertifikatu"}}) {
        const QVariant v = fCore->Value(QLatin1String(field));
        // The first ten characters are the date part: "2024-03-05 00:00:00" gives 5.3.2024. A null
        // or unreadable value shows as a blank.
        QDate d = tLiteDataSet::IsNullValue(v) ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
        edit->setDate(d.isValid() ? d : kNoDate);
    }
    edUrlCertifikatu->setText(text("UrlCertifikatu"));
    edPoznamka->setText(text("Poznamka"));
    edIndexSireniPlamene->setValue(fCore->Value("IndexSireniPlamene").toInt());
    cbJeMinOdolnost->setChecked(fCore->Value("JeMinOdolnost").toBool());
    cbJeUzaver->setChecked(fCore->Uzaver());
    // The lookups are filled again each time, so an entry that the last command added, renamed or
    // deleted shows correctly. The selection has to follow the filling, which empties the box.
    fillLookup(edVyrobce, fDm.LiteVyrobci, QStringLiteral("Nazev"));
    fillLookup(edKratkyPopis, fDm.LiteKratkePopisy, QStringLiteral("Popis"));
    fillLookup(edPodklad, fDm.LitePodklady, QStringLiteral("Podklad"));
    fillLookup(edDlouhyPopis, fDm.LitePopisy, QStringLiteral("Identifikator"));
    selectLookup(edVyrobce, fCore->Value("Vyrobce"));
    selectLookup(edKratkyPopis, fCore->Value("KratkyPopis"));
    selectLookup(edPodklad, fCore->Value("Podklad"));
    selectLookup(edDlouhyPopis, fCore->Value("DlouhyPopis"));
    edLzePouzitPro->setText(tLiteDataSet::IsNullValue(fCore->Value("LzePouzitPro")) ? QString() : fCore->UseText());
    // A long list shows from its start, and whole in the tool tip.
    edLzePouzitPro->setCursorPosition(0);
    edLzePouzitPro->setToolTip(edLzePouzitPro->text());
    applyMezniMask();
    // Without a record, or with a read-only one, all fields are disabled together through their
    // panel.
    pnFields->setEnabled(!fCore->ReadOnly() && fCore->HasRecord());
    // The editor lies outside that panel and is set on its own. Read-only instead of disabled, so
    // the text can still be scrolled, selected and copied.
    reLP->setReadOnly(fCore->ReadOnly() || fCore->LPReadOnly() || !fCore->HasRecord());
    reLP->setToolTip(fCore->LPUnreadable()
                         ? QStringLiteral("Text byl zapsán ve formátu, který program neumí přečíst; zůstává beze změny.")
                         : QString());
    fUpdating = false;
}

// The mask of this box differs for closures, so it is set again with each record shown.
// validator() returns a const pointer, hence the const_cast, and the validator class has no
// Q_OBJECT, hence dynamic_cast; a box without a mask is passed over.
void TfrEditDB::applyMezniMask()
{
    if (auto *v = dynamic_cast<tMaskValidator *>(const_cast<QValidator *>(edMezniStavy->validator())))
        v->SetMask(RecordRules::MaskOf(QStringLiteral("MezniStavy"), fCore && fCore->Uzaver()));
}

// Common handler of the text boxes and the flame index. No redisplay follows, so the cursor stays
// where the user is typing.
void TfrEditDB::fieldEdited(const QString &field, const QString &text)
{
    if (fUpdating || !fCore)
        return;
    run([this, field, text] { fCore->LeaveField(field, text); }, false);
}

// Sets the state of all actions and the line of missing values from the core. run calls it after
// each command, so a handler that goes around run has to call it itself.
void TfrEditDB::UpdateActions()
{
    if (!fCore)
        return;
    const bool ro = fCore->ReadOnly();
    const bool canSave = fCore->CanSave() && !ro;
    // A record that cannot be saved yet says why, beside "Hotovo".
    const QString missing = fCore->Editing() && !ro ? RecordRules::MissingText(RecordRules::MissingForSave(fCore->DataSet()->Record()))
                                                    : QString();
    if (lbMissing) {
        lbMissing->setText(missing);
        lbMissing->setVisible(!missing.isEmpty());
        // A shorter text takes fewer wrapped lines; the room it had stays.
        if (!missing.isEmpty())
            lbMissing->setMinimumHeight(qMax(lbMissing->minimumHeight(), lbMissing->sizeHint().height()));
    }
    acOK->setToolTip(missing.isEmpty() ? QStringLiteral("Uloží záznam a ukončí zadávání") : missing);
    acOK->setEnabled(canSave);
    acSave->setEnabled(canSave);
    acSaveAndNew->setEnabled(canSave);
    acCancelEdit->setEnabled(fCore->Editing());
    acNewCopy->setEnabled(!fCore->DataSet()->IsEmpty());
    acDelete->setEnabled(fCore->CanDelete());
    acPrev->setEnabled(fCore->CanPrior());
    acNext->setEnabled(fCore->CanNext());
    // The commands for manufacturers, types and descriptions need a record that may be changed,
    // and those that edit or delete an entry also need one to be chosen.
    const bool has = fCore->HasRecord() && !ro;
    acNewVyrobce->setEnabled(has);
    acEditVyrobce->setEnabled(has && RecordRules::IsChosen(fCore->Value("Vyrobce")));
    acDelVyrobce->setEnabled(has && RecordRules::IsChosen(fCore->Value("Vyrobce")));
    // Opening the manufacturer's web changes nothing, so a read-only record allows it too.
    acWebVyrobce->setEnabled(fCore->HasRecord());
    acNewPopis->setEnabled(has);
    acEditPopis->setEnabled(has && RecordRules::IsChosen(fCore->Value("KratkyPopis")));
    acDelPopis->setEnabled(has && RecordRules::IsChosen(fCore->Value("KratkyPopis")));
    acNewLP->setEnabled(has);
    acEditLP->setEnabled(has && RecordRules::IsChosen(fCore->Value("DlouhyPopis")));
    acSaveLP->setEnabled(has && fCore->LPChanged());
    acDelLP->setEnabled(has && RecordRules::IsChosen(fCore->Value("DlouhyPopis")));
}

// Watches two kinds of widgets: the captions, for a click that opens their menu, and the editable
// boxes, for the pick-list keys. Returning true keeps the event from the widget; the rest goes on
// as usual.
bool TfrEditDB::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto *label = qobject_cast<QLabel *>(watched)) {
            // Finds the field by its label; an empty result means that the label is not one of the
            // captions.
            const QString field = fCaptions.key(label);
            if (!field.isEmpty()) {
                captionClicked(field, static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
                return true;
            }
        }
    }
    // A key reaches the box first as ShortcutOverride and then as KeyPress, and both are
    // QKeyEvents. Accepting the first makes Qt send the second instead of running a shortcut, and
    // the work is done on the second.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto *box = qobject_cast<QComboBox *>(watched);
        auto *k = static_cast<QKeyEvent *>(event);
        if (box && box->isEditable() && (k->modifiers() & Qt::ControlModifier)) {
            const bool pad = k->modifiers() & Qt::KeypadModifier;
            const bool pickListKey = k->key() == Qt::Key_Insert || k->key() == Qt::Key_Delete
                || (pad && (k->key() == Qt::Key_Plus || k->key() == Qt::Key_Minus));
            // Ctrl+Ins would copy and Ctrl+Del delete a word in the line
            // edit, and no shortcut of the window may take them either.
            if (pickListKey && event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            // In this box Ctrl+Del empties the value and leaves the list alone, so the test must
            // stand before the general one for Delete. Ctrl+Del on the keypad still removes the
            // text from the list.
            if (box == edMezniStavy && k->key() == Qt::Key_Delete && !pad) {
                fUpdating = true;
                box->setEditText(QString());
                // Cleared before fieldEdited, which would otherwise ignore the change and leave
                // the old value in the record.
                fUpdating = false;
                fieldEdited(QStringLiteral("MezniStavy"), QString());
                return true;
            }
            // Insert counts from either part of the keyboard, but plus, and minus below, only from
            // the keypad, so Ctrl with the main plus or minus key stays free.
            if (k->key() == Qt::Key_Insert || (pad && k->key() == Qt::Key_Plus)) {
                AddToPickList(box);
                return true;
            }
            if (k->key() == Qt::Key_Delete || (pad && k->key() == Qt::Key_Minus)) {
                RemoveFromPickList(box);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the menu that suits the field: table commands for the manufacturer, type and long
// description, pick-list commands for an editable box, and none for the rest.
void TfrEditDB::captionClicked(const QString &field, const QPoint &at)
{
    QMenu menu(this);
    if (field == QLatin1String("Vyrobce")) {
        menu.addActions({acNewVyrobce, acEditVyrobce, acDelVyrobce, acWebVyrobce});
    } else if (field == QLatin1String("KratkyPopis")) {
        menu.addActions({acNewPopis, acEditPopis, acDelPopis});
    } else if (field == QLatin1String("DlouhyPopis")) {
        menu.addActions({acNewLP, acEditLP, acSaveLP, acDelLP});
    } else if (auto *box = qobject_cast<QComboBox *>(fControls.value(field)); box && box->isEditable()) {
        menu.addAction(QStringLiteral("Přidat do seznamu"), this, [this, box] { AddToPickList(box); });
        menu.addAction(QStringLiteral("Odstranit ze seznamu"), this, [this, box] { RemoveFromPickList(box); });
    } else {
        return;
    }
    menu.exec(at);
}

// Adds the box's text to its pick list and refills the box if the list changed. The record is not
// touched, and the list is stored when SaveConfig runs.
void TfrEditDB::AddToPickList(QComboBox *box)
{
    const QString text = box->currentText();
    if (fPickLists.Add(pickListName(box), text)) {
        // The earlier state is put back instead of false, so a call made during an update does not
        // end that update's protection.
        const bool was = fUpdating;
        fUpdating = true;
        setComboText(box, text);
        fUpdating = was;
    }
}

// Takes the text out of the pick list only; the box and the record keep it as their value.
void TfrEditDB::RemoveFromPickList(QComboBox *box)
{
    const QString text = box->currentText();
    if (fPickLists.Remove(pickListName(box), text)) {
        const bool was = fUpdating;
        fUpdating = true;
        setComboText(box, text);
        fUpdating = was;
    }
}

// Builds the menu of presets anew on each call but keeps one menu object. Presets that do not suit
// the record's closure flag are shown disabled.
QMenu *TfrEditDB::PresetsMenu()
{
    if (!fPresetsMenu)
        fPresetsMenu = new QMenu(this);
    fPresetsMenu->setObjectName(QStringLiteral("pmPresets"));
    fPresetsMenu->clear();
    const bool uzaver = fCore && fCore->Uzaver();
    for (const tUsePresets::Entry &e : fPresets.Entries()) {
        QAction *a = fPresetsMenu->addAction(e.Caption);
        a->setEnabled(tUsePresets::EnabledFor(e, uzaver));
        // A copy for the handler, because the entry it comes from may be gone by the time of the
        // click.
        const QString caption = e.Caption;
        connect(a, &QAction::triggered, this, [this, caption] {
            // The uses are looked up at the click, by caption; a preset without any leaves the
            // record as it is.
            const QString ids = fPresets.Ids(caption);
            if (ids.isEmpty() || !fCore)
                return;
            run([this, ids] { fCore->SetUseText(ids); });
        });
    }
    fPresetsMenu->addSeparator();
    QMenu *sub = fPresetsMenu->addMenu(QStringLiteral("Úpravy definic"));
    sub->addAction(QStringLiteral("Přidat novou definici..."), this, [this] { RunGuarded([this] { AddPreset(); }); });
    sub->addAction(QStringLiteral("Odstranit definici..."), this, [this] { RunGuarded([this] { RemovePreset(); }); });
    return fPresetsMenu;
}

void TfrEditDB::AddPreset()
{
    // One empty string for the one prompt, so values[0] exists after OK.
    QStringList values{QString()};
    if (!fCore->Prompt().InputQuery(QStringLiteral("Přidání předdefinovaných použití"), {QStringLiteral("Název nové definice")},
                                    values))
        return;
    // Stores the text now in the uses box together with the closure flag, by which PresetsMenu
    // later enables the entry.
    fPresets.Add(values[0], edLzePouzitPro->text(), fCore->Uzaver());
    fPresets.SaveNames();
}

void TfrEditDB::RemovePreset()
{
    QStringList values{QString()};
    if (!fCore->Prompt().InputQuery(QStringLiteral("Odstranění předdefinované definice"),
                                    {QStringLiteral("Název definice pro odstranění")}, values))
        return;
    if (!fPresets.Remove(values[0]))
        fCore->Prompt().ShowMessage(QStringLiteral("Definice \"%1\" nenalezena!").arg(values[0]), QStringLiteral("Pozor"),
                                    tEditDBPrompt::Warning);
}

// Loads the pick lists, presets and layout. The store and key are kept for the default layout
// commands and SaveConfig, so the store has to outlive the frame's use of it.
void TfrEditDB::LoadConfig(TCustomIniFile *store, const QString &key)
{
    fIni = store;
    fKeyID = key;
    fPickLists.Load(store);
    fPresets.SetStore(store);
    fPresets.Load();
    // The user's own layout has priority. Without one the designed order is restored first, so
    // that it stands if the store holds no default either.
    if (!fLayout.LoadFromRegistry(key)) {
        fLayout.Reset();
        fLayout.LoadDefault(store, key);
    }
    ApplyLayout();
}

// Uses the key given to LoadConfig, which therefore has to come first.
void TfrEditDB::SaveConfig(TCustomIniFile *store)
{
    fPickLists.Save(store);
    fLayout.SaveToRegistry(fKeyID);
}

// Lets the user order and tick the fields in a list. The list is a working copy: fLayout changes
// only after OK, and is then stored at once without waiting for the editor to close.
void TfrEditDB::CustomizeLayout()
{
    QDialog dlg(this);
    dlg.setObjectName(QStringLiteral("LayoutDlg"));
    dlg.setWindowTitle(QStringLiteral("Upravit vzhled"));
    auto *v = new QVBoxLayout(&dlg);
    auto *list = new QListWidget(&dlg);
    list->setObjectName(QStringLiteral("lbFields"));
    for (const tFieldLayout::Item &i : fLayout.Items()) {
        // The closure field has an empty caption, as its check box carries the text, so it gets
        // its name here.
        const QString caption = fCaptions.value(i.Field) && !fCaptions.value(i.Field)->text().isEmpty()
                                    ? fCaptions.value(i.Field)->text()
                                    : QStringLiteral("Uzávěr");
        auto *item = new QListWidgetItem(caption, list);
        // The field name travels with the item, since the caption is only for the user and cannot
        // identify the field.
        item->setData(Qt::UserRole, i.Field);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i.Visible ? Qt::Checked : Qt::Unchecked);
    }
    auto *h = new QHBoxLayout;
    auto *up = new QPushButton(QStringLiteral("Nahoru"), &dlg);
    auto *down = new QPushButton(QStringLiteral("Dolů"), &dlg);
    h->addWidget(up);
    h->addWidget(down);
    h->addStretch(1);
    auto *buttons = new QDialogButtonBox(&dlg);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Storno"), QDialogButtonBox::RejectRole);
    v->addWidget(list, 1);
    v->addLayout(h);
    v->addWidget(buttons);
    // Moves the current item by one place; at either end, or with no item chosen, it does nothing.
    const auto move = [list](int by) {
        const int r = list->currentRow();
        if (r < 0 || r + by < 0 || r + by >= list->count())
            return;
        // takeItem hands the item over and insertItem gives it back to the list. The target index
        // holds after the removal as well: moving B down in A, B, C leaves A, C, and inserting at
        // 2 gives A, C, B.
        QListWidgetItem *item = list->takeItem(r);
        list->insertItem(r + by, item);
        list->setCurrentRow(r + by);
    };
    connect(up, &QPushButton::clicked, &dlg, [move] { move(-1); });
    connect(down, &QPushButton::clicked, &dlg, [move] { move(1); });
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted)
        return;
    QList<tFieldLayout::Item> items;
    for (int r = 0; r < list->count(); ++r)
        items.append({list->item(r)->data(Qt::UserRole).toString(), list->item(r)->checkState() == Qt::Checked});
    fLayout.SetItems(items);
    ApplyLayout();
    fLayout.SaveToRegistry(fKeyID);
}

void TfrEditDB::SaveDefaultLayout()
{
    // Before Init there is no core, so the frame's own prompt asks.
    tEditDBPrompt &p = fCore ? fCore->Prompt() : *fOwnPrompt;
    if (p.AskYesNo(QStringLiteral("Opravdu chcete uložit stávající vzhled dialogu jako výchozí?"), QStringLiteral("Potvrzení"),
                   tEditDBPrompt::Question))
        fLayout.SaveDefault(fIni, fKeyID);
}

void TfrEditDB::LoadDefaultLayout()
{
    tEditDBPrompt &p = fCore ? fCore->Prompt() : *fOwnPrompt;
    // The default is read only after Yes. If there is none, the present layout stays and nothing
    // is stored.
    if (p.AskYesNo(QStringLiteral("Opravdu chcete načíst výchozí vzhled dialogu?"), QStringLiteral("Potvrzení"),
                   tEditDBPrompt::Question)
        && fLayout.LoadDefault(fIni, fKeyID)) {
        ApplyLayout();
        // Stored as the user's own layout too, because LoadConfig prefers that one and would bring
        // the old layout back next time.
        fLayout.SaveToRegistry(fKeyID);
    }
}

// --- T_EditRec ---------------------------------------------------------------------------------

T_EditRec::T_EditRec(Tdm &dm, QWidget *parent, const QString &keyID) : T_HelpDialog(parent), fKeyID(keyID)
{
    setObjectName(QStringLiteral("_EditRec"));
    setWindowTitle(QStringLiteral("Zadání požárních vlastností materiálu"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    fFrame = new TfrEditDB(dm, this);
    v->addWidget(fFrame, 1);
    resize(900, 760);
    // The flag has to be set before done, which accepts an OK only together with it.
    connect(fFrame, &TfrEditDB::closeRequested, this, [this](bool ok) {
        fClosingOk = ok;
        done(ok ? QDialog::Accepted : QDialog::Rejected);
    });
    fFrame->LoadConfig(gDBIni, fKeyID);
    // Comes after resize, which would otherwise override the restored size.
    RestorePlacement(this);
}

T_EditRec::~T_EditRec() = default;

// Has to be called before the dialog is shown or closed, since done relies on the core that Init
// creates.
void T_EditRec::Bind(tLiteDataSet *ds, tRecordNavigator *navigator, tEditDBPrompt *prompt)
{
    fFrame->Init(ds, navigator, prompt);
    fFrame->Edit();
}

bool T_EditRec::EditRecord(tLiteDataSet *ds, tRecordNavigator *navigator, tEditDBPrompt *prompt)
{
    Bind(ds, navigator, prompt);
    if (exec() != QDialog::Accepted)
        return false;
    // A record still being edited after OK is saved here, and the result of that save is the
    // answer.
    if (fFrame->Core().Editing())
        return fFrame->Core().Save();
    return true;
}

// accept and reject of QDialog end here as well, so this is the one place that decides about
// closing. Accepted without the flag, as from a stray Enter, is handled like a cancel.
void T_EditRec::done(int result)
{
    // Only "Hotovo" and OK close with OK; everything else asks about
    // unsaved changes first.
    const bool ok = result == QDialog::Accepted && fClosingOk;
    // If the user chooses to go on editing, nothing is done and the dialog stays open.
    if (!ok && !fFrame->Core().CanClose(false))
        return;
    fClosingOk = false;
    // The pick lists and the layout are kept even when the record's changes are dropped.
    fFrame->SaveConfig(gDBIni);
    if (fFrame->Core().RunRefresh())
        RunGuarded([this] { fFrame->Core().DataSet()->Refresh(); });
    T_HelpDialog::done(ok ? QDialog::Accepted : QDialog::Rejected);
}

void T_EditRec::closeEvent(QCloseEvent *event)
{
    T_HelpDialog::closeEvent(event);
}

// The base constructor has already built the frame and loaded the settings under the key "mini";
// this one reduces it to the compact form and adds the buttons, since the bar with "Hotovo" is
// hidden.
T_EditRecMini::T_EditRecMini(Tdm &dm, QWidget *parent) : T_EditRec(dm, parent, QStringLiteral("mini"))
{
    setObjectName(QStringLiteral("_EditRecMini"));
    fFrame->SetMini(true);
    fFrame->LoadConfig(gDBIni, fKeyID);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnBottom"));
    auto *h = new QHBoxLayout(panel);
    h->addStretch(1);
    btOK = new QPushButton(QStringLiteral("&OK"), panel);
    btOK->setObjectName(QStringLiteral("btOK"));
    btStorno = new QPushButton(QStringLiteral("Stor&no"), panel);
    btStorno->setObjectName(QStringLiteral("btStorno"));
    btStorno->setToolTip(QStringLiteral("Ukončí zadávaní bez uložení"));
    h->addWidget(btOK);
    h->addWidget(btStorno);
    layout()->addWidget(panel);
    // The changed signal reports later changes only, so the button takes the present state here
    // first.
    btOK->setEnabled(fFrame->acOK->isEnabled());
    connect(fFrame->acOK, &QAction::changed, btOK, [this] { btOK->setEnabled(fFrame->acOK->isEnabled()); });
    // The buttons trigger the frame's actions, so saving and closing run the same way as in the
    // full editor.
    connect(btOK, &QPushButton::clicked, fFrame->acOK, &QAction::trigger);
    connect(btStorno, &QPushButton::clicked, fFrame->acCancel, &QAction::trigger);
    resize(860, 700);
    // The base constructor restored the placement once, but the resize above has changed the size
    // since.
    RestorePlacement(this);
}

// --- Entries -----------------------------------------------------------------------------------

namespace {

// Shared body of the three entries: opens the dialog on the data set, lets prepare switch to a new
// or copied record, and returns true if the user confirmed and no save failed.
bool runEntry(Tdm &dm, tLiteDataSet *ds, tRecordNavigator *navigator, tEditRecKind kind, QWidget *parent,
              const std::function<void(tEditDBCore &)> &prepare)
{
    // Every open editor holds the timed synchronisation back, whatever it
    // was opened for: a new or copied record is as unsaved as an edited one.
    dm.InEditOn();
    // Calls InEditOff on every way out, exceptions included, so the count of on and off calls
    // stays even. It is declared before the dialog and thus destroyed after it: synchronisation
    // may run again only when the editor is gone.
    struct Off
    {
        Tdm &dm;
        ~Off() { dm.InEditOff(); }
    } off{dm};
    std::unique_ptr<T_EditRec> dlg = kind == tEditRecKind::Mini ? std::make_unique<T_EditRecMini>(dm, parent)
                                                                 : std::make_unique<T_EditRec>(dm, parent);
    dlg->Bind(ds, navigator);
    // prepare needs the core that Bind creates, so it comes after it. The second Edit then opens
    // the record that prepare made and shows it in place of the first one.
    if (prepare) {
        prepare(dlg->Frame()->Core());
        dlg->Frame()->Edit();
    }
    if (dlg->exec() != QDialog::Accepted)
        return false;
    if (dlg->Frame()->Core().Editing())
        return dlg->Frame()->Core().Save();
    return true;
}

} // namespace

bool EditDBRecord(Tdm &dm, tLiteDataSet *ds, tRecordNavigator *navigator, tEditRecKind kind, QWidget *parent)
{
    // An empty prepare: the data set's current record is edited as it is.
    return runEntry(dm, ds, navigator, kind, parent, {});
}

bool NewDBRecord(Tdm &dm, tLiteDataSet *ds, tRecordNavigator *navigator, tEditRecKind kind, QWidget *parent)
{
    // The new record is appended to the data set directly; the Edit that follows in runEntry
    // displays it.
    return runEntry(dm, ds, navigator, kind, parent, [ds](tEditDBCore &) { ds->Append(); });
}

bool CopyDBRecord(Tdm &dm, tLiteDataSet *ds, tRecordNavigator *navigator, tEditRecKind kind, QWidget *parent)
{
    // Copies the record that Bind has just opened, so the data set must already stand on the one
    // to be copied.
    return runEntry(dm, ds, navigator, kind, parent, [](tEditDBCore &core) { core.CopyCurrent(); });
}

// Gives the main window a function that opens this editor, so the window needs to know nothing of
// the dialogs. It has to run before the window's first record command.
void InstallRecordEditor()
{
    T_MainDB::RecordEditor() = [](QWidget *parent, T_MainDB::tRecCommand command, bool mini) {
        auto *window = qobject_cast<T_MainDB *>(parent);
        // Without the data module, or from a parent that is not the main window, no editor opens
        // and the answer is false, as after a cancel.
        if (!dm || !window)
            return false;
        // Lives on the stack, which suffices because the editor is modal and is destroyed before
        // the call returns.
        tGridNavigator navigator(window->cxGrid1);
        const tEditRecKind kind = mini ? tEditRecKind::Mini : tEditRecKind::Full;
        switch (command) {
        case T_MainDB::rcNew:
            return NewDBRecord(*dm, dm->qrEditKonstrukce, &navigator, kind, parent);
        case T_MainDB::rcCopy:
            return CopyDBRecord(*dm, dm->qrEditKonstrukce, &navigator, kind, parent);
        // Leaves the switch for the shared return below, where any other command ends as well.
        case T_MainDB::rcEdit:
            break;
        }
        return EditDBRecord(*dm, dm->qrEditKonstrukce, &navigator, kind, parent);
    };
}
