/*
 * Builds item names from masks and renames marked entries in bulk. NazevZMasky copies a mask's
 * plain text and asks the caller's lookup for each token, under the control name OvladacTokenu
 * forms. Prejmenuj works with a separate format of "{PU}" and "*" and does not check it, so
 * FormatPlatny has to be asked beforehand.
 */
#include "Naming.h"

#include <algorithm>

namespace {

// Decomposition splits "Č" into "C" and a combining mark, which is then dropped; letters that do
// not decompose stay as they are.
QString bezDiakritiky(const QString &s)
{
    QString r;
    for (const QChar c : s.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            r.append(c);
    return r;
}

} // namespace

QString OvladacTokenu(const QString &token)
{
    const qsizetype colon = token.indexOf(u':');
    // "ČÍSLO:3" gives "edCISLO": the width is cut off but the letter case is kept, so the lookup
    // has to ignore case.
    return QStringLiteral("ed") + bezDiakritiky(colon >= 0 ? token.left(colon) : token);
}

QString NazevZMasky(const QString &mask, const tPoleMasky &pole)
{
    QString r;
    qsizetype i = 0;
    while (i < mask.size()) {
        const qsizetype open = mask.indexOf(u'{', i);
        const qsizetype close = open >= 0 ? mask.indexOf(u'}', open + 1) : -1;
        // Without a complete token ahead the rest is copied literally, an unclosed "{" included.
        if (open < 0 || close < 0) {
            r += mask.mid(i);
            break;
        }
        r += mask.mid(i, open - i);
        const QString token = mask.mid(open + 1, close - open - 1);
        const qsizetype colon = token.indexOf(u':');
        int width = 0;
        // A width that is not a number reads as 0, which means no padding.
        if (colon >= 0)
            width = token.mid(colon + 1).trimmed().toInt();
        const QString ctl = OvladacTokenu(token);
        const std::optional<QString> value = pole ? pole(ctl) : std::nullopt;
        QString v;
        if (!value) {
            v = u'?' + ctl + u'?';
        } else {
            v = *value;
            if (ctl.endsWith(u'2') && v == QStringLiteral("0"))
                v.clear();
            // Width 3 turns "7" into "007"; longer values are not cut.
            if (width > 0 && v.size() < width)
                v = QString(width - v.size(), u'0') + v;
        }
        r += v;
        i = close + 1;
    }
    return r.trimmed();
}

QString VycistiNazev(const QString &text)
{
    QString r = text;
    // Stops at the first other character, a blank included: "Sklad 2 (3)" becomes "Sklad 2".
    while (!r.isEmpty() && (r.back().isDigit() || r.back() == u'(' || r.back() == u')'))
        r.chop(1);
    return r.trimmed();
}

namespace Prejmenovani {

namespace {

const QString kPU = QStringLiteral("{PU}");

// 1-based positions as the format check counts them; 0 when absent.
qsizetype pozice(qsizetype i)
{
    return i < 0 ? 0 : i + 1;
}

} // namespace

bool FormatPlatny(const QString &format)
{
    const qsizetype P = pozice(format.indexOf(kPU, 0, Qt::CaseInsensitive));
    const qsizetype S = pozice(format.indexOf(u'*'));
    const qsizetype B = pozice(format.lastIndexOf(u' '));
    // Absent marks count as 0, so this also demands a "*" and a blank: "{PU} *" gives 1 < 6 and 1
    // < 5 and passes, "{PU}*" fails.
    if (P > 0)
        return P < S && P < B;
    if (S == 0)
        return false;
    // Without "{PU}" no blank may follow the first "*": "N *" passes, "* N" does not.
    return B == 0 || B < S;
}

bool Odpovida(const QString &nazev, const QString &hledany)
{
    return hledany.isEmpty() || nazev.startsWith(hledany, Qt::CaseInsensitive);
}

void Prejmenuj(QList<Polozka> &polozky, const QString &format, int Od, bool Pred)
{
    const QString F = format.trimmed();
    const qsizetype hvezda = F.indexOf(u'*');
    const qsizetype pu = F.indexOf(kPU, 0, Qt::CaseInsensitive);
    // The blanks ahead of "*" tell how many leading words of the old name are replaced. With "{PU}
    // *" and number 5, J is 1 and "N1 Sklad" becomes "5 Sklad".
    const qsizetype J = (hvezda >= 0 ? F.left(hvezda) : F).count(u' ');
    int N = Od;
    // The number and the rest go where the format has them; a "%" or a
    // second "*" the user typed is text.
    const auto vypln = [&](const QString &zbytek) {
        // Positions refer to F and are filled in one pass from left to right, so a "*" or "{PU}"
        // inside the old name is not replaced again. Sorting is needed because either mark may
        // come first.
        struct Misto { qsizetype at, len; QString text; };
        QList<Misto> mista;
        if (hvezda >= 0)
            mista.append({hvezda, 1, zbytek});
        if (pu >= 0)
            mista.append({pu, kPU.size(), QString::number(N)});
        std::sort(mista.begin(), mista.end(), [](const Misto &a, const Misto &b) { return a.at < b.at; });
        QString r;
        qsizetype i = 0;
        for (const Misto &m : mista) {
            r += F.mid(i, m.at - i) + m.text;
            i = m.at + m.len;
        }
        return r + F.mid(i);
    };
    for (Polozka &p : polozky) {
        if (!p.oznacena)
            continue;
        if (Pred) {
            p.nazev = vypln(p.nazev);
        } else {
            // Skipped before ++N, so the entry uses up no number. The check also guarantees that
            // each indexOf below finds a blank; a miss would send at back to 0.
            if (p.nazev.count(u' ') < J)
                continue;
            qsizetype at = 0;
            for (qsizetype k = 0; k < J; ++k)
                at = p.nazev.indexOf(u' ', at) + 1;
            p.nazev = vypln(p.nazev.mid(at));
        }
        p.oznacena = false;
        ++N;
    }
}

} // namespace Prejmenovani
