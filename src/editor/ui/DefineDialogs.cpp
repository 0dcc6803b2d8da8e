/*
 * Two modal dialogs that edit a definition given as text, one for sections and one for variables.
 * Load() parses the text into Data and fills the widgets; after OK, Result() writes the widgets
 * back into the same Data and returns its text, while a cancelled dialog leaves the caller's
 * string as it was. In between, signals keep the window consistent: the choices made decide which
 * fields are enabled, and the OK button follows what is typed. The Run functions make a new dialog
 * for each edit, so nothing carries over.
 */
#include "DefineDialogs.h"

#include "Functions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The dialogs' sky-blue face.
void skyBlue(QDialog *d)
{
    QPalette p = d->palette();
    p.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));
    d->setPalette(p);
    d->setAutoFillBackground(true);
}

// Returns the widget it was given, so that it can be created, named and assigned in one
// expression.
template <typename W>
W *named(W *w, const char *name, const QString &hint = QString())
{
    w->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        w->setToolTip(hint);
    return w;
}

// Hands the buttons back through ok and cancel. They have no parent yet; the dialog takes them
// over when the caller adds the row to its layout.
QHBoxLayout *buttons(QDialog *d, QPushButton *&ok, QPushButton *&cancel)
{
    ok = named(new QPushButton(QStringLiteral("OK")), "btOK");
    cancel = named(new QPushButton(QStringLiteral("Storno")), "btOK1");
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace

// The signals are connected last, when all the widgets that applyType() and updateOk() touch
// exist.
T_SectionEditor::T_SectionEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("T_SectionEditor"));
    setWindowTitle(QStringLiteral("Editor sekce"));
    skyBlue(this);
    auto *form = new QFormLayout;
    edName = named(new QLineEdit, "edName", QStringLiteral("Jméno sekce"));
    cbType = named(new QComboBox, "cbType", QStringLiteral("Typ sekce"));
    edPopis = named(new QLineEdit, "edPopis", QStringLiteral("Textový popis sekce"));
    edPodminka = named(new QLineEdit, "edPodminka", QStringLiteral("Definice podmínky pro zobrazení sekce"));
    edPodmR = named(new QLineEdit, "edPodmR",
                    QStringLiteral("Definice podmínky pro zobrazení jednotlivých záznamů v opakování"));
    cbOpakovani = named(new QComboBox, "cbOpakovani");
    edHlav = named(new QSpinBox, "edHlav", QStringLiteral("Počet řádků hlavičky tabulky"));
    edHlav->setRange(1, 100);
    edHlav->setValue(1);
    edPata = named(new QSpinBox, "edPata", QStringLiteral("Počet řádků patičky tabulky"));
    edPata->setRange(0, 100);
    cbNewP = named(new QCheckBox(QStringLiteral("začínat na nové stránce")), "cbNewP");
    form->addRow(QStringLiteral("Název sekce:"), edName);
    form->addRow(QStringLiteral("Typ:"), cbType);
    form->addRow(QStringLiteral("Opakování:"), cbOpakovani);
    form->addRow(QStringLiteral("Popis sekce:"), edPopis);
    form->addRow(QStringLiteral("Podmínka sekce:"), edPodminka);
    form->addRow(QStringLiteral("Podmínka opakování:"), edPodmR);
    auto *rows = new QHBoxLayout;
    rows->addWidget(new QLabel(QStringLiteral("Řádky hlavičky:")));
    rows->addWidget(edHlav);
    rows->addWidget(new QLabel(QStringLiteral("Řádky patičky:")));
    rows->addWidget(edPata);
    rows->addStretch(1);
    form->addRow(rows);
    form->addRow(cbNewP);
    lbChyba = named(new QLabel, "lbChyba");
    lbChyba->setWordWrap(true);
    lbChyba->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    lbChyba->hide();
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(lbChyba);
    main->addLayout(buttons(this, btOK, btCancel));
    setMinimumWidth(460);

    connect(cbType, &QComboBox::currentIndexChanged, this, [this] { applyType(); });
    // Only what is typed is mapped: a name already holding "(" keeps it.
    edName->installEventFilter(this);
    for (QLineEdit *e : {edName, edPopis, edPodminka, edPodmR})
        connect(e, &QLineEdit::textChanged, this, &T_SectionEditor::updateOk);
}

