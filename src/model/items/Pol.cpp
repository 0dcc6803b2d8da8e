/*
 * Gives the items of a project their common base: where an item's values lie in the project data,
 * how they are read, written, calculated and printed. Each tPol works on one section, whose path
 * SetVerze builds from the item's name or GUID, and nearly every read or write goes through
 * Section(). Work() moves values between that section and the window's controls through the
 * binder. Vypocet() clears the old results before a derived class computes new ones, and Print()
 * runs the printing steps in a fixed order. Print descriptors say which values appear and in what
 * shape. The binder and the prompt are shared globals that only the GUI thread gets to see.
 */
#include "items/Pol.h"

#include <algorithm>

#include "CalcRun.h"
#include "CommaText.h"
#include "Common.h"
#include "Errors.h"
#include "Functions.h"
#include "Numbers.h"
#include "Tabulka.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QMetaProperty>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <cmath>
#include <limits>

// Held per thread, because Verze() asks it on the thread that works with the item; a load on one
// thread must not change the answer on another.
thread_local bool gLoadingProject = false;
bool gAutoPaste = false;

namespace {

IControlBinder *gBinder = nullptr;
IPrompt *gPromptImpl = nullptr;

// A name is typed into a line box, which takes 32 767 characters. A file
// from elsewhere may hold one of megabytes, and every list line, protocol
// and report paragraph that names the item copied it again: a 50 MB room
// name kept the report busy for most of a minute. It is cut where the box
// would have cut it.
constexpr qsizetype kLongestName = 32767;

QString readName(tDataFile *data, const QString &section, const QString &name)
{
    QString read = data->ReadString(section, QStringLiteral("Name"), name);
    // If the cut would part a surrogate pair, one unit fewer is kept, so the name does not end in
    // half a character.
    if (read.size() > kLongestName)
        read.truncate(read[kLongestName - 1].isHighSurrogate() ? kLongestName - 1 : kLongestName);
    return read;
}

bool hasValue(tDataFile *data, const QString &section, const QString &name)
{
    for (const QString &line : data->FindSection(section)) {
        // The equals sign has to follow the name directly, so "K" does not match the line "Kp1=2".
        // The length test comes first and keeps the index inside the line.
        if (line.size() > name.size() && line[name.size()] == u'='
            && line.startsWith(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString typeText(tDataType typ)
{
    switch (typ) {
    case dtFloat:
        return QStringLiteral("(dtFloat)");
    case dtInteger:
        return QStringLiteral("(dtInteger)");
    case dtString:
        return QStringLiteral("(dtString)");
    default:
        return QString();
    }
}

// Ano/ne of a Boolean value by the format: "yes|no" texts, a %s format, or
// the plain words.
QString boolText(bool v, const QString &aFormat)
{
    const QString word = v ? QStringLiteral("ano") : QStringLiteral("ne");
    const qsizetype bar = aFormat.indexOf(u'|');
    if (bar >= 0)
        return v ? aFormat.left(bar) : aFormat.mid(bar + 1);
    if (aFormat.contains(QLatin1String("%s")))
        return Format(aFormat, {word});
    return word;
}

// A text formatted by the kind of the format's last placeholder; a text
// that does not convert stays as it is.
QString formatTextValue(const QString &text, const QString &aFormat)
{
    if (aFormat.isEmpty() || text.isEmpty())
        return text;
    try {
        switch (FormatValueType(aFormat)) {
        case 1: {
            // The sentinel for a missing number is recognised by its text and printed as a dash;
            // through a numeric format it would come out as a number.
            if (text == FloatToStr(NoValue) || text == FloatToStr(-NoValue))
                return QStringLiteral("-");
            double v;
            if (!TryStrToFloat(RemoveBlanks(text), v))
                return text;
            return Format(aFormat, {v});
        }
        case 2: {
            int v;
            // A fraction such as "2,5" under a whole-number format is no integer and is shown
            // unchanged.
            if (!TryStrToInt(text, v))
                return text;
            return Format(aFormat, {v});
        }
        case 3:
            return Format(aFormat, {text});
        default:
            return text;
        }
    } catch (const EConvertError &) {
        return text;
    }
}

// Atomic, so that calls of NamesList on several threads get different scratch sections.
std::atomic<int> gTempCounter{0};

} // namespace

namespace {

// Windows and questions belong to the GUI thread. A calculation on a worker
// thread sees neither: its items keep to their sections and take every
// proposed answer, on the worker's own copy of the project.
bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there is no GUI thread to compare with, and every thread then
    // counts as one.
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

// Null on a worker thread even when a binder is set, so callers have to test the pointer each
// time, as Work() and MakeNew() do.
IControlBinder *ControlBinder() { return onGuiThread() ? gBinder : nullptr; }
void SetControlBinder(IControlBinder *binder) { gBinder = binder; }
IPrompt *Prompt() { return onGuiThread() ? gPromptImpl : nullptr; }
void SetPrompt(IPrompt *prompt) { gPromptImpl = prompt; }

// Gives a view in every case, so callers need no test for a null window or for a window without a
// view.
IVypocetView &ViewOf(IVypocet *window)
{
    // Holds nothing, so every thread may share it.
    static IVypocetView none;
    IVypocetView *view = window ? window->View() : nullptr;
    return view ? *view : none;
}

// --- Standard codes --------------------------------------------------------

tNormy Normy(std::initializer_list<int> codes)
{
    // One bit per code: codes 2 and 4 give 4 + 16 = 20. A code outside 0 to 47 is dropped without
    // notice, so a code such as 342 has to pass through MainNormaOf first.
    tNormy n = 0;
    for (int c : codes)
        if (c >= 0 && c <= 47)
            n |= tNormy(1) << c;
    return n;
}

bool JeVNormach(tNormy normy, int code)
{
    // The range is tested before the shift, because shifting by a negative or too large count is
    // undefined.
    return code >= 0 && code <= 47 && (normy & (tNormy(1) << code)) != 0;
}

int MainNormaOf(int norma)
{
    // Codes above 100 keep their last digit: 342 gives 2 and 344 gives 4, while 45 stays 45.
    return norma <= 100 ? norma : norma % 10;
}

int NormaKontrukceOf(int norma)
{
    // Expects the full code, not the one reduced by MainNormaOf, since 344 is matched as it
    // stands.
    return (norma == 4 || norma == 45 || norma == 344) ? 4 : 2;
}

// --- Captions ----------------------------------------------------------------

QString LowerFirst(const QString &s)
{
    if (s.isEmpty())
        return s;
    return s.left(1).toLower() + s.mid(1);
}

// Lowers a caption for use inside a sentence but leaves abbreviations alone: "Beton" becomes
// "beton", while "EPS" and "A 1" stay, because their second character is no lower-case letter. A
// text that begins with a digit or a small letter also stays as it is.
QString LowerCaption(const QString &s)
{
    if (s.size() < 2)
        return s;
    if (s[0].toLower() == s[0])
        return s;
    const auto upperOrOther = [](QChar c) { return !c.isLetter() || c.isUpper(); };
    if (upperOrOther(s[0]) && upperOrOther(s[1]))
        return s;
    // Only the first line is lowered; further lines keep their case.
    const qsizetype br = s.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (br < 0)
        return s.toLower();
    return s.left(br).toLower() + s.mid(br);
}

// --- Print descriptors ---------------------------------------------------------

tPrintObj::tPrintObj(const QString &name, const QString &longPopis, const QString &shortPopis,
                     const QString &rozmer, int tab, QObject *ctrl, tPrintCtrl ctrlKind,
                     const QStringList &items, const tPrintCust &cPrint_, tNormy proNormy,
                     TTabAlignment align)
    : ProNormy(proNormy), Ctrl(ctrl), Rozmer(rozmer), LongPopis(longPopis), ShortPopis(shortPopis),
      Name(name), Tab(tab), Align(align), cPrint(cPrint_), Items(items)
{
    if (!Rozmer.isEmpty()) {
        // The unit is printed on its own, so its first occurrence leaves the long caption. This
        // has to come before the conversions below, while both texts are still in the form they
        // were given.
        const qsizetype at = LongPopis.indexOf(Rozmer);
        if (at >= 0)
            LongPopis.remove(at, Rozmer.size());
    }
    LongPopis = CaptionToText(LongPopis);
    ShortPopis = CaptionToText(ShortPopis);
    // The source of the value is chosen by priority: a control or an explicit kind, then a
    // callback, then a name beginning with "<" for a result, and otherwise the item's own name.
    if (Ctrl || ctrlKind != pcNone)
        Typ = ctrlKind;
    else if (cPrint)
        Typ = pcCustom;
    else if (Name.startsWith(u'<'))
        Typ = pcResult;
    else
        Typ = pcName;
    // These kinds print a word, to which a unit does not apply.
    if (Typ == pcCheckBox || Typ == pcRadioButton || Typ == pcRadioGroup || Typ == pcComboBox)
        Rozmer.clear();
    Rozmer = ApplyPrintSubst(Rozmer);
    LongPopis = ApplyPrintSubst(LongPopis);
    ShortPopis = ApplyPrintSubst(ShortPopis);
}

// Typ decides where the value comes from, and an empty aFormat means its plain text. Choices print
// the caption of the selected item: a radio group lowers just its first letter, a combo box goes
// through LowerCaption.
QString tPrintObj::Value(tPol *pol, const QString &aFormat) const
{
    const auto choice = [&](bool lowerAll) -> QString {
        // Read as the file holds it: a print shows what it can and leaves
        // the refusal of a damaged value to the calculation.
        const int i = pol->Data->ReadInteger(pol->Section(), Name, 0);
        // An index outside the items (no selection) prints nothing.
        if (i < 0 || i >= Items.size())
            return QString();
        const QString caption = CaptionToText(Items.at(i));
        const QString text = lowerAll ? LowerCaption(caption) : LowerFirst(caption);
        return aFormat.isEmpty() ? text : Format(aFormat, {text});
    };
    switch (Typ) {
    case pcEdit:
        return pol->ReadStr(Name, aFormat);
    case pcCheckBox:
    case pcRadioButton:
        return boolText(pol->ReadBool(Name), aFormat);
    case pcRadioGroup:
        return choice(false);
    case pcComboBox:
        return choice(true);
    case pcCustom: {
        const QString raw = cPrint ? cPrint(pol) : QString();
        // A value that starts with a dash ("-/-" of a room without openings,
        // a negative number) is no caption: its dash stays.
        const QString trimmed = TrimBlanks(raw).toString();
        // The trimmed text is used where the value must stand as it is, either for its dash or
        // because Doslovne asks for it; the rest is treated as a caption.
        const QString text = trimmed.startsWith(u'-') || Doslovne ? trimmed : LowerCaption(CaptionToText(raw));
        return formatTextValue(text, aFormat);
    }
    case pcName:
        return aFormat.isEmpty() ? pol->Name : Format(aFormat, {pol->Name});
    case pcResult: {
        const QString text = pol->ReadStr(Name, QString());
        // The caller's format takes precedence over the descriptor's own Tvar; without either the
        // stored text is returned.
        if (!aFormat.isEmpty() || Tvar.isEmpty())
            return formatTextValue(text, aFormat);
        // A value that does not apply (stored as an infinity) keeps its text.
        double v = 0;
        if (!TryStrToFloat(RemoveBlanks(text), v) || !std::isfinite(v))
            return text;
        return formatTextValue(text, Tvar);
    }
    default:
        return QString();
    }
}

int tPrintObjects::IndexOf(const QString &name) const
{
    // Case does not matter, and of two equal names the first is found.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void tPrintObjects::Move(int from, int to)
{
    if (from < 0 || from >= Count())
        return;
    // The target counts as the position after the move. Moving 0 to 2 in A B C D first leaves B C
    // D and then gives B C A D. The limit Count() - 1 is the end of the shortened list, so the
    // insertion stays in range.
    to = std::clamp(to, 0, Count() - 1);
    auto obj = std::move(m_items[size_t(from)]);
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, std::move(obj));
}

tPrintObj *AddPrintCtrl(tPrintObjects &PO, const QString &Name, const QString &LongPopis,
                        const QString &ShortPopis, const QString &Rozmer, int Tab, QObject *Ctrl,
                        tPrintCtrl CtrlKind, const QStringList &Items, tNormy ProNormy,
                        TTabAlignment Align)
{
    auto obj = std::make_unique<tPrintObj>(Name, LongPopis, ShortPopis, Rozmer, Tab, Ctrl, CtrlKind,
                                           Items, tPrintCust(), ProNormy, Align);
    // Taken before the move, which empties obj. The list owns the descriptor from then on, so the
    // returned pointer must not be deleted and lasts no longer than the descriptor itself.
    tPrintObj *p = obj.get();
    PO.Add(std::move(obj));
    return p;
}

tPrintObj *AddPrintCust(tPrintObjects &PO, const QString &Name, const QString &LongPopis,
                        const QString &ShortPopis, const QString &Rozmer, int Tab,
                        const tPrintCust &cPrint, tNormy ProNormy, TTabAlignment Align)
{
    auto obj = std::make_unique<tPrintObj>(Name, LongPopis, ShortPopis, Rozmer, Tab, nullptr,
                                           pcNone, QStringList(), cPrint, ProNormy, Align);
    tPrintObj *p = obj.get();
    PO.Add(std::move(obj));
    return p;
}

// --- Routines --------------------------------------------------------------------

bool JeGUID(const QString &s)
{
    // The braced form has 32 digits, 4 hyphens and 2 braces, together 38 characters.
    if (s.size() != 38 || !s.startsWith(u'{') || !s.endsWith(u'}'))
        return false;
    // fromString gives a null id both for a malformed text and for the all-zero GUID, so the
    // latter is recognised by its text.
    return !QUuid::fromString(s).isNull() || s.compare(QUuid().toString(), Qt::CaseInsensitive) == 0;
}

QString NovyGUID()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString GUIDsCommaText(const tLines &lines)
{
    QStringList items;
    // A line without an object keeps its text, so an entry that points to no loaded item is still
    // written back.
    for (const tLine &l : lines)
        items << (l.obj ? l.obj->GUID() : l.text);
    return CommaTextOf(items);
}

tLines GUIDsList(const tLines &lines)
{
    tLines r;
    // The new list shares the objects with the old one and does not copy them.
    for (const tLine &l : lines)
        r.append({l.obj ? l.obj->GUID() : l.text, l.obj});
    return r;
}

// Meant for the one list that owns the objects. Lists made by GUIDsList hold the same pointers and
// must not be used for their objects afterwards.
void FreeObjectsList(tLines &lines)
{
    for (tLine &l : lines) {
        delete l.obj;
        l.obj = nullptr;
    }
    lines.clear();
}

bool CalculateStoringError(tPol *item, const std::function<void()> &step)
{
    // Some calculations clear their results before they reach tPol::Vypocet;
    // a run stopped already leaves the item as it was.
    item->TestStop();
    try {
        step();
        return true;
    } catch (const EVypocetZastaven &) {
        // A stop belongs to the whole run and is not an error of this item, so it goes on to the
        // caller. Its handler stands first so that the broader ones below cannot take it.
        throw;
    } catch (const Exception &e) {
        item->SetErrorStr(e.message());
    } catch (const std::exception &e) {
        item->SetErrorStr(QString::fromUtf8(e.what()));
    }
    return false;
}

// --- tPol ------------------------------------------------------------------------

tPol::tPol(const QString &iName, const QString &iID, tDataFile *iData,
           const tPrintObjects *iPrintObjects, const QList<QObject *> &iCtrl)
{
    // Null controls are left out here, so the later loops over Ctrl need no test.
    for (QObject *c : iCtrl)
        if (c)
            Ctrl.append(c);
    Data = iData;
    ID = iID;
    // A name in GUID form means an item already known by its id: the id is kept, and the name is
    // read from the section by WorkEx below. Any other text is a name and gets a new id.
    if (JeGUID(iName)) {
        fGUID = iName;
    } else {
        Name = iName.trimmed();
        fGUID = NovyGUID();
    }
    // Sets the section path, so it has to run before WorkEx, which reads the name and GUID from
    // that section.
    tPol::SetVerze(Verze());
    tPol::WorkEx(false);
    PrintObjects = iPrintObjects;
}

tPol::~tPol() = default;

void tPol::AfterConstruction()
{
    // Repeats the last steps of the constructor without naming tPol. A constructor cannot reach
    // overrides of a derived class; with the object complete, they can take part.
    SetVerze(Verze());
    WorkEx(false);
}

QString tPol::GUID()
{
    if (fGUID.isEmpty())
        fGUID = NovyGUID();
    return fGUID;
}

int tPol::Verze()
{
    // 0 means not known yet, so the data is asked again until it gives another number. Without a
    // stored version an item counts as current, except while a project is being loaded, when the
    // answer stays 0.
    if (fVerze == 0) {
        const QString v = Data->ReadString(kDesktop, QStringLiteral("verze"));
        if (v.isEmpty())
            fVerze = gLoadingProject ? 0 : kVerzeSouboru;
        else
            fVerze = StrToIntDef(TrimBlanks(v).toString(), 0);
    }
    return fVerze;
}

void tPol::SetErrorStr(const QString &value)
{
    fErrorStr = value;
    // Written as false for an empty text too: clearing the error does not yet make the calculation
    // a success.
    WriteResult(QStringLiteral("OkVypocet"), false);
    WriteResult(QStringLiteral("Error"), value);
}

// Joins the item's ID and the given parts into a path with a backslash after each, then collapses
// it. This only points the item at another section; no values are moved.
void tPol::SetSection(const QStringList &IDs)
{
    QString s = ID;
    for (const QString &id : IDs)
        s += u'\\' + id;
    s += u'\\';
    fSection = CollapseSectionPath(s);
}

QString tPol::ReadValue(const QString &, const QString &)
{
    return QString();
}

void tPol::SetVerze(int Value)
{
    fVerze = Value;
    // From version 2 the section is named by the GUID, so a renamed item keeps its place. Older
    // versions use the name.
    SetSection({Value > 1 ? GUID() : Name});
}

void tPol::Error(const QString &Msg)
{
    // Does not return. ReadFloat and ReadInteger rely on that, since after a failed conversion
    // they have no value to hand back.
    throw EAbort(Format(QStringLiteral("%s !"), {Msg}));
}

void tPol::ErrorEx(const QString &Msg)
{
    // Only notes the message and lets the calculation go on; OkVypocet() will still answer no.
    ErrorStrEx = Msg;
}

void tPol::VymazVysledky()
{
    // A value written empty keeps only its type line; left behind, it would
    // hold its old place while the values written again go to the end, so
    // the order of the results would follow the history of calculations.
    QStringList names;
    // The names are gathered first and deleted afterwards, so the section does not change while it
    // is being walked. A value and its type line come down to one name, which is listed once.
    for (const QString &line : Data->FindSection(Section())) {
        const QString n = tDataFile::NameFromDataTypeName(NameOfLine(line));
        // Results are the names between asterisks; the minimum length of 3 asks for at least one
        // character between them.
        if (n.size() >= 3 && n.startsWith(u'*') && n.endsWith(u'*') && !names.contains(n))
            names << n;
    }
    for (const QString &n : std::as_const(names))
        Data->DeleteValue(Section(), n, false);
}

QString tPol::Section() const
{
    return fSection;
}

void tPol::AddToStrings(QStringList &S)
{
    // The section is copied with its header line, so the text says where the lines belong.
    S << Format(QStringLiteral("[%s]"), {Section()});
    S << Data->FindSection(Section());
}

void tPol::Read()
{
    Work(false);
    Name = readName(Data, Section(), Name);
    // With no GUID stored the present one is kept, or a new one made if there is none.
    fGUID = Data->ReadString(Section(), QStringLiteral("GUID"), GUID());
}

void tPol::PrevedVerzi(int oldVer, int NewVer)
{
    if (oldVer == NewVer || Verze() >= NewVer)
        return;
    // Has to happen while the section still has its old name, because the GUID found here becomes
    // part of the new one.
    Read();
    if (oldVer <= 1 && NewVer >= 2) {
        // SetVerze moves the item to the GUID path, so the old path is saved first; RenameSection
        // then carries the stored values over to the new path.
        const QString old = Section();
        SetVerze(NewVer);
        Data->RenameSection(old, Section());
    }
    Write();
}

void tPol::Write()
{
    Work(true);
    WriteStr(QStringLiteral("Name"), Name);
    WriteStr(QStringLiteral("GUID"), GUID());
}

void tPol::MakeNew()
{
    // Fills the controls with their initial values. Without a binder, as on a worker thread, a new
    // item gets nothing here.
    if (IControlBinder *b = ControlBinder())
        for (QObject *c : std::as_const(Ctrl))
            b->WorkControlsEx(*Data, dwImplic, c, Section());
}

void tPol::Delete()
{
    Data->DeleteSection(Section());
}

void tPol::Rename(const QString &iName)
{
    // Changes the name in memory only. Write() stores it, and the section path stays as it was
    // until SetVerze builds it again.
    Name = iName.trimmed();
}

void tPol::Show()
{
    Active = true;
}

void tPol::Hide()
{
    Active = false;
}

void tPol::CopyTo(QStringList &S)
{
    AddToStrings(S);
}

namespace {

// The panels an item's values are being read into. Setting a control runs
// its handler, and a handler may store the window's item (a page that
// computes from the inputs as they are now): the panel then holds the values
// read so far beside those of the item shown before, and stored they would
// replace what the file holds.
thread_local QList<QObject *> gCtenePanely;

// Marks the panels as being read for as long as the object lives. Guards nest: each one removes
// just the entries it added at the end of the list, so an inner read does not unmark the panels of
// an outer one. Copying is forbidden, as a copy would remove entries twice.
class tCteniPanelu
{
public:
    explicit tCteniPanelu(const QList<QObject *> &panely) : m_pocet(panely.size()) { gCtenePanely += panely; }
    ~tCteniPanelu() { gCtenePanely.remove(gCtenePanely.size() - m_pocet, m_pocet); }
    tCteniPanelu(const tCteniPanelu &) = delete;
    tCteniPanelu &operator=(const tCteniPanelu &) = delete;

    static bool cteSe(const QList<QObject *> &panely)
    {
        return std::any_of(panely.cbegin(), panely.cend(), [](QObject *p) { return gCtenePanely.contains(p); });
    }

private:
    qsizetype m_pocet;
};

} // namespace

// Moves the item's values between its section and its panels, saving or reading by the flag. Name
// and GUID go through WorkEx in both directions. A read of an item without stored values ends in
// MakeNew instead.
void tPol::Work(bool Save)
{
    // A read adds an empty section for a missing one, so the section counts
    // as missing while it holds nothing.
    const qsizetype at = Data->IndexOf(Section());
    const bool exists = at >= 0 && !Data->SectionLines(at).isEmpty();
    WorkEx(Save);
    IControlBinder *b = ControlBinder();
    // Reached when a handler saves during a read of the same panels. The name and GUID are stored
    // by then; only the half-filled panel values are held back.
    if (Save && b && tCteniPanelu::cteSe(Ctrl))
        return;
    // Marks panels for a read with a binder and otherwise holds an empty list. It has to stand
    // before MakeNew, whose initial values can set off handlers as well.
    const tCteniPanelu cteni(Save || !b ? QList<QObject *>() : Ctrl);
    if (!Save && !exists) {
        MakeNew();
        return;
    }
    if (b)
        for (QObject *c : std::as_const(Ctrl))
            b->WorkControlsEx(*Data, Save ? dwWrite : dwRead, c, Section());
}

void tPol::WorkEx(bool Save)
{
    if (Save) {
        WriteStr(QStringLiteral("Name"), Name);
        WriteStr(QStringLiteral("GUID"), GUID());
    } else {
        // The present name serves as the default, so a section without one does not blank it.
        Name = readName(Data, Section(), Name);
        fGUID = Data->ReadString(Section(), QStringLiteral("GUID"), GUID());
    }
}

void tPol::Vypocet()
{
    // Every item's calculation starts here, so a stop reaches rooms and
    // variants as well as compartments, even one raised before the worker
    // got this far; the item is then left as it was.
    TestStop();
    // Both error texts have to be cleared, since OkVypocet() asks for both to be empty and one
    // left from the last run would fail the new one.
    SetErrorStr(QString());
    ErrorStrEx.clear();
    VymazVysledky();
}

void tPol::SaveVypocet() {}

void tPol::Recalc()
{
    Vypocet();
}

QString tPol::GetResult()
{
    return QStringLiteral("Abstract method");
}

QString tPol::GetLongResult()
{
    return GetResult();
}

void tPol::WriteVypocet()
{
    // The returned text is not used: the call is made for the results an override can store while
    // it builds the text, as FormatVys does.
    GetLongResult();
    WriteProperty();
}

bool tPol::OkVypocet()
{
    return fErrorStr.isEmpty() && ErrorStrEx.isEmpty();
}

void tPol::ShortPrint(tTisk *Prn)
{
    QString line = QStringLiteral("^3");
    if (PrintObjects)
        for (int i = 0; i < PrintObjects->Count(); ++i)
            line += PrintObjects->Items(i)->Value(this, QString()) + u'\t';
    // Empty values at the end leave only tabs, which are cut; an empty value in the middle keeps
    // its tab and so its column.
    Prn->AddLine(TrimTrailingTabs(line));
}

void tPol::BeginShortPrint(tTisk *Prn)
{
    CreatePrintTable(PrintObjects, Prn);
}

void tPol::EndShortprint(tTisk *Prn)
{
    Prn->CloseTable();
}

bool tPol::Printed(int I)
{
    return (I & PrintOption()) != 0;
}

void tPol::Print(tTisk *Prn)
{
    // The order matters: the heading comes first, and the tabs are set before the input lines that
    // use them. Derived classes change single steps rather than the sequence.
    BeginPrint(Prn);
    SetPrintTabs(Prn);
    PrintInput(Prn);
    PrintOutput(Prn);
    EndPrint(Prn);
}

static void abstractCall(const QObject *obj, const char *op)
{
    // The class name comes from the meta-object and is therefore the real class of the item, which
    // shows where the override is needed.
    throw Exception(QStringLiteral("Abstraktní metoda %1 třídy %2")
                        .arg(QLatin1String(op), QLatin1String(obj->metaObject()->className())));
}

void tPol::PrintEx(tTisk *)
{
    abstractCall(this, "PrintEx");
}

void tPol::BeginPrint(tTisk *Prn)
{
    // The item's name heads its lines and goes to the next page with them.
    Prn->AddLine(Format(QStringLiteral("^N^U^K%s^U"), {Name}));
}

void tPol::EndPrint(tTisk *Prn)
{
    Prn->AddLine(QString());
}

void tPol::PrintInput(tTisk *Prn)
{
    if (!Printed(8) || !PrintObjects)
        return;
    for (int i = 0; i < PrintObjects->Count(); ++i) {
        const tPrintObj *po = PrintObjects->Items(i);
        // A descriptor is skipped when its set lacks the item's standard, asked by the reduced
        // code because the set has no bits for codes above 47.
        if (!JeVNormach(po->ProNormy, MainNorma()) || po->LongPopis.isEmpty())
            continue;
        const QString value = po->Value(this, QString());
        if (!value.isEmpty())
            Prn->AddLine(FormatPrint(po->LongPopis, value, po->Rozmer));
    }
}

void tPol::PrintOutput(tTisk *Prn)
{
    Prn->AddLine(QStringLiteral("\n^1^KVýsledky výpočtu:"));
    SetPrintTabs(Prn);
}

void tPol::SetPrintTabs(tTisk *) {}

bool tPol::Tisknout()
{
    abstractCall(this, "Tisknout");
    // Not reached, as abstractCall throws; it only satisfies the return type.
    return false;
}

QString tPol::VisibleName()
{
    return Name;
}

// --- Values ------------------------------------------------------------------------

QString tPol::readOnce(const QString &name, const QString &aFormat)
{
    const QString sec = Section();
    const tDataType typ = Data->DataType(sec, name);
    // Without a format the stored text goes out unconverted, so this path also serves values that
    // are not valid numbers.
    if (aFormat.isEmpty()) {
        if (typ == dtCommaString)
            return Data->ReadCommaText(sec, name);
        return Data->ReadString(sec, name);
    }
    const QString raw = Data->ReadString(sec, name);
    // Tells a stored 0 from a missing number. A missing one has to give an empty text, because
    // ReadStr then tries its next source; a formatted 0 would end the search.
    const bool present = hasValue(Data, sec, name);
    try {
        switch (typ) {
        case dtFloat:
            return present ? Format(aFormat, {Data->ReadFloat(sec, name, 0)}) : QString();
        case dtInteger:
            return present ? Format(aFormat, {Data->ReadInteger(sec, name, 0)}) : QString();
        case dtString:
            // A value typed as text may still be asked for with a numeric format, so here the
            // format's placeholder decides the conversion.
            switch (FormatValueType(aFormat)) {
            case 1:
                return Format(aFormat, {Data->ReadFloat(sec, name, 0)});
            case 2:
                return Format(aFormat, {Data->ReadInteger(sec, name, 0)});
            case 3:
                return Format(aFormat, {raw});
            default:
                return raw;
            }
        case dtBool:
            return boolText(Data->ReadBool(sec, name, false), aFormat);
        case dtCommaString:
            return Data->ReadCommaText(sec, name);
        default:
            return raw;
        }
    } catch (const EConvertError &e) {
        throw Exception(Format(QStringLiteral("Proměnná: %s %s\rFormat: %s\rHodnota: %s\rChyba: %s"),
                               {name, typeText(typ), aFormat, raw, e.message()}));
    }
}

// Looks for the value in three places and stops at the first text that is not empty: under the
// name itself, under its result key, and in ReadValue of the derived class. A dash at the end of
// the name asks for the value without its unit.
QString tPol::ReadStr(const QString &iLine, const QString &aFormat)
{
    if (iLine.isEmpty())
        return QString();
    QString name = iLine;
    bool cutUnit = false;
    if (name.endsWith(QLatin1String("->"))) {
        // Only the dash is removed and the closing bracket stays, so "<x->" is looked up as "<x>".
        name.remove(name.size() - 2, 1);
        cutUnit = true;
    } else if (name.endsWith(u'-')) {
        name.chop(1);
        cutUnit = true;
    }
    QString r = readOnce(name, aFormat);
    if (r.isEmpty())
        r = readOnce(ResultKey(name), aFormat);
    if (r.isEmpty())
        r = ReadValue(name, aFormat);
    if (cutUnit) {
        // The last opening bracket starts the unit: "12,5 [kg]" is cut to "12,5 " with the blank
        // kept.
        const qsizetype br = r.lastIndexOf(u'[');
        if (br >= 0)
            r.truncate(br);
    }
    return r;
}

// Strict reading for calculations: an empty value counts as 0, but a text that is no number, or an
// input larger in size than kMaxCislo, raises an error naming the field. Grouping blanks are
// removed before the conversion.
double tPol::ReadFloat(const QString &iLine)
{
    const QString text = ReadStr(iLine, QString());
    const QString s = RemoveBlanks(text);
    if (TrimBlanks(s).isEmpty())
        return 0.0;
    double v;
    if (!TryStrToFloat(s, v))
        Error(Format(QStringLiteral("Hodnota \"%s\" v poli \"%s\" není konečné číslo"), {text.trimmed(), iLine}));
    // Computed values keep their own sentinels (1e100 for "no limit").
    const bool vypocteno = iLine.startsWith(u'*') || iLine.startsWith(u'<');
    if (!vypocteno && std::fabs(v) > kMaxCislo)
        Error(Format(QStringLiteral("Hodnota \"%s\" v poli \"%s\" je mimo rozsah (nejvýše %n)"),
                     {text.trimmed(), iLine, kMaxCislo}));
    return v;
}

int tPol::ReadInteger(const QString &iLine)
{
    // Reads the item's section directly, so unlike ReadFloat it does not fall back to the result
    // key or to ReadValue.
    const QString text = Data->ReadString(Section(), iLine, QString());
    if (TrimBlanks(text).isEmpty())
        return 0;
    int v;
    if (!TryStrToInt(text, v))
        Error(Format(QStringLiteral("Hodnota \"%s\" v poli \"%s\" není celé číslo v rozsahu %d až %d"),
                     {text.trimmed(), iLine, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}));
    return v;
}

bool tPol::ReadBool(const QString &iLine)
{
    return Data->ReadBool(Section(), iLine, false);
}

QVariant tPol::ReadVar(const QString &iLine)
{
    return Data->ReadVar(Section(), iLine);
}

QString tPol::Reader(const QString &iLine)
{
    if (iLine.compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0)
        return Name;
    // The result comes before the input of the same name, the reverse of the order in ReadStr.
    const QString r = ReadStr(ResultKey(iLine), QString());
    return r.isEmpty() ? ReadStr(iLine, QString()) : r;
}

tDataType tPol::DataType(const QString &Line)
{
    return Data->DataType(Section(), Line);
}

void tPol::WriteStr(const QString &iLine, const QString &V, bool CommaSeparate)
{
    Data->WriteString(Section(), iLine, V, CommaSeparate ? wsCommaSep : wsString);
}

void tPol::WriteFloat(const QString &iLine, double V)
{
    Data->WriteFloat(Section(), iLine, V);
}

void tPol::WriteInteger(const QString &iLine, int V)
{
    Data->WriteInteger(Section(), iLine, V);
}

void tPol::WriteBool(const QString &iLine, bool V)
{
    Data->WriteBool(Section(), iLine, V);
}

void tPol::WriteResult(const QString &iName, int V)
{
    WriteInteger(ResultKey(iName), V);
}

void tPol::WriteResult(const QString &iName, double V)
{
    WriteFloat(ResultKey(iName), V);
}

void tPol::WriteResult(const QString &iName, const QString &V)
{
    WriteStr(ResultKey(iName), V);
}

void tPol::WriteResult(const QString &iName, bool V)
{
    WriteBool(ResultKey(iName), V);
}

void tPol::DeleteValue(const QString &iLine)
{
    Data->DeleteValue(Section(), iLine, false);
}

// Finds out which values the item would store by letting it save into a scratch section and
// collecting the type lines. Section() has to lead to that scratch section meanwhile, so fSection
// is swapped and put back on both the normal and the failing path. The item's stored values are
// not touched.
QString tPol::NamesList()
{
    const QString real = fSection;
    fSection = Format(QStringLiteral("***TEMP***%d***"), {int(++gTempCounter)});
    QStringList names;
    try {
        Work(true);
        for (const QString &line : Data->FindSection(fSection))
            if (tDataFile::isNameDataType(NameOfLine(line)))
                names << line;
    } catch (...) {
        // Without this the item would go on working in the scratch section after an error.
        Data->DeleteSection(fSection);
        fSection = real;
        throw;
    }
    Data->DeleteSection(fSection);
    fSection = real;
    // Adds values that the section holds but Work(true) does not write, results among them. Lines
    // already listed are skipped.
    for (const QString &line : Data->FindSection(fSection))
        if (tDataFile::isNameDataType(NameOfLine(line)) && !names.contains(line))
            names << line;
    QString r;
    for (const QString &n : std::as_const(names))
        r += n + QLatin1String("\r\n");
    return r;
}

void tPol::WriteProperty()
{
    const QMetaObject *mo = metaObject();
    // A class states a default as class info under "default:" and the property name. No entry
    // gives an empty text, which below means that the value is always written.
    const auto defaultOf = [mo](const char *name) -> QString {
        const int i = mo->indexOfClassInfo(QByteArray("default:") + name);
        return i < 0 ? QString() : QString::fromUtf8(mo->classInfo(i).value());
    };
    // Starts behind the properties of QObject itself, so objectName is not stored.
    for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (!p.isReadable() || !p.isWritable() || !p.isStored())
            continue;
        const QString name = QString::fromLatin1(p.name());
        const QVariant v = p.read(this);
        const QString def = defaultOf(p.name());
        if (p.isFlagType()) {
            // Set flags come joined by a bar and are stored as a bracketed list: "A|B" becomes
            // "[A,B]".
            const QString keys = QString::fromLatin1(p.enumerator().valueToKeys(v.toInt()))
                                     .replace(u'|', u',');
            if (def.isEmpty() || def != keys)
                WriteStr(name, Format(QStringLiteral("[%s]"), {keys}));
        } else if (p.isEnumType()) {
            const QString key = QString::fromLatin1(p.enumerator().valueToKey(v.toInt()));
            if (def.isEmpty() || def != key)
                WriteStr(name, key);
        } else {
            switch (p.metaType().id()) {
            case QMetaType::Bool:
                // Written unless it equals the stated default; any default text other than "true"
                // counts as false.
                if (def.isEmpty() || (def == QLatin1String("true")) != v.toBool())
                    WriteBool(name, v.toBool());
                break;
            case QMetaType::Int:
                if (def.isEmpty() || StrToIntDef(def, 0) != v.toInt())
                    WriteInteger(name, v.toInt());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                // Floating-point numbers and texts are written even when they equal a default.
                WriteFloat(name, v.toDouble());
                break;
            case QMetaType::LongLong:
                WriteInteger(name, int(v.toLongLong()));
                break;
            case QMetaType::QChar:
            case QMetaType::QString:
                WriteStr(name, v.toString());
                break;
            default:
                break;
            }
        }
    }
}

bool tPol::StopVypocet() const
{
    return CalcStopRequested();
}

void tPol::TestStop() const
{
    // Leaves a long calculation by an exception, which CalculateStoringError passes on instead of
    // storing it.
    if (StopVypocet())
        throw EVypocetZastaven();
}

void tPol::OverRozsah(double V, double Min, double Max, const QString &iName)
{
    // Equal limits turn the meaning round: they name one forbidden value instead of a range, so
    // limits 0 and 0 refuse a 0 and accept the rest. With different limits both ends belong to the
    // range.
    if (Min == Max) {
        if (V == Min)
            Error(Format(QStringLiteral("\"%s\" je rovno %n"), {iName, V}));
    } else if (V < Min || V > Max) {
        Error(Format(QStringLiteral("\"%s\" je mimo rozsah (%n až %n)"), {iName, Min, Max}));
    }
}

void tPol::OverPocet(double V, const QString &iName)
{
    if (V == 0)
        Error(Format(QStringLiteral("\"%s\" je rovno %d"), {iName, 0}));
}

// --- Printing ----------------------------------------------------------------------

QString tPol::FormatVys(const QString &FormatStr, const QList<VysArg> &Args)
{
    const qsizetype bar = FormatStr.indexOf(u'|');
    QString keys = bar < 0 ? FormatStr : FormatStr.left(bar);
    QList<FormatArg> fargs;
    for (const VysArg &a : Args) {
        // Fewer keys than arguments raise an error; the arguments before that point are already
        // stored.
        if (keys.isEmpty())
            throw Exception(QStringLiteral("Chyba v proměnných!"));
        const QString key = ResultKey(FetchToken(keys, QStringLiteral(","), false));
        const FormatArg &f = a.arg();
        // Asked first, so that a truth value is stored as one whatever kind its format argument
        // has.
        if (a.isBool())
            WriteBool(key, a.toBool());
        else if (f.isInteger())
            WriteInteger(key, int(f.toInt64()));
        else if (f.kind() == FormatArg::Kind::Double)
            WriteFloat(key, f.toDouble());
        else
            WriteStr(key, Format(QStringLiteral("%s"), {f}));
        fargs << f;
    }
    return Format(FormatStr, fargs);
}

QString tPol::FormatPrint(const QString &iPopis, const QString &iValue, const QString &iRozmer)
{
    QString value, unit;
    // A value or a unit alone still gets both columns, which keeps the unit in its place. With
    // neither, the caption stands without tabs.
    if (!iValue.isEmpty() || !iRozmer.isEmpty()) {
        value = QStringLiteral("\t^B") + iValue.trimmed() + QStringLiteral("^B");
        unit = u'\t' + iRozmer;
    }
    return Format(QStringLiteral("^N%s%s%s"), {iPopis, value, unit});
}

QString tPol::ErrorStrToPrint(const QString &iStr)
{
    // Each line of a several-line error gets the marker: after a bare CR or
    // LF, and after a CR LF as one break, since the protocol splits lines
    // at CR LF and a marker between CR and LF would end up on the line
    // before, leaving the next line in plain text.
    const QString marker = QStringLiteral("^E! ! ! ! !  ");
    QString text = marker;
    for (qsizetype i = 0; i < iStr.size(); ++i) {
        const QChar c = iStr.at(i);
        text += c;
        if (c == u'\r' && i + 1 < iStr.size() && iStr.at(i + 1) == u'\n')
            continue;
        if (c == u'\r' || c == u'\n')
            text += marker;
    }
    return text;
}

int tPol::PrintOption()
{
    // The default -1 has all bits set, so without a stored choice Printed() answers yes for every
    // part.
    return Data->ReadInteger(kObjekt, QStringLiteral("Tisky"), -1);
}

// Builds the table head in three lines: the short caption up to its bar, the rest after the bar,
// and the unit. Descriptors without a short caption get no column, and no more than 16 columns are
// made.
void tPol::CreatePrintTable(const tPrintObjects *PO, tTisk *Prn)
{
    QList<rTabs> tabs;
    QString head1 = QStringLiteral("^2"), head2 = QStringLiteral("^2"), head3 = QStringLiteral("^2");
    const int count = PO ? PO->Count() : 0;
    for (int i = 0; i < count && tabs.size() < 16; ++i) {
        const tPrintObj *po = PO->Items(i);
        if (po->ShortPopis.isEmpty())
            continue;
        tabs << MakeTab(po->Tab, po->Align, tblNone);
        const qsizetype bar = po->ShortPopis.indexOf(u'|');
        head1 += (bar < 0 ? po->ShortPopis : po->ShortPopis.left(bar)) + u'\t';
        head2 += (bar < 0 ? QString() : po->ShortPopis.mid(bar + 1)) + u'\t';
        head3 += po->Rozmer + u'\t';
    }
    Prn->OpenHead(tabs, -1);
    Prn->AddHeadLine(TrimTrailingTabs(head1));
    // Each head starts with two characters and gets one tab per column. Three columns without a
    // second line give 2 + 3 = 5, which is not above 3 + 2, so the empty line is left out.
    if (head2.size() > count + 2)
        Prn->AddHeadLine(TrimTrailingTabs(head2));
    Prn->AddHeadLine(TrimTrailingTabs(head3) + QStringLiteral("^3"));
    Prn->CloseHead();
}

int tPol::MainNorma() const
{
    return MainNormaOf(Norma);
}

int tPol::NormaKontrukce() const
{
    return NormaKontrukceOf(Norma);
}
