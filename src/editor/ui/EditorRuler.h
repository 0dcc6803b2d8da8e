#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QTextEdit>

// The units of the units box, in its order.
enum class RulerUnit { Inch = 0, Centimetre, Millimetre, Pica, Pixel, Point };

// "palce", "centimetry", … as the units box lists them.
QStringList RulerUnitNames();
// Screen pixels per unit at a resolution and zoom (pixels are pixels).
double RulerPixelsPerUnit(RulerUnit unit, double dpi, int zoomPercent);
// The spacing of numbered marks, in units, so that numbers stand at least
// minPixels apart; a small mark every fifth (or half) of it.
double RulerLabelStep(RulerUnit unit, double pixelsPerUnit, int minPixels = 40);

// The horizontal ruler over the template editor: the text width of the
// editor in the chosen unit, measured from the left edge of the text, with
// the indents and tab stops of the paragraph at the caret.
class TEditorRuler : public QWidget
{
    Q_OBJECT
public:
    explicit TEditorRuler(QWidget *parent = nullptr);

    // The editor measured; its scrolling and caret move the ruler along.
    void SetEditor(QTextEdit *editor);
    QTextEdit *Editor() const { return m_editor; }
    void SetUnit(RulerUnit unit);
    RulerUnit Unit() const { return m_unit; }
    void SetZoom(int percent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QTextEdit> m_editor;
    QList<QMetaObject::Connection> m_connections;
    RulerUnit m_unit = RulerUnit::Centimetre;
    int m_zoom = 100;
};
