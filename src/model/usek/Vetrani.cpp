/*
 * Computes and prints smoke venting on three levels: a variant holds smoke sections, and a section
 * holds its floor parts. Recomputing a part passes on to its section, which sums the areas of the
 * parts, checks the shared inputs and takes one of two calculations by the TypVetrani of the
 * variant. The outcome stays in the fields of the section, where GetResult reads it, so Vypocet
 * has to run first. The variant's ShortPrint therefore recomputes a section before printing its
 * inputs, parts and results. An item with an error text shows that text in place of its result.
 */
#include "usek/Vetrani.h"

#include "Common.h"
#include "Errors.h"
#include "Format.h"
#include "items/Seznam.h"
#include "tables/Tabulky02.h"
#include "usek/Usek.h"
#include "usek/VariantyTisk.h"

#include <cmath>
#include <limits>

namespace {

// Names of inputs compared in upper case against a list between semicolons.
bool vSeznamu(const QString &name, const QString &list)
{
    // Without this return an empty list would become ";;" and match an empty name.
    if (list.isEmpty())
        return false;
    // The semicolons around both strings make whole names match: "Z" is found in
    // "SprivodKor;Z;kCv" but not inside a longer name that contains the letter.
    return (u';' + list.toUpper() + u';').contains(u';' + name.toUpper() + u';');
}

double R(double x)
{
    // Many limit checks below compare values rounded this way, so a difference smaller than the
    // rounding step does not decide them.
    return RoundByFormat(x);
}

// A look-up outside a shipped table gives no value; that must not become an area.
double checkedAlfa(tPol *pol, double v)
{
    if (IsNoValue(v) || !std::isfinite(v))
        pol->Error(QStringLiteral("Hodnota alfa je mimo rozsah tabulky"));
    return v;
}

} // namespace

int SkupinaDimenzovani(int DobaRozvoje, int RychlostPozaru)
{
    // Rows follow the development time, columns the spread rate. The group is the sum of both
    // indexes plus 1, held at 5: indexes 1 and 2 give 4, indexes 3 and 2 give 5. The 0 returned
    // for bad indexes is no group, and vypocetDin reports it as missing input.
    static const int table[5][3] = {{1, 2, 3}, {2, 3, 4}, {3, 4, 5}, {4, 5, 5}, {5, 5, 5}};
    if (DobaRozvoje < 0 || DobaRozvoje > 4 || RychlostPozaru < 0 || RychlostPozaru > 2)
        return 0;
    return table[DobaRozvoje][RychlostPozaru];
}

// --- tVarVetrani -----------------------------------------------------------------------

tVarVetrani::tVarVetrani(const QString &iName, const QString &iID, tDataFile *iData,
                         const tPrintObjects *iPrintObjects, tUsek *iUsek, const QList<QObject *> &iCtrl)
    : tVarianta(iName, iID, iData, iPrintObjects, iUsek, iCtrl)
{
}

// Null without a compartment. The callers then pass null or empty control lists, so items can be
// created without a window.
IVypocet *tVarVetrani::Okno()
{
    return Usek ? Usek->Owner : nullptr;
}

void tVarVetrani::Read()
{
    tVarianta::Read();
    if (IVypocet *w = Okno())
        if (QObject *p = ViewOf(w).pnVetrani())
            ViewOf(w).SetVisible(p, PocetVetrani() > 0);
}

// The variant has nothing to compute itself; the figures belong to its smoke sections.
void tVarVetrani::Vypocet() {}

QString tVarVetrani::GetResult()
{
    return QString();
}

bool tVarVetrani::Tisknout()
{
    return true;
}

tSeznam2 *tVarVetrani::CreateSeznam()
{
    IVypocet *w = Okno();
    // The list keeps a function that captures this, so it must not create items after the variant
    // is gone.
    return new tSeznam2(Section(), QStringLiteral("Větrání"), QStringLiteral("Odvětrání"), Data,
                        [this](const QString &n) { return CreatePol(n); }, w ? ViewOf(w).lbVetrani() : nullptr);
}

tPol *tVarVetrani::CreatePol(const QString &iName)
{
    IVypocet *w = Okno();
    return NewPol<tVetrani>(iName, QStringLiteral("\\Větrání"), Data, w ? w->PrintVetrani() : nullptr, this,
                            w ? QList<QObject *>{ViewOf(w).pnDataCelehoKU(), ViewOf(w).pcVetrani()} : QList<QObject *>{});
}

