/*
 * Ties a file extension to a program by writing two files under the user's data folder: a
 * shared-MIME package that maps the extension to a type, and a desktop entry that opens the type
 * with the program. Both file names and the MIME name come from one slug of the type name, so
 * registering the same type again replaces the earlier files. The arguments are checked before
 * anything is written, and the desktop's caches are refreshed last, on request, because the tools
 * read the finished files.
 */
#include "FileTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamWriter>

namespace {

QString fileTypeSlug(const QString &typeName)
{
    // "My Project" becomes "my-project". A slash turns into a dash too, so the slug can be part of
    // a file name without leading into another folder.
    QString slug;
    for (const QChar c : typeName.toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+')
            slug += c;
        else
            slug += u'-';
    }
    return slug;
}

// One argument of a desktop entry's Exec line: quoted, with the characters the
// desktop-entry rules reserve escaped, then escaped once more as a string value.
QString execArgument(const QString &arg)
{
    // For the path /opt/a$b the first pass gives "/opt/a\$b" with its quotes, and the second
    // doubles the backslash to "/opt/a\\$b". A reader undoes the two in reverse, as unescapeValue
    // and splitExec do. A percent sign is doubled so that it is not taken for a field code.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    QString value;
    for (const QChar c : quoted) {
        if (c == u'\\')
            value += QLatin1String("\\\\");
        else if (c == u'%')
            value += QLatin1String("%%");
        else
            value += c;
    }
    return value;
}

QString desktopValue(const QString &text)
{
    // A raw line break would end the value and let the rest of the text be read as a line of its
    // own.
    QString value;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': value += QLatin1String("\\\\"); break;
        case '\n': value += QLatin1String("\\n"); break;
        case '\r': value += QLatin1String("\\r"); break;
        case '\t': value += QLatin1String("\\t"); break;
        default: value += c;
        }
    }
    return value;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result needs no check here: QSaveFile remembers a failed write, and commit then returns
    // false and leaves the old file in place.
    file.write(content);
    return file.commit();
}

bool runTool(const QString &name, const QString &folder)
{
    const QString tool = QStandardPaths::findExecutable(name);
    if (tool.isEmpty())
        return true; // the desktop picks the entry up on its own next scan
    QProcess process;
    process.start(tool, {folder});
    // A tool that does not start or does not finish within Qt's default wait counts as failed. The
    // exit code has a meaning only after a normal exit, hence the order.
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

bool validExtension(const QString &ext)
{
    // ".vdn" passes; "." and ".tar.gz" do not. Wildcards such as * and ? are refused as well,
    // since the extension becomes part of a glob pattern.
    if (ext.size() < 2 || !ext.startsWith(u'.'))
        return false;
    for (const QChar c : ext.mid(1))
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'~')
            return false;
    return true;
}

} // namespace

QString FileTypeMimeName(const QString &TypeName)
{
    return QStringLiteral("application/x-") + fileTypeSlug(TypeName);
}

bool RegisterFileType(const QString &Ext, const QString &TypeName, const QString &Description,
                      bool NotifyShell, int IconIndex, const QString &ExePath)
{
    Q_UNUSED(IconIndex);
    if (!validExtension(Ext) || TypeName.trimmed().isEmpty() || !QFileInfo(ExePath).isAbsolute())
        return false;
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return false;
    const QString slug = fileTypeSlug(TypeName);
    const QString mimeName = FileTypeMimeName(TypeName);
    const QString mimeFolder = dataHome + QStringLiteral("/mime");
    const QString appFolder = dataHome + QStringLiteral("/applications");

    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("mime-info"));
    w.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    w.writeStartElement(QStringLiteral("mime-type"));
    w.writeAttribute(QStringLiteral("type"), mimeName);
    w.writeTextElement(QStringLiteral("comment"), Description.isEmpty() ? TypeName : Description);
    // The two attributes that follow belong to this element. It closes itself, so the two end
    // calls after them close mime-type and mime-info.
    w.writeEmptyElement(QStringLiteral("glob"));
    w.writeAttribute(QStringLiteral("pattern"), u'*' + Ext.toLower());
    w.writeAttribute(QStringLiteral("case-sensitive"), QStringLiteral("false"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();

    // The three values go in through a single arg call, so a "%1" inside a description is not
    // replaced in turn, and "%f" stays as it is because it is no numbered marker. NoDisplay does
    // not stop InstalledApplicationsFor from finding the entry, as it does not look at that key.
    const QString desktop = QStringLiteral("[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=%1\n"
                                           "Exec=%2 %f\n"
                                           "MimeType=%3;\n"
                                           "NoDisplay=true\n"
                                           "Terminal=false\n")
                                .arg(desktopValue(Description.isEmpty() ? TypeName : Description),
                                     execArgument(ExePath), mimeName);

    const QString mimeFile = mimeFolder + QStringLiteral("/packages/velodan-") + slug + QStringLiteral(".xml");
    const QString desktopFile = appFolder + QStringLiteral("/velodan-") + slug + QStringLiteral(".desktop");
    if (!writeFile(mimeFile, xml) || !writeFile(desktopFile, desktop.toUtf8()))
        return false;
    // The second tool runs only if the first succeeds. A failure here returns false although both
    // files are already in place.
    if (NotifyShell)
        return runTool(QStringLiteral("update-mime-database"), mimeFolder)
            && runTool(QStringLiteral("update-desktop-database"), appFolder);
    return true;
}
