/*
 * Manages the extinguisher types and counts extinguishers by capability. tTabulkaPHP keeps the
 * built-in types first and the user's behind fStartUserPHP; the latter are read from the settings,
 * changed through the host, saved at once and then announced to the listeners. SetType starts a
 * cursor over the types that have units for a fire type, which eof, GetRadek and Next then walk.
 * tPHPtab works apart from that table: it sums rows of extinguishers into counts per capability
 * text, and VemPHP uses these counts up.
 */
#include "tables/TabulkaPHP.h"

#include "Format.h"
#include "Functions.h"
#include "Ini.h"
#include "IniMain.h"
#include "Numbers.h"
#include "TextCodec.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kSekcePHP = QStringLiteral("PHP");

// Only the pointer is kept and nothing here deletes it; while it is null, adding, editing and
// deleting return false.
tPHPHost *sHost = nullptr;

// Text that is not an integer counts as 0.
int cislo(const QString &text)
{
    int v = 0;
    return TryStrToInt(text, v) ? v : 0;
}

// The number of one part of a capability text: its last character is the
// fire class letter unless it is a digit.
int cisloCasti(const QString &part)
{
    // So 21A gives 21, a plain 21 stays whole, and a letter alone leaves nothing and gives 0.
    QString p = part.trimmed();
    if (p.isEmpty())
        return 0;
    const QChar last = p.back();
    if (last < u'0' || last > u'9')
        p.chop(1);
    return cislo(p);
}

// The extra file is optional: no name or a file that cannot be opened adds no lines. Semicolons
// become tabs, the separator that tPHP splits a line by.
QStringList extraLines(const QString &fileName)
{
    if (fileName.isEmpty())
        return {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = DecodeUtf8OrCp1250(file.readAll());
    text.replace(u';', u'\t');
    return SplitTextLines(text);
}

// Cuts the first comma field off s and returns it.
QString cutField(QString &s)
{
    // Without a comma the whole text is the last field and s ends up empty.
    const qsizetype comma = s.indexOf(u',');
    QString field;
    if (comma < 0) {
        field = s;
        s.clear();
    } else {
        field = s.left(comma);
        s.remove(0, comma + 1);
    }
    return field;
}

QStringList capabilities(const QString &list)
{
    QStringList parts = list.split(u',');
    for (QString &p : parts)
        p = p.trimmed();
    return parts;
}

// Keys begin and end with a comma, so searching with commas on both sides matches whole
// capabilities only: 13A is not found in a key holding 113A.
bool holds(const QString &key, const QString &c)
{
    return key.contains(u',' + c + u',', Qt::CaseInsensitive);
}

} // namespace

// --- Capability numbers ---------------------------------------------------

QStringList TypyPozaruPHP()
{
    // The order matters: TridaTypuPozaruPHP relies on A being at 0 and B at 1.
    return {QStringLiteral("A"),
            QStringLiteral("B"),
            QStringLiteral("A+B"),
            QStringLiteral("Prodejní stánek"),
            QStringLiteral("Rodinný dům"),
            QStringLiteral("Bytový dům"),
            QStringLiteral("Ubytovací zařízení"),
            QStringLiteral("Garáže")};
}

QString NazevTypuPozaruPHP(int index)
{
    const QStringList typy = TypyPozaruPHP();
    return index >= 0 && index < typy.size() ? typy.at(index) : QString();
}

void CislaHaSchop(const QString &s, int &hsA, int &hsB)
{
    hsA = 0;
    hsB = 0;
    // The letters decide which part is whose, so either order works: 21A,113B and 113B,21A both
    // give hsA 21 and hsB 113. A class without its letter in the text stays 0.
    const qsizetype comma = s.indexOf(u',');
    if (comma >= 0) {
        const QString before = s.left(comma);
        const QString after = s.mid(comma + 1);
        const qsizetype a = s.indexOf(u'A');
        if (a >= 0)
            hsA = cisloCasti(a < comma ? before : after);
        const qsizetype b = s.indexOf(u'B');
        if (b >= 0)
            hsB = cisloCasti(b < comma ? before : after);
    } else if (s.contains(u'A')) {
        hsA = cisloCasti(s);
    } else if (s.contains(u'B')) {
        hsB = cisloCasti(s);
    }
}

