/*
 * Edits the look of a table of contents on working copies of its text and paragraph styles, with a
 * live preview. Load copies the styles in, the controls and font buttons change only the copies,
 * and Store writes them back, which EditujObsah does after OK alone. Layout controls act on all
 * levels together through applyLayout, fonts on one level through SetLevelFont, and both end in
 * refresh, which rebuilds the preview. Load has to come first: until then the style lists are
 * empty, and SetLevelFont indexes them without a check.
 */
#include "EditorObsahuDlg.h"

#include "Format.h"
#include "RichEditor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Must stay in the order of the line spacing box's entries, since its index picks the value: index
// 1, "1,5 řádku", gives 150.
const int kSpacing[] = {100, 150, 200};

QSpinBox *spin(const char *name, int from, int to, int step = 1)
{
    auto *s = new QSpinBox;
    s->setObjectName(QLatin1String(name));
    s->setRange(from, to);
    s->setSingleStep(step);
    return s;
}

} // namespace

T_EditorObsahu::T_EditorObsahu(QWidget *parent) : T_HelpDialog(parent)
{
    setObjectName(QStringLiteral("T_EditorObsahu"));
    setWindowTitle(QStringLiteral("Definice obsahu"));
    edUrovne = spin("edUrovne", 1, tObsah::kMaxLevel);
    edZacatek = spin("edZacatek", 0, 100);
    edOdskok = spin("edOdskok", 0, 100);
    edTab = spin("edTab", 100, 1000, 10);
    edRadkovani = new QComboBox;
    edRadkovani->setObjectName(QStringLiteral("edRadkovani"));
    edRadkovani->addItems({QStringLiteral("jednoduché"), QStringLiteral("1,5 řádku"), QStringLiteral("dvojité")});
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Počet úrovní"), edUrovne);
    form->addRow(QStringLiteral("Začátek"), edZacatek);
    form->addRow(QStringLiteral("Odskok"), edOdskok);
    form->addRow(QStringLiteral("Čísla stránky"), edTab);
    form->addRow(QStringLiteral("Řádkování"), edRadkovani);
    auto *fonts = new QGridLayout;
    // Levels count from 1 but the style lists from 0, hence k - 1 below. The lambda takes k by
    // value because the click comes after the loop has ended.
    for (int k = 1; k <= tObsah::kMaxLevel; ++k) {
        auto *b = new QPushButton(Format(QStringLiteral("Nadpis %d"), {k}));
        b->setObjectName(QStringLiteral("btNadpis%1").arg(k));
        b->setToolTip(QStringLiteral("Úprava fontu obsahu"));
        connect(b, &QPushButton::clicked, this, [this, k] {
            // SetLevelFont leaves the colour alone, so it is set here, before the font dialog
            // opens, and it holds after Storno too. That is why the cancel branch also calls
            // refresh().
            m_text[k - 1].color = Qt::black;
            const TextStyle &s = m_text[k - 1];
            QFont f(s.fontName);
            f.setPointSizeF(s.size);
            f.setBold(s.bold);
            f.setItalic(s.italic);
            f.setUnderline(s.underline);
            f.setStrikeOut(s.strikeOut);
            // "Použít" writes the font at once and the preview shows it while
            // the dialog stays open; OK writes it and closes. Storno keeps
            // what was applied before it.
            QFontDialog dialog(f, this);
            dialog.setObjectName(QStringLiteral("FontDialog"));
            dialog.setWindowTitle(QStringLiteral("Písmo"));
            // A native dialog has no child button box that could be found, relabelled and extended
            // below.
            dialog.setOption(QFontDialog::DontUseNativeDialog);
            if (auto *box = dialog.findChild<QDialogButtonBox *>()) {
                if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
                    ok->setText(QStringLiteral("OK"));
                if (QPushButton *cancel = box->button(QDialogButtonBox::Cancel))
                    cancel->setText(QStringLiteral("Storno"));
                QPushButton *apply = box->addButton(QStringLiteral("&Použít"), QDialogButtonBox::ApplyRole);
                apply->setObjectName(QStringLiteral("btApply"));
                // Keeps Return from pressing this button just because it has the focus.
                apply->setAutoDefault(false);
                // The font dialog lives on this stack frame, and a reference to it is enough: the
                // button belongs to it and goes with it. While it is open the choice is in
                // currentFont(); selectedFont() is filled only on acceptance.
                connect(apply, &QPushButton::clicked, this, [this, k, &dialog] { SetLevelFont(k, dialog.currentFont()); });
            }
            if (dialog.exec() == QDialog::Accepted)
                SetLevelFont(k, dialog.selectedFont());
            else
                refresh();
        });
        btNadpis << b;
        // Three buttons to a row: level 5 lands in row 4 / 3 = 1, column 4 % 3 = 1.
        fonts->addWidget(b, (k - 1) / 3, (k - 1) % 3);
    }
    // The program's rich-text editor, which draws the leader from a title to
    // its page number as the report does.
    rvObsah = new TRichEditor;
    rvObsah->setObjectName(QStringLiteral("rvObsah"));
    rvObsah->setToolTip(QStringLiteral("Ukázka struktury obsahu"));
    rvObsah->setReadOnly(true);
    rvObsah->setMinimumSize(420, 200);
    // An entry is one line, as on the page: a page number beyond the
    // preview's width scrolls rather than wrapping onto a line of its own.
    rvObsah->setLineWrapMode(QTextEdit::NoWrap);
    btOK = new QPushButton(QStringLiteral("OK"));
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btOK1 = new QPushButton(QStringLiteral("Storno"));
    btOK1->setObjectName(QStringLiteral("btOK1"));
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btOK1, &QPushButton::clicked, this, &QDialog::reject);
    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addLayout(fonts);
    left->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(rvObsah, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(btOK);
    row->addWidget(btOK1);
    // The controls and inner layouts were made without a parent; joining this layout hands them to
    // the dialog, which then deletes them.
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(row);

    // Connected last, because the set-up above already changes values: the range of edTab lifts it
    // from 0 to 100, which would run applyLayout before any styles are loaded.
    for (QSpinBox *s : {edUrovne, edZacatek, edOdskok, edTab})
        connect(s, &QSpinBox::valueChanged, this, &T_EditorObsahu::applyLayout);
    connect(edRadkovani, &QComboBox::currentIndexChanged, this, &T_EditorObsahu::applyLayout);
}

