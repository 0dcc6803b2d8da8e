// The protocol of a fire compartment in result markup.

#include "usek/Usek.h"

#include "Common.h"
#include "Numbers.h"
#include "PrintOptions.h"
#include "items/Seznam.h"
#include "tables/TabulkaPHP.h"
#include "items/Varianta.h"

#include <QRegularExpression>

namespace {

const QString kPocitatPHP = QStringLiteral("PocitatPHP");

// A null list counts as zero variants, so callers need no pointer check of their own. A result
// above zero also proves the pointer is set, which the loops in Print and PrintEx rely on.
int pocetVariant(const std::unique_ptr<tSeznamVar> &list)
{
    return list ? list->Count() : 0;
}

} // namespace

void tUsek::BeginPrint(tTisk *Prn)
{
    // The title is needed as soon as one of the sections 1, 2 or 4 is printed. The flag is written
    // before the early return, so RIZIKO is recorded for both outcomes.
    const bool riziko = Printed(1) || Printed(2) || Printed(4);
    WriteResult(QStringLiteral("RIZIKO"), riziko);
    if (!riziko)
        return;
    // The title heads the compartment's protocol and goes to the next page
    // with its first lines rather than end a page.
    QString line;
    // A value above 99 carries two standard numbers in one integer: 102 splits into 10 (Norma /
    // 10) and 2 (Norma % 10). Smaller values are a single number.
    if (Norma > 99)
        line = FormatVys(QStringLiteral("loNorma,HiNorma,Name|^7^KPožární úsek dle ČSN 73 08%2.2d+%2.2d : ^B%s^B"),
                         {Norma / 10, Norma % 10, Name});
    else
        line = FormatVys(QStringLiteral("Norma,Name|^7^KPožární úsek dle ČSN 73 08%2.2d : ^B%s^B"), {Norma, Name});
    // Cuts off the key list in front of the first bar. With no bar indexOf gives -1, the start
    // becomes 0 and the line is kept whole.
    Prn->AddLine(line.mid(line.indexOf(u'|') + 1));
}

void tUsek::PrintInput(tTisk *Prn)
{
    tMain::PrintInput(Prn);
    QList<tMistnost *> rooms;
    // Members of other types are passed over by the cast, so the code below works on rooms alone.
    for (const tLine &l : std::as_const(fMistnosti))
        if (auto *m = qobject_cast<tMistnost *>(l.obj))
            rooms << m;
    // The tables need at least one room and a full, not simplified, calculation. Past the return
    // below, rooms is therefore not empty, and the calls to rooms.first() depend on that.
    const bool tiskMistnosti = !rooms.isEmpty() && !ZjednodusenyVypocet();
    WriteResult(QStringLiteral("MISTNOSTI"), tiskMistnosti);
    WriteResult(QStringLiteral("KONTRMISTN"), KontrolaMistnosti);
    // Stands before the return on purpose of order: a compartment without rooms leaves the method
    // there, and the message would not be reached any later.
    if (KontrolaMistnosti && PocMistnosti() == 0)
        Prn->AddLine(QStringLiteral("^EPožární úsek neobsahuje žádné místnosti!\n"));
    if (!tiskMistnosti)
        return;
    Prn->AddLine(QString());
    Prn->AddLine(QStringLiteral("^1^KMístnosti požárního úseku:"));
    // Section 16 selects the full print of each room; otherwise the rooms share one table, whose
    // head and end are supplied by the first room.
    if (Printed(16)) {
        for (tMistnost *m : std::as_const(rooms))
            m->Print(Prn);
    } else {
        rooms.first()->BeginShortPrint(Prn);
        for (tMistnost *m : std::as_const(rooms))
            m->ShortPrint(Prn);
        rooms.first()->EndShortprint(Prn);
    }
    int obsah = 0;
    for (tMistnost *m : std::as_const(rooms))
        if (m->ZadanoObsahem())
            ++obsah;
    // One room with ZadanoObsahem() true is enough to open the table. The head comes from the
    // first room, and then every room is asked for its row, including those that were not counted.
    WriteResult(QStringLiteral("OBSAHMISTNOSTI"), obsah > 0);
    if (obsah > 0) {
        rooms.first()->PrintHeadTabObsahu(Prn);
        for (tMistnost *m : std::as_const(rooms))
            m->PrintTabObsahu(Prn);
        Prn->CloseTable();
    }
    int osob = 0;
    for (tMistnost *m : std::as_const(rooms))
        osob += m->ReadInteger(QStringLiteral("PocetOsob"));
    // The persons of the rooms are summed first, so a table head is not printed when the total is
    // zero.
    WriteResult(QStringLiteral("OSOBYMISTNOSTI"), osob > 0);
    if (osob > 0) {
        rooms.first()->PrintHeadTabOsob(Prn);
        for (tMistnost *m : std::as_const(rooms))
            m->PrintTabOsob(Prn);
        Prn->CloseTable();
    }
    Prn->CloseTable();
    if (obsah > 0 || osob > 0)
        Prn->NewLine();
}

