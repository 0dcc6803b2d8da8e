/*
 * Reads RTF bytes in one pass into a RichDocument. The parser splits them into groups, control
 * words and characters; the state on top of the group stack decides what each one means, and
 * closing a group restores the state before it. Runs gather in one open paragraph, which is placed
 * at the top level or in a cell of an open table, and rows become a grid when their table closes.
 * Fonts, colours and styles are resolved as text arrives, so their tables must come first.
 * Exceeding a limit stops the parsing, and the document is built after cost checks.
 */
#include "RtfFormat.h"

#include "Cp1250.h"
#include "DocBuilder.h"
#include "LayoutBudget.h"
#include "PagedDocument.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace RtfFormat {

namespace {

using namespace Walk;

constexpr int kMaxColumns = 63;     // cells of a row, as many as Word allows
// RTF comes from outside (a report opened again, a template inserted): a few
// megabytes could otherwise cost minutes and gigabytes. Real documents nest
// groups a few dozen deep.
constexpr int kMaxGroupDepth = 1000;

// Tells where the text of the current group goes. FontTable and StyleSheet are the outer groups;
// each group opened directly inside them becomes a FontEntry or StyleEntry and is stored when it
// closes.
enum class Dest {
    Normal, Skip, FontTable, FontEntry, ColorTable, StyleSheet, StyleEntry, Pict, FldInst, NestProps
};

// Character formatting of a group. Its operator== is the key of the one-entry cache in
// textStyleOf, so whatever lookOf reads must be a member here.
struct CharState
{
    // With no \f seen, lookOf falls back to font 0 of the table.
    int font = -1;
    // 24 half-points are 12 points, the size \plain returns to.
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    // Indexes into m_colors; 0 stands for black text and for no background.
    int color = 0, back = 0;
    // In half-points, turned into per cent of the font size by lookOf.
    int shiftHalf = 0;              // + up, - down
    int exactShift = 0;             // per cent, when our own writer gave it
    bool hasExactShift = false;
    int charStyle = -1;             // \cs number
    QString href;

    bool operator==(const CharState &) const = default;
};

// Alignment and leader words come before the \tx they describe and wait here until it arrives.
struct TabDef
{
    TabLeader leader = TabLeader::None;
    TabAlign align = TabAlign::Left;
};

// Paragraph formatting as the file gives it, lengths in twips; paraStyleOf converts it to pixels.
// Since itap starts at 1, \intbl alone puts a paragraph into an outermost table.
struct ParaState
{
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slmult = false;
    // -1 is body text; the file's level 0 is heading level 1.
    int outline = -1;
    QList<TabStop> tabs;
    TabDef pendingTab;
    bool pageBreak = false;
    bool inTable = false;
    int itap = 1;
    int style = 0;
};

// One cell of a row definition, gathered from the words before its \cellx. It holds a right edge
// and no width: widths follow from the edges of all rows in finishTable.
struct CellDef
{
    int right = 0;
    int vmerge = 0;                 // 1 first, 2 continued
    int back = 0;
    int border = 0;                 // twips
    int borderColor = 0;
    Qt::Alignment vAlign = Qt::AlignTop;
};

// One per open group, copied from the enclosing group on '{' and dropped on '}', which is how
// formatting ends with its group.
struct State
{
    Dest dest = Dest::Normal;
    CharState ch;
    ParaState para;
    int uc = 1;
    int skip = 0;                   // fallback characters still to skip after \u
    bool field = false;             // this group is a \field
};

// The cells read and the cells defined are counted separately in RTF and may differ in number;
// finishTable reconciles them.
struct RowData
{
    QList<QList<Element>> cells;
    QList<CellDef> defs;
    bool header = false;
};

// A table still open: its finished rows, the finished cells of the current row, and the content of
// the cell being read.
struct TableBuild
{
    QList<RowData> rows;
    QList<QList<Element>> cells;
    QList<Element> content;
};

// Open tables are stacked outermost first, so tables[d - 1] is the table at nesting depth d.
struct PartBuild
{
    QList<Element> root;
    QList<TableBuild> tables;
};

struct FieldInfo
{
    QString instruction;
};

struct StyleEntry
{
    bool isChar = false;
    int number = 0;
    QString name;
};

// Serves for one file: read() resets the document and the part builders, while fonts, colours,
// style maps, counters and the refusal text rely on their initial values.
class Reader
{
public:
    explicit Reader(RichDocument &doc) : m_doc(doc) {}

    bool read(const QByteArray &rtf, QString *error)
    {
        if (!rtf.startsWith("{\\rtf")) {
            if (error)
                *error = QStringLiteral("Soubor není ve formátu RTF.");
            return false;
        }
        m_doc.clear();
        m_doc.styles() = RichStyleSheet();
        m_doc.page = ReportPageSetup();
        // A base state below all groups, so that st() has something to return even outside them;
        // endGroup leaves it in place.
        m_stack.append(State());
        m_parts[0] = m_parts[1] = m_parts[2] = PartBuild();
        m_part = 0;
        parse(rtf);
        // refuse() has already put the lead-in before this text, so it is passed on as it is,
        // unlike the messages below.
        if (!m_refused.isEmpty())
            return refused(m_refused, error);
        // Text after the last \par still becomes a paragraph, while an unstarted one adds nothing.
        flushParagraph(false);
        // Judged before the parts are built: building lays them out, which
        // styles no printer has keep busy for hours.
        const QString geometry = GeometryProblem(m_doc);
        if (!geometry.isEmpty())
            return refused(QStringLiteral("Soubor RTF nelze načíst: ") + geometry, error);
        // Tables still open at the end of the file are finished here. That can exceed a table
        // limit, hence the second look at m_refused.
        for (PartBuild &b : m_parts)
            closeTablesDeeperThan(b, 0);
        if (!m_refused.isEmpty())
            return refused(m_refused, error);
        // Building lays the text out: tabs that would keep the engine busy
        // for minutes are refused first.
        Part parts[3];
        // One sum runs over body, header and footer, so tabs spread over the three are judged
        // together. All are checked before the first is built.
        TabCost tabs;
        for (int i = 0; i < 3; ++i) {
            parts[i].elements = m_parts[i].root;
            if (const QString why = AddTabCost(tabs, parts[i], m_doc.styles()); !why.isEmpty())
                return refused(QStringLiteral("Soubor RTF nelze načíst: ") + why, error);
        }
        for (int i = 0; i < 3; ++i)
            BuildPart(m_doc, RichPart(i), parts[i]);
        QString problem = GeometryProblem(m_doc);
        if (problem.isEmpty())
            problem = LayoutCostProblem(m_doc);
        if (!problem.isEmpty())
            return refused(QStringLiteral("Soubor RTF nelze načíst: ") + problem, error);
        return true;
    }

private:
    // Empties the document, its styles and page first, so that nothing of
    // what was refused reaches a layout.
    bool refused(const QString &why, QString *error)
    {
        m_doc.styles() = RichStyleSheet();
        m_doc.page = ReportPageSetup();
        m_doc.clear();
        if (error)
            *error = why;
        return false;
    }

private:
    // The reference is valid until the stack grows or shrinks; take it anew after a group opens or
    // closes.
    State &st() { return m_stack.last(); }

