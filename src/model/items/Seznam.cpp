#include "items/Seznam.h"

#include "CommaText.h"
#include "Common.h"
#include "Errors.h"
#include "Format.h"
#include "items/Mistnost.h"
#include "usek/Usek.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

TCopyFlag CopyFlag;

namespace {

const QString kPlaceholder = QStringLiteral("˙˙˙");
const QString kMarker = QStringLiteral("Velodan: SeznamID=");

// The value of the first line of that name.
QString firstValue(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines)
        if (NameOfLine(line).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(name.size() + 1);
    return QString();
}

void setFirstValue(QStringList &lines, const QString &name, const QString &value)
{
    for (QString &line : lines)
        if (NameOfLine(line).compare(name, Qt::CaseInsensitive) == 0) {
            line = NameOfLine(line) + u'=' + value;
            return;
        }
}

QStringList pathParts(const QString &path)
{
    return path.split(u'\\', Qt::SkipEmptyParts);
}

} // namespace

// --- TCopyFlag ----------------------------------------------------------------------

void TCopyFlag::StartCopy()
{
    Active = true;
}

void TCopyFlag::StopCopy()
{
    Active = false;
    Puvodni.clear();
    Zmeneny.clear();
}

QString TCopyFlag::Oprav(const QString &iText) const
{
    QString r = iText;
    for (qsizetype i = 0; i < r.size() && i < Puvodni.size() && i < Zmeneny.size(); ++i)
        if (r[i] == Puvodni[i] && r[i] != Zmeneny[i])
            r[i] = Zmeneny[i];
    return r + Navic;
}

// --- tSeznam --------------------------------------------------------------------------

tSeznam::tSeznam(const QString &iSection, const QString &iName1, const QString &iName2,
                 tDataFile *iData, const tNewPol &iNewPol, IListBox *iJLB)
    : JLB(iJLB), Data(iData), aSC(iSection), N1(iName1), N2(iName2), NewPol(iNewPol)
{
}

tSeznam::~tSeznam()
{
    if (!JLB || !Shown())
        return;
    tLines lines = JLB->Lines();
    JLB->Assign({});
    JLB->SetMySeznam(nullptr);
    FreeObjectsList(lines);
}

bool tSeznam::Shown() const
{
    return JLB && JLB->MySeznam() == this;
}

int tSeznam::Count()
{
    return JLB ? JLB->Count() : 0;
}

tLines tSeznam::LoadLines()
{
    tLines lines;
    // An item named twice would be two objects over one section, each
    // writing over the other; a list holds each item once, where it first
    // stands.
    QSet<QString> seen;
    if (!aSC.isEmpty())
        for (const QString &s : ParseCommaText(Data->ReadCommaString(aSC, N1)))
            if (!seen.contains(s.trimmed().toUpper())) {
                seen.insert(s.trimmed().toUpper());
                lines.append({s, nullptr});
            }
    Old = nullptr;
    if (NewPol)
        for (tLine &l : lines) {
            l.obj = NewPol(l.text.trimmed());
            l.text = l.obj->VisibleName();
        }
    return lines;
}

void tSeznam::Load(IListBox *S)
{
    S->Assign(LoadLines());
}

void tSeznam::AssignItems(IListBox *S)
{
    Load(S);
}

QString tSeznam::Section()
{
    return aSC;
}

QString tSeznam::NadpisNewPol()
{
    return QStringLiteral("Nová položka");
}

QString tSeznam::PopisNewPol()
{
    return QStringLiteral("Vložte název nové položky:");
}

void tSeznam::LoadIndex()
{
    int i = aSC.isEmpty() ? -1 : Data->ReadInteger(aSC, N2, -1);
    const int n = JLB->Count();
    if (n > 0) {
        if (i < 0)
            i = 0;
        if (i >= n)
            i = n - 1;
    }
    JLB->SetItemIndex(n > 0 ? i : -1);
}

