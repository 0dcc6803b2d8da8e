/*
 * Lets the user pick one character from two grids, the common symbols above and the characters of
 * the font below. The constructor builds both grids alike and fills them; a change of the current
 * cell in either goes through choose, which sets the one shared m_symbol and the preview. The
 * insert button follows m_symbol, and SelectSymbol hands the result to the caller.
 */
#include "SymbolDialog.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Cells in a row, and below it the side of a cell in pixels; the sizes of both grids are computed
// from them.
constexpr int kColumns = 16;
constexpr int kCell = 30;

// The blocks a technical text draws from: Latin, Greek, punctuation,
// super- and subscripts, currency, letter-like symbols, arrows, mathematics,
// technical symbols, boxes and shapes.
constexpr std::pair<char32_t, char32_t> kRanges[] = {
    {0x21, 0x7E},     {0xA1, 0x17F},    {0x370, 0x3FF},   {0x2010, 0x205E}, {0x2070, 0x209F},
    {0x20A0, 0x20C0}, {0x2100, 0x218B}, {0x2190, 0x21FF}, {0x2200, 0x22FF}, {0x2300, 0x23FF},
    {0x2460, 0x24FF}, {0x2500, 0x259F}, {0x25A0, 0x25FF}, {0x2600, 0x27BF},
};

QString textOf(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

} // namespace

QString TSymbolDialog::CommonSymbols()
{
    return QStringLiteral("°²³±×÷µΩ≤≥≈∅–—§€‰½¼·•∞√ΔαβλπΣ→„“");
}

TSymbolDialog::TSymbolDialog(const QFont &font, QWidget *parent) : QDialog(parent), m_font(font)
{
    setObjectName(QStringLiteral("SymbolDialog"));
    setWindowTitle(QStringLiteral("Vložit symbol"));
    // The caller's family and style stay, but the size is fixed, so the characters in the cells
    // don't grow with the text's font.
    m_font.setPointSize(13);

    auto makeGrid = [this](const char *name) {
        auto *grid = new QTableWidget(this);
        grid->setObjectName(QLatin1String(name));
        grid->setColumnCount(kColumns);
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setDefaultSectionSize(kCell);
        grid->verticalHeader()->setDefaultSectionSize(kCell);
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setFont(m_font);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // With a frame of 1 pixel this gives 16 * 30 + 2 + 18 = 500.
        grid->setFixedWidth(kColumns * kCell + 2 * grid->frameWidth() + 18);
        connect(grid, &QTableWidget::currentItemChanged, this, [this](QTableWidgetItem *item) { choose(item); });
        connect(grid, &QTableWidget::itemDoubleClicked, this, [this](QTableWidgetItem *item) {
            // The cell may already be current in its grid while m_symbol came from the other grid,
            // so it is chosen again before the dialog is accepted.
            choose(item);
            if (!m_symbol.isEmpty())
                accept();
        });
        return grid;
    };
    m_common = makeGrid("grCommon");
    m_all = makeGrid("grSymbols");

    QList<char32_t> common;
    for (char32_t c : CommonSymbols().toUcs4())
        common << c;
    fill(m_common, common);
    // High enough for every row, so this grid needs no scrolling: 32 symbols make 2 rows, 60
    // pixels plus the frame.
    m_common->setFixedHeight(m_common->rowCount() * kCell + 2 * m_common->frameWidth());

    // A character gets a cell only if it is printable, has a glyph in this font and is not a
    // non-spacing mark, which is meant to sit on another character.
    const QFontMetrics metrics(m_font);
    QList<char32_t> drawn;
    for (const auto &[first, last] : kRanges)
        for (char32_t c = first; c <= last; ++c)
            if (QChar::isPrint(c) && QChar::category(c) != QChar::Mark_NonSpacing && metrics.inFontUcs4(c))
                drawn << c;
    fill(m_all, drawn);
    m_all->setMinimumHeight(8 * kCell);

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("lbPreview"));
    m_preview->setMinimumHeight(kCell + 8);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *insert = buttons->addButton(QStringLiteral("&Vložit"), QDialogButtonBox::AcceptRole);
    insert->setObjectName(QStringLiteral("btInsert"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btCancel"));
    insert->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Slots run in the order they were connected. makeGrid connected choose to the same signal
    // earlier, so m_symbol is already the new one when the button's state is taken from it.
    connect(m_all, &QTableWidget::currentItemChanged, insert, [this, insert] { insert->setEnabled(!m_symbol.isEmpty()); });
    connect(m_common, &QTableWidget::currentItemChanged, insert, [this, insert] { insert->setEnabled(!m_symbol.isEmpty()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Často používané symboly:"), this));
    layout->addWidget(m_common);
    layout->addWidget(new QLabel(QStringLiteral("Znaky písma %1:").arg(m_font.family()), this));
    layout->addWidget(m_all, 1);
    layout->addWidget(m_preview);
    layout->addWidget(buttons);
}

void TSymbolDialog::fill(QTableWidget *grid, const QList<char32_t> &characters)
{
    // Rounds up to whole rows: 33 characters give 48 / 16 = 3 rows, none give 15 / 16 = 0.
    grid->setRowCount(int((characters.size() + kColumns - 1) / kColumns));
    for (int i = 0; i < characters.size(); ++i) {
        auto *item = new QTableWidgetItem(textOf(characters[i]));
        item->setTextAlignment(Qt::AlignCenter);
        // At least four hexadecimal digits, padded with zeros: the degree sign shows as U+00B0.
        // choose repeats this text in the preview.
        item->setToolTip(QStringLiteral("U+%1").arg(uint(characters[i]), 4, 16, QLatin1Char('0')).toUpper());
        // Character 17 lands in row 1, column 1. Cells after the last character get no item.
        grid->setItem(i / kColumns, i % kColumns, item);
    }
}

void TSymbolDialog::choose(QTableWidgetItem *item)
{
    // The item is null when the current cell has none, as at the end of the last row; the former
    // choice is then dropped.
    m_symbol = item ? item->text() : QString();
    if (m_symbol.isEmpty()) {
        m_preview->clear();
        return;
    }
    QFont big = m_font;
    big.setPointSize(20);
    m_preview->setFont(big);
    m_preview->setText(QStringLiteral("%1   %2").arg(m_symbol, item->toolTip()));
}

bool SelectSymbol(QWidget *parent, const QFont &font, QString &symbol)
{
    TSymbolDialog d(font, parent);
    if (d.exec() != QDialog::Accepted || d.Symbol().isEmpty())
        return false;
    // Written only on success, so after a cancel the caller's text is as it was.
    symbol = d.Symbol();
    return true;
}
