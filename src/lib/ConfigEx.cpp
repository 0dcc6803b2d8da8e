/*
 * Keeps a list of declared, typed settings over an ini-style store. AddGroup sets LastGroup and
 * AddItem files each new item under it, so a group comes before its items; a group is itself an
 * entry with an empty ident and the null kind. The kind code of the default, fixed at declaration,
 * picks the store call for later reads and writes. Values are not cached here, and the store
 * belongs to the caller.
 */
#include "ConfigEx.h"

#include "CommaText.h"
#include "Errors.h"
#include "IniFiles.h"
#include "Packing.h"


quint16 VariantTypeCode(const QVariant &v)
{
    if (!v.isValid() || v.typeId() == QMetaType::Nullptr)
        return varNull;
    switch (v.typeId()) {
    case QMetaType::Short: return varSmallint;
    case QMetaType::Int:
    case QMetaType::Long: return varInteger;
    case QMetaType::Float: return varSingle;
    case QMetaType::Double: return varDouble;
    case QMetaType::QString: return varUString;
    case QMetaType::QByteArray: return varString;
    case QMetaType::Bool: return varBoolean;
    case QMetaType::SChar:
    case QMetaType::Char: return varShortInt;
    case QMetaType::UChar: return varByte;
    case QMetaType::UShort: return varWord;
    case QMetaType::UInt:
    case QMetaType::ULong: return varLongWord;
    case QMetaType::LongLong: return varInt64;
    case QMetaType::ULongLong: return varUInt64;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return varDate;
    default: return varEmpty;
    }
}

// The range takes in the 64-bit codes 20 and 21, so callers ask Is64BitVarType first; otherwise a
// 64-bit item would go through ReadInteger instead of ReadInt64.
bool IsIntegerVarType(quint16 t)
{
    return t == varSmallint || t == varInteger || (t >= varShortInt && t <= varUInt64);
}

bool Is64BitVarType(quint16 t)
{
    return t == varInt64 || t == varUInt64;
}

bool IsFloatVarType(quint16 t)
{
    return t == varSingle || t == varDouble || t == varCurrency;
}

bool IsTextVarType(quint16 t)
{
    return t == varOleStr || t == varString || t == varUString;
}

namespace {

QString entryText(const QString &section, const QString &ident)
{
    return section + u'.' + ident;
}

// The shift of the code unit at position i; any fixed sequence will do as long
// as both directions use it.
ushort passwordShift(int i)
{
    // Runs from 3 to 19: i = 0, 1, 2, 3 give 3, 10, 17, 7. Passwords already stored were encoded
    // with this sequence, so changing it makes them unreadable.
    return ushort(3 + (i * 7) % 17);
}

} // namespace

// ---------------------------------------------------------------------------
// TKorItem

TKorItem::TKorItem(const QVariant &iDefault, const QString &iText, const TKorValueFunct &iEditorFunct,
                   const QString &iEditorClass, const QString &iItems, bool iPassword)
    : Default(iDefault), Typ(VariantTypeCode(iDefault)), Text(iText), Editor(iEditorClass),
      EditorFunct(iEditorFunct), isPassword(iPassword)
{
    if (!iItems.isEmpty()) {
        QStringList lines;
        // Choices come as lines ended by CR or CR LF, or else as comma text. The LF left at the
        // front of a piece is cut, and the empty piece after a final line end is dropped.
        if (iItems.contains(u'\r')) {
            lines = iItems.split(u'\r');
            for (QString &line : lines)
                if (line.startsWith(u'\n'))
                    line.remove(0, 1);
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
        } else {
            lines = ParseCommaText(iItems);
        }
        // Two equal signs in the whole text make it a list of pairs: "0=Ne,1=Ano" gives the values
        // 0, 1 and the texts Ne, Ano. With a single one the lines stay plain choices.
        m_konverze = iItems.count(u'=') >= 2;
        for (const QString &line : lines) {
            const int eq = line.indexOf(u'=');
            if (m_konverze && eq >= 0) {
                m_values << line.left(eq);
                m_texts << line.mid(eq + 1);
            } else {
                m_values << line;
                m_texts << line;
            }
        }
        Items = CommaTextOf(m_texts);
    }
    // ReadItemValue decodes whatever the store returns, the default included, so the default must
    // be encoded as well. Typ was taken from the plain value above.
    if (isPassword)
        Default = TKorConfig::EncodePassword(iDefault.toString());
}

bool TKorItem::IsInteger() const
{
    return IsIntegerVarType(Typ);
}