void tSeznam::Read()
{
    if (!JLB)
        return;
    // Reading again replaces the items the list held; those not shown again
    // are freed.
    tLines held;
    if (Shown())
        held = JLB->Lines();
    JLB->SetMySeznam(this);
    AssignItems(JLB);
    if (!held.isEmpty()) {
        QSet<tPol *> kept;
        for (const tLine &l : JLB->Lines())
            kept.insert(l.obj);
        held.removeIf([&kept](const tLine &l) { return kept.contains(l.obj); });
        FreeObjectsList(held);
    }
    LoadIndex();
    Old = nullptr;
    if (JLB->Count() > 0)
        JLB->Click();
    UpdateVisible();
}

void tSeznam::Write()
{
    WritePol();
    Data->WriteString(aSC, N1, GUIDsCommaText(Lines()));
    Data->WriteInteger(aSC, N2, Index());
}

void tSeznam::Delete()
{
    for (const tLine &l : Lines())
        if (l.obj)
            l.obj->Delete();
    Data->DeleteSection(aSC);
}

void tSeznam::Clear()
{
    if (!JLB)
        return;
    tLines lines = JLB->Lines();
    JLB->Assign({});
    FreeObjectsList(lines);
    Old = nullptr;
}

void tSeznam::Update()
{
    if (JLB)
        JLB->Click();
}

void tSeznam::Recalc()
{
    const int n = Count();
    if (n == 0)
        return;
    const bool shown = Shown();
    const int before = Index();
    try {
        for (int i = 0; i < n; ++i) {
            if (shown) {
                SetIndex(i);
                JLB->Click();
            }
            if (tPol *p = rPol(i))
                p->Recalc();
        }
    } catch (...) {
        if (shown && Index() != before) {
            SetIndex(before);
            Update();
        }
        throw;
    }
    if (shown && Index() != before) {
        SetIndex(before);
        Update();
    }
}

QString tSeznam::GetNameNewPol()
{
    gAutoPaste = false;
    inPastePol = false;
    const QString pattern = JLB->NewItemName();
    // The count includes the new item's own placeholder line, so that the
    // first item of a list is number 1.
    int n = JLB->Count();
    QString name = Format(pattern, {n});
    // A pattern without a number gives the same name for every number.
    while (JLB->IndexOfText(name) >= 0) {
        const QString next = Format(pattern, {++n});
        if (next == name)
            break;
        name = next;
    }
    return name;
}

QString tSeznam::GetNamePastePol(const QString &iName)
{
    return iName;
}

QString tSeznam::EditName(const QString &iName)
{
    if (gAutoPaste && inPastePol)
        return CopyFlag.Active ? CopyFlag.Oprav(iName) : iName;
    QString name = iName;
    bool autoPaste = inPastePol;
    bool ok = true;
    if (IPrompt *p = Prompt()) {
        ok = p->ZadejNazevPolozky(NadpisNewPol(), PopisNewPol(), name, autoPaste);
        inPastePol = autoPaste;
    }
    gAutoPaste = inPastePol;
    if (!ok)
        throw EAbort(QString());
    return name;
}

void tSeznam::CreatePol()
{
    const int before = JLB->ItemIndex();
    const int i = JLB->Add(kPlaceholder);
    JLB->SetItemIndex(i);
    QString name;
    try {
        name = GetNameNewPol().trimmed();
        JLB->SetText(i, name);
    } catch (...) {
        JLB->Delete(i);
        JLB->SetItemIndex(before);
        throw;
    }
    if (NewPol)
        JLB->SetObject(i, NewPol(name));
    JLB->Click();
    if (tPol *p = AktPol())
        p->MakeNew();
    UpdateVisible();
}

void tSeznam::ReadPol()
{
    if (tPol *p = AktPol())
        p->Read();
}

void tSeznam::WritePol()
{
    // The panel's inputs belong to the item it shows. The selection may
    // have moved before its item was shown (a drag starts on a press); the
    // item then selected has never been on the panel and must not take it.
    if (tPol *p = OldPol())
        p->Write();
}