// Turns one result line of the form keys|label=value [unit] into print markup and stores the value
// under its keys. For example "a|S=5 [m2]" stores "5" under a and gives "^NS", a tab, "^B5^B", a
// tab and "[m2]", before ApplyPrintSubst is run on it.
QString tUsek::PrevedRadekVysledku(const QString &line)
{
    // The whole text is kept however long it is: a result text cut short
    // would lose values and the closing marks of its markup.
    QString keys, T;
    const qsizetype bar = line.indexOf(u'|');
    if (bar >= 0) {
        keys = line.left(bar);
        T = line.mid(bar + 1);
    } else {
        T = line;
    }
    QString V;
    const qsizetype i = T.indexOf(u'=');
    if (i >= 0) {
        // A doubled equals sign stands for a literal one: "A==B" prints as "A=B" and is not split
        // into label and value.
        if (i + 1 < T.size() && T.at(i + 1) == u'=') {
            T.remove(i, 1);
        } else {
            T.remove(i, 1);
            // The search for the bracket begins at the value, so a bracket in the label is not
            // taken for the unit.
            qsizetype br = T.indexOf(u'[', i);
            V = (br < 0 ? T.mid(i) : T.mid(i, br - i)).trimmed();
            T.insert(i, QStringLiteral("\t^B"));
            if (br >= 0) {
                // The three characters inserted before the value moved the bracket by three. The
                // spaces before it are then removed, so that the closing mark follows the value
                // directly.
                br += 3;
                while (br > 0 && T.at(br - 1) == u' ') {
                    T.remove(br - 1, 1);
                    --br;
                }
                T.insert(br, QStringLiteral("^B\t"));
            }
        }
    }
    // A value containing the ‹ character is printed but not stored. A line with keys and no value
    // stores an empty string under them.
    if (!keys.isEmpty() && !V.contains(QStringLiteral("‹")))
        WriteResult(keys, V);
    return ApplyPrintSubst(QStringLiteral("^N") + T);
}

void tUsek::PrintOutput(tTisk *Prn)
{
    tMain::PrintOutput(Prn);
    // Both line endings are accepted; a plain split at \n would leave a \r at the end of the text.
    const QStringList lines = GetLongResult().split(QRegularExpression(QStringLiteral("\\r\\n|\\n")));
    for (const QString &line : lines) {
        const QString converted = PrevedRadekVysledku(line);
        // The marker line is compared after conversion, so the "^N" that PrevedRadekVysledku puts
        // in front belongs to the compared text. If that prefix changes, this test has to change
        // with it, or the extinguisher table is no longer printed at its place.
        if (converted == QStringLiteral("^N<<TabPHP>>"))
            PrintPHP(Prn);
        else
            Prn->AddLine(converted);
    }
}

