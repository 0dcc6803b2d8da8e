#pragma once

#include <QHash>
#include <QObject>

#include <optional>

class QSplitter;
class QWidget;

// The sizes of the panels a calculation window's splitters separate, as the
// project file keeps them. A stored size waits until its splitter has a size
// of its own and is then applied as the panel's share, which the user can
// move; only a panel that has been laid out has a size worth storing (one
// never shown has Qt's 100 x 30 pixels, which says nothing). The size stays
// put when the splitter's height or its panels' layout changes.
class TPanelSizes : public QObject
{
    Q_OBJECT

public:
    explicit TPanelSizes(QObject *parent = nullptr) : QObject(parent) {}

    // The stored size of Panel (along its splitter); a size no laid-out
    // panel can have is ignored. Panel must sit in a splitter.
    void Load(QWidget *panel, int size);
    // The size to store for Panel: its own once laid out, else the stored
    // one still waiting; none for a panel never laid out.
    std::optional<int> Size(QWidget *panel) const;

    // True for a size that only a panel never laid out has.
    static bool NeverLaidOut(QWidget *panel, int size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *panel);
    void apply(QWidget *panel);
    void keep(QSplitter *sp);

    QHash<QWidget *, int> m_wanted;
    // The size a panel was given (by the file or the user's move), put back
    // when the splitter alone shares out its space anew.
    QHash<QWidget *, int> m_kept;
    // The splitters whose panels are watched; true while a pass of their
    // own layout is to be undone.
    QHash<QSplitter *, bool> m_splitters;
    QHash<QWidget *, bool> m_laidOut;
};