void tSeznam::ChangePol()
{
    const int i = Index();
    if (i < 0)
        return;
    tPol *prev = OldPol();
    tPol *next = rPol(i);
    if (prev) {
        prev->Write();
        prev->Active = false;
    }
    if (next)
        next->Show();
    // Selecting the item shown again keeps its panel.
    if (prev && prev != next) {
        auto *pm = qobject_cast<tMain *>(prev);
        auto *nm = qobject_cast<tMain *>(next);
        // Two items on one panel: the panel stays.
        if (!(pm && nm && pm->fShow == nm->fShow))
            prev->Hide();
    }
    // The panel is the new item's from here on: what its reading sets off
    // (its members' list shown, their results computed) works on it.
    Old = next;
    if (next)
        next->Read();
}

void tSeznam::RenamePol(const QString &NaCo)
{
    if (tPol *p = AktPol())
        p->Rename(NaCo);
}

void tSeznam::UpdatePol()
{
    if (tPol *p = AktPol()) {
        p->Read();
        p->Show();
        Old = p;
    }
}

void tSeznam::DeletePol()
{
    tPol *p = WorkPol();
    const int i = Index();
    p->Delete();
    // The line goes while its item still exists: a list on screen draws
    // its rows, the one going among them, as they move.
    JLB->Delete(i);
    delete p;
    const int n = JLB->Count();
    JLB->SetItemIndex(n == 0 ? -1 : qMin(i, n - 1));
    Old = nullptr;
    if (n > 0)
        ChangePol();
    UpdateVisible();
}

void tSeznam::CheckClipboardList(const QStringList &S)
{
    if (S.isEmpty() || !S.first().startsWith(kMarker) || !JLB)
        return;
    if (S.first().trimmed().compare(ListClipboardMarker(JLB->Tag()), Qt::CaseInsensitive) != 0)
        throw Exception(QStringLiteral("Schránka obsahuje položky jiného seznamu, sem je nelze vložit."));
}

void tSeznam::PastePol(QStringList S)
{
    CheckClipboardList(S);
    // The clipboard holds the marker line naming the list, then the copied
    // item's sections; the first section's path names its old owners.
    QString oldPath;
    if (!S.isEmpty() && S.first().startsWith(kMarker)) {
        S.removeFirst();
        if (!S.isEmpty()) {
            const qsizetype open = S.first().indexOf(u'[');
            const qsizetype close = S.first().indexOf(u']', open + 1);
            if (open >= 0 && close > open)
                oldPath = S.first().mid(open + 1, close - open - 1);
        }
    }
    // Every copied section gets a new GUID: the pasted item is a new item,
    // not a second view of the copied one.
    const QString oldMain = firstValue(S, QStringLiteral("GUID"));
    QList<QPair<QString, QString>> table;
    QSet<QString> known;
    const auto addPair = [&](const QString &from, const QString &to) {
        if (from.isEmpty() || known.contains(from.toUpper()))
            return;
        known.insert(from.toUpper());
        table.append({from, to});
    };
    tDataFile parsed = tDataFile::CreateFrom(S);
    for (qsizetype i = 0; i < parsed.Count(); ++i)
        addPair(firstValue(parsed.SectionLines(i), QStringLiteral("GUID")), NovyGUID());
    QString newMain = oldMain;
    for (const auto &p : std::as_const(table))
        if (p.first.compare(oldMain, Qt::CaseInsensitive) == 0)
            newMain = p.second;
    // The owners' GUIDs in the old path (compartment, variant) become those
    // of this list's owners, so that the item lands under its new owner.
    if (!oldPath.isEmpty() && NewPol && !newMain.isEmpty()) {
        std::unique_ptr<tPol> tmp(NewPol(newMain));
        Data->DeleteSection(tmp->Section());
        const QStringList target = pathParts(tmp->Section());
        const QStringList source = pathParts(oldPath);
        for (qsizetype i = 0; i < target.size() && i < source.size(); ++i)
            if (JeGUID(source[i]) && JeGUID(target[i]))
                addPair(source[i], target[i]);
    }
    // Two items must never share a section, whatever the letter case of
    // the copied GUIDs.
    for (QString &line : S)
        for (const auto &p : std::as_const(table))
            line.replace(p.first, p.second, Qt::CaseInsensitive);
    // A new line of the list box with the item's name, asked for unless
    // given; a refused name takes the line out again.
    inPastePol = true;
    const int before = JLB->ItemIndex();
    const int i = JLB->Add(kPlaceholder);
    JLB->SetItemIndex(i);
    try {
        if (NewName.isEmpty())
            NewName = GetNamePastePol(firstValue(S, QStringLiteral("Name")));
        JLB->SetText(i, NewName);
    } catch (...) {
        JLB->Delete(i);
        JLB->SetItemIndex(before);
        NewName.clear();
        throw;
    }
    // The sections join the project file under the new name; the results
    // (lines in angle brackets) stay behind, the pasted item computes anew.
    setFirstValue(S, QStringLiteral("Name"), NewName);
    Data->AppendFrom(S);
    // The line's object is the new item, shown by its visible name.
    if (NewPol) {
        tPol *p = NewPol(newMain);
        JLB->SetObject(i, p);
        JLB->SetText(i, p->VisibleName());
    }
    JLB->Click();
    UpdateVisible();
    NewName.clear();
}

