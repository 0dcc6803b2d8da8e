#pragma once

#include <QSqlRecord>
#include <QVariant>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolButton;

// The read-only panel under the database grid: the full name, resistance and
// properties of a construction, a one-line summary and its long description.
// Collapsed it shows the first group only; the expanded height is kept.
class TfrViewDB : public QWidget
{
    Q_OBJECT
public:
    explicit TfrViewDB(QWidget *parent = nullptr);

    // Shows a construction row and the long description with that ID (an
    // unknown ID, or none, shows an empty description).
    void ShowRecord(const QSqlRecord &record, const QVariant &dlouhyPopis);
    void Clear();

    bool Expanded() const;
    // Toggles collapsed and expanded; returns Expanded().
    bool SwitchView();
    int ExpHeight() const { return fHeight > 0 ? fHeight : height(); }
    void SetExpHeight(int value);
    // The height of the collapsed panel.
    int CollapsedHeight() const;

    QGroupBox *gbZakladni, *gbSouhrnne;
    QLineEdit *edFullNazev, *edFullOdolnost, *edFullVlastnosti;
    QToolButton *btSkryt, *btZobrazit;
    QLabel *lbLittlePopis;
    QTextBrowser *reDlouhyPopis;

signals:
    void switched(bool expanded);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int fHeight = 0;
    bool fSwitching = false;
};
