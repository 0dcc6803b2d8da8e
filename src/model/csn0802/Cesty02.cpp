/*
 * Computes escape routes after ČSN 73 0802: the limit length, the strips needed and the escape
 * time, with extra rules for assembly spaces. A route first checks its inputs and the assembly
 * space, then takes the smoke time from the compartment, runs the base calculation, fixes the
 * limit length, and finally recalculates its sections so that they save the final values. Sections
 * reach the route through Varianta and read its person counts, the factors S1 to S3 and its
 * assembly-space state, so these must be set first. Errors are stored as text and make the verdict
 * negative.
 */
#include "csn0802/Cesty02.h"

#include "Common.h"
#include "Errors.h"
#include "Numbers.h"
#include "items/Seznam.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky02.h"
#include "usek/Usek.h"

#include <algorithm>
#include <cmath>

namespace {

template <class T>
const T &tabulka(const T *t)
{
    return NactenaTabulka(t, 802);
}

tUsek &usekOf(tUsek *u)
{
    // A detached route gives a readable error here instead of a null dereference in the callers.
    if (!u)
        throw Exception(QStringLiteral("Úniková cesta nepatří žádnému požárnímu úseku"));
    return *u;
}

} // namespace

// --- tVarCesty02 -----------------------------------------------------------------------

bool tVarCesty02::Tisknout()
{
    // ČSN 73 0802 has no partly protected route; only a change of building
    // computes one, after the other family.
    const bool norma34 = Usek && Usek->Norma34();
    return tVarCesty::Tisknout() && !(TypCesty() == 2 && !norma34);
}

tPol *tVarCesty02::CreatePol(const QString &iName)
{
    // Without a window the route still gets created, with no print descriptor and no controls.
    IVypocet *w = Okno();
    return NewPol<tCesta02>(iName, QStringLiteral("\\Cesta"), Data, w ? w->PrintCesta() : nullptr, this,
                            w ? QList<QObject *>{ViewOf(w).pnUnikCesta(), ViewOf(w).pcCestyExt()} : QList<QObject *>{});
}

// --- tCesta02 --------------------------------------------------------------------------

tPol *tCesta02::CreatePol(const QString &iName)
{
    IVypocet *w = Okno();
    return NewPol<tUsekCesty02>(iName, QStringLiteral("\\Úsek cesty"), Data, w ? w->PrintUsekCesty() : nullptr,
                                this, w ? QList<QObject *>{ViewOf(w).pnCesta()} : QList<QObject *>{});
}

bool tCesta02::KontrolovatMezniDelku()
{
    // Types 4 and above have no limit length.
    return TypCesty() < 4;
}

bool tCesta02::JeShrPr()
{
    return CSN31 && SHk > 1;
}

double tCesta02::A()
{
    // Outside a gallery the value always comes from the compartment: Au when zAu is set, otherwise
    // a.
    if (ReadInteger(QStringLiteral("TypPavlace")) == 0) {
        tUsek &u = usekOf(Usek);
        return u.ReadBool(QStringLiteral("zAu")) ? u.ReadFloat(QStringLiteral("Au"))
                                                  : u.ReadFloat(QStringLiteral("a"));
    }
    // A gallery's a "z výpočtu" is the compartment's, whatever the route
    // stored when the box was last unticked.
    if (ReadBool(QStringLiteral("AzVypoctu")))
        return usekOf(Usek).ReadFloat(QStringLiteral("a"));
    return ReadFloat(QStringLiteral("A"));
}

bool tCesta02::MaleA()
{
    const long double a = usekOf(Usek).ReadFloat(QStringLiteral("a"));
    // Compared in long double: where that type is wider than double, a 1.1 held as a double lies
    // slightly above 1.1L and doesn't count as small.
    return a <= 1.1L;
}

int tCesta02::OsobyVarianty()
{
    // The assembly space is judged by the persons of the whole variant; the route's own count
    // serves only when the parent is not a tVarCesty.
    auto *v = qobject_cast<tVarCesty *>(Varianta);
    return v ? v->PocetOsob() : PocetOsob();
}

int tCesta02::PocetCest()
{
    // Gallery type 1 decides by the tick box alone; type 2 uses the base count but replaces zero
    // or less by 2.
    switch (ReadInteger(QStringLiteral("TypPavlace"))) {
    case 1:
        return ReadBool(QStringLiteral("Unik2")) ? 2 : 1;
    case 2: {
        const int n = tCesta::PocetCest();
        return n > 0 ? n : 2;
    }
    default:
        return tCesta::PocetCest();
    }
}

