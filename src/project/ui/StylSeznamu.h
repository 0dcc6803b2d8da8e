#pragma once
// How the lines of the project's item lists are drawn.

#include <QStyledItemDelegate>

#include <functional>

class QListWidget;
class tMistnost;

// Draws a line of an item list in the style its item asks for.
class TItemDelegate : public QStyledItemDelegate
{
public:
    using tStyle = std::function<void(QStyleOptionViewItem &opt, int row)>;
    TItemDelegate(tStyle style, QObject *parent) : QStyledItemDelegate(parent), m_style(std::move(style)) {}

protected:
    void initStyleOption(QStyleOptionViewItem *opt, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(opt, index);
        opt->features |= QStyleOptionViewItem::WrapText;
        m_style(*opt, index.row());
    }

private:
    tStyle m_style;
};

// A room of a compartment's own list: a candidate for the representative room
// in its representative style, maroon (red while selected); the top candidate
// italic as well; a room without compartment italic.
void StylMistnostiUseku(QStyleOptionViewItem &opt, tMistnost *m);

// A list the user works in shows the window colour, every other list the info
// colour: the colour tells where the list commands and keys go.
void BarvaPodleFokusu(QListWidget *list);
