/*
 * Checks the spelling of words with Hunspell, suggests replacements and finds the next misspelt
 * word in a text. The constructors only settle which dictionary files to use; hunspell() loads
 * them at the first check, suggestion or added word, and then adds the user's own words.
 * NextMisspelt() cuts the text with Words() and passes each piece to Check(), which also honours
 * the words ignored through IgnoreAll(). Without a usable dictionary Check() accepts everything
 * and Suggest() gives nothing.
 */
#include "SpellChecker.h"

#include <hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

std::string utf8(const QString &s)
{
    return s.toUtf8().toStdString();
}

// The encoding an affix file declares ("SET UTF-8"), as Hunspell reads it;
// without the line Hunspell takes ISO8859-1.
QString affEncoding(const QString &aff)
{
    QFile f(aff);
    // A file that cannot be read gives an empty name, which open() refuses like any encoding other
    // than UTF-8.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    while (!f.atEnd()) {
        QByteArray line = f.readLine().trimmed();
        // A byte order mark at the start of the file would otherwise hide a SET on the first line.
        if (line.startsWith("\xEF\xBB\xBF"))
            line = line.mid(3);
        if (line.startsWith("SET") && line.size() > 3 && (line.at(3) == ' ' || line.at(3) == '\t'))
            return QString::fromLatin1(line.mid(4).trimmed());
    }
    return QStringLiteral("ISO8859-1");
}

} // namespace

tSpellChecker::tSpellChecker(const QString &ProgramDir, const QString &UserDic) : m_userDic(UserDic)
{
    const QDir dir(ProgramDir);
    for (const QString &dic : dir.entryList({QStringLiteral("*.dic")}, QDir::Files, QDir::Name)) {
        // The user's word list may lie in the same folder and must not be taken for the main
        // dictionary.
        if (dic.compare(QFileInfo(UserDic).fileName(), Qt::CaseInsensitive) == 0)
            continue;
        const QString aff = dir.filePath(QFileInfo(dic).completeBaseName() + QStringLiteral(".aff"));
        if (QFileInfo::exists(aff)) {
            open(aff, dir.filePath(dic));
            // The first .dic with an .aff beside it ends the search, even if open() refuses it;
            // m_dicPath then stays empty and the system's Czech dictionary is tried.
            break;
        }
    }
    if (m_dicPath.isEmpty()) {
        const QString aff = SystemCzechAff();
        if (!aff.isEmpty())
            open(aff, aff.chopped(4) + QStringLiteral(".dic"));
    }
}

tSpellChecker::tSpellChecker(const QString &AffPath, const QString &DicPath, const QString &UserDic)
    : m_userDic(UserDic)
{
    if (QFileInfo::exists(AffPath) && QFileInfo::exists(DicPath))
        open(AffPath, DicPath);
}

tSpellChecker::~tSpellChecker() = default;

QString tSpellChecker::SystemCzechAff()
{
    for (const char *folder : {"/usr/share/hunspell", "/usr/share/myspell/dicts", "/usr/share/myspell"}) {
        const QString aff = QString::fromLatin1(folder) + QStringLiteral("/cs_CZ.aff");
        if (QFileInfo::exists(aff) && QFileInfo::exists(aff.chopped(4) + QStringLiteral(".dic")))
            return aff;
    }
    return {};
}

void tSpellChecker::open(const QString &aff, const QString &dic)
{
    // Words are handed over in UTF-8; a dictionary in another encoding would
    // need its own conversion, and none is shipped so.
    if (affEncoding(aff).compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) != 0)
        return;
    m_affPath = aff;
    m_dicPath = dic;
}

Hunspell *tSpellChecker::hunspell() const
{
    if (!m_hunspell && !m_dicPath.isEmpty()) {
        m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(m_affPath).constData(),
                                                QFile::encodeName(m_dicPath).constData());
        // Must follow the assignment above, because loadUserWords() adds to m_hunspell and returns
        // at once while it is null.
        loadUserWords();
    }
    return m_hunspell.get();
}

void tSpellChecker::loadUserWords() const
{
    if (!m_hunspell || m_userDic.isEmpty())
        return;
    QFile f(m_userDic);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString w = in.readLine().trimmed();
        if (!w.isEmpty())
            m_hunspell->add(utf8(w));
    }
}

bool tSpellChecker::Check(const QString &word) const
{
    if (!IsOpen() || word.isEmpty() || m_ignored.contains(word))
        return true;
    return hunspell()->spell(utf8(word));
}

QStringList tSpellChecker::Suggest(const QString &word) const
{
    QStringList out;
    if (!IsOpen())
        return out;
    for (const std::string &s : hunspell()->suggest(utf8(word)))
        out << QString::fromStdString(s);
    return out;
}

bool tSpellChecker::AddWord(const QString &word)
{
    const QString w = word.trimmed();
    if (w.isEmpty() || w.contains(u'\n'))
        return false;
    // Without a dictionary the word is still written to the user's file, to be loaded once a
    // dictionary is available.
    if (Hunspell *h = hunspell())
        h->add(utf8(w));
    if (m_userDic.isEmpty())
        return true;
    QDir().mkpath(QFileInfo(m_userDic).absolutePath());
    QFile f(m_userDic);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return false;
    f.write(w.toUtf8() + '\n');
    return true;
}

void tSpellChecker::IgnoreAll(const QString &word)
{
    m_ignored.insert(word);
}

QPair<int, int> tSpellChecker::NextMisspelt(const QString &text, int from) const
{
    // A word counts by its start, so one that begins before from is passed over even when from
    // lies inside it.
    for (const auto &[start, length] : Words(text))
        if (start >= from && !Check(text.mid(start, length)))
            return {start, length};
    return {-1, 0};
}

QList<QPair<int, int>> tSpellChecker::Words(const QString &text)
{
    QList<QPair<int, int>> words;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        if (!text.at(i).isLetter()) {
            ++i;
            continue;
        }
        const int start = i;
        // A piece touching a digit is not reported as a word: in "1abc" the digit before it is
        // seen here, in "abc1" the one after it ends the loop below.
        bool digit = start > 0 && text.at(start - 1).isDigit();
        while (i < n) {
            const QChar c = text.at(i);
            if (c.isLetter() || c.isMark()) {
                ++i;
            } else if ((c == u'\'' || c == u'-' || c == u'’') && i + 1 < n && text.at(i + 1).isLetter()) {
                ++i;
            } else {
                digit = digit || c.isDigit();
                break;
            }
        }
        if (!digit)
            words.append({start, i - start});
        // Skips the rest of a mixed run, so that "abc1def" does not yield "def" as a word of its
        // own.
        while (i < n && (text.at(i).isLetterOrNumber()))
            ++i;
    }
    return words;
}