void tSeznam::CopyTo(QStringList &S)
{
    for (const tLine &l : Lines())
        if (l.obj)
            l.obj->CopyTo(S);
}

void tSeznam::UpdateVisible()
{
    if (JLB)
        JLB->AfterDelete();
}

void tSeznam::PrevedVerzi(int oldVer, int NewVer, const QString &NewSection)
{
    if (!NewSection.isEmpty()) {
        Data->RenameSection(aSC, NewSection);
        aSC = NewSection;
    }
    const bool shown = Shown();
    for (int i = 0; i < Count(); ++i) {
        tPol *p = rPol(i);
        if (!p)
            continue;
        if (shown) {
            SetIndex(i);
            JLB->Click();
        }
        p->PrevedVerzi(oldVer, NewVer);
    }
    Write();
}

tPol *tSeznam::rPol(int I)
{
    if (!JLB || I < 0 || I >= JLB->Count())
        return nullptr;
    return JLB->Object(I);
}

tLines tSeznam::Lines()
{
    return JLB ? JLB->Lines() : tLines();
}

tPol *tSeznam::AktPol()
{
    return rPol(Index());
}

tPol *tSeznam::WorkPol()
{
    tPol *p = AktPol();
    if (!p)
        throw EAbort(QString());
    return p;
}

tPol *tSeznam::OldPol()
{
    // Only while the list box shows this list is the panel this list's: a
    // variant's members keep their last item while another variant's
    // members are on the panel.
    if (!Old || !Shown())
        return nullptr;
    for (const tLine &l : Lines())
        if (l.obj == Old)
            return Old;
    return nullptr;
}

int tSeznam::Index()
{
    return JLB ? JLB->ItemIndex() : -1;
}

void tSeznam::SetIndex(int value)
{
    if (JLB)
        JLB->SetItemIndex(value);
}

void tSeznam::ChangeName()
{
    const int i = Index();
    tPol *p = AktPol();
    if (!p)
        throw EAbort(QString());
    const QString name = JLB->Text(i).trimmed();
    if (name == p->Name)
        throw EAbort(QString());
    RenamePol(name);
}

void tSeznam::DuplikPol()
{
    QStringList S;
    WorkPol()->CopyTo(S);
    PastePol(S);
}

bool tSeznam::ErasePol()
{
    tPol *p = WorkPol();
    const QString question = QStringLiteral("Opravdu chcete vymazat \"%1\"?").arg(p->Name);
    if (IPrompt *pr = Prompt(); pr && !pr->AskYesNo(question, QStringLiteral("Pozor")))
        return false;
    DeletePol();
    return true;
}

// --- tSeznam1 -------------------------------------------------------------------------

tSeznam1::tSeznam1(IProjectContext *AOwner, const QString &iSection, const QString &iName1,
                   const QString &iName2, tDataFile *iData, const tNewPol &iNewPol, IListBox *iJLB)
    : tSeznam(iSection, iName1, iName2, iData, iNewPol, iJLB), Owner(AOwner)
{
    // The project window's lists have their list boxes to themselves.
    if (JLB)
        JLB->SetMySeznam(this);
}

