/*
 * Builds the rows and groups of both requirement tables from tab-separated texts, looks rows up by
 * ID and converts between ID lists and 64-bit use masks. Table 02 must be parsed before table 04,
 * because a row's mask bit is its running position. The module routines that work on the tables
 * create the shared instance first, and those that need the database then ask the host whether it
 * is usable. A selection is run by the host and comes back as an ID list, which EditUseMask turns
 * into a mask again.
 */
#include "odolnosti/TabulkyOdolnosti.h"

#include "CommaText.h"
#include "Numbers.h"
#include "odolnosti/VyberOdolnosti.h"

#include <mutex>

T_TabulkyOdolnosti *gTabulkyOdolnosti = nullptr;

namespace {

tOdolnostiHost *sHost = nullptr;
tOdolnostiStorage *sStorage = nullptr;

// Widths of the text fields of the row table; longer values are cut.
constexpr int kIdWidth = 20;
constexpr int kPopisWidth = 200;
constexpr int kUmisteniWidth = 100;
constexpr int kCellWidth = 20;
// The group ID keeps its full length: cut to five characters, "02.3.a" and
// "02.3.b" (and likewise 02.10.a/b, 04.3.a/b, 04.11.a/b) would become one
// group for anything that groups rows by it.
constexpr int kPolIdWidth = 20;

// Row IDs exactly as ParseResistanceTable composes them. If a placement's letter changes in the
// texts, its entry here must change too, or the row loses its Uzaver flag.
const char *const kUzavery =
    "02.2.a,02.2.b,02.2.c,02.10.a.2.viz.2a,02.10.a.2.viz.2b,02.10.a.2.viz.2c,02.10.b.2,"
    "02.12.b,04.2.a,04.2.b,04.2.c,04.11.b.1.viz.2a,04.11.b.1.viz.2b,04.11.b.1.viz.2c,"
    "04.11.b.2,04.13.b,";

bool databaseEnabled()
{
    return sHost && sHost->DatabaseEnabled();
}

QString fieldText(const tRadekOdolnosti &r, const QString &name)
{
    // Field names match in any letter case. An unknown name falls through to the empty string at
    // the end, which a caller can't tell from an empty field.
    const auto is = [&name](const char *field) {
        return name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0;
    };
    if (is("Polozka"))
        return QString::number(r.Polozka);
    if (is("ID"))
        return r.ID;
    if (is("Popis"))
        return r.Popis;
    if (is("Umisteni"))
        return r.Umisteni;
    for (int i = 0; i < 7; ++i) {
        // Names count from 1 and the array from 0: "SPB3" reads SPB[2].
        if (name.compare(QStringLiteral("SPB%1").arg(i + 1), Qt::CaseInsensitive) == 0)
            return r.SPB[i];
    }
    if (is("k9"))
        return r.k9;
    // The 64-bit fields read as the database's signed integers.
    if (is("Maska"))
        return QString::number(qint64(r.Maska));
    if (is("PolID"))
        return r.PolID;
    if (is("Uzaver"))
        return r.Uzaver ? QStringLiteral("True") : QStringLiteral("False");
    if (is("PolMaska"))
        return QString::number(qint64(r.PolMaska));
    if (is("Norma"))
        return QString::number(r.Norma);
    return QString();
}

} // namespace

QString T_TabulkyOdolnosti::Letter(const QString &text)
{
    // "  1.viz.1a) text" gives "1.viz.1a": the spaces before the letter are trimmed and a later
    // ")" has no effect.
    const int p = text.indexOf(QLatin1Char(')'));
    return p < 0 ? QString() : text.left(p).trimmed();
}

bool T_TabulkyOdolnosti::JeUzaver(const QString &id)
{
    static const QStringList uzavery =
        QString::fromLatin1(kUzavery).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return !id.isEmpty() && uzavery.contains(id, Qt::CaseInsensitive);
}

