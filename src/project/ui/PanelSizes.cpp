#include "PanelSizes.h"

#include <QEvent>
#include <QScopeGuard>
#include <QSplitter>
#include <QTimer>
#include <QWidget>

namespace {

QSplitter *splitterOf(QWidget *panel)
{
    return panel ? qobject_cast<QSplitter *>(panel->parentWidget()) : nullptr;
}

int along(QWidget *panel)
{
    const QSplitter *sp = splitterOf(panel);
    return sp && sp->orientation() == Qt::Vertical ? panel->height() : panel->width();
}

} // namespace

bool TPanelSizes::NeverLaidOut(QWidget *panel, int size)
{
    // The geometry Qt gives a child widget before any layout ran.
    const QSplitter *sp = splitterOf(panel);
    return sp && sp->orientation() == Qt::Vertical ? size <= 30 : size <= 100;
}

void TPanelSizes::watch(QWidget *panel)
{
    if (m_laidOut.contains(panel))
        return;
    m_laidOut.insert(panel, false);
    panel->installEventFilter(this);
    connect(panel, &QObject::destroyed, this, [this, panel] {
        m_laidOut.remove(panel);
        m_wanted.remove(panel);
        m_kept.remove(panel);
    });
    QSplitter *sp = splitterOf(panel);
    if (m_splitters.contains(sp))
        return;
    m_splitters.insert(sp, false);
    sp->installEventFilter(this);
    connect(sp, &QObject::destroyed, this, [this, sp] { m_splitters.remove(sp); });
    // The user's move is the size kept from now on.
    connect(sp, &QSplitter::splitterMoved, this, [this, sp] {
        for (auto it = m_laidOut.cbegin(); it != m_laidOut.cend(); ++it)
            if (splitterOf(it.key()) == sp && it.key()->isVisible()) {
                m_wanted.remove(it.key());
                m_kept.insert(it.key(), along(it.key()));
            }
    });
}

void TPanelSizes::Load(QWidget *panel, int size)
{
    if (!splitterOf(panel))
        return;
    watch(panel);
    if (size <= 0 || NeverLaidOut(panel, size)) {
        m_wanted.remove(panel);
        return;
    }
    m_wanted.insert(panel, size);
    // A hidden panel's splitter shares out its size anew when it shows.
    if (m_laidOut.value(panel) && panel->isVisible())
        apply(panel);
}

std::optional<int> TPanelSizes::Size(QWidget *panel) const
{
    if (m_wanted.contains(panel))
        return m_wanted.value(panel);
    if (m_laidOut.value(panel))
        return along(panel);
    return std::nullopt;
}

void TPanelSizes::apply(QWidget *panel)
{
    QSplitter *sp = splitterOf(panel);
    const int i = sp ? sp->indexOf(panel) : -1;
    if (i < 0 || !m_wanted.contains(panel))
        return;
    QList<int> sizes = sp->sizes();
    int total = 0;
    for (int s : sizes)
        total += s;
    const int others = int(sizes.size()) - 1;
    // The neighbours keep some room whatever the file says.
    const int wanted = others > 0 ? qMin(m_wanted.value(panel), total - others * 40) : total;
    if (total <= 0 || wanted <= 0)
        return;
    int rest = total - sizes[i];
    const int restWanted = total - wanted;
    for (int k = 0; k < sizes.size(); ++k) {
        if (k == i)
            continue;
        // The others share what is left as they shared it before.
        sizes[k] = rest > 0 ? int(qint64(sizes[k]) * restWanted / rest) : restWanted / qMax(1, others);
    }
    sizes[i] = wanted;
    if (sizes != sp->sizes())
        sp->setSizes(sizes);
    m_kept.insert(panel, m_wanted.take(panel));
}

void TPanelSizes::keep(QSplitter *sp)
{
    const auto over = qScopeGuard([this, sp] { m_splitters.insert(sp, false); });
    for (auto it = m_kept.cbegin(); it != m_kept.cend(); ++it) {
        QWidget *panel = it.key();
        if (splitterOf(panel) != sp || !panel->isVisible() || m_wanted.contains(panel) || along(panel) == it.value())
            continue;
        m_wanted.insert(panel, it.value());
        apply(panel);
    }
}

bool TPanelSizes::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *sp = qobject_cast<QSplitter *>(watched); sp && m_splitters.contains(sp)) {
        // The splitter shares out a new height or its panels' new minimums
        // (a page laid out in a column instead of a row) in proportion,
        // which would move the handle the user or the file put: the kept
        // sizes are put back once the pass is over.
        if ((event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) && !m_splitters.value(sp)) {
            m_splitters.insert(sp, true);
            QTimer::singleShot(0, this, [this, sp] {
                if (m_splitters.contains(sp))
                    keep(sp);
            });
        }
    }
    // A splitter may itself be a panel of another one.
    if (!m_laidOut.contains(static_cast<QWidget *>(watched)))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Resize) {
        // Sized at the splitter's usual width: a share set by the program
        // or a test is kept as the user's.
        auto *panel = static_cast<QWidget *>(watched);
        QSplitter *sp = splitterOf(panel);
        if (m_kept.contains(panel) && sp && !m_splitters.value(sp) && !m_wanted.contains(panel) && panel->isVisible())
            m_kept.insert(panel, along(panel));
    }
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        auto *panel = static_cast<QWidget *>(watched);
        if (panel->isVisible()) {
            m_laidOut.insert(panel, true);
            // Not inside the splitter's own layout pass.
            if (m_wanted.contains(panel))
                QTimer::singleShot(0, this, [this, panel] {
                    if (m_laidOut.contains(panel))
                        apply(panel);
                });
        }
    }
    return QObject::eventFilter(watched, event);
}
