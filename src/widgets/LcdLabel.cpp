#include "LcdLabel.h"

#include "Cp1250.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// 5 x 7 character cells for the codes 32 to 126, five columns each, the
// lowest bit the top row.
const quint8 kFont5x7[95][5] = {
    {0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x5F, 0x00, 0x00}, {0x00, 0x07, 0x00, 0x07, 0x00},
    {0x14, 0x7F, 0x14, 0x7F, 0x14}, {0x24, 0x2A, 0x7F, 0x2A, 0x12}, {0x23, 0x13, 0x08, 0x64, 0x62},
    {0x36, 0x49, 0x55, 0x22, 0x50}, {0x00, 0x05, 0x03, 0x00, 0x00}, {0x00, 0x1C, 0x22, 0x41, 0x00},
    {0x00, 0x41, 0x22, 0x1C, 0x00}, {0x14, 0x08, 0x3E, 0x08, 0x14}, {0x08, 0x08, 0x3E, 0x08, 0x08},
    {0x00, 0x50, 0x30, 0x00, 0x00}, {0x08, 0x08, 0x08, 0x08, 0x08}, {0x00, 0x60, 0x60, 0x00, 0x00},
    {0x20, 0x10, 0x08, 0x04, 0x02}, {0x3E, 0x51, 0x49, 0x45, 0x3E}, {0x00, 0x42, 0x7F, 0x40, 0x00},
    {0x42, 0x61, 0x51, 0x49, 0x46}, {0x21, 0x41, 0x45, 0x4B, 0x31}, {0x18, 0x14, 0x12, 0x7F, 0x10},
    {0x27, 0x45, 0x45, 0x45, 0x39}, {0x3C, 0x4A, 0x49, 0x49, 0x30}, {0x01, 0x71, 0x09, 0x05, 0x03},
    {0x36, 0x49, 0x49, 0x49, 0x36}, {0x06, 0x49, 0x49, 0x29, 0x1E}, {0x00, 0x36, 0x36, 0x00, 0x00},
    {0x00, 0x56, 0x36, 0x00, 0x00}, {0x08, 0x14, 0x22, 0x41, 0x00}, {0x14, 0x14, 0x14, 0x14, 0x14},
    {0x00, 0x41, 0x22, 0x14, 0x08}, {0x02, 0x01, 0x51, 0x09, 0x06}, {0x32, 0x49, 0x79, 0x41, 0x3E},
    {0x7E, 0x11, 0x11, 0x11, 0x7E}, {0x7F, 0x49, 0x49, 0x49, 0x36}, {0x3E, 0x41, 0x41, 0x41, 0x22},
    {0x7F, 0x41, 0x41, 0x22, 0x1C}, {0x7F, 0x49, 0x49, 0x49, 0x41}, {0x7F, 0x09, 0x09, 0x01, 0x01},
    {0x3E, 0x41, 0x41, 0x51, 0x32}, {0x7F, 0x08, 0x08, 0x08, 0x7F}, {0x00, 0x41, 0x7F, 0x41, 0x00},
    {0x20, 0x40, 0x41, 0x3F, 0x01}, {0x7F, 0x08, 0x14, 0x22, 0x41}, {0x7F, 0x40, 0x40, 0x40, 0x40},
    {0x7F, 0x02, 0x04, 0x02, 0x7F}, {0x7F, 0x04, 0x08, 0x10, 0x7F}, {0x3E, 0x41, 0x41, 0x41, 0x3E},
    {0x7F, 0x09, 0x09, 0x09, 0x06}, {0x3E, 0x41, 0x51, 0x21, 0x5E}, {0x7F, 0x09, 0x19, 0x29, 0x46},
    {0x46, 0x49, 0x49, 0x49, 0x31}, {0x01, 0x01, 0x7F, 0x01, 0x01}, {0x3F, 0x40, 0x40, 0x40, 0x3F},
    {0x1F, 0x20, 0x40, 0x20, 0x1F}, {0x7F, 0x20, 0x18, 0x20, 0x7F}, {0x63, 0x14, 0x08, 0x14, 0x63},
    {0x03, 0x04, 0x78, 0x04, 0x03}, {0x61, 0x51, 0x49, 0x45, 0x43}, {0x00, 0x7F, 0x41, 0x41, 0x00},
    {0x02, 0x04, 0x08, 0x10, 0x20}, {0x00, 0x41, 0x41, 0x7F, 0x00}, {0x04, 0x02, 0x01, 0x02, 0x04},
    {0x40, 0x40, 0x40, 0x40, 0x40}, {0x00, 0x01, 0x02, 0x04, 0x00}, {0x20, 0x54, 0x54, 0x54, 0x78},
    {0x7F, 0x48, 0x44, 0x44, 0x38}, {0x38, 0x44, 0x44, 0x44, 0x20}, {0x38, 0x44, 0x44, 0x48, 0x7F},
    {0x38, 0x54, 0x54, 0x54, 0x18}, {0x08, 0x7E, 0x09, 0x01, 0x02}, {0x08, 0x14, 0x54, 0x54, 0x3C},
    {0x7F, 0x08, 0x04, 0x04, 0x78}, {0x00, 0x44, 0x7D, 0x40, 0x00}, {0x20, 0x40, 0x44, 0x3D, 0x00},
    {0x00, 0x7F, 0x10, 0x28, 0x44}, {0x00, 0x41, 0x7F, 0x40, 0x00}, {0x7C, 0x04, 0x18, 0x04, 0x78},
    {0x7C, 0x08, 0x04, 0x04, 0x78}, {0x38, 0x44, 0x44, 0x44, 0x38}, {0x7C, 0x14, 0x14, 0x14, 0x08},
    {0x08, 0x14, 0x14, 0x18, 0x7C}, {0x7C, 0x08, 0x04, 0x04, 0x08}, {0x48, 0x54, 0x54, 0x54, 0x20},
    {0x04, 0x3F, 0x44, 0x40, 0x20}, {0x3C, 0x40, 0x40, 0x20, 0x7C}, {0x1C, 0x20, 0x40, 0x20, 0x1C},
    {0x3C, 0x40, 0x30, 0x40, 0x3C}, {0x44, 0x28, 0x10, 0x28, 0x44}, {0x0C, 0x50, 0x50, 0x50, 0x3C},
    {0x44, 0x64, 0x54, 0x4C, 0x44}, {0x00, 0x08, 0x36, 0x41, 0x00}, {0x00, 0x00, 0x7F, 0x00, 0x00},
    {0x00, 0x41, 0x36, 0x08, 0x00}, {0x02, 0x01, 0x02, 0x04, 0x02},
};

