/*
 * Keeps the escape routes of a fire compartment as a tree of variant, route and section,
 * calculates them and prints them as one table. Each level builds its own list and items, and
 * takes descriptors and list boxes from the calculation window that owns the compartment; without
 * a window it passes null. A route's calculation clears its results, calls the hook that the
 * standard families override, then runs its sections and gathers their lengths and smallest
 * widths. Printing recalculates each route before reading its cells. The base route throws in two
 * of its hooks, so it cannot be calculated without a derived class.
 */
#include "usek/Cesta.h"

#include "Common.h"
#include "Errors.h"
#include "Numbers.h"
#include "items/Seznam.h"
#include "usek/Usek.h"
#include "usek/VariantyTisk.h"

namespace {

const QString kCesty = QStringLiteral("Cesty");
const QString kCesta = QStringLiteral("Cesta");

// Stops a call to a method that a derived class has to override. The message names the runtime
// class of the object, which shows which class lacks the override; being noreturn, it lets callers
// with a result type end without a return.
[[noreturn]] void abstractCall(const QObject *obj, const char *op)
{
    throw Exception(QStringLiteral("Abstraktní metoda %1 třídy %2")
                        .arg(QLatin1String(op), QLatin1String(obj->metaObject()->className())));
}

// Sets the default of a bound input for new items.
void setImplic(tDataFile *data, const QString &name, const QString &value)
{
    // An entry with the same name, compared without case, is replaced in place, so repeated calls
    // do not pile up entries. Entries without an equals sign are passed over.
    const QString line = name + u'=' + value;
    for (QString &l : data->Implic) {
        const qsizetype eq = l.indexOf(u'=');
        if (eq >= 0 && l.left(eq).compare(name, Qt::CaseInsensitive) == 0) {
            l = line;
            return;
        }
    }
    data->Implic << line;
}

} // namespace

// --- tVarCesty -------------------------------------------------------------------------

tVarCesty::tVarCesty(const QString &iName, const QString &iID, tDataFile *iData,
                     const tPrintObjects *iPrintObjects, tUsek *iUsek, const QList<QObject *> &iCtrl)
    : tVarianta(iName, iID, iData, iPrintObjects, iUsek, iCtrl)
{
}

IVypocet *tVarCesty::Okno()
{
    return Usek ? Usek->Owner : nullptr;
}

// The box of sections is shared by the routes of the window, so it is emptied before the base
// class reads; otherwise the rows of the route shown before could stay in it.
void tVarCesty::Read()
{
    if (IVypocet *w = Okno())
        EmptyListBox(ViewOf(w).lbUsekyCesty());
    tVarianta::Read();
}

// The list calls back into this variant to create its items, so the variant must live as long as
// the list does.
tSeznam2 *tVarCesty::CreateSeznam()
{
    IVypocet *w = Okno();
    return new tSeznam2(Section(), kCesty, kCesta, Data,
                        [this](const QString &n) { return CreatePol(n); }, w ? ViewOf(w).lbCesty() : nullptr);
}

tPol *tVarCesty::CreatePol(const QString &iName)
{
    IVypocet *w = Okno();
    return NewPol<tCesta>(iName, QStringLiteral("\\Cesta"), Data, w ? w->PrintCesta() : nullptr, this,
                          w ? QList<QObject *>{ViewOf(w).pnUnikCesta(), ViewOf(w).pcCestyExt()} : QList<QObject *>{});
}

tCesta *tVarCesty::rCesta(int I)
{
    return Polozky ? qobject_cast<tCesta *>(Polozky->rPol(I)) : nullptr;
}

// Items that are not routes give null from rCesta and add nothing; a variant with no list gives 0.
int tVarCesty::PocetOsob()
{
    int n = 0;
    const int count = Polozky ? Polozky->Count() : 0;
    for (int i = 0; i < count; ++i)
        if (tCesta *c = rCesta(i))
            n += c->PocetOsob();
    return n;
}

int tVarCesty::TypCesty()
{
    return ReadInteger(QStringLiteral("TypCesty"));
}

bool tVarCesty::Tisknout()
{
    return true;
}

