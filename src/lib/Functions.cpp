#include "Functions.h"

#include "CommaText.h"
#include "VersionInfo.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QMetaProperty>
#include <QObject>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// --- Escaped texts --------------------------------------------------------

QString EscapeText(const QString &s)
{
    QString result;
    result.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '\t': result += QLatin1String("\\t"); break;
        case '\n': result += QLatin1String("\\n"); break;
        case '\r': result += QLatin1String("\\r"); break;
        case '"': result += QLatin1String("\\\""); break;
        case '\\': result += QLatin1String("\\\\"); break;
        default: result += c;
        }
    }
    return result;
}

QString UnescapeText(const QString &s)
{
    QString result;
    result.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c != u'\\' || i + 1 == s.size()) {
            result += c;
            continue;
        }
        const QChar next = s.at(++i);
        switch (next.unicode()) {
        case '"': result += u'"'; break;
        case '\\': result += u'\\'; break;
        case 'n': result += u'\n'; break;
        case 'r': result += u'\r'; break;
        case 't': result += u'\t'; break;
        default:
            result += c;
            result += next;
        }
    }
    return result;
}

// --- History copies -------------------------------------------------------

namespace {

// Modification time as the file system reports it, read afresh each time
// (QFileInfo would otherwise cache it).
QDateTime modificationTime(const QString &path)
{
    QFileInfo info(path);
    info.setCaching(false);
    return info.exists() ? info.lastModified() : QDateTime();
}

bool sameModificationTime(const QDateTime &fileTime, const QString &copyPath)
{
    return fileTime.isValid() && modificationTime(copyPath) == fileTime;
}

// The name a copy is written under until it is complete: hidden, and not of
// the form ListHistoryCopies or the comparison above accept, so a copy cut
// off by a kill is never offered for restoring.
QString partialName(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1String(".part");
}

// Copies source to a new file target, never replacing one, and gives the copy
// the source's modification time and permissions. The copy gets its name only
// once it is complete and on disk; a failed copy leaves nothing.
bool copyKeepingTime(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QDateTime sourceTime = modificationTime(source);

    QFile out(partialName(target));
    // A leftover of an earlier killed copy is never worth keeping.
    out.remove();
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // Read until the end rather than asking atEnd(), which a file that is
    // no regular one (a pipe) answers before its first byte has come.
    bool ok = true;
    while (ok) {
        const QByteArray chunk = in.read(1 << 20);
        ok = in.error() == QFileDevice::NoError;
        if (chunk.isEmpty())
            break;
        ok = ok && out.write(chunk) == chunk.size();
    }
    ok = ok && out.flush() && ::fsync(out.handle()) == 0
         && out.setFileTime(sourceTime, QFileDevice::FileModificationTime);
    out.close();
    ok = ok && out.error() == QFileDevice::NoError;
    if (ok)
        out.setPermissions(in.permissions());
    // Never over an existing copy: QFile::rename refuses an existing target.
    if (!ok || !out.rename(target)) {
        out.remove();
        return false;
    }
    return true;
}

} // namespace

bool BackupToHistory(const QString &FileName, bool CheckAll, const QString &Info)
{
    const QFileInfo file(FileName);
    // Windows hides this folder by an attribute; on Linux a name starting
    // with "_" is not hidden and nothing more can be done about it.
    const QString historyDir = file.absolutePath() + QLatin1String("/__historie/");
    QDir().mkpath(historyDir);

    const QString copyBase = historyDir + file.fileName() + QLatin1String(".~");
    auto copyName = [&copyBase](int n) { return copyBase + QString::number(n) + u'~'; };

    int n = 1;
    while (QFileInfo::exists(copyName(n)))
        ++n;

    const QDateTime fileTime = modificationTime(file.absoluteFilePath());
    if (!CheckAll) {
        if (sameModificationTime(fileTime, copyName(n - 1)))
            return true;
    } else {
        const QString prefix = file.fileName() + QLatin1String(".~");
        const QStringList names = QDir(historyDir).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            if (name.size() > prefix.size() && name.startsWith(prefix) && name.endsWith(u'~')
                && sameModificationTime(fileTime, historyDir + name))
                return true;
        }
    }

    const QString target = copyName(n);
    if (!copyKeepingTime(file.absoluteFilePath(), target))
        return false;

    if (!Info.isEmpty()) {
        QFile infoFile(target + QLatin1String(".info"));
        if (infoFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
            infoFile.write(Info.toUtf8());
    }
    return true;
}

