#pragma once

#include "DefineDialogsCore.h"
#include "EditInterfaces.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// "Editor sekce": the definition of a template section.
class T_SectionEditor : public QDialog
{
    Q_OBJECT
public:
    explicit T_SectionEditor(QWidget *parent = nullptr);

    // Fills the dialog from the definition and its enclosing section (empty
    // at the top level); Result() gives the definition as confirmed.
    void Load(const QString &aDefine, const QString &aOwner);
    QString Result();
    bool EditSection(QString &aDefine, const QString &aOwner);

    tDefineVD Data;
    QLineEdit *edName = nullptr;
    QComboBox *cbType = nullptr;
    QLineEdit *edPopis = nullptr;
    QLineEdit *edPodminka = nullptr;
    QLineEdit *edPodmR = nullptr;
    QComboBox *cbOpakovani = nullptr;
    QSpinBox *edHlav = nullptr;
    QSpinBox *edPata = nullptr;
    QCheckBox *cbNewP = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    // Says what is wrong with a condition while OK waits for it.
    QLabel *lbChyba = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int typeIndex() const;
    void applyType();
    void updateOk();

    QList<int> m_typeIndexes;   // the type list's items: index into SectionTypeCaptions()
};

// "Zadání proměnných": the definition of a template variable.
class T_VariableEditor : public QDialog
{
    Q_OBJECT
public:
    explicit T_VariableEditor(QWidget *parent = nullptr);

    void Load(const QString &aDefine, IDataSource *DS, const QString &aOwner);
    QString Result();
    bool EditVariable(QString &aDefine, IDataSource *DS, const QString &aOwner);

    tDefineVD Data;
    QLineEdit *edName = nullptr;
    QListWidget *lbNames = nullptr;
    QComboBox *cbType = nullptr;
    QLineEdit *edPopis = nullptr;
    QLineEdit *edFormat = nullptr;
    QSpinBox *edSirka = nullptr;
    QCheckBox *cbFormEx = nullptr;
    QComboBox *cbSumace = nullptr;
    QLineEdit *edTextSum = nullptr;
    QComboBox *cbMerge = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

private:
    void applyRules();

    bool m_hasOwner = false;
    bool m_tableMode = false;
};

// Run the dialogs modally and free them; true when confirmed (aDefine then
// holds the new definition; on cancel it is unchanged).
bool RunSectionEditor(QString &aDefine, const QString &aOwner, QWidget *parent = nullptr);
bool RunVariableEditor(QString &aDefine, IDataSource *DS, const QString &aOwner, QWidget *parent = nullptr);