tVetrani *tVarVetrani::rVetrani(int I)
{
    return Polozky ? qobject_cast<tVetrani *>(Polozky->rPol(I)) : nullptr;
}

int tVarVetrani::PocetVetrani()
{
    return Polozky ? Polozky->Count() : 0;
}

void tVarVetrani::BeginShortPrint(tTisk *Prn)
{
    SetPrintTabs(Prn);
}

void tVarVetrani::ShortPrint(tTisk *Prn)
{
    const int typ = ReadInteger(QStringLiteral("TypVetrani"));
    QString excluded;
    // Hides the inputs that have no place in the chosen type of venting. For a type other than 0
    // and 1 nothing is hidden.
    if (typ == 0)
        excluded = QStringLiteral("<Alfa>;Dcku;LCKU;TypVypoctu;SkupinaRizika;MaxVyskaSkl;SkupinaUzivani");
    else if (typ == 1)
        excluded = QStringLiteral("SprivodKor;Z;kCv;kCz;HschCKU;din_DobaRozvoje;din_RychlostPozaru;UhelStrechy");

    if (PrintObjects && PrintObjects->Count() > 0) {
        const tPrintObj *po = PrintObjects->Items(0);
        const QString value = po->Value(this, QString());
        if (!value.isEmpty())
            Prn->AddLine(Format(QStringLiteral("^1^K%s\t%s^N^L"), {po->LongPopis, value}));
    }
    // An error of the variant ends its print, while an error of one section below is printed and
    // the next section follows.
    if (!ErrorStr().isEmpty()) {
        Prn->AddLine(QStringLiteral("^E") + ErrorStr());
        return;
    }
    for (int s = 0; s < PocetVetrani(); ++s) {
        tVetrani *ku = rVetrani(s);
        if (!ku)
            continue;
        VypocetProTisk(ku);
        if (!ku->ErrorStr().isEmpty()) {
            Prn->AddLine(QStringLiteral("^E") + ku->ErrorStr());
            continue;
        }
        QString excluded2;
        // Type 1 hides one more group of inputs by TypVypoctu: the use group when it is not 0, the
        // storage height and risk group when it is 0.
        if (typ == 1)
            excluded2 = ku->ReadInteger(QStringLiteral("TypVypoctu")) != 0 ? QStringLiteral(";SkupinaUzivani;")
                                                                            : QStringLiteral(";MaxVyskaSkl;SkupinaRizika;");
        const tPrintObjects *PO = ku->PrintObjects;
        const int count = PO ? PO->Count() : 0;
        const auto printOne = [&](int i) {
            const tPrintObj *po = PO->Items(i);
            if (po->LongPopis.isEmpty() || vSeznamu(po->Name, excluded) || vSeznamu(po->Name, excluded2))
                return;
            const QString value = po->Value(ku, QString());
            if (value.isEmpty())
                return;
            // Descriptor 0 holds the name of the section and gets a fixed label instead of its own
            // caption.
            if (i == 0)
                Prn->AddLine(QStringLiteral("^NNázev kouřového úseku\t^B") + value);
            else
                Prn->AddLine(ku->FormatPrint(po->LongPopis, value, po->Rozmer));
        };
        // The descriptor named "-" divides inputs from results. This loop stops at it, the parts
        // are printed next, and the later loop steps over it with ++i. Without a "-" the first
        // loop runs to the end and nothing is left for the results.
        int i = 0;
        for (; i < count && PO->Items(i)->Name != QLatin1String("-"); ++i)
            printOne(i);

        for (int p = 0; p < ku->PocetPloch(); ++p) {
            tPlochaKU *plocha = ku->rPlocha(p);
            const tPrintObjects *PP = plocha ? plocha->PrintObjects : nullptr;
            if (!PP)
                continue;
            QString name;
            int taken = 0;
            // Takes up to three descriptors that are not hidden. The first gives the part's name
            // and prints nothing; the next two print a line each, with that name added to the
            // caption. Hidden ones do not count towards the three.
            for (int j = 0; j < PP->Count() && taken < 3; ++j) {
                const tPrintObj *po = PP->Items(j);
                if (po->LongPopis.isEmpty() || vSeznamu(po->Name, excluded))
                    continue;
                const QString value = po->Value(plocha, QString());
                if (taken == 0)
                    name = value;
                else
                    Prn->AddLine(plocha->FormatPrint(po->ShortPopis + u' ' + name, value, po->Rozmer));
                ++taken;
            }
        }

        Prn->AddLine(QStringLiteral("^1^KVýsledky výpočtu"));
        for (++i; i < count; ++i)
            printOne(i);
        Prn->AddLine(QString());
    }
}