// The degree sign of the Hitachi sets, at code 223.
const quint8 kDegree[5] = {0x00, 0x06, 0x09, 0x09, 0x06};
// The "č" of the currency "Kč" (Windows-1250 code 232), drawn with the
// pattern of code 222.
const quint8 kCCaron[5] = {0x38, 0x45, 0x46, 0x45, 0x20};

// Lit state of the 5 x 7 dot in (row, col) of a code, or -1 when the code has
// no pattern in the 5 x 7 set of that kind.
int dot5x7(int code, bool hitachi, int row, int col)
{
    if (code >= 32 && code <= 126)
        return (kFont5x7[code - 32][col] >> row) & 1;
    if (hitachi && code >= 127 && code <= 223) {
        if (code == 223)
            return (kDegree[col] >> row) & 1;
        if (code == 222)
            return (kCCaron[col] >> row) & 1;
        return 0;
    }
    return -1;
}

} // namespace

TLCDLabel::TLCDLabel(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    SetPixelOn(FPixOnColor);
    updateCell();
    m_sizing = true;
    resize(sizeFromCounts());
    m_sizing = false;
}

std::function<void(const QString &)> &TLCDLabel::ErrorReporter()
{
    static std::function<void(const QString &)> reporter = [](const QString &message) {
        QMessageBox::critical(nullptr, QString(), message, QMessageBox::Ok);
    };
    return reporter;
}

QSize TLCDLabel::MatrixSize(TDotMatrix m)
{
    switch (m) {
    case mat5x8: return {5, 8};
    case mat7x9: return {7, 9};
    case mat9x12: return {9, 12};
    case Hitachi2: return {5, 10};
    case mat5x7:
    case Hitachi: break;
    }
    return {5, 7};
}