// Sees the keys of edName before the line edit does and swaps a typed character for the one
// SectionNameKey() gives for the current type.
bool T_SectionEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edName && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Keys without text, such as the arrows, and Ctrl or Alt shortcuts reach the line edit as
        // they are.
        if (text.size() == 1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QChar mapped = SectionNameKey(text[0], typeIndex());
            if (mapped != text[0]) {
                // insert() replaces a selection just as typing does; returning true keeps the
                // original character from being added as well.
                edName->insert(QString(mapped));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Translates the row of cbType into the type index, as Load() may leave types out. With five
// captions and types 2 and 3 left out, m_typeIndexes is {0, 1, 4} and row 2 means type 4. No
// chosen row gives -1.
int T_SectionEditor::typeIndex() const
{
    const int row = cbType->currentIndex();
    return row >= 0 && row < m_typeIndexes.size() ? m_typeIndexes[row] : -1;
}

// The order counts: the lists are filled before an entry is chosen in them, and the name is set
// before applyType(), which may change it to suit the type.
void T_SectionEditor::Load(const QString &aDefine, const QString &aOwner)
{
    btCancel->setToolTip(aOwner);
    Data = tDefineVD(aDefine);
    const tSectionFields f = tSectionFields::Load(Data);
    edName->setText(f.name);

    // A definition without a type is taken for a new section.
    const bool isNew = f.typeIndex < 0;
    const QList<tOpakovani> allowed = AllowedOpakovani(aOwner, isNew, Data.Opakovani());
    cbOpakovani->clear();
    for (tOpakovani k : allowed)
        cbOpakovani->addItem(OpakovaniCaption(k), int(k));
    const QStringList types = SectionTypeCaptions();
    // Refilled in step with cbType, so that entry n here belongs to row n there.
    m_typeIndexes.clear();
    // Clearing and filling the list would otherwise run applyType() while the choice is still
    // incomplete; it is called once below instead.
    cbType->blockSignals(true);
    cbType->clear();
    for (int i = 0; i < types.size(); ++i) {
        // Without an iteration to choose, nothing can repeat.
        if (allowed.isEmpty() && (i == 2 || i == 3))
            continue;
        m_typeIndexes << i;
        cbType->addItem(types[i]);
    }
    edHlav->setValue(f.hlav);
    edPata->setValue(f.pata);
    // An iteration that is not offered gives -1, which also clears the entry a combo box selects
    // by itself when its first item is added. applyType() then picks the first one if the type
    // needs it.
    cbOpakovani->setCurrentIndex(cbOpakovani->findData(f.opakovani));
    // A new section has no type in the list, so nothing is selected and typeIndex() gives -1 until
    // the user chooses.
    cbType->setCurrentIndex(m_typeIndexes.indexOf(f.typeIndex));
    cbType->blockSignals(false);
    applyType();
    edPopis->setText(f.popis);
    edPodminka->setText(f.podminka);
    edPodmR->setText(f.podminkaRec);
    cbNewP->setChecked(f.newPage);
    // setText() sends no signal when the text stays the same, so the check cannot be left to the
    // connections.
    updateOk();
}

// Enables the fields that the chosen type uses. Disabled ones keep their content, so it is there
// again when the user returns to the former type, and Result() reads it in either state.
void T_SectionEditor::applyType()
{
    const int type = typeIndex();
    const tSectionEnables e = SectionTypeEnables(type);
    cbOpakovani->setEnabled(e.iteration && cbOpakovani->count() > 0);
    if (cbOpakovani->isEnabled() && cbOpakovani->currentIndex() < 0)
        cbOpakovani->setCurrentIndex(0);
    edHlav->setEnabled(e.headerFooter);
    edPata->setEnabled(e.headerFooter);
    edPodmR->setEnabled(e.recordCondition);
    edPodminka->setEnabled(e.condition);
    cbNewP->setEnabled(e.newPage);
    // The name is set only when it differs, because setText() moves the text cursor to the end and
    // drops the undo history.
    const QString name = SectionNameForType(edName->text(), type);
    if (name != edName->text())
        edName->setText(name);
    // Needed even when the name stays, since the enabled fields decide which conditions are
    // checked.
    updateOk();
}

void T_SectionEditor::updateOk()
{
    // A condition that does not read would stop every report at this
    // section: it is said here, where it is typed, not at generation.
    QStringList errors;
    // A leftover text in a disabled condition does not count as an error. The test relies on the
    // enabled state, so applyType() has to set that first.
    if (edPodminka->isEnabled())
        if (const QString e = ConditionSyntaxError(edPodminka->text()); !e.isEmpty())
            errors << QStringLiteral("Podmínka sekce: ") + e;
    if (edPodmR->isEnabled())
        if (const QString e = ConditionSyntaxError(edPodmR->text()); !e.isEmpty())
            errors << QStringLiteral("Podmínka opakování: ") + e;
    // Both conditions can be wrong at once; each message gets its own line.
    lbChyba->setText(errors.join(u'\n'));
    lbChyba->setVisible(!errors.isEmpty());
    btOK->setEnabled(errors.isEmpty()
                     && SectionOkEnabled(edName->text(), typeIndex(), edPopis->text(), edPodminka->text()));
}

// Needs a preceding Load(), because the fields are written over the loaded Data and not into an
// empty definition. An iteration of -1 stands for none chosen.
QString T_SectionEditor::Result()
{
    tSectionFields f;
    f.name = edName->text();
    f.typeIndex = typeIndex();
    f.popis = edPopis->text();
    f.podminka = edPodminka->text();
    f.podminkaRec = edPodmR->text();
    f.hlav = edHlav->value();
    f.pata = edPata->value();
    f.newPage = cbNewP->isChecked();
    f.opakovani = cbOpakovani->currentIndex() < 0 ? -1 : cbOpakovani->currentData().toInt();
    f.Store(Data);
    return Data.AsText();
}

bool T_SectionEditor::EditSection(QString &aDefine, const QString &aOwner)
{
    Load(aDefine, aOwner);
    if (exec() != QDialog::Accepted)
        return false;
    aDefine = Result();
    return true;
}

// The combo boxes are filled before their signals are connected, so applyRules() does not run
// during construction. The list of names stays hidden until Load() finds names to offer.
T_VariableEditor::T_VariableEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("T_VariableEditor"));
    setWindowTitle(QStringLiteral("Zadání proměnných"));
    skyBlue(this);
    edName = named(new QLineEdit, "edName");
    lbNames = named(new QListWidget, "lbNames");
    lbNames->hide();
    cbType = named(new QComboBox, "cbType");
    cbType->addItems(ValueTypeCaptions());
    edPopis = named(new QLineEdit, "edPopis");
    edFormat = named(new QLineEdit, "edFormat");
    edSirka = named(new QSpinBox, "edSirka", QStringLiteral("Šírka zobrazovaného názvu proměnné. 0 - bez omezení"));
    edSirka->setRange(0, 100);
    cbFormEx = named(new QCheckBox(QStringLiteral("rozšířené formátování")), "cbFormEx",
                     QStringLiteral("Povoleno rozšířené formátování proměnné"));
    cbSumace = named(new QComboBox, "cbSumace");
    cbSumace->addItems(SumaceCaptions());
    edTextSum = named(new QLineEdit, "edTextSum");
    cbMerge = named(new QComboBox, "cbMerge");
    cbMerge->addItems(MergeCaptions());

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Název:"), edName);
    form->addRow(lbNames);
    form->addRow(QStringLiteral("Typ:"), cbType);
    form->addRow(QStringLiteral("Popis:"), edPopis);
    form->addRow(QStringLiteral("Formát:"), edFormat);
    auto *width = new QHBoxLayout;
    width->addWidget(edSirka);
    width->addWidget(new QLabel(QStringLiteral("znaků.")));
    width->addStretch(1);
    form->addRow(QStringLiteral("Šířka názvu:"), width);
    form->addRow(cbFormEx);
    form->addRow(QStringLiteral("Sumace:"), cbSumace);
    form->addRow(QStringLiteral("Text:"), edTextSum);
    form->addRow(QStringLiteral("Řádky:"), cbMerge);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons(this, btOK, btCancel));
    setMinimumWidth(400);

    connect(cbType, &QComboBox::currentIndexChanged, this, &T_VariableEditor::applyRules);
    connect(cbSumace, &QComboBox::currentIndexChanged, this, &T_VariableEditor::applyRules);
    connect(cbMerge, &QComboBox::currentIndexChanged, this, &T_VariableEditor::applyRules);
    connect(lbNames, &QListWidget::currentTextChanged, this, [this](const QString &name) {
        // Clearing the list also reports a change, with an empty text; without this test it would
        // wipe the name.
        if (!name.isEmpty())
            edName->setText(name);
    });
    connect(edName, &QLineEdit::textChanged, this,
            [this](const QString &name) { btOK->setEnabled(IsValidDefineName(name)); });
}

