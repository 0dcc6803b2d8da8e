#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class tLiteDataSet;

// The text store of the construction database ("select * from Texty"):
// reusable description texts, each kept under the key of the editor it
// belongs to ("ControlName") and a name unique per editor ("Name"), the
// document packed in "Text".
class tSkladTextu
{
public:
    explicit tSkladTextu(tLiteDataSet &texty) : fTexty(texty) {}

    tLiteDataSet &Texty() { return fTexty; }
    // Shows the texts of one editor key; an empty key shows none.
    void Filtruj(const QString &key);
    QString Klic() const { return fKlic; }
    // The names of the key's texts, in the store's order.
    QStringList Nazvy(const QString &key);
    // A text of this key and name (any letter case) exists.
    bool Existuje(const QString &key, const QString &name);

    enum class Prejmenovani { Nic, Existuje, Prejmenovano };
    // Renames a text of the key. A new name that another text of the key
    // has is refused (Existuje); the same name in another letter case, or an
    // empty one, changes nothing.
    Prejmenovani Prejmenuj(const QString &key, const QString &oldName, const QString &newName);

    // Stores the document under the key and name: an existing text is
    // overwritten, a new one appended. On an error the edit is cancelled and
    // the error goes on.
    void Uloz(const QString &key, const QString &name, const QByteArray &document);
    // The unpacked document; empty when there is no such text.
    QByteArray Nacti(const QString &key, const QString &name);
    bool Smaz(const QString &key, const QString &name);

    // The hint of a stored text's plain text: a line break after a blank,
    // comma, full stop or semicolon once a line is longer than 100
    // characters, then cut to 1024 characters followed by "...".
    static QString Hint(const QString &plain);

private:
    // Moves to the text; false when there is none (the key's filter is set).
    bool najdi(const QString &key, const QString &name);

    tLiteDataSet &fTexty;
    QString fKlic;
};
