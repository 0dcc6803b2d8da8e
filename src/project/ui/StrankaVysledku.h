#pragma once

#include "TReportPage.h"

#include <QObject>
#include <QPointer>

#include <functional>

class PagedDocument;
class QAction;
class QLabel;
class QPrinter;
class QTabWidget;
class QToolButton;
class TProjektVypocty;
class TRichEditor;

// What the project window gives its page "  Výsledky  ": the page itself
// (report.page), the main pages with the index of this one, the document and
// the folders as the report page gets them, and the lists of compartments.
struct tStrankaVysledkuHost
{
    tReportPageHost report;
    TProjektVypocty *vypocty = nullptr;
    // The application's hint line and the window's status text.
    std::function<void(const QString &)> hint;
    std::function<void(const QString &)> info;
};

// The results pages of a project window: "Výpočet" (the results of the
// selected compartment, or of all, from "_Main.vdt", or the plain protocol)
// and "Všechny výpočty" (from "_BasicTemplate.vdt"), each with its tool bar
// for printing, the print preview, the clipboard, an RTF file and the RTF
// editor. A page is regenerated when it is shown stale while "Program"/
// "AutoTisk" is on; with it off, the buttons "Zobrazit …" do it.
class TStrankaVysledku : public QObject
{
    Q_OBJECT
public:
    explicit TStrankaVysledku(const tStrankaVysledkuHost &host, QObject *parent = nullptr);
    ~TStrankaVysledku() override;

    QTabWidget *pcVysledky = nullptr;
    QWidget *tsVypocet = nullptr;
    QWidget *tsVypocetAll = nullptr;
    QLabel *pnNastaveniVysledku = nullptr;
    QLabel *Panel5 = nullptr;
    TRichEditor *rve = nullptr;
    TRichEditor *rveAll = nullptr;

    // "Výpočet" shows the selected compartment only.
    bool ZobrazPoJednomUseku = true;
    // The only compartment while "Výpočet" is generated for one; else -1.
    int OnlyUsek = -1;
    // "Program"/"AutoTisk": results regenerate when their page is shown.
    static bool AutoTisk();

    // Regenerate the pages; each then shows its page.
    void ShowVypocet();
    void SHowAllVypocty();
    // The plain protocol of all compartments into "Výpočet"; with GoToOut
    // the page is shown afterwards.
    void PrintObjekt(bool GoToOut);
    // The protocol of the selected compartment with the print options given
    // (-81 all, 9 risk, 2 routes, 4 distances, 256 venting, 32 the table),
    // then the page "Výpočet" shown.
    void PrintUsek(int iPrintOption);
    // The page handling of the main pages and the two sub-pages.
    void PageChange();
    // A results page or protocol is being made.
    bool Running() const { return m_running; }

    // The tool bar of the page of a document.
    void Tisk(TRichEditor *e);
    void Nahled(TRichEditor *e);
    void Kopiruj(TRichEditor *e);
    void UlozDoSouboru(TRichEditor *e);
    void DoEditoru(TRichEditor *e);

    // Seams of the dialogs and the desktop, set to the real ones: the save
    // dialog (empty: cancelled) with the proposed name, the print dialog
    // (false: cancelled) with the page count, the default application of a
    // file, the print preview of a job under a title.
    std::function<QString(const QString &proposed)> SaveDialog;
    std::function<bool(QPrinter &printer, int pages)> PrintDialog;
    std::function<bool(const QString &path)> OpenInApplication;
    std::function<void(const QString &title, PagedDocument &job)> ShowPreview;

protected:
    // A double-click on the panel above a document runs the page handling.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class tBeh;
    QWidget *buildPage(const char *name, const QString &caption, bool all);
    void showSubPage(QWidget *page);
    bool vypocetZastaraly() const;
    bool vsechnyZastarale() const;
    QString usekGUID() const;
    void markStale(bool zmena);
    QString projectFile() const;

    tStrankaVysledkuHost m_host;
    // Page changes the page itself makes are no user's.
    int m_suppress = 0;
    bool m_running = false;
    // What "Výpočet" shows: nothing yet, or the results or protocol made
    // for the compartment of this GUID (empty: all).
    bool m_vypocetHotov = false;
    QString m_vypocetPro;
    bool m_vsechnyHotovo = false;
    // "Zobrazit výpočet" and "Zobrazit všechny výpočty" on both pages: a
    // tool bar shows and hides its buttons through their actions.
    QList<QAction *> m_zobrazit;
};