// DS may be null, and then no names are offered; it is used here and not kept. m_hasOwner and
// m_tableMode are stored because applyRules() needs them again at each later change.
void T_VariableEditor::Load(const QString &aDefine, IDataSource *DS, const QString &aOwner)
{
    m_hasOwner = !aOwner.isEmpty();
    m_tableMode = IsTableMode(aOwner);
    lbNames->clear();
    if (m_hasOwner && DS) {
        // The sections from the outermost in, each the owner of the next.
        const QStringList lines = aOwner.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        tDataSectionPtr section;
        // aOwner has the innermost section on its first line, so the loop runs backwards. For the
        // lines "Byty" and "Budovy" it opens Budovy without a parent and then Byty inside it.
        for (int i = lines.size() - 1; i >= 0; --i) {
            tDataSectionPtr next = DS->OpenSection(UnescapeText(lines[i]), section);
            // The walk ends at a section that is not found, and the names come from the deepest
            // one reached, if there is one.
            if (!next)
                break;
            // Opened before it serves as the parent of the next section or is asked for its
            // variables.
            next->Open();
            section = next;
        }
        if (section)
            for (const QString &n : section->GetVariableList().split(QRegularExpression(QStringLiteral("[\r\n]+")),
                                                                     Qt::SkipEmptyParts))
                lbNames->addItem(n);
    }
    lbNames->setVisible(lbNames->count() > 0);
    Data = tDefineVD(aDefine);
    const tVariableFields f = tVariableFields::Load(Data);
    // A name the list does not hold is no obstacle: no item is then current, and the name stands
    // in edName alone.
    const auto found = lbNames->findItems(f.name, Qt::MatchExactly);
    if (!found.isEmpty())
        lbNames->setCurrentItem(found.first());
    edName->setText(f.name);
    cbType->setCurrentIndex(f.valueType);
    edTextSum->setText(f.textSum);
    edFormat->setText(f.format);
    edPopis->setText(f.popis);
    cbSumace->setCurrentIndex(f.sumace);
    cbFormEx->setChecked(f.formEx);
    cbMerge->setCurrentIndex(f.merge);
    edSirka->setValue(f.sirka);
    applyRules();
    // When edName already held this text no signal was sent, so the button is set here.
    btOK->setEnabled(IsValidDefineName(edName->text()));
}