// --- The program ----------------------------------------------------------

QString GetExeFileName()
{
    // The application object knows the path once it exists; before that the
    // kernel's link to the running executable serves.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString GetExeDir()
{
    return QFileInfo(GetExeFileName()).absolutePath() + u'/';
}

QString AddBackslash(const QString &s)
{
    if (s.isEmpty() || s.endsWith(u'\\'))
        return s;
    return s + u'\\';
}

QString ProgramName()
{
    static const QString name = QFileInfo(GetExeFileName()).completeBaseName();
    return name;
}

QString ProgramDir()
{
    static const QString dir = GetExeDir();
    return dir;
}

QString ProgramTempZip()
{
    static const QString path = QDir::tempPath() + u'/' + ProgramName() + QLatin1String(".zip");
    return path;
}

QString ProgramTempDir()
{
    static QTemporaryDir dir(QDir::tempPath() + u'/' + ProgramName() + QLatin1String("-XXXXXX"));
    return dir.isValid() ? dir.path() : QString();
}

// --- Version information --------------------------------------------------

namespace {

bool isOwnProgramFile(const QString &fileName)
{
    const QString own = QFileInfo(GetExeFileName()).canonicalFilePath();
    return !own.isEmpty() && QFileInfo(fileName).canonicalFilePath() == own;
}

} // namespace

bool ReadVersionInfo(const QString &FileName, QStringList &List)
{
    List.clear();
    if (!isOwnProgramFile(FileName))
        return false;

    const QString values[][2] = {
        {QStringLiteral("CompanyName"), QStringLiteral(VELODAN_COMPANY_NAME)},
        {QStringLiteral("FileDescription"), QStringLiteral(VELODAN_FILE_DESCRIPTION)},
        {QStringLiteral("FileVersion"), QStringLiteral(VELODAN_FILE_VERSION)},
        {QStringLiteral("InternalName"), QStringLiteral(VELODAN_EXE_NAME)},
        {QStringLiteral("LegalCopyright"), QStringLiteral(VELODAN_LEGAL_COPYRIGHT)},
        {QStringLiteral("OriginalFilename"), QStringLiteral(VELODAN_EXE_NAME)},
        {QStringLiteral("ProductName"), QStringLiteral(VELODAN_PRODUCT_NAME)},
        {QStringLiteral("ProductVersion"), QStringLiteral(VELODAN_PRODUCT_VERSION)},
    };
    List << QLatin1String("Language=") + LanguageName(VELODAN_LANG_ID)
         << QLatin1String("LangID=") + QString::number(VELODAN_LANG_ID, 16).rightJustified(4, u'0').toUpper();
    for (const auto &value : values)
        List << value[0] + u'=' + value[1];
    return true;
}

QString GetVersionValue(const QString &Name)
{
    QStringList list;
    if (!ReadVersionInfo(GetExeFileName(), list))
        return QStringLiteral("?");
    const QString prefix = Name + u'=';
    for (const QString &line : std::as_const(list))
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return QString();
}

QString VerzeProgramuText(const QString &fileVersion)
{
    qsizetype start = 0;
    while (start < fileVersion.size() && !fileVersion[start].isDigit())
        ++start;
    QString v = fileVersion.mid(start);
    while (v.endsWith(QChar(0)))
        v.chop(1);
    return QStringLiteral("verze ") + v;
}

QString LanguageName(int LangID)
{
    // The names a Czech system gives the languages a version resource is
    // likely to name; a language known only by its primary number gets the
    // name of the language alone.
    struct Name { int id; const char *name; };
    static const Name full[] = {
        {0x0000, "Jazyk neutrální"},
        {0x0405, "čeština"},
        {0x041B, "slovenština"},
        {0x0409, "angličtina (Spojené státy)"},
        {0x0809, "angličtina (Spojené království)"},
        {0x0407, "němčina (Německo)"},
        {0x0C07, "němčina (Rakousko)"},
        {0x0807, "němčina (Švýcarsko)"},
        {0x0415, "polština"},
        {0x040E, "maďarština"},
        {0x040C, "francouzština (Francie)"},
        {0x0410, "italština (Itálie)"},
        {0x0C0A, "španělština (Španělsko)"},
        {0x0419, "ruština"},
        {0x0422, "ukrajinština"},
        {0x0413, "nizozemština (Nizozemsko)"},
        {0x041D, "švédština (Švédsko)"},
    };
    static const Name primary[] = {
        {0x05, "čeština"},      {0x1B, "slovenština"},  {0x09, "angličtina"},
        {0x07, "němčina"},      {0x15, "polština"},     {0x0E, "maďarština"},
        {0x0C, "francouzština"}, {0x10, "italština"},   {0x0A, "španělština"},
        {0x19, "ruština"},      {0x22, "ukrajinština"}, {0x13, "nizozemština"},
        {0x1D, "švédština"},
    };
    for (const Name &n : full)
        if (n.id == LangID)
            return QString::fromUtf8(n.name);
    for (const Name &n : primary)
        if (n.id == (LangID & 0x3FF))
            return QString::fromUtf8(n.name);
    return QStringLiteral("Neznámý jazyk");
}

bool InDebugger()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!status.atEnd()) {
        const QByteArray line = status.readLine();
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toLongLong() != 0;
    }
    return false;
}

