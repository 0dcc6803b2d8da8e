#include "PlainProtocol.h"

#include "DataFile.h"
#include "Errors.h"
#include "Format.h"
#include "IniFiles.h"
#include "PrintOptions.h"
#include "ReportData.h"
#include "RichDocument.h"
#include "items/Projekt.h"
#include "markup/ProtocolStyles.h"
#include "markup/Tisk.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "usek/Usek.h"

#include <QScopeGuard>

namespace {

const QString kObjektSekce = QStringLiteral("\\Objekt\\");
const QString kTisky = QStringLiteral("Tisky");
constexpr int kCesty = 0x2;
constexpr int kOdstupy = 0x4;
constexpr int kTabulkyOdolnosti = 0x20;
constexpr int kPlneSPB = 0x40;
constexpr int kUvod = 0x80;
constexpr int kVysokaKvalita = int(0x80000000u);

// The part's name without its leading "+".
QString bezPlus(const QString &part)
{
    return part.startsWith(u'+') ? part.mid(1) : part;
}

// A line of a standard's table with the columns not in use dropped (unless
// every degree is printed) and the kept ones framed by the insert.
QString formatRadek(const QString &line, const std::set<int> &kept, bool vsechny, const QString &insert)
{
    if (line.startsWith(u'\\'))
        return NadpisTabulkyXY(line);
    const QStringList parts = line.split(u'\t');
    QString out = parts.value(0);
    if (parts.size() > 1)
        out += u'\t' + parts[1];
    for (int k = 1; k + 1 < parts.size(); ++k) {
        if (kept.count(k))
            out += u'\t' + insert + parts[k + 1] + insert;
        else if (vsechny)
            out += u'\t' + parts[k + 1];
    }
    return QStringLiteral("^3") + out;
}

// What printing writes into the project, taken back afterwards. A report
// prints every compartment's protocol, and a large project has thousands of
// sections: only what printing changed is put back, and the sections it
// appended go by their place, so the project's index of section names
// stays as it was.
class tSnimekDat
{
public:
    explicit tSnimekDat(tDataFile &data) : m_data(data)
    {
        // The file keeps only the sections printing touches: a copy of every
        // section for every compartment made a building's protocols take
        // time that grew with the square of its compartments.
        m_takeBack = data.BeginTakeBack();
        if (m_takeBack)
            return;
        m_sekce.reserve(data.Count());
        for (qsizetype i = 0; i < data.Count(); ++i)
            m_sekce.append({data.SectionName(i), data.SectionLines(i)});
    }
    ~tSnimekDat()
    {
        if (m_takeBack) {
            m_data.EndTakeBack();
            return;
        }
        m_data.RemoveSectionsFrom(m_sekce.size());
        for (qsizetype i = 0; i < m_sekce.size() && i < m_data.Count(); ++i) {
            QStringList &lines = m_data.SectionLines(i);
            // Lines nobody wrote still share their data with the copy.
            if (!lines.isSharedWith(m_sekce[i].second) && m_data.SectionName(i) == m_sekce[i].first)
                lines = m_sekce[i].second;
        }
    }
    tSnimekDat(const tSnimekDat &) = delete;
    tSnimekDat &operator=(const tSnimekDat &) = delete;

private:
    tDataFile &m_data;
    bool m_takeBack = false;
    // The copy of every section, when another piece of work already takes
    // the file back.
    QList<QPair<QString, QStringList>> m_sekce;
};

} // namespace

tProtokolNastaveni tProtokolNastaveni::FromSettings()
{
    tProtokolNastaveni n;
    const TPrintOptions &o = PrintOptions();
    n.FullSPB = o.FullSPB();
    n.TiskCSN = o.TiskCSN();
    if (gSettingsIni) {
        n.PozorNaNormy = gSettingsIni->ReadString(QStringLiteral("Program"), QStringLiteral("PozorNaNormy"), QString());
        n.PrintHQ = gSettingsIni->ReadBool(QStringLiteral("Program"), QStringLiteral("PrintHQ"), true);
    }
    return n;
}

const QList<tTiskUsekuVolba> &TiskUsekuVolby()
{
    static const QList<tTiskUsekuVolba> volby{
        {QStringLiteral("Všechno"), -81},
        {QStringLiteral("Jen riziko"), 9},
        {QStringLiteral("Jen cesty"), 2},
        {QStringLiteral("Jen odstupy"), 4},
        {QStringLiteral("Jen odvětrávání"), 256},
        {QStringLiteral("Jen tabulku odolností"), 32},
    };
    return volby;
}

