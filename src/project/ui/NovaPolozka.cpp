/*
 * Asks the user for the name of a new item and remembers the fields it was built from. The dialog
 * composes the name from type, floor, number, variant and title fields through an editable mask,
 * and each field change rebuilds the name line. ZadejNazevPolozky fills the dialog from the ini
 * section named by the caption, proposes a name, runs it and stores the fields again. While stored
 * values are loaded, Nacitani must be set, or they would overwrite the proposal. During a copy,
 * the shared CopyFlag carries the first renaming over to the names that follow.
 */
#include "NovaPolozka.h"

#include "CommaText.h"
#include "Ini.h"
#include "Naming.h"
#include "items/Seznam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kZvysovat = QStringLiteral("AutomatickyZvysovat");

// Builds an editable combo with its starting items and text. NoInsert stops Qt from adding typed
// texts by itself; the dialog's constructor does that with its own test for duplicates.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items, const QString &text)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setCurrentText(text);
    return c;
}

QSpinBox *cislo(QWidget *parent, const char *name)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(0, 99999);
    return s;
}

QStringList polozky(const QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

// The text a field contributes to the name: a combo's current text or a spin box's plain number.
// Another kind of widget gives an empty string.
QString hodnota(const QWidget *w)
{
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (auto *s = qobject_cast<const QSpinBox *>(w))
        return QString::number(s->value());
    return QString();
}

} // namespace

