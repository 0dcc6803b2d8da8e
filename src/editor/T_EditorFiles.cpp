/*
 * Moves documents, styles and page parts between files, the settings and memory. Loading and
 * saving pick a format from the file name and the filter in the options, with the native format as
 * the fallback. Saving also stores the document's styles in the settings, under a name derived
 * from the file name, where loading of styles finds them again. Binary values are kept in the
 * settings as hex text. The settings functions check gSettingsIni first and, without it, store
 * nothing and give defaults or false.
 */
#include "T_EditorFiles.h"

#include "DocumentExport.h"
#include "Format.h"
#include "Functions.h"
#include "IniFiles.h"
#include "NativeFormat.h"
#include "ReportGenerator.h"
#include "RtfFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

void tEditorOptions::Apply(const QStringList &options)
{
    // Starting from false rather than from the current member means that a list without this key
    // switches off an earlier setting.
    bool hide = false;
    for (const QString &line : options) {
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines without "=" (-1) and lines with an empty key (0).
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Only the first "=" splits the line, so a value may contain more of them, and its spaces
        // are kept.
        const QString value = line.mid(eq + 1);
        if (key == u"MainExt")
            MainExt = value;
        else if (key == u"MainFilter")
            MainFilter = value;
        else if (key == u"MainTitle")
            MainTitle = value;
        else if (key == u"StylesFilter")
            StylesFilter = value;
        else if (key == u"StylesExt")
            StylesExt = value;
        else if (key == u"HideSections")
            hide = value.trimmed() == u"1";
    }
    HideSections = hide;
}

QString tEditorOptions::DialogFilter() const
{
    // "Title (*.a)|*.a;*.b" → "Title (*.a *.b)"
    const QString patterns = MainFilter.section(u'|', 1).replace(u';', u' ');
    // Without a title the filter's own is used, cut before the bracket: "Velodan Templates
    // (*.vdt)|*.vdt" gives "Velodan Templates".
    const QString title = MainTitle.isEmpty() ? MainFilter.section(u'|', 0, 0).section(u'(', 0, 0).trimmed() : MainTitle;
    return Format(QStringLiteral("%s (%s);;RTF (*.rtf);;Text (*.txt);;Všechny soubory (*)"),
                  {title, patterns.isEmpty() ? QStringLiteral("*.") + MainExt : patterns});
}