int ReadPrintOption(tDataFile &data, bool fullSPB)
{
    int v = data.ReadInteger(kObjektSekce, kTisky, kTiskyVychozi);
    if (fullSPB)
        v |= kPlneSPB;
    else
        v &= ~kPlneSPB;
    return v;
}

void WritePrintOption(tDataFile &data, int value)
{
    data.WriteInteger(kObjektSekce, kTisky, value);
}

int RodinaNormyTisku(int code)
{
    switch (code) {
    case 2: case 33: case 35: case 342: return 2;
    case 4: case 42: case 45: case 344: return 4;
    default: return 0;
    }
}

tProtokol::tProtokol(tProjekt &projekt, tTisk &prn, tProtokolNastaveni nastaveni)
    : m_projekt(projekt), m_prn(prn), m_nast(std::move(nastaveni))
{
}

int tProtokol::PrintOption() const
{
    return ReadPrintOption(*m_projekt.Data(), m_nast.FullSPB);
}

void tProtokol::SetPrintOption(int value)
{
    WritePrintOption(*m_projekt.Data(), value);
}

void tProtokol::hint(const QString &text)
{
    if (Hint)
        Hint(text);
}

QList<tUsek *> tProtokol::vsechnyUseky() const
{
    QList<tUsek *> out;
    tUseky *u = m_projekt.Useky();
    for (int i = 0; u && i < u->Count(); ++i)
        if (auto *x = static_cast<tUsek *>(u->rPol(i)))
            out << x;
    return out;
}

// A change of building after ČSN 73 0834 outside group I has no protocol of
// its own.
bool tProtokol::vynechat(tUsek *u)
{
    return u->Norma > 100 && u->Data->ReadInteger(u->Section(), QStringLiteral("Skupina34"), 0) == 0;
}

void tProtokol::warning()
{
    if (!m_nast.PozorNaNormy.isEmpty())
        m_prn.AddLine(QStringLiteral("^E") + m_nast.PozorNaNormy);
}

void tProtokol::PrintObjekt()
{
    // The user's substitution file may have been edited since the last
    // protocol: it is read again, so no restart is needed.
    LoadPrintSubst();
    inPrint = true;
    if (Status)
        Status(QStringLiteral("Tisk..."));
    const auto done = qScopeGuard([this] {
        m_prn.EndDoc();
        inPrint = false;
        if (Status)
            Status(QString());
    });
    // The stored options with the program's "FullSPB", as the compartments
    // read them.
    const int options = PrintOption();
    if (m_projekt.Data()->ReadInteger(kObjektSekce, kTisky, kTiskyVychozi) != options
        || m_projekt.Data()->DataType(kObjektSekce, kTisky) == dtNone)
        SetPrintOption(options);
    m_prn.BeginDoc();
    m_prn.Clear();
    m_prn.AddLine(QStringLiteral("^9^CPožární bezpečnost staveb"));
    m_prn.AddLine(QStringLiteral("^L"));
    Normy.reset();
    NormyProTisk.reset();
    for (tUsek *u : vsechnyUseky()) {
        if (vynechat(u))
            continue;
        const int code = u->Norma;
        Normy.set(size_t(RodinaNormyTisku(code)));
        const int norma = code < 101 ? code : code / 10;
        if (norma >= 0 && norma < 256)
            NormyProTisk.set(size_t(norma));
    }
    warning();
    for (const QString &part : {QStringLiteral("UVOD"), QStringLiteral("+USEK"), QStringLiteral("TAB9"),
                                QStringLiteral("ZAVER")}) {
        if (ProcessEvents)
            ProcessEvents();
        if (Terminating && Terminating())
            break;
        PrintPart(part);
    }
    warning();
    if (AfterObjekt)
        AfterObjekt();
}

void tProtokol::PrintPart(const QString &name)
{
    if (name.isEmpty() || name == u"_RTFHLAVICKA")
        return;
    if (name == u"UVOD")
        uvod(name);
    else if (name.startsWith(u'+'))
        useky(name);
    else if (name == u"TAB9" || name == u"TAB12")
        tabulky(name);
    else if (name == u"ZAVER")
        zaver(name);
}