void tCesta02::InitS1S2S3()
{
    auto set = [this](double s1, double s2, double s3) {
        S1 = s1;
        S2 = s2;
        S3 = s3;
    };
    // Tested before Soucasny, so an unprotected route keeps 1.0, 1.5 and 2.0 even when both
    // conditions hold.
    if (Nechranena()) {
        set(1.0, 1.5, 2.0);
        return;
    }
    if (Soucasny()) {
        set(1.0, 1.4, 1.8);
        return;
    }
    switch (TypCesty()) {
    case 3:
        set(0.8, 1.2, 1.4);
        break;
    case 4:
        set(0.7, 1.1, 1.3);
        break;
    case 5:
        set(0.6, 1.0, 1.2);
        break;
    default:
        break;
    }
}

double tCesta02::MezDelka()
{
    tUsek &u = usekOf(Usek);
    const int podzemi = u.ReadInteger(QStringLiteral("Podzemi"));
    const double hpu = u.ReadFloat(QStringLiteral("hpu"));
    const bool viceCest = PocetCest() > 1;

    // The length is built in three stages: base value, extensions, cap. The single-direction
    // gallery with VsechnySHZ takes a fixed 20 and so bypasses the table.
    double r;
    if (TypCesty() >= 2)
        r = 120;
    else if (ReadInteger(QStringLiteral("TypPavlace")) == 1 && ReadBool(QStringLiteral("Unik1"))
             && ReadBool(QStringLiteral("VsechnySHZ")))
        r = 20;
    else
        r = tabulka(gTabulkaMezCesta).MezDelka(A(), viceCest, podzemi > 0 || hpu > 45);

    // The gain is limited to half: Cu 0.8 multiplies by 1.25, while Cu 0.5 would give 2 and is
    // held at 1.5. Requiring cu > 0 also prevents a division by zero.
    const double cu = u.ReadFloat(QStringLiteral("Cu"));
    const int cx = u.ReadInteger(QStringLiteral("Cx"));
    if (ReadBool(QStringLiteral("ProdlouzeniA")) && cu > 0 && u.ReadBool(QStringLiteral("CzTab"))
        && (cx == 0 || cx == 7))
        r *= std::min(1 / cu, 1.5);
    // The remaining extensions need a small a, and their order matters: 20 with B and then 10
    // added by C gives 40, not 45. D multiplies the sum after C.
    const bool maleA = MaleA();
    if (ReadBool(QStringLiteral("ProdlouzeniB")) && maleA)
        r *= 1.5;
    if (ReadBool(QStringLiteral("ProdlouzeniC")) && maleA
        && (ReadBool(QStringLiteral("NeSousedniRiziko")) || viceCest))
        r += ReadFloat(QStringLiteral("SousedniUsek"));
    if (ReadBool(QStringLiteral("ProdlouzeniD")) && maleA && ReadInteger(QStringLiteral("PocOsobSamPoh")) <= 10)
        r *= 1.5;

    // The cap applies last, to every route type: above ground with hpu up to 45, a base of 120
    // falls to 75 for one route but stays 120 for two.
    double cap;
    if (podzemi != 0)
        cap = viceCest ? 75 : 45;
    else if (hpu <= 45)
        cap = viceCest ? 150 : 75;
    else
        cap = viceCest ? 75 : 45;
    return std::min(r, cap);
}

