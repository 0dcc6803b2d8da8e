#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The definition text that template labels carry in their tags: a name, a
// TAB, then "Key=Value" lines. The protocol renderer makes variable labels
// from it and the template engine reads sections and variables through it,
// so it lives with the document layer that both stand on.

// Kind of a template section ("TypeS").
enum tTypeSection { tsStatic = 0, tsRepeat = 1, tsTable = 2, tsFile = 3, tsText = 4 };

// Kind of a variable's value ("TypeV").
enum tTypeValue {
    tvNone = 0, tvFloat = 1, tvInteger = 2, tvString = 3, tvFormText = 4,
    tvStream = 5, tvFile = 6, tvObsah = 7
};

class tDefine
{
public:
    tDefine() = default;
    explicit tDefine(const QString &iDefine) { SetDefine(iDefine); }
    virtual ~tDefine() = default;

    QString Name;
    QStringList Lines;      // "Key=Value", in the order they were set

    // Name + TAB + every line ended by CR LF.
    QString AsText() const;
    QString ToString() const { return AsText(); }
    // Everything after the name: the lines, each ended by CR LF.
    QString LinesText() const;
    void SetLinesText(const QString &text);
    void SetDefine(const QString &iDefine);

    // The key's value: aDefault when the key is missing, empty or (for
    // integers) not a number.
    int AsInteger(const QString &key, int aDefault) const;
    QString AsString(const QString &key, const QString &aDefault = QString()) const;
    bool AsBool(const QString &key) const { return AsInteger(key, 0) != 0; }
    // Storing an empty text removes the key's line.
    void SetString(const QString &key, const QString &value);
    void SetInteger(const QString &key, int value) { SetString(key, QString::number(value)); }
    void SetBool(const QString &key, bool value) { SetString(key, value ? QStringLiteral("1") : QStringLiteral("0")); }
    // Integer value of any key, -1 when missing or not a number.
    int GetValueI(const QString &key) const { return AsInteger(key, -1); }
    void SetValueI(const QString &key, int value) { SetInteger(key, value); }

    tTypeSection TypeSection() const;
    void SetTypeSection(tTypeSection kind) { SetInteger(QStringLiteral("TypeS"), int(kind)); }
    tTypeValue TypeValue() const { return tTypeValue(AsInteger(QStringLiteral("TypeV"), 0)); }
    void SetTypeValue(int kind) { SetInteger(QStringLiteral("TypeV"), kind); }
    int Sirka() const { return AsInteger(QStringLiteral("Sirka"), 0); }
    void SetSirka(int width) { SetInteger(QStringLiteral("Sirka"), width); }
    QString Podminka() const { return AsString(QStringLiteral("Podminka")); }
    QString Popis() const { return AsString(QStringLiteral("Popis")); }
    QString OutFormat() const { return AsString(QStringLiteral("FormV")); }
    QString FullFileName() const { return AsString(QStringLiteral("File")); }
    bool FormatEx() const { return AsBool(QStringLiteral("FormEx")); }
    int VyskaHlaviky() const { return AsInteger(QStringLiteral("Hlav"), 0); }
    int VyskaPaticky() const { return AsInteger(QStringLiteral("Pata"), 0); }
    int RunCMerge() const { return AsInteger(QStringLiteral("CMerge"), 0); }
    bool RunRMerge() const { return AsBool(QStringLiteral("RMerge")); }
    QString PodminkaRec() const { return AsString(QStringLiteral("PodmR")); }
    bool NewPageBefore() const { return AsBool(QStringLiteral("NewP")); }
    QString OwnerDef() const { return AsString(QStringLiteral("Owner")); }
    void SetOwnerDef(const QString &owner) { SetString(QStringLiteral("Owner"), owner); }
    QString ObsahDef() const { return AsString(QStringLiteral("Obsah")); }

    // The caption of a variable label: "‹name›", cut to Sirka characters
    // with ".." when the width is set and too small for the whole name.
    QString VarName() const;

    // Work on definition texts without an object.
    static QString GetName(const QString &iDefine);
    static QString GetDefine(const QString &iDefine);
    static QString GetDefine(const QString &iName, const QString &iDefine);

private:
    int indexOfKey(const QString &key) const;
};

// Definitions sorted by name without regard to case; a second definition of
// the same name is refused with an error and the list stays as it was.
class tDefineList
{
public:
    int Count() const { return int(m_items.size()); }
    int Add(const QString &aDefine);
    void Clear() { m_items.clear(); }
    void Delete(int i);
    int IndexOf(const QString &name) const;

    QString DefineByName(const QString &aName) const;
    tDefine *StringListByName(const QString &aName) const;
    QString Define(int i) const { return m_items[size_t(i)]->LinesText(); }
    void SetDefine(int i, const QString &lines) { m_items[size_t(i)]->SetLinesText(lines); }
    QString DefName(int i) const { return m_items[size_t(i)]->Name; }
    tDefine *StringList(int i) const { return m_items[size_t(i)].get(); }

private:
    int findSlot(const QString &name, bool &found) const;
    std::vector<std::unique_ptr<tDefine>> m_items;
};
