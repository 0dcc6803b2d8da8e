#pragma once

#include "ReportStructStore.h"

#include <QIcon>
#include <QTreeWidget>

#include <functional>

class QMimeData;

// The state image of a chapter ("Ikona"): its content type 0 to 3, 4 and 5
// for the start and the end of the section repeated over the buildings.
QIcon ChapterStateIcon(int image);

// The chapter tree of the structure window. Chapters (the IDs in column 0,
// role Qt::UserRole) are dragged within the tree only, onto a node or
// between nodes; the tree itself does not move its items: it tells where
// the chapters were dropped, and the window stores the move and shows the
// tree again.
class TChapterTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TChapterTreeWidget(QWidget *parent = nullptr);

    // Whether the chapters may go to the target; unset accepts every drop
    // over a node.
    std::function<bool(const QList<int> &ids, int target)> CanDrop;

    // The drag data of chapters, as a drag from this tree carries it.
    static QMimeData *ChaptersMimeData(const QList<int> &ids);
    // The chapters a drag carries; empty for anything else.
    static QList<int> ChaptersOf(const QMimeData *data);

    struct DropTarget
    {
        QList<int> ids;
        int target = 0;
        tDropPlace place = tDropPlace::Onto;
        bool accepted = false;
    };
    // What a drop of data at pos (viewport coordinates) would do.
    DropTarget DropAt(const QPoint &pos, const QMimeData *data) const;

signals:
    void ChaptersDropped(const QList<int> &ids, int target, tDropPlace place);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    Qt::DropActions supportedDropActions() const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