qint64 DateTimeToStamp64(const QDateTime &DateTime)
{
    // Julian day of 1 January of the year 1 in the proleptic Gregorian calendar.
    constexpr qint64 firstDayJulian = 1721426;
    const qint64 day = DateTime.date().toJulianDay() - firstDayJulian + 1;
    const quint32 msecs = quint32(DateTime.time().msecsSinceStartOfDay());
    return qint64(quint64(day) << 32 | msecs);
}

// --- Texts ----------------------------------------------------------------

QString TextBetween(const QString &Text, const QString &StartMark, const QString &EndMark,
                    bool ToLast)
{
    if (StartMark.isEmpty())
        return QString();
    const qsizetype start = Text.indexOf(StartMark, 0, Qt::CaseInsensitive);
    if (start < 0)
        return QString();
    const qsizetype from = start + StartMark.size();
    if (EndMark.isEmpty())
        return Text.mid(from, 65535);

    qsizetype end;
    if (ToLast) {
        end = Text.lastIndexOf(EndMark, -1, Qt::CaseInsensitive);
        if (end < from)
            return QString();
    } else {
        end = Text.indexOf(EndMark, from, Qt::CaseInsensitive);
        if (end < 0)
            return QString();
    }
    return Text.mid(from, end - from);
}

QString FetchToken(QString &S, const QString &Delim, bool Paren)
{
    qsizetype pos = -1;
    if (!Delim.isEmpty()) {
        if (!Paren) {
            pos = S.indexOf(Delim);
        } else if (Delim.size() == 1) {
            int depth = 0;
            for (qsizetype i = 0; i < S.size() && pos < 0; ++i) {
                const QChar c = S.at(i);
                if (c == u'(')
                    ++depth;
                else if (c == u')')
                    --depth;
                else if (depth <= 0 && c == Delim.at(0))
                    pos = i;
            }
        }
    }
    if (pos < 0) {
        QString token = S;
        S.clear();
        return token;
    }
    const QString token = S.left(pos);
    S.remove(0, pos + Delim.size());
    return token;
}

bool IsNumberText(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '+' || u == '-' || u == ','))
            return false;
    }
    return true;
}

QString ToAsciiText(const QString &s)
{
    QString result;
    result.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t code = s.at(i).unicode();
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
            ++i;
        }
        if (code < 0x80) {
            result += QChar(char16_t(code));
            continue;
        }
        // A letter with diacritics decomposes into its plain letter followed
        // by combining marks; only that form has a plain counterpart.
        const QString decomposed = QString::fromUcs4(&code, 1).normalized(QString::NormalizationForm_D);
        bool plain = !decomposed.isEmpty() && decomposed.at(0).unicode() < 0x80;
        for (qsizetype k = 1; plain && k < decomposed.size(); ++k)
            plain = decomposed.at(k).category() == QChar::Mark_NonSpacing;
        result += plain ? decomposed.at(0) : QChar(u'?');
    }
    return result;
}

QString FitTextToWidth(const QString &Text, int MaxWidth,
                       const std::function<int(const QString &)> &TextWidth)
{
    static const QString trailing = QStringLiteral("\n\r \"'()*+,-.:;<=>");
    QString result = Text;
    bool shortened = false;
    while (!result.isEmpty() && TextWidth(result) > MaxWidth) {
        while (!result.isEmpty() && trailing.contains(result.back()))
            result.chop(1);
        result.chop(1);
        shortened = true;
    }
    if (shortened)
        result += u'…';
    return result;
}