// --- tVetrani --------------------------------------------------------------------------

tVetrani::tVetrani(const QString &iName, const QString &iID, tDataFile *iData,
                   const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl)
    : tVarianta(iName, iID, iData, iPrintObjects, iVarianta ? iVarianta->Usek : nullptr, iCtrl),
      Varianta(iVarianta)
{
}

IVypocet *tVetrani::Okno()
{
    return Usek ? Usek->Owner : nullptr;
}

void tVetrani::SetVerze(int Value)
{
    fVerze = Value;
    // From version 2 on the data section is keyed by the GUID, up to version 1 by the name. The
    // version therefore decides where the stored inputs are looked up.
    SetSection({Varianta ? Varianta->Path() : QString(), Value > 1 ? GUID() : Name});
}

tSeznam2 *tVetrani::CreateSeznam()
{
    IVypocet *w = Okno();
    return new tSeznam2(Section(), QStringLiteral("PlochyKu"), QStringLiteral("PlochaKU"), Data,
                        [this](const QString &n) { return CreatePol(n); }, w ? ViewOf(w).lbPlochyKU() : nullptr);
}

tPol *tVetrani::CreatePol(const QString &iName)
{
    IVypocet *w = Okno();
    // Passing this as the owner is what lets the part find its section again through KU().
    return NewPol<tPlochaKU>(iName, QStringLiteral("\\Plocha kouř.úseku"), Data,
                             w ? w->PrintPlochaKu() : nullptr, this,
                             w ? QList<QObject *>{ViewOf(w).pnDataPlochyKU()} : QList<QObject *>{});
}

void tVetrani::Show()
{
    tVarianta::Show();
    if (IVypocet *w = Okno())
        if (QObject *p = ViewOf(w).pcVetrani())
            ViewOf(w).SetVisible(p, true);
}

int tVetrani::TypVetrani()
{
    // The type is an input of the variant, shared by its sections. A section without a variant
    // counts as type 0.
    return Varianta ? Varianta->ReadInteger(QStringLiteral("TypVetrani")) : 0;
}

tPlochaKU *tVetrani::rPlocha(int I)
{
    return Polozky ? qobject_cast<tPlochaKU *>(Polozky->rPol(I)) : nullptr;
}

int tVetrani::PocetPloch()
{
    return Polozky ? Polozky->Count() : 0;
}

bool tVetrani::OkVypocet()
{
    // A section can be computed when its variant allows it and its own check in tPol passes.
    return (!Varianta || Varianta->OkVypocet()) && tPol::OkVypocet();
}

void tVetrani::Vypocet()
{
    tPol::Vypocet();
    CalculateStoringError(this, [this] {
        // The sum starts again on each run. Vypocet is called for every change of a part and for
        // every print, and the areas would otherwise pile up.
        Sku = 0;
        for (int i = 0; i < PocetPloch(); ++i) {
            tPlochaKU *p = rPlocha(i);
            if (!p)
                continue;
            Sku += p->ReadFloat(QStringLiteral("Scku"));
            // Errors about a single part are raised on that part, so its own text names the cause;
            // the checks after the loop belong to the section. The area limit of 1600 applies to
            // type 1 alone.
            if (R(p->ReadFloat(QStringLiteral("Lcku"))) > 60)
                p->Error(QStringLiteral("Délka kouřového úseku nesmí překročit 60 m"));
            if (TypVetrani() == 1 && R(p->ReadFloat(QStringLiteral("Scku"))) > 1600)
                p->Error(QStringLiteral("Maximimální velikost kouřové sekce je 1600 m2"));
        }
        const double Hcku = ReadFloat(QStringLiteral("Hcku"));
        const double Dcku = ReadFloat(QStringLiteral("Dcku"));
        if (R(Hcku) < 2.5)
            Error(QStringLiteral("Výška musí být větší než 2.5m"));
        if (R(Dcku) < 2.5)
            Error(QStringLiteral("Výška pásma bez kouře musí být větší než 2.5m"));
        if (R(Hcku) <= R(Dcku))
            Error(QStringLiteral("Výška prostoru musí být větší, než výška pásma bez kouře"));
        // Tested before the calculations because vypocetNfs divides by Ct.
        if (R(ReadFloat(QStringLiteral("Ct"))) == 0)
            Error(QStringLiteral("Koeficient ct nesmí být nulový"));
        switch (TypVetrani()) {
        case 0:
            vypocetDin();
            break;
        case 1:
            vypocetNfs();
            break;
        default:
            break;
        }
        WriteResult(QStringLiteral("Sodvod"), Sodvod);
        WriteResult(QStringLiteral("Sprivod"), Sprivod);
        WriteResult(QStringLiteral("PocKlapek"), PocKlapek);
    });
}