QList<tRecentFile> ParseRecentFiles(const QString &text)
{
    QList<tRecentFile> out;
    static const QRegularExpression eol(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : text.split(eol, Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        const int format = line.left(tab).toInt(&ok);
        // A line without a tab gives -1, for which left() returns the whole line, so a lone "1"
        // would pass as a number; the tab test rejects it. The range test must come before the
        // cast to the enum below.
        if (tab <= 0 || !ok || format < 0 || format > int(TemplateFileFormat::Custom) || tab + 1 >= line.size())
            continue;
        out.append({TemplateFileFormat(format), line.mid(tab + 1)});
    }
    return out;
}

QString FormatRecentFiles(const QList<tRecentFile> &files)
{
    QStringList lines;
    for (const tRecentFile &f : files)
        lines << Format(QStringLiteral("%d\t%s"), {int(f.format), f.fileName});
    return lines.join(QStringLiteral("\r\n"));
}

QString RecentCaption(const QString &fileName)
{
    constexpr int kWhole = 40;
    constexpr int kShort = 42;
    // The two limits differ: names of up to 40 characters stay whole, while a longer one is
    // rebuilt to fill 42.
    if (fileName.size() <= kWhole)
        return fileName;
    const QChar sep = fileName.contains(u'\\') ? u'\\' : u'/';
    const qsizetype lastSep = fileName.lastIndexOf(sep);
    const QString name = fileName.mid(lastSep + 1);
    const QString folder = lastSep < 0 ? QString() : fileName.left(lastSep);
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    const QString root = drive.match(folder).hasMatch() ? folder.left(2) : QString();
    const QString head = root + sep + QStringLiteral("...");
    // With a drive the head, such as "C:\...", takes 6 characters. For a name of 9 the room is 42
    // - 6 - 1 - 9 = 26, so the caption comes to 6 + 26 + 1 + 9 = 42.
    const int room = kShort - int(head.size()) - 1 - int(name.size());
    // The tail is the end of the folder path. Its length is limited to the part after the drive,
    // so the drive isn't shown twice. A name that leaves no room is still shown in full, and the
    // caption then grows past 42.
    const QString tail = room > 0 ? folder.right(qMin<qsizetype>(room, folder.size() - root.size())) : QString();
    return head + tail + sep + name;
}

void AddRecentFile(QList<tRecentFile> &files, const tRecentFile &file, int max)
{
    // Runs from the end so that a removal doesn't shift entries still to be checked. Names are
    // compared with case.
    for (int i = files.size() - 1; i >= 0; --i)
        if (files[i].fileName == file.fileName)
            files.removeAt(i);
    files.prepend(file);
    while (files.size() > max)
        files.removeLast();
}

int TabImage(bool isNew, TemplateFileFormat format, bool modified)
{
    int image = 0;
    if (!isNew) {
        switch (format) {
        case TemplateFileFormat::Native: image = 1; break;
        case TemplateFileFormat::Rtf: image = 2; break;
        case TemplateFileFormat::Text: image = 3; break;
        default: image = 0; break;
        }
    }
    // A modified RTF file gives 2 + 4 = 6, a modified new document 0 + 4 = 4.
    return image + (modified ? 4 : 0);
}

QString UnreadableMessage(const QString &fileName)
{
    return Format(QStringLiteral("Soubor \"%s\" je ve formátu, který tento program nedokáže přečíst (například ze "
                                 "starší verze programu). Otevírá se jen pro čtení a jeho obsah zůstane beze změny."),
                  {fileName});
}

tLoadResult LoadTemplateFile(RichDocument &doc, const QString &fileName, const tEditorOptions &options, QString *error)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = Format(QStringLiteral("Soubor \"%s\" nelze otevřít.\r%s"), {fileName, f.errorString()});
        return tLoadResult::Failed;
    }
    const QByteArray bytes = f.readAll();
    // The extension alone decides here; the content isn't probed. Native, custom and other formats
    // leave the switch and are read as a native stream.
    switch (FileFormatByExtension(fileName, options.MainFilter)) {
    case TemplateFileFormat::Rtf:
        if (!RtfFormat::Read(doc, bytes, error))
            return tLoadResult::Failed;
        return tLoadResult::Ok;
    case TemplateFileFormat::Text: {
        doc.clear();
        QTextCursor c(doc.body());
        // Windows line ends are reduced to "\n" before the text enters the emptied document; the
        // bytes are taken as UTF-8.
        doc.insertText(c, QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), 0);
        return tLoadResult::Ok;
    }
    default:
        break;
    }
    QString why;
    const LoadStatus status = NativeFormat::Load(doc, bytes, &why);
    if (status == LoadStatus::Ok)
        return tLoadResult::Ok;
    if (error)
        *error = UnreadableMessage(fileName) + (why.isEmpty() ? QString() : QStringLiteral("\r") + why);
    return tLoadResult::Unreadable;
}

tSaveResult SaveTemplateFile(RichDocument &doc, const QString &fileName, const tEditorOptions &options,
                             IDataSource *source, QString *error)
{
    // Asked before anything is stored or written, so a refusal leaves the settings, the history
    // and the file as they were.
    if (source && !source->FillDataProperty(&doc, fileName))
        return tSaveResult::Refused;
    const TemplateFileFormat format = FileFormatByExtension(fileName, options.MainFilter);
    // An undecoded document has no content that could be turned into RTF or text, so only the two
    // formats written by the native writer may go on.
    if (doc.isUnreadable() && format != TemplateFileFormat::Native && format != TemplateFileFormat::Custom) {
        if (error)
            *error = UnreadableMessage(fileName);
        return tSaveResult::Failed;
    }
    QByteArray bytes;
    switch (format) {
    case TemplateFileFormat::Rtf: bytes = RtfFormat::Write(doc); break;
    case TemplateFileFormat::Text: bytes = doc.body()->toPlainText().toUtf8(); break;
    default: bytes = NativeFormat::Save(doc); break;
    }
    // The styles of an undecoded document don't come from its stream, and storing them would
    // replace the ones kept for this template.
    if (!doc.isUnreadable())
        SaveStyle(doc.styles(), fileName);
    // Must precede the write, which replaces the previous content. A first save has nothing to
    // back up.
    if (QFileInfo::exists(fileName))
        BackupToHistory(fileName, false, QString());
    QString why;
    if (!WriteFileSafely(fileName, bytes, &why)) {
        if (error)
            *error = SaveErrorText(fileName) + QStringLiteral("\r") + why;
        return tSaveResult::Failed;
    }
    if (source)
        source->SaveTemplate(fileName);
    return tSaveResult::Saved;
}