QString FitTextToWidth(const QString &Text, int MaxWidth, const QFont &Font)
{
    const QFontMetrics metrics(Font);
    return FitTextToWidth(Text, MaxWidth,
                          [&metrics](const QString &text) { return metrics.horizontalAdvance(text); });
}

void TerminateApplication(int Mode)
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        if (QThread::currentThread()->loopLevel() == 0) {
            // A quit asked for before the event loop runs would be lost;
            // posted, it ends the loop as soon as the loop starts.
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
        } else {
            // Under a GUI application the quit closes the windows as well.
            QCoreApplication::quit();
            // The loop ends only when control returns to it. Until then the
            // pending events run here, 100 ms at a time, while there are any.
            QElapsedTimer step;
            do {
                step.start();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            } while (step.elapsed() >= 100);
        }
    }
    if (Mode == 2) {
        std::fflush(nullptr);
        std::exit(0);
    }
}

QStringList CreateFromCommaText(const QString &Value)
{
    return ParseCommaText(Value);
}

// --- Object streaming -----------------------------------------------------

namespace {

// "VOBJ" and the format number, so that a stream from elsewhere or from a
// later format is refused instead of misread.
constexpr quint32 objectStreamMagic = 0x564F424A;
constexpr quint16 objectStreamFormat = 1;

void requireObject(const void *obj, const void *stream, const char *routine)
{
    if (!obj || !stream)
        throw EAssertionFailed(QStringLiteral("%1: chybí objekt nebo proud.").arg(QLatin1String(routine)));
}

// The object's own properties: those of QObject itself (its name) are not
// data of the object.
QList<QMetaProperty> streamedProperties(const QMetaObject *meta)
{
    QList<QMetaProperty> result;
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isReadable() && property.isWritable() && property.isStored())
            result << property;
    }
    return result;
}

} // namespace

void SaveObjectToStream(QIODevice *Stream, const QObject *Obj)
{
    requireObject(Obj, Stream, "SaveObjectToStream");
    const QList<QMetaProperty> properties = streamedProperties(Obj->metaObject());

    QDataStream out(Stream);
    out.setVersion(QDataStream::Qt_6_0);
    out << objectStreamMagic << objectStreamFormat
        << QString::fromLatin1(Obj->metaObject()->className()) << quint32(properties.size());
    for (const QMetaProperty &property : properties) {
        QVariant value = property.read(Obj);
        // Enumerations travel as their numbers: that needs no registered
        // stream operator, and the reader's property converts them back.
        if (property.isEnumType())
            value = QVariant(value.toInt());
        out << QString::fromLatin1(property.name()) << value;
    }
    if (out.status() != QDataStream::Ok)
        throw Exception(QStringLiteral("Objekt %1 se nepodařilo uložit.")
                            .arg(QLatin1String(Obj->metaObject()->className())));
}

void LoadObjectFromStream(QIODevice *Stream, QObject *Obj)
{
    requireObject(Obj, Stream, "LoadObjectFromStream");
    QDataStream in(Stream);
    in.setVersion(QDataStream::Qt_6_0);

    quint32 magic = 0;
    quint16 format = 0;
    QString className;
    quint32 count = 0;
    in >> magic >> format >> className >> count;
    const QString damaged = QStringLiteral("Uložená data objektu jsou poškozená nebo neznámého formátu.");
    if (in.status() != QDataStream::Ok || magic != objectStreamMagic || format != objectStreamFormat)
        throw Exception(damaged);

    const QMetaObject *meta = Obj->metaObject();
    for (quint32 i = 0; i < count; ++i) {
        QString name;
        QVariant value;
        in >> name >> value;
        if (in.status() != QDataStream::Ok)
            throw Exception(damaged);
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        if (index >= QObject::staticMetaObject.propertyCount())
            meta->property(index).write(Obj, value);
    }
}

void ObjectSaveToStream(const QObject *Obj, QIODevice *Stream)
{
    SaveObjectToStream(Stream, Obj);
}

void ObjectLoadFromStream(QObject *Obj, QIODevice *Stream)
{
    LoadObjectFromStream(Stream, Obj);
}
