#pragma once

#include "HelpDialog.h"
#include "KalkulackaCore.h"

#include <QHash>

class QComboBox;
class QSpinBox;
class QToolButton;
class TLCDLabel;
class T_IniMain;

// The scientific calculator: an input line with its history, the dot-matrix
// display and the keys. Alone, or on a number it gives back edited.
class T_Kalkulacka : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_Kalkulacka(T_IniMain &settings, QWidget *parent = nullptr);
    ~T_Kalkulacka() override;

    // The edit mode: V on the input line, evaluated; the result when the user
    // confirms, else EAbort. A V that does not evaluate ends as cancelled
    // without showing the window.
    long double Execute(double V);

    // Evaluates the input line; what the "=" key does.
    void Evaluate();
    void InsertText(const QString &text);
    void Erase();
    void SetSecondFunction(bool on);
    bool SecondFunction() const { return m_second; }
    void NextFormat();
    void SetAngleUnit(int index);

    tKalkulackaCore &Core() { return m_core; }
    QComboBox *edVstup = nullptr;
    TLCDLabel *edtResult = nullptr;
    QComboBox *rgStupen = nullptr;
    QSpinBox *edDigits = nullptr;
    QToolButton *sbVlozit = nullptr;
    QToolButton *sbFormat = nullptr;
    QToolButton *sb2f = nullptr;
    bool Vlozit = false;

    QToolButton *Key(const QString &name) const { return m_keys.value(name); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QToolButton *addKey(const QString &name, const QString &caption, const QString &hint,
                        const QString &caption2 = {}, const QString &hint2 = {});
    void showInfo();
    void moveCaret(int delta, bool toEnd);
    void setVlozitVisible(bool on);

    T_IniMain &m_settings;
    tKalkulackaCore m_core;
    QHash<QString, QToolButton *> m_keys;
    struct Captions {
        QString c1, h1, c2, h2;
    };
    QHash<QToolButton *, Captions> m_captions;
    bool m_second = false;
};

// The calculator on a number: the edited number, or EAbort when the user
// does not confirm.
long double UpravHodnotuKalkulackou(T_IniMain &settings, double V, QWidget *parent = nullptr);
// The calculator on its own.
void OtevriKalkulacku(T_IniMain &settings, QWidget *parent = nullptr);
