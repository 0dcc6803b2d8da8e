/*
 * Holds one compartment: its list of rooms, its variants of distances, routes and ventilation, and
 * the shared part of its risk calculation. Rooms are stored as GUIDs in the compartment's section,
 * resolved to objects through the room registry, and mirrored index by index in the window while
 * the compartment is active. The calculation runs through shared state: Vypocet clears the sums,
 * NajdiKandidaty fills them from the rooms, VypoctiPlochuUseku corrects the area, and
 * VypoctiKandidaty settles which rooms are judged alone. Results go back to the data under result
 * keys, and Error breaks off a step by throwing.
 */
#include "usek/Usek.h"

#include "items/Budova.h"
#include "usek/Cesta.h"
#include "usek/Odstup.h"
#include "usek/Vetrani.h"
#include "CommaText.h"
#include "Common.h"
#include "Errors.h"
#include "Numbers.h"
#include "items/Seznam.h"

#include <algorithm>
#include "items/Varianta.h"

#include <cmath>

namespace {

const QString kMistnosti = QStringLiteral("Místnosti");
// The count is stored beside the list, so both places that write the list, Write and
// AssignMistnosti, write the count as well.
const QString kPocetMistnosti = QStringLiteral("PocetMistnosti");

// A compartment over several floors without a staircase room counts the
// area of all its floors only while the openings between the floors stay
// small: no single opening above this many m²,
constexpr double kMaxOtvorMistnosti = 35;
// the openings above a floor no more than this share of the floor's area,
constexpr double kMaxOtvoryNadPodlazim = 0.20;
// and no opening of a floor more than this share of the floor's area.
constexpr double kMaxOtvorPodlazi = 0.10;

} // namespace

// AOwner is dereferenced while the base class is being built, so it must not be null here,
// although later methods do check Owner. The variant lists do not exist until AfterConstruction
// has run.
tUsek::tUsek(const QString &iName, IVypocet *AOwner)
    : tMain(iName, QStringLiteral("\\Úsek"), AOwner->PrintUsek(), ViewOf(AOwner).pnZadani(),
            ViewOf(AOwner).ParentU(), AOwner->Data(), {ViewOf(AOwner).pnZadani()})
{
    Owner = AOwner;
    mMistnosti = AOwner->Mistnosti();
}

// The lists are built here and not in the constructor because a virtual call made during
// construction would not reach a derived class's factory. The lambdas capture this, so the lists
// must not outlive the compartment.
void tUsek::AfterConstruction()
{
    tMain::AfterConstruction();
    // The lists make their members through this compartment's factories,
    // which the standard families override.
    const QString sec = Section();
    VOdstupu = std::make_unique<tSeznamVar>(sec, QStringLiteral("Odstupy"), QStringLiteral("Odstup"), Data,
                              [this](const QString &n) { return CreateVarOdstupu(n); },
                              Owner->lbVariantyOdstupu());
    VCesty = std::make_unique<tSeznamVar>(sec, QStringLiteral("Cesty"), QStringLiteral("Cesta"), Data,
                            [this](const QString &n) { return CreateVarCesty(n); },
                            Owner->lbVariantyCesty());
    VVetrani = std::make_unique<tSeznamVar>(sec, QStringLiteral("Větrání"), QStringLiteral("Odvětrání"), Data,
                              [this](const QString &n) { return CreateVarVetrani(n); },
                              Owner->lbVarVetrani());
    KontrolaMistnosti = true;
    ReadMistnosti();
    // Set after the rooms were resolved, so that resolving them here keeps
    // their representative mark.
    fMimoCreated = true;
}

tUsek::~tUsek() = default;

// Does not return: it throws EAbort, and callers rely on that to leave a bad value unused. A
// message whose first character equals its own upper case, such as a capital, a digit or a
// quotation mark, goes out unchanged; one starting with a small letter gets "Pozor " in front.
void tUsek::Error(const QString &Msg)
{
    if (!Msg.isEmpty() && Msg.left(1).toUpper() == Msg.left(1))
        throw EAbort(Msg);
    throw EAbort(QStringLiteral("Pozor ") + Msg);
}

// Hands ErrorEx the earlier warnings and the new one joined by a line break, so that a second
// warning does not replace the first.
void tUsek::PridejVarovani(const QString &text)
{
    ErrorEx(ErrorStrEx.isEmpty() ? text : ErrorStrEx + QStringLiteral("\r\n") + text);
}

// With no warning the key is deleted instead of being stored empty, which also removes a warning
// left by an earlier calculation.
void tUsek::ZapisVarovani()
{
    if (ErrorStrEx.isEmpty())
        Data->DeleteValue(Section(), ResultKey(QStringLiteral("Varovani")), false);
    else
        WriteResult(QStringLiteral("Varovani"), ErrorStrEx);
}

void tUsek::VymazVysledky()
{
    tMain::VymazVysledky();
    WriteResult(QStringLiteral("Zastupce"), QString());
    WriteResult(QStringLiteral("ZjednodusenyVypocet"), false);
    WriteResult(QStringLiteral("NemusiSmax"), false);
}

