/*
 * Answers the small questions of the calculation pages from plain indices, numbers and texts:
 * which inputs a route shows, which hint or warning belongs to a choice, which combo item fits a
 * text. No function here reads a control or keeps anything between calls, so a page may ask in any
 * order and as often as its inputs change. The indices are positions in the pages' combos; one
 * that a function does not handle gives its neutral answer, such as an empty list or text, and no
 * error.
 */
#include "VariantyRules.h"

#include "Format.h"

tViditelnostCesty ViditelnostCesty(int t, int n)
{
    // Types below 2 and types from 2 up show opposite sets. Type 1 gives ProvedeniUseku,
    // TypPavlace, Obrazek2 and Prodlouzeni; type 2 under code 342 gives ZpusobUniku, Typ34 and
    // Obrazek1.
    tViditelnostCesty v;
    v.ZpusobUniku = t >= 2;
    v.ProvedeniUseku = t == 1;
    v.TypCastecne = t == 2 && n == 4;
    // The integer division drops the last digit, so 340 to 349 all count as 34 here, while SPB
    // accepts 342 alone of them.
    v.Typ34 = t == 2 && n / 10 == 34;
    v.SPB = t >= 3 && t <= 5 && (n == 2 || n == 342);
    v.TypPavlace = t < 2;
    v.Obrazek1 = t == 0 || (t >= 2 && t <= 5);
    v.Obrazek2 = t == 1;
    v.Prodlouzeni = t < 2;
    return v;
}

bool PavlaceViditelne(int typCesty, int typPavlace)
{
    return typCesty < 2 && typPavlace > 0;
}

bool SmeryPavlaceViditelne(int typPavlace)
{
    return typPavlace == 1;
}

QString HintPavlace(int typPavlace)
{
    switch (typPavlace) {
    case 1:
        return QStringLiteral("Náhodilé požární zatížení je menší nebo rovno 5 kg.m^+-2^#");
    case 2:
        return QStringLiteral("Pavlač tvoží druhou či další UC z kteréhokoliv přilehlého PU");
    default:
        return QStringLiteral("Pavlače nejsou použity");
    }
}

double PlochaZProcenta(double delka, double procenta, double vyska)
{
    // A length of 5, a share of 40 % and a height of 3 give 5 * 40 * 3 / 100 = 6.
    return delka * procenta * vyska / 100.0;
}

bool MaSchopnost(const QString &schopnosti, const QString &hledana)
{
    QString s = schopnosti.toUpper();
    s.remove(u' ');
    // Without this an empty list would turn into ",," below and match an empty capability.
    if (s.isEmpty())
        return false;
    QString h = hledana.toUpper();
    h.remove(u' ');
    // The commas put around both texts make whole entries match: ",13A," is not in ",21A,113A,",
    // though "13A" is part of "113A".
    return (u',' + s + u',').contains(u',' + h + u',');
}

QStringList SchopnostiTypuStavby(int index)
{
    switch (index) {
    case 3:
        return {QStringLiteral("21A"), QStringLiteral("13A")};
    case 4:
        return {QStringLiteral("34A")};
    case 5:
        return {QStringLiteral("21A"), QStringLiteral("55B"), QStringLiteral("13A")};
    case 6:
        return {QStringLiteral("21A"), QStringLiteral("13A"), QStringLiteral("34A"), QStringLiteral("55B")};
    case 7:
        return {QStringLiteral("183B")};
    default:
        return {};
    }
}

QString HintTypuPozaru(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("Požár pevných látek organ.původu");
    case 1:
        return QStringLiteral("Požár hořlavých kapalin");
    case 2:
        return QStringLiteral("Požár pevných látek organ.původu a hořlavých kapalin");
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return QStringLiteral("Typ stavby");
    default:
        return QString();
    }
}

const QString kVarovaniRozvoje = QStringLiteral("POZOR! Jsou nutná další požární zařízení!");

QString VarovaniRozvoje(int doba, int rychlost)
{
    // "do 20 min" with a high spread, or "nad 20 min" with a medium or high one.
    if ((doba == 3 && rychlost == 2) || (doba == 4 && (rychlost == 1 || rychlost == 2)))
        return kVarovaniRozvoje;
    return QString();
}

QString VarovaniPrivodu(int metoda, double cprivod)
{
    // The limit itself gives no warning: 1.49 warns, 1.5 does not.
    if (metoda == 0 && cprivod < 1.5)
        return QStringLiteral("Tato redukce je přípustná jen tehdy, pokud přiváděný vzduch vstupuje horizontálně v "
                              "blízkosti podlahy a vzdálenost horní hrany otvoru pro přívod vzduchu od hranice "
                              "kouřové vrstvy je min. 2 m!");
    return QString();
}

QString VarovaniVysky(int metoda, double vyska, double vrstva)
{
    // Exactly 12 gives no warning. A height of 15 with a layer of 4 puts 11 into the text.
    if (metoda == 0 && vyska > 12)
        return Format(QStringLiteral("Pro výšky vyšší než 12 m se provádí výběr podle výšky vrstvy bez kouře která je "
                                     "nyní %n m!"),
                      {vyska - vrstva});
    return QString();
}

QString PolozkaOtvoru(const QString &prvni, const QString &druhy, int pocet)
{
    return Format(QStringLiteral("%s, %s, %dks"), {prvni, druhy, pocet});
}

int PolozkaObsahujici(const QStringList &items, const QString &text)
{
    // Every text contains the empty one, so without this an empty value would select the first
    // item.
    if (text.isEmpty())
        return -1;
    // The order of the items decides between several matches, and case counts: "A1" picks "A10"
    // when that stands before "A1".
    for (int i = 0; i < items.size(); ++i)
        if (items[i].contains(text))
            return i;
    return -1;
}