void tVetrani::vypocetDin()
{
    const double h = ReadFloat(QStringLiteral("Hcku"));
    const double z = ReadFloat(QStringLiteral("Z"));
    const double d = h - z;
    const double hz = ReadFloat(QStringLiteral("HschCKU"));
    const double Sklapky = ReadFloat(QStringLiteral("Sklapky"));

    // The cap stays above the limit of 2600 tested further down, so an oversized section still
    // ends in that error.
    if (Sku > 3200)
        Sku = 3200;
    if (Sklapky > 9)
        Error(QStringLiteral("Maximální plocha klapky je 9 m2 (viz. čl. 7.2.2)"));
    if (h <= hz)
        Error(QStringLiteral("Výška kouřové zástěny nemůže být větší, než světlá výška"));

    // Req is the least height required of the smoke screen and starts at the entered height hz.
    // With h = 6 and z = 3 the difference d is 3, so a screen of 3.2 needs 3.5. With h = 8 and z =
    // 3, d is 5 and a screen of 2 needs 3. Req above hz means the screen is too low.
    double Req = hz;
    if (d >= 2.5 && d <= 4 && hz < z + 0.5)
        Req = z + 0.5;
    if (d > 4) {
        if (z > hz)
            Req = z;
        if (hz < 1)
            Req = 1;
    }
    dkor = d;

    Sk = SkupinaDimenzovani(ReadInteger(QStringLiteral("din_DobaRozvoje")),
                            ReadInteger(QStringLiteral("din_RychlostPozaru")));
    if (Sk == 0)
        Error(QStringLiteral("Není zadána doba rozvoje nebo rychlost šíření požáru"));
    // With DIN_SHZ set, groups 4 and 5 drop to 3. This has to happen before the table is read,
    // because the group selects the value there.
    if (ReadBool(QStringLiteral("DIN_SHZ")) && (Sk == 4 || Sk == 5))
        Sk = 3;

    if (!gTabAlfaDin)
        Error(QStringLiteral("Tabulka pro výpočet odvětrání není načtena"));
    Aw = checkedAlfa(this, gTabAlfaDin->Alfa(h, z, d, Sk));
    // Alfa keeps the value from the table; the minimum of 50 below changes Aw alone.
    Alfa = Aw;

    if (Req > hz) {
        auto *var = qobject_cast<tVarVetrani *>(Varianta);
        // An exception for low screens: a section under 1600, higher than 9, in group 5, with a
        // neighbouring section and DIN_OPEN set. The requirement falls to 1 and the area rises to
        // at least 50. With hz = 2 and a table value of 38 the error is dropped and 50 is used.
        // DIN_SHZ rules it out, since the group is then 3 at most.
        if (R(Sku) < 1600 && h > 9 && Sk > 4 && var && var->PocetVetrani() > 1
            && ReadBool(QStringLiteral("DIN_OPEN"))) {
            Req = 1;
            if (Aw < 50)
                Aw = 50;
        }
        if (Req > hz)
            Error(Format(QStringLiteral("Výška kouřové zástěny musí být minimálně %n m"), {Req}));
    }

    Sodvod = Aw;
    const double x = R(Sku);
    if (x > 2600)
        Error(QStringLiteral("Maximimální velikost kouřové sekce je 2600 m2"));
    // Above 1600 the area grows by a tenth for every started hundred, from 1.1 below 1700 to 1.9
    // below 2500, then 2.0. An area of 1750 gives 1.2, so 20 becomes 24; exactly 1700 already
    // belongs to the 1.2 step.
    if (x > 1600) {
        static const double limits[] = {1700, 1800, 1900, 2000, 2100, 2200, 2300, 2400, 2500};
        double factor = 2.0;
        for (int i = 0; i < 9; ++i)
            if (x < limits[i]) {
                factor = 1.1 + 0.1 * i;
                break;
            }
        Sodvod *= factor;
    }
    // One flap for every started 200 of floor area: 1300 gives 6.5 and so 7.
    MinPocKlapek = CeilInt(Sku / 200);

    const double Cprivod = ReadFloat(QStringLiteral("Cprivod"));
    // A supply coefficient under 1.5 enlarges the exhaust area first, and the supply is taken from
    // the enlarged value. With 1.2 and an area of 20 the exhaust is 30 and the supply 36. A
    // coefficient below 1 then fails the next test.
    if (Cprivod < 1.5)
        Sodvod *= 1.5;
    Sprivod = Cprivod * Sodvod;
    if (Sodvod > Sprivod)
        Error(Format(QStringLiteral("Plocha přívodu vzduchu (%n) musí být větší než plocha odvodu vzduchu (%n)."),
                     {Sprivod, Sodvod}));

    const double kCz = ReadFloat(QStringLiteral("kCz"));
    const double kCv = ReadFloat(QStringLiteral("kCv"));
    const double Ct = ReadFloat(QStringLiteral("Ct"));
    // The coefficients and the flap area are divisors, so a zero skips the block. An exhaust area
    // of 20 with kCz 0.6 and flaps of 2 gives 16.7 and so 17 flaps, which must not be fewer than
    // MinPocKlapek.
    if (kCz != 0 && kCv != 0 && Sklapky != 0 && Ct != 0) {
        SprivodKor = kCv == 1 ? Sprivod : Sprivod / kCv;
        SodvodKor = kCz == 1 ? Sodvod : Sodvod / kCz;
        PocKlapek = CeilInt(Sodvod / (kCz * Sklapky));
        if (PocKlapek < MinPocKlapek)
            Error(Format(QStringLiteral("Změňte plochu klapky! Norma požaduje větší počet klapek (%d<%d)"),
                         {PocKlapek, MinPocKlapek}));
        WriteResult(QStringLiteral("SprivodKor"), SprivodKor);
        WriteResult(QStringLiteral("SodvodKor"), SodvodKor);
        WriteResult(QStringLiteral("Alfa"), std::numeric_limits<double>::infinity());
    }
}