// Loads the compartment into the window. The variant lists are tested for null because they are
// missing until AfterConstruction has made them. A list without variants has no member to fill its
// controls, so these are cleared to keep another compartment's values from staying on show.
void tUsek::Read()
{
    if (Owner && ViewOf(Owner).MistnostiU())
        ViewOf(Owner).MistnostiU()->Assign(fMistnosti);
    tPol::Read();
    if (VCesty) {
        VCesty->Read();
        if (VCesty->Count() == 0)
            ViewOf(Owner).ClearCesty();
    }
    if (VOdstupu) {
        VOdstupu->Read();
        if (VOdstupu->Count() == 0)
            ViewOf(Owner).ClearOdstupy();
    }
    if (VVetrani) {
        VVetrani->Read();
        if (VVetrani->Count() == 0)
            ViewOf(Owner).ClearVetrani();
    }
}

void tUsek::PrevedVerzi(int oldVer, int NewVer)
{
    tPol::PrevedVerzi(oldVer, NewVer);
    // Compartments standing in the same building each pass through here, so the building's
    // conversion may be called repeatedly with the same versions.
    if (tBudova *b = Budova())
        b->PrevedVerzi(oldVer, NewVer);
    // The section is taken afresh for each list: converting one may move it.
    for (tSeznamVar *v : {VCesty.get(), VOdstupu.get(), VVetrani.get()})
        if (v)
            v->PrevedVerzi(oldVer, NewVer, Section());
}

void tUsek::Write()
{
    // Rooms are written by GUID, not by the text of their lines, so renaming a room does not break
    // the link. ReadMistnosti reads the same key back.
    WriteStr(kMistnosti, GUIDsCommaText(fMistnosti));
    WriteInteger(kPocetMistnosti, PocMistnosti());
    tPol::Write();
    for (tSeznamVar *v : {VCesty.get(), VOdstupu.get(), VVetrani.get()})
        if (v)
            v->Write();
}

// The rooms are not deleted with the compartment; they only lose their link to it. That link has
// to go before the object does, or the rooms would keep a pointer to a compartment that is gone.
void tUsek::Delete()
{
    for (tSeznamVar *v : {VCesty.get(), VOdstupu.get(), VVetrani.get()})
        if (v)
            v->Delete();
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
    for (tSeznamVar *v : {VCesty.get(), VOdstupu.get(), VVetrani.get()})
        if (v)
            v->CopyTo(S);
    if (Owner && Owner->CopyMistnosti())
        for (const tLine &l : std::as_const(fMistnosti))
            if (l.obj)
                l.obj->CopyTo(S);
}

// With one building the plain name is enough. With several, the building's name goes first:
// compartment "P1" in building "A" shows as "A: P1".
QString tUsek::VisibleName()
{
    IProjectContext *p = Owner ? Owner->Project() : nullptr;
    if (!p || !p->ViceObjektu())
        return Name;
    tBudova *b = Budova();
    return Format(QStringLiteral("%s: %s"), {b ? b->Name : QStringLiteral("???"), Name});
}

// Compares the text of the line, exactly and with case, not the room's current name. After
// AssignMistnosti or UpdateMistnosti that text is the room's VisibleName. The first match wins,
// and no match gives null.
tMistnost *tUsek::rMistnost(const QString &iName)
{
    for (const tLine &l : std::as_const(fMistnosti))
        if (l.text == iName)
            return qobject_cast<tMistnost *>(l.obj);
    return nullptr;
}

// Throws for an index out of range and also for a line without a room, so callers can use the
// result without testing it for null.
tMistnost *tUsek::rMistnostI(int I)
{
    tMistnost *m = (I >= 0 && I < PocMistnosti()) ? qobject_cast<tMistnost *>(fMistnosti[I].obj) : nullptr;
    if (!m)
        throw Exception(Format(QStringLiteral("Index (%d) Vyssi rozsah!"), {I}));
    return m;
}

// The caller must see to it that the room is not listed here or in another compartment, since
// neither is checked. The window's list is touched only while this compartment is active, because
// otherwise it shows different rooms.
void tUsek::ApendMistnost(tMistnost *M)
{
    fMistnosti.append({M->Name, M});
    M->SetUsek(this);
    if (Active && Owner && ViewOf(Owner).MistnostiU())
        ViewOf(Owner).MistnostiU()->Add(M->Name, M);
}

void tUsek::ReleaseMistnost(tMistnost *M)
{
    for (int i = 0; i < fMistnosti.size(); ++i) {
        if (fMistnosti[i].obj != M)
            continue;
        // The line is removed before the window's entry, and both use the same index i. The method
        // returns straight after, so the shortened list is not walked further. A room that is not
        // listed here is left untouched.
        fMistnosti.removeAt(i);
        M->SetUsek(nullptr);
        if (Active && Owner && ViewOf(Owner).MistnostiU() && i < ViewOf(Owner).MistnostiU()->Count())
            ViewOf(Owner).MistnostiU()->Delete(i);
        return;
    }
}