// --- tPHP -----------------------------------------------------------------

tPHP::tPHP(const QString &iLine)
{
    if (iLine.isEmpty())
        return;
    // Missing fields come back empty from value, so a short line gives zero units and no
    // capability instead of failing.
    const QStringList f = iLine.split(u'\t');
    Nazev = f.value(0);
    PocetHJA = cislo(f.value(1));
    PocetHJB = cislo(f.value(2));
    SetHaSchop(f.value(3));
}

QString tPHP::AsString() const
{
    // Must keep the field order the constructor reads, because the user's types are saved in this
    // form and loaded through it.
    return Format(QStringLiteral("%s\t%d\t%d\t%s"), {Nazev, PocetHJA, PocetHJB, HaSchop});
}

bool tPHP::MaData(tTypPozaru Typ) const
{
    switch (Typ) {
    case tpA:
        return PocetHJA > 0;
    case tpB:
        return PocetHJB > 0;
    case tpAB:
        return PocetHJA > 0 || PocetHJB > 0;
    }
    return false;
}

rLinePHP tPHP::Get(tTypPozaru Typ) const
{
    rLinePHP r;
    // The row gets a shortened name; TypRadku finds the type again from it.
    r.Nazev = Nazev.left(kMaxNazevRadku);
    switch (Typ) {
    case tpA:
        r.PocetHJ = PocetHJA;
        break;
    case tpB:
        r.PocetHJ = PocetHJB;
        break;
    case tpAB:
        // The larger of the two, not their sum: 6 and 9 units give 9.
        r.PocetHJ = std::max(PocetHJA, PocetHJB);
        break;
    }
    r.HaSchop = HaSchop;
    return r;
}

void tPHP::SetHaSchop(const QString &text)
{
    // The numbers are read after the cut, so they match the text that is kept.
    HaSchop = text.left(kMaxHaSchop);
    CislaHaSchop(HaSchop, hsA, hsB);
}

// --- Host -----------------------------------------------------------------

void SetPHPHost(tPHPHost *host)
{
    sHost = host;
}

tPHPHost *PHPHost()
{
    return sHost;
}

// --- tTabulkaPHP ----------------------------------------------------------

tTabulkaPHP::tTabulkaPHP(QStringList &S2)
{
    // The first line holds the column captions, not a type. It is removed from the caller's own
    // list.
    if (!S2.isEmpty()) {
        const QStringList captions = S2.first().split(u'\t');
        for (int i = 0; i < 4 && i < captions.size(); ++i)
            fHlava[i] = captions.at(i);
        S2.removeFirst();
    }
    AddLines(S2);
    // Whatever is loaded by now, the lines of the extra file included, counts as built in; types
    // appended later are the user's. Loading, saving and IsUserPHP all depend on this boundary.
    fStartUserPHP = Count();
}

tTabulkaPHP::~tTabulkaPHP() = default;

std::unique_ptr<tTabulkaPHP> tTabulkaPHP::CreateFromStream(QIODevice &S2, const QString &ExtraFile)
{
    QStringList lines = SplitTextLines(DecodeUtf8OrCp1250(S2.readAll()));
    lines += extraLines(ExtraFile);
    return std::make_unique<tTabulkaPHP>(lines);
}

