#pragma once

#include <QString>
#include <QStringList>

#include <bitset>
#include <functional>
#include <memory>
#include <set>

class IWrittenContent;
class RichDocument;
class tDataFile;
class tProjekt;
class tTisk;
class tUsek;

// What the plain protocol reads of the program's settings, taken when it is
// written.
struct tProtokolNastaveni
{
    // "Program"/"PozorNaNormy": the warning printed first and last.
    QString PozorNaNormy;
    // The main window's print options "FullSPB" and "TiskCSN".
    bool FullSPB = false;
    bool TiskCSN = false;
    // "Program"/"PrintHQ".
    bool PrintHQ = true;

    // From the program's settings and print options.
    static tProtokolNastaveni FromSettings();
};

// The print options of a project: "\Objekt\" "Tisky", -17 when the project
// has none (every part but the rooms' long form). Bit 0x40 always follows
// the program's "FullSPB" when read.
constexpr int kTiskyVychozi = -17;
int ReadPrintOption(tDataFile &data, bool fullSPB);
// Stores "Tisky", which the compartments' printing reads.
void WritePrintOption(tDataFile &data, int value);

// The commands of the compartment list's menu "Tisknout úsek": caption and
// the print option its protocol of the compartment is written with.
struct tTiskUsekuVolba
{
    QString caption;
    int option;
};
const QList<tTiskUsekuVolba> &TiskUsekuVolby();

// The plain protocol of a project: the introduction with the object's data,
// every compartment's printed results, the tables of required fire
// resistance and the standards used, written line by line in result markup
// into a protocol builder. The project window writes it into its results
// page; the report writes one compartment's protocol into a chapter.
class tProtokol
{
public:
    tProtokol(tProjekt &projekt, tTisk &prn, tProtokolNastaveni nastaveni = {});

    // The standard families (2, 4) and codes of the compartments of the last
    // protocol of all compartments.
    std::bitset<256> Normy;
    std::bitset<256> NormyProTisk;
    // A protocol is being written.
    bool inPrint = false;

    // The window's hooks, all optional: the application's hint, the status
    // text, pending events processed between parts and compartments, whether
    // the program is closing, the compartment that becomes the window's
    // current one before it prints itself, and the window's own last step.
    std::function<void(const QString &)> Hint;
    std::function<void(const QString &)> Status;
    std::function<void()> ProcessEvents;
    std::function<bool()> Terminating;
    std::function<void(tUsek *)> SetCurrent;
    std::function<void()> AfterObjekt;

    int PrintOption() const;
    void SetPrintOption(int value);

    // The protocol of all compartments.
    void PrintObjekt();
    // The protocol of one compartment with the given options; the project's
    // own options are written back afterwards, also after an error.
    void PrintUsek(tUsek *usek, int iPrintOption);
    // One part by name: "UVOD", "+…" (the compartments), "TAB9", "TAB12",
    // "ZAVER"; "_RTFHLAVICKA" and an empty name print nothing.
    void PrintPart(const QString &name);

    // The table of required fire resistance of a standard family (2: table
    // 12 of ČSN 73 0802, 4: table 10 of ČSN 73 0804) for the degrees given.
    void PrintTabSPB(int family, const std::set<int> &stupne);
    // A standard's table in the table-text form: the head, item lines with
    // tabs ("\" prints a line whole), an empty line, notes.
    void PrintTabXY(const std::set<int> &stupne, const QStringList &tabXY, int idTab, int norma);

private:
    void hint(const QString &text);
    void warning();
    void uvod(const QString &part);
    void useky(const QString &part);
    void tabulky(const QString &part);
    void zaver(const QString &part);
    QList<tUsek *> vsechnyUseky() const;
    static bool vynechat(tUsek *u);

    tProjekt &m_projekt;
    tTisk &m_prn;
    tProtokolNastaveni m_nast;
};

// An item's caption line of such a table ("\\" first: its number, its
// caption and the caption of its first group of rows, if any) as a row: the
// captions, run together, take the width of every column but the number's
// instead of a narrow degree column each.
QString NadpisTabulkyXY(const QString &line);

// The family of a standard code: 2 for 2, 33, 35, 342; 4 for 4, 42, 45,
// 344; 0 for any other.
int RodinaNormyTisku(int code);

// One compartment's protocol with the project's print options but its
// escape routes and distances (the report has chapters of them), as a
// document for a report variable, without a layout (it is only copied into
// the report); none for no compartment. Whatever printing writes into the
// project is taken back: a report changes nothing but its summary keys.
std::shared_ptr<RichDocument> ProtokolUsekuJakoDokument(tProjekt &projekt, tUsek *usek);
// The same protocol for a report variable that the generator writes
// straight into the report; none for no compartment.
std::shared_ptr<const IWrittenContent> ProtokolUsekuKZapsani(tProjekt &projekt, tUsek *usek);
