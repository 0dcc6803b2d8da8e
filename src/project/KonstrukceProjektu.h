#pragma once

#include "KonstrukceTable.h"
#include "PickerJindeCore.h"
#include "PickRows.h"
#include "odolnosti/TabulkyOdolnosti.h"

#include <QByteArray>
#include <QHash>

#include <functional>

class IProjectContext;
class tDataFile;

// The constructions and closures of one project: both tables, their storage
// in "\Objekt\", the lookups their events need and the commands that add,
// copy and delete rows.
class tKonstrukceProjektu : public IKonstrukceHost
{
public:
    explicit tKonstrukceProjektu(IProjectContext *projekt = nullptr);

    tKonstrukceTable tbKonstrukce{false};
    tKonstrukceTable tbUzavery{true};
    tKonstrukceTable &Tabulka(bool dvere) { return dvere ? tbUzavery : tbKonstrukce; }

    // Change tracking of the project window (the table events run only
    // while it is active), the change flag and the calculation window's
    // re-evaluation after a row was posted.
    std::function<bool()> sledovani;
    std::function<void()> zmena;
    std::function<void(tKonstrukceTable &)> poZapisu;
    // The GUID of the building that new rows of a compartment belong to.
    std::function<QString()> aktBudova;

    // --- storage under "\Objekt\"
    // Reads both tables. A stream this program cannot read is kept as it was
    // stored, its table is read-only and the error text goes to errors.
    void Read(tDataFile &data, QStringList *errors = nullptr);
    // Writes both tables; a kept foreign stream is written back unchanged.
    void Write(tDataFile &data) const;
    bool Cizi(bool dvere) const { return !fCizi[dvere ? 1 : 0].isEmpty(); }
    static QString Klic(bool dvere) { return dvere ? QStringLiteral("tbUzavery") : QStringLiteral("tbKonstrukce"); }

    // --- the commands
    // Rows from the database window (pick mode) into the table (dvere:
    // closures), or the row editRow edited through it.
    bool NewMaterial(bool edit, tZadani typZadani, bool empty, int spb, const QString &pu, bool dvere, bool multiEdit,
                     int editRow = -1);
    // Copies rows other compartments of the same requirement standard use
    // into pu: typ 0 both tables, 1 constructions, 2 closures.
    bool NewUseMaterial(int typ, const QString &pu);
    void CopyMaterial(const QString &fromID, const QString &toGUID, const QString &omezeni);
    void CopyUzavery(const QString &fromID, const QString &toGUID, const QString &omezeni);
    void DeleteData(const QString &uid);
    // Every row of the compartment pu, in both tables, belongs to that
    // building (the compartment was assigned to it).
    void PrepisObjekt(const QString &pu, const QString &budova);
    bool JeVzor() const { return tbKonstrukce.HasVzor() || tbUzavery.HasVzor(); }
    bool HasKonstrukce() const { return tbKonstrukce.Count() > 0 || tbUzavery.Count() > 0; }
    // --- the evaluation by the degrees the compartments hold now
    // The rows the degree of compartment PU judges: its constructions, and
    // the closures on either of whose sides it is (each by the higher degree
    // of its two sides). A compartment of no degree leaves its rows as they are.
    void VyhodnotUsek(const QString &pu);
    // Every row of every compartment; the program's report and vdreport
    // call it once every compartment was computed.
    void VyhodnotProjekt();
    // Both tables filtered to a compartment, or shown whole.
    void FiltrujUsek(const QString &pu);
    void ZrusFiltr();
    // The picker's compartment list: "- vzor -" first, then every compartment.
    QList<tUsekInfo> TbUseky() const;
    QStringList GUIDyUseku() const;

    // --- the windows the commands use; set once by the program (the tests
    // put in their own).
    using tPickProc = std::function<bool(tMemTable &vtData, tZadani typZadani, bool multiEdit, bool uzavery,
                                         bool showWindow)>;
    using tVyberProc = std::function<bool(const QString &caption, const tProjectConstructions &source,
                                          QStringList &idsUzavery, QStringList &idsMaterial)>;
    static void SetPickProc(tPickProc proc);
    static void SetVyberProc(tVyberProc proc);

    // IKonstrukceHost
    bool SledovaniZmen() const override { return !sledovani || sledovani(); }
    bool BudovaUseku(const QString &pu, QString &budova) const override;
    int MaxSPB(const QString &pu, const QString &pu2) const override;
    QString NazevUseku(const QString &guid) const override;
    QString NazevBudovy(const QString &guid) const override;
    void PoZapisu(tKonstrukceTable &t) override;

private:
    IProjectContext *fProjekt;
    QString fCizi[2];
};