std::unique_ptr<tTabulkaPHP> tTabulkaPHP::CreateFromFile(const QString &iFileName, const QString &ExtraFile)
{
    QFile file(iFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(Format(QStringLiteral("Soubor „%s“ nelze otevřít: %s"), {iFileName, file.errorString()}));
    return CreateFromStream(file, ExtraFile);
}

std::unique_ptr<tTabulkaPHP> tTabulkaPHP::CreateFromRes(const QString &ResName, const QString &ExtraFile)
{
    // A static library's resources are registered only once referenced.
    Q_INIT_RESOURCE(model_tables_resources);
    // Resources keep the name they were given plus ".txt".
    const QDir root(QStringLiteral(":/"));
    for (const QString &entry : root.entryList(QDir::Files)) {
        if (entry.compare(ResName, Qt::CaseInsensitive) == 0
            || entry.compare(ResName + QStringLiteral(".txt"), Qt::CaseInsensitive) == 0) {
            QFile file(root.filePath(entry));
            if (file.open(QIODevice::ReadOnly))
                return CreateFromStream(file, ExtraFile);
        }
    }
    // Also reached when the entry exists but cannot be opened.
    throw Exception(Format(QStringLiteral("Vestavěná tabulka „%s“ nenalezena."), {ResName}));
}

// Compares names without regard to case, so php.TXT is found on a case-sensitive file system as
// well. If there is no such file the default path is returned all the same. The parts are joined
// as they are, so the folder must end with a separator.
QString tTabulkaPHP::PHPFileName()
{
    const QString dir = GetExeDir();
    const QString name = QStringLiteral("PHP.txt");
    const QStringList found = QDir(dir).entryList(QDir::Files);
    for (const QString &entry : found) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir + entry;
    }
    return dir + name;
}

void tTabulkaPHP::AddLines(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (line.startsWith(QStringLiteral("--")) || line.startsWith(QStringLiteral("//")))
            continue;
        auto php = std::make_unique<tPHP>(line);
        // A type nobody could name or pick: a blank line, or a line without a name.
        if (php->Nazev.trimmed().isEmpty())
            continue;
        const QString original = php->Nazev;
        // Repeated names get a hexadecimal suffix from 2 up: the second is X 2, the tenth X a.
        // Building on the original name keeps suffixes from piling up.
        for (int n = 2; IndexOf(php->Nazev) >= 0; ++n)
            php->Nazev = original + u' ' + QString::number(n, 16);
        Append(std::move(php));
    }
}

void tTabulkaPHP::Append(std::unique_ptr<tPHP> php)
{
    fPHP.push_back(std::move(php));
}

tPHP *tTabulkaPHP::rPHP(int i) const
{
    // Null for a bad index lets FindPHP pass on the -1 of a failed search.
    if (i < 0 || i >= Count())
        return nullptr;
    return fPHP[size_t(i)].get();
}