T_TabulkyOdolnosti::T_TabulkyOdolnosti()
    : fMasky(std::make_unique<tDefiniceOdolnosti>())
{
    ParseResistanceTable(Tabulka02(), QStringLiteral("02"), 2);
    ParseResistanceTable(Tabulka04(), QStringLiteral("04"), 4);

    for (const QString &line : TabShody()) {
        if (!line.trimmed().isEmpty())
            fShody.append(line.trimmed());
    }
    // The count is taken before the loop because the loop appends to the same list; testing
    // against the growing size would never end.
    const qsizetype pairs = fShody.size();
    for (qsizetype i = 0; i < pairs; ++i) {
        const QString &pair = fShody.at(i);
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // "02.8=04.9" also yields "04.9=02.8", so ConvertID works in both directions with one
        // left-hand search.
        fShody.append(pair.mid(eq + 1) + QLatin1Char('=') + pair.left(eq));
    }

    if (sStorage) {
        fMasky->Load(sStorage);
        fPropojit = sStorage->ReadPropojitNormy(true);
    }
}

T_TabulkyOdolnosti::~T_TabulkyOdolnosti() = default;

// Walks the lines with one open group. A line starting with a positive number closes that group
// and opens the next; other lines become rows of the open group, and rows before the first header
// are skipped. Group and row IDs are put together from the table ID, the item number and the
// letters.
void T_TabulkyOdolnosti::ParseResistanceTable(const QStringList &lines, const QString &tabID,
                                              int norma)
{
    // The bit runs on from the previous table.
    int bit = int(fRadky.size());
    tSkupinaOdolnosti *skupina = nullptr;
    tMaska skupinaMaska;
    QString popis;

    const auto closeGroup = [&] {
        // A row can't know its group's full mask until the last row is read, so PolMaska is filled
        // in afterwards. The four rows of 02.1 hold bits 0 to 3, and each gets PolMaska 15.
        if (!skupina)
            return;
        for (int index : skupina->Radky)
            fRadky[index].PolMaska = skupinaMaska.Maska();
    };

    for (const QString &line : lines) {
        // Empty parts are kept, so a row line has an empty field 0, the placement in field 1 and
        // the seven cells in fields 2 to 8.
        const QStringList fields = line.split(QLatin1Char('\t'));
        int polozka = 0;
        if (TryStrToInt(fields.at(0).trimmed(), polozka) && polozka > 0) {
            // This must come before the push_back below, which may move the groups in memory and
            // leave skupina dangling.
            closeGroup();
            const QString f2 = fields.value(1);
            const QString f3 = fields.value(2);
            popis = f3.isEmpty() ? f2 : f2 + QLatin1Char(' ') + f3;

            QString id = tabID + QLatin1Char('.') + QString::number(polozka);
            if (fields.size() > 2) {
                id += QLatin1Char('.') + Letter(f3);
                // A third field without a letter leaves a trailing dot, which is removed: item 12
                // of table 02 becomes "02.12", while item 3 with "a) ..." becomes "02.3.a".
                if (id.endsWith(QLatin1Char('.')))
                    id.chop(1);
            }

            const QString letter = Letter(f3);
            QString text = QString::number(polozka) + QLatin1Char(' ');
            if (!letter.isEmpty())
                text += QLatin1Char('\t') + letter + QLatin1Char(')');
            text += QLatin1Char(' ') + f2.trimmed();
            if (!f3.trimmed().isEmpty())
                text += QStringLiteral(" - bod ") + f3.trimmed();

            fSkupiny.push_back(tSkupinaOdolnosti{norma, polozka, id, text, {}, {}});
            skupina = &fSkupiny.back();
            skupinaMaska = tMaska(0);
            continue;
        }
        if (!skupina || line.isEmpty())
            continue;
        if (bit > 63)
            break;   // no bit left; the shipped texts stay far below

        tRadekOdolnosti r;
        r.Norma = qint16(norma);
        r.Polozka = skupina->Polozka;
        // Here a trailing dot stays: the row of group 02.3.b has no letter and gets the ID
        // "02.3.b.", which keeps it distinct from its group. TabShody relies on this form.
        r.ID = (skupina->ID + QLatin1Char('.') + Letter(fields.value(1))).left(kIdWidth);
        r.Popis = popis.left(kPopisWidth);
        r.Umisteni = fields.value(1).left(kUmisteniWidth);
        for (int i = 0; i < 7; ++i)
            r.SPB[i] = fields.value(2 + i).left(kCellWidth);
        // Only lines with a tenth field carry k9; for the others it stays empty.
        if (fields.size() > 9)
            r.k9 = fields.mid(9).join(QLatin1Char('\t')).left(kCellWidth);
        r.Maska = quint64(1) << bit;
        r.PolID = skupina->ID.left(kPolIdWidth);
        r.Uzaver = JeUzaver(r.ID);
        skupinaMaska.Add(r.Maska);
        skupina->Radky.append(int(fRadky.size()));
        // The tree text is kept whole, whereas Umisteni above is cut: the placement of 02.12.c is
        // longer than 100 characters.
        skupina->Texty.append(fields.value(1).trimmed());
        fRadky.push_back(r);
        ++bit;
    }
    // The last group has no following header to close it.
    closeGroup();
}

