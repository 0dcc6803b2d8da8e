/*
 * Keeps named texts per editor key in one shared data set. Each search goes through Nazvy, which
 * sets the key's filter, so a row number in the name list is also the record number that najdi
 * moves to. Reading, overwriting, renaming and deleting then act on that current record. The
 * filter stays set after a call.
 */
#include "SkladTextu.h"

#include "LiteDataSet.h"
#include "Tdm.h"

namespace {

const QString kControlName = QStringLiteral("ControlName");
const QString kName = QStringLiteral("Name");
const QString kText = QStringLiteral("Text");

} // namespace

void tSkladTextu::Filtruj(const QString &key)
{
    fKlic = key;
    fTexty.SetFilter(tDataFilter::Equal(kControlName, key));
    fTexty.SetFiltered(true);
}

QStringList tSkladTextu::Nazvy(const QString &key)
{
    // The filter is set again only when the key differs or someone has switched filtering off in
    // the shared data set.
    if (fKlic != key || !fTexty.Filtered())
        Filtruj(key);
    QStringList names;
    const int f = fTexty.FieldIndex(kName);
    for (int r = 0; r < fTexty.RecordCount(); ++r)
        names << fTexty.Value(r, f).toString();
    return names;
}

bool tSkladTextu::najdi(const QString &key, const QString &name)
{
    const QStringList names = Nazvy(key);
    for (int r = 0; r < names.size(); ++r)
        if (names[r].compare(name, Qt::CaseInsensitive) == 0) {
            fTexty.MoveTo(r);
            return true;
        }
    return false;
}

bool tSkladTextu::Existuje(const QString &key, const QString &name)
{
    for (const QString &n : Nazvy(key))
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

tSkladTextu::Prejmenovani tSkladTextu::Prejmenuj(const QString &key, const QString &oldName, const QString &newName)
{
    const QString name = newName.trimmed();
    if (name.isEmpty())
        return Prejmenovani::Nic;
    // A hit that equals the old name apart from letter case is the text itself, so "Zeď" to "ZEĎ"
    // changes nothing; a hit on another text is refused.
    if (Existuje(key, name))
        return name.compare(oldName, Qt::CaseInsensitive) == 0 ? Prejmenovani::Nic : Prejmenovani::Existuje;
    if (!najdi(key, oldName))
        return Prejmenovani::Nic;
    fTexty.Edit();
    fTexty.SetValue(kName, name);
    fTexty.Post();
    return Prejmenovani::Prejmenovano;
}

void tSkladTextu::Uloz(const QString &key, const QString &name, const QByteArray &document)
{
    const bool existuje = najdi(key, name);
    try {
        if (existuje) {
            fTexty.Edit();
        } else {
            fTexty.Append();
            fTexty.SetValue(kControlName, key);
            fTexty.SetValue(kName, name.trimmed());
        }
        fTexty.SetValue(kText, Tdm::SaveStreamToBlob(document));
        fTexty.Post();
    } catch (...) {
        // Without the cancel the shared data set would stay in edit or append state for its next
        // user.
        fTexty.Cancel();
        throw;
    }
}

QByteArray tSkladTextu::Nacti(const QString &key, const QString &name)
{
    if (!najdi(key, name))
        return {};
    return Tdm::LoadStreamFromBlob(fTexty.Value(kText));
}

bool tSkladTextu::Smaz(const QString &key, const QString &name)
{
    if (!najdi(key, name))
        return false;
    fTexty.Delete();
    return true;
}

QString tSkladTextu::Hint(const QString &plain)
{
    QString s = plain;
    qsizetype lineStart = 0;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s[i] == u'\n') {
            lineStart = i + 1;
            continue;
        }
        const QChar c = s[i];
        // The length counts the separator itself: a blank at index 100 of the first line makes 101
        // and gets the break after it.
        if ((c == u' ' || c == u',' || c == u'.' || c == u';') && i - lineStart + 1 > 100) {
            s.insert(i + 1, QStringLiteral("\r\n"));
            // Skips the inserted pair, so its line feed is not taken for one of the text's own.
            i += 2;
            lineStart = i + 1;
        }
    }
    // The inserted breaks count towards the 1024 characters; the dots come on top, giving at most
    // 1027.
    if (s.size() > 1024)
        s = s.left(1024) + QStringLiteral("...");
    return s;
}