void tProtokol::uvod(const QString &part)
{
    hint(Format(QStringLiteral("%s: Generuji úvodní část protokolu"), {part}));
    if (!(PrintOption() & kUvod))
        return;
    m_prn.AddLine(QStringLiteral("/\\/^7Informace o objektu:^N"));
    static const char *const pole[][2] = {
        {"Nazev", "^NNázev objektu:\t^B%s^B"}, {"Projektant", "^NProjektant:\t^B%s^B"},
        {"Zakazka", "^NZakázka:\t^B%s^B"},     {"Stavba", "^NStavba:\t^B%s^B"},
        {"Investor", "^NInvestor:\t^B%s^B"},   {"Stupen", "^NStupeň:\t^B%s^B"},
        {"Misto", "^NMísto:\t^B%s^B"},         {"Vypracoval", "^NVypracoval:\t^B%s^B"},
    };
    for (const auto &p : pole) {
        const QString value = m_projekt.Data()->ReadString(kObjektSekce, QLatin1String(p[0]));
        if (!value.isEmpty())
            m_prn.AddLine(Format(QString::fromUtf8(p[1]), {value}));
    }
    m_prn.NewLine();
}

void tProtokol::useky(const QString &part)
{
    for (tUsek *u : vsechnyUseky()) {
        hint(Format(QStringLiteral("%s: Generuji úsek \"%s\""), {bezPlus(part), u->Name}));
        if (ProcessEvents)
            ProcessEvents();
        if (!vynechat(u)) {
            if (SetCurrent)
                SetCurrent(u);
            u->Print(&m_prn);
        }
        if (Terminating && Terminating())
            break;
    }
}

void tProtokol::tabulky(const QString &part)
{
    hint(Format(QStringLiteral("%s: Generuji tabulku(y) SPB"), {part}));
    if (!(PrintOption() & kTabulkyOdolnosti))
        return;
    for (int family : {2, 4}) {
        if (!Normy.test(size_t(family)))
            continue;
        std::set<int> stupne;
        for (tUsek *u : vsechnyUseky())
            if (!vynechat(u) && RodinaNormyTisku(u->Norma) == family)
                stupne.insert(u->StupenPozBezpecnosti);
        PrintTabSPB(family, stupne);
    }
}

void tProtokol::zaver(const QString &part)
{
    hint(Format(QStringLiteral("%s: Generuji závěr protokolu"), {part}));
    if (!m_nast.TiskCSN)
        return;
    m_prn.AddLine(QStringLiteral("\r^N^1^KPoužité normy:^N"));
    for (size_t code = 1; code < NormyProTisk.size(); ++code) {
        if (!NormyProTisk.test(code))
            continue;
        const QString text = VerzeNormy(int(code));
        if (!text.isEmpty())
            m_prn.AddLine(text);
    }
    m_prn.AddLine(QStringLiteral("\r") + VerzeNormy(0));
}

void tProtokol::PrintTabSPB(int family, const std::set<int> &stupne)
{
    if (family == 2 && gTabulky02)
        PrintTabXY(stupne, gTabulky02->Tab12, 12, 2);
    else if (family == 4 && gTabulky04)
        PrintTabXY(stupne, gTabulky04->Tab9, 10, 4);
}

QString NadpisTabulkyXY(const QString &line)
{
    const QString whole = line.startsWith(u'\\') ? line.mid(1) : line;
    const QStringList parts = whole.split(u'\t');
    if (parts.size() < 2)
        return whole;
    QStringList captions;
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (!parts[i].trimmed().isEmpty())
            captions << parts[i].simplified();
    return parts[0] + QStringLiteral("\t^>") + captions.join(u' ');
}

void tProtokol::PrintTabXY(const std::set<int> &stupne, const QStringList &tabXY, int idTab, int norma)
{
    if (tabXY.isEmpty())
        return;
    hint(Format(QStringLiteral("Generuji tabulku %d pro ČSN 73 08%2.2d"), {idTab, norma}));
    // The title goes to the next page with the table's first rows.
    m_prn.AddLine(Format(QStringLiteral("^7^KTabulka %d z ČSN 73 08%2.2d^3"), {idTab, norma}));
    std::set<int> kept = stupne;
    if (tabXY[0].count(u'\t') == 9)
        kept.insert(8);
    const bool vsechny = PrintOption() & kPlneSPB;
    const QString head = formatRadek(tabXY[0], kept, vsechny, QString());
    QList<rTabs> tabs;
    const int n = int(head.count(u'\t'));
    for (int i = 0; i <= n; ++i)
        tabs << (i == 0 ? MakeTab(4, TTabAlignment(1)) : i == 1 ? MakeTab(42, TTabAlignment(0))
                                                                 : MakeTab(6, TTabAlignment(1)));
    int radku = 0;
    for (const QString &l : tabXY)
        if (l.contains(u'\t'))
            ++radku;
    m_prn.OpenHead(tabs, radku);
    m_prn.AddHeadLine(head);
    m_prn.CloseHead();
    qsizetype posledniPrazdny = -1;
    for (qsizetype i = 1; i < tabXY.size(); ++i) {
        const QString &l = tabXY[i];
        if (l.isEmpty()) {
            m_prn.CloseTable();
            posledniPrazdny = i;
        } else if (l.contains(u'\t')) {
            m_prn.AddLine(formatRadek(l, kept, vsechny, QStringLiteral("^B")));
        }
    }
    // A table text without notes has no empty line to close it.
    m_prn.CloseTable();
    if (posledniPrazdny >= 0)
        for (qsizetype i = posledniPrazdny + 1; i < tabXY.size(); ++i)
            m_prn.AddLine(tabXY[i]);
    m_prn.NewLine();
}