int T_TabulkyOdolnosti::IndexOfID(const QString &id) const
{
    // The match is exact and case-sensitive, unlike JeUzaver and ConvertID.
    for (size_t i = 0; i < fRadky.size(); ++i) {
        if (fRadky[i].ID == id)
            return int(i);
    }
    return -1;
}

QString T_TabulkyOdolnosti::MaskaNaID(quint64 maska) const
{
    QStringList ids;
    // Going through the bits from the lowest gives the IDs in table order: mask 5 lists 02.1.a and
    // 02.1.c. A bit without a row is left out.
    for (int bit = 0; bit < 64; ++bit) {
        const quint64 b = quint64(1) << bit;
        if (!(maska & b))
            continue;
        for (const tRadekOdolnosti &r : fRadky) {
            if (r.Maska == b) {
                ids.append(r.ID);
                break;
            }
        }
    }
    return CommaTextOf(ids);
}

quint64 T_TabulkyOdolnosti::IDNaMasku(const QString &ids) const
{
    quint64 maska = 0;
    // Unknown IDs are ignored and repeated ones have no further effect, so an empty list or one of
    // unknown IDs gives 0.
    for (const QString &id : ParseCommaText(ids)) {
        const int index = IndexOfID(id);
        if (index >= 0)
            maska |= fRadky[index].Maska;
    }
    return maska;
}

bool T_TabulkyOdolnosti::DejData(const QString &iID, const QString &FldID, QString &Popis,
                                 QString &Umisteni, QString &FldValue) const
{
    const int index = IndexOfID(iID);
    // On an unknown ID the three output strings keep their previous values.
    if (index < 0)
        return false;
    const tRadekOdolnosti &r = fRadky[index];
    Popis = r.Popis;
    Umisteni = r.Umisteni;
    FldValue = fieldText(r, FldID);
    return true;
}

bool T_TabulkyOdolnosti::DejOdolnost(const QString &iID, int SPB, QString &FldValue) const
{
    // Degree 0 is "not yet known"; a degree beyond the seven columns is no
    // degree at all and is answered the same way rather than with an empty
    // cell that would read as "no requirement".
    if (SPB < 1 || SPB > 7) {
        // The degree is tested before the ID, so even an unknown ID gets "?" and true here.
        FldValue = QStringLiteral("?");
        return true;
    }
    const int index = IndexOfID(iID);
    if (index < 0)
        return false;
    FldValue = fRadky[index].SPB[SPB - 1];
    return true;
}

QString T_TabulkyOdolnosti::ConvertID(const QString &id) const
{
    for (const QString &pair : fShody) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // The first pair whose left side equals the ID decides. An ID without a counterpart, such
        // as "04.8.", gives an empty string.
        if (QStringView(pair).left(eq).compare(id, Qt::CaseInsensitive) == 0)
            return pair.mid(eq + 1);
    }
    return QString();
}

bool T_TabulkyOdolnosti::VyberPouziti(QString &iData, tZadani iTypZadani, bool MultiEdit,
                                      bool Uzavery)
{
    if (!sHost)
        return false;
    // Covers definitions that were not loaded when the tables were constructed.
    if (sStorage && !fMasky->Loaded())
        fMasky->Load(sStorage);

    tVyberOdolnosti vyber(*this, fMasky.get());
    vyber.Start(iData, iTypZadani, MultiEdit, Uzavery, fPropojit);
    const bool ok = sHost->RunSelection(vyber);

    // The linking switch is taken over and saved even when the selection was cancelled; iData
    // changes only on confirmation.
    fPropojit = vyber.Propojit();
    if (sStorage)
        sStorage->WritePropojitNormy(fPropojit);
    if (ok)
        iData = vyber.Result();
    return ok;
}