// Positions out of range are ignored. Only the compartment's own list is reordered, so a caller
// showing the rooms must move the window's entry itself to keep the indexes equal.
void tUsek::MoveMistnost(int Odkud, int Kam)
{
    if (Odkud >= 0 && Odkud < fMistnosti.size() && Kam >= 0 && Kam < fMistnosti.size())
        fMistnosti.move(Odkud, Kam);
}

// Brings the line texts into step with renamed rooms and rewrites just the entries that differ.
// The rooms and their order stay as they are.
void tUsek::UpdateMistnosti()
{
    IListBox *lb = (Active && Owner) ? ViewOf(Owner).MistnostiU() : nullptr;
    for (int i = 0; i < fMistnosti.size(); ++i) {
        tPol *m = fMistnosti[i].obj;
        if (!m || fMistnosti[i].text == m->VisibleName())
            continue;
        fMistnosti[i].text = m->VisibleName();
        if (lb && i < lb->Count())
            lb->SetText(i, m->VisibleName());
    }
}

// Works in two steps: the stored texts first become lines without an object, then AssignMistnosti
// looks the objects up. Until the second step is done, rMistnostI would throw for these lines.
void tUsek::ReadMistnosti()
{
    fMistnosti.clear();
    for (const QString &s : ParseCommaText(Data->ReadCommaString(Section(), kMistnosti)))
        fMistnosti.append({s.trimmed(), nullptr});
    // Data without a stored count get one now, before the lookup, so it counts the rooms as
    // listed. If some are then dropped, AssignMistnosti writes the lower count.
    if (DataType(kPocetMistnosti) == dtNone)
        WriteInteger(kPocetMistnosti, PocMistnosti());
    AssignMistnosti();
}

// Resolves each line to a room and rebuilds the list from those that may stay. A line is dropped
// when its room is not found, is repeated in this list, or already belongs to a different
// compartment. The order of the remaining lines is kept.
void tUsek::AssignMistnosti()
{
    const tMistnosti::tRejstrik rejstrik = mMistnosti ? mMistnosti->Rejstrik() : tMistnosti::tRejstrik();
    // A compartment resolved alone says what it dropped itself.
    tMistnosti::tVypusteni vlastni;
    // While a common reading is collecting dropped rooms, the reports go to its collection, and
    // the local one stays empty. Otherwise the local collection takes them and is announced at the
    // end of this method.
    tMistnosti::tVypusteni *cteni = mMistnosti ? mMistnosti->Vypusteni() : nullptr;
    tMistnosti::tVypusteni &vypusteni = cteni ? *cteni : vlastni;
    // A room belongs to one compartment: listed again here, or in another
    // compartment before this one, it stays where it was met first. A
    // project listing one room in 5 000 compartments took 80 s and 8 345
    // pages of the same room.
    QSet<const tMistnost *> tady;
    tLines nalezene;
    nalezene.reserve(fMistnosti.size());
    // The kept lines as the data name them (a GUID, or an old file's name).
    QStringList zachovane;
    bool vypustil = false;
    for (const tLine &line : std::as_const(fMistnosti)) {
        const QString text = line.text.trimmed();
        auto *m = qobject_cast<tMistnost *>(rejstrik.Najdi(text));
        tUsek *jiny = m ? m->Usek() : nullptr;
        // The same compartment made anew for another standard family
        // resolves its rooms while the old one still holds them.
        if (jiny == this || (jiny && jiny->GUID().compare(GUID(), Qt::CaseInsensitive) == 0))
            jiny = nullptr;
        if (m && !tady.contains(m) && !jiny) {
            tady.insert(m);
            m->SetUsek(this);
            if (fMimoCreated)
                m->NulujZastupce();
            nalezene.append({m->VisibleName(), m});
            zachovane << text;
            continue;
        }
        vypustil = true;
        // When the collection no longer wants rooms named, only the compartment is recorded and
        // the message text is not built, which keeps a very long damaged list cheap.
        if (!vypusteni.Pojmenovat())
            vypusteni.Pridej(this, Name);
        else if (!m)
            vypusteni.Pridej(this, Name, Format(QStringLiteral("Úsek: %s\r\rMístnost \"%s\" nenalezena!"), {Name, text}));
        else if (jiny)
            vypusteni.Pridej(this, Name,
                             Format(QStringLiteral("Úsek: %s\r\rMístnost \"%s\" už patří do úseku \"%s\"!"),
                                    {Name, m->Name, jiny->Name}));
        else
            vypusteni.Pridej(this, Name,
                             Format(QStringLiteral("Úsek: %s\r\rMístnost \"%s\" je v seznamu úseku víckrát!"), {Name, m->Name}));
    }
    fMistnosti = nalezene;
    // With nothing dropped the data already match the list, so they are not rewritten and the
    // project is not marked as changed.
    if (!vypustil)
        return;
    // The data take the mended list at once: whatever reads them after this
    // (the window's items after the document's) finds no room to drop and
    // says nothing again.
    WriteStr(kMistnosti, CommaTextOf(zachovane));
    WriteInteger(kPocetMistnosti, PocMistnosti());
    vlastni.Ohlas(Prompt());
    if (Owner)
        Owner->SetZmenaFlag();
}