T_NovaPolozka::T_NovaPolozka(QWidget *parent) : T_HelpDialog(parent)
{
    setObjectName(QStringLiteral("T_NovaPolozka"));
    auto *l = new QVBoxLayout(this);

    pnHelper = new QWidget(this);
    pnHelper->setObjectName(QStringLiteral("pnHelper"));
    auto *g = new QGridLayout(pnHelper);
    g->setContentsMargins(0, 0, 0, 0);
    edTyp = combo(pnHelper, "edTyp", {QStringLiteral("P"), QStringLiteral("N"), QStringLiteral("S")}, QStringLiteral("S"));
    edPodlazi = cislo(pnHelper, "edPodlazi");
    edCislo = cislo(pnHelper, "edCislo");
    edCislo2 = cislo(pnHelper, "edCislo2");
    edVar = combo(pnHelper, "edVar",
                  {QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                   QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H")},
                  QString());
    edNazev = combo(pnHelper, "edNazev",
                    {QStringLiteral("kancelář"), QStringLiteral("kuchyň"), QStringLiteral("jídelna"), QStringLiteral("WC"),
                     QStringLiteral("jednací místnost")},
                    QStringLiteral("kuchyň"));
    edNazev->setMaxVisibleItems(32);
    // Typing any part of a title offers it, so "ací" finds "jednací místnost".
    edNazev->completer()->setFilterMode(Qt::MatchContains);
    edNazev->completer()->setCompletionMode(QCompleter::PopupCompletion);
    const std::pair<const char *, QWidget *> pole[] = {
        {"TYP", edTyp}, {"PODLAŽÍ", edPodlazi}, {"ČÍSLO", edCislo},
        {"VAR", edVar}, {"NÁZEV", edNazev}, {"ČÍSLO2", edCislo2},
    };
    int col = 0;
    // Each pair takes one column, label above field. The label's text is also what a double click
    // puts into the mask, so these captions must match the variable names the mask uses. The
    // object name swaps the prefix, edTyp giving lbTyp.
    for (const auto &[popis, w] : pole) {
        auto *lb = new QLabel(QString::fromUtf8(popis), pnHelper);
        lb->setObjectName(QStringLiteral("lb") + w->objectName().mid(2));
        lb->setBuddy(w);
        lb->installEventFilter(this);
        m_popisky << lb;
        g->addWidget(lb, 0, col);
        g->addWidget(w, 1, col);
        g->setColumnStretch(col, w == edNazev ? 3 : 1);
        ++col;
    }
    auto *lbMaska = new QLabel(QStringLiteral("Maska"), pnHelper);
    edMaska = combo(pnHelper, "edMaska",
                    {QStringLiteral("{TYP} {PODLAŽÍ}.{ČÍSLO} {VAR} {NÁZEV} {ČÍSLO2}"),
                     QStringLiteral("{TYP} {PODLAŽÍ}.{ČÍSLO:2} {VAR} {NÁZEV}"),
                     QStringLiteral("{ČÍSLO} {VAR} {NÁZEV} {ČÍSLO2}")},
                    QStringLiteral("{TYP} {PODLAŽÍ}.{ČÍSLO} {VAR} {NÁZEV} {ČÍSLO2}"));
    edMaska->setToolTip(QStringLiteral("Masku si můžete upravit dle vlastních potřeb. Dvojklikem na nadpis proměnné ji vložíte do masky."));
    g->addWidget(lbMaska, 2, 0);
    // After six fields col is 6, so the mask starts in column 1 and spans the other five.
    g->addWidget(edMaska, 2, 1, 1, col - 1);
    l->addWidget(pnHelper);

    Popis = new QLabel(this);
    Popis->setObjectName(QStringLiteral("Popis"));
    l->addWidget(Popis);
    Polozka = new QLineEdit(this);
    Polozka->setObjectName(QStringLiteral("Polozka"));
    l->addWidget(Polozka);

    const QString hint = QStringLiteral("Zaškrtněte, nechcete li měnit jména u vytvářených položek");
    Automat = new QCheckBox(QStringLiteral("vložit bez dotazování"), this);
    Automat->setObjectName(QStringLiteral("Automat"));
    Automat->setToolTip(hint);
    AutomatickyZvysovat = new QCheckBox(QStringLiteral("automaticky zvyšovat číslo"), this);
    AutomatickyZvysovat->setObjectName(QStringLiteral("AutomatickyZvysovat"));
    AutomatickyZvysovat->setToolTip(hint);
    auto *row = new QHBoxLayout;
    row->addWidget(Automat);
    row->addWidget(AutomatickyZvysovat);
    row->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Storno"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    row->addWidget(OKBtn);
    row->addWidget(CancelBtn);
    l->addLayout(row);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // An empty name cannot be confirmed, as OK is disabled whenever the line becomes empty.
    connect(Polozka, &QLineEdit::textChanged, this, [this](const QString &t) { OKBtn->setEnabled(!t.isEmpty()); });

    // Connected only after all fields and the name line exist, so the starting texts set above
    // build no name.
    for (QComboBox *c : {edTyp, edVar, edNazev, edMaska}) {
        connect(c, &QComboBox::currentTextChanged, this, [this] { ZMasky(); });
        c->installEventFilter(this);
        // A new text typed into a combo joins its items.
        connect(c->lineEdit(), &QLineEdit::editingFinished, c, [c] {
            const QString t = c->currentText();
            if (!t.isEmpty() && c->findText(t, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
                c->addItem(t);
        });
    }
    for (QSpinBox *s : {edPodlazi, edCislo, edCislo2})
        connect(s, &QSpinBox::valueChanged, this, [this] { ZMasky(); });
    Polozka->setFocus();
}

// Finds a mask field by its object name regardless of case, or returns null for an unknown name.
QWidget *T_NovaPolozka::Pole(const QString &name) const
{
    for (QWidget *w : std::initializer_list<QWidget *>{edTyp, edPodlazi, edCislo, edCislo2, edVar, edNazev, edMaska})
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// Rebuilds the name line from the mask, replacing whatever was typed there. The callback turns a
// control name into that field's text; the mask itself and unknown names yield no value, so the
// mask cannot take itself as a variable.
void T_NovaPolozka::ZMasky()
{
    if (Nacitani)
        return;
    Polozka->setText(NazevZMasky(edMaska->currentText(), [this](const QString &ctl) -> std::optional<QString> {
        if (ctl.compare(QStringLiteral("edMaska"), Qt::CaseInsensitive) == 0)
            return std::nullopt;
        if (QWidget *w = Pole(ctl))
            return hodnota(w);
        return std::nullopt;
    }));
}

// Handles a double click on a field's label and Ctrl+Delete in a combo; other events go on to the
// base class.
bool T_NovaPolozka::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        if (auto *lb = qobject_cast<QLabel *>(watched); lb && m_popisky.contains(lb)) {
            const QString m = edMaska->currentText();
            // A variable is appended after a space: "{VAR}" and a double click on NÁZEV give
            // "{VAR} {NÁZEV}". Setting the text signals a change, so the name is rebuilt at once.
            edMaska->setCurrentText(m.isEmpty() ? u'{' + lb->text() + u'}' : m + QStringLiteral(" {") + lb->text() + u'}');
            return true;
        }
    if (event->type() == QEvent::KeyPress)
        if (auto *c = qobject_cast<QComboBox *>(watched)) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
                // The match is exact, including case, so only the very text shown is dropped from
                // the items. The field is emptied even if no item matched.
                const int i = c->findText(c->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
                if (i >= 0)
                    c->removeItem(i);
                c->setCurrentText(QString());
                return true;
            }
        }
    return T_HelpDialog::eventFilter(watched, event);
}

// Returns true when the user confirms, with the name in name. When automatic comes in true, the
// mask fields are hidden and the flag returns the state of the "do not ask" box; when it comes in
// false, it stays false.
bool ZadejNazevPolozky(const QString &caption, const QString &description, QString &name, bool &automatic,
                       QWidget *parent)
{
    T_NovaPolozka d(parent);
    // Without an open ini the dialog still works, starting from its built-in values and storing
    // nothing.
    T_Ini *ini = _Ini && _Ini->Ini ? _Ini : nullptr;
    const QString &sekce = caption;
    d.Automat->setVisible(automatic);
    d.AutomatickyZvysovat->setVisible(!automatic);
    d.setWindowTitle(caption);
    d.Popis->setText(description);
    if (automatic)
        d.pnHelper->hide();

    const QList<QComboBox *> combos{d.edTyp, d.edVar, d.edNazev, d.edMaska};
    const QList<QSpinBox *> cisla{d.edPodlazi, d.edCislo, d.edCislo2};
    // Stored values go in without building a name: the proposed name
    // stands until the user changes a field.
    d.Nacitani = true;
    if (ini) {
        d.AutomatickyZvysovat->setChecked(ini->ReadBool(sekce, kZvysovat, false));
        for (QComboBox *c : combos) {
            // Text and items are both read before clear, since the combo's present content is
            // their default. The text is set last because filling an emptied combo selects its
            // first item.
            const QString text = ini->ReadString(sekce, c->objectName(), c->currentText());
            const QStringList items = ParseCommaText(
                ini->ReadString(sekce, c->objectName() + QStringLiteral("_list"), CommaTextOf(polozky(c))));
            c->clear();
            c->addItems(items);
            c->setCurrentText(text);
        }
        // A stored text that is no number becomes 0, and the spin box keeps the value within 0 to
        // 99999.
        for (QSpinBox *s : cisla)
            s->setValue(ini->ReadString(sekce, s->objectName(), QString::number(s->value())).toInt());
    }
    if (automatic) {
        for (QComboBox *c : combos)
            c->setEnabled(false);
        for (QSpinBox *s : cisla)
            s->setEnabled(false);
    }
    d.Nacitani = false;

    // In a copy the first name asked about is kept as the original, and later proposals pass
    // through Oprav instead.
    if (CopyFlag.Active) {
        if (CopyFlag.Puvodni.isEmpty())
            CopyFlag.Puvodni = name;
        else
            name = CopyFlag.Oprav(name);
    }
    d.Polozka->setText(name);
    // The dialog is not shown yet, so isVisible would be false here; isHidden tells whether the
    // box was hidden on purpose. A number of 4 becomes 5 and the built name replaces the proposal.
    // ZMasky is called directly because at 99999 the value does not change and no signal comes.
    if (!d.AutomatickyZvysovat->isHidden() && d.AutomatickyZvysovat->isChecked()) {
        d.edCislo->setValue(d.edCislo->value() + 1);
        d.ZMasky();
    }
    // Needed for an empty proposal: the line was empty already, so textChanged did not fire to
    // disable OK.
    d.OKBtn->setEnabled(!d.Polozka->text().isEmpty());
    d.Polozka->setFocus();
    d.Polozka->selectAll();

    const bool ok = d.exec() == QDialog::Accepted;
    // Fields and their item lists are stored after OK and Storno alike, but not in automatic mode,
    // where the user could not see them.
    if (!automatic && ini) {
        for (QComboBox *c : combos) {
            ini->WriteString(sekce, c->objectName(), c->currentText());
            ini->WriteString(sekce, c->objectName() + QStringLiteral("_list"), CommaTextOf(polozky(c)));
        }
        for (QSpinBox *s : cisla)
            ini->WriteString(sekce, s->objectName(), QString::number(s->value()));
    }
    if (!ok)
        return false;
    name = d.Polozka->text();
    // Only the first confirmed name of a copy is recorded. If it is longer than the original, the
    // part beyond the original's length is kept: "Pokoj" changed to "Pokoj 2" gives " 2".
    if (CopyFlag.Active && CopyFlag.Zmeneny.isEmpty()) {
        CopyFlag.Zmeneny = name;
        if (name.size() > CopyFlag.Puvodni.size())
            CopyFlag.Navic = name.mid(CopyFlag.Puvodni.size());
    }
    if (automatic)
        automatic = d.Automat->isChecked();
    // Unlike the fields, the choice to raise the number is stored only after OK.
    if (ini)
        ini->WriteBool(sekce, kZvysovat, d.AutomatickyZvysovat->isChecked());
    return true;
}
