#pragma once

#include "ImportRun.h"
#include "ShellServices.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class TRadioGroup;

// The import of old data: the source and target folders, the standard, and
// a running page with progress and a stop button.
class T_Import : public QDialog
{
    Q_OBJECT

public:
    // ask shows messages (the program's message box when empty).
    T_Import(T_IniMain *settings, const QString &defaultFile, QWidget *parent = nullptr, TAskProc ask = {});
    ~T_Import() override;

    // The code of the chosen standard ("02" …).
    QString Code() const;
    // Starts the import as "&Start" does; the number of files written, -1
    // when it ended with an error or was stopped.
    int Start();
    bool Running() const { return m_running; }

    QLineEdit *edZdroj, *edCil;
    QPushButton *btZdroj, *btCil;
    TRadioGroup *rgNorma;
    QPushButton *btStart, *btStorno, *btStop;
    QStackedWidget *Pages;
    QLabel *lbAnimace, *lbStatus;
    QProgressBar *pbProgress;
    // For tests: the exporter and the map, in place of the settings' ones.
    QString Exporter, ConvertFile;

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void updateStart();
    void closeField(QLineEdit *edit);
    void pickFolder(QLineEdit *edit);
    void progress(int count, const QString &name);
    void showStep(TImportRun::Step step);

    T_IniMain *m_settings;
    QString m_defaultFile;
    TAskProc m_ask;
    TImportRun *m_run;
    bool m_running = false;
};

// Shows the import dialog modally.
void ImportSouboru(T_IniMain *settings, const QString &defaultFile, QWidget *parent);