// The stored text may be a GUID or a name, compared without regard to case. An empty or unknown
// text falls back to the first building, so null comes back only when there is no project or it
// has no buildings.
tBudova *tUsek::Budova()
{
    IProjectContext *p = Owner ? Owner->Project() : nullptr;
    if (!p)
        return nullptr;
    const QList<tBudova *> budovy = p->Budovy();
    const QString text = ReadStr(QStringLiteral("Budova"), QString());
    if (!text.isEmpty())
        for (tBudova *b : budovy)
            if (b->GUID().compare(text, Qt::CaseInsensitive) == 0
                || b->Name.compare(text, Qt::CaseInsensitive) == 0)
                return b;
    return budovy.isEmpty() ? nullptr : budovy.first();
}

// The building's own value takes precedence, the value in the common object section is its
// default, and 0 stands when neither is stored.
int tUsek::TypObjektuStavby()
{
    const QString klic = QStringLiteral("TypObjektuStavby");
    const int objekt = Data->ReadInteger(kObjekt, klic, 0);
    IProjectContext *p = Owner ? Owner->Project() : nullptr;
    if (!p)
        return objekt;
    // With one building every compartment is in it, whatever it names.
    tBudova *b = nullptr;
    if (p->ViceObjektu())
        b = Budova();
    else if (!p->Budovy().isEmpty())
        b = p->Budovy().first();
    return b ? Data->ReadInteger(b->Section(), klic, objekt) : objekt;
}

QString tUsek::SekceBudovy()
{
    IProjectContext *p = Owner ? Owner->Project() : nullptr;
    tBudova *b = nullptr;
    if (p && p->ViceObjektu())
        b = Budova();
    else if (p && !p->Budovy().isEmpty())
        b = p->Budovy().first();
    return b ? b->Section() : kObjekt;
}

// Returns whether the building fixes the value. Text is written only when it does and is left
// untouched otherwise, so callers must test the result before using it. A fixed value stored in
// neither section comes out as "0".
bool tUsek::HodnotaZBudovy(const QString &Vstup, const QString &Hodnota, QString *Text)
{
    const QString sekce = SekceBudovy();
    // A building saved before its section held the value has it in
    // "\Objekt\", as the building's page shows it.
    const bool pevna = Data->ReadBool(sekce, Vstup, Data->ReadBool(kObjekt, Vstup, false));
    if (pevna && Text)
        *Text = Data->ReadString(sekce, Hodnota, Data->ReadString(kObjekt, Hodnota, QStringLiteral("0")));
    return pevna;
}

// Copies the values the building fixes into the compartment's own data, leaving the others as
// entered. A text that is not a number stops the method before its key is written, but keys
// handled earlier have already been stored.
void tUsek::PrevezmiZBudovy()
{
    QString text;
    for (const char *vstup : {"UzPodlU", "NadPodlU"}) {
        const QString n = QLatin1String(vstup);
        // The building's key is the compartment's without the final "U": "UzPodlU" is the box that
        // fixes the value and "UzPodl" the value itself.
        if (!HodnotaZBudovy(n, n.chopped(1), &text))
            continue;
        int v = 0;
        if (!TryStrToInt(RemoveBlanks(text).trimmed(), v))
            Error(Format(QStringLiteral("\"%s\" není platné celé číslo (počet podlaží budovy)"), {text}));
        WriteInteger(n, v);
    }
    if (HodnotaZBudovy(QStringLiteral("MaterialU"), QStringLiteral("Material"), &text)) {
        int v = 0;
        if (!TryStrToInt(text.trimmed(), v))
            Error(Format(QStringLiteral("\"%s\" není platný materiál konstrukce budovy"), {text}));
        WriteInteger(QStringLiteral("MaterialU"), v);
    }
    // The building's height, in a compartment of either family: the one
    // after ČSN 73 0804 takes it for its internal water as the one after
    // ČSN 73 0802 does for its degree, and its window shows it alike.
    if (HodnotaZBudovy(QStringLiteral("Hu"), QStringLiteral("H"), &text)) {
        double v = 0;
        // The finiteness test keeps an infinite or undefined height out of the data, where later
        // calculations would carry it on.
        if (!TryStrToFloat(RemoveBlanks(text).trimmed(), v) || !std::isfinite(v))
            Error(Format(QStringLiteral("\"%s\" není platné číslo (výška objektu)"), {text}));
        WriteFloat(QStringLiteral("Hu"), v);
    }
    // The building's box of this name both fixes and gives the value: a
    // building that counts extinguishers counts them in every compartment.
    if (HodnotaZBudovy(QStringLiteral("PocitatPHP"), QStringLiteral("PocitatPHP")))
        WriteBool(QStringLiteral("PocitatPHP"), true);
}

