#include "ReportRun.h"

#include "Common.h"
#include "DataFile.h"
#include "Errors.h"
#include "Format.h"
#include "NativeFormat.h"
#include "PagedLookup.h"
#include "ReportGenerator.h"
#include "RichDocument.h"
#include "T_EditorFiles.h"
#include "items/Budova.h"
#include "items/Projekt.h"
#include "usek/Usek.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {


QString spbName(int stupen)
{
    return stupen >= 0 && stupen <= 10 ? gNazvySPB[stupen] : gNazvySPB[0];
}

int family(int code)
{
    switch (code) {
    case 2: case 33: case 35: case 342: return 2;
    case 4: case 42: case 45: case 344: return 4;
    default: return 0;
    }
}

bool result(tUsek *u, const char *name)
{
    return u->Data->ReadBool(u->Section(), ResultKey(QLatin1String(name)), false);
}

void souhrnBudovy(tReportSource &s, tBudova *b, bool single, bool first, QList<tUsek *> &vsechny,
                  bool &techAny)
{
    tDataFile *d = s.Data;
    const QString sec = b->Section();
    for (int fam : {2, 4})
        for (int st = 1; st <= 7; ++st)
            d->WriteBool(sec, Format(QStringLiteral("SPB%2.2d_%s"), {fam, gNazvySPB[st]}), false);
    static const char *const flags[] = {"Norma02", "Norma04", "NutnoEPS", "NutnoSHZ", "NutnoSHZ2", "NutnoSOZ",
                                        "VnitrniVoda", "Odstupy02", "Odstupy04", "Cesty02", "Cesty04",
                                        "Norma45", "Norma34", "ZjednodusenyVypocet", "TiskHP"};
    QHash<QString, bool> f;
    if (first || !single) {
        for (const char *k : flags)
            d->WriteBool(sec, QLatin1String(k), false);
        d->WriteInteger(sec, QStringLiteral("PocetOsob"), 0);
    }
    int pocetOsob = 0;
    double maxVoda = -1;
    tUsek *voda = nullptr;
    int zjednodusene = 0, plne = 0, php = 0;
    // The degree of each of the family's compartments as a number, in list
    // order and each followed by a comma, a compartment without one as 0: a
    // template reads the n-th compartment's degree at the n-th place. The
    // report's own text names the degrees by the data source's "StupneSPB".
    QString spb02, spb04;
    for (tUsek *u : vsechny) {
        if (!single && u->Budova() != b)
            continue;
        if (u->ReadBool(QStringLiteral("PocitatPHP")))
            ++php;
        if (u->ZjednodusenyVypocet())
            ++zjednodusene;
        else
            ++plne;
        const int main = u->Norma;
        // Every code of a family counts for its tables: a health-care
        // building, a warehouse, an agricultural building or a change of a
        // building has the family's routes and distances as much as the
        // family's own code, and a template guarding them by these flags
        // would otherwise leave them out.
        if (u->VOdstupu && u->VOdstupu->Count() > 0) {
            if (family(main) == 2)
                f["Odstupy02"] = true;
            if (family(main) == 4)
                f["Odstupy04"] = true;
        }
        if (u->VCesty && u->VCesty->Count() > 0) {
            if (family(main) == 2)
                f["Cesty02"] = true;
            if (family(main) == 4)
                f["Cesty04"] = true;
        }
        pocetOsob += u->Data->ReadInteger(u->Section(), ResultKey(QStringLiteral("PocetOsobPU")), 0);
        for (const char *k : {"NutnoEPS", "NutnoSHZ", "NutnoSOZ", "VnitrniVoda", "Norma45", "Norma34"})
            if (result(u, k))
                f[QLatin1String(k)] = true;
        const double q = u->Data->ReadFloat(u->Section(), ResultKey(QStringLiteral("vodaPotrubi")), 0);
        if (q > maxVoda) {
            maxVoda = q;
            voda = u;
        }
        const int st = StupenUseku(u);
        switch (family(main)) {
        case 4:
            d->WriteBool(sec, Format(QStringLiteral("SPB%2.2d_%s"), {4, spbName(st)}), true);
            f["Norma04"] = true;
            spb04 += QString::number(st) + u',';
            if (result(u, "NutnoSHZ2"))
                f["NutnoSHZ2"] = true;
            break;
        case 2:
            d->WriteBool(sec, Format(QStringLiteral("SPB%2.2d_%s"), {2, spbName(st)}), true);
            f["Norma02"] = true;
            spb02 += QString::number(st) + u',';
            break;
        default:
            throw Exception(Format(QStringLiteral("Neznámá norma \"%d\""), {main}));
        }
    }
    for (auto it = f.cbegin(); it != f.cend(); ++it)
        if (it.value())
            d->WriteBool(sec, it.key(), true);
    if (pocetOsob != 0 || first || !single)
        d->WriteInteger(sec, QStringLiteral("PocetOsob"), pocetOsob);
    for (const char *k : {"vodaHydrant", "vodaStojan", "vodaMisto", "vodaTok", "vodaPotrubi", "vodaQ08",
                          "vodaQ15", "vodaObsah"})
        d->WriteString(sec, QLatin1String(k),
                       voda ? voda->Data->ReadString(voda->Section(), ResultKey(QLatin1String(k))) : QString());
    const bool tech = zjednodusene == 0 && plne > 0;
    techAny = techAny || tech;
    d->WriteBool(sec, QStringLiteral("TiskTechZarizeni"), tech);
    if (php > 0)
        d->WriteBool(sec, QStringLiteral("TiskHP"), true);
    d->WriteString(sec, QStringLiteral("SPB02"), spb02);
    d->WriteString(sec, QStringLiteral("SPB04"), spb04);
}