void tUsek::PrintPHP(tTisk *Prn)
{
    if (!ReadBool(kPocitatPHP))
        return;
    Prn->AddLine(QString());
    Prn->AddLine(QStringLiteral("^1^BHasicí přístroje dle vyhlášky č.23/2008 Sb.:"));
    const int rows = PocetRadkuPHP();
    // A negative count signals an error in the rows; its text is printed in place of the table,
    // before any head is opened.
    if (rows < 0) {
        Prn->AddLine(ErrorStrToPrint(ChybaRadkuPHP()));
        return;
    }
    Prn->OpenHead({MakeTab(10, tbaCenter), MakeTab(20, tbaCenter), MakeTab(10, tbaCenter), MakeTab(20, tbaCenter)}, -1);
    Prn->AddHeadLine(QStringLiteral("Počet\tTyp\tPočet hasicích jednotek\tHasicí schopnost\t"));
    Prn->CloseHead();
    for (int r = 0; r < rows; ++r) {
        // Fields 0 to 3 are read below, so PoleRadkuPHP has to deliver at least four of them for
        // any stored row.
        const QStringList f = PoleRadkuPHP(Data->ReadString(Section(), Format(QStringLiteral("PHP.%d"), {r})));
        int pocet = 0;
        // Rows whose count is not a number, or is zero or negative, are left out of the table.
        if (!TryStrToInt(f.at(0), pocet) || pocet <= 0)
            continue;
        Prn->AddLine(Format(QStringLiteral("^3%d\t%s\t%s\t%s\t"), {pocet, f.at(1), f.at(2), f.at(3)}));
    }
    Prn->CloseTable();
}

void tUsek::Print(tTisk *Prn)
{
    if (!Tisknout())
        return;
    // Group 1 under Norma34() has a protocol of its own. PrintEx writes its own result flags and
    // replaces everything below, so the section switches tested here do not apply to it.
    if (Norma34() && Skupina34() == 1) {
        PrintEx(Prn);
        return;
    }
    WriteResult(QStringLiteral("ODSTUPY"), pocetVariant(VOdstupu) > 0);
    WriteResult(QStringLiteral("CESTY"), pocetVariant(VCesty) > 0);
    WriteResult(QStringLiteral("ODVETRANI"), pocetVariant(VVetrani) > 0);
    // Without section 1 the title and the ending are still printed directly, because BeginPrint
    // also serves sections 2 and 4.
    if (Printed(1)) {
        tMain::Print(Prn);
    } else {
        BeginPrint(Prn);
        EndPrint(Prn);
    }
    if (Printed(2))
        PrintCesty(Prn);
    if (Printed(4)) {
        if (pocetVariant(VOdstupu) > 0) {
            Prn->AddLine(QStringLiteral("^1Odstupy:"));
            // The first variant supplies the head for the whole table, even if it is itself not
            // selected for printing. Index 0 exists because the count was tested above.
            rVarOdstupu(0)->BeginShortPrint(Prn);
            for (int i = 0; i < VOdstupu->Count(); ++i)
                if (tPol *v = rVarOdstupu(i); v && v->Tisknout())
                    v->ShortPrint(Prn);
            Prn->CloseTable();
        } else {
            Prn->AddLine(QStringLiteral("^1Nejsou zadány žádné odstupy!\n"));
        }
    }
    // Unlike routes and distances, missing venting variants leave no notice in the protocol.
    if (Printed(256) && pocetVariant(VVetrani) > 0) {
        Prn->AddLine(QStringLiteral("^1^KOdvětrání:"));
        Prn->NewLine();
        rVarVetrani(0)->BeginShortPrint(Prn);
        for (int i = 0; i < VVetrani->Count(); ++i)
            if (tPol *v = rVarVetrani(i); v && v->Tisknout())
                v->ShortPrint(Prn);
        Prn->NewLine();
    }
}