QString tSeznam1::GetNameNewPol()
{
    if (!NewItemName.isEmpty())
        return NewItemName;
    return EditName(tSeznam::GetNameNewPol());
}

QString tSeznam1::GetNamePastePol(const QString &iName)
{
    return EditName(iName);
}

// --- tUseky ---------------------------------------------------------------------------

QString tUseky::NadpisNewPol()
{
    return QStringLiteral("Nový požární úsek");
}

QString tUseky::PopisNewPol()
{
    return QStringLiteral("Vložte název nového požárního úseku:");
}

void tUseky::Read()
{
    tMistnosti *mistnosti = MistnostI();
    if (!mistnosti) {
        tSeznam1::Read();
        return;
    }
    tMistnosti::tCteniUseku cteni(*mistnosti);
    tSeznam1::Read();
    cteni.Ohlas(Prompt());
}

void tUseky::Write()
{
    if (Owner)
        Owner->UpdateNazvyUseku(true);
    tSeznam::Write();
    if (Owner)
        Owner->UpdateNazvyUseku(false);
}

void tUseky::PastePol(QStringList S)
{
    CheckClipboardList(S);
    const QString kMistnosti = QStringLiteral("Místnosti");
    const bool copyRooms = CopyMistnosti();
    tMistnosti *rooms = copyRooms ? MistnostI() : nullptr;
    QStringList roomGuids;
    if (copyRooms && rooms)
        roomGuids = ParseCommaText(QuoteText(firstValue(S, kMistnosti)));
    else
        S.removeIf([&](const QString &l) { return NameOfLine(l).compare(kMistnosti, Qt::CaseInsensitive) == 0; });
    inPastePol = true;
    NewName = GetNamePastePol(firstValue(S, QStringLiteral("Name")));
    CopyFlag.StartCopy();
    // A paste cancelled at one room's name takes back the rooms pasted
    // before it: without their compartment they would stay in the project
    // as rooms of no compartment.
    QList<tPol *> vlozene;
    const int vybranaPredtim = rooms ? rooms->Index() : -1;
    const auto odeberVlozene = [&] {
        if (!rooms)
            return;
        for (tPol *m : std::as_const(vlozene)) {
            for (int k = 0; k < rooms->Count(); ++k)
                if (rooms->rPol(k) == m) {
                    rooms->SetIndex(k);
                    rooms->DeletePol();
                    break;
                }
        }
        // The room selected before comes back on the panel too, not only
        // in the list.
        if (!vlozene.isEmpty() && vybranaPredtim < rooms->Count()) {
            rooms->SetIndex(vybranaPredtim);
            rooms->Update();
        }
    };
    try {
        for (;;) {
            qsizetype at = -1;
            for (qsizetype k = 0; k < S.size() && at < 0; ++k)
                if (IsSectionLine(S[k]) && S[k].contains(QStringLiteral("\\Místnost")))
                    at = k;
            if (at < 0)
                break;
            const QString sectionLine = S[at];
            QStringList lines = CutSectionLines(sectionLine, S);
            if (!rooms)
                continue;
            const QString guid = firstValue(lines, QStringLiteral("GUID"));
            qsizetype idx = -1;
            for (qsizetype k = 0; k < roomGuids.size(); ++k)
                if (roomGuids[k].compare(guid, Qt::CaseInsensitive) == 0)
                    idx = k;
            if (guid.isEmpty() || idx < 0)
                throw Exception(QStringLiteral("Nenašel jsem \"%1\"").arg(sectionLine));
            lines.prepend(sectionLine);
            rooms->NePriraditMistnost = true;
            try {
                rooms->PastePol(lines);
            } catch (...) {
                rooms->NePriraditMistnost = false;
                throw;
            }
            rooms->NePriraditMistnost = false;
            vlozene << rooms->WorkPol();
            roomGuids[idx] = vlozene.last()->GUID();
        }
    } catch (...) {
        CopyFlag.StopCopy();
        NewName.clear();
        odeberVlozene();
        throw;
    }
    CopyFlag.StopCopy();
    if (rooms)
        setFirstValue(S, kMistnosti, CommaTextOf(roomGuids));
    QStringList body = S;
    if (!body.isEmpty() && body.first().startsWith(kMarker))
        body.removeFirst();
    const QString oldGuid = firstValue(body, QStringLiteral("GUID"));
    tSeznam1::PastePol(S);
    tUsek *u = AktUsek();
    if (u && Owner && u->GUID().compare(oldGuid, Qt::CaseInsensitive) != 0) {
        Owner->CopyMaterial(oldGuid, u, QString());
        Owner->CopyUzavery(oldGuid, u, QString());
    }
}