QList<int> TLCDLabel::Pattern(TDotMatrix m, int code)
{
    const bool hitachi = m == Hitachi || m == Hitachi2;
    if (code == 232 && hitachi)
        code = 222;
    if (dot5x7(code, hitachi, 0, 0) < 0)
        return {};
    const QSize size = MatrixSize(m);
    QList<int> dots;
    dots.reserve(size.width() * size.height());
    for (int r = 0; r < size.height(); ++r) {
        for (int c = 0; c < size.width(); ++c) {
            int lit = 0;
            switch (m) {
            case mat5x7:
            case Hitachi: lit = dot5x7(code, hitachi, r, c); break;
            // The extra rows of the taller 5-column sets are the descender
            // rows, dark for the shapes drawn here.
            case mat5x8:
            case Hitachi2: lit = r < 7 ? dot5x7(code, hitachi, r, c) : 0; break;
            // The larger sets are the 5 x 7 shapes scaled to their grid.
            case mat7x9:
            case mat9x12: lit = dot5x7(code, hitachi, r * 7 / size.height(), c * 5 / size.width()); break;
            }
            dots.append(lit);
        }
    }
    return dots;
}

void TLCDLabel::updateCell()
{
    ps = int(FPixelSize) + 2;
    const QSize m = MatrixSize(FDotMatrix);
    pix_x = m.width();
    pix_y = m.height();
    charw = ps * pix_x + FPixelSpacing * (pix_x - 1);
    charh = ps * pix_y + FPixelSpacing * (pix_y - 1);
}

QSize TLCDLabel::sizeFromCounts() const
{
    return {FCharSpacing * (FNoOfChars - 1) + 2 * FBorderSpace + FNoOfChars * charw + 2,
            FLineSpacing * (FTextLines - 1) + 2 * FBorderSpace + FTextLines * charh + 2};
}

void TLCDLabel::countsFromSize(QSize size)
{
    FNoOfChars = qMax(1, (size.width() + FCharSpacing - 2 * FBorderSpace) / (FCharSpacing + charw));
    FTextLines = qMax(1, (size.height() + FLineSpacing - 2 * FBorderSpace) / (FLineSpacing + charh));
}

QSize TLCDLabel::sizeHint() const
{
    return sizeFromCounts();
}

void TLCDLabel::changed()
{
    updateCell();
    const QSize want = sizeFromCounts();
    if (size() != want) {
        m_sizing = true;
        resize(want);
        m_sizing = false;
        updateGeometry();
    }
    update();
}

void TLCDLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_sizing)
        return;
    updateCell();
    countsFromSize(size());
    const QSize want = sizeFromCounts();
    if (want != size()) {
        m_sizing = true;
        resize(want);
        m_sizing = false;
    }
}

bool TLCDLabel::refuse(bool bad, const char *message)
{
    if (bad && ErrorReporter())
        ErrorReporter()(QString::fromLatin1(message));
    return bad;
}

void TLCDLabel::SetCaption(const QString &text)
{
    const QString t = text.left(255);
    if (t == m_caption)
        return;
    m_caption = t;
    repaint();
}

#define LCD_SETTER(Name, Field, Type)                                                                                  \
    void TLCDLabel::Set##Name(Type v)                                                                                  \
    {                                                                                                                  \
        if (Field == v)                                                                                                \
            return;                                                                                                    \
        Field = v;                                                                                                     \
        changed();                                                                                                     \
    }

LCD_SETTER(PixelSize, FPixelSize, TPixelSize)
LCD_SETTER(PixelShape, FPixelShape, TPixelShape)
LCD_SETTER(DotMatrix, FDotMatrix, TDotMatrix)
LCD_SETTER(BackGround, FBackGround, const QColor &)
LCD_SETTER(PixelOff, FPixOffColor, const QColor &)
LCD_SETTER(BorderStyle, FBorderStyle, TMyBorder)
LCD_SETTER(BorderColor, FBorderColor, const QColor &)
#undef LCD_SETTER

