// The print descriptors of the calculation window and the standard's table
// of required fire resistance in the protocol.
#include "Vypocet.h"

#include "Common.h"
#include "ControlBinding.h"
#include "PlainProtocol.h"
#include "PrintOptions.h"
#include "TiskovePopisy.h"
#include "markup/Tisk.h"

tPrintObj *T_Vypocet::AddPO(tPrintObjects &po, const QString &name, int align, tNormy normy, const QString &shortPopis,
                            int tab)
{
    // A control the window has switched off describes nothing either.
    QWidget *w = Ctl(name);
    if (!w || ControlTag(w) < 0)
        return nullptr;
    return tTiskovePopisy(m_table, m_mainNorma).AddPO(po, name, align, normy, shortPopis, tab);
}

void T_Vypocet::MovePO(tPrintObjects &po, const QString &name, int newPos)
{
    tTiskovePopisy::MovePO(po, name, newPos);
}

// The window prints what the family's descriptors describe, built from the
// table it was built from: the protocol of a project without windows is the
// same.
void T_Vypocet::CreatePrintUsek(tPrintObjects &po) { tTiskovePopisy(m_table, m_mainNorma).CreatePrintUsek(po); }
void T_Vypocet::CreatePrintMistnost(tPrintObjects &po) { tTiskovePopisy(m_table, m_mainNorma).CreatePrintMistnost(po); }
void T_Vypocet::CreatePrintVarCesty(tPrintObjects &po) { tTiskovePopisy(m_table, m_mainNorma).CreatePrintVarCesty(po); }
void T_Vypocet::CreatePrintCesta(tPrintObjects &po) { tTiskovePopisy(m_table, m_mainNorma).CreatePrintCesta(po); }
void T_Vypocet::CreatePrintUsekCesty(tPrintObjects &po) { tTiskovePopisy(m_table, m_mainNorma).CreatePrintUsekCesty(po); }
void T_Vypocet::CreatePrintVarOdstupu(tPrintObjects &po) { tTiskovePopisy(m_table, m_mainNorma).CreatePrintVarOdstupu(po); }
void T_Vypocet::CreatePrintOdstup(tPrintObjects &po) { tTiskovePopisy(m_table, m_mainNorma).CreatePrintOdstup(po); }
void T_Vypocet::CreatePrintVarVetrani(tPrintObjects &po) { tTiskovePopisy(m_table, m_mainNorma).CreatePrintVarVetrani(po); }
void T_Vypocet::CreatePrintVetrani(tPrintObjects &po) { tTiskovePopisy(m_table, m_mainNorma).CreatePrintVetrani(po); }
void T_Vypocet::CreatePrintPlochaKU(tPrintObjects &po) { tTiskovePopisy(m_table, m_mainNorma).CreatePrintPlochaKU(po); }

QString T_Vypocet::PrintNazevCesty(tPol *pol)
{
    return ::PrintNazevCesty(pol, m_mainNorma);
}

void T_Vypocet::VytvorTisky()
{
    CreatePrintUsek(m_printUsek);
    CreatePrintMistnost(m_printMistnost);
    CreatePrintVarCesty(m_printVarCesty);
    CreatePrintCesta(m_printCesta);
    CreatePrintUsekCesty(m_printUsekCesty);
    CreatePrintVarOdstupu(m_printVarOdstupu);
    CreatePrintOdstup(m_printOdstup);
    CreatePrintVarVetrani(m_printVarVetrani);
    CreatePrintVetrani(m_printVetrani);
    CreatePrintPlochaKU(m_printPlochaKU);
}

int T_Vypocet::PrintOption()
{
    int o = m_okno->Data().ReadInteger(kObjekt, QStringLiteral("Tisky"), -17);
    if (PrintOptions().FullSPB())
        o |= 0x40;
    else
        o &= ~0x40;
    return o;
}

namespace {

// A line of the table with the columns of the degrees not in use removed
// (unless all are kept) and the kept ones wrapped in Insert.
QString formatujRadek(const QString &line, const QSet<int> &kept, bool vsechny, const QString &insert)
{
    if (line.startsWith(u'\\'))
        return NadpisTabulkyXY(line);
    const QStringList parts = line.split(u'\t');
    QString out = parts.value(0);
    for (int k = 0; k + 1 < parts.size(); ++k) {
        // Tab k is followed by parts[k + 1]; tab 0 leads to the description.
        const QString &text = parts.at(k + 1);
        if (k == 0) {
            out += u'\t' + text;
        } else if (kept.contains(k)) {
            out += u'\t' + insert + text + insert;
        } else if (vsechny) {
            out += u'\t' + text;
        }
    }
    return QStringLiteral("^3") + out;
}

} // namespace

void T_Vypocet::PrintTabXY(tTisk *prn, const QSet<int> &stupne, const QStringList &tabXY, int idTab)
{
    if (!prn || tabXY.isEmpty())
        return;
    if (onHint)
        onHint(QStringLiteral("Generuji tabulku %1 pro ČSN 73 08%2").arg(idTab).arg(fNorma, 2, 10, QLatin1Char('0')));
    // The title goes to the next page with the table's first rows.
    prn->AddLine(QStringLiteral("^7^KTabulka %1 z ČSN 73 08%2^3").arg(idTab).arg(m_mainNorma, 2, 10, QLatin1Char('0')));
    QSet<int> kept = stupne;
    const QString &head = tabXY.first();
    if (head.count(u'\t') == 9)
        kept.insert(8);
    const bool vsechny = (PrintOption() & 0x40) != 0;
    const QString hlava = formatujRadek(head, kept, vsechny, QString());
    const int n = int(hlava.count(u'\t'));
    QList<rTabs> tabs{MakeTab(4, tbaCenter), MakeTab(42, tbaLeft)};
    for (int i = 2; i <= n; ++i)
        tabs << MakeTab(6, tbaCenter);
    int radku = 0;
    for (const QString &l : tabXY)
        if (l.contains(u'\t'))
            ++radku;
    prn->OpenHead(tabs, radku);
    prn->AddLine(hlava);
    prn->CloseHead();
    // The lines after the last empty one are notes, printed as they are.
    int posledniPrazdny = -1;
    for (int i = 1; i < tabXY.size(); ++i)
        if (tabXY.at(i).isEmpty())
            posledniPrazdny = i;
    const int konec = posledniPrazdny < 0 ? int(tabXY.size()) : posledniPrazdny + 1;
    for (int i = 1; i < konec; ++i) {
        const QString &l = tabXY.at(i);
        if (l.isEmpty())
            prn->CloseTable();
        else if (l.contains(u'\t'))
            prn->AddLine(formatujRadek(l, kept, vsechny, QStringLiteral("^B")));
    }
    if (posledniPrazdny >= 0)
        for (int i = posledniPrazdny + 1; i < tabXY.size(); ++i)
            prn->AddLine(tabXY.at(i));
    prn->NewLine();
}
