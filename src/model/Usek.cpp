/*
 * Keeps a compartment's rooms, its building and its three variant lists in step with the stored
 * data. Rooms are saved as GUIDs, but in memory each entry holds a display text and an object
 * pointer. Construction reads the stored texts and resolves them to rooms; adding, releasing and
 * deleting also update the room's link back to the compartment. While the compartment is active,
 * adding, releasing and renaming rooms are mirrored in the window's list box by index, so both
 * lists must keep the same order.
 */
#include "Usek.h"

#include "Budova.h"
#include "CommaText.h"
#include "Common.h"
#include "Errors.h"
#include "Seznam.h"

namespace {

const QString kMistnosti = QStringLiteral("Místnosti");
const QString kPocetMistnosti = QStringLiteral("PocetMistnosti");

} // namespace

// AOwner is dereferenced already in the base initialiser and must not be null, even though later
// methods test Owner.
tUsek::tUsek(const QString &iName, IVypocet *AOwner)
    : tMain(iName, QStringLiteral("\\Úsek"), AOwner->PrintUsek(), AOwner->pnZadani(),
            AOwner->ParentU(), AOwner->Data(), {AOwner->pnZadani()})
{
    Owner = AOwner;
    KontrolaMistnosti = true;
    ReadMistnosti();
    // Created after the rooms were resolved, so that resolving them here
    // keeps their representative mark.
    fMimoCreated = true;
}

tUsek::~tUsek()
{
    // The compartment owns its variant lists; deleting one that was never created is harmless.
    delete VOdstupu;
    delete VCesty;
    delete VVetrani;
}

void tUsek::Error(const QString &Msg)
{
    // A text whose first character equals its upper case is thrown unchanged, which includes
    // digits and signs. "chyba" becomes "Pozor chyba", and an empty text leaves just the prefix.
    if (!Msg.isEmpty() && Msg.left(1).toUpper() == Msg.left(1))
        throw EAbort(Msg);
    throw EAbort(QStringLiteral("Pozor ") + Msg);
}

void tUsek::Read()
{
    if (Owner && Owner->MistnostiU())
        Owner->MistnostiU()->Assign(fMistnosti);
    tPol::Read();
    for (tSeznamVar *v : {VCesty, VOdstupu, VVetrani})
        if (v)
            v->Read();
}

void tUsek::PrevedVerzi(int oldVer, int NewVer)
{
    tPol::PrevedVerzi(oldVer, NewVer);
    // The section is taken afresh for each list: converting one may move it.
    for (tSeznamVar *v : {VCesty, VOdstupu, VVetrani})
        if (v)
            v->PrevedVerzi(oldVer, NewVer, Section());
}

void tUsek::Write()
{
    // GUIDs keep the link valid when a room is renamed.
    WriteStr(kMistnosti, GUIDsCommaText(fMistnosti));
    WriteInteger(kPocetMistnosti, PocMistnosti());
    tPol::Write();
    for (tSeznamVar *v : {VCesty, VOdstupu, VVetrani})
        if (v)
            v->Write();
}

void tUsek::Delete()
{
    for (tSeznamVar *v : {VCesty, VOdstupu, VVetrani})
        if (v)
            v->Delete();
    // The rooms outlive this list, so each must lose its pointer to the compartment before the
    // entries are cleared.
    for (const tLine &l : std::as_const(fMistnosti))
        if (auto *m = qobject_cast<tMistnost *>(l.obj))
            m->SetUsek(nullptr);
    fMistnosti.clear();
    tPol::Delete();
}

void tUsek::Rename(const QString &iName)
{
    tPol::Rename(iName.trimmed());
}

void tUsek::CopyTo(QStringList &S)
{
    tPol::CopyTo(S);
    for (tSeznamVar *v : {VCesty, VOdstupu, VVetrani})
        if (v)
            v->CopyTo(S);
    if (Owner && Owner->CopyMistnosti())
        for (const tLine &l : std::as_const(fMistnosti))
            if (l.obj)
                l.obj->CopyTo(S);
}

QString tUsek::VisibleName()
{
    IProjectContext *p = Owner ? Owner->Project() : nullptr;
    if (!p || !p->ViceObjektu())
        return Name;
    tBudova *b = Budova();
    return Format(QStringLiteral("%s: %s"), {b ? b->Name : QStringLiteral("???"), Name});
}

tMistnost *tUsek::rMistnost(const QString &iName)
{
    for (const tLine &l : std::as_const(fMistnosti))
        if (l.text == iName)
            return qobject_cast<tMistnost *>(l.obj);
    return nullptr;
}