void TLCDLabel::SetPixelOn(const QColor &c)
{
    FPixOnColor = c;
    FPixHalfColor = QColor(c.red() / 2, c.green() / 2, c.blue() / 2, c.alpha());
    update();
}

void TLCDLabel::SetPixelSpacing(int v)
{
    if (v == FPixelSpacing || refuse(v < 0, "Pixel spacing can't be less than zero!"))
        return;
    FPixelSpacing = v;
    changed();
}

void TLCDLabel::SetCharSpacing(int v)
{
    if (v == FCharSpacing || refuse(v < 0, "Character spacing can't be less than zero!"))
        return;
    FCharSpacing = v;
    changed();
}

void TLCDLabel::SetLineSpacing(int v)
{
    if (v == FLineSpacing || refuse(v < 0, "Line spacing can't be less than zero!"))
        return;
    FLineSpacing = v;
    changed();
}

void TLCDLabel::SetBorderSpace(int v)
{
    if (v == FBorderSpace || refuse(v < 0, "Border spacing can't be less than zero!"))
        return;
    FBorderSpace = v;
    changed();
}

void TLCDLabel::SetTextLines(int v)
{
    if (v == FTextLines || refuse(v < 1, "Display needs at least on line!"))
        return;
    FTextLines = v;
    changed();
}

void TLCDLabel::SetNoOfChars(int v)
{
    if (v == FNoOfChars || refuse(v < 1, "Display needs at least one character!"))
        return;
    FNoOfChars = v;
    changed();
}

void TLCDLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void TLCDLabel::paintEvent(QPaintEvent *)
{
    QPixmap bitmap(size());
    QPainter p(&bitmap);
    const QPalette &pal = palette();
    const int w = width() - 1;
    const int h = height() - 1;
    QColor outline = pal.color(QPalette::Light);
    if (FBorderStyle == Single)
        outline = FBorderColor;
    else if (FBorderStyle == None)
        outline = pal.color(QPalette::Button);
    p.setPen(outline);
    p.setBrush(FBackGround);
    p.drawRect(0, 0, w, h);
    p.setPen(pal.color(QPalette::Dark));
    if (FBorderStyle == Raised)
        p.drawPolyline(QPolygon({QPoint(0, h), QPoint(w, h), QPoint(w, 0)}));
    else if (FBorderStyle == Lowered)
        p.drawPolyline(QPolygon({QPoint(w, 0), QPoint(0, 0), QPoint(0, h)}));

    p.setPen(Qt::NoPen);
    if (FPixelShape != Square)
        p.setRenderHint(QPainter::Antialiasing);
    int index = 0;
    int y = FBorderSpace + 1;
    for (int line = 0; line < FTextLines; ++line) {
        int x = FBorderSpace + 1;
        for (int cell = 0; cell < FNoOfChars; ++cell) {
            int code = 32;
            if (index < m_caption.size()) {
                char byte = '?';
                code = Cp1250CharToByte(m_caption.at(index), byte) ? int(static_cast<unsigned char>(byte)) : -1;
                ++index;
            }
            QList<int> dots = Pattern(FDotMatrix, code);
            if (dots.isEmpty())
                dots.fill(0, pix_x * pix_y);
            for (int r = 0; r < pix_y; ++r) {
                for (int c = 0; c < pix_x; ++c) {
                    const bool lit = dots.at(r * pix_x + c) == 1;
                    const QRect dot(x + c * (ps + FPixelSpacing), y + r * (ps + FPixelSpacing), ps, ps);
                    if (FPixelShape == Round) {
                        p.setBrush(lit ? FPixOnColor : FPixOffColor);
                        p.drawEllipse(dot);
                    } else if (FPixelShape == Shaped && lit) {
                        p.fillRect(dot, FPixHalfColor);
                        p.setBrush(FPixOnColor);
                        p.drawEllipse(dot);
                    } else {
                        p.fillRect(dot, lit ? FPixOnColor : FPixOffColor);
                    }
                }
            }
            x += charw + FCharSpacing;
        }
        y += charh + FLineSpacing;
    }
    p.end();
    QPainter(this).drawPixmap(0, 0, bitmap);
}