void T_EditorObsahu::Load(const tObsah &O)
{
    m_text = O.TextStyles;
    m_para = O.ParaStyles;
    // A short list is filled up with copies of its last style, so with three styles given, level 4
    // starts out like level 3. An empty list begins with a default style, and a longer one is kept
    // whole.
    while (m_text.size() < tObsah::kStyles)
        m_text << (m_text.isEmpty() ? TextStyle() : m_text.last());
    while (m_para.size() < tObsah::kStyles)
        m_para << (m_para.isEmpty() ? ParaStyle() : m_para.last());
    // Without the blockers the first setValue would run applyLayout and overwrite m_para from
    // controls that are not loaded yet.
    const QSignalBlocker b1(edUrovne), b2(edZacatek), b3(edOdskok), b4(edTab), b5(edRadkovani);
    edUrovne->setValue(O.Level);
    // The 520 is only shown; a missing tab is not added to the styles until a layout control
    // changes.
    edTab->setValue(m_para[0].tabs.isEmpty() ? 520 : m_para[0].tabs.first().position);
    edZacatek->setValue(m_para[0].leftIndent);
    // The step is read from the first two levels alone: indents of 10 and 30 show as start 10 and
    // step 20.
    edOdskok->setValue(m_para[1].leftIndent - m_para[0].leftIndent);
    // A spacing that matches no entry shows as the first one, while the style keeps its own value
    // until a layout control changes.
    int spacing = 0;
    for (int i = 0; i < 3; ++i)
        if (m_para[0].lineSpacing == kSpacing[i])
            spacing = i;
    edRadkovani->setCurrentIndex(spacing);
    refresh();
}