tMistnost *tUsek::rMistnostI(int I)
{
    // An index out of range and an entry without a room object end in the same exception.
    tMistnost *m = (I >= 0 && I < PocMistnosti()) ? qobject_cast<tMistnost *>(fMistnosti[I].obj) : nullptr;
    if (!m)
        throw Exception(Format(QStringLiteral("Index (%d) Vyssi rozsah!"), {I}));
    return m;
}

void tUsek::ApendMistnost(tMistnost *M)
{
    fMistnosti.append({M->Name, M});
    M->SetUsek(this);
    if (Active && Owner && Owner->MistnostiU())
        Owner->MistnostiU()->Add(M->Name, M);
}

void tUsek::ReleaseMistnost(tMistnost *M)
{
    for (int i = 0; i < fMistnosti.size(); ++i) {
        // Rooms are matched by pointer, not by name, so equal names can't release the wrong one.
        if (fMistnosti[i].obj != M)
            continue;
        fMistnosti.removeAt(i);
        M->SetUsek(nullptr);
        if (Active && Owner && Owner->MistnostiU() && i < Owner->MistnostiU()->Count())
            Owner->MistnostiU()->Delete(i);
        // The removal shifts the later entries, so the loop must not go on with the old index.
        return;
    }
}

void tUsek::MoveMistnost(int Odkud, int Kam)
{
    // A bad index is ignored. The list box is not touched here.
    if (Odkud >= 0 && Odkud < fMistnosti.size() && Kam >= 0 && Kam < fMistnosti.size())
        fMistnosti.move(Odkud, Kam);
}

void tUsek::UpdateMistnosti()
{
    IListBox *lb = (Active && Owner) ? Owner->MistnostiU() : nullptr;
    for (int i = 0; i < fMistnosti.size(); ++i) {
        tPol *m = fMistnosti[i].obj;
        if (!m || fMistnosti[i].text == m->VisibleName())
            continue;
        fMistnosti[i].text = m->VisibleName();
        if (lb && i < lb->Count())
            lb->SetText(i, m->VisibleName());
    }
}

void tUsek::ReadMistnosti()
{
    fMistnosti.clear();
    for (const QString &s : ParseCommaText(Data->ReadCommaString(Section(), kMistnosti)))
        fMistnosti.append({s.trimmed(), nullptr});
    // Fills in a missing count only. It is taken before unresolved rooms are dropped, so it
    // reflects the stored list.
    if (DataType(kPocetMistnosti) == dtNone)
        WriteInteger(kPocetMistnosti, PocMistnosti());
    AssignMistnosti();
}

void tUsek::AssignMistnosti()
{
    tMistnosti *all = Owner ? Owner->Mistnosti() : nullptr;
    const tLines rooms = all ? all->Lines() : tLines();
    const tLines guids = GUIDsList(rooms);
    int i = 0;
    while (i < fMistnosti.size()) {
        const QString text = fMistnosti[i].text.trimmed();
        tPol *found = nullptr;
        // GUIDs are tried first, ignoring case; the room name is the fallback and must match
        // exactly.
        for (const tLine &g : guids)
            if (g.text.compare(text, Qt::CaseInsensitive) == 0) {
                found = g.obj;
                break;
            }
        if (!found)
            for (const tLine &r : rooms)
                if (r.text == text) {
                    found = r.obj;
                    break;
                }
        auto *m = qobject_cast<tMistnost *>(found);
        if (m) {
            m->SetUsek(this);
            if (fMimoCreated)
                m->NulujZastupce();
            // The stored identifier is replaced by the display name in memory; Write produces
            // GUIDs again from the objects.
            fMistnosti[i] = {m->VisibleName(), m};
            ++i;
            continue;
        }
        if (IPrompt *p = Prompt())
            p->ShowError(Format(QStringLiteral("Úsek: %s\r\rMístnost \"%s\" nenalezena!"), {Name, text}),
                         QStringLiteral("Pozor"));
        // The index stays put because the next entry moves into this place. The change flag marks
        // the project as altered by the removal.
        fMistnosti.removeAt(i);
        if (Owner)
            Owner->SetZmenaFlag();
    }
}

tBudova *tUsek::Budova()
{
    IProjectContext *p = Owner ? Owner->Project() : nullptr;
    if (!p)
        return nullptr;
    const QList<tBudova *> budovy = p->Budovy();
    const QString text = ReadStr(QStringLiteral("Budova"), QString());
    // Both a GUID and a name are accepted. An empty or unmatched text falls through to the first
    // building, and null is returned only without buildings or a project.
    if (!text.isEmpty())
        for (tBudova *b : budovy)
            if (b->GUID().compare(text, Qt::CaseInsensitive) == 0
                || b->Name.compare(text, Qt::CaseInsensitive) == 0)
                return b;
    return budovy.isEmpty() ? nullptr : budovy.first();
}

void tUsek::SetBudova(const QString &iName)
{
    WriteStr(QStringLiteral("Budova"), iName);
}
