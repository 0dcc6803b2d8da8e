#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

// Spelling over Hunspell: one dictionary (an .aff with its .dic), the user's
// own words kept one per line in a file of their own, and words ignored for
// the session.
class tSpellChecker
{
public:
    // Opens the first dictionary found: every "*.dic" with its ".aff" in
    // ProgramDir, else the system's Czech dictionary. UserDic is the file of
    // the user's own words ("UserSpell.dic"); it need not exist yet.
    tSpellChecker(const QString &ProgramDir, const QString &UserDic);
    // A given dictionary, for tools and tests.
    tSpellChecker(const QString &AffPath, const QString &DicPath, const QString &UserDic);
    ~tSpellChecker();
    tSpellChecker(const tSpellChecker &) = delete;
    tSpellChecker &operator=(const tSpellChecker &) = delete;

    // False when no dictionary could be opened; then every word is accepted.
    // The dictionary itself (megabytes of words) is read when a word is
    // first checked, not when the program starts.
    bool IsOpen() const { return !m_dicPath.isEmpty(); }
    QString DictionaryPath() const { return m_dicPath; }

    bool Check(const QString &word) const;
    QStringList Suggest(const QString &word) const;
    // Accepts the word from now on and appends it to the user's file.
    bool AddWord(const QString &word);
    // Accepts the word for the rest of the session.
    void IgnoreAll(const QString &word);

    // The words of a text to be checked, as (start, length): runs of letters,
    // an inner apostrophe or hyphen joining two runs; runs touching a digit
    // are no words.
    static QList<QPair<int, int>> Words(const QString &text);
    // The first word of the text at or after position from that is not
    // accepted, as (start, length); (-1, 0) when there is none.
    QPair<int, int> NextMisspelt(const QString &text, int from) const;

    // The system's Czech dictionary, empty when it is not installed.
    static QString SystemCzechAff();

private:
    // Takes the dictionary when its affix file declares UTF-8.
    void open(const QString &aff, const QString &dic);
    // The dictionary with the user's own words, read on first use; null
    // when none was opened.
    Hunspell *hunspell() const;
    void loadUserWords() const;

    mutable std::unique_ptr<Hunspell> m_hunspell;
    QString m_affPath;
    QString m_dicPath;
    QString m_userDic;
    QSet<QString> m_ignored;
};