    // ------------------------------------------------------------ tokens
    void parse(const QByteArray &rtf)
    {
        const qsizetype n = rtf.size();
        qsizetype i = 0;
        // The refusal is tested before each token, so a method that calls refuse() just has to
        // return.
        while (i < n && m_refused.isEmpty()) {
            const char c = rtf[i];
            if (c == '{') {
                // The stack also holds the base state: at size 1001 there are 1000 groups open,
                // and the next one is refused.
                if (m_stack.size() > kMaxGroupDepth) {
                    refuse(QStringLiteral("Skupiny souboru RTF jsou vnořeny hlouběji než %1 úrovní.").arg(kMaxGroupDepth));
                    break;
                }
                // Copied by value because the append below may move the stack. Formatting and
                // destination are inherited; the field mark and the pending fallback count belong
                // to the outer group alone.
                State s = st();
                s.field = false;
                s.skip = 0;
                if (s.dest == Dest::StyleSheet) {
                    s.dest = Dest::StyleEntry;
                    // A style definition starts from plain formatting and not from whatever the
                    // surrounding group had set.
                    s.ch = CharState();
                    s.para = ParaState();
                    m_entry = StyleEntry();
                } else if (s.dest == Dest::FontTable) {
                    s.dest = Dest::FontEntry;
                    m_fontNo = 0;
                    m_fontName.clear();
                }
                m_stack.append(s);
                // A star applies to the word that directly follows it, not to one inside a new
                // group.
                m_afterStar = false;
                ++i;
            } else if (c == '}') {
                endGroup();
                ++i;
            } else if (c == '\\') {
                ++i;
                if (i >= n)
                    break;
                const char d = rtf[i];
                if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
                    const qsizetype start = i;
                    while (i < n && ((rtf[i] >= 'a' && rtf[i] <= 'z') || (rtf[i] >= 'A' && rtf[i] <= 'Z')))
                        ++i;
                    const QByteArray word = rtf.mid(start, i - start);
                    bool has = false;
                    int param = 0;
                    if (i < n && (rtf[i] == '-' || (rtf[i] >= '0' && rtf[i] <= '9'))) {
                        const qsizetype ps = i;
                        ++i;
                        while (i < n && rtf[i] >= '0' && rtf[i] <= '9')
                            ++i;
                        // The clamp leaves room for the sums and sign changes made with parameters
                        // later. A number too long for 64 bits, or a minus without digits,
                        // converts to 0.
                        param = qBound<qlonglong>(-2000000000LL, rtf.mid(ps, i - ps).toLongLong(), 2000000000LL);
                        has = true;
                    }
                    // One space ends the control word and is not text; a second one is.
                    if (i < n && rtf[i] == ' ')
                        ++i;
                    controlWord(word, has, param);
                } else if (d == '\'') {
                    // Two hex digits name a byte of Windows-1250; i stands on the apostrophe, so 3
                    // steps past it and both digits.
                    const int value = rtf.mid(i + 1, 2).toInt(nullptr, 16);
                    i += 3;
                    character(Cp1250ByteToChar(static_cast<unsigned char>(value)));
                } else if (d == '*') {
                    m_afterStar = true;
                    ++i;
                } else if (d == '\n' || d == '\r') {
                    // A backslash before a line end means the same as \par.
                    controlWord("par", false, 0);
                    ++i;
                } else {
                    ++i;
                    // Gives a no-break space, a no-break hyphen or the escaped character itself;
                    // other symbols, such as the optional hyphen, produce no text.
                    if (d == '~')
                        character(QChar(0xA0));
                    else if (d == '_')
                        character(QChar(0x2011));
                    else if (d == '\\' || d == '{' || d == '}')
                        character(QChar::fromLatin1(d));
                }
            } else if (c == '\r' || c == '\n') {
                // Bare line ends just wrap the file and are not content.
                ++i;
            } else {
                if (st().dest == Dest::Pict) {
                    // Picture digits bypass character(), and so the fallback count and the
                    // paragraph limit. Stray blanks among them do no harm, as fromHex passes over
                    // what is not a hex digit.
                    m_pictHex += c;
                } else {
                    character(Cp1250ByteToChar(static_cast<unsigned char>(c)));
                }
                ++i;
            }
        }
    }

    // The first reason is kept; later ones are mostly consequences of it.
    void refuse(const QString &why)
    {
        if (m_refused.isEmpty())
            m_refused = QStringLiteral("Soubor RTF nelze načíst: ") + why;
    }

    void endGroup()
    {
        // An unmatched '}' is ignored, so the base state survives.
        if (m_stack.size() <= 1)
            return;
        // Popped first: from here on st() is the enclosing group.
        const State closing = m_stack.takeLast();
        switch (closing.dest) {
        case Dest::FontEntry:
            // A group nested inside an entry inherits FontEntry; checking the parent makes sure
            // that the name is stored when the entry itself closes, and not earlier. Style entries
            // and pictures use the same test.
            if (st().dest == Dest::FontTable) {
                QString name = m_fontName.trimmed();
                if (name.endsWith(u';'))
                    name.chop(1);
                m_fonts.insert(m_fontNo, name.trimmed());
                // The remembered style may have been found through the old font table.
                m_lastStyle = -1;
            }
            break;
        case Dest::StyleEntry:
            if (st().dest == Dest::StyleSheet)
                addStyleEntry(closing);
            break;
        case Dest::Pict:
            if (st().dest != Dest::Pict)
                addPicture(closing);
            break;
        default:
            break;
        }
        // Matches the append done for \field, so nested fields see their own instruction.
        if (closing.field && !m_fields.isEmpty())
            m_fields.removeLast();
        // The stack is back at the height noted when the header or footer began, so that group has
        // just closed. Its last paragraph and open tables must be finished while m_part still
        // names it; after that, text goes to the body again.
        if (m_headerGroup == m_stack.size()) {
            flushParagraph(false);
            closeTablesDeeperThan(m_parts[m_part], 0);
            m_part = 0;
            m_headerGroup = -1;
        }
    }