// A partly protected variant under a change of building is computed after the
// other family, so it prints with that family's columns.
static IVypocet *printWindow(tVarCesty *v)
{
    // The neighbouring window is used only when it exists; otherwise the table falls back to the
    // variant's own window.
    IVypocet *w = v->Okno();
    if (w && v->Usek && v->Usek->Norma == 342 && v->TypCesty() == 2 && w->Soused())
        return w->Soused();
    return w;
}

// A variant carries the descriptors of its own window; only the other
// family's window replaces them.
const tPrintObjects *tVarCesty::PrintVar()
{
    IVypocet *w = printWindow(this);
    return w && w != Okno() ? w->PrintVarCesty() : PrintObjects;
}

const tPrintObjects *tVarCesty::PrintCest()
{
    IVypocet *w = printWindow(this);
    if (const tPrintObjects *po = w ? w->PrintCesta() : nullptr)
        return po;
    // With no descriptors from a window, the columns come from the first route, so an empty
    // variant yields null here.
    tCesta *c = rCesta(0);
    return c ? c->PrintObjects : nullptr;
}

const tPrintObjects *tVarCesty::PrintUseku()
{
    IVypocet *w = printWindow(this);
    if (const tPrintObjects *po = w ? w->PrintUsekCesty() : nullptr)
        return po;
    // The first route may have no sections yet, so the search goes on to the first route that has
    // one.
    for (int i = 0; Polozky && i < Polozky->Count(); ++i)
        if (tCesta *c = rCesta(i))
            if (tUsekCesty *u = c->rUsek(0))
                return u->PrintObjects;
    return nullptr;
}

void tVarCesty::BeginShortPrint(tTisk *Prn)
{
    // The order variant, route, section must match the order in which ShortPrint joins its cells,
    // or the values land under the wrong headings.
    CreatePrintTableOf(this, {PrintVar(), PrintCest(), PrintUseku()}, Prn);
}

// Prints one line per section. The variant's cells stand only on the first printed line and the
// route's cells only on the route's first line; later lines carry empty cells of the same number.
// A route without sections prints nothing and leaves the variant's cells to the next route.
void tVarCesty::ShortPrint(tTisk *Prn)
{
    const QList<const tPrintObj *> varCols = TableColumns(PrintVar());
    const QList<const tPrintObj *> cestaCols = TableColumns(PrintCest());
    const QList<const tPrintObj *> usekCols = TableColumns(PrintUseku());
    const bool csn31 = ReadBool(QStringLiteral("*CSN31*"));

    QString V = QStringLiteral("^3");
    for (int i = 0; i < varCols.size(); ++i) {
        QString value = varCols[i]->Value(this, QString());
        if (csn31)
            value = value.trimmed() + QStringLiteral(" s ČSN 730831");
        // The fixed column indices 0, 1 and 3 used in this method fit a table with one variant
        // column and two route columns. Changing the number of those columns means changing the
        // indices and the tabs after the carriage returns too.
        if (i == 0 && Prn->TextWidth(V + value) > Prn->TabWidth(0))
            value += u'\r';
        V += value + u'\t';
    }
    const QString blankV = QStringLiteral("^3") + QString(varCols.size(), u'\t');
    const QString blankC(cestaCols.size(), u'\t');

    const int count = Polozky ? Polozky->Count() : 0;
    for (int r = 0; r < count; ++r) {
        tCesta *cesta = rCesta(r);
        if (!cesta)
            continue;
        // The route is calculated before any cell is read, because the columns of the route and of
        // its sections show values that the calculation writes.
        VypocetProTisk(cesta);
        QString C;
        for (int i = 0; i < cestaCols.size(); ++i) {
            QString value = cestaCols[i]->Value(cesta, QString());
            if (i == 0 && Prn->TextWidth(value) > Prn->TabWidth(1))
                value += QStringLiteral("\r\t");
            C += value + u'\t';
        }
        // The caret codes that end the route columns set the font the first
        // section value is measured in.
        const qsizetype caret = C.lastIndexOf(u'^');
        const QString codes = caret >= 0 ? C.mid(caret, 2) : QString();
        const int useky = cesta->PocetUseku();
        for (int s = 0; s < useky; ++s) {
            tUsekCesty *usek = cesta->rUsek(s);
            if (!usek)
                continue;
            QString U;
            for (int i = 0; i < usekCols.size(); ++i) {
                QString value = usekCols[i]->Value(usek, QString());
                // A first section value too wide for its column gets a carriage return and three
                // tabs, one for each column to its left, so the cells that follow start on a new
                // line under their own headings.
                if (i == 0 && Prn->TextWidth(codes + value) > Prn->TabWidth(3))
                    value += QStringLiteral("\r\t\t\t");
                U += value + u'\t';
            }
            Prn->AddLine(TrimTrailingTabs(V + C + U));
            // From here on the variant and route cells are blank; the blank variant text keeps its
            // leading ^3 code so that the line is set like the first.
            V = blankV;
            C = blankC;
        }
        // A single section already shows the totals of its route, so the line of sums comes only
        // with two or more. The label takes the first section column, which is why the loop starts
        // at 1.
        if (useky > 1) {
            QString total = blankV + blankC + QStringLiteral("Celkem:\t");
            // The route's own values, printed as the column prints its
            // sections' (a sum of lengths with their decimals).
            for (int i = 1; i < usekCols.size(); ++i)
                total += (cesta->ReadStr(usekCols[i]->Name, QString()).isEmpty() ? QString()
                                                                                 : usekCols[i]->Value(cesta, QString()))
                         + u'\t';
            Prn->AddLine(TrimTrailingTabs(total));
        }
    }
}