int tVetrani::skupinaSkladu()
{
    const int g = ReadInteger(QStringLiteral("SkupinaRizika"));
    // The first four risk choices give groups 1 to 4 directly, whatever the storage height.
    if (g >= 0 && g <= 3)
        return g + 1;
    struct Mez
    {
        double L;
        int Sk;
    };
    // Choices 4 to 7 each have a row of height limits with the group valid up to that height. The
    // limits must stay in ascending order, because the first one not exceeded wins: choice 5 with
    // a height of 5 passes over 3.0 and stops at 5.9, which gives group 4.
    static const QList<QList<Mez>> meze = {
        {{4.0, 3}, {7.6, 4}},
        {{3.0, 3}, {5.9, 4}, {7.5, 5}},
        {{2.1, 3}, {4.1, 4}, {5.2, 5}, {6.3, 6}, {7.7, 7}},
        {{1.2, 3}, {2.3, 4}, {3.0, 5}, {3.6, 6}, {4.4, 7}},
    };
    if (g < 4 || g > 7)
        Error(Format(QStringLiteral("Neznámá skupina rizika (%d)"), {g}));
    const double M = ReadFloat(QStringLiteral("MaxVyskaSkl"));
    const QList<Mez> &list = meze[g - 4];
    for (const Mez &m : list)
        if (R(M) <= R(m.L))
            return m.Sk;
    // Reached when the height exceeds the last limit of the row, for example 8 against 7.6 for
    // choice 4. There is no group to return, so the calculation is broken off.
    throw Exception(Format(QStringLiteral("Maximální skladová výška přesahuje povolený limit (%n>%n)"),
                           {M, list.last().L}));
}