void T_EditorObsahu::applyLayout()
{
    const int start = edZacatek->value();
    const int step = edOdskok->value();
    // All levels are set, even those beyond the chosen count, and uneven indents become even. With
    // start 10 and step 15, level 3 gets 10 + 2 * 15 = 40.
    for (int i = 0; i < m_para.size(); ++i) {
        ParaStyle &p = m_para[i];
        p.leftIndent = start + i * step;
        if (p.tabs.isEmpty())
            p.tabs << TabStop{0, TabAlign::Right, TabLeader::Dotted};
        p.tabs.first().position = edTab->value();
        // The bound covers an index of -1, which a combo box reports when nothing is selected.
        p.lineSpacing = kSpacing[qBound(0, edRadkovani->currentIndex(), 2)];
    }
    refresh();
}

void T_EditorObsahu::SetLevelFont(int level, const QFont &font)
{
    TextStyle &s = m_text[level - 1];
    s.fontName = font.family();
    // A font sized in pixels reports a point size of -1; the level then keeps its old size.
    s.size = font.pointSizeF() > 0 ? font.pointSizeF() : s.size;
    s.bold = font.bold();
    s.italic = font.italic();
    s.underline = font.underline();
    s.strikeOut = font.strikeOut();
    refresh();
}

void T_EditorObsahu::refresh()
{
    const int levels = edUrovne->value();
    // Levels beyond the count lose only their button; their font stays in m_text and shows again
    // when the count is raised.
    for (int k = 1; k <= btNadpis.size(); ++k)
        btNadpis[k - 1]->setVisible(k == 1 || k <= levels);
    RichStyleSheet sheet;
    sheet.textStyles = m_text;
    sheet.paraStyles = m_para;
    rvObsah->clear();
    QTextCursor c(rvObsah->document());
    for (int k = 1; k <= levels; ++k) {
        // An empty document already has one block, which the first level uses; inserting one for
        // it too would leave a blank line on top.
        if (k > 1)
            c.insertBlock();
        c.setBlockFormat(ObsahBlockFormat(sheet, k - 1));
        c.insertText(Format(QStringLiteral("Nadpis %d\t%d"), {k, k}), sheet.charFormat(k - 1));
    }
    // The preview widens to hold a whole entry up to its page number, within
    // reason; wider columns scroll. Either way it shows the entries from
    // their start, where the titles are, not from the caret after the last
    // number.
    QTextDocument *doc = rvObsah->document();
    const int needed = int(doc->idealWidth() + 2 * doc->documentMargin()) + 2 * rvObsah->frameWidth()
        + rvObsah->verticalScrollBar()->sizeHint().width();
    // A need of 300 pixels gives 420, 650 is taken as it is, and 1000 gives 800 with a scroll bar
    // for the rest.
    rvObsah->setMinimumWidth(qBound(420, needed, 800));
    rvObsah->moveCursor(QTextCursor::Start);
    rvObsah->horizontalScrollBar()->setValue(0);
}

void T_EditorObsahu::Store(tObsah &O) const
{
    // The lists go back at their padded length, so O can end up with more styles than it came
    // with.
    O.TextStyles = m_text;
    O.ParaStyles = m_para;
    O.Level = edUrovne->value();
}

bool T_EditorObsahu::EditujObsah(tObsah &O)
{
    Load(O);
    // "Použít" in a font dialog changes only the copies, so Storno here leaves O as it was.
    if (exec() != QDialog::Accepted)
        return false;
    Store(O);
    return true;
}

bool EditTocDefinition(tObsah &O, QWidget *parent)
{
    T_EditorObsahu dialog(parent);
    return dialog.EditujObsah(O);
}