// Either pointer may be null when the caller does not need that value. When the result is false,
// neither target is written.
bool tUsek::GarazProPHP(int *typ, int *staniVPodlazi)
{
    if (Norma != 4 || !ReadBool(QStringLiteral("Garaze")))
        return false;
    // The garage's kinds "jednotlivá", "řadová", "hromadná" stand in the
    // extinguisher page's order.
    const int t = std::clamp(ReadInteger(QStringLiteral("TypGarazi")), 0, 2);
    const int stani = std::max(0, ReadInteger(QStringLiteral("PocetStani")));
    // Collective garages count extinguishers by the places of a storey and
    // the storeys; the garage gives the places of all its storeys.
    const int podlazi = std::max(1, ReadInteger(QStringLiteral("PocPodlPHP")));
    if (typ)
        *typ = t;
    // The division rounds up, so a started share counts as a full place: 50 places on 3 storeys
    // give (50 + 2) / 3 = 17. The storey count is held at 1 or more, which also rules out division
    // by zero.
    if (staniVPodlazi)
        *staniVPodlazi = t == 2 ? (stani + podlazi - 1) / podlazi : stani;
    return true;
}

void tUsek::SetBudova(const QString &iName)
{
    WriteStr(QStringLiteral("Budova"), iName);
}

// --- Variants ------------------------------------------------------------------------

tPol *tUsek::CreateVarOdstupu(const QString &iName)
{
    return NewPol<tVarOdstupu>(iName, QStringLiteral("\\Varinata odstupu"), Data, Owner->PrintVarOdstupu(), this,
                               QList<QObject *>{ViewOf(Owner).pnVarOdstupu()});
}

tPol *tUsek::CreateVarCesty(const QString &iName)
{
    return NewPol<tVarCesty>(iName, QStringLiteral("\\Varianta cesty"), Data, Owner->PrintVarCesty(), this,
                             QList<QObject *>{ViewOf(Owner).pnVarCesty(), ViewOf(Owner).pnVarCesty2()});
}

tPol *tUsek::CreateVarVetrani(const QString &iName)
{
    return NewPol<tVarVetrani>(iName, QStringLiteral("\\Varianty větrani"), Data, Owner->PrintVarVetrani(), this,
                               QList<QObject *>{ViewOf(Owner).pnVarVetrani()});
}

tVarianta *tUsek::rVarCesty(int I)
{
    return qobject_cast<tVarianta *>(VCesty ? VCesty->rPol(I) : nullptr);
}

tPol *tUsek::rVarOdstupu(int I)
{
    return VOdstupu ? VOdstupu->rPol(I) : nullptr;
}

tPol *tUsek::rVarVetrani(int I)
{
    return VVetrani ? VVetrani->rPol(I) : nullptr;
}

tUsek *tUsek::UsekByName(const QString &iName)
{
    tUseky *useky = Owner ? Owner->Useky() : nullptr;
    if (!useky || iName.isEmpty())
        return nullptr;
    // A GUID is tried before a name, so a compartment whose name happens to equal another's GUID
    // does not hide that other one.
    if (tUsek *u = useky->UsekByGUID(iName.trimmed()))
        return u;
    return useky->UsekByName(iName);
}

// --- Overrides ------------------------------------------------------------------------

void tUsek::Recalc()
{
    tMain::Recalc();
    if (VCesty)
        VCesty->Recalc();
    if (VOdstupu)
        VOdstupu->Recalc();
}

// Once rooms are to be judged on their own, exactly one of them must be marked as the
// representative. Three candidates with none or two marked leave the calculation incomplete.
bool tUsek::OkVypocet()
{
    return tMain::OkVypocet() && (PocetKandidatu <= 0 || PocetZastupcu == 1);
}

bool tUsek::Tisknout()
{
    return !(Norma34() && ReadInteger(QStringLiteral("Skupina34")) == 0);
}

// --- Overridable operations ----------------------------------------------------------

double tUsek::Zatizeni34()
{
    // The base class stays constructible, so a missing override shows up only when called. The
    // class name comes from the meta-object and names the actual derived class, provided it
    // declares Q_OBJECT.
    throw Exception(QStringLiteral("Abstraktní metoda Zatizeni34 třídy %1")
                        .arg(QLatin1String(metaObject()->className())));
}

bool tUsek::JeBezRizika(double Zatizeni)
{
    // The value is rounded before the comparison, so the decision agrees with the rounded number.
    // The limit itself still counts as without risk.
    return RoundByFormat(Zatizeni) <= 7.5;
}

QString tUsek::SPBExt()
{
    if (Norma34() && !SPBold.isEmpty())
        return QStringLiteral(" (") + SPBold + u')';
    return QString();
}

bool tUsek::JeEPS()
{
    throw Exception(QStringLiteral("Abstraktní metoda JeEPS třídy %1")
                        .arg(QLatin1String(metaObject()->className())));
}

void tUsek::ErrorEPS()
{
    Error(Format(QStringLiteral("Dle normy ČSN 730875 bodu 4.2.2 %s) musí být použita EPS!"), {EPSinfo}));
}

