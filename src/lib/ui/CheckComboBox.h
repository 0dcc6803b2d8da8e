#pragma once

#include <QComboBox>
#include <QStringList>

class QStandardItemModel;

// A drop-down list of check boxes whose closed face shows the checked choices
// joined by Delimiter (or EmptySelectionText when none is checked). The
// selection is a bit mask: bit i stands for choice i, so at most 64 choices
// take part.
class TCheckComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TCheckComboBox(QWidget *parent = nullptr);

    void SetChoices(const QStringList &choices);
    quint64 Mask() const;
    void SetMask(quint64 mask);
    bool IsChecked(int index) const;
    void SetChecked(int index, bool on);
    // The text the closed list shows.
    QString CheckedText() const;

    QString Delimiter = QStringLiteral(",");
    QString EmptySelectionText;

signals:
    void maskChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggle(int index);

    QStandardItemModel *m_model;
};