void tCesta02::shromazdovaciProstor()
{
    auto *v = qobject_cast<tVarCesty *>(Varianta);
    // Set on each run, so an earlier assembly-space state can't survive a change of the variant.
    CSN31 = v && v->ReadBool(QStringLiteral("CSN31"));
    if (CSN31) {
        tUsek &u = usekOf(Usek);
        const int podzemi = u.ReadInteger(QStringLiteral("Podzemi"));
        // Below ground the storey number itself selects the VP class; above ground height does: 9
        // gives 1, 30 gives 2, and more gives 3.
        if (podzemi != 0) {
            VP = podzemi;
        } else {
            const double hpu = u.ReadFloat(QStringLiteral("Hpu"));
            VP = hpu <= 9 ? 1 : hpu <= 30 ? 2 : 3;
        }
        const QString text = RemoveBlanks(v->ReadStr(Format(QStringLiteral("shr.VP%d"), {VP}), QString()));
        if (text.isEmpty())
            Error(QStringLiteral("Není zadán shromážďovací prostor!"));
        if (!TryStrToFloat(text, VPx))
            Error(Format(QStringLiteral("'%s' není platné reálné číslo"), {text}));
        // Must come before the division below, where 300 persons over a VPx of 200 make SHk 1.5.
        if (VPx == 0)
            Error(Format(QStringLiteral("Vybraný shromážďovací prostor VP%d nejde použít!"), {VP}));
        SHk = OsobyVarianty() / VPx;
        if (VP == 2 && SHk > 4)
            Error(QStringLiteral("Pro VP2 je maximální hodnota SP=4!"));
        if (VP == 3 && SHk > 3)
            Error(QStringLiteral("Pro VP3 je maximální hodnota SP=3!"));
        // Required routes grow with SHk: 2 needs two, 3.5 needs three, 5 needs four and 7 needs
        // five. The demand applies only above 1, when the space counts as an assembly space.
        const int potreba = SHk <= 2 ? 2 : SHk <= 4 ? 3 : SHk <= 6 ? 4 : 5;
        if (SHk > 1 && PocetCest() < potreba)
            Error(Format(QStringLiteral("Ze shromažďovacího prostoru SP=%n musí být minimálně %d cesty!"),
                         {SHk, potreba}));
    }
    // Written also when the variant stops being an assembly space, so that
    // its print loses the remark.
    if (v)
        v->WriteBool(QStringLiteral("*CSN31*"), JeShrPr());
}

void tCesta02::vypocetCesty()
{
    if (Nechranena()) {
        if (ReadInteger(QStringLiteral("TypPavlace")) == 1 && ReadBool(QStringLiteral("Unik1"))
            && !ReadBool(QStringLiteral("VsechnySHZ")))
            Error(QStringLiteral("Pro jeden směr úniku z pavlače musí být ve všech okolních PU SHZ (viz. 9.4.13 a2)"));
        // Both sides are rounded alike, so an a that displays as 1.3 passes despite a tiny binary
        // excess. Ten persons are still allowed.
        if (PocetCest() == 1 && RoundByFormat(A()) > RoundByFormat(1.3) && PocetOsob() > 10)
            Error(QStringLiteral("Nelze použít jedna nechráněna UC (viz. pozn.1 v tabulce 19)"));
    }
    // Has to run before the smoke time is adjusted, because JeShrPr depends on the CSN31 and SHk
    // set there.
    shromazdovaciProstor();

    tUsek &u = usekOf(Usek);
    Te = u.ReadFloat(QStringLiteral("*TeUsek*"));
    // Zero means the compartment has no smoke time yet, so its calculation is run for the route
    // and the value read again.
    if (Te == 0) {
        VypocetUsekuProCestu(u);
        Te = u.ReadFloat(QStringLiteral("*TeUsek*"));
    }
    // An assembly space works with the smoke time freed of the factor c; a zero c leaves it
    // unchanged.
    if (JeShrPr() && u.c != 0)
        Te = Te / u.c;

    tCesta::Vypocet();
    // A section that failed leaves its route without a verdict.
    for (int i = 0; i < PocetUseku(); ++i)
        if (tUsekCesty *s = rUsek(i); s && !s->ErrorStr().isEmpty())
            throw EAbort(s->ErrorStr());

    if (Tu > 4 && TypCesty() == 3)
        Error(QStringLiteral("Nevyhovuje čas úniku na CHÚC A!"));
    // Must be set before OkVypocet is asked below, since the verdict compares it with
    // SkDelkaCesty.
    MezDelkaCesty = RoundByFormat(MezDelka());

    WriteFloat(QStringLiteral("SirkaCesty"), skSirkaCesty);
    WriteFloat(QStringLiteral("DelkaCesty"), SkDelkaCesty);
    // NoValue is stored where the limit doesn't apply, so a limit from an earlier route type can't
    // remain.
    WriteFloat(QStringLiteral("*MaxDelka*"), KontrolovatMezniDelku() ? MezDelkaCesty : NoValue);
    WriteFloat(QStringLiteral("*MinSirka*"), MinSirkaCesty);
    WriteStr(QStringLiteral("*Vyhovuje*"), OkVypocet() ? QStringLiteral("ano") : QStringLiteral("ne!"));

    // The sections' saved values use the route's final time and limit length.
    for (int i = 0; i < PocetUseku(); ++i)
        if (tUsekCesty *s = rUsek(i))
            s->Vypocet();
}