    // ------------------------------------------------------------ words
    void controlWord(const QByteArray &w, bool has, int p)
    {
        // The tests run from destinations to formatting and end at the first match, so the order
        // matters: a word inside a font, colour or field group has to be caught before it can
        // change the text or page. Unknown words fall through without effect.
        State &s = st();
        const bool star = m_afterStar;
        m_afterStar = false;
        if (s.dest == Dest::Skip)
            return;
        if (s.dest == Dest::Pict) {
            if (w == "pngblip")
                m_pictFormat = "png";
            else if (w == "jpegblip")
                m_pictFormat = "jpeg";
            else if (w == "picwgoal")
                m_pictW = p;
            else if (w == "pichgoal")
                m_pictH = p;
            else if (w == "picscalex")
                m_pictSx = p;
            else if (w == "picscaley")
                m_pictSy = p;
            return;
        }
        if (s.skip > 0) {
            --s.skip;
            return;
        }
        // Destinations.
        if (w == "fonttbl") { s.dest = Dest::FontTable; return; }
        // The parts are cleared so that a component left out of the first colour counts as 0.
        if (w == "colortbl") { s.dest = Dest::ColorTable; m_colorParts = {}; m_colorSet = false; return; }
        if (w == "stylesheet") { s.dest = Dest::StyleSheet; return; }
        if (w == "pict") {
            s.dest = Dest::Pict;
            m_pictHex.clear();
            m_pictFormat.clear();
            m_pictW = m_pictH = 0;
            // A picture without scale words is shown at its full goal size.
            m_pictSx = m_pictSy = 100;
            return;
        }
        if (w == "field") {
            s.field = true;
            m_fields.append(FieldInfo());
            return;
        }
        if (w == "fldinst") { s.dest = Dest::FldInst; return; }
        if (w == "fldrslt") { fieldResult(); return; }
        if (w == "nesttableprops") { s.dest = Dest::NestProps; return; }
        if (w == "nonesttables") { s.dest = Dest::Skip; return; }
        if (w == "header" || w == "headerr" || w == "footer" || w == "footerr") {
            const int part = w.startsWith("header") ? 1 : 2;
            // A part that already has content keeps it, so right-hand and plain variants of a
            // header do not add up. One opened inside another is skipped too.
            if (!m_parts[part].root.isEmpty() || m_headerGroup >= 0) {
                s.dest = Dest::Skip;
                return;
            }
            // A body paragraph still open must be placed before m_part changes, or it would land
            // in the header or footer.
            flushParagraph(false);
            m_part = part;
            // The stack height once this group has closed, which endGroup compares with.
            m_headerGroup = int(m_stack.size()) - 1;
            s.para = ParaState();
            s.ch = CharState();
            return;
        }
        static const QSet<QByteArray> skipped = {
            "info", "headerl", "headerf", "footerl", "footerf", "listtable", "listoverridetable",
            "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping", "latentstyles",
            "datastore", "object", "footnote", "annotation", "pn", "filetbl", "revtbl", "bkmkstart",
            "bkmkend", "shp", "shppict", "nonshppict", "userprops", "docvar", "mmathPr", "pgdsctbl"};
        if (skipped.contains(w)) {
            // Returning here, before the star rule below, keeps a starred \shppict from being
            // skipped.
            if (w == "shppict")
                return; // the picture inside is what we want
            s.dest = Dest::Skip;
            return;
        }
        // Inside the style sheet \cs marks a character style; elsewhere it selects one for the
        // text. A starred \cs is therefore exempt from the skip below.
        if (s.dest == Dest::StyleEntry && w == "cs") {
            m_entry.isChar = true;
            m_entry.number = p;
            return;
        }
        // A star marks a destination that a reader may ignore when it does not know it. Those
        // handled above, such as \fldinst, have already returned.
        if (star && w != "cs") {
            s.dest = Dest::Skip;
            return;
        }
        if (s.dest == Dest::FontEntry) {
            if (w == "f")
                m_fontNo = p;
            return;
        }
        if (s.dest == Dest::ColorTable) {
            if (w == "red") { m_colorParts[0] = p; m_colorSet = true; }
            else if (w == "green") { m_colorParts[1] = p; m_colorSet = true; }
            else if (w == "blue") { m_colorParts[2] = p; m_colorSet = true; }
            return;
        }
        // Formatting words inside a field instruction are dropped; just its characters are
        // collected.
        if (s.dest == Dest::FldInst)
            return;

        // Document and section.
        if (w == "paperw" || w == "pgwsxn") { m_doc.page.widthMm = mm(p); return; }
        // Document and section words set the same page fields, so the last one in the file
        // decides.
        if (w == "paperh" || w == "pghsxn") { m_doc.page.heightMm = mm(p); return; }
        if (w == "margl" || w == "marglsxn") { m_doc.page.leftMm = mm(p); return; }
        if (w == "margr" || w == "margrsxn") { m_doc.page.rightMm = mm(p); return; }
        if (w == "margt" || w == "margtsxn") { m_doc.page.topMm = mm(p); return; }
        if (w == "margb" || w == "margbsxn") { m_doc.page.bottomMm = mm(p); return; }
        if (w == "headery") { m_doc.page.headerMm = mm(p); return; }
        if (w == "footery") { m_doc.page.footerMm = mm(p); return; }
        if (w == "landscape" || w == "lndscpsxn") {
            m_doc.page.landscape = true;
            return;
        }
        if (w == "uc") { s.uc = qMax(0, p); return; }
        if (w == "u") {
            character(QChar(char16_t(p < 0 ? p + 65536 : p)));
            st().skip = st().uc;
            return;
        }

        // Characters.
        CharState &c = s.ch;
        // The link comes from the enclosing field and not from formatting, so a reset inside the
        // field's result must not end it.
        if (w == "plain") { const QString href = c.href; c = CharState(); c.href = href; return; }
        if (w == "f") { c.font = p; return; }
        // Limits the size to between 1 and 1638 points, so lookOf has no zero or negative size to
        // divide by.
        if (w == "fs") { c.halfPoints = has ? qBound(2, p, 3276) : 24; return; }
        // The bare word or a nonzero number switches on, \b0 switches off; the other toggles
        // follow the same pattern.
        if (w == "b") { c.bold = !has || p != 0; return; }
        if (w == "i") { c.italic = !has || p != 0; return; }
        if (w == "ul") { c.underline = !has || p != 0; return; }
        if (w == "ulnone") { c.underline = false; return; }
        if (w == "strike") { c.strike = !has || p != 0; return; }
        if (w == "cf") { c.color = p; return; }
        if (w == "chcbpat" || w == "highlight" || w == "cb") { c.back = p; return; }
        if (w == "up") { c.shiftHalf = has ? p : 6; return; }
        if (w == "dn") { c.shiftHalf = -(has ? p : 6); return; }
        if (w == "super") { c.shiftHalf = 6; return; }
        if (w == "sub") { c.shiftHalf = -6; return; }
        if (w == "nosupersub") { c.shiftHalf = 0; c.hasExactShift = false; return; }
        if (w == "vdvshift") { c.exactShift = p; c.hasExactShift = true; return; }
        if (w == "cs") { c.charStyle = p; return; }

        // Paragraphs.
        ParaState &a = s.para;
        if (w == "pard") { a = ParaState(); return; }
        if (w == "s") {
            if (s.dest == Dest::StyleEntry)
                m_entry.number = p;
            // Recorded as a number alone: the style's attributes are not applied, and the
            // formatting words in the file decide the look. paraStyleNo later checks whether it
            // matches.
            a.style = p;
            return;
        }
        if (w == "ql") { a.align = Qt::AlignLeft; return; }
        if (w == "qc") { a.align = Qt::AlignHCenter; return; }
        if (w == "qr") { a.align = Qt::AlignRight; return; }
        if (w == "qj") { a.align = Qt::AlignJustify; return; }
        if (w == "li") { a.li = p; return; }
        if (w == "ri") { a.ri = p; return; }
        if (w == "fi") { a.fi = p; return; }
        if (w == "sb") { a.sb = p; return; }
        if (w == "sa") { a.sa = p; return; }
        if (w == "sl") { a.sl = p; return; }
        if (w == "slmult") { a.slmult = p != 0; return; }
        if (w == "outlinelevel") { a.outline = p; return; }
        if (w == "pagebb") { a.pageBreak = true; return; }
        if (w == "intbl") { a.inTable = true; return; }
        if (w == "itap") {
            // Deeper nesting than any real document has is not followed.
            a.itap = qBound(0, p, kMaxTableDepth);
            // Level 0 is the main text, so it also undoes an earlier \intbl.
            if (a.itap == 0)
                a.inTable = false;
            return;
        }
        if (w == "tldot") { a.pendingTab.leader = TabLeader::Dotted; return; }
        if (w == "tlhyph") { a.pendingTab.leader = TabLeader::Dashed; return; }
        if (w == "tlul") { a.pendingTab.leader = TabLeader::Underlined; return; }
        if (w == "tlth") { a.pendingTab.leader = TabLeader::Thick; return; }
        if (w == "tleq") { a.pendingTab.leader = TabLeader::Double; return; }
        if (w == "tqc") { a.pendingTab.align = TabAlign::Center; return; }
        if (w == "tqr") { a.pendingTab.align = TabAlign::Right; return; }
        if (w == "tqdec") { a.pendingTab.align = TabAlign::Decimal; return; }
        if (w == "tx" || w == "tb") {
            // Checked while reading, so the list cannot grow past the limit within a paragraph.
            if (a.tabs.size() >= kMaxTabStops) {
                refuse(QStringLiteral("Odstavec má víc než %1 zarážek tabulátoru.").arg(kMaxTabStops));
                return;
            }
            TabStop t;
            // 15 twips make a pixel at 96 dpi, so \tx720 is 48 pixels from the margin; the indent
            // is taken off in paraStyleOf.
            t.position = qRound(p / 15.0);
            t.align = w == "tb" ? TabAlign::WordBar : a.pendingTab.align;
            t.leader = a.pendingTab.leader;
            a.tabs.append(t);
            // Alignment and leader hold for one stop; the next starts as a plain left tab.
            a.pendingTab = TabDef();
            return;
        }

        // Breaks and special characters.
        if (w == "par") { flushParagraph(true); return; }
        // Held until a paragraph is flushed, which then gets the page break before it.
        if (w == "page") { m_pageBreakPending = true; return; }
        if (w == "line") { addRun(RunKind::LineBreak); return; }
        if (w == "tab") { addRun(RunKind::Tab); return; }
        if (w == "cell") { endCell(1); return; }
        // Nested cells and rows lie at least at depth 2, even when \itap is missing.
        if (w == "nestcell") { endCell(qMax(2, st().para.itap)); return; }
        if (w == "row") { endRow(1); return; }
        if (w == "nestrow") { endRow(qMax(2, st().para.itap)); return; }
        if (w == "chpgn") {
            Run r;
            r.kind = RunKind::PageNumber;
            r.textStyle = textStyleOf(st().ch);
            r.label.name = r.label.tag = QStringLiteral("Page");
            r.label.caption = QStringLiteral("1");
            r.label.textStyle = r.textStyle;
            if (st().dest == Dest::Normal)
                current().runs.append(r);
            return;
        }
        if (w == "emdash") { character(QChar(0x2014)); return; }
        if (w == "endash") { character(QChar(0x2013)); return; }
        if (w == "bullet") { character(QChar(0x2022)); return; }
        if (w == "lquote") { character(QChar(0x2018)); return; }
        if (w == "rquote") { character(QChar(0x2019)); return; }
        if (w == "ldblquote") { character(QChar(0x201C)); return; }
        if (w == "rdblquote") { character(QChar(0x201D)); return; }

        // Rows and cells.
        const int depth = s.dest == Dest::NestProps ? qMax(2, s.para.itap) : 1;
        // Starts a new row definition for this depth. \row does not clear it, so a following row
        // without \trowd uses the same cells.
        if (w == "trowd") { m_defs[depth] = {}; m_rowHeader[depth] = false; m_cell = CellDef(); return; }
        if (w == "trhdr") { m_rowHeader[depth] = true; return; }
        if (w == "clvmgf") { m_cell.vmerge = 1; return; }
        if (w == "clvmrg") { m_cell.vmerge = 2; return; }
        if (w == "clcbpat") { m_cell.back = p; return; }
        if (w == "clvertalc") { m_cell.vAlign = Qt::AlignVCenter; return; }
        if (w == "clvertalb") { m_cell.vAlign = Qt::AlignBottom; return; }
        if (w == "clvertalt") { m_cell.vAlign = Qt::AlignTop; return; }
        // From here to \cellx the border words describe the cell; without this flag, widths given
        // for other borders would be taken for it.
        if (w == "clbrdrt" || w == "clbrdrl" || w == "clbrdrb" || w == "clbrdrr") { m_inCellBorder = true; return; }
        // A cell has one width for all four sides, so the thickest one given counts.
        if (w == "brdrw" && m_inCellBorder) { m_cell.border = qMax(m_cell.border, p); return; }
        if (w == "brdrcf" && m_inCellBorder) { m_cell.borderColor = p; return; }
        if (w == "cellx") {
            // Definitions past the limit are dropped quietly, whereas too many cells of content
            // refuse the file in endCell.
            if (m_defs[depth].size() >= kMaxColumns)
                return;
            // Keeps an edge between 0 and 2112 pixels, which also bounds the width of the finished
            // grid.
            m_cell.right = qBound(0, p, 31680);
            m_defs[depth].append(m_cell);
            m_cell = CellDef();
            m_inCellBorder = false;
            return;
        }
    }

