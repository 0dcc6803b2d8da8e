// vdcalc: computes a project file from the command line.
//
//   vdcalc FILE
//
// Reads the project as the program does (converting an old file in memory;
// the file itself is never written), computes every fire compartment with its
// rooms and every variant of escape routes, separation distances and smoke
// venting with their members, and prints one line per item and result:
//
//   SECTION<TAB>KEY<TAB>VALUE
//
// SECTION is the item's section path, KEY a result key in angle brackets or a
// computed value in asterisks (such as "*Tu*") as the item's section stores
// it (the error text is the key "<Error>"), VALUE the stored text. A result
// the item wrote empty ("<OMEZENI>" without restrictions, "<Error>" of an
// item without error), of which the file keeps only the type line, is
// printed with an empty VALUE. An item's warning, which the file does not
// keep, follows as the key "ErrorStrEx" when there is one; last comes the
// item's short result, the line the calculation window shows, as the key
// "GetResult" (not for a variant of routes, distances or venting, which only
// holds its members). Items come in the order of the file: each compartment,
// its rooms, its route, distance and venting variants, each variant followed
// by its members; the results in angle brackets first, in the order their section took them, then
// the computed values in asterisks in the order the calculation wrote them, so that the order does
// not depend on how often an item was computed. In values a backslash, tab, CR and LF are
// written as \\, \t, \r and \n.
//
// Exit code 0 when the file was read, even when items have errors; 1 with a
// message on the error output when it cannot be read, is no project (empty,
// binary, cut off) or was read only in part; 2 for a wrong command
// line. Questions of the model (a room that no longer exists) go to the error
// output as warnings.

#include "usek/Cesta.h"
#include "DataFile.h"
#include "Errors.h"
#include "items/ModelContext.h"
#include "usek/Odstup.h"
#include "ProjectDocument.h"
#include "items/Projekt.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "usek/Vetrani.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

void print(FILE *out, const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
}

QString escaped(const QString &value)
{
    QString r;
    r.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            r += QLatin1String("\\\\");
            break;
        case u'\t':
            r += QLatin1String("\\t");
            break;
        case u'\r':
            r += QLatin1String("\\r");
            break;
        case u'\n':
            r += QLatin1String("\\n");
            break;
        default:
            r += c;
        }
    }
    return r;
}

// No one is there to answer: names stay as proposed, messages are warnings.
class ConsolePrompt : public IPrompt
{
public:
    bool ZadejNazevPolozky(const QString &, const QString &, QString &, bool &) override { return true; }
    bool AskYesNo(const QString &, const QString &) override { return false; }
    void ShowError(const QString &message, const QString &caption) override
    {
        QString text = message;
        text.replace(QLatin1String("\r\r"), QLatin1String(" ")).replace(u'\r', u' ');
        print(stderr, caption + QLatin1String(": ") + text);
    }
};

// A variant of routes, distances or venting only holds its members; the
// program never asks it for a result text.
bool jenSeznam(tPol *p)
{
    return qobject_cast<tVarCesty *>(p) || qobject_cast<tVarOdstupu *>(p) || qobject_cast<tVarVetrani *>(p);
}

// The document's questions: none is answered, errors are printed.
class ConsoleDocumentPrompt : public IDocumentPrompt
{
public:
    bool AskYesNo(const QString &, const QString &) override { return false; }
    Answer AskYesNoCancel(const QString &, const QString &) override { return Answer::Cancel; }
    QString AskSaveAsFileName(const QString &) override { return QString(); }
    void ShowError(const QString &, const QString &text) override
    {
        QString t = text;
        print(stderr, t.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
};

// A missing file would read as a new project; here it is a mistake.
void checkExisting(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        throw Exception(QStringLiteral("Soubor „%1“ neexistuje.").arg(fileName));
    if (!info.isFile() || !info.isReadable())
        throw Exception(QStringLiteral("Soubor „%1“ nelze číst.").arg(fileName));
}

int run(const QStringList &args)
{
    if (args.size() != 1) {
        print(stderr, QStringLiteral("Použití: vdcalc SOUBOR"));
        return kUsage;
    }
    checkExisting(args.first());

    // The coefficient tables exist before any calculation, as at start-up.
    const auto tabulky02 = std::make_unique<T_Tabulky02>();
    const auto tabulky04 = std::make_unique<T_Tabulky04>();
    // As the program says at start-up: the shipped table stands in for a bad one of the user's.
    for (const QString &notice : tabulky02->Upozorneni + tabulky04->Upozorneni)
        print(stderr, notice);

    ConsolePrompt prompt;
    SetPrompt(&prompt);
    ConsoleDocumentPrompt documentPrompt;
    DocumentSettings settings;
    // Everything is computed once below.
    settings.RecalcOnRead = false;
    ProjectDocument projekt(&documentPrompt, settings);
    projekt.Open(args.first(), ProjectDocument::OpenMode::Read);
    // An incomplete project has been reported; its results would mislead.
    if (projekt.Partial()) {
        SetPrompt(nullptr);
        return kFailure;
    }
    projekt.VypoctiVse();

    QByteArray out;
    for (tPol *p : projekt.PolozkyVypoctu()) {
        const QString section = p->Section();
        for (const auto &[key, value] : tProjekt::Vysledky(p))
            out += (section + u'\t' + key + u'\t' + escaped(value) + u'\n').toUtf8();
        if (!p->ErrorStrEx.isEmpty())
            out += (section + QLatin1String("\tErrorStrEx\t") + escaped(p->ErrorStrEx) + u'\n').toUtf8();
        if (!jenSeznam(p))
            out += (section + QLatin1String("\tGetResult\t") + escaped(p->GetResult()) + u'\n').toUtf8();
        if (out.size() > 1 << 16) {
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
            out.clear();
        }
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    SetPrompt(nullptr);
    return 0;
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
        SetPrompt(nullptr);
        print(stderr, e.message());
        return kFailure;
    } catch (const std::exception &e) {
        SetPrompt(nullptr);
        print(stderr, QString::fromUtf8(e.what()));
        return kFailure;
    }
}
