#include "markup/Tisk.h"

#include "Cp1250.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <mutex>

namespace {

QString decodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    const QString utf8 = QString::fromUtf8(bytes);
    if (!utf8.contains(QChar::ReplacementCharacter))
        return utf8;
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out += Cp1250ByteToChar(static_cast<unsigned char>(b));
    return out;
}

QStringList linesOf(const QByteArray &bytes)
{
    QString text = decodeText(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList readPrintSubst();

bool isSeparator(QChar c)
{
    if (c.unicode() <= 32)
        return true;
    static const QString separators = QStringLiteral("(),-./0123456789;<=>[\\]^");
    return separators.contains(c);
}

// The program's file name is only known once the application object exists,
// so the list cannot be read before main; a protocol built on a worker thread
// may be the first to ask for it, hence the lock.
std::mutex gPrintSubstMutex;
QStringList gPrintSubst;
bool gPrintSubstLoaded = false;

// A line of the list taken apart once: every text of a protocol goes through
// all of them, and cutting the lines anew for each took longer than the
// replacing itself.
struct Subst
{
    QString token;
    QString replacement;
    // The ASCII characters the token is made of: a text lacking one of them
    // cannot hold the token. A token with other characters has no mask and
    // is always searched.
    quint64 mask[2] = {0, 0};
    bool ascii = true;
};
QList<Subst> gParsedSubst;

void addToMask(quint64 (&mask)[2], QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        mask[u >> 6] |= quint64(1) << (u & 63);
}

QList<Subst> parseSubst(const QStringList &lines)
{
    QList<Subst> parsed;
    for (const QString &line : lines) {
        const int eq = int(line.indexOf(u'='));
        if (eq <= 0)
            continue;
        Subst s;
        s.token = line.left(eq);
        s.replacement = line.mid(eq + 1);
        // A token put back as it was changes nothing.
        if (s.token == s.replacement)
            continue;
        for (QChar c : std::as_const(s.token)) {
            if (c.unicode() >= 128)
                s.ascii = false;
            addToMask(s.mask, c);
        }
        parsed << s;
    }
    return parsed;
}

// Loads the list on first use; call with the lock held.
void ensureLoaded()
{
    if (!gPrintSubstLoaded) {
        gPrintSubst = readPrintSubst();
        gParsedSubst = parseSubst(gPrintSubst);
        gPrintSubstLoaded = true;
    }
}

QStringList readPrintSubst()
{
    const QString fileName = PrintSubstFileName();
    QFile file(fileName);
    if (!fileName.isEmpty() && file.exists() && file.open(QIODevice::ReadOnly))
        return linesOf(file.readAll());
    QFile builtIn(QStringLiteral(":/SUBSTPRINT.txt"));
    return builtIn.open(QIODevice::ReadOnly) ? linesOf(builtIn.readAll()) : QStringList();
}

} // namespace

QString PrintSubstFileName()
{
    const QString program = QCoreApplication::applicationFilePath();
    if (program.isEmpty())
        return {};
    const QFileInfo info(program);
    return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".Print.subst.txt");
}

void LoadPrintSubst()
{
    const QStringList lines = readPrintSubst();
    QList<Subst> parsed = parseSubst(lines);
    const std::lock_guard lock(gPrintSubstMutex);
    gPrintSubst = lines;
    gParsedSubst = std::move(parsed);
    gPrintSubstLoaded = true;
}

QStringList PrintSubst()
{
    const std::lock_guard lock(gPrintSubstMutex);
    ensureLoaded();
    return gPrintSubst;
}

