#include "RadkyVysledku.h"

#include "Common.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString kStranka = QStringLiteral("na záložce \"Protipožární zásah\"");

// The findings of the extinguisher count by their beginnings, with what to
// do about each.
struct tNalez
{
    const char *zacatek;
    const char *rada;
    // "Chybí …" is the count's only when it names extinguishers or their
    // units, not an input of another page.
    bool jenSPHP = false;
};

const tNalez kNalezy[] = {
    {"Není vybrána třída požáru nebo stavby pro hasicí přístroje", " - vyberte ji "},
    {"Nedostatečný počet hasicích jednotek", " - doplňte hasicí přístroje "},
    {"Chybí ", " - doplňte je ", true},
    {"Musí být zadán alespoň jeden hasicí přístroj", " - doplňte jej "},
    {"Musí být zadán minimálně jeden PHP", " - doplňte jej "},
    {"Pro rozvodnu musí být zadán minimálně jeden PHP", " - doplňte jej "},
    {"Nejsou zadány všechny potřebné PHP", " - doplňte je "},
    {"Jednotlivé garáže mohou mít maximálně 3 stání", " - upravte zadání "},
    {"Počet hasicích přístrojů nebo jejich hasicích jednotek je mimo rozsah", " - upravte zadání "},
};

// A line without the " !" a calculation error ends with.
QString bezZnaku(QString line)
{
    line = line.trimmed();
    if (line.endsWith(QLatin1String(" !")))
        line.chop(2);
    return line.trimmed();
}

// The lines of a text whose lines end with CR LF, CR or LF.
QStringList radky(const QString &text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\r")).split(QRegularExpression(QStringLiteral("[\r\n]")));
}

} // namespace

QString RadaKNalezuPHP(const QString &line)
{
    const QString l = bezZnaku(line);
    for (const tNalez &n : kNalezy)
        if (l.startsWith(QString::fromUtf8(n.zacatek))
            && (!n.jenSPHP || l.contains(QLatin1String("PHP")) || l.contains(QLatin1String("jednotek"))))
            return QString::fromUtf8(n.rada) + kStranka;
    return QString();
}

QList<tRadekVysledku> RadkyVysledku(bool ok, const QString &text)
{
    QList<tRadekVysledku> out;
    const QStringList lines = radky(text);
    if (ok) {
        for (const QString &l : lines)
            out << tRadekVysledku{l, tDruhRadku::Vysledek};
        return out;
    }
    const auto pridej = [&out](const QString &line, tDruhRadku druh) {
        for (const QString &w : radky(wrapEachLineAtBlanks(line, 30)))
            out << tRadekVysledku{w, druh};
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString rada = RadaKNalezuPHP(lines[i]);
        if (rada.isEmpty()) {
            pridej(lines[i], tDruhRadku::Chyba);
            continue;
        }
        // A finding of several lines ("… (3 < 5)", "Chybí 2 jednotek!")
        // says what to do once, after its last line.
        const bool dalsi = i + 1 < lines.size() && !RadaKNalezuPHP(lines[i + 1]).isEmpty();
        pridej(dalsi ? bezZnaku(lines[i]) : bezZnaku(lines[i]) + rada, tDruhRadku::Varovani);
    }
    return out;
}