void tCesta02::Vypocet()
{
    // The verdict is normally written inside vypocetCesty; a failure may skip that write, so it is
    // replaced here by a negative one with the error text.
    if (!CalculateStoringError(this, [this] { vypocetCesty(); })) {
        WriteStr(QStringLiteral("*Vyhovuje*"), QStringLiteral("ne!"));
        WriteStr(QStringLiteral("*Error*"), ErrorStr());
    }
}

bool tCesta02::OkVypocet()
{
    // A route without persons fails, while one with persons but no sections passes.
    if (!tCesta::OkVypocet() || PocetOsob() == 0)
        return false;
    if (PocetUseku() == 0)
        return true;
    bool ok = MinPocetPruhu <= skPocetPruhu;
    if (KontrolovatMezniDelku())
        ok = ok && MezDelkaCesty >= SkDelkaCesty;
    return ok;
}

QString tCesta02::GetResult()
{
    if (TypCesty() == 2 && !(Usek && Usek->Norma34()))
        return QStringLiteral("ČSN 73 0802 neobsahuje tento typ cesty");
    return tCesta::GetResult();
}

// --- tUsekCesty02 ----------------------------------------------------------------------

tCesta02 *tUsekCesty02::Cesta02() const
{
    return qobject_cast<tCesta02 *>(Varianta);
}

void tUsekCesty02::Vypocet()
{
    tCesta02 *c = Cesta02();
    // Type 2 is left alone because this standard has no values for it; its type must not reach the
    // table index used further on.
    if (!c || !c->Polozky || c->TypCesty() == 2)
        return;
    CalculateStoringError(this, [this, c] { vypocetUseku(c); });
}

void tUsekCesty02::vypocetUseku(tCesta02 *c)
{
    tUsekCesty::Vypocet();
    // The way of escape picks a row of the strip table.
    OverRozsah(UnikPo, 0, 2, QStringLiteral("Únik po"));

    // Weighted number of persons: E1 to E3 of 40, 10 and 2 with factors 1.0, 1.5 and 2.0 give 59.
    const double E = c->E1 * c->S1 + c->E2 * c->S2 + c->E3 * c->S3;
    // vu divides the length and u the persons in the time formula; these defaults hold for UnikPo
    // 0, and the two other ways are slower.
    double vu = 35;
    double u = 50;
    if (UnikPo == 1) {
        vu = 30;
        u = 40;
    } else if (UnikPo == 2) {
        vu = 25;
        u = 30;
    }
    // Options 1 and 2 scale the flow u here and the strip capacity K below by the same factor,
    // keeping time and width consistent. Option 3 cuts only vu.
    const int zmena = c->ReadInteger(QStringLiteral("ZmenitO25"));
    if (c->Nechranena()) {
        if (zmena == 1)
            u *= 0.75;
        else if (zmena == 2)
            u *= 1.25;
        else if (zmena == 3)
            vu /= 3;
    }

    if (c->Nechranena()) {
        K = tabulka(gTabulkaK).Nechranena(c->A(), c->PocetCest() > 1, UnikPo);
        if (zmena == 1)
            K *= 0.75;
        else if (zmena == 2)
            K *= 1.25;
    } else {
        // Types 3, 4 and 5 become table indexes 0, 1 and 2.
        K = tabulka(gTabulkaK).Chranena(c->ReadInteger(QStringLiteral("SPB")), c->TypCesty() - 3, UnikPo);
    }

    // Steep stairs carry fewer persons: a quarter above 60°, else 1,5 % less
    // for each full half degree above 35°.
    if (UnikPo > 0) {
        if (SklonSchodu > 60) {
            K *= 0.25;
        } else if (SklonSchodu > 35) {
            // Counts whole half degrees: 36.3° gives 2 and a factor of 0.97, and 40° gives 10 and
            // 0.85. At 60° the factor reaches 0.25, which meets the fixed value above it without a
            // jump.
            const int t = int(std::trunc(2 * std::abs(35 - SklonSchodu)));
            K *= (100 - 3.0 * t / 2) / 100;
        }
    }

    // A zero K is kept out of the division by taking one strip; OkVypocet later rejects the
    // section for that K. The need never drops below one strip.
    Upoz = K != 0 ? E / K : 1;
    Upoz = Upoz >= 1 ? CeilHalf(Upoz) : 1;

    const bool shr = c->JeShrPr();
    if (shr) {
        // An assembly space demands at least two strips, and a wider way counts as six at most.
        if (Usk <= 6)
            Upoz = std::max(Upoz, 2.0);
        else
            Usk = 6;
    }
    // Usk is a divisor in the time formula, so zero must be caught before it.
    if (Usk == 0)
        Error(QStringLiteral("Není k dispozici žádný únikový pruh"));

    const double f = shr ? 0.5 : 0.75;
    // Walking time plus passing time: length 35, vu 35, E 50, u 50 and one strip give 0.75 + 1 =
    // 1.75, or 1.5 in an assembly space.
    Tu = f * ReadFloat(QStringLiteral("DelkaCesty")) / vu + E / (u * Usk);
    SaveVypocet();
}