    // Rounds to tenths of a millimetre, so that twips give back the paper size meant: 11906
    // becomes 210.0.
    static double mm(int twips)
    {
        return qRound(twips * 25.4 / 1440.0 * 10) / 10.0;
    }

    // ------------------------------------------------------------ content
    void character(QChar c)
    {
        State &s = st();
        // Fallback characters are counted off before the destination is looked at, so they vanish
        // wherever they stand.
        if (s.skip > 0) {
            --s.skip;
            return;
        }
        switch (s.dest) {
        case Dest::Skip:
        case Dest::ColorTable:
            if (s.dest == Dest::ColorTable && c == u';') {
                // Each semicolon closes one entry. An entry without components is stored as an
                // invalid colour, which keeps the indexes of the following ones in step with \cf.
                m_colors.append(m_colorSet ? QColor(m_colorParts[0], m_colorParts[1], m_colorParts[2]) : QColor());
                m_lastStyle = -1;
                m_colorParts = {};
                m_colorSet = false;
            }
            return;
        case Dest::FontEntry:
        case Dest::FontTable:
            m_fontName += c;
            return;
        case Dest::StyleEntry:
            m_entry.name += c;
            return;
        case Dest::FldInst:
            if (!m_fields.isEmpty())
                m_fields.last().instruction += c;
            return;
        case Dest::Pict:
        case Dest::StyleSheet:
        case Dest::NestProps:
            return;
        case Dest::Normal:
            break;
        }
        // Counted after the switch, so names, colours and instructions do not use up the
        // paragraph's length.
        if (!countInParagraph())
            return;
        const int style = textStyleOf(s.ch);
        Paragraph &p = current();
        // Characters of the same style and link extend the last run; without this each character
        // would become a run of its own.
        if (!p.runs.isEmpty() && p.runs.last().kind == RunKind::Text && p.runs.last().textStyle == style
            && p.runs.last().marks.href == s.ch.href) {
            p.runs.last().text += c;
        } else {
            Run r;
            r.text = c;
            r.textStyle = style;
            r.marks.href = s.ch.href;
            p.runs.append(r);
        }
    }