void tUsek::PrintCesty(tTisk *Prn)
{
    if (pocetVariant(VCesty) == 0) {
        Prn->AddLine(QStringLiteral("^1Nejsou zadány žádné únikové cesty!\n"));
        return;
    }
    Prn->AddLine(QStringLiteral("^1Únikové cesty:"));
    // Routes of type 2 under Norma34() need a table of their own, so the list is walked twice.
    // With types 0, 2, 1 the first pass prints the first and third route, the second pass the
    // middle one.
    const auto castecne = [this](tPol *v) {
        return Norma34() && v->ReadInteger(QStringLiteral("TypCesty")) == 2;
    };
    int stranou = -1;
    bool otevrena = false;
    for (int i = 0; i < VCesty->Count(); ++i) {
        tPol *v = VCesty->rPol(i);
        if (!v)
            continue;
        if (castecne(v)) {
            stranou = i;
            continue;
        }
        if (!v->Tisknout())
            continue;
        // The head waits for the first route that is really printed, so a list with none selected
        // gets no head here.
        if (!otevrena) {
            v->BeginShortPrint(Prn);
            otevrena = true;
        }
        v->ShortPrint(Prn);
    }
    if (stranou >= 0) {
        // Partly protected routes have the columns of the other family.
        Prn->CloseTable();
        // stranou holds the last route of this kind, and any of them can supply the head. It was
        // set after the null check, so the pointer needs no further test.
        VCesty->rPol(stranou)->BeginShortPrint(Prn);
        for (int i = 0; i < VCesty->Count(); ++i)
            if (tPol *v = VCesty->rPol(i); v && castecne(v) && v->Tisknout())
                v->ShortPrint(Prn);
    }
    Prn->CloseTable();
}

// Compares the routes with those of the original state, then prints the original routes and ends
// with the heading of the new state. The caller has to call PrintCesty next, as PrintEx does, to
// put the new routes under that heading.
void tUsek::PrintCestyEx(tTisk *Prn)
{
    if (pocetVariant(VCesty) == 0) {
        Prn->AddLine(QStringLiteral("^1Nejsou zadány žádné únikové cesty!\n"));
        return;
    }
    tUsek *P = UsekByName(PuvodniStav34());
    if (!P)
        return;
    SetPrintTabs(Prn);
    Prn->AddLine(QStringLiteral("^1Porovnání únikových cest:"));
    // Three wide columns and seven narrow ones make ten, matching the ten fields of both head
    // lines and of the row format. A change to one of them has to be made in all.
    QList<rTabs> tabs = {MakeTab(16, tbaLeft), MakeTab(12, tbaCenter), MakeTab(8, tbaCenter)};
    for (int i = 0; i < 7; ++i)
        tabs << MakeTab(6, tbaCenter);
    Prn->OpenHead(tabs, -1);
    Prn->AddHeadLine(QStringLiteral("Varianta\tCesta\tÚsek\tTyp\tPůvod.\tNový\tVyh.\tZvýš.o\tCelkem\tVyh."));
    Prn->AddHeadLine(QStringLiteral("cesty\t\t\túniku\tpoč.os.\tpoč.os.\t[A/N]\tb.3.2.c)\tosob\t[A/N]"));
    Prn->CloseHead();
    for (int i = 0; i < VCesty->Count(); ++i) {
        tVarianta *v = rVarCesty(i);
        if (!v || !v->Tisknout() || !v->Polozky)
            continue;
        // The variant and route names appear in their first printed row alone. The flags are
        // cleared after a row is added, so a skipped null item does not use up the name.
        bool prvniVarianty = true;
        for (int j = 0; j < v->Polozky->Count(); ++j) {
            auto *cesta = qobject_cast<tVarianta *>(v->Polozky->rPol(j));
            if (!cesta || !cesta->Polozky)
                continue;
            bool prvniCesty = true;
            for (int k = 0; k < cesta->Polozky->Count(); ++k) {
                tPol *s = cesta->Polozky->rPol(k);
                if (!s)
                    continue;
                const QString sklon = s->ReadStr(QStringLiteral("SklonSchodu"), QString());
                QString unik;
                switch (s->ReadInteger(QStringLiteral("UnikPo"))) {
                case 0:
                    unik = QStringLiteral("rovina");
                    break;
                case 1:
                    unik = Format(QStringLiteral("dolů %s"), {sklon});
                    break;
                default:
                    unik = Format(QStringLiteral("nah. %s"), {sklon});
                    break;
                }
                // The first yes/no compares K1 with the increase in persons, the second compares
                // K2 with the new total. With 40 persons before and 55 now, K1 must reach 15 and
                // K2 must reach 55.
                const int osob = s->ReadInteger(QStringLiteral("*34 Osob"));
                const int puOsob = s->ReadInteger(QStringLiteral("*34 puOsob"));
                const int k1 = s->ReadInteger(QStringLiteral("*34 K1"));
                const int k2 = s->ReadInteger(QStringLiteral("*34 K2"));
                Prn->AddLine(Format(QStringLiteral("%s\t%s\t%s\t%s\t%d\t%d\t%s\t%d\t%d\t%s"),
                                    {prvniVarianty ? v->Name : QString(), prvniCesty ? cesta->Name : QString(),
                                     s->Name, unik, puOsob, osob,
                                     k1 >= osob - puOsob ? QStringLiteral("ano") : QStringLiteral("ne"),
                                     s->ReadInteger(QStringLiteral("*34 ZmOmOsob")), osob,
                                     k2 >= osob ? QStringLiteral("ano") : QStringLiteral("ne")}));
                prvniVarianty = false;
                prvniCesty = false;
            }
        }
    }
    Prn->CloseTable();
    Prn->NewLine();
    Prn->AddLine(QStringLiteral("^1^KPŮVODNÍ STAV:"));
    P->PrintCesty(Prn);
    Prn->AddLine(QStringLiteral("^1^KNOVÝ STAV:"));
}

