#include "ChapterTreeWidget.h"

#include <QApplication>
#include <QStyle>

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>

namespace {

const QString kChaptersMime = QStringLiteral("application/x-velodan-chapters");

int idOf(const QTreeWidgetItem *item) { return item->data(0, Qt::UserRole).toInt(); }

} // namespace

TChapterTreeWidget::TChapterTreeWidget(QWidget *parent) : QTreeWidget(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

void TChapterTreeWidget::mousePressEvent(QMouseEvent *event)
{
    // A click beside the chapters would clear the selection while the
    // chapter stays current and its fields stay shown for editing: the
    // window would show one chapter as chosen and not chosen at once.
    if (!itemAt(event->position().toPoint()))
        return;
    QTreeWidget::mousePressEvent(event);
}

QMimeData *TChapterTreeWidget::ChaptersMimeData(const QList<int> &ids)
{
    QStringList text;
    for (int id : ids)
        text << QString::number(id);
    auto *data = new QMimeData;
    data->setData(kChaptersMime, text.join(u',').toLatin1());
    return data;
}

QList<int> TChapterTreeWidget::ChaptersOf(const QMimeData *data)
{
    QList<int> ids;
    if (!data || !data->hasFormat(kChaptersMime))
        return ids;
    for (const QByteArray &part : data->data(kChaptersMime).split(',')) {
        bool ok = false;
        const int id = part.toInt(&ok);
        if (ok && id > 0)
            ids << id;
    }
    return ids;
}

QStringList TChapterTreeWidget::mimeTypes() const
{
    return {kChaptersMime};
}

QMimeData *TChapterTreeWidget::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    // In the order of the tree, not of the selection: the chapters keep
    // their order where they land.
    QList<int> ids;
    for (QTreeWidgetItemIterator it(const_cast<TChapterTreeWidget *>(this)); *it; ++it)
        if (items.contains(*it))
            ids << idOf(*it);
    return ChaptersMimeData(ids);
}

Qt::DropActions TChapterTreeWidget::supportedDropActions() const
{
    return Qt::MoveAction;
}

TChapterTreeWidget::DropTarget TChapterTreeWidget::DropAt(const QPoint &pos, const QMimeData *data) const
{
    DropTarget drop;
    drop.ids = ChaptersOf(data);
    QTreeWidgetItem *item = itemAt(pos);
    // Over nodes only: the empty space below the tree takes nothing.
    if (drop.ids.isEmpty() || !item)
        return drop;
    // The same bands as the view's drop indicator: a line above or below
    // the node near its edges, the node itself in between.
    const QRect rect = visualItemRect(item);
    const int margin = qBound(2, qRound(rect.height() / 5.5), 12);
    if (pos.y() - rect.top() < margin) {
        drop.place = tDropPlace::Before;
    } else if (rect.bottom() - pos.y() < margin) {
        drop.place = tDropPlace::After;
        // Below an open node the line stands above its first child.
        if (item->isExpanded() && item->childCount() > 0) {
            item = item->child(0);
            drop.place = tDropPlace::Before;
        }
    }
    drop.target = idOf(item);
    drop.accepted = !CanDrop || CanDrop(drop.ids, drop.target);
    return drop;
}

void TChapterTreeWidget::dragEnterEvent(QDragEnterEvent *event)
{
    QTreeWidget::dragEnterEvent(event);
    if (ChaptersOf(event->mimeData()).isEmpty())
        event->ignore();
}

void TChapterTreeWidget::dragMoveEvent(QDragMoveEvent *event)
{
    // The view draws the drop indicator and scrolls near its edges.
    QTreeWidget::dragMoveEvent(event);
    if (DropAt(event->position().toPoint(), event->mimeData()).accepted) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TChapterTreeWidget::dropEvent(QDropEvent *event)
{
    const DropTarget drop = DropAt(event->position().toPoint(), event->mimeData());
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    if (!drop.accepted) {
        event->ignore();
        return;
    }
    // Accepted, but not as a move: the view would otherwise remove the
    // dragged items itself when the drag ends.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    emit ChaptersDropped(drop.ids, drop.target, drop.place);
}

QIcon ChapterStateIcon(int image)
{
    static const QStyle::StandardPixmap icons[] = {QStyle::SP_FileIcon,         QStyle::SP_FileDialogDetailedView,
                                                   QStyle::SP_FileDialogInfoView, QStyle::SP_FileDialogContentsView,
                                                   QStyle::SP_ArrowRight,         QStyle::SP_ArrowLeft};
    return QApplication::style()->standardIcon(icons[qBound(0, image, 5)]);
}