void SetOdolnostiHost(tOdolnostiHost *host)
{
    sHost = host;
}

tOdolnostiHost *OdolnostiHost()
{
    return sHost;
}

void SetOdolnostiStorage(tOdolnostiStorage *storage)
{
    sStorage = storage;
}

tOdolnostiStorage *OdolnostiStorage()
{
    return sStorage;
}

void VytvorTabulkyOdolnosti()
{
    // The program creates the tables at start-up; a first use on another
    // thread before that must not create them twice.
    static std::mutex creation;
    const std::lock_guard lock(creation);
    if (!gTabulkyOdolnosti)
        gTabulkyOdolnosti = new T_TabulkyOdolnosti;
}

void FreeTabulkyOdolnosti()
{
    delete gTabulkyOdolnosti;
    gTabulkyOdolnosti = nullptr;
}

QString MaskaNaID(quint64 Maska)
{
    VytvorTabulkyOdolnosti();
    return gTabulkyOdolnosti->MaskaNaID(Maska);
}

quint64 IDNaMasku(const QString &IDs)
{
    VytvorTabulkyOdolnosti();
    return gTabulkyOdolnosti->IDNaMasku(IDs);
}

bool VyberPouzitiOdolnosti(QString &iData, tZadani iTypZadani, bool MultiEdit, bool Uzavery)
{
    // The tables are created even if the database turns out to be closed.
    VytvorTabulkyOdolnosti();
    if (!databaseEnabled())
        return false;
    return gTabulkyOdolnosti->VyberPouziti(iData, iTypZadani, MultiEdit, Uzavery);
}

bool EditUseMask(quint64 &Maska, tZadani iTypZadani, bool MultiEdit, bool Uzavery)
{
    VytvorTabulkyOdolnosti();
    if (!databaseEnabled())
        return false;
    // The mask travels through the selection as an ID list. A confirmed edit therefore drops bits
    // that belong to no row, while a cancelled one leaves Maska untouched.
    QString ids = gTabulkyOdolnosti->MaskaNaID(Maska);
    if (!VyberPouzitiOdolnosti(ids, iTypZadani, MultiEdit, Uzavery))
        return false;
    Maska = gTabulkyOdolnosti->IDNaMasku(ids);
    return true;
}

bool DejDataOdolnosti(const QString &iID, const QString &FldID, QString &Popis,
                      QString &Umisteni, QString &FldValue)
{
    VytvorTabulkyOdolnosti();
    if (!databaseEnabled())
        return false;
    return gTabulkyOdolnosti->DejData(iID, FldID, Popis, Umisteni, FldValue);
}

bool DejPozadovanouOdolnost(const QString &iID, int SPB, QString &FldValue)
{
    VytvorTabulkyOdolnosti();
    if (!databaseEnabled())
        return false;
    return gTabulkyOdolnosti->DejOdolnost(iID, SPB, FldValue);
}

int NormaZID(const QString &ID)
{
    // Only the two leading characters count, so group IDs and row IDs both work.
    if (ID.startsWith(QLatin1String("02")))
        return 2;
    if (ID.startsWith(QLatin1String("04")))
        return 4;
    return 0;
}

int PolozkaZID(const QString &ID)
{
    if (NormaZID(ID) == 0)
        return 0;
    // The added dot ends the item number when nothing follows it: "02.1" becomes "02.1." and gives
    // 1, and "02.10.a" gives 10. A bare "02" has no second dot and gives 0.
    const QString s = ID + QLatin1Char('.');
    const qsizetype first = s.indexOf(QLatin1Char('.'));
    const qsizetype second = s.indexOf(QLatin1Char('.'), first + 1);
    if (second < 0)
        return 0;
    return StrToIntDef(s.mid(first + 1, second - first - 1), 0);
}