    // False, and the file refused, past the length a paragraph may have.
    bool countInParagraph()
    {
        if (++m_paraLength <= kMaxParagraphLength)
            return true;
        refuse(QStringLiteral("Odstavec je delší než %1 znaků.").arg(kMaxParagraphLength));
        return false;
    }

    // The paragraph is created on first use, so a null m_para means that nothing has been read
    // since the last one ended; flushParagraph relies on that.
    Paragraph &current()
    {
        if (!m_para) {
            m_para = std::make_shared<Paragraph>();
        }
        return *m_para;
    }

    // Tabs and line breaks count towards the paragraph length like characters.
    void addRun(RunKind kind)
    {
        if (st().dest != Dest::Normal || !countInParagraph())
            return;
        Run r;
        r.kind = kind;
        r.textStyle = textStyleOf(st().ch);
        r.marks.href = st().ch.href;
        current().runs.append(r);
    }

    // Called when the result begins, after the instruction has been collected. Page fields become
    // a label run, a hyperlink sets the link of this group, and any other field shows its stored
    // result as plain text.
    void fieldResult()
    {
        State &s = st();
        if (m_fields.isEmpty()) {
            s.dest = Dest::Normal;
            return;
        }
        // The first word decides, in any case, so switches after it do not matter.
        const QString inst = m_fields.last().instruction.trimmed();
        const QString word = inst.section(u' ', 0, 0).toUpper();
        if (word == u"PAGE" || word == u"NUMPAGES") {
            Run r;
            const bool count = word == u"NUMPAGES";
            r.kind = count ? RunKind::PageCount : RunKind::PageNumber;
            // The label shows its style as the field's result did.
            s.dest = Dest::Normal;
            r.textStyle = textStyleOf(s.ch);
            r.label.name = count ? QStringLiteral("PageCount") : QStringLiteral("Page");
            r.label.tag = r.label.name;
            r.label.caption = QStringLiteral("1");
            r.label.textStyle = r.textStyle;
            current().runs.append(r);
            // The label replaces the number stored in the file, so the rest of the result is
            // skipped.
            s.dest = Dest::Skip;
            return;
        }
        if (word == u"HYPERLINK") {
            const int a = int(inst.indexOf(u'"'));
            const int b = a >= 0 ? int(inst.indexOf(u'"', a + 1)) : -1;
            // Takes what stands between the first two quotes, or everything after the word when
            // there is no such pair. As part of the group's state the link reaches nested groups
            // and ends with the result.
            s.ch.href = a >= 0 && b > a ? inst.mid(a + 1, b - a - 1) : inst.section(u' ', 1).trimmed();
        }
        s.dest = Dest::Normal;
    }

