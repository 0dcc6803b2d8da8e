#pragma once

#include <QDialog>
#include <QFont>

class QLabel;
class QTableWidget;
class QTableWidgetItem;

// The symbol dialog: the common symbols of technical texts first, then a grid
// of every character the current font draws.
class TSymbolDialog : public QDialog
{
    Q_OBJECT
public:
    TSymbolDialog(const QFont &font, QWidget *parent = nullptr);

    QString Symbol() const { return m_symbol; }

    // The symbols offered first.
    static QString CommonSymbols();

private:
    void fill(QTableWidget *grid, const QList<char32_t> &characters);
    void choose(QTableWidgetItem *item);

    QFont m_font;
    QTableWidget *m_common;
    QTableWidget *m_all;
    QLabel *m_preview;
    QString m_symbol;
};

// Shows the dialog; on "Vložit" gives the chosen character.
bool SelectSymbol(QWidget *parent, const QFont &font, QString &symbol);