void tVetrani::vypocetNfs()
{
    const double H = ReadFloat(QStringLiteral("Hcku"));
    double D = ReadFloat(QStringLiteral("Dcku"));
    if (ReadInteger(QStringLiteral("TypObjektu")) == 0) {
        Sk = ReadInteger(QStringLiteral("SkupinaUzivani")) + 1;
        // The height is raised to at least half the room for the look-up: H = 8 and D = 3 give 4.
        // The stored input Dcku stays as entered.
        if (D < H / 2)
            D = H / 2;
        if (!gTabAlfa1)
            Error(QStringLiteral("Tabulka pro výpočet odvětrání není načtena"));
        Alfa = checkedAlfa(this, gTabAlfa1->Alfa(H, D, Sk - 1));
    } else {
        Sk = skupinaSkladu();
        if (!gTabAlfa2)
            Error(QStringLiteral("Tabulka pro výpočet odvětrání není načtena"));
        // This table is read by H - D, while the other one is read by D itself. In both the group
        // counts from 1 and the index from 0.
        Alfa = checkedAlfa(this, gTabAlfa2->Alfa(H, H - D, Sk - 1));
    }
    // Alfa is a percentage of the floor area: 1200 with 1.5 gives an exhaust area of 18, and a
    // supply coefficient of 1.5 then gives 27.
    Sodvod = Sku * Alfa / 100;
    const double Cprivod = ReadFloat(QStringLiteral("Cprivod"));
    Sprivod = Cprivod * Sodvod;
    if (Sodvod > Sprivod)
        Error(Format(QStringLiteral("Plocha přívodu vzduchu (%n) musí být větší než plocha odvodu vzduchu (%n)."),
                     {Sprivod, Sodvod}));
    const double Ct = ReadFloat(QStringLiteral("Ct"));
    const double Sklapky = ReadFloat(QStringLiteral("Sklapky"));
    if (Ct != 0 && Sklapky != 0)
        PocKlapek = CeilInt(Sodvod / Ct / (Ct * Sklapky));
    WriteResult(QStringLiteral("Alfa"), Alfa);
}

QString tVetrani::GetResult()
{
    if (!ErrorStr().isEmpty())
        return ErrorStr();
    // The corrected supply area is added when kCv is not 1; with 1 it would repeat the plain one.
    const QString kor = ReadFloat(QStringLiteral("kCv")) != 1
                            ? Format(QStringLiteral(" (S*cz=%n m2)"), {SprivodKor})
                            : QString();
    QString s = Format(QStringLiteral("S odvodu=%n m2. S přívodu=%n m2%s. Klapek=%d."),
                       {Sodvod, Sprivod, kor, PocKlapek});
    if (TypVetrani() == 1)
        s += Format(QStringLiteral(" (S=%n,Sk=%d,dkor=%n,alfa=%n)"), {Sku, Sk, dkor, Alfa});
    return s;
}

// --- tPlochaKU -------------------------------------------------------------------------

tPlochaKU::tPlochaKU(const QString &iName, const QString &iID, tDataFile *iData,
                     const tPrintObjects *iPrintObjects, tVarianta *iVarianta, const QList<QObject *> &iCtrl)
    : tPolozka(iName, iID, iData, iPrintObjects, iVarianta, iCtrl)
{
}

tVetrani *tPlochaKU::KU() const
{
    // Null when the owner is not a smoke section, so callers test the result.
    return qobject_cast<tVetrani *>(Varianta);
}

void tPlochaKU::Show()
{
    tPolozka::Show();
    if (tVetrani *ku = KU())
        if (IVypocet *w = ku->Okno())
            if (QObject *p = ViewOf(w).pnVetrani())
                ViewOf(w).SetVisible(p, true);
}

void tPlochaKU::Vypocet()
{
    tPol::Vypocet();
    // The result depends on the sum over the parts, so a change in one part means computing the
    // whole section again.
    if (tVetrani *ku = KU())
        ku->Vypocet();
}

QString tPlochaKU::GetResult()
{
    if (!ErrorStr().isEmpty())
        return ErrorStr();
    // A part has no figures of its own and shows those of its section, unless an error of the part
    // itself comes first.
    return KU() ? KU()->GetResult() : QString();
}