    void addPicture(const State &closing)
    {
        const QByteArray bytes = QByteArray::fromHex(m_pictHex);
        m_pictHex.clear();
        // Formats other than PNG and JPEG leave m_pictFormat empty and are passed over.
        if (m_pictFormat.isEmpty() || bytes.isEmpty() || closing.dest != Dest::Pict)
            return;
        Run r;
        r.kind = RunKind::Picture;
        r.picture = m_doc.addPicture(bytes);
        // Goal size in twips times the scale: 2880 at 50 per cent is 96 pixels. Without a goal the
        // size stays 0.
        r.width = m_pictW * m_pictSx / 100.0 / 15.0;
        r.height = m_pictH * m_pictSy / 100.0 / 15.0;
        r.width = qRound(r.width);
        r.height = qRound(r.height);
        r.textStyle = 0; // a picture has no text style of its own
        // st() is already the group around the picture, and it must be one that takes text.
        if (st().dest == Dest::Normal)
            current().runs.append(r);
    }

    // The style of the last run looked up, as long as the tables it was
    // found from stay: each character of the text asks for its style, and
    // building the look and searching the sheet for every one made reading
    // a long file slow.
    int textStyleOf(const CharState &c)
    {
        // Whatever changes the fonts, the colours or the style sheet must set m_lastStyle to -1,
        // or text would keep a number found under the old tables.
        if (m_lastStyle >= 0 && c == m_lastLook)
            return m_lastStyle;
        m_lastLook = c;
        m_lastStyle = lookUpTextStyle(c);
        return m_lastStyle;
    }

    int lookUpTextStyle(const CharState &c)
    {
        const TextStyle t = lookOf(c);
        RichStyleSheet &sheet = m_doc.styles();
        // A run of a style of the sheet keeps that style when it looks like it.
        if (m_charStyles.contains(c.charStyle)) {
            const int no = m_charStyles.value(c.charStyle);
            const TextStyle &known = sheet.textStyle(no);
            // Just the direction of a shift is compared, because a shift rebuilt from half-points
            // is rounded: 33 per cent of 10 points is written as 7 half-points and read back as
            // 35.
            if (known.fontName == t.fontName && known.size == t.size && known.bold == t.bold
                && known.italic == t.italic && known.underline == t.underline && known.strikeOut == t.strikeOut
                && known.color == t.color && (known.vShift > 0) == (t.vShift > 0)
                && (known.vShift < 0) == (t.vShift < 0))
                return no;
        }
        return sheet.findOrAddTextStyle(t);
    }

    TextStyle lookOf(const CharState &c) const
    {
        TextStyle t;
        // An unknown font number falls back to font 0, and a file without that one to Arial.
        t.fontName = m_fonts.value(c.font, m_fonts.value(0, QStringLiteral("Arial")));
        if (t.fontName.isEmpty())
            t.fontName = QStringLiteral("Arial");
        t.size = c.halfPoints / 2.0;
        t.bold = c.bold;
        t.italic = c.italic;
        t.underline = c.underline;
        t.strikeOut = c.strike;
        t.color = c.color > 0 ? m_colors.value(c.color, QColor(Qt::black)) : QColor(Qt::black);
        // An entry without components in the colour table is invalid and means the default text
        // colour.
        if (!t.color.isValid())
            t.color = Qt::black;
        // An index missing from the table gives an invalid colour, which means no background.
        if (c.back > 0)
            t.backColor = m_colors.value(c.back);
        // A percentage given directly wins over half-points. Otherwise 6 half-points at a size of
        // 12 points give 600 / 24 = 25 per cent.
        if (c.hasExactShift)
            t.vShift = c.exactShift;
        else if (c.shiftHalf != 0 && t.size > 0)
            t.vShift = qRound(c.shiftHalf * 100.0 / (t.size * 2));
        return t;
    }

    ParaStyle paraStyleOf(const ParaState &a) const
    {
        ParaStyle p;
        p.alignment = a.align;
        p.leftIndent = qRound(a.li / 15.0);
        p.rightIndent = qRound(a.ri / 15.0);
        p.firstIndent = qRound(a.fi / 15.0);
        p.spaceBefore = qRound(a.sb / 15.0);
        p.spaceAfter = qRound(a.sa / 15.0);
        // 240 is single spacing, so \sl360 with \slmult1 gives 150 per cent. Spacing given as a
        // fixed height is read as 100.
        p.lineSpacing = a.sl > 0 && a.slmult ? qRound(a.sl * 100.0 / 240.0) : 100;
        p.outlineLevel = a.outline >= 0 ? a.outline + 1 : 0;
        p.tabs = a.tabs;
        // A stop at 1440 twips, 96 pixels, in a paragraph indented by 48 ends up at 48.
        for (TabStop &t : p.tabs)
            t.position -= p.leftIndent; // RTF counts from the margin
        return p;
    }

    // Prefers the style the file names, if the paragraph still looks like it. Otherwise a variant
    // under the same name is looked for, and then any style of that look, before a new one is
    // added.
    int paraStyleNo(const ParaState &a)
    {
        ParaStyle p = paraStyleOf(a);
        RichStyleSheet &sheet = m_doc.styles();
        if (m_paraStyles.contains(a.style)) {
            const int no = m_paraStyles.value(a.style);
            if (sheet.paraStyle(no).sameLook(p))
                return no;
            // The derived style keeps the name of the one it departs from.
            p.name = sheet.paraStyle(no).name;
        }
        // findParaStyle ignores names, so this loop gives a match that also has the right name the
        // first chance.
        for (int i = 0; i < sheet.paraStyleCount(); ++i)
            if (sheet.paraStyles[i].sameLook(p) && (p.name.isEmpty() || sheet.paraStyles[i].name == p.name))
                return i;
        return sheet.findOrAddParaStyle(p);
    }