tUsek *tUseky::AktUsek()
{
    return qobject_cast<tUsek *>(AktPol());
}

tUsek *tUseky::GetUsek(int I)
{
    return qobject_cast<tUsek *>(rPol(I));
}

int tUseky::IndexOfGUID(const QString &iGUID)
{
    const auto jeTam = [&](int i) {
        tPol *p = rPol(i);
        return p && p->GUID().compare(iGUID, Qt::CaseInsensitive) == 0;
    };
    if (const auto it = fPodleGUID.constFind(iGUID.toUpper()); it != fPodleGUID.constEnd() && jeTam(*it))
        return *it;
    // A GUID that is nowhere costs the scan it always did, and leaves the
    // index as it is.
    for (int i = 0; i < Count(); ++i) {
        if (!jeTam(i))
            continue;
        fPodleGUID.clear();
        // From the bottom up, so the first of equal GUIDs is the one kept.
        for (int j = Count() - 1; j >= 0; --j)
            if (tPol *p = rPol(j))
                fPodleGUID.insert(p->GUID().toUpper(), j);
        return i;
    }
    return -1;
}

tUsek *tUseky::UsekByGUID(const QString &iGUID)
{
    return GetUsek(IndexOfGUID(iGUID));
}

tUsek *tUseky::UsekByName(const QString &iName)
{
    const qsizetype tab = iName.indexOf(u'\t');
    if (tab >= 0)
        return UsekByGUID(iName.mid(tab + 1));
    return JLB ? GetUsek(JLB->IndexOfText(iName)) : nullptr;
}

int tUseky::MaxSPB(const QString &Usek1, const QString &Usek2)
{
    tUsek *u1 = UsekByGUID(Usek1);
    tUsek *u2 = (Usek2.isEmpty() || Usek2 == Usek1) ? nullptr : UsekByGUID(Usek2);
    const int s1 = u1 ? u1->StupenPozBezpecnostiProKonstrukce() : 0;
    const int s2 = u2 ? u2->StupenPozBezpecnostiProKonstrukce() : 0;
    return qMax(s1, s2);
}

bool tUseky::CopyMistnosti()
{
    return Owner && Owner->CopyMistnosti();
}

tMistnosti *tUseky::MistnostI()
{
    return Owner ? Owner->Mistnosti() : nullptr;
}

// --- tMistnosti -----------------------------------------------------------------------

QString tMistnosti::NadpisNewPol()
{
    return QStringLiteral("Nová místnost");
}

QString tMistnosti::PopisNewPol()
{
    return QStringLiteral("Vložte název nové místnosti:");
}

void tMistnosti::PastePol(QStringList S)
{
    tSeznam1::PastePol(S);
    if (NePriraditMistnost || !Owner || !Owner->Useky())
        return;
    tUsek *u = Owner->Useky()->AktUsek();
    tMistnost *m = AktMistnost();
    if (u && m)
        u->ApendMistnost(m);
}

tMistnost *tMistnosti::AktMistnost()
{
    return qobject_cast<tMistnost *>(AktPol());
}

tMistnost *tMistnosti::rMistnost(int I)
{
    return qobject_cast<tMistnost *>(rPol(I));
}

