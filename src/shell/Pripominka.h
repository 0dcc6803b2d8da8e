#pragma once

#include "FormPlacement.h"
#include "PripominkyCore.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class T_IniMain;

// The user's notes about the program: pick a note by its title, edit it,
// mark it solved; stored in the settings when the window closes.
class T_Pripominka : public QDialog
{
    Q_OBJECT
public:
    using TAsk = std::function<int(const QString &, const QString &, unsigned)>;
    T_Pripominka(T_IniMain &settings, const QString &verze, QWidget *parent = nullptr, TAsk ask = {});
    ~T_Pripominka() override;

    // Shows the notes for adding or editing; Focused is remembered for the
    // note's "ActiveControl".
    void AddPrip(QWidget *focused);
    // The stored form of all notes into a file (UTF-8).
    bool WriteToFile(const QString &path);
    // Replaces the notes by a file's notes after the user agrees.
    bool ReadFromFile(const QString &path);
    // Appends a file's notes.
    bool AddFromFile(const QString &path);

    void ShowNote(int index);
    void SaveNote();
    bool Changed() const { return fZmena; }

    tPoznamky Notes;
    QComboBox *Popis = nullptr;
    QPlainTextEdit *Obsah = nullptr;
    QLabel *Datum = nullptr;
    QCheckBox *Hotovo = nullptr;
    QLabel *KdyHotovo = nullptr;
    QPushButton *btOK = nullptr;
    int LastIndex = 0;
    bool ProMe = false;

    // Stores the window's placement as it closes.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refillTitles(int select);
    void changed();
    void leaveChangedNote();
    static QStringList readLines(const QString &path, bool *ok);
    static void showFocus(QWidget *box, bool focused);
    TFormDesc placement() const;
    void restorePlacement();

    T_IniMain &m_settings;
    QString m_verze;
    TAsk m_ask;
    QString m_activeControl;
    bool fNe = false;
    bool fDole = false;
    bool fZmena = false;
    bool m_placed = false;
};

// The four commands of the main window.
void PridejPripominku(T_IniMain &settings, const QString &verze, QWidget *focused, QWidget *parent = nullptr);
void ZapisPripominky(T_IniMain &settings, const QString &verze, QWidget *parent = nullptr);
void NactiPripominky(T_IniMain &settings, const QString &verze, QWidget *parent = nullptr);
void PripojPripominky(T_IniMain &settings, const QString &verze, QWidget *parent = nullptr);
