// vdn: looks into project files from the command line.
//
//   vdn roundtrip IN OUT          read IN and write it back as OUT
//   vdn get FILE SECTION NAME     print one value as its data-file text
//   vdn sections FILE             print the section names, one a line

#include "CommaText.h"
#include "DataFile.h"
#include "Errors.h"
#include "Numbers.h"
#include "Packing.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

void print(FILE *out, const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
}

int usage()
{
    print(stderr, QStringLiteral("Použití:\n"
                                 "  vdn roundtrip VSTUP VÝSTUP\n"
                                 "  vdn get SOUBOR ODDÍL JMÉNO\n"
                                 "  vdn sections SOUBOR"));
    return kUsage;
}

// A missing file would read as an empty project; here it is a mistake.
tDataFile openExisting(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        throw Exception(QStringLiteral("Soubor „%1“ neexistuje.").arg(fileName));
    if (!info.isFile() || !info.isReadable())
        throw Exception(QStringLiteral("Soubor „%1“ nelze číst.").arg(fileName));
    // Read, an empty, binary or cut-off file would give an empty or partial
    // data file, and a round trip onto itself would destroy the original.
    if (const QString problem = DataFileProblem(fileName); !problem.isEmpty())
        throw Exception(problem);
    return tDataFile::CreateFromFile(fileName);
}

QString valueText(tDataFile &file, const QString &section, const QString &name)
{
    switch (file.DataType(section, name)) {
    case dtFloat:
        return FloatToStr(file.ReadFloat(section, name, 0));
    case dtInteger:
        return QString::number(file.ReadInteger(section, name, 0));
    case dtBool:
        return file.ReadBool(section, name, false) ? QStringLiteral("1") : QStringLiteral("0");
    case dtCommaString:
        return CommaTextOf(ParseCommaText(file.ReadCommaString(section, name)));
    case dtStream: {
        QByteArray bytes;
        return PackStreamToHex(file.ReadStream(section, name, bytes));
    }
    default:
        return file.ReadString(section, name);
    }
}

int run(const QStringList &args)
{
    if (args.isEmpty())
        return usage();
    const QString &command = args.first();

    if (command == QLatin1String("roundtrip") && args.size() == 3) {
        openExisting(args[1]).SaveToFile(args[2]);
        return 0;
    }

    if (command == QLatin1String("sections") && args.size() == 2) {
        const tDataFile file = openExisting(args[1]);
        for (qsizetype i = 0; i < file.Count(); ++i)
            print(stdout, file.SectionName(i));
        return 0;
    }

    if (command == QLatin1String("get") && args.size() == 4) {
        tDataFile file = openExisting(args[1]);
        const QString &section = args[2];
        const QString &name = args[3];
        if (!file.SectionExists(section))
            throw Exception(QStringLiteral("Oddíl „%1“ v souboru není.").arg(section));
        // No line can hold a line break, so it marks a missing value.
        const QString missing = QStringLiteral("\n");
        if (file.ReadString(section, name, missing) == missing
            && file.ReadString(section, tDataFile::NameDataType(name), missing) == missing)
            throw Exception(QStringLiteral("Hodnota „%1“ v oddílu „%2“ není.").arg(name, section));
        print(stdout, valueText(file, section, name));
        return 0;
    }

    return usage();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    try {
        return run(args);
    } catch (const Exception &e) {
        print(stderr, e.message());
        return kFailure;
    }
}
