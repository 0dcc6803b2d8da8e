#pragma once

#include "EditorObsahu.h"

#include "HelpDialog.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QPushButton;
class QSpinBox;
class QTextEdit;

// "Definice obsahu": the look of a report's table of contents.
class T_EditorObsahu : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_EditorObsahu(QWidget *parent = nullptr);

    // Takes the styles of O; Store writes the dialog's styles and level count
    // back. EditujObsah runs the dialog modally and stores on OK only.
    void Load(const tObsah &O);
    void Store(tObsah &O) const;
    bool EditujObsah(tObsah &O);

    // The font of level `level` (1…9); the font button opens the font dialog.
    void SetLevelFont(int level, const QFont &font);

    QSpinBox *edUrovne = nullptr;
    QSpinBox *edZacatek = nullptr;
    QSpinBox *edOdskok = nullptr;
    QSpinBox *edTab = nullptr;
    QComboBox *edRadkovani = nullptr;
    QList<QPushButton *> btNadpis;   // "Nadpis 1" … "Nadpis 9"
    QTextEdit *rvObsah = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btOK1 = nullptr;

private:
    void applyLayout();
    void refresh();

    QList<TextStyle> m_text;
    QList<ParaStyle> m_para;
};

// Edits O with the dialog; true when the user confirmed.
bool EditTocDefinition(tObsah &O, QWidget *parent = nullptr);