// "{UVOD}" is kept as it is, while "C:\Work\Offer.new.vdt" becomes "Offer.new". Files of the same
// name in different folders therefore share one entry.
QString StyleKeyName(const QString &fileName)
{
    return fileName.startsWith(u'{') ? fileName : QFileInfo(fileName).completeBaseName();
}

namespace {

const QString kProgramStyles = QStringLiteral("Styles\\");

} // namespace

void SaveStyle(const RichStyleSheet &sheet, const QString &fileName)
{
    if (!gSettingsIni)
        return;
    // The native stream is written from a whole document, so the sheet travels in an otherwise
    // empty one. LoadStyle unpacks it the same way.
    RichDocument carrier;
    carrier.styles() = sheet;
    gSettingsIni->WriteString(kProgramStyles + StyleKeyName(fileName), QStringLiteral("Styles"),
                              QString::fromLatin1(NativeFormat::Save(carrier).toHex().toUpper()));
}

bool LoadStyle(RichStyleSheet &sheet, const QString &fileName)
{
    if (!gSettingsIni)
        return false;
    const QString hex = gSettingsIni->ReadString(kProgramStyles + StyleKeyName(fileName), QStringLiteral("Styles"), {});
    if (hex.isEmpty())
        return false;
    RichDocument carrier;
    // The sheet is assigned only after a successful decode, so the caller's styles survive a
    // missing or unreadable value.
    if (NativeFormat::Load(carrier, QByteArray::fromHex(hex.toLatin1())) != LoadStatus::Ok)
        return false;
    sheet = carrier.styles();
    return true;
}

void SavePageConfig(const RichDocument &doc, const QString &section)
{
    if (!gSettingsIni)
        return;
    auto write = [&](const char *key, const QByteArray &bytes) {
        gSettingsIni->WriteString(section, QLatin1String(key), QString::fromLatin1(bytes.toHex().toUpper()));
    };
    write("PageConfig", NativeFormat::SavePageSetup(doc.page));
    write("HeaderConfig", NativeFormat::SavePart(doc, RichPart::Header));
    write("FooterConfig", NativeFormat::SavePart(doc, RichPart::Footer));
}

// The three values stay undecoded bytes, and an absent one comes back empty. Without settings the
// config keeps its own defaults.
tGenerateConfig ReadGenerateConfig(const QString &section)
{
    tGenerateConfig config;
    if (!gSettingsIni)
        return config;
    auto read = [&](const char *key) {
        return QByteArray::fromHex(gSettingsIni->ReadString(section, QLatin1String(key), {}).toLatin1());
    };
    config.Spojovat = gSettingsIni->ReadBool(section, QStringLiteral("Spojovat"), true);
    config.HeaderConfig = read("HeaderConfig");
    config.FooterConfig = read("FooterConfig");
    config.PageConfig = read("PageConfig");
    return config;
}

void LoadPageConfig(RichDocument &doc, const QString &section, bool header)
{
    if (!gSettingsIni)
        return;
    auto read = [&](const char *key) {
        return QByteArray::fromHex(gSettingsIni->ReadString(section, QLatin1String(key), {}).toLatin1());
    };
    if (!header) {
        const QByteArray page = read("PageConfig");
        if (!page.isEmpty())
            NativeFormat::LoadPageSetup(page, doc.page);
        return;
    }
    // Each part is handled separately, so a stored header is loaded even when there is no footer,
    // and the other way round.
    for (const auto &[key, part] : {std::pair{"HeaderConfig", RichPart::Header}, std::pair{"FooterConfig", RichPart::Footer}}) {
        const QByteArray bytes = read(key);
        if (!bytes.isEmpty())
            NativeFormat::LoadPart(doc, part, bytes);
    }
}

// The lines are in the form that tEditorOptions::Apply reads. HideSections isn't among them, so
// applying this list turns it off.
QStringList ProgramEditorOptions()
{
    return {QStringLiteral("MainFilter=Velodan Templates (*.vdt)|*.vdt;*.vdp;*.vdi"), QStringLiteral("MainExt=vdt"),
            QStringLiteral("MainTitle=Šablony Velodan"), QStringLiteral("StylesFilter=Velodan styles (*.vds)|*.vds"),
            QStringLiteral("StylesExt=vds")};
}