tPol *tMistnosti::NajdiPodleGUID(const QString &Text)
{
    if (!JLB)
        return nullptr;
    const auto guidNa = [this](int i) {
        tPol *p = JLB->Object(i);
        return p ? p->GUID() : JLB->Text(i);
    };
    const QString key = Text.toUpper();
    auto it = fPodleGUID.constFind(key);
    if (it == fPodleGUID.constEnd() || *it >= JLB->Count()
        || guidNa(*it).compare(Text, Qt::CaseInsensitive) != 0) {
        fPodleGUID.clear();
        // From the bottom up, so the first of equal GUIDs is the one kept.
        for (int i = JLB->Count() - 1; i >= 0; --i)
            fPodleGUID.insert(guidNa(i).toUpper(), i);
        it = fPodleGUID.constFind(key);
    }
    if (it != fPodleGUID.constEnd())
        if (tPol *p = JLB->Object(*it))
            return p;
    for (int i = 0; i < JLB->Count(); ++i)
        if (JLB->Text(i) == Text)
            return JLB->Object(i);
    return nullptr;
}

tMistnosti::tRejstrik tMistnosti::Rejstrik() const
{
    // The hashes are shared, not copied.
    return fCteni ? fCteni->rejstrik : novyRejstrik();
}

tMistnosti::tRejstrik tMistnosti::novyRejstrik() const
{
    tRejstrik r;
    if (!JLB)
        return r;
    // From the bottom up, so the first of equal keys is the one kept.
    for (int i = JLB->Count() - 1; i >= 0; --i) {
        tPol *p = JLB->Object(i);
        r.fPodleTextu.insert(JLB->Text(i), p);
        if (p)
            r.fPodleGUID.insert(p->GUID().toUpper(), p);
    }
    return r;
}

tPol *tMistnosti::tRejstrik::Najdi(const QString &Text) const
{
    if (tPol *p = fPodleGUID.value(Text.toUpper()))
        return p;
    return fPodleTextu.value(Text);
}

tMistnosti::tCteniUseku::tCteniUseku(tMistnosti &mistnosti) : fMistnosti(mistnosti)
{
    fStav.rejstrik = mistnosti.novyRejstrik();
    fMistnosti.fCteni = &fStav;
}

tMistnosti::tCteniUseku::~tCteniUseku()
{
    fMistnosti.fCteni = nullptr;
}

void tMistnosti::tCteniUseku::Ohlas(IPrompt *p)
{
    fMistnosti.fCteni = nullptr;
    fStav.vypusteni.Ohlas(p);
}

void tMistnosti::tVypusteni::Pridej(const tUsek *usek, const QString &usekName, const QString &hlaseni)
{
    if (fPocet++ == 0)
        fPrvniUsek = usekName;
    if (usek != fPosledni) {
        fPosledni = usek;
        ++fUseku;
    }
    if (Pojmenovat())
        fHlaseni << hlaseni;
}

namespace {

// The word of a Czech count: one, two to four, five and more.
QString podlePoctu(qsizetype n, const char *jeden, const char *dva, const char *pet)
{
    return QString::fromUtf8(n == 1 ? jeden : n < 5 ? dva : pet);
}

} // namespace

void tMistnosti::tVypusteni::Ohlas(IPrompt *p) const
{
    if (!p || fPocet == 0)
        return;
    // One box for the whole project: a box for each dropped room made a
    // damaged file a long row of clicks before it opened.
    QStringList texty = fHlaseni;
    if (const qsizetype n = fPocet - fHlaseni.size(); n > 0) {
        const QString text = podlePoctu(n, "Další místnost", "Další %1 místnosti", "Dalších %1 místností").arg(n)
            + (fUseku == 1 ? QStringLiteral(" ze seznamu ") : QStringLiteral(" ze seznamů %1 úseků ").arg(fUseku))
            + podlePoctu(n, "nebyla nalezena", "nebyly nalezeny", "nebylo nalezeno")
            + (fUseku == 1 ? QStringLiteral(" nebo patří jinému úseku; ze seznamu")
                           : QStringLiteral(" nebo patří jinému úseku; ze seznamů"))
            + podlePoctu(n, " byla vypuštěna.", " byly vypuštěny.", " byly vypuštěny.");
        // One compartment keeps the words its single box always had.
        texty << (fUseku == 1 && fHlaseni.isEmpty() ? QStringLiteral("Úsek: %1\r\r").arg(fPrvniUsek) + text : text);
    }
    // Rooms of one compartment under its name once.
    QString box, hlavicka;
    for (const QString &t : texty) {
        const qsizetype konec = t.startsWith(QStringLiteral("Úsek: ")) ? t.indexOf(QStringLiteral("\r\r")) : -1;
        const QString h = konec < 0 ? QString() : t.left(konec);
        if (!box.isEmpty())
            box += !h.isEmpty() && h == hlavicka ? QStringLiteral("\r") : QStringLiteral("\r\r");
        box += !h.isEmpty() && h == hlavicka ? t.mid(konec + 2) : t;
        hlavicka = h;
    }
    p->ShowError(box, QStringLiteral("Pozor"));
}

