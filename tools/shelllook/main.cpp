// Shows one of the shell's smaller windows filled with sample content, for
// looking at them: shelllook kalkulacka | nastaveni [PAGE] | editor | zprava
// | poznamky | pocitac | otevrit FOLDER
#include "DataFolders.h"
#include "DatabaseModule.h"
#include "Ini.h"
#include "Kalkulacka.h"
#include "MdMessageDialog.h"
#include "Nastaveni.h"
#include "Pripominka.h"
#include "ProgramModules.h"
#include "RichEditor.h"
#include "ShellCommands.h"
#include "ShowDialog.h"
#include "SpellChecker.h"
#include "SysInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <cstdio>

// Each mode builds its window on the stack and returns from its own branch, so the window lives
// until the event loop or the dialog call ends. Without an argument the calculator opens; a word
// that matches no branch, "editor" among them, falls through to the editor at the end.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("kalkulacka");
    T_Ini ini;
    if (what == QLatin1String("kalkulacka")) {
        T_Kalkulacka k(ini);
        k.edVstup->setEditText(QStringLiteral("2+3*sin(30)"));
        // The expression and the angle unit are both set before Evaluate, since the value of
        // sin(30) depends on the unit.
        k.SetAngleUnit(2);
        k.Evaluate();
        k.show();
        return app.exec();
    }
    if (what == QLatin1String("nastaveni")) {
        TNastaveniMain m;
        m.WorkDir = QStringLiteral("/home/uzivatel/Velodan/Výpočty/");
        m.ReportDir = QStringLiteral("/home/uzivatel/Velodan/Výstupy/");
        m.TemplateDir = QStringLiteral("/home/uzivatel/Velodan/Šablony/");
        m.DatabaseDir = QStringLiteral("/home/uzivatel/Velodan/Databáze/");
        // With a database made in the user's data folder, so that the
        // "Šablona" and "Databáze" pages show.
        TDatabaseModule db;
        const QString file = QDir(DataDir(kSubDatabaze)).filePath(QStringLiteral("Velodan.db"));
        // The file is created only on the first run; later runs open the same one, with whatever
        // was stored in it.
        if (!QFileInfo::exists(file))
            db.CreateNewDatabase(file);
        db.OpenDatabase(file, 0);
        // The database is open by now, and m and db are declared before the dialog, so they
        // outlive it.
        T_Nastaveni d(ini, m, db.SettingsDatabase());
        d.Load();
        // Pages count from 0; toInt gives 0 for text that is not a number, which selects the first
        // page.
        if (argc > 2)
            d.pcNastaveni->setCurrentIndex(QString::fromLatin1(argv[2]).toInt());
        d.show();
        return app.exec();
    }
    if (what == QLatin1String("poznamky")) {
        T_Pripominka p(ini, QStringLiteral("verze 20.1.3"));
        p.Popis->setEditText(QStringLiteral("Tisk protokolu"));
        p.Obsah->setPlainText(QStringLiteral("Záhlaví tabulky 12 se tiskne na konci stránky."));
        p.show();
        p.Obsah->setFocus();
        return app.exec();
    }
    if (what == QLatin1String("pocitac")) {
        TSysInfo info;
        // The information is gathered first, because ComputerInfoText builds its text from info.
        info.Refresh();
        ShowDialogMessage(QStringLiteral("Informace o počítači"), ComputerInfoText(info), QString(), MB_OK | MB_ICONASTERISK);
        return 0;
    }
    if (what == QLatin1String("otevrit")) {
        // The dialog's result goes to standard output; without a folder argument it starts in the
        // home folder.
        std::printf("%s\n", qPrintable(ProgramOpenDialog(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::homePath())));
        return 0;
    }
    if (what == QLatin1String("zprava")) {
        TMdVCLMsgDlg m;
        m.SetButtonGroup(bgYesNo);
        // The two options are added to those already set instead of replacing them.
        m.SetOptions(m.Options() | mdoNoAgain | mdoForAll);
        m.Text = QStringLiteral("Opravdu chcete přepsat své poznámky?");
        m.Title = QStringLiteral("Potvrzení");
        m.Kind = mkQuery;
        // The result of Execute becomes the program's exit code.
        return m.Execute();
    }
    // The editor class is handed a pointer to this local checker, so the checker has to be
    // declared before the editor and outlive it.
    tSpellChecker checker(QStringLiteral("/nonexistent"), QString());
    TRichEditor::SetSpellChecker(&checker);
    TRichEditor e;
    e.setWindowTitle(QStringLiteral("Popis objektu"));
    e.resize(520, 220);
    // "úsekk" and "volnýho" are misspelt and belong to the sample: they are what the live spelling
    // started below has to look at.
    e.setPlainText(QStringLiteral("Objekt je řešen jako samostatný požární úsekk s únikovou cestou.\n"
                                  "Nosné konstrukce jsou z železobetonu, stropy z předpjatých panelů.\n"
                                  "Chráněná úniková cesta typu A vede do volnýho prostranství."));
    e.StartLiveSpelling();
    e.show();
    return app.exec();
}