// Disabling a combo box leaves its entry selected, so the choice returns when the rules allow it
// again.
void T_VariableEditor::applyRules()
{
    const tVariableEnables e = VariableEnables(m_hasOwner, m_tableMode, cbType->currentIndex(), cbSumace->currentIndex());
    cbMerge->setEnabled(e.merge);
    cbSumace->setEnabled(e.sum);
    edTextSum->setEnabled(e.sumText);
}

QString T_VariableEditor::Result()
{
    tVariableFields f;
    // This runs after exec() has closed the dialog, when isVisible() would be false for the list
    // in any case; isHidden() still tells whether Load() hid it. An item selected in a shown list
    // goes before the text of edName.
    f.name = !lbNames->isHidden() && lbNames->currentItem() ? lbNames->currentItem()->text() : edName->text();
    f.valueType = cbType->currentIndex();
    f.format = edFormat->text();
    f.popis = edPopis->text();
    f.sirka = edSirka->value();
    f.formEx = cbFormEx->isChecked();
    f.merge = cbMerge->currentIndex();
    // A summation the rules do not allow is not stored as one.
    f.sumace = cbSumace->isEnabled() ? cbSumace->currentIndex() : 0;
    f.textSum = edTextSum->text();
    f.Store(Data);
    return Data.AsText();
}

bool T_VariableEditor::EditVariable(QString &aDefine, IDataSource *DS, const QString &aOwner)
{
    Load(aDefine, DS, aOwner);
    if (exec() != QDialog::Accepted)
        return false;
    aDefine = Result();
    return true;
}

bool RunSectionEditor(QString &aDefine, const QString &aOwner, QWidget *parent)
{
    T_SectionEditor dialog(parent);
    return dialog.EditSection(aDefine, aOwner);
}

bool RunVariableEditor(QString &aDefine, IDataSource *DS, const QString &aOwner, QWidget *parent)
{
    T_VariableEditor dialog(parent);
    return dialog.EditVariable(aDefine, DS, aOwner);
}