void tUsekCesty02::SaveVypocet()
{
    tUsekCesty::SaveVypocet();
    tCesta02 *c = Cesta02();
    if (!c)
        return;
    WriteFloat(QStringLiteral("*te*"), c->Te);
    WriteFloat(QStringLiteral("*tu*"), Tu);
    WriteFloat(QStringLiteral("*MaxDelka*"), c->MezDelka());
    WriteFloat(QStringLiteral("*MinSirka*"), SirkaPruhu(Upoz));
    // The saved verdict covers width alone; OkVypocet also judges K and the length.
    WriteStr(QStringLiteral("*Vyhovuje*"), Usk >= Upoz ? QStringLiteral("ano") : QStringLiteral("ne!"));
}

bool tUsekCesty02::OkVypocet()
{
    tCesta02 *c = Cesta02();
    if (!c || !tUsekCesty::OkVypocet())
        return false;
    if (K <= 0 || Upoz > Usk)
        return false;
    try {
        // The huge number stands for no limit, so the length test passes for types 4 and above.
        const double mez = c->KontrolovatMezniDelku() ? c->MezDelka() : 2147483647.0;
        return c->DelkaCesty() <= mez;
    } catch (const Exception &) {
        // If the limit or length can't be determined, the section counts as failing and the
        // exception doesn't leave the query.
        return false;
    }
}

QString tUsekCesty02::GetResult()
{
    // A stored error replaces the whole summary, because the values below may date from an
    // incomplete run.
    if (!ErrorStr().isEmpty())
        return ErrorStr();
    tCesta02 *c = Cesta02();
    if (!c)
        return QString();
    try {
        tUsek &usek = usekOf(c->Usek);
        const double sirka = SirkaPruhu(Upoz);
        QString s = c->KontrolovatMezniDelku()
                        ? Format(QStringLiteral("Max.délka = %n m. Min.šířka = %n m."), {c->MezDelka(), sirka})
                        : Format(QStringLiteral("Min.šířka = %n m."), {sirka});
        const bool pocitatTu = usek.ReadBool(QStringLiteral("PocitatTu"));
        if (pocitatTu)
            s += Format(QStringLiteral(" Pravd.doba evak. tu = %n min. Čas zakouř. te = %n."), {c->Tu, c->Te});
        // The compartment's calculation turns a smoke-logging time shorter
        // than the escape time into its own error; the route only says so.
        const double teUseku = usek.ReadFloat(QStringLiteral("*TeUsek*"));
        // A zero smoke time means none is known and gives no warning; 2 against an escape time of
        // 3 does, unless Cx is 7.
        const bool nutnoSOZb = pocitatTu && teUseku < c->Tu && teUseku != 0;
        if (nutnoSOZb && usek.ReadInteger(QStringLiteral("Cx")) != 7)
            s += QStringLiteral(" Nutné ZOKT!");
        if (c->CSN31) {
            if (c->SHk > 1)
                s += Format(QStringLiteral(" %d/%0.0n=%n SP (VP%d)"), {c->OsobyVarianty(), c->VPx, c->SHk, c->VP});
            else
                s += QStringLiteral(" Není shromažďovací prostor dle ČSN 730831.");
        }
        return s;
    } catch (const Exception &e) {
        // A failure while composing the text becomes the result itself, so displaying a section
        // doesn't throw.
        return e.message();
    }
}