void tProtokol::PrintUsek(tUsek *usek, int iPrintOption)
{
    if (!usek)
        return;
    const int kept = PrintOption();
    int options = iPrintOption;
    if (m_nast.PrintHQ)
        options |= kVysokaKvalita;
    else
        options &= ~kVysokaKvalita;
    SetPrintOption(options);
    LoadPrintSubst();
    inPrint = true;
    if (Status)
        Status(QStringLiteral("Tisk..."));
    const auto done = qScopeGuard([&] {
        m_prn.EndDoc();
        inPrint = false;
        if (Status)
            Status(QString());
        SetPrintOption(kept);
    });
    m_prn.BeginDoc();
    m_prn.Clear();
    m_prn.AddLine(QStringLiteral("^L"));
    hint(Format(QStringLiteral("Generuji tiskový výstup úseku \"%s\""), {usek->Name}));
    usek->Print(&m_prn);
    if (options & kTabulkyOdolnosti)
        PrintTabSPB(RodinaNormyTisku(usek->Norma), {usek->StupenPozBezpecnosti});
    m_prn.AddLine(QStringLiteral("^N^P"));
}

namespace {

// A compartment's protocol kept as its markup and written wherever it goes:
// printing never asks the renderer anything, so the lines rendered later
// make what rendering them while printing made.
class tZapsanyProtokol final : public IWrittenContent
{
public:
    explicit tZapsanyProtokol(QStringList markup) : m_markup(std::move(markup)) {}

    bool MayHoldLabels() const override
    {
        // The renderer makes a label of text between "‹" and "›".
        for (const QString &line : m_markup)
            if (line.contains(u'‹'))
                return true;
        return false;
    }

    // Written in the report's styles: restyling a protocol's thousands of
    // runs afterwards cost more than writing them.
    Styles WriteInto(RichDocument &target, int position) const override
    {
        Styles styles;
        styles.inTargetStyles = true;
        tToRichView out(&target);
        out.WriteInStylesOf(ProtocolStyleSheet());
        out.BeginDoc();
        out.StartAt(position);
        out.AddStrings(m_markup);
        styles.own = out.OwnStyles();
        // Going, the renderer ends its edits as EndDoc would, without
        // marking the whole target as modified.
        return styles;
    }

    std::shared_ptr<RichDocument> Document() const override
    {
        auto doc = std::make_shared<RichDocument>();
        doc->styles() = ProtocolStyleSheet();
        // Only copied, never shown nor paged: it needs no layout at all.
        const LayoutPause noLayout(*doc, false);
        tToRichView out(doc.get());
        out.BeginDoc();
        out.Clear();
        out.AddStrings(m_markup);
        out.EndDoc();
        return doc;
    }

private:
    QStringList m_markup;
};

// The markup of a compartment's protocol with the project's print options,
// less its escape routes and distances.
QStringList markupProtokoluUseku(tProjekt &projekt, tUsek *usek)
{
    const tSnimekDat snimek(*projekt.Data());
    // The escape routes and separation distances have chapters of their own
    // in the report.
    tDataFile &data = *projekt.Data();
    WritePrintOption(data, ReadPrintOption(data, PrintOptions().FullSPB()) & ~(kCesty | kOdstupy));
    tTisk prn;
    prn.BeginDoc();
    prn.Clear();
    usek->Print(&prn);
    prn.EndDoc();
    return prn.Markup();
}

} // namespace

std::shared_ptr<RichDocument> ProtokolUsekuJakoDokument(tProjekt &projekt, tUsek *usek)
{
    if (!usek)
        return {};
    return tZapsanyProtokol(markupProtokoluUseku(projekt, usek)).Document();
}

std::shared_ptr<const IWrittenContent> ProtokolUsekuKZapsani(tProjekt &projekt, tUsek *usek)
{
    if (!usek)
        return {};
    return std::make_shared<tZapsanyProtokol>(markupProtokoluUseku(projekt, usek));
}