// The first match wins, and the built-in types stand before the user's.
int tTabulkaPHP::IndexOf(const QString &iName) const
{
    for (int i = 0; i < Count(); ++i) {
        if (fPHP[size_t(i)]->Nazev.compare(iName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

tPHP *tTabulkaPHP::FindPHP(const QString &iName) const
{
    return rPHP(IndexOf(iName));
}

bool tTabulkaPHP::IsUserPHP(const QString &iNazev) const
{
    // An unknown name gives -1, which is below the boundary and so not a user type.
    return IndexOf(iNazev) >= fStartUserPHP;
}

bool tTabulkaPHP::IsUnique(const QString &iNazev, const tPHP *iPHP) const
{
    // The type being edited may keep its own name, which the search would otherwise find as taken.
    if (iPHP && iPHP->Nazev == iNazev)
        return true;
    return IndexOf(iNazev) < 0;
}

T_IniMain *tTabulkaPHP::Settings() const
{
    // May still be null when neither is set, so callers check it.
    return fSettings ? fSettings : _Ini;
}

// Drops the user's types and reads them anew, which destroys their objects: pointers from FindPHP
// or rPHP to them must not be kept across this call. Without any settings the table stays as it
// is.
void tTabulkaPHP::LoadUserPHP(T_IniMain *ini)
{
    T_IniMain *store = ini ? ini : Settings();
    if (!store)
        return;
    // Loading again replaces the user's types instead of adding them twice.
    fPHP.resize(size_t(fStartUserPHP));
    fUSR.clear();
    store->ReadStrings(kSekcePHP, fUSR);
    if (!fUSR.isEmpty())
        AddLines(fUSR);
}

void tTabulkaPHP::SaveUserPHP()
{
    // The whole list is rebuilt and written each time, so a deleted type disappears from the
    // settings too.
    fUSR.clear();
    for (int i = fStartUserPHP; i < Count(); ++i)
        fUSR << fPHP[size_t(i)]->AsString();
    if (T_IniMain *store = Settings())
        store->WriteStrings(kSekcePHP, fUSR);
}

bool tTabulkaPHP::AddUserPHP()
{
    if (!sHost)
        return false;
    auto php = std::make_unique<tPHP>();
    if (!sHost->UpravPHP(*php, *this))
        return false;
    // Copied first, as php is empty once it has been moved into the table.
    const QString nazev = php->Nazev;
    Append(std::move(php));
    SaveUserPHP();
    oznamZmenu(QString(), nazev);
    return true;
}

bool tTabulkaPHP::AddUserPHP(const tPHP &Vzor)
{
    if (!sHost)
        return false;
    auto php = std::make_unique<tPHP>(Vzor);
    // The copy starts out with the name of its pattern, so a name that is still taken after the
    // host returns is refused.
    if (!sHost->NovyPHP(*php, *this) || !IsUnique(php->Nazev, nullptr))
        return false;
    const QString nazev = php->Nazev;
    Append(std::move(php));
    SaveUserPHP();
    oznamZmenu(QString(), nazev);
    return true;
}

bool tTabulkaPHP::EditUserPHP(const QString &iNazev)
{
    if (!sHost || !IsUserPHP(iNazev))
        return false;
    // Cannot be null, since IsUserPHP has just found the name. The host edits the object in the
    // table itself, hence the old name is saved beforehand for the listeners.
    tPHP *php = FindPHP(iNazev);
    const QString stary = php->Nazev;
    if (!sHost->UpravPHP(*php, *this))
        return false;
    SaveUserPHP();
    oznamZmenu(stary, php->Nazev);
    return true;
}

bool tTabulkaPHP::DelUserPHP(const QString &iNazev)
{
    if (!sHost || !IsUserPHP(iNazev))
        return false;
    if (!sHost->PotvrdSmazani(Format(QStringLiteral("Opravdu chcete vymazat \"%s\" z tabulky?"), {iNazev})))
        return false;
    const int i = IndexOf(iNazev);
    // Taken before the erase, which destroys the type along with its name.
    const QString stary = fPHP[size_t(i)]->Nazev;
    fPHP.erase(fPHP.begin() + i);
    SaveUserPHP();
    oznamZmenu(stary, QString());
    return true;
}

tPHP *tTabulkaPHP::TypRadku(const QString &iNazev) const
{
    const QString nazev = iNazev.trimmed();
    if (nazev.isEmpty())
        return nullptr;
    if (tPHP *php = FindPHP(nazev))
        return php;
    // Only a name of the full row length can be a shortened one. It is compared with the
    // beginnings of the longer names, and where several begin alike the first is returned.
    if (nazev.size() < kMaxNazevRadku)
        return nullptr;
    for (const auto &php : fPHP)
        if (php->Nazev.size() > kMaxNazevRadku
            && php->Nazev.left(kMaxNazevRadku).compare(nazev, Qt::CaseInsensitive) == 0)
            return php.get();
    return nullptr;
}

QString tTabulkaPHP::GetPopis(int Sloupec) const
{
    if (Sloupec < 0 || Sloupec > 3)
        return {};
    return fHlava[Sloupec];
}

// Puts the cursor back at the start, so it has to come before a walk: then, until eof, GetRadek
// and Next in turn.
void tTabulkaPHP::SetType(tTypPozaru iTyp)
{
    fTyp = iTyp;
    fIdx = 0;
    fCnt = 0;
    for (const auto &php : fPHP) {
        if (php->MaData(iTyp))
            ++fCnt;
    }
}

bool tTabulkaPHP::eof() const
{
    if (fCnt == 0 || fTyp > tpAB)
        return true;
    // Past the last type with units the cursor has nothing more to give.
    for (int i = fIdx; i < Count(); ++i) {
        if (fPHP[size_t(i)]->MaData(tTypPozaru(fTyp)))
            return false;
    }
    return true;
}

rLinePHP tTabulkaPHP::GetRadek()
{
    if (fTyp > tpAB)
        return {};
    // Moves the cursor itself over types without units, so a repeated call returns the same row
    // and Next then steps past it.
    while (fIdx < Count() && !fPHP[size_t(fIdx)]->MaData(tTypPozaru(fTyp)))
        ++fIdx;
    if (fIdx >= Count())
        return {};
    return fPHP[size_t(fIdx)]->Get(tTypPozaru(fTyp));
}

void tTabulkaPHP::Next()
{
    if (fIdx < Count())
        ++fIdx;
}

// --- The program's table --------------------------------------------------

std::unique_ptr<tTabulkaPHP> gTabulkaPHP;

void VytvorTabulkuPHP()
{
    // The hook is registered once per process, even if the table is freed and created again; it
    // checks the pointer because the table may be gone when it runs.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        T_Ini::AddCreateHook([](T_Ini &ini) {
            if (gTabulkaPHP)
                gTabulkaPHP->LoadUserPHP(&ini);
        });
    }
    if (gTabulkaPHP)
        return;
    gTabulkaPHP = tTabulkaPHP::CreateFromRes(QStringLiteral("tabulkaphp"));
    // Settings that exist already are read right away, without waiting for the hook.
    if (_Ini)
        gTabulkaPHP->LoadUserPHP();
}

void FreeTabulkaPHP()
{
    gTabulkaPHP.reset();
}

// --- tPHPtab --------------------------------------------------------------

tPHPtab::tPHPtab(const QStringList &S2)
{
    // The rows are also kept as one text in which each line, the last included, ends with CR LF.
    Buff = S2.join(QStringLiteral("\r\n"));
    if (!S2.isEmpty())
        Buff += QStringLiteral("\r\n");
    for (const QString &line : S2) {
        QString rest = line;
        const int pocet = cislo(cutField(rest));
        if (pocet <= 0)
            continue;
        // Two fields between the count and the capability are skipped. The rest may contain commas
        // itself: a row 2,x,y,"21A,113B" becomes the key ,21A,113B, with the count 2.
        cutField(rest);
        cutField(rest);
        if (rest.startsWith(u'"'))
            rest.remove(0, 1);
        if (rest.endsWith(u'"'))
            rest.chop(1);
        const QString key = u',' + rest + u',';
        const int i = IndexOf(key);
        if (i >= 0) {
            // Rows with the same capability add up: 2 and 3 make one key with 5.
            fCounts[i] += pocet;
        } else {
            fKeys << key;
            fCounts << pocet;
        }
    }
    // Sorted by key without regard to case, equal keys keeping their order:
    // the order decides which mixed capabilities are taken first, so it must
    // not depend on the order the extinguishers were entered in.
    QList<int> order(fKeys.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return fKeys.at(a).compare(fKeys.at(b), Qt::CaseInsensitive) < 0;
    });
    QStringList keys;
    QList<int> counts;
    for (int i : order) {
        keys << fKeys.at(i);
        counts << fCounts.at(i);
    }
    // Both lists are replaced together, since a key and its count share an index.
    fKeys = keys;
    fCounts = counts;
}