bool tUsek::ZjednodusenyVypocet()
{
    return false;
}

// Adds one room's contribution as plain sums weighted by area, so rooms can be added in any order
// and averages are formed once, in VypoctiR. The averages in R are out of date until that is
// called.
void tUsek::AplusB(rRiziko &R, const rRiziko &b)
{
    R.S += b.S;
    R.Sop += b.Sop;
    if (b.JeOtvor) {
        // A negative height would take the root of a negative number.
        if (b.Ho < 0)
            Error(Format(QStringLiteral("Výška otvorů místnosti nesmí být záporná (%n)"), {b.Ho}));
        R.SumaSo += b.So;
        R.SumaSoHo += b.So * b.Ho;
        R.sumaSoHo2 += b.So * std::sqrt(b.Ho);
    }
    R.SumaSHs += b.S * b.Hs;
    R.SumaPnS += b.S * b.pn;
    R.SumaAnS += b.S * (b.pn * b.an);
}

// Turns the sums into weighted averages. Openings of 2 m² at height 1.5 and 1 m² at height 3 give
// Ho = 6 / 3 = 2. Rooms of 20 m² with pn 40, an 1.0 and 10 m² with pn 10, an 0.7 give an = 870 /
// 900, about 0.97. Without openings Ho is 0; with an area but no load, Podil raises an error.
void tUsek::VypoctiR(rRiziko &R)
{
    R.Ho = R.SumaSo != 0 ? Podil(R.SumaSoHo, R.SumaSo, QStringLiteral("výšky otvorů požárního úseku")) : 0;
    R.So = R.SumaSo;
    if (R.S != 0) {
        R.Hs = Podil(R.SumaSHs, R.S, QStringLiteral("světlé výšky požárního úseku"));
        R.an = Podil(R.SumaAnS, R.SumaPnS,
                     QStringLiteral("součinitele an požárního úseku (součet nahodilého požárního zatížení místností je nulový)"));
    } else {
        R.Hs = 0;
        R.an = 0;
    }
}

// --- Values ---------------------------------------------------------------------------

int tUsek::PocetPodlazi()
{
    return ReadInteger(QStringLiteral("UzPodlU"));
}

// The storeys and the height a building fixes are its own: with several
// buildings a compartment reads the one it stands in, as it takes them over.
int tUsek::NadPodl()
{
    QString text;
    // A building's text that is not a whole number makes StrToInt throw EConvertError, which is
    // turned into the EAbort of Error. The compartment's own value is read only when the building
    // does not fix one.
    try {
        if (HodnotaZBudovy(QStringLiteral("NadPodlU"), QStringLiteral("NadPodl"), &text))
            return StrToInt(text.trimmed());
    } catch (const EConvertError &e) {
        Error(e.message());
    }
    return ReadInteger(QStringLiteral("NadPodlU"));
}

int tUsek::PocPodl()
{
    QString text;
    try {
        if (HodnotaZBudovy(QStringLiteral("PocPodlU"), QStringLiteral("PocPodl"), &text))
            return StrToInt(text.trimmed());
    } catch (const EConvertError &e) {
        Error(e.message());
    }
    return ReadInteger(QStringLiteral("UzPodlU"));
}

// Takes the building's height directly on each call, without storing it, so the result does not
// depend on PrevezmiZBudovy having run.
double tUsek::GetHu()
{
    QString text;
    if (HodnotaZBudovy(QStringLiteral("Hu"), QStringLiteral("H"), &text)) {
        double v;
        if (!TryStrToFloat(RemoveBlanks(text).trimmed(), v) || !std::isfinite(v))
            Error(Format(QStringLiteral("\"%s\" není platné číslo (výška objektu)"), {text}));
        return v;
    }
    return ReadFloat(QStringLiteral("Hu"));
}

double tUsek::PocetOsobUseku()
{
    double sum = 0;
    for (const tLine &l : std::as_const(fMistnosti))
        if (l.obj)
            sum += l.obj->ReadFloat(QStringLiteral("PocetOsob"));
    return sum;
}

int tUsek::Nahoru(double U)
{
    // Counts of extinguishers come from roots and quotients of table values:
    // 2,0000001 extinguishers are two.
    U = snapToWhole(U);
    // Rounds a positive count up to the next whole one: 2.3 gives 3, while 2 stays 2. Without the
    // snapping above, a tiny rounding remainder would add a whole extinguisher.
    const double t = std::trunc(U);
    return int(t) + (U != t ? 1 : 0);
}

// Co completes the message, so it must be a Czech phrase in the genitive. The second test catches
// what a nonzero divisor still lets through, such as an overflow or an operand that is already not
// a number.
double tUsek::Podil(double A, double B, const QString &Co)
{
    if (B == 0)
        Error(Format(QStringLiteral("Dělení nulou při výpočtu %s"), {Co}));
    const double r = A / B;
    if (!std::isfinite(r))
        Error(Format(QStringLiteral("Neplatná operace s čísly při výpočtu %s"), {Co}));
    return r;
}

