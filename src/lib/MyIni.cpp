/*
 * Keeps one application's settings in the current user's registry: window placement, header
 * widths, lists of lines and fonts. Most values go one at a time through the methods inherited
 * from TRegIniFile, while lists of lines work on the registry tree itself. Each reader and its
 * writer spell out the same value names, so a name changed in one must be changed in the other.
 * Windows pass through FormSection both ways, which decides which of them share a section.
 */
#include "MyIni.h"

#include "Numbers.h"
#include "Registry.h"

namespace {

// Windows colour numbers keep blue in the high byte; negative numbers name
// system colours, which a stored font cannot carry here.
int colorNumber(const QColor &c)
{
    // Red ends up in the low byte: (255, 128, 0) gives 255 + 128 * 256 = 33023.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace

// The key is created before the object that works in it; the caller owns the returned object.
tMyIni *tMyIni::CreateApp(const QString &iAppName)
{
    const QString key = QStringLiteral("Software\\Tarmek Software\\") + iAppName;
    Registry(RegRoot::CurrentUser).createKey(key);
    return new tMyIni(key);
}

tMyIni::tMyIni(const QString &keyPath)
    : TRegIniFile(keyPath)
{
}

QString FormSection(const QString &formName)
{
    QString name = formName;
    // Numbered copies of a window share one section: "Okno1" and "Okno12" both give "Okno", so the
    // last one written wins. Only trailing digits go; "Okno2a" stays whole.
    while (!name.isEmpty() && name.back().isDigit())
        name.chop(1);
    return name;
}

// Fills the description in place and returns the same pointer, null for null. The order matters:
// position and size come first, then the shift onto the desktop, which needs the final width and
// height. The position mode is switched late, since the tests before it depend on the mode the
// window came with.
TFormDesc *tMyIni::ReadForm(TFormDesc *Form)
{
    if (!Form)
        return nullptr;
    const QString section = FormSection(Form->name);
    if (section.isEmpty())
        return Form;
    TFormDesc &f = *Form;
    // Windows forms were given one fixed system font here; on Linux a window
    // keeps the desktop's font, which the user chose and which holds the
    // Czech letters, rather than a named font that may not be installed.
    QRect r = f.bounds;

    if (f.position == poDesigned || f.position == poDefaultSizeOnly) {
        r.moveLeft(ReadInteger(section, QStringLiteral("X"), 1));
        r.moveTop(ReadInteger(section, QStringLiteral("Y"), 1));
    }
    const QList<QRect> screens = ScreensOf(f);
    const QRect desktop = DesktopRect(screens);
    if ((f.position == poDesigned || f.position == poDefaultPosOnly || f.position == poScreenCenter
         || ReadFormPosition)
        && f.sizeable) {
        // The present size is the default, and a size stored on a larger desktop is cut: 2560
        // stored against a desktop 1920 wide gives 1920.
        r.setWidth(qMin(ReadInteger(section, QStringLiteral("Sirka"), r.width()), desktop.width()));
        r.setHeight(qMin(ReadInteger(section, QStringLiteral("Vyska"), r.height()), desktop.height()));
        // Stored with the placement; sizes are kept as they are at another
        // pixel density, since Qt scales windows itself.
        ReadInteger(section, QStringLiteral("DPI"), f.pixelsPerInch);
    }

    if (r.left() < desktop.left())
        r.moveLeft(desktop.left());
    else if (r.left() > desktop.width())
        r.moveLeft(desktop.width() - r.width());
    if (r.top() < desktop.top())
        r.moveTop(desktop.top());
    else if (r.top() > desktop.height())
        r.moveTop(desktop.height() - r.height());
    f.bounds = KeepOnScreens(r, screens);

    f.windowState = ReadInteger(section, QStringLiteral("Stav"), f.windowState);
    // A main window, or any window of an application without one, must not come back minimized;
    // other windows may keep that state.
    if (f.windowState == wsMinimized && (!f.applicationHasMainForm || f.isMainForm))
        f.windowState = wsNormal;
    const int style = ReadInteger(section, QStringLiteral("Styl"), f.formStyle);
    f.enabled = ReadBool(section, QStringLiteral("Zapnuty"), f.enabled);
    if (ReadFormPosition)
        f.position = poDesigned;
    if (ReadFormVisible)
        f.visible = ReadBool(section, QStringLiteral("Viditelny"), f.visible);
    f.formStyle = style;
    return Form;
}

void tMyIni::WriteForm(const TFormDesc *Form)
{
    if (!Form)
        return;
    const QString section = FormSection(Form->name);
    if (section.isEmpty())
        return;
    WriteInteger(section, QStringLiteral("DPI"), Form->pixelsPerInch);
    WriteInteger(section, QStringLiteral("Stav"), Form->windowState);
    WriteInteger(section, QStringLiteral("Styl"), Form->formStyle);
    // The description carries the normal bounds whatever the state.
    WriteInteger(section, QStringLiteral("X"), Form->bounds.left());
    WriteInteger(section, QStringLiteral("Y"), Form->bounds.top());
    WriteInteger(section, QStringLiteral("Sirka"), Form->bounds.width());
    WriteInteger(section, QStringLiteral("Vyska"), Form->bounds.height());
    WriteBool(section, QStringLiteral("Zapnuty"), Form->enabled);
    WriteBool(section, QStringLiteral("Viditelny"), Form->visible);
}

// Overwrites the widths H already has and appends the rest; entries past the stored count stay. A
// missing width becomes 40 * (i + 1), so Tab0 gives 40 and Tab2 gives 120. Without TabCount, H
// comes back unchanged.
QList<int> &tMyIni::ReadHeader(const QString &Section, QList<int> &H)
{
    const int n = ReadInteger(Section, QStringLiteral("TabCount"), 0);
    for (int i = 0; i < n; ++i) {
        const int width = ReadInteger(Section, QStringLiteral("Tab%1").arg(i), 40 * (i + 1));
        if (i < H.size())
            H[i] = width;
        else
            H.append(width);
    }
    return H;
}

void tMyIni::WriteHEader(const QString &Section, const QList<int> &H)
{
    WriteInteger(Section, QStringLiteral("TabCount"), int(H.size()));
    for (int i = 0; i < H.size(); ++i)
        WriteInteger(Section, QStringLiteral("Tab%1").arg(i), H[i]);
}

QStringList &tMyIni::ReadStrings(const QString &Section, QStringList &H)
{
    const int n = ReadInteger(Section, QStringLiteral("Count"), 0);
    if (n <= 0)
        return H;
    const QString key = sectionKey(Section);
    RegistryHive &hive = Registry(RegRoot::CurrentUser);
    // One consistent read of the whole section: a long list is read at once.
    const RegistryHive::Tree tree = hive.snapshot();
    const auto it = tree.constFind(RegistryHive::foldedPath(key));
    QHash<QString, QString> values;
    if (it != tree.constEnd())
        for (const RegValue &v : it->values)
            if (v.type == RegValueType::String || v.type == RegValueType::ExpandString)
                values.insert(v.name, v.data.toString());
    H.clear();
    H.reserve(n);
    // Exactly n lines come out: an index without a text value gives an empty line, so later lines
    // keep their position.
    for (int i = 0; i < n; ++i)
        H.append(values.value(QString::number(i)));
    return H;
}

void tMyIni::WriteStrings(const QString &Section, const QStringList &H)
{
    const QString key = sectionKey(Section);
    // One write for the whole list; the count is the full number of lines.
    Registry(RegRoot::CurrentUser).update([&](RegistryHive::Tree &tree) {
        const QString folded = RegistryHive::foldedPath(key);
        const QString prefix = folded + u'\\';
        QString spelling = RegistryHive::normalizedPath(key);
        // An existing section keeps the spelling it already has, which must be fetched before the
        // removal below.
        if (const auto old = tree.constFind(folded); old != tree.constEnd())
            spelling = old->path;
        tree.remove(folded);
        // Subkeys go too. Keys are sorted, so they follow the prefix in one run, and the closing
        // backslash keeps a neighbour such as "List2" out when "List" is replaced.
        for (auto it = tree.lowerBound(prefix); it != tree.end() && it.key().startsWith(prefix);)
            it = tree.erase(it);
        // Parents of a new section.
        QString parent;
        // The last part is the section itself, so the key removed above comes back empty, with its
        // path set, before it is filled.
        for (const QString &part : spelling.split(u'\\', Qt::SkipEmptyParts)) {
            parent = RegistryHive::joinPath(parent, part);
            const QString f = RegistryHive::foldedPath(parent);
            if (!tree.contains(f))
                tree.insert(f, RegistryHive::Key{parent, {}});
        }
        RegistryHive::Key &k = tree[folded];
        k.values.reserve(H.size() + 1);
        k.values.append(RegValue::string(QStringLiteral("Count"), QString::number(H.size())));
        for (int i = 0; i < H.size(); ++i)
            k.values.append(RegValue::string(QString::number(i), H[i]));
        return true;
    });
}

FontSetting tMyIni::ReadFont(const QString &Sekce, const FontSetting &Font)
{
    FontSetting f = Font;
    f.font.setFamily(ReadString(Sekce, QStringLiteral("Font"), f.font.family()));
    // A font sized in pixels reports -1 here; without a stored size that default fails the test
    // and the pixel size survives.
    const int size = ReadInteger(Sekce, QStringLiteral("Size"), f.font.pointSize());
    if (size > 0)
        f.font.setPointSize(size);
    const int color = ReadInteger(Sekce, QStringLiteral("Color"), colorNumber(f.color));
    // A negative number leaves the colour alone. 33023 splits into red 255, green 128 and blue 0;
    // bits above the third byte are masked off.
    if (color >= 0)
        f.color = QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    f.charset = DefaultFontCharset != 0 ? DefaultFontCharset
                                        : ReadInteger(Sekce, QStringLiteral("Charset"), 1);
    f.font.setBold(ReadBool(Sekce, QStringLiteral("Bold"), f.font.bold()));
    f.font.setItalic(ReadBool(Sekce, QStringLiteral("Italic"), f.font.italic()));
    f.font.setUnderline(ReadBool(Sekce, QStringLiteral("Underline"), f.font.underline()));
    f.font.setStrikeOut(ReadBool(Sekce, QStringLiteral("StrikeOut"), f.font.strikeOut()));
    return f;
}

void tMyIni::WriteFont(const QString &Sekce, const FontSetting &Font)
{
    int size = Font.font.pointSize();
    // A font sized in pixels has no point size, so it is converted at 96 pixels per inch: 16
    // pixels become 12 points.
    if (size <= 0 && Font.font.pixelSize() > 0)
        size = qRound(Font.font.pixelSize() * 72.0 / 96.0);
    WriteString(Sekce, QStringLiteral("Font"), Font.font.family());
    WriteInteger(Sekce, QStringLiteral("Size"), size);
    WriteInteger(Sekce, QStringLiteral("Color"), colorNumber(Font.color));
    WriteInteger(Sekce, QStringLiteral("Charset"), Font.charset & 0xFF);
    WriteBool(Sekce, QStringLiteral("Bold"), Font.font.bold());
    WriteBool(Sekce, QStringLiteral("Italic"), Font.font.italic());
    WriteBool(Sekce, QStringLiteral("Underline"), Font.font.underline());
    WriteBool(Sekce, QStringLiteral("StrikeOut"), Font.font.strikeOut());
}