int TKorItem::ValueToIndex(const QVariant &iValue) const
{
    const QString text = iValue.toString();
    for (int i = 0; i < m_values.size(); ++i)
        if (m_values[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TKorItem::IndexToValue(int iIndex) const
{
    if (iIndex < 0 || iIndex >= m_values.size())
        return {};
    return m_values[iIndex];
}

// Matches the exact letter case, unlike ValueToIndex; of equal texts the first one's value is
// returned, and an unknown text gives an invalid QVariant.
QVariant TKorItem::TextToValue(const QString &iText) const
{
    const int i = m_texts.indexOf(iText);
    return i < 0 ? QVariant() : QVariant(m_values[i]);
}

// ---------------------------------------------------------------------------
// TKorConfig

TKorConfig::TKorConfig(TCustomIniFile *iIni, const TKorChangeProc &AChangeProc)
    : m_ini(iIni), m_changeProc(AChangeProc)
{
}

TKorConfig::~TKorConfig() = default;

// Destroys the items, so pointers from GetItems and GetItem end here. LastGroup and the callbacks
// stay, and an empty caption keeps the old one.
void TKorConfig::Reset(const QString &iCaption)
{
    m_entries.clear();
    if (!iCaption.isEmpty())
        Caption = iCaption;
}

void TKorConfig::AddGroup(const QString &Section, const QString &Text, bool Collapsed)
{
    LastGroup = Section;
    AddItem(QString(), QVariant(), Text);
    GetItems(Section, QString())->Collapsed = Collapsed;
}

QVariant TKorConfig::AddItem(const QString &Ident, const QVariant &defValue, const QString &Text,
                             const TKorValueFunct &EditorFunct, const QString &EditorClass,
                             const QString &iItems, bool iPassword)
{
    const QString section = LastGroup;
    if (IndexOfItem(section, Ident) >= 0)
        throw Exception(QStringLiteral("Položka již existuje (%1, %2)").arg(section, Ident));

    Entry entry{entryText(section, Ident),
                std::make_unique<TKorItem>(defValue, Text, EditorFunct, EditorClass, iItems, iPassword)};
    // A new item goes behind the last entry of its declared group, not to the end of the list:
    // with "A.", "A.x", "B." and LastGroup back at "A", y lands before "B.". Without a group
    // heading it is appended.
    auto at = m_entries.end();
    if (IndexOfGroup(section) >= 0) {
        const QString prefix = section + u'.';
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->text.startsWith(prefix, Qt::CaseInsensitive))
                at = it + 1;
    }
    m_entries.insert(at, std::move(entry));

    const quint16 t = VariantTypeCode(defValue);
    if (t == varNull)
        return {};
    if (t == varBoolean)
        return m_ini->ReadBool(section, Ident, defValue.toBool());
    if (IsFloatVarType(t))
        return m_ini->ReadFloat(section, Ident, defValue.toDouble());
    if (Is64BitVarType(t))
        return m_ini->ReadInt64(section, Ident, defValue.toLongLong());
    if (IsIntegerVarType(t))
        return m_ini->ReadInteger(section, Ident, defValue.toInt());
    if (iPassword)
        return DecodePassword(m_ini->ReadString(section, Ident, EncodePassword(defValue.toString())));
    return m_ini->ReadString(section, Ident, defValue.toString());
}

QVariant TKorConfig::AddComboBox(const QString &Ident, const QVariant &defValue, const QString &Text,
                                 const QString &iItems)
{
    return AddItem(Ident, defValue, Text, {}, QStringLiteral("TcxComboBoxProperties"), iItems);
}

QVariant TKorConfig::AddCheckComboBox(const QString &Ident, const QVariant &defValue, const QString &Text,
                                      const QString &iItems)
{
    const QString editor = QStringLiteral("TcxCheckComboBoxProperties");
    // A default that is not text goes through as it is, and the stored value comes back
    // untranslated.
    if (!IsTextVarType(VariantTypeCode(defValue)))
        return AddItem(Ident, defValue, Text, {}, editor, iItems);

    const QStringList choices = ParseCommaText(iItems);
    // Commas at both ends let only whole names match: for the choices A,AB,C the default "A,C"
    // sets bits 0 and 2, mask 5, and AB stays out. Choices after the 64th have no bit and are left
    // out.
    const QString chosen = u',' + defValue.toString() + u',';
    quint64 mask = 0;
    for (int i = 0; i < choices.size() && i < 64; ++i)
        if (chosen.contains(u',' + choices[i] + u','))
            mask |= quint64(1) << i;
    // The whole 64-bit mask is stored, so choices beyond the 32nd keep their bits.
    const quint64 stored = quint64(AddItem(Ident, qint64(mask), Text, {}, editor, iItems).toLongLong());
    // Back from bits to names in the order of iItems. Only this call translates; ReadItemValue
    // later returns the mask, because the item was declared with a 64-bit default.
    QStringList result;
    for (int i = 0; i < choices.size() && i < 64; ++i)
        if (stored & (quint64(1) << i))
            result << choices[i];
    return CommaTextOf(result);
}

// The lookup behind the typed reads and writes: an undeclared name throws here, so those callers
// need no null test. GetItems returns nullptr instead.
TKorItem &TKorConfig::declared(const QString &Section, const QString &Ident) const
{
    TKorItem *item = GetItems(Section, Ident);
    if (!item)
        throw Exception(QStringLiteral("Položka nastavení není deklarována (%1, %2)").arg(Section, Ident));
    return *item;
}

QVariant TKorConfig::ReadItemValue(const QString &Section, const QString &Ident)
{
    const TKorItem &item = declared(Section, Ident);
    const quint16 t = item.Typ;
    if (t == varNull)
        return {};
    if (Is64BitVarType(t))
        return m_ini->ReadInt64(Section, Ident, item.Default.toLongLong());
    if (IsIntegerVarType(t))
        return m_ini->ReadInteger(Section, Ident, item.Default.toInt());
    if (IsFloatVarType(t))
        return m_ini->ReadFloat(Section, Ident, item.Default.toDouble());
    if (IsTextVarType(t)) {
        const QString text = m_ini->ReadString(Section, Ident, item.Default.toString());
        return item.isPassword ? DecodePassword(text) : text;
    }
    if (t == varBoolean)
        return m_ini->ReadBool(Section, Ident, item.Default.toBool());
    throw Exception(QStringLiteral("Chyba v typu proměnné (%1.%2=%3)!").arg(Section, Ident).arg(t));
}

void TKorConfig::WriteItemValue(const QString &Section, const QString &Ident, const QVariant &Value)
{
    const TKorItem &item = declared(Section, Ident);
    const quint16 t = item.Typ;
    QVariant value;
    if (t == varNull)
        return;
    // Converted to the declared kind first, so the comparison below and the store both get that
    // kind; text that is no number turns into 0 for a numeric item.
    if (Is64BitVarType(t))
        value = Value.toLongLong();
    else if (IsIntegerVarType(t))
        value = Value.toInt();
    else if (IsFloatVarType(t))
        value = Value.toDouble();
    else if (IsTextVarType(t))
        value = Value.toString();
    else if (t == varBoolean)
        value = Value.toBool();
    else
        throw Exception(QStringLiteral("Chyba v typu proměnné!"));

    // The handler runs before the write, so an exception from it stops the write. For a password
    // both sides are plain text. An unchanged value skips the handler but is still written.
    if (m_changeProc && ReadItemValue(Section, Ident) != value)
        m_changeProc(Section, Ident, value);

    if (Is64BitVarType(t))
        m_ini->WriteInt64(Section, Ident, value.toLongLong());
    else if (IsIntegerVarType(t))
        m_ini->WriteInteger(Section, Ident, value.toInt());
    else if (IsFloatVarType(t))
        m_ini->WriteFloat(Section, Ident, value.toDouble());
    else if (IsTextVarType(t))
        m_ini->WriteString(Section, Ident, item.isPassword ? EncodePassword(value.toString()) : value.toString());
    else
        m_ini->WriteBool(Section, Ident, value.toBool());
}

QString TKorConfig::ReadItemText(const QString &Section, const QString &Ident)
{
    return declared(Section, Ident).Text;
}

QString TKorConfig::ReadGroupText(const QString &Section)
{
    return declared(Section, QString()).Text;
}

quint16 TKorConfig::ReadItemType(const QString &Section, const QString &Ident)
{
    return declared(Section, Ident).Typ;
}

// The list keeps ownership. A pointer stays good while items are added, since the vector moves
// only the unique_ptr.
TKorItem *TKorConfig::GetItems(const QString &Section, const QString &Ident) const
{
    const int i = IndexOfItem(Section, Ident);
    return i < 0 ? nullptr : m_entries[i].item.get();
}

TKorItem *TKorConfig::GetItem(int Index) const
{
    return m_entries.at(Index).item.get();
}

QString TKorConfig::Strings(int Index) const
{
    return m_entries.at(Index).text;
}

// Splits at the first dot, as Ident does: "A.b.c" is section A, ident b.c. An ident may hold dots,
// a section name must not.
QString TKorConfig::Section(int Index) const
{
    return m_entries.at(Index).text.section(u'.', 0, 0);
}

QString TKorConfig::Ident(int Index) const
{
    const QString &text = m_entries.at(Index).text;
    return text.mid(text.indexOf(u'.') + 1);
}

int TKorConfig::IndexOfItem(const QString &Section, const QString &Ident) const
{
    const QString text = entryText(Section, Ident);
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].text.compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int TKorConfig::IndexOfGroup(const QString &Section) const
{
    return IndexOfItem(Section, QString());
}

QString TKorConfig::EncodePassword(const QString &Password)
{
    // Each code unit is shifted and the result packed to hex: "AB" becomes "DL" (65 + 3, 66 + 10)
    // before packing. The cast wraps at 65536, and decoding wraps back.
    QString shifted = Password;
    for (int i = 0; i < shifted.size(); ++i)
        shifted[i] = QChar(ushort(shifted[i].unicode() + passwordShift(i)));
    return PackTextToHex(shifted);
}

QString TKorConfig::DecodePassword(const QString &Password)
{
    QString text = UnpackHexText(Password);
    for (int i = 0; i < text.size(); ++i)
        text[i] = QChar(ushort(text[i].unicode() - passwordShift(i)));
    return text;
}
