#pragma once

#include "HistoryCopies.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

// Lists the history copies of one file and lets the user pick one to restore.
class T_ObnovaZHistorie : public QDialog
{
    Q_OBJECT
public:
    // Ask: the confirmation question (caption, text, message-box style) →
    // modal result; the program's question box when empty.
    using TAsk = std::function<int(const QString &, const QString &, unsigned)>;
    explicit T_ObnovaZHistorie(QWidget *parent = nullptr, TAsk ask = {});

    // Fills the list and runs the dialog; on OK OldFile is the chosen copy.
    bool ObnovZHistorie(const QString &iFileName, QString &OldFile);
    void Fill(const QString &iFileName);

    QLabel *Label1 = nullptr;
    QTreeWidget *LV = nullptr;
    QPushButton *btOK = nullptr;
    QString fFileName, fExt, fDate;

private:
    void rowClicked();
    void confirm();
    TAsk m_ask;
};

bool RestoreFromHistory(const QString &iFileName, QString &OldFile, QWidget *parent = nullptr);
