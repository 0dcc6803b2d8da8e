#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A calculator-style display: each character a matrix of lit and dark dots on
// a background inside a bevelled border. The control sizes itself from its
// character and line counts, or, when resized, derives the counts from its
// size and snaps back to whole cells.
class TLCDLabel : public QWidget
{
    Q_OBJECT
public:
    enum TDotMatrix { mat5x7, mat5x8, mat7x9, mat9x12, Hitachi, Hitachi2 };
    enum TPixelSize { pix2x2, pix3x3, pix4x4, pix5x5, pix6x6, pix7x7, pix8x8, pix9x9, pix10x10, pix11x11, pix12x12 };
    enum TPixelShape { Square, Shaped, Round };
    enum TMyBorder { Raised, Lowered, Single, None };

    explicit TLCDLabel(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &text);

    TPixelSize PixelSize() const { return FPixelSize; }
    void SetPixelSize(TPixelSize v);
    TPixelShape PixelShape() const { return FPixelShape; }
    void SetPixelShape(TPixelShape v);
    TDotMatrix DotMatrix() const { return FDotMatrix; }
    void SetDotMatrix(TDotMatrix v);
    int PixelSpacing() const { return FPixelSpacing; }
    void SetPixelSpacing(int v);
    int CharSpacing() const { return FCharSpacing; }
    void SetCharSpacing(int v);
    int LineSpacing() const { return FLineSpacing; }
    void SetLineSpacing(int v);
    int BorderSpace() const { return FBorderSpace; }
    void SetBorderSpace(int v);
    int TextLines() const { return FTextLines; }
    void SetTextLines(int v);
    int NoOfChars() const { return FNoOfChars; }
    void SetNoOfChars(int v);
    QColor BackGround() const { return FBackGround; }
    void SetBackGround(const QColor &c);
    QColor PixelOn() const { return FPixOnColor; }
    void SetPixelOn(const QColor &c);
    QColor PixelOff() const { return FPixOffColor; }
    void SetPixelOff(const QColor &c);
    QColor PixelHalf() const { return FPixHalfColor; }
    TMyBorder BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TMyBorder v);
    QColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(const QColor &c);

    // Columns and rows of a matrix kind.
    static QSize MatrixSize(TDotMatrix m);
    // The dot pattern of a character code (Windows-1250) for a matrix kind,
    // row by row, one entry per dot, 1 lit; empty when the code lies outside
    // the kind's table (drawn blank).
    static QList<int> Pattern(TDotMatrix m, int code);

    // Where a refused property value is reported; an error message box
    // unless replaced.
    static std::function<void(const QString &)> &ErrorReporter();

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateCell();
    QSize sizeFromCounts() const;
    void countsFromSize(QSize size);
    bool refuse(bool bad, const char *message);
    void changed();

    TPixelSize FPixelSize = pix2x2;
    TPixelShape FPixelShape = Square;
    TDotMatrix FDotMatrix = mat5x7;
    int FPixelSpacing = 1;
    int FCharSpacing = 2;
    int FLineSpacing = 2;
    int FBorderSpace = 5;
    int FTextLines = 1;
    int FNoOfChars = 8;
    QColor FBackGround = QColor(192, 192, 192);
    QColor FPixOnColor = Qt::black;
    QColor FPixOffColor = QColor(170, 170, 170);
    QColor FPixHalfColor;
    TMyBorder FBorderStyle = Lowered;
    QColor FBorderColor = Qt::black;
    int charw = 0;
    int charh = 0;
    int ps = 2;
    int pix_x = 5;
    int pix_y = 7;
    QString m_caption;
    bool m_sizing = false;
};