tReportRunResult generate(tReportSource &source, const QString &templateFile, RichDocument &out,
                          const tReportRunOptions &options)
{
    QElapsedTimer timer;
    timer.start();
    QFile f(templateFile);
    if (templateFile.isEmpty() || !f.open(QIODevice::ReadOnly))
        throw Exception(Format(QStringLiteral("Šablona \"%s\" nenalezena!"), {templateFile}));
    RichDocument templ;
    // The template is only read from, never shown or paged: laying it out
    // as it loaded cost a large building's report a hundredth of its time.
    const LayoutPause neverLaidOut(templ, false);
    QString why;
    if (NativeFormat::Load(templ, f.readAll(), &why) != LoadStatus::Ok)
        throw Exception(Format(QStringLiteral("Šablonu \"%s\" nelze načíst."), {templateFile})
                        + (why.isEmpty() ? QString() : u' ' + why));
    source.ResetMessages();
    source.Messages.clear();
    source.fworkBudova = nullptr;
    source.workUsek = nullptr;
    source.workMistnost = nullptr;
    source.UpdateBudovy();
    source.UpdateNormy();
    PagedLookup pages(options.printedNext);
    tReportGenerator gen(&source);
    gen.SetPageLookup(&pages);
    gen.SetConfig(options.config);
    tDataSectionPtr root = source.OpenSection(QString(), nullptr);
    root->Open();
    gen.DoGenerate(templ, out, root, options.posun, options.loadConfig, QFileInfo(templateFile).absoluteFilePath());
    tReportRunResult r;
    r.seconds = double(timer.nsecsElapsed()) / 1e9;
    r.warnings = gen.Warnings() + source.Messages;
    return r;
}

} // namespace

void ZapisSouhrny(tReportSource &source)
{
    tProjekt &p = source.Projekt;
    QList<tUsek *> vsechny;
    tUseky *u = p.Useky();
    for (int i = 0; u && i < u->Count(); ++i)
        if (auto *x = static_cast<tUsek *>(u->rPol(i)))
            vsechny << x;
    const bool single = !p.ViceObjektu();
    bool techAny = false;
    const QList<tBudova *> budovy = p.Budovy();
    for (int i = 0; i < budovy.size(); ++i)
        souhrnBudovy(source, budovy[i], single, i == 0, vsechny, techAny);
    source.Data->WriteBool(kObjekt, QStringLiteral("TiskTechZarizeni"), techAny);
}

tReportRunResult RunReport(tReportSource &source, const QString &templateFile, RichDocument &out,
                           const tReportRunOptions &options)
{
    source.OnlyUsek = -1;
    source.fInLiteReport = false;
    ZapisSouhrny(source);
    return generate(source, templateFile, out, options);
}

tReportRunResult RunResultsPage(tReportSource &source, const QString &templateFile, RichDocument &out,
                                int onlyUsek)
{
    source.OnlyUsek = onlyUsek;
    source.fInLiteReport = true;
    // A results page has no busy window that ends with the run: what the run
    // said it was doing would stay in the status bar ("Formátuji protokol...").
    struct Restore
    {
        tReportSource &s;
        ~Restore()
        {
            s.OnlyUsek = -1;
            s.fInLiteReport = false;
            if (s.Hint)
                s.Hint(QString());
        }
    } restore{source};
    if (onlyUsek < 0)
        ZapisSouhrny(source);
    // The results pages keep the template's own header, footer and page;
    // the user's column merging holds there too.
    tReportRunOptions options;
    options.config.Spojovat = ReadGenerateConfig(QStringLiteral("Program")).Spojovat;
    return generate(source, templateFile, out, options);
}