QString ApplyPrintSubst(const QString &text)
{
    QList<Subst> subst;
    {
        const std::lock_guard lock(gPrintSubstMutex);
        ensureLoaded();
        subst = gParsedSubst;
    }
    QString out = text;
    // Which ASCII characters the text may hold: replacements only add to it.
    quint64 present[2] = {0, 0};
    for (QChar c : std::as_const(out))
        addToMask(present, c);
    for (const Subst &s : std::as_const(subst)) {
        if (s.ascii && ((s.mask[0] & ~present[0]) | (s.mask[1] & ~present[1])))
            continue;
        int from = 0;
        while (true) {
            const int at = int(out.indexOf(s.token, from));
            if (at < 0)
                break;
            const int after = at + int(s.token.size());
            const bool alone = (at == 0 || isSeparator(out.at(at - 1)))
                && (after >= out.size() || isSeparator(out.at(after)));
            if (alone) {
                out.replace(at, s.token.size(), s.replacement);
                for (QChar c : s.replacement)
                    addToMask(present, c);
                from = at + int(s.replacement.size());
            } else {
                from = after;
            }
        }
    }
    return out;
}

rTabs MakeTab(int tab, TTabAlignment tabA, TTabLeader tabL)
{
    rTabs t;
    t.tab = tab;
    t.tabA = tabA;
    t.tabL = tabL;
    return t;
}

tTisk::tTisk(RichDocument *iRVE) : fToRVE(std::make_unique<tToRichView>(iRVE)) {}

tTisk::tTisk() = default;

tTisk::~tTisk()
{
    if (fToRVE)
        fToRVE->Clear();
}

void tTisk::BeginDoc()
{
    tStart = QDateTime::currentDateTime();
    if (fToRVE)
        fToRVE->BeginDoc();
}

void tTisk::EndDoc()
{
    if (fToRVE)
        fToRVE->EndDoc();
    const qint64 ms = tStart.isValid() ? tStart.msecsTo(QDateTime::currentDateTime()) : 0;
    // The elapsed time in the long time format.
    const QString elapsed = QTime(0, 0).addMSecs(int(qMax<qint64>(0, ms))).toString(QStringLiteral("H:mm:ss"));
    if (onHint)
        onHint(QStringLiteral("Výstup vytvořen za %1").arg(elapsed));
}

void tTisk::Clear()
{
    if (fToRVE)
        fToRVE->Clear();
    fMarkup.clear();
    isInTable = false;
}

void tTisk::render(const QString &line)
{
    fMarkup << line;
    if (fToRVE)
        fToRVE->AddLine(line);
}

void tTisk::AddLine(QString s)
{
    if (s.contains(QStringLiteral("\\/\\/")))
        return;
    const int marker = s.indexOf(QStringLiteral("/\\/"));
    if (marker >= 0)
        s.remove(marker, 3);
    const int marker2 = s.indexOf(QStringLiteral("/\\"));
    if (marker2 >= 0)
        s.remove(marker2, 2);
    s.replace(QChar(0x88), u'^');
    render(s);
}

void tTisk::AddStrings(const QStringList &s)
{
    for (const QString &line : s)
        AddLine(line);
}

void tTisk::OpenHead(const QList<rTabs> &tabs, int lineCount)
{
    QString command = QStringLiteral("<CreateTable>\t%1\t").arg(lineCount);
    for (const rTabs &t : tabs)
        if (t.tab != 0)
            command += QStringLiteral("%1,%2\t").arg(t.tab).arg(int(t.tabA));
    AddBuffer(command + QStringLiteral("\r\n"));
}

void tTisk::AddHeadLine(const QString &iLine)
{
    QString line = ::ApplyPrintSubst(iLine);
    line.remove(QStringLiteral("^B"));
    AddLine(QStringLiteral("^2") + line);
}

void tTisk::CloseHead()
{
    AddBuffer(QStringLiteral("<OpenTable>\r\n"));
    isInTable = true;
}

void tTisk::CloseTable()
{
    if (!isInTable)
        return;
    AddBuffer(QStringLiteral("<EndTable>\r\n"));
    isInTable = false;
    NewLine();
}

void tTisk::AddBuffer(const QString &aBuffer)
{
    QString text = aBuffer;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : lines)
        render(line);
}
