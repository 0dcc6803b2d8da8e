#pragma once

#include "DefineVD.h"
#include "EditInterfaces.h"
#include "Podminka.h"
#include "ReportRows.h"
#include "items/ModelContext.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <bitset>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class tBudova;
class tKonstrukceProjektu;
class tDataFile;
class tMistnost;
class tProjekt;
class tUsek;
class tOtvor;
namespace Obsahy { class tObsah; }

// The project as the data source of the template engine: the variables of
// the project file, of the project as a whole and of the current fire
// compartment, the data sections of a report, the project's template and
// the included files. What the project window adds (dialogs, docking) is
// the window's; this part runs headless for the report tools too.
class tReportSource : public IDataSource
{
public:
    tReportSource(tProjekt &projekt, const QString &fileName);
    ~tReportSource() override;

    tProjekt &Projekt;
    tDataFile *Data;
    QString FileName;

    // Where templates are found ("T_MainVelodan.TemplateDir") and the name
    // of the chosen template without extension (the template combo).
    QString TemplateDir;
    QString TemplateChoice = QStringLiteral("Velodan Office");
    // The user's application-data folder, the last place of included files.
    QString UserDataFolder;
    // The program's edition and version shown by "Program".
    QString EditionYearText = QStringLiteral("2020");
    // The program's own version text, the same for the program and the
    // headless report tool.
    static QString DefaultVersionText();
    QString VersionText = DefaultVersionText();

    // Index of the only compartment compartment sections visit, -1 = all.
    int OnlyUsek = -1;
    // The standard codes of the compartments; filled when a run starts.
    std::bitset<256> NormyProTisk;
    bool fInLiteReport = false;

    // The current items of a run, set by the data sections.
    tBudova *fworkBudova = nullptr;
    tUsek *workUsek = nullptr;
    tMistnost *workMistnost = nullptr;

    // A condition that fails: caption and text of the message. The window
    // shows a message box; the tools print it. Each condition is reported
    // once per run.
    std::function<void(const QString &caption, const QString &text)> ShowMessage;
    QStringList Messages;
    void ResetMessages() { m_shown.clear(); }
    void ReportConditionError(const QString &section, const QString &condition, const QString &error);

    // The constructions and closures tables of the project; null: no rows.
    tKonstrukceProjektu *Konstrukce = nullptr;
    // Told which building or compartment a run has reached ("Zpracovávám
    // %d. úsek z %d ("%s")..."), so that a long report shows its progress;
    // it may end the run by throwing EAbort.
    std::function<void(const QString &hint)> Progress;
    // The application's hint, for what a run does between its records
    // ("Formátuji protokol..." once a compartment section is done); it
    // neither waits nor stops the run.
    std::function<void(const QString &hint)> Hint;

    // The database's text store for "{…}" names; empty without a database.
    std::function<QString(const QString &name)> LoadDbText;
    // The title of a chapter for its key, so that messages about a variable
    // name the chapter the user knows; unset or unknown: the name itself.
    std::function<QString(const QString &name)> NameReader;

    // Fills the buildings' lists of compartments and rooms.
    void UpdateBudovy();
    // Collects the standard codes of all compartments into NormyProTisk.
    void UpdateNormy();

    // Variables answered for the data sections; empty when not one of them.
    QString FileVariable(const QString &name) const;
    // What a template asks that neither the project nor its records answer:
    // the template editor's own date, time and page variables.
    tVarRecord EditorVariable(const QString &name, const QString &define) const;
    // The template editor that answers them (not owned); without one (the
    // tools) the same variables are answered here, at the moment of Now.
    IEditor *Editor = nullptr;
    // The moment the date and time variables print; the clock unless set.
    std::function<QDateTime()> Now;
    QString RootVariable(const QString &name);
    QString UsekVariable(const QString &name);

    // The project's template file: iFileName when given, else the chosen
    // template with ".vdt"; a bare name found in the template folder gets it.
    QString TemplateName(const QString &iFileName = QString()) const;

    // IDataSource
    QString GetIncludeFileName(const QString &aDefine) override;
    tTypeSection GetSectionType(const QString &aDefine) override;
    tDataSectionPtr OpenSection(const QString &aDefine, const tDataSectionPtr &owner) override;
    // With the introduction page's styles chosen ("Program"/"VolbaStylu" 0)
    // the document takes over the style templates stored for "{UVOD}".
    bool UpdateStyle(RichDocument *rv) override;
    // The program's options of the template editor (file filters, extensions).
    void SetOptions(QStringList &options) override;
    // What "Vložit proměnnou" inserts for a formatted-text variable: an empty
    // document in the editor's styles where the definition repeats the rooms
    // or the input compartments of a project that has some, else nothing.
    QByteArray GetInsertStream(const QString &aDef, RichDocument *rve) override;

private:
    QSet<QString> m_shown;
};