    void addStyleEntry(const State &closing)
    {
        QString name = m_entry.name.trimmed();
        if (name.endsWith(u';'))
            name.chop(1);
        RichStyleSheet &sheet = m_doc.styles();
        m_lastStyle = -1;
        // The sheet's own styles come first, in the order the file gives them.
        if (!m_sheetStarted) {
            // The default styles give way when the first entry arrives; a file without a style
            // sheet keeps them. Numbers handed out before this point would no longer fit, so the
            // style sheet has to precede the text.
            sheet.textStyles.clear();
            sheet.paraStyles.clear();
            m_sheetStarted = true;
        }
        if (m_entry.isChar) {
            // The look is that of the group at its closing brace, when all its formatting words
            // have been read.
            TextStyle t = lookOf(closing.ch);
            t.name = name.trimmed();
            t.standard = true;
            sheet.textStyles.append(t);
            m_charStyles.insert(m_entry.number, int(sheet.textStyles.size()) - 1);
        } else {
            ParaStyle p = paraStyleOf(closing.para);
            p.name = name.trimmed();
            sheet.paraStyles.append(p);
            // Maps the file's own number to the position in the sheet; the two need not agree.
            m_paraStyles.insert(m_entry.number, int(sheet.paraStyles.size()) - 1);
        }
    }

    // ------------------------------------------------------------ structure
    QList<Element> &container(PartBuild &b, int depth)
    {
        // Depth 0 is the part itself, depth d the current cell of the d-th open table, which must
        // already be open.
        return depth == 0 ? b.root : b.tables[depth - 1].content;
    }

    // Finishes tables from the innermost outwards, so that each one lands in the cell around it
    // before that cell's own table is closed.
    void closeTablesDeeperThan(PartBuild &b, int depth)
    {
        while (b.tables.size() > depth) {
            TableBuild t = b.tables.takeLast();
            // Content without \cell and cells without \row are still kept, as a last cell and a
            // last row without definitions.
            if (!t.content.isEmpty())
                t.cells.append(t.content);
            if (!t.cells.isEmpty())
                t.rows.append(RowData{t.cells, {}, false});
            Table table = finishTable(t);
            // Empty when the table had no rows or finishTable refused it.
            if (table.rows == 0)
                continue;
            if (++m_tables > kMaxTables) {
                refuse(QStringLiteral("Dokument má víc než %1 tabulek.").arg(kMaxTables));
                continue;
            }
            // The table is already off the stack, so the remaining size is the depth of what
            // encloses it.
            container(b, int(b.tables.size())).append(Element{nullptr, std::make_shared<Table>(table)});
        }
    }

    void openTablesTo(PartBuild &b, int depth)
    {
        while (b.tables.size() < depth)
            b.tables.append(TableBuild());
    }

    // Ends the paragraph being read: with byPar from \par, else it is only
    // flushed when it holds something.
    void flushParagraph(bool byPar)
    {
        // \par on its own makes an empty paragraph; the other callers must not.
        if (!m_para && !byPar)
            return;
        Paragraph &p = current();
        // The formatting in force at the end of the paragraph counts, as in RTF, not that at its
        // first character.
        const ParaState &a = st().para;
        p.paraStyle = paraStyleNo(a);
        p.pageBreakBefore = a.pageBreak || m_pageBreakPending;
        m_pageBreakPending = false;
        const int depth = a.inTable ? qMax(1, a.itap) : 0;
        PartBuild &b = m_parts[m_part];
        // Going back to a lower depth ends the inner tables. At equal depth the table stays open,
        // which is how consecutive rows join into one.
        closeTablesDeeperThan(b, depth);
        openTablesTo(b, depth);
        container(b, depth).append(Element{m_para, nullptr});
        m_para.reset();
        m_paraLength = 0;
        if (++m_paragraphs > kMaxParagraphs)
            refuse(QStringLiteral("Dokument má víc než %1 odstavců.").arg(kMaxParagraphs));
    }

    void endCell(int depth)
    {
        ParaState &a = st().para;
        // \cell proves that the text is in a table, even where \intbl or a sufficient \itap is
        // missing.
        a.inTable = true;
        if (a.itap < depth)
            a.itap = depth;
        // Flushed as if by \par, so even an empty cell holds a paragraph.
        flushParagraph(true);
        PartBuild &b = m_parts[m_part];
        // A nested table must be moved into the content before that content is stored as the cell.
        closeTablesDeeperThan(b, depth);
        openTablesTo(b, depth);
        TableBuild &t = b.tables[depth - 1];
        if (t.cells.size() >= kMaxColumns) {
            refuse(QStringLiteral("Řádek tabulky má víc než %1 buněk.").arg(kMaxColumns));
            return;
        }
        t.cells.append(t.content);
        t.content.clear();
    }

    void endRow(int depth)
    {
        flushParagraph(false);
        PartBuild &b = m_parts[m_part];
        closeTablesDeeperThan(b, depth);
        openTablesTo(b, depth);
        TableBuild &t = b.tables[depth - 1];
        if (t.rows.size() >= kMaxTableRows) {
            refuse(QStringLiteral("Tabulka má víc než %1 řádků.").arg(kMaxTableRows));
            return;
        }
        // A nested row weighs more the deeper it lies: at depth 3 it counts as 2. The sum runs
        // over the whole document.
        if (depth > 1 && (m_nestedRows += depth - 1) > kMaxNestedTableRows) {
            refuse(QStringLiteral("Tabulky v tabulkách mají víc než %1 řádků.").arg(kMaxNestedTableRows));
            return;
        }
        t.rows.append(RowData{t.cells, m_defs.value(depth), m_rowHeader.value(depth)});
        t.cells.clear();
        t.content.clear();
    }