void tUsek::PrintEx(tTisk *Prn)
{
    QStringList zaver;
    try {
        zaver = PrintOptions().TextProCSN730834();
    } catch (const Exception &) {
        // Without the settings store the shipped text closes the protocol.
        zaver = TPrintOptions::DefaultTextProCSN730834();
    }
    if (!zaver.isEmpty())
        zaver[0] = QStringLiteral("^N") + zaver[0];
    tUsek *P = UsekByName(PuvodniStav34());
    // Without an original state its load counts as 0, so the difference equals the whole new load.
    // With 12 before and 20 now the difference is 8.
    const double puvodni = P ? P->Zatizeni34() : 0;
    const double nove = Zatizeni34();
    WriteResult(QStringLiteral("Skupina34"), Skupina34());
    WriteResult(QStringLiteral("puvodniP"), puvodni);
    WriteResult(QStringLiteral("soucasneP"), nove);
    WriteResult(QStringLiteral("rozdilP"), nove - puvodni);
    // This protocol has no section on distances, so the flag is false even when distance variants
    // exist.
    WriteResult(QStringLiteral("ODSTUPY"), false);
    WriteResult(QStringLiteral("CESTY"), pocetVariant(VCesty) > 0);

    BeginPrint(Prn);
    Prn->NewLine();
    // The fixed sentences from here on presuppose group I, which Print has tested before calling.
    // The last digit of Norma works for both forms: 2 and 102 give 2.
    Prn->AddLine(Format(QStringLiteral("^7Změna stavby skupiny I^N - s omezeným uplatněním požadavků ČSN 73 080%d "
                                       "a navazujících norem."),
                        {Norma % 10}));
    Prn->NewLine();
    Prn->AddLine(QStringLiteral("V souladu s čl. 3.2 ČSN 73 0834 nedochází ke změně užívání této části objektu,"));
    Prn->AddLine(QStringLiteral("jelikož nejsou splněna tato kritéria:"));
    Prn->NewLine();
    Prn->AddLine(QStringLiteral("a) RIZIKO: u výrobních objektů zvýšením požárního zatížení o více než 15 kg.m-2"));
    Prn->AddLine(Format(QStringLiteral("(původní zatížení %nkg.m-2, nové zatížení %nkg.m-2, rozdíl %nkg.m-2)"),
                        {puvodni, nove, nove - puvodni}));
    Prn->NewLine();
    Prn->AddLine(QStringLiteral("b) ÚNIKOVÉ CESTY: Nedochází ke zvýšení počtů unikajících osob z objektu, nebo jeho částí."));
    Prn->NewLine();
    // A comparison needs routes in both states. PrintCestyEx ends with the heading for the new
    // state, so PrintCesty has to follow it directly.
    if (pocetVariant(VCesty) > 0 && P && pocetVariant(P->VCesty) > 0) {
        PrintCestyEx(Prn);
        PrintCesty(Prn);
    } else {
        Prn->NewLine();
    }
    Prn->AddStrings(zaver);
    EndPrint(Prn);
}