// The editions of the standards: one code's text, empty for a code without
// one; code 0 gives the block of the other standards and the decree.
QString VerzeNormy(int code);

// The hints a template's labels show, so that the author sees what a label
// stands for: a section's name, description, type (with what it repeats)
// and condition; a variable's name and type, with its description and
// format when it has them.
QString SectionHint(const QString &define);
QString VariableHint(const QString &define);
// "ČSN 73 08%2.2d", two of them for codes of 100 and more.
QString NormaTxt(int code);

// The fire-safety degree the calculation stored for the compartment (1 for
// "I" ...), 0 when it has none: its calculation cannot be finished, or it
// has no fire load. What the project holds, whichever copy computed it.
int StupenUseku(tUsek *u);

// The degrees of the building's compartments, each named with the standard
// its compartment is assessed by: one line per standard ("Stupně požární
// bezpečnosti úseků dle ČSN 73 0833: II"), its degrees each once and lowest
// first; empty when no compartment has a degree.
QString StupneSPBObjektu(tBudova *b);

// One section of a report over the project: the records it repeats, the
// values of the current record, the printing decisions and conditions.
class tMydataSection : public tDataSection, public std::enable_shared_from_this<tMydataSection>
{
public:
    tMydataSection(const QString &aDefine, tDataSectionPtr owner, tReportSource *source);
    ~tMydataSection() override;

    void Open() override;
    void First() override;
    void Next() override;
    void Last() override;
    void Prev() override;
    bool eof() override;
    bool bof() override;
    bool Active() override { return fRecCount >= 0; }
    bool print() override;
    void Close() override;
    int RecCount() override;
    int RecNo() override;
    tDataSectionPtr Owner() override { return fOwner; }
    QString Name() override { return fName; }
    tDefine *Define() override { return &fDef; }
    tTypeSection TypeS() override { return fType; }
    bool TableLocked() override { return fLockCount > 0; }
    void LockTable() override { ++fLockCount; }
    void UnlockTable() override { --fLockCount; }
    tVarRecord GetVariable(const QString &aName, const QString &aDefine) override;
    bool PrintSection(const QString &aDefine) override;
    bool BreakMergeRaw() override;
    void FormatCell(QTextTable *table, int row, int column) override;
    void FormatItem(QTextCursor &) override {}
    QString GetVariableList() override;

    // Conditions: an empty one is true; an error is reported and is false.
    bool EvalCondition(const QString &condition, const QString &sectionName);
    // The value of an identifier of a condition for the current record.
    bool Identifier(const QString &name, tHodnota &value, bool inherit = true);

    tOpakovani Opakovani() const { return fOpak; }

private:
    enum class Kind { None, Pol, PHP, Cesta, Odstup, Otvor, Obsah, Tab };
    struct Record
    {
        Kind kind = Kind::None;
        QString text;           // the compartment's or room's name for built rows
        tPol *pol = nullptr;
        int row = -1;           // index into the row list of its kind
    };

    void checkOpen() const;
    void build();
    void moveToRecord(int index);
    void buildCesty(tUsek *u);
    void buildOdstupy(tUsek *u);
    void buildPHP(tUsek *u);
    void buildObsahy(tMistnost *m);
    void buildOtvory(tMistnost *m);
    void buildKonstrukce();
    QList<tUsek *> useky();
    QList<tMistnost *> mistnosti();
    const Record *current() const;
    QString readRowValue(const QString &aName, tPol *item, bool useCurrent);
    // What a route's sum row prints of a value the route computed for itself;
    // nothing for a value its sections are summed for.
    std::optional<QString> vlastniHodnotaCesty(const QString &aName, tPol *cesta);
    bool declareFrom(tPol *item, const QString &name, tHodnota &value);
    bool declareFromObjekt(const QString &name, tHodnota &value);
    // The conditions of the building's rows of the report's text.
    bool udajObjektu(const QString &name, tHodnota &value);

    tReportSource *fMainVyp;
    tDataSectionPtr fOwner;
    tDefineVD fDef;
    QString fName;
    tTypeSection fType = tsStatic;
    tOpakovani fOpak = toObjekt;
    tOpakovani fOpakV = toObjekt;
    int fOnlyRec = -1;
    int fRecCount = -1;
    int fRecNo = -1;
    int fLockCount = 0;
    bool fBuilt = false;
    std::unique_ptr<tDefineVD> fVarDef;

    std::vector<Record> fList;
    std::vector<std::unique_ptr<tTiskCest>> fCesty;
    std::vector<std::unique_ptr<tTiskOdstupu>> fOdstupy;
    std::vector<std::unique_ptr<MainVyp2::tPHP>> fPHP;
    std::vector<std::unique_ptr<tOtvor>> fOtvory;
    std::vector<std::unique_ptr<Obsahy::tObsah>> fObsahy;
    // Resistance tables met walking a constructions table: "TabCSN=TabNazev".
    QStringList fTabItems;
};