    // Builds one grid from rows whose cell edges may differ. Each distinct right edge ends a grid
    // column, and a cell spans the columns up to its own edge: rows with edges 1440, 2880 and just
    // 2880 give two columns, the second row's cell covering both.
    Table finishTable(const TableBuild &t)
    {
        Table out;
        std::vector<int> bounds;
        QList<QList<CellDef>> defs;
        for (const RowData &r : t.rows) {
            QList<CellDef> d = r.defs;
            int right = d.isEmpty() ? 0 : d.last().right;
            // Cells without a definition get one an inch wide, 96 pixels, to the right of the last
            // known edge.
            while (d.size() < r.cells.size() && d.size() < kMaxColumns) {
                right += 1440;
                CellDef extra;
                extra.right = right;
                d.append(extra);
            }
            for (const CellDef &c : d)
                bounds.push_back(c.right);
            defs.append(d);
        }
        std::sort(bounds.begin(), bounds.end());
        bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
        out.columns = int(bounds.size());
        // Rows of cells whose edges all differ make a grid far wider than
        // any of its rows.
        if (out.columns > kMaxTableColumns) {
            refuse(QStringLiteral("Tabulka má víc než %1 sloupců.").arg(kMaxTableColumns));
            return {};
        }
        if (t.rows.size() > kMaxTableRows) {
            refuse(QStringLiteral("Tabulka má víc než %1 řádků.").arg(kMaxTableRows));
            return {};
        }
        out.rows = int(t.rows.size());
        // Multiplied in 64 bits so that the product cannot overflow before it is compared.
        if (qint64(out.rows) * out.columns > kMaxTableGridCells) {
            refuse(QStringLiteral("Tabulka má víc než %1 buněk.").arg(kMaxTableGridCells));
            return {};
        }
        if (qint64(out.rows) * out.columns > m_cellsLeft) {
            refuse(QStringLiteral("Tabulky dokumentu mají víc než %1 buněk.").arg(kMaxTableCells));
            return {};
        }
        // The allowance is shared by all tables of the document, nested ones included.
        m_cellsLeft -= qint64(out.rows) * out.columns;
        int previous = 0;
        for (int b : bounds) {
            // Edges 1440 and 2880 give two columns of 96 pixels; edges less than a pixel apart
            // still get a width of 1.
            out.columnWidths << qMax(1, qRound((b - previous) / 15.0));
            previous = b;
        }
        // The anchor cell last started at each grid column, which a
        // vertically merged cell below it extends.
        QHash<int, qsizetype> lastAnchor;
        for (int r = 0; r < out.rows; ++r) {
            // Header rows count just as an unbroken run from the top; a marked row further down is
            // an ordinary one.
            if (t.rows[r].header && r == out.headerRows)
                ++out.headerRows;
            int left = INT_MIN;
            for (int k = 0; k < t.rows[r].cells.size() && k < defs[r].size(); ++k) {
                const CellDef &d = defs[r][k];
                // The first edge beyond the previous cell is where this one starts. With INT_MIN
                // on the left and a right edge of 2880 among 1440 and 2880, start is 0 and end is
                // 1, a span of 2.
                const int start = int(std::upper_bound(bounds.begin(), bounds.end(), left) - bounds.begin());
                const int end = int(std::lower_bound(bounds.begin(), bounds.end(), d.right) - bounds.begin());
                left = d.right;
                // A cell whose edge does not lie beyond the previous one covers no column and is
                // left out.
                if (start >= out.columns || end < start)
                    continue;
                if (d.vmerge == 2) {
                    const auto above = lastAnchor.constFind(start);
                    if (above != lastAnchor.cend()) {
                        Cell &c = out.cells[*above];
                        // The cell above is extended when it reaches right down to this row. After
                        // a gap, or with no cell above, the continued cell stands as one of its
                        // own.
                        if (c.row + c.rowSpan == r) {
                            ++c.rowSpan;
                            continue;
                        }
                    }
                }
                Cell c;
                c.row = r;
                c.column = start;
                c.columnSpan = end - start + 1;
                c.background = d.back > 0 ? m_colors.value(d.back) : QColor();
                c.border = d.border / 15.0;
                c.borderColor = d.borderColor > 0 ? m_colors.value(d.borderColor) : QColor(Qt::black);
                c.vAlign = d.vAlign;
                c.content = t.rows[r].cells[k];
                // The index is taken before the append, so it is that of the cell about to be
                // added.
                lastAnchor.insert(start, out.cells.size());
                out.cells.append(c);
            }
        }
        return out;
    }

    RichDocument &m_doc;
    QList<State> m_stack;
    bool m_afterStar = false;
    QMap<int, QString> m_fonts;
    int m_fontNo = 0;
    QString m_fontName;
    QList<QColor> m_colors;
    std::array<int, 3> m_colorParts = {};
    bool m_colorSet = false;
    StyleEntry m_entry;
    bool m_sheetStarted = false;
    QMap<int, int> m_charStyles;    // \cs number -> text style
    QMap<int, int> m_paraStyles;    // \s number -> paragraph style
    // A stack, as the result of a field may contain another field.
    QList<FieldInfo> m_fields;
    QByteArray m_pictHex;
    QByteArray m_pictFormat;
    int m_pictW = 0, m_pictH = 0, m_pictSx = 100, m_pictSy = 100;
    PartBuild m_parts[3];
    // 0 is the body, 1 the header, 2 the footer, in the order in which read() passes them to
    // BuildPart.
    int m_part = 0;
    // Stack height outside the open header or footer group, -1 while in the body.
    int m_headerGroup = -1;
    std::shared_ptr<Paragraph> m_para;
    bool m_pageBreakPending = false;
    // Row definitions by nesting depth, so that an inner table does not overwrite the row of the
    // table around it.
    QMap<int, QList<CellDef>> m_defs;
    QMap<int, bool> m_rowHeader;
    CellDef m_cell;
    bool m_inCellBorder = false;
    qint64 m_cellsLeft = kMaxTableCells;
    int m_tables = 0;
    qint64 m_nestedRows = 0;
    CharState m_lastLook;
    int m_lastStyle = -1;
    // Empty while all is well; once set it ends the parsing and becomes the error text.
    QString m_refused;
    // Characters, tabs and line breaks of the open paragraph; flushParagraph sets it back to 0.
    int m_paraLength = 0;
    int m_paragraphs = 0;
};

} // namespace

// A fresh Reader for each call, since its tables and counters belong to one file.
bool Read(RichDocument &document, const QByteArray &rtf, QString *error)
{
    Reader reader(document);
    return reader.read(rtf, error);
}

} // namespace RtfFormat
