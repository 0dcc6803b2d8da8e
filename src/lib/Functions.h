#pragma once

#include "Errors.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QFont;
class QIODevice;
class QObject;

// General routines used by every part of the program.

// A broken precondition of a routine (a caller's fault, not the user's).
class EAssertionFailed : public Exception
{
public:
    using Exception::Exception;
};

// --- Escaped texts --------------------------------------------------------

// Tab, line feed, carriage return, double quote and backslash written as
// \t, \n, \r, \" and \\; everything else unchanged.
QString EscapeText(const QString &s);

// The reverse. A backslash before any other character keeps both characters,
// and a backslash at the very end stays.
QString UnescapeText(const QString &s);

// --- Files and the program ------------------------------------------------

// Keeps a copy of FileName in the folder "__historie" beside it before the
// file is overwritten. The copy is named after the file with ".~N~" appended,
// N being the first free number. No copy is made when an existing copy
// already has the file's modification time: the copy numbered N - 1, or with
// CheckAll any copy of the file. A non-empty Info is stored beside the copy
// as "<copy>.info". True when an equal copy existed or the copy succeeded;
// false when it failed (a missing file, for one).
bool BackupToHistory(const QString &FileName, bool CheckAll, const QString &Info);

// Full path of the running program.
QString GetExeFileName();

// Folder of the running program, ending in "/".
QString GetExeDir();

// S with "\" appended unless it is empty or already ends with one. Serves the
// settings and section paths, which keep backslashes on every platform.
QString AddBackslash(const QString &s);

// The program's file name without folder and extension.
QString ProgramName();

// The program's folder, ending in "/" (relative folder names in the settings
// are resolved against it).
QString ProgramDir();

// "<temporary folder>/<program name>.zip".
QString ProgramTempZip();

// A folder of this run of the program in the temporary folder, open to its
// user alone, made at the first call and removed when the program ends. A
// file put there under a fixed name meets no other run's or user's file of
// that name. Empty when the folder cannot be made.
QString ProgramTempDir();

// Version information of FileName into List: "Language=", "LangID=" and one
// "Key=Value" line per value the file has. Only the program's own file carries
// version information on this platform; any other file gives false and an
// empty list.
bool ReadVersionInfo(const QString &FileName, QStringList &List);

// One value of the program's version information: "?" when the program has
// none, empty when it lacks the value.
QString GetVersionValue(const QString &Name);
// "verze " followed by fileVersion without its leading non-digits and
// trailing null characters: the version text of the About window, of the
// project file and of the reports' "Program".
QString VerzeProgramuText(const QString &fileVersion);

// Czech name of a Windows language number (0x0405 gives "čeština").
QString LanguageName(int LangID);

// True when a debugger is attached to the program.
bool InDebugger();

// Day number (1 January of the year 1 being day 1) in the high 32 bits and
// the milliseconds since midnight in the low 32 bits.
qint64 DateTimeToStamp64(const QDateTime &DateTime);

// --- Texts ----------------------------------------------------------------

// The text after the first StartMark, regardless of letter case: up to the
// next EndMark, or with ToLast up to the last EndMark in the text; all of
// the rest (at most 65535 characters) when EndMark is empty. Empty when a
// mark needed is not found.
QString TextBetween(const QString &Text, const QString &StartMark, const QString &EndMark,
                    bool ToLast);

// Cuts the text before the first Delim, and Delim itself, off S and returns
// it; without Delim in S returns all of S and empties S. With Paren a
// one-character Delim counts only outside parentheses, and a longer one never.
QString FetchToken(QString &S, const QString &Delim, bool Paren);

// Not empty and only digits, "+", "-" and the decimal comma.
bool IsNumberText(const QString &s);

// Plain 7-bit text: letters with diacritics become the plain letters, any
// other character outside ASCII becomes "?".
QString ToAsciiText(const QString &s);

// Text shortened from the end until it is at most MaxWidth pixels wide in
// Font; trailing blanks, line breaks and punctuation go with the cut, and "…"
// marks a shortened text.
QString FitTextToWidth(const QString &Text, int MaxWidth, const QFont &Font);

// The same with the width of a text measured by TextWidth.
QString FitTextToWidth(const QString &Text, int MaxWidth,
                       const std::function<int(const QString &)> &TextWidth);

// Asks the application to quit and lets pending events run until its event
// loop has ended or nothing is left to run. Mode 2 then ends the process with
// exit code 0; any other mode returns.
void TerminateApplication(int Mode);

// Index of the first pair whose object Accepts takes; -1 when none does.
template <typename Object, typename Predicate>
qsizetype IndexOfObjectWhere(const QList<std::pair<QString, Object>> &List, Predicate Accepts)
{
    for (qsizetype i = 0; i < List.size(); ++i)
        if (Accepts(List.at(i).second))
            return i;
    return -1;
}

// Index of the first item that Accepts takes; -1 when none does.
template <typename Item, typename Predicate>
qsizetype IndexOfObjectWhere(const QList<Item> &List, Predicate Accepts)
{
    for (qsizetype i = 0; i < List.size(); ++i)
        if (Accepts(List.at(i)))
            return i;
    return -1;
}

// The items of a comma text.
QStringList CreateFromCommaText(const QString &Value);

// --- Object streaming -----------------------------------------------------

// Writes the stored, writable properties of Obj into Stream, or reads them
// back into Obj. Only for objects the program writes and reads itself; a
// property the reader does not know is skipped. A null object or stream
// raises EAssertionFailed; a damaged stream raises Exception.
void SaveObjectToStream(QIODevice *Stream, const QObject *Obj);
void LoadObjectFromStream(QIODevice *Stream, QObject *Obj);
void ObjectSaveToStream(const QObject *Obj, QIODevice *Stream);
void ObjectLoadFromStream(QObject *Obj, QIODevice *Stream);
