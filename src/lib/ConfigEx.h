#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class TCustomIniFile;

// Kind codes of setting values; a declared item keeps the code of its default
// and is stored by it.
enum TKorVarType : quint16 {
    varEmpty = 0,
    varNull = 1,     // a group heading, no value
    varSmallint = 2,
    varInteger = 3,
    varSingle = 4,
    varDouble = 5,
    varCurrency = 6,
    varDate = 7,
    varOleStr = 8,
    varBoolean = 11,
    varShortInt = 16,
    varByte = 17,
    varWord = 18,
    varLongWord = 19,
    varInt64 = 20,
    varUInt64 = 21,
    varString = 256,
    varUString = 258,
};

// The kind code of a value: an invalid QVariant is null, QString is a Unicode
// string, QByteArray an ANSI string, and the integer and floating types map to
// their widths. Dates and times give varDate and any other type varEmpty;
// items of those kinds cannot be read or written.
quint16 VariantTypeCode(const QVariant &v);

// The families of kind codes, as the store reads and writes them and the
// settings dialog picks its editors.
bool IsIntegerVarType(quint16 t);
bool Is64BitVarType(quint16 t);
bool IsFloatVarType(quint16 t);
bool IsTextVarType(quint16 t);

// An editing function of the settings dialog: gets the current value, returns
// true when it changed it.
using TKorValueFunct = std::function<bool(QVariant &value)>;

// Called before a changed value is written: section, ident, new value.
using TKorChangeProc = std::function<void(const QString &section, const QString &ident, const QVariant &value)>;

class TKorItem
{
public:
    TKorItem(const QVariant &iDefault, const QString &iText, const TKorValueFunct &iEditorFunct,
             const QString &iEditorClass, const QString &iItems, bool iPassword);

    bool IsInteger() const;
    // The choices are value/text pairs.
    bool JeKonverze() const { return m_konverze; }
    // The texts the user chooses from.
    QStringList Choices() const { return m_texts; }

    // Index of the first choice whose value equals iValue's text in any
    // letter case; -1 when none. In a plain list a choice's value is its text.
    int ValueToIndex(const QVariant &iValue) const;
    QVariant IndexToValue(int iIndex) const;
    QVariant TextToValue(const QString &iText) const;

    QVariant Default;  // for a password item the encoded default
    quint16 Typ = varNull;
    QString Items;     // the shown choices as comma text
    QString Text;      // caption, "|", hint
    QString Editor;    // editor class of the dialog, empty for the default one
    TKorValueFunct EditorFunct;
    bool Collapsed = false;
    bool isPassword = false;

private:
    bool m_konverze = false;
    QStringList m_texts;
    QStringList m_values;
};

// A declared list of typed settings over a store, in display order. Each entry
// is "<section>.<ident>" (a group's ident is empty) and owns its item.
class TKorConfig
{
public:
    explicit TKorConfig(TCustomIniFile *iIni, const TKorChangeProc &AChangeProc = {});
    ~TKorConfig();
    TKorConfig(const TKorConfig &) = delete;
    TKorConfig &operator=(const TKorConfig &) = delete;

    void Reset(const QString &iCaption = QString());
    void AddGroup(const QString &Section, const QString &Text, bool Collapsed = false);
    // Declares an item in the last group and returns its stored value.
    QVariant AddItem(const QString &Ident, const QVariant &defValue, const QString &Text,
                     const TKorValueFunct &EditorFunct = {}, const QString &EditorClass = QString(),
                     const QString &iItems = QString(), bool iPassword = false);
    QVariant AddComboBox(const QString &Ident, const QVariant &defValue, const QString &Text,
                         const QString &iItems);
    // A multiple choice kept as a 64-bit mask, one bit per choice of iItems (comma
    // text); a text default names the chosen items, and the result is the comma
    // text of the chosen items.
    QVariant AddCheckComboBox(const QString &Ident, const QVariant &defValue, const QString &Text,
                              const QString &iItems);

    QVariant ReadItemValue(const QString &Section, const QString &Ident);
    void WriteItemValue(const QString &Section, const QString &Ident, const QVariant &Value);
    QString ReadItemText(const QString &Section, const QString &Ident);
    QString ReadGroupText(const QString &Section);
    quint16 ReadItemType(const QString &Section, const QString &Ident);

    TKorItem *GetItems(const QString &Section, const QString &Ident) const;
    TKorItem *GetItem(int Index) const;
    int Count() const { return int(m_entries.size()); }
    QString Strings(int Index) const;
    QString Section(int Index) const;
    QString Ident(int Index) const;
    int IndexOfItem(const QString &Section, const QString &Ident) const;
    int IndexOfGroup(const QString &Section) const;

    static QString EncodePassword(const QString &Password);
    static QString DecodePassword(const QString &Password);

    TCustomIniFile *Ini() const { return m_ini; }
    QString Caption;
    QString LastGroup;
    std::function<void()> OnButtonClick;
    // The editor the settings dialog built for this list.
    void *ConfigEditor = nullptr;

private:
    TKorItem &declared(const QString &Section, const QString &Ident) const;

    struct Entry
    {
        QString text;
        std::unique_ptr<TKorItem> item;
    };
    std::vector<Entry> m_entries;
    TCustomIniFile *m_ini;
    TKorChangeProc m_changeProc;
};
