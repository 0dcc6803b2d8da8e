#pragma once

#include "PageView.h"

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

// A ruler beside a page view, over it or at its left: the paper of the page
// in front along that edge, the margins shaded and the text area white,
// marked in the chosen unit from the text's edge outwards, as a word
// processor marks its page. It follows the view's scrolling and zoom.
class TPageRuler : public QWidget
{
    Q_OBJECT
public:
    explicit TPageRuler(Qt::Orientation orientation, QWidget *parent = nullptr);

    void SetView(PageView *view);
    PageView *View() const { return m_view; }
    void SetUnit(RulerUnit unit);
    RulerUnit Unit() const { return m_unit; }
    Qt::Orientation Orientation() const { return m_orientation; }

    // The paper and its text area along the ruler, in the ruler's own
    // pixels (x over the view, y beside it); false without a page shown.
    struct Span
    {
        double paperStart = 0, textStart = 0, textEnd = 0, paperEnd = 0;
    };
    bool PageSpan(Span &span) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    QPointer<PageView> m_view;
    QMetaObject::Connection m_moved;
    RulerUnit m_unit = RulerUnit::Centimetre;
};