// --- tCesta ----------------------------------------------------------------------------

tCesta::tCesta(const QString &iName, const QString &iID, tDataFile *iData,
               const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl)
    : tVarianta(iName, iID, iData, iPrintObjects, iVarianta ? iVarianta->Usek : nullptr, iCtrl),
      Varianta(iVarianta)
{
    // The first route of a variant "1--2,3..." is an undivided section.
    if (Varianta && Varianta->Polozky && Varianta->ReadInteger(QStringLiteral("TypCesty")) == 1) {
        // The default is rewritten whenever such a route is constructed: 1 while the list box
        // holds exactly one row, 0 otherwise, and also 0 when there is no window or box.
        IVypocet *w = Okno();
        IListBox *box = w ? ViewOf(w).lbCesty() : nullptr;
        setImplic(Data, QStringLiteral("ProvedeniUseku"),
                  box && box->Count() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void tCesta::AfterConstruction()
{
    tVarianta::AfterConstruction();
}

IVypocet *tCesta::Okno()
{
    return Usek ? Usek->Owner : nullptr;
}

// Decides where the route's data is kept under its variant's path: by name up to version 1, by
// GUID from version 2 on. Without a variant the path part is empty.
void tCesta::SetVerze(int Value)
{
    fVerze = Value;
    SetSection({Varianta ? Varianta->Path() : QString(), Value > 1 ? GUID() : Name});
}

void tCesta::Read()
{
    // The base class reads first because the number of sections, which decides whether the panel
    // is shown, depends on the list it fills.
    tVarianta::Read();
    if (IVypocet *w = Okno())
        if (QObject *p = ViewOf(w).pnCesta())
            ViewOf(w).SetVisible(p, PocetUseku() > 0);
}

tSeznam2 *tCesta::CreateSeznam()
{
    IVypocet *w = Okno();
    // Sections go under the same two names as routes do in the variant; Section(), here the
    // route's own, keeps the two levels apart.
    return new tSeznam2(Section(), kCesty, kCesta, Data,
                        [this](const QString &n) { return CreatePol(n); },
                        w ? ViewOf(w).lbUsekyCesty() : nullptr);
}

tPol *tCesta::CreatePol(const QString &iName)
{
    IVypocet *w = Okno();
    // The route passes itself as the parent, which lets tUsekCesty::Cesta() find it again by a
    // cast.
    return NewPol<tUsekCesty>(iName, QStringLiteral("\\Úsek cesty"), Data,
                              w ? w->PrintUsekCesty() : nullptr, this,
                              w ? QList<QObject *>{ViewOf(w).pnCesta()} : QList<QObject *>{});
}

// Gives 1 for type 1 with ProvedeniUseku equal to 1, whatever the number of routes; in the other
// cases it is the number of routes in the variant, or 0 without a list.
int tCesta::PocetCest()
{
    if (TypCesty() == 1 && ProvedeniUseku() == 1)
        return 1;
    return Varianta && Varianta->Polozky ? Varianta->Polozky->Count() : 0;
}

double tCesta::MezDelka()
{
    abstractCall(this, "MezDelka");
}

void tCesta::InitS1S2S3()
{
    abstractCall(this, "InitS1S2S3");
}

tUsekCesty *tCesta::rUsek(int I)
{
    return Polozky ? qobject_cast<tUsekCesty *>(Polozky->rPol(I)) : nullptr;
}

int tCesta::PocetUseku()
{
    return Polozky ? Polozky->Count() : 0;
}

tLines tCesta::Cesty()
{
    return Varianta && Varianta->Polozky ? Varianta->Polozky->Lines() : tLines();
}

int tCesta::TypCesty()
{
    return Varianta ? Varianta->ReadInteger(QStringLiteral("TypCesty")) : 0;
}

int tCesta::ProvedeniUseku()
{
    return ReadInteger(QStringLiteral("ProvedeniUseku"));
}

// A route with no variant has type 0 from TypCesty() and so counts here as unprotected.
bool tCesta::Nechranena()
{
    const int t = TypCesty();
    return t == 0 || t == 1;
}

bool tCesta::CastChranena()
{
    return TypCesty() == 2;
}

bool tCesta::Soucasny()
{
    return ReadInteger(QStringLiteral("ZpusobUniku")) == 0;
}

int tCesta::PocetOsob()
{
    return ReadInteger(QStringLiteral("PocOsobSamPoh")) + ReadInteger(QStringLiteral("PocOsobOmPoh"))
           + ReadInteger(QStringLiteral("PocOsobNepoh"));
}

// Adds up the lengths entered in the sections, not calculated members, so it can be called before
// the sections are calculated.
double tCesta::DelkaCesty()
{
    double d = 0;
    for (int i = 0; i < PocetUseku(); ++i)
        if (tUsekCesty *u = rUsek(i))
            d += u->ReadFloat(QStringLiteral("DelkaCesty"));
    return d;
}

void tCesta::ZrusRozdelenou()
{
    for (const tLine &l : Cesty())
        if (auto *c = qobject_cast<tCesta *>(l.obj))
            if (c->ProvedeniUseku() > 0)
                c->WriteInteger(QStringLiteral("ProvedeniUseku"), 0);
}

void tCesta::Vypocet()
{
    tPol::Vypocet();
    // The old results are cleared and the verdict set to negative before the first check, so a
    // calculation that ends early does not leave the numbers of the previous run. Nothing in this
    // method makes the verdict positive; that falls to a derived class.
    WriteFloat(QStringLiteral("SirkaCesty"), 0);
    WriteFloat(QStringLiteral("DelkaCesty"), 0);
    WriteFloat(QStringLiteral("*MaxDelka*"), 0);
    WriteFloat(QStringLiteral("*MinSirka*"), 0);
    WriteStr(QStringLiteral("*Vyhovuje*"), QStringLiteral("ne!"));
    WriteStr(QStringLiteral("*Error*"), QString());

    E1 = ReadInteger(QStringLiteral("PocOsobSamPoh"));
    E2 = ReadInteger(QStringLiteral("PocOsobOmPoh"));
    E3 = ReadInteger(QStringLiteral("PocOsobNepoh"));
    InitS1S2S3();
    if (PocetOsob() == 0)
        Error(QStringLiteral("Není zadán počet osob na únikové cestě"));

    // The minimums start at 1e100 so that the first section replaces them. Sections 1,1 m and 0,9
    // m wide leave skSirkaCesty at 0,9 and, with units rounded down to 2 and 1,5, skPocetPruhu at
    // 1,5. A route without sections keeps the start values.
    MinSirkaCesty = skSirkaCesty = MinPocetPruhu = skPocetPruhu = 1e100;
    SkDelkaCesty = MezDelkaCesty = Tu = 0;
    SkDelkaCesty = DelkaCesty();
    for (int i = 0; i < PocetUseku(); ++i) {
        tUsekCesty *u = rUsek(i);
        if (!u)
            continue;
        // The section must be calculated before its members are read. The base section sets
        // SirkaCesty and Usk but not Upoz and Tu, which come from an override.
        u->Vypocet();
        skSirkaCesty = qMin(skSirkaCesty, u->SirkaCesty);
        skPocetPruhu = qMin(skPocetPruhu, u->Usk);
        MinPocetPruhu = qMin(MinPocetPruhu, u->Upoz);
        Tu += u->Tu;
    }
    MinSirkaCesty = SirkaPruhu(MinPocetPruhu);
}

// An error of the route takes precedence; otherwise the text is that of the section selected in
// the list, empty when none is selected.
QString tCesta::GetResult()
{
    if (!ErrorStr().isEmpty())
        return ErrorStr();
    tPol *u = SelectedPol(Polozky.get());
    return u ? u->GetResult() : QString();
}

// --- tUsekCesty ------------------------------------------------------------------------

tUsekCesty::tUsekCesty(const QString &iName, const QString &iID, tDataFile *iData,
                       const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl)
    : tPolozka(iName, iID, iData, iPrintObjects, iVarianta, iCtrl)
{
}

tCesta *tUsekCesty::Cesta() const
{
    return qobject_cast<tCesta *>(Varianta);
}

void tUsekCesty::Show()
{
    tPolozka::Show();
    // tCesta::Read hides this panel for a route without sections, so showing a section has to turn
    // it on again.
    if (tCesta *c = Cesta())
        if (IVypocet *w = c->Okno())
            if (QObject *p = ViewOf(w).pnCesta())
                ViewOf(w).SetVisible(p, true);
}

void tUsekCesty::Vypocet()
{
    tPol::Vypocet();
    WriteFloat(QStringLiteral("*MaxDelka*"), 0);
    WriteFloat(QStringLiteral("*MinSirka*"), 0);
    WriteStr(QStringLiteral("*Vyhovuje*"), QStringLiteral("ne"));
    SklonSchodu = ReadFloat(QStringLiteral("SklonSchodu"));
    SirkaCesty = ReadFloat(QStringLiteral("SirkaCesty"));
    if (ReadFloat(QStringLiteral("DelkaCesty")) == 0)
        Error(Format(QStringLiteral("Není zadaná délka úseku únikové cesty (%s)"), {Name}));
    if (SirkaCesty == 0)
        Error(Format(QStringLiteral("Není zadaná šířka únikové cesty (%s)"), {Name}));
    UnikPo = ReadInteger(QStringLiteral("UnikPo"));
    Usk = SirkaCesty / 0.55;
    // Under ČSN 73 0834 widths above two and a half units count in full.
    tUsek *usek = Cesta() ? Cesta()->Usek : (Varianta ? Varianta->Usek : nullptr);
    // With Norma 342 or 344, a width of 2 m stays at 3,636 units; under the others it is floored
    // to 3,5. At 2,5 units or less both are floored: 1 m gives 1,818 and counts as 1,5.
    const bool norma34 = usek && (usek->Norma == 342 || usek->Norma == 344);
    // A width of whole units divides to just below them in binary (1,65 m /
    // 0,55 m gives 2,9999…); the quotient is floored as its text reads, or
    // 1,65 m would count as 2,5 units.
    if (!(norma34 && Usk > 2.5))
        Usk = FloorHalf(StrToFloatDef(FloatToStr(Usk), Usk));
    // Widths from 0,8 m count as one and a half units although 0,8 / 0,55 = 1,4545 would be
    // floored to 1. The upper bound is 1,5 × 0,55 m, where the floor reaches 1,5 by itself.
    if (SirkaCesty >= 0.8 && SirkaCesty <= 0.825)
        Usk = 1.5;
}