// --- Properties ---------------------------------------------------------------------

bool tUsek::Metoda2()
{
    return ReadBool(ResultKey(QStringLiteral("Metoda2")));
}

bool tUsek::Metoda3()
{
    return ReadBool(ResultKey(QStringLiteral("Metoda3")));
}

// Methods 2 and 3 exclude each other, so switching one on switches the other off. Switching one
// off leaves the other as it is, so both may be off.
void tUsek::SetMetoda2(bool value)
{
    WriteResult(QStringLiteral("Metoda2"), value);
    if (value)
        WriteResult(QStringLiteral("Metoda3"), false);
}

void tUsek::SetMetoda3(bool value)
{
    WriteResult(QStringLiteral("Metoda3"), value);
    if (value)
        WriteResult(QStringLiteral("Metoda2"), false);
}

void tUsek::SetNutnoEPS(bool value)
{
    FNutnoEPS = value;
    WriteResult(QStringLiteral("NutnoEPS"), value);
}

void tUsek::SetNutnoZDP(bool value)
{
    FNutnoZDP = value;
    WriteResult(QStringLiteral("NutnoZDP"), value);
}

void tUsek::SetNorma33(bool value)
{
    FNorma33 = value;
    WriteResult(QStringLiteral("Norma33"), value);
}

void tUsek::SetNorma34(bool value)
{
    FNorma34 = value;
    WriteResult(QStringLiteral("Norma34"), value);
}

// --- Calculation ----------------------------------------------------------------------

void tUsek::Nuluj(rRiziko &R)
{
    R = rRiziko();
}

// Clears what the later steps add to or count in. Without it a repeated calculation would add the
// rooms to the previous sums and keep old candidates and warnings about water.
void tUsek::Vypocet()
{
    tMain::Vypocet();
    VysvetliProcNeniVoda.clear();
    SPBold.clear();
    iSPBold = -1;
    Nuluj(Riziko);
    Nuluj(CelyUsek);
    SetNorma34(Norma == 342 || Norma == 344);
    SetNorma33(Norma == 33);
    OsobyPP = 0;
    OsobyOP = 0;
    OsobyNP = 0;
    for (const tLine &l : std::as_const(fMistnosti)) {
        if (!l.obj)
            continue;
        const int t = l.obj->ReadInteger(QStringLiteral("PocetOsob"));
        const int o = l.obj->ReadInteger(QStringLiteral("PocetOsobO"));
        const int n = l.obj->ReadInteger(QStringLiteral("PocetOsobN"));
        // The first group is what remains of the room's total after the other two: 10 persons with
        // 2 in PocetOsobO and 1 in PocetOsobN leave 7. The three sums therefore add up to the
        // rooms' totals again.
        OsobyPP += t - o - n;
        OsobyOP += o;
        OsobyNP += n;
    }
    WriteResult(QStringLiteral("PocetOsobPU"), OsobyPP + OsobyOP + OsobyNP);
    fMimo.clear();
    PocetKandidatu = 0;
    PocetZastupcu = 0;
    OkPodlazi = true;
    ZaCelyUsek = -1;
    PodlaziUseku.reset();
    PodlaziUseku.set(1);
    Plocha1Podlazi = 0;
    if (KontrolaMistnosti)
        OverPocet(PocMistnosti(), QStringLiteral("Počet místností"));
}

// Calculates each room once and adds it to CelyUsek; Riziko receives only the rooms for which
// JeVyssi is false. Those rooms also lose their representative mark, while the first candidates
// keep theirs. Vypocet must have cleared both sums before.
void tUsek::NajdiKandidaty()
{
    for (int i = 0; i < PocMistnosti(); ++i) {
        TestStop();
        tMistnost *m = rMistnostI(i);
        m->Vypocet();
        // The storey set has 256 bits, and setting a bit outside it would throw, so a storey
        // number beyond that range is not recorded.
        if (m->Podlazi >= 0 && m->Podlazi <= 255)
            PodlaziUseku.set(size_t(m->Podlazi));
        if (m->Podlazi == 1)
            Plocha1Podlazi += m->Riziko.S;
        AplusB(CelyUsek, m->Riziko);
        if (m->JeVyssi()) {
            ++PocetKandidatu;
        } else {
            AplusB(Riziko, m->Riziko);
            m->NulujZastupce();
        }
    }
}

// Checks the occupied storeys from 1 up against the three limits above; reaching a limit exactly
// still passes. For a storey of 200 m², the openings of all storeys above it may total 40 m², and
// one opening on it may have 20 m², since the 10 % share is stricter there than the fixed 35 m².
bool tUsek::KontrolaPodlazi()
{
    for (int f = 1; f <= 255; ++f) {
        if (!PodlaziUseku.test(size_t(f)))
            continue;
        double above = 0, floorS = 0, floorSop = 0;
        QList<double> floorOpenings;
        for (int i = 0; i < PocMistnosti(); ++i) {
            tMistnost *m = rMistnostI(i);
            if (m->Podlazi > f)
                above += m->Riziko.Sop;
            if (m->Podlazi != f)
                continue;
            floorS += m->Riziko.S;
            floorSop += m->Riziko.Sop;
            if (m->Riziko.Sop > kMaxOtvorMistnosti)
                return false;
            floorOpenings << m->Riziko.Sop;
        }
        if (above > 0 && above > kMaxOtvoryNadPodlazim * floorS)
            return false;
        if (floorSop > 0)
            for (double sop : std::as_const(floorOpenings))
                if (sop > kMaxOtvorPodlazi * floorS)
                    return false;
    }
    return true;
}

