#pragma once

#include "markup/ToRichView.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>

class RichDocument;

enum TTabAlignment { tbaLeft, tbaCenter, tbaRight, tbaDecimal, tbaWordBar };
enum TTabLeader { tblNone, tblDotted, tblDashed, tblUnderlined, tblThick, tblDouble };

// One column of a protocol table: relative width (0: no column), alignment
// and leader (the leader is kept but not written into the table command).
struct rTabs
{
    int tab = 0;
    TTabAlignment tabA = tbaLeft;
    TTabLeader tabL = tblNone;
};

rTabs MakeTab(int tab, TTabAlignment tabA = tbaLeft, TTabLeader tabL = tblNone);

// The print substitutions: lines "token=replacement" that turn units and
// symbols of result texts into markup. Loaded from the file named like the
// program with ".Print.subst.txt" beside it, else from the built-in list.
// The program loads them at start-up (LoadPrintSubst); a first use before
// that loads them then. Safe to use from any thread.
void LoadPrintSubst();
// The list in force.
QStringList PrintSubst();
// The file the list is read from when it exists.
QString PrintSubstFileName();
QString ApplyPrintSubst(const QString &text);

// Builds a calculation protocol: cleans the markup lines of the model and
// the project window, keeps the table state and hands the lines to the
// renderer of the protocol document.
class tTisk
{
public:
    explicit tTisk(RichDocument *iRVE);
    // A builder that only keeps the markup (Markup()), for a renderer to
    // write where it is wanted later: printing never asks the renderer.
    tTisk();
    ~tTisk();
    // One builder per renderer: a copy would share it.
    tTisk(const tTisk &) = delete;
    tTisk &operator=(const tTisk &) = delete;

    void BeginDoc();
    void EndDoc();
    void Clear();

    void AddLine(QString s);
    void AddStrings(const QStringList &s);
    void NewLine() { AddLine(QString()); }

    void OpenHead(const QList<rTabs> &tabs, int lineCount);
    void AddHeadLine(const QString &iLine);
    void CloseHead();
    void CloseTable();
    void AddBuffer(const QString &aBuffer);

    // The builder measures no text: no text is ever too wide for a column.
    int TextWidth(const QString &) const { return 0; }
    int TabWidth(int) const { return 65535; }
    int TabLen(int) const { return 65535; }

    QString ApplyPrintSubst(const QString &text) const { return ::ApplyPrintSubst(text); }

    tToRichView *Renderer() const { return fToRVE.get(); } // none when it only keeps the markup
    // Every markup line handed to the renderer since the last Clear.
    const QStringList &Markup() const { return fMarkup; }
    bool IsInTable() const { return isInTable; }

    // The application's hint: "Výstup vytvořen za …" when a document is done.
    std::function<void(const QString &)> onHint;

private:
    void render(const QString &line);

    std::unique_ptr<tToRichView> fToRVE;
    QStringList fMarkup;
    QDateTime tStart;
    bool isInTable = false;
};
