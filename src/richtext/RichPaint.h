#pragma once

#include "RichStyles.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>

#include <functional>

class QPainter;
class QTextBlock;
class QTextDocument;

// The text engine lays tabs out but draws no leaders; every painter of the
// layer (screen, print, PDF, preview) adds them through DrawDocument.
struct LeaderSegment
{
    QLineF line;                // along the baseline, document coordinates
    TabLeader leader = TabLeader::None;
    QColor color;
};

// The leaders of every tab in the laid-out document (cells included), from
// the top of the document down.
QList<LeaderSegment> TabLeaderSegments(QTextDocument *document);
// Those of the paragraphs reaching into area (document coordinates), for a
// view that paints only what is in sight; none while the layout is paused.
QList<LeaderSegment> TabLeaderSegments(QTextDocument *document, const QRectF &area);
// Calls visit for every paragraph whose laid-out rectangle reaches into area
// (document coordinates), top to bottom; nothing while the layout is paused.
void ForEachBlockInArea(QTextDocument *document, const QRectF &area,
                        const std::function<void(const QTextBlock &, const QRectF &)> &visit);

// The document's contents and their tab leaders.
void DrawDocument(QPainter &painter, QTextDocument *document, const QRectF &clip = QRectF());
// The same with the leaders found beforehand (TabLeaderSegments), so that a
// document painted page by page is not searched for them on every page.
void DrawDocument(QPainter &painter, QTextDocument *document, const QRectF &clip,
                  const QList<LeaderSegment> &leaders);

// Only the leaders, over a document its own view has painted; clip as above.
void DrawLeaders(QPainter &painter, const QList<LeaderSegment> &leaders, const QRectF &clip = QRectF());

// The whole document at the given text width, on white, for looking at.
QImage RenderDocument(QTextDocument *document, int textWidth, int margin = 8);