// iLimit is a percentage and applies only to a compartment with a staircase. With S = 300,
// openings of 30 and a limit of 15, up to 45 is allowed, so the area becomes 300 - 30 = 270. If
// the check fails, only the area of storey 1 counts.
void tUsek::VypoctiPlochuUseku(double iLimit)
{
    std::bitset<256> jen1;
    jen1.set(1);
    VicePodlazi = PodlaziUseku != jen1;
    if (VicePodlazi) {
        if (CelyUsek.JeSchodiste)
            OkPodlazi = CelyUsek.Sop <= iLimit / 100 * CelyUsek.S;
        else
            OkPodlazi = KontrolaPodlazi();
    }
    // S is overwritten in place, so a second call without new sums would subtract the openings
    // twice. VypoctiR divides by S, so its Hs depends on whether it runs before or after this.
    if (OkPodlazi)
        CelyUsek.S = CelyUsek.S - CelyUsek.Sop;
    else
        CelyUsek.S = Plocha1Podlazi;
}

// Repeats the choice of separately judged rooms until their number stops changing. Rooms that
// cease to be candidates return to the common sum, which changes the values for the next pass. It
// needs the sums and the first count from NajdiKandidaty.
void tUsek::VypoctiKandidaty()
{
    VypoctiR(CelyUsek);
    VypoctiR(Riziko);
    TestStop();
    if (PocetKandidatu <= 0)
        return;
    const bool metoda2 = Metoda2();
    for (int pruchod = 0;; ++pruchod) {
        TestStop();
        // The candidates settle within a few passes; a set that keeps
        // changing would otherwise keep the calculation busy for ever.
        if (pruchod >= MaxPruchodu())
            Error(Format(QStringLiteral("Výběr místností posuzovaných samostatně se neustálil ani po %d průchodech"),
                         {pruchod}));
        rRiziko R;
        fMimo.clear();
        // The old count must be saved before the reset, because the comparison that ends the loop
        // needs it.
        const int previous = PocetKandidatu;
        PocetZastupcu = 0;
        PocetKandidatu = 0;
        double bestP = 0, bestS = 0;
        int best = -1;
        for (int i = 0; i < PocMistnosti(); ++i) {
            TestStop();
            tMistnost *m = rMistnostI(i);
            // Here Riziko is rebuilt for each room from all the others, so it describes the rest
            // of the compartment when JeKandidat is asked. Otherwise it stays the same for the
            // whole pass, while R gathers the sum for the next one.
            if (metoda2) {
                Nuluj(Riziko);
                for (int j = 0; j < PocMistnosti(); ++j)
                    if (j != i)
                        AplusB(Riziko, rMistnostI(j)->Riziko);
                VypoctiR(Riziko);
            }
            if (m->JeKandidat()) {
                fMimo << QStringLiteral("• ") + m->Name;
                // The highest p wins and an equal p is decided by the larger area: of two
                // candidates with p = 60 and areas 20 and 35, the second is taken. With both
                // equal, the earlier room stays.
                if (m->Riziko.p > bestP) {
                    best = i;
                    bestP = m->Riziko.p;
                    bestS = m->Riziko.S;
                } else if (m->Riziko.p == bestP && m->Riziko.S > bestS) {
                    best = i;
                    bestS = m->Riziko.S;
                }
                m->SetTopKandidat(false);
                ++PocetKandidatu;
                // If several rooms are marked, the last one is kept in ZaCelyUsek, but
                // PocetZastupcu then exceeds 1 and OkVypocet refuses the result.
                if (m->JeZastupce()) {
                    ++PocetZastupcu;
                    ZaCelyUsek = i;
                }
            } else {
                m->SetTopKandidat(false);
                AplusB(R, m->Riziko);
                // A room that is no longer a candidate must not stay the representative, or a
                // later pass could count a mark nobody renewed.
                m->NulujZastupce();
            }
        }
        // The marks were cleared during the pass, so at most one room carries this one afterwards.
        // A single candidate needs no recommendation.
        if (PocetKandidatu > 1 && best >= 0)
            rMistnostI(best)->SetTopKandidat(true);
        // Only the numbers are compared, not the rooms. With 3 candidates at first and 2 in the
        // first pass, a second pass runs; if it finds 2 again, the loop ends.
        if (PocetKandidatu == 0 || PocetKandidatu == previous)
            return;
        Riziko = R;
        VypoctiR(Riziko);
    }
}
