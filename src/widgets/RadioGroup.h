#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

// A framed group of radio buttons chosen by index; -1 is no choice.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    QStringList Items() const { return m_items; }
    void SetItems(const QStringList &items);
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The buttons stand in that many columns, filled top to bottom.
    int Columns() const { return m_columns; }
    void SetColumns(int columns);

signals:
    // The user chose a button (or a binding loaded a choice).
    void itemClicked();

private:
    void rozmisti();

    QStringList m_items;
    QButtonGroup *m_group;
    int m_columns = 1;
};
