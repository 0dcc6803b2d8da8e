#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class ProjectDocument;
class QTabWidget;
#include "KonstrukceProjektu.h"
#include "ReportData.h"
#include "T_PreviewForm.h"

// What the project window gives its page "Kompletní PBŘ".
struct tReportPageHost
{
    QWidget *page = nullptr;            // where the report window docks
    QTabWidget *pages = nullptr;        // the window's main pages
    int pageIndex = -1;                 // the index of "Kompletní PBŘ" among them
    ProjectDocument *dokument = nullptr;
    std::function<QString()> reportDir;     // the results folder
    std::function<QString()> templateDir;
    std::function<QString()> templateChoice; // the chosen template's name
    std::function<QByteArray()> readDataString; // the project file for a protocol
    // The chapter editor of "Texty pro PBŘ" stores the text being typed and
    // the keys of chapters that have none yet.
    std::function<void()> saveTexts;
    // The constructions tables edited in their grids are written into the
    // document, which the run reads them from.
    std::function<void()> saveConstructions;
    // Every compartment was computed for a run: the constructions tables
    // the window shows follow the degrees computed.
    std::function<void()> vyhodnotKonstrukce;
    // The page "Stavba a objekty" is written into the document: a report
    // reads the building and the investor as the page shows them, saved or
    // not.
    std::function<void()> saveObjekt;
    // The chapter editor's title of a chapter key, for messages.
    std::function<QString(const QString &)> chapterName;
    // The main window's status bar: the hint (progress, duration) and the
    // state text ("Tisk...").
    std::function<void(const QString &)> hint;
    std::function<void(const QString &)> info;
    // The status panel that shows how long the run took ("%n s").
    std::function<void(const QString &)> duration;
    // The stored header, footer and page setup replace the template's
    // ("Program"/"VolbaStylu" 0 with a usable database).
    std::function<bool()> loadConfig;
    // The user changed what the project keeps of its report window (the
    // first page number): the project has an unsaved change.
    std::function<void()> changed;
};

// The data source of one report run over the host's document: the project's
// constructions tables read, the template folder and choice of the host, a
// failed condition shown in the program's message box. The report page and
// the results pages run their templates over it.
class tReportRunSource
{
public:
    explicit tReportRunSource(const tReportPageHost &host);

    tKonstrukceProjektu konstrukce;
    tReportSource source;
    // What reading the constructions reported.
    QStringList errors;
};

// The report window of a project window, docked on its page "Kompletní PBŘ".
// Showing the page generates the complete report from the project's template
// unless the user has edited the report since.
class TReportPage : public QObject
{
    Q_OBJECT
public:
    explicit TReportPage(const tReportPageHost &host, QObject *parent = nullptr);
    ~TReportPage() override;

    T_PreviewForm &Form() const { return *m_form; }

    // Generates the complete report into the report window; aTemplate empty:
    // the project's template. Raises Exception with the Czech message, and
    // EAbort when the user pressed "Storno" in the busy window (the report
    // window is then emptied).
    void Generuj(const QString &aTemplate = QString());
    // "Generovat výstup z šablony": the complete report from the project's
    // template generated anew, whatever the report window holds, and its
    // page shown without a second run. Raises as Generuj.
    void GenerujReportProObjekt();
    // The project's data source becomes the template editor's (the project
    // window came to the front).
    void BindEditor();
    // "Zobrazit náhled" of the template editor: the template in its active
    // tab, as it stands unsaved, generated over the project into the print
    // preview. The report window keeps its report. Raises Exception with the
    // Czech message.
    void Nahled();
    // The report window's first page number ("Číslovat od strany") as
    // "\Desktop\"/"StartPage" of the project file: written, or read and
    // applied.
    void StoreDesktop(bool write);
    QStringList Warnings() const { return m_warnings; }
    // Shows the protocol file as the report (its page comes to the front
    // without generating). Raises Exception with the Czech message.
    void ReadProtocol(const QString &fileName);
    QString LastTemplate;

private:
    void pageShown(int index);
    // Brings the report's page to the front without the run its showing
    // starts.
    void showPageQuietly();
    // Every compartment of the document computed for a run, and the
    // window's constructions judged by the degrees it gave.
    void spocitejVse();

    tReportPageHost m_host;
    // The project as the template editor's data source, with the definition
    // dialogs; bound while this window lives.
    std::unique_ptr<tReportSource> m_editorSource;
    QPointer<T_PreviewForm> m_form;
    QStringList m_warnings;
    bool m_generated = false;
    bool m_running = false;
    // How long the last run took, as the status bar shows it.
    QString m_trvani;
};
