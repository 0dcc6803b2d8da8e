#pragma once

#include <QListWidget>

// A list of check boxes, one per line.
class TCheckListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TCheckListBox(QWidget *parent = nullptr);

    void AddItem(const QString &caption, bool checked = false);
    void AddItems(const QStringList &captions);
    bool Checked(int row) const;
    void SetChecked(int row, bool checked);
};