// --- tSeznam2 -------------------------------------------------------------------------

tSeznam2::tSeznam2(const QString &iSection, const QString &iName1, const QString &iName2,
                   tDataFile *iData, const tNewPol &iNewPol, IListBox *iJLB)
    : tSeznam(iSection, iName1, iName2, iData, iNewPol, iJLB)
{
    // The shared box shows this list's items only once the list is read.
    Obj = LoadLines();
}

tSeznam2::~tSeznam2()
{
    if (Shown()) {
        SyncMirror();
        JLB->Assign({});
        JLB->SetMySeznam(nullptr);
    }
    FreeObjectsList(Obj);
}

void tSeznam2::SyncMirror()
{
    if (Shown())
        Obj = JLB->Lines();
}

int tSeznam2::Count()
{
    return Shown() ? JLB->Count() : int(Obj.size());
}

void tSeznam2::AssignItems(IListBox *S)
{
    S->Assign(Obj);
}

void tSeznam2::Write()
{
    SyncMirror();
    // While the box shows another list its selection is not this list's.
    if (Shown())
        WritePol();
    Data->WriteString(aSC, N1, GUIDsCommaText(Obj));
    if (Shown())
        Data->WriteInteger(aSC, N2, Index());
}

void tSeznam2::Clear()
{
    if (Shown())
        JLB->Assign({});
    FreeObjectsList(Obj);
    Old = nullptr;
}

void tSeznam2::CreatePol()
{
    tSeznam::CreatePol();
    SyncMirror();
}

void tSeznam2::RenamePol(const QString &NaCo)
{
    tSeznam::RenamePol(NaCo);
    const int i = Index();
    if (i >= 0 && i < Obj.size())
        Obj[i].text = NaCo;
}

void tSeznam2::DeletePol()
{
    Write();
    // Out of the mirror while the item still lives: once it is freed, its
    // address may already belong to another item.
    tPol *p = WorkPol();
    Obj.removeIf([p](const tLine &l) { return l.obj == p; });
    tSeznam::DeletePol();
}

void tSeznam2::PastePol(QStringList S)
{
    tSeznam::PastePol(S);
    SyncMirror();
}

void tSeznam2::CopyTo(QStringList &S)
{
    SyncMirror();
    for (const tLine &l : std::as_const(Obj))
        if (l.obj)
            l.obj->CopyTo(S);
}

tPol *tSeznam2::rPol(int I)
{
    if (Shown())
        return tSeznam::rPol(I);
    if (I < 0 || I >= Obj.size())
        return nullptr;
    return Obj[I].obj;
}

tLines tSeznam2::Lines()
{
    SyncMirror();
    return Obj;
}

// --- tSeznamVar -----------------------------------------------------------------------

QString tSeznamVar::GetNamePastePol(const QString &iName)
{
    return EditName(iName);
}

void tSeznamVar::CreatePol()
{
    const int i = JLB->ItemIndex();
    if (i < 0)
        return;
    tPol *p = NewPol ? NewPol(JLB->Text(i).trimmed()) : nullptr;
    JLB->SetObject(i, p);
    JLB->Click();
    if (p)
        p->MakeNew();
}