int tPHPtab::IndexOf(const QString &Key) const
{
    for (int i = 0; i < fKeys.size(); ++i) {
        if (fKeys.at(i).compare(Key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int tPHPtab::ValueOf(const QString &Key) const
{
    const int i = IndexOf(Key);
    return i >= 0 ? fCounts.at(i) : 0;
}

bool tPHPtab::JePHP(const QString &HaSch) const
{
    // A text of several capabilities is found only where a key has them side by side in the same
    // order.
    if (ValueOf(u',' + HaSch + u',') > 0)
        return true;
    for (int i = 0; i < fKeys.size(); ++i) {
        if (fCounts.at(i) > 0 && holds(fKeys.at(i), HaSch))
            return true;
    }
    return false;
}

// Counts what is left, as VemPHP lowers the same counts.
int tPHPtab::PocetPHP(const QString &iHaSch) const
{
    int n = 0;
    for (const QString &c : capabilities(iHaSch)) {
        for (int i = 0; i < fKeys.size(); ++i) {
            if (fCounts.at(i) > 0 && holds(fKeys.at(i), c))
                n += fCounts.at(i);
        }
    }
    return n;
}

// Takes from the key with exactly this capability first and from mixed ones after it, which saves
// those for other needs. Needing 3 with 2 exact and 4 mixed leaves 0 and 3. Kolik returns what is
// still uncovered, and what was taken stays taken even when the result is false.
bool tPHPtab::Vem(const QString &c, int &Kolik)
{
    // Whatever a key cannot cover, it gives all it has towards.
    const auto take = [&](int i) {
        if (fCounts.at(i) >= Kolik) {
            fCounts[i] -= Kolik;
            Kolik = 0;
            return true;
        }
        Kolik -= fCounts.at(i);
        fCounts[i] = 0;
        return false;
    };
    const int exact = IndexOf(u',' + c + u',');
    if (exact >= 0 && fCounts.at(exact) > 0 && take(exact))
        return true;
    for (int i = 0; i < fKeys.size(); ++i) {
        if (fCounts.at(i) > 0 && holds(fKeys.at(i), c) && take(i))
            return true;
    }
    return false;
}

bool tPHPtab::VemPHP(const QString &iHaSch, int Kolik)
{
    if (!iHaSch.contains(u','))
        return Vem(iHaSch.trimmed(), Kolik);
    // The listed capabilities serve one common need: each call lowers the same Kolik, and once it
    // is 0 the later ones take nothing. The result comes from Kolik because Vem also returns false
    // when no key holds a capability, even with nothing left to cover.
    for (const QString &c : capabilities(iHaSch))
        Vem(c, Kolik);
    return Kolik == 0;
}

namespace {

std::vector<std::pair<int, tZmenaTypuPHP>> &sledujici()
{
    // Created at the first call, so listeners can register whatever the order in which static
    // objects are initialised.
    static std::vector<std::pair<int, tZmenaTypuPHP>> s;
    return s;
}

} // namespace

int SledujTypyPHP(tZmenaTypuPHP f)
{
    // Ids count up from 1 and are not handed out again after a listener leaves.
    static int posledni = 0;
    sledujici().emplace_back(++posledni, std::move(f));
    return posledni;
}

void NesledujTypyPHP(int id)
{
    auto &s = sledujici();
    // An unknown id removes nothing.
    s.erase(std::remove_if(s.begin(), s.end(), [id](const auto &p) { return p.first == id; }), s.end());
}

// An empty Stary means a new type, an empty Novy a deleted one; an edit passes both names, equal
// if the name was kept. A listener removed during the round is still told in it.
void tTabulkaPHP::oznamZmenu(const QString &Stary, const QString &Novy)
{
    // A copy: a listener may stop listening while it is told.
    const auto s = sledujici();
    for (const auto &posluchac : s)
        if (posluchac.second)
            posluchac.second(Stary, Novy);
}

tTypPozaru TridaTypuPozaruPHP(int TypPozaruPHP)
{
    // The index is that of TypyPozaruPHP; from 2 on, the building types included, both classes
    // count.
    return TypPozaruPHP == 0 ? tpA : TypPozaruPHP == 1 ? tpB : tpAB;
}

// Splits the row form that tPHPtab reads and returns four fields whatever the row holds, so
// callers can index them; missing ones are empty. Commas after the third belong to the capability,
// whose quotes go only as a pair.
QStringList PoleRadkuPHP(const QString &row)
{
    QStringList fields;
    QString rest = row;
    for (int i = 0; i < 3; ++i) {
        const qsizetype comma = rest.indexOf(u',');
        fields << (comma < 0 ? rest : rest.left(comma)).trimmed();
        rest = comma < 0 ? QString() : rest.mid(comma + 1);
    }
    QString cap = rest.trimmed();
    if (cap.size() >= 2 && cap.startsWith(u'"') && cap.endsWith(u'"'))
        cap = cap.mid(1, cap.size() - 2);
    fields << cap;
    return fields;
}
