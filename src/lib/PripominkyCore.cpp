/*
 * Holds a list of notes, converts it from and to the stored text lines, and puts an edited note
 * back in its place. Load() turns title lines and the lines below them into items, and Stored()
 * writes them out again in list order. The position carries meaning: index 0 is the template for a
 * new note, open notes are inserted at 1, and solved ones, marked by a bullet in the title, go to
 * the end. SaveNote() keeps to this order and writes the note's values through SetValue().
 */
#include "PripominkyCore.h"

#include "CommaText.h"

namespace {

const QString kBullet = QStringLiteral("\u2022");

QString timeText(const QDateTime &t)
{
    return t.toString(QStringLiteral("d.M.yyyy, h:mm"));
}

} // namespace

QString tPoznamka::Value(const QString &name) const
{
    // The equals sign is part of the prefix, so a longer name with the same beginning does not
    // match. A missing name and an empty value both give an empty string.
    const QString prefix = name + u'=';
    for (const QString &l : Lines)
        if (l.startsWith(prefix, Qt::CaseInsensitive))
            return l.mid(prefix.size());
    return {};
}

void tPoznamka::SetValue(const QString &name, const QString &value)
{
    const QString prefix = name + u'=';
    for (QString &l : Lines) {
        if (l.startsWith(prefix, Qt::CaseInsensitive)) {
            l = prefix + value;
            return;
        }
    }
    Lines.append(prefix + value);
}

tPoznamky::tPoznamky()
{
    Items.append({QStringLiteral("(Nová poznámka)"), {}});
}

int tPoznamky::IndexOf(const QString &title) const
{
    for (int i = 0; i < Items.size(); ++i)
        if (Items.at(i).Title == title)
            return i;
    return -1;
}

void tPoznamky::Load(const QStringList &stored, bool replace)
{
    if (replace) {
        Items.clear();
        Items.append({QStringLiteral("(Nová poznámka)"), {}});
    }
    tPoznamka *current = nullptr;
    bool skipping = false;
    for (const QString &line : stored) {
        if (line.isEmpty())
            continue;
        if (line.trimmed().startsWith(u'[')) {
            const QString t = line.trimmed();
            const QString title = t.mid(1, t.size() - 2);
            current = nullptr;
            // An open note also counts as present when its solved form is in the list: with "•A"
            // there, "[A]" is passed over together with its lines.
            skipping = IndexOf(title) >= 0 || IndexOf(kBullet + title) >= 0;
            if (skipping)
                continue;
            int at = Items.size();
            // Each open note goes in before the ones added earlier, so appending A and then B
            // leaves B at 1 and A at 2.
            if (!replace && !title.startsWith(kBullet))
                at = 1;
            Items.insert(at, {title, {}});
            // The pointer holds only until the next insertion into Items, so a title line clears
            // it first.
            current = &Items[at];
            continue;
        }
        if (current && !skipping)
            current->Lines.append(line);
    }
}

QStringList tPoznamky::Stored() const
{
    QStringList out;
    for (int i = 1; i < Items.size(); ++i) {
        if (Items.at(i).Title.isEmpty())
            continue;
        out << QStringLiteral("[%1]").arg(Items.at(i).Title);
        out << Items.at(i).Lines;
    }
    return out;
}

QString tPoznamky::ObsahOf(const QStringList &lines)
{
    return CommaTextOf(lines);
}

QStringList tPoznamky::LinesOf(const QString &obsah)
{
    // Read as the comma text it was written as, so that every line of the
    // note comes back on its own.
    if (obsah.isEmpty())
        return {};
    return ParseCommaText(obsah);
}

QString tPoznamky::DatumText(const QString &Verze, const QDateTime &t)
{
    return QStringLiteral("k verzi %1, %2").arg(Verze, timeText(t));
}

QString tPoznamky::KdyHotovoText(const QString &Verze, const QDateTime &t)
{
    return QStringLiteral("vyřešila verze %1, %2").arg(Verze, timeText(t));
}

int tPoznamky::SaveNote(int Index, const QString &Title, const QStringList &Text, bool Hotovo,
                        const QString &KdyHotovo, const QString &ActiveControl, const QString &Verze,
                        const QDateTime &Now)
{
    // Index 0 and any index outside the list make a new note, so the template is not overwritten.
    if (Index <= 0 || Index >= Items.size()) {
        Items.insert(1, {Title.trimmed(), {}});
        Index = 1;
    } else {
        Items[Index].Title = Title.trimmed();
    }
    tPoznamka &n = Items[Index];
    n.SetValue(QStringLiteral("Obsah"), ObsahOf(Text));
    n.SetValue(QStringLiteral("Hotovo"), Hotovo ? QStringLiteral("1") : QStringLiteral("0"));
    n.SetValue(QStringLiteral("KdyHotovo"), KdyHotovo);
    if (Hotovo) {
        if (!n.Title.startsWith(kBullet))
            n.Title.prepend(kBullet);
        // n refers to a position in the list, so it must not be used after the move. Of four
        // items, a note solved at 1 ends at 3 and the two behind it shift down by one.
        Items.move(Index, Items.size() - 1);
        Index = Items.size() - 1;
    } else {
        if (!ActiveControl.isEmpty())
            n.SetValue(QStringLiteral("ActiveControl"), ActiveControl);
        n.SetValue(QStringLiteral("Datum"), DatumText(Verze, Now));
    }
    return Index;
}
