#include "ReportData.h"

#include "Functions.h"
#include "PlainProtocol.h"
#include "TiskovePopisy.h"
#include "KonstrukceProjektu.h"

#include "CommaText.h"
#include "Common.h"
#include "DataFile.h"
#include "DefineVD.h"
#include "Errors.h"
#include "Format.h"
#include "IniFiles.h"
#include "NativeFormat.h"
#include "ProgressInfo.h"
#include "Numbers.h"
#include "StyleChoice.h"
#include "StyleTemplates.h"
#include "T_EditorFiles.h"
#include "items/Budova.h"
#include "items/Mistnost.h"
#include "items/NormaFactory.h"
#include "items/Obsahy.h"
#include "items/Otvory.h"
#include "items/Projekt.h"
#include "items/Seznam.h"
#include "items/Varianta.h"
#include "csn0802/Odstupy02.h"
#include "usek/Cesta.h"
#include "usek/Usek.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace {

// The calculation's messages write areas and volumes as "m2" and "m3" (the
// protocol raises the digit); the report writes them as its tables do.
QString jednotkyZpravy(const QString &text)
{
    static const QRegularExpression m2(QStringLiteral("(?<![\\p{L}\\d])m2(?![\\p{L}\\d])"));
    static const QRegularExpression m3(QStringLiteral("(?<![\\p{L}\\d])m3(?![\\p{L}\\d])"));
    QString out = text;
    out.replace(m2, QStringLiteral("m²"));
    out.replace(m3, QStringLiteral("m³"));
    return out;
}

const QString kVzor = QStringLiteral("- vzor -");

// What chapter 9 prints of a compartment's extinguishers (defined below).
QString pozadovanoPHP(tUsek *u);
QString navrzenoPHPText(tUsek *u);

bool is(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QString objektValue(tDataFile *data, const QString &name)
{
    if (data->DataType(kObjekt, name) == dtCommaString)
        return data->ReadCommaText(kObjekt, name);
    return data->ReadString(kObjekt, name);
}

// A template's author finds the condition by its start; a message box or a
// line of the tool's output holding a whole megabyte is read by nobody.
QString shortened(const QString &text)
{
    constexpr qsizetype kShown = 200;
    if (text.size() <= kShown)
        return text;
    qsizetype cut = kShown;
    if (text[cut - 1].isHighSurrogate())
        --cut;
    return text.left(cut) + QStringLiteral(" … (%1 znaků)").arg(text.size());
}

QString lines(const QStringList &l)
{
    return l.join(QStringLiteral("\r\n"));
}

} // namespace

// ------------------------------------------------------------ the source

QString SectionHint(const QString &define)
{
    const tDefine d(define);
    const QString repeats = d.AsString(QStringLiteral("TypeVDs"));
    return Format(QStringLiteral("Sekce: %s\r\nPopis: %s\r\nTyp: %s%s\r\nPodmínka: %s"),
                  {d.Name, d.Popis(), d.AsString(QStringLiteral("TextS")),
                   repeats.isEmpty() ? QString() : Format(QStringLiteral(" (%s)"), {repeats}), d.Podminka()});
}

QString VariableHint(const QString &define)
{
    const tDefine d(define);
    const QString popis = d.Popis(), format = d.OutFormat();
    return Format(QStringLiteral("Jméno: %s\r\nTyp: %s%s%s"),
                  {d.Name, d.AsString(QStringLiteral("TextV")),
                   popis.isEmpty() ? QString() : Format(QStringLiteral("\r\nPopis: %s"), {popis}),
                   format.isEmpty() ? QString() : Format(QStringLiteral("\r\nFormát: %s"), {format})});
}

QString VerzeNormy(int code)
{
    switch (code) {
    case 2: return QStringLiteral("ČSN 73 0802 vydání únor 2020");
    case 4: return QStringLiteral("ČSN 73 0804 vydání únor 2020");
    case 31: return QStringLiteral("ČSN 73 0831 vydání květen 2011");
    case 33: return QStringLiteral("ČSN 73 0833 vydání únor 2020");
    case 34: return QStringLiteral("ČSN 73 0834 vydání březen 2011");
    case 42: return QStringLiteral("ČSN 73 0842 vydání březen 2014");
    case 45: return QStringLiteral("ČSN 73 0845 vydání leden 2010");
    case 0:
        return QStringLiteral("ČSN 73 0818 vydání červenec 1997, změna Z1 07/2002\r"
                              "ČSN 73 0824 vydání prosinec 1992\r"
                              "ČSN 73 0835 vydání únor 2020\r"
                              "ČSN 73 0873 vydání červen 2003\r"
                              "ČSN 73 0875 vydání duben 2011\r"
                              "\r"
                              "Vyhláška MV č. 23/2008 Sb. vydání červenec 2008 (novela 268/2011 sbírky 9/2011)");
    default: return QString();
    }
}

QString NormaTxt(int code)
{
    if (code >= 100)
        return Format(QStringLiteral("ČSN 73 08%2.2d + 73 08%2.2d"), {code / 10, code % 10});
    return Format(QStringLiteral("ČSN 73 08%2.2d"), {code});
}

int StupenUseku(tUsek *u)
{
    if (!u->Data->ReadString(u->Section(), ResultKey(QStringLiteral("Error"))).isEmpty())
        return 0;
    const QString name = u->Data->ReadString(u->Section(), ResultKey(QStringLiteral("SPB"))).trimmed();
    for (int st = 1; st <= 10; ++st)
        if (name == gNazvySPB[st])
            return st;
    return 0;
}

QString StupneSPBObjektu(tBudova *b)
{
    // By standard code: a family house after ČSN 73 0833 beside an office
    // after ČSN 73 0802 names each degree with its own standard.
    std::map<int, std::set<int>> stupne;
    std::map<int, int> useku;
    for (const tLine &l : b->fUseky) {
        auto *u = qobject_cast<tUsek *>(l.obj);
        if (!u)
            continue;
        if (const int st = StupenUseku(u); st > 0) {
            stupne[u->Norma].insert(st);
            ++useku[u->Norma];
        }
    }
    QStringList out;
    for (const auto &[norma, st] : stupne) {
        QStringList nazvy;
        for (int s : st)
            nazvy << gNazvySPB[s];
        const bool jeden = useku[norma] == 1;
        out << Format(QStringLiteral("%s požární bezpečnosti %s dle %s: %s"),
                      {st.size() == 1 ? QStringLiteral("Stupeň") : QStringLiteral("Stupně"),
                       jeden ? QStringLiteral("úseku") : QStringLiteral("úseků"), NormaTxt(norma),
                       nazvy.join(QStringLiteral(", "))});
    }
    return lines(out);
}

tReportSource::tReportSource(tProjekt &projekt, const QString &fileName)
    : Projekt(projekt), Data(projekt.Data()), FileName(fileName)
{
}

tReportSource::~tReportSource() = default;

void tReportSource::ReportConditionError(const QString &section, const QString &condition,
                                         const QString &error)
{
    const QString key = section + u'\n' + condition;
    if (m_shown.contains(key))
        return;
    m_shown.insert(key);
    const QString text = Format(QStringLiteral("Sekce: %s\r\nPodmínka: %s\r\nChyba: %s"),
                                {shortened(section), shortened(condition), shortened(error)});
    Messages << text;
    if (ShowMessage)
        ShowMessage(QStringLiteral("Chyba v podmínce"), text);
}

void tReportSource::UpdateBudovy()
{
    for (tBudova *b : Projekt.Budovy()) {
        b->fUseky.clear();
        b->fMistnosti.clear();
    }
    const QList<tBudova *> budovy = Projekt.Budovy();
    // A project of one building is one building, whatever its compartments name.
    const bool single = !Projekt.ViceObjektu();
    tUseky *u = Projekt.Useky();
    for (int i = 0; u && i < u->Count(); ++i) {
        auto *usek = static_cast<tUsek *>(u->rPol(i));
        tBudova *b = !usek ? nullptr : single ? budovy.value(0) : usek->Budova();
        if (!b)
            continue;
        b->fUseky.append({usek->Name, usek});
        for (const tLine &m : usek->MojeMistnosti())
            b->fMistnosti.append(m);
    }
}

// Collected from the project at every run, not left over from the last
// protocol printed: the report then lists the same standards whether or not
// a protocol was printed before it. A change of a building after ČSN 73 0834
// names that standard and the standard it is calculated by, in any group,
// since the report describes the whole change and not one protocol's table.
void tReportSource::UpdateNormy()
{
    NormyProTisk.reset();
    tUseky *u = Projekt.Useky();
    for (int i = 0; u && i < u->Count(); ++i) {
        tPol *p = u->rPol(i);
        if (!p)
            continue;
        const int code = p->Norma;
        if (code >= 0 && code < 256)
            NormyProTisk.set(size_t(code));
        // A combined code names both standards.
        if (code >= 100) {
            NormyProTisk.set(size_t(code / 10) % 256);
            NormyProTisk.set(size_t(code % 10));
        }
        // The degrees, the distances and the constructions of every
        // compartment are those of its family's standard, which the
        // chapters cite for a family house or a warehouse as well.
        if (const int rodina = RodinaNormy(code); rodina == 2 || rodina == 4)
            NormyProTisk.set(size_t(rodina));
        // A route out of an assembly space is judged by its own standard,
        // which its protocol cites.
        if (auto *usek = qobject_cast<tUsek *>(p); usek && usek->VCesty)
            for (int v = 0; v < usek->VCesty->Count(); ++v)
                if (tPol *var = usek->VCesty->rPol(v); var && var->ReadBool(QStringLiteral("CSN31")))
                    NormyProTisk.set(31);
    }
}

QString tReportSource::DefaultVersionText()
{
    return VerzeProgramuText(GetVersionValue(QStringLiteral("FileVersion")));
}

QString tReportSource::FileVariable(const QString &name) const
{
    const QFileInfo fi(FileName);
    if (is(name, "SOUBOR"))
        return fi.completeBaseName();
    if (is(name, "FILENAME"))
        return fi.absoluteFilePath();
    if (is(name, "Program"))
        return Format(QStringLiteral("Velodan Office %s %s"), {EditionYearText, VersionText}).trimmed();
    if (is(name, "DATUM"))
        return QDate::currentDate().toString(QStringLiteral("d.M.yyyy"));
    if (is(name, "CAS"))
        return QTime::currentTime().toString(QStringLiteral("H:mm:ss"));
    return QString();
}

tVarRecord tReportSource::EditorVariable(const QString &name, const QString &define) const
{
    if (Editor)
        return Editor->GetVariable(name, define);
    // Page numbers are not known while a report is generated: their labels
    // stay and are filled as the pages are laid out, so the page here is
    // only what the label shows until then.
    return BuiltInVariable(name, define, 1, 1, 0, Now ? Now() : QDateTime::currentDateTime());
}

QString tReportSource::RootVariable(const QString &name)
{
    QString r = FileVariable(name);
    if (!r.isEmpty())
        return r;
    tDataFile *d = Data;
    const auto checked = [&](const char *box, const char *field) {
        return d->ReadBool(kObjekt, QLatin1String(box), false) ? d->ReadString(kObjekt, QLatin1String(field))
                                                               : QStringLiteral("-");
    };
    const auto names = [](tSeznam *s) {
        QStringList l;
        for (int i = 0; s && i < s->Count(); ++i)
            if (tPol *p = s->rPol(i))
                l << p->VisibleName();
        return l;
    };
    if (name == u"NORMY") {
        QStringList l;
        for (size_t code = 1; code < NormyProTisk.size(); ++code)
            if (NormyProTisk.test(code) && !VerzeNormy(int(code)).isEmpty())
                l << VerzeNormy(int(code));
        l << VerzeNormy(0);
        return l.join(u'\r');
    }
    if (name == u"H") {
        // The building states no height while its box is cleared, whatever
        // its field or the compartments still hold.
        if (!d->ReadBool(kObjekt, QStringLiteral("Hu"), false))
            return QStringLiteral("-");
        // The height the compartments were computed with, as their protocols
        // print it: one value, or each compartment's where they differ. Only
        // the protocols of ČSN 73 0802 print a height; a compartment of ČSN
        // 73 0804 that was never given one would add a "0" nothing explains.
        QStringList vysky, useky;
        tUseky *u = Projekt.Useky();
        for (int i = 0; u && i < u->Count(); ++i)
            if (tPol *usek = u->rPol(i); usek && RodinaNormy(usek->Norma) == 2) {
                const QString h = VyskaBudovyUseku(usek);
                if (h.isEmpty())
                    continue; // a family house given no height
                // A compartment that cannot be computed and has no height
                // tells none: the 0 its input holds is no height of the
                // building (chapter 4 says why it stops).
                double v = 0;
                const bool nulova = TryStrToFloat(RemoveBlanks(h), v) && v == 0;
                if (nulova && !d->ReadString(usek->Section(), ResultKey(QStringLiteral("Error"))).isEmpty())
                    continue;
                if (!vysky.contains(h))
                    vysky << h;
                useky << usek->VisibleName() + QStringLiteral(": ") + h;
            }
        if (vysky.isEmpty()) {
            // The building's field, with its two decimals.
            return SDesetinami(checked("Hu", "H"), 2);
        }
        return vysky.size() == 1 ? vysky.first() : useky.join(QStringLiteral("; "));
    }
    if (name == u"UZPODL" || name == u"NADPODL") {
        // The storeys the compartments were computed with, as their
        // protocols print them: the building's where it fixes them, each
        // compartment's own where it does not. One value, or each
        // compartment's where they differ.
        const QString vstup = name == u"UZPODL" ? QStringLiteral("UzPodlU") : QStringLiteral("NadPodlU");
        // A cleared box of the building states no count, as for the height.
        if (!d->ReadBool(kObjekt, vstup, false))
            return QStringLiteral("-");
        QStringList hodnoty, useky;
        tUseky *u = Projekt.Useky();
        for (int i = 0; u && i < u->Count(); ++i)
            if (tPol *usek = u->rPol(i)) {
                const QString h = usek->ReadStr(vstup, QString()).trimmed();
                if (h.isEmpty())
                    continue;
                if (!hodnoty.contains(h))
                    hodnoty << h;
                useky << usek->VisibleName() + QStringLiteral(": ") + h;
            }
        if (hodnoty.isEmpty())
            return name == u"UZPODL" ? checked("UzPodlU", "UzPodl") : checked("NadPodlU", "NadPodl");
        return hodnoty.size() == 1 ? hodnoty.first() : useky.join(QStringLiteral("; "));
    }
    if (name == u"SEZNAMUSEKU")
        return lines(names(Projekt.Useky()));
    if (name == u"SEZNAMMISTNOSTI")
        return lines(names(Projekt.Mistnosti()));
    if (name == u"SEZNAMUSEKU_RADEK")
        return JoinList(lines(names(Projekt.Useky())), QString(), true);
    if (name == u"SEZNAMMISTNOSTI_RADEK")
        return JoinList(lines(names(Projekt.Mistnosti())), QString(), true);
    if (name == u"ROZDELENIUSEKU") {
        QStringList out;
        tUseky *u = Projekt.Useky();
        for (int i = 0; u && i < u->Count(); ++i) {
            auto *usek = static_cast<tUsek *>(u->rPol(i));
            if (!usek || usek->MojeMistnosti().isEmpty())
                continue;
            QStringList rooms;
            for (const tLine &m : usek->MojeMistnosti())
                rooms << (m.obj ? m.obj->Name : m.text);
            const QString what = rooms.size() == 1
                                     ? QStringLiteral("místnost \"") + rooms.first() + u'"'
                                     : QStringLiteral("místnosti ") + JoinList(lines(rooms), QStringLiteral("\""), true);
            out << Format(QStringLiteral("Požární úsek \"%s\" obsahuje %s."), {usek->VisibleName(), what});
        }
        return lines(out);
    }
    if (name == u"POZNAMKA")
        return d->ReadString(kObjekt, QStringLiteral("Poznamka"));
    if (name == u"NAZEVSTAVBY") {
        // The title names the building; a project without a name has none:
        // its file's name is no name a building authority would read.
        for (const char *key : {"Nazev", "Stavba"})
            if (const QString v = d->ReadString(kObjekt, QLatin1String(key)).trimmed(); !v.isEmpty())
                return v;
        return QString();
    }
    if (name == u"INFOSTAVBY") {
        // The filled fields of the project's page "Stavba a objekty", one a line.
        static const char *const pole[][2] = {
            {"Stavba", "Stavba: %s"},          {"Misto", "Místo stavby: %s"},
            {"Investor", "Investor: %s"},      {"Zakazka", "Číslo zakázky: %s"},
            {"Projektant", "Projektant: %s"},  {"Vypracoval", "Vypracoval: %s"},
            {"Stupen", "Stupeň: %s"},
        };
        // The field the title already shows is not repeated.
        const QString titul = RootVariable(QStringLiteral("NAZEVSTAVBY"));
        QStringList out;
        for (const auto &p : pole)
            if (const QString v = d->ReadString(kObjekt, QLatin1String(p[0])).trimmed(); !v.isEmpty() && v != titul)
                out << Format(QString::fromUtf8(p[1]), {v});
        return lines(out);
    }
    return objektValue(d, name);
}

QString tReportSource::UsekVariable(const QString &name)
{
    QString r = FileVariable(name);
    if (!r.isEmpty() || !workUsek)
        return r;
    QStringList rooms;
    for (const tLine &m : workUsek->MojeMistnosti())
        rooms << (m.obj ? m.obj->Name : m.text);
    if (is(name, "NORMATXT"))
        return NormaTxt(workUsek->Norma);
    if (is(name, "SEZNAMMISTNOSTI"))
        return lines(rooms);
    if (is(name, "SEZNAMMISTNOSTI_RADEK"))
        return JoinList(lines(rooms), QString(), true);
    if (is(name, "SEZNAMMISTNOSTI_RADEK_BEZ_A"))
        return JoinList(lines(rooms), QString(), false);
    if (is(name, "NAME"))
        return workUsek->Name;
    return QString();
}

QString tReportSource::TemplateName(const QString &iFileName) const
{
    QString name = iFileName.isEmpty() ? TemplateChoice + QStringLiteral(".vdt") : iFileName;
    if (!name.contains(u'/') && !TemplateDir.isEmpty()) {
        const QString inDir = QDir(TemplateDir).filePath(name);
        if (QFileInfo::exists(inDir))
            return inDir;
    }
    return name;
}

QString tReportSource::GetIncludeFileName(const QString &aDefine)
{
    // Included files come from the template folder or the project's folder
    // (and the user's data folder), never from a path the template chose
    // elsewhere: a template can arrive by e-mail.
    const tDefine def(aDefine);
    const QString name = QFileInfo(def.Name).fileName();
    const QString stored = def.FullFileName();
    QStringList folders;
    if (!TemplateDir.isEmpty())
        folders << TemplateDir;
    if (!FileName.isEmpty())
        folders << QFileInfo(FileName).absolutePath();
    if (!UserDataFolder.isEmpty())
        folders << UserDataFolder;
    const auto inside = [&](const QString &path) {
        const QString canon = QFileInfo(path).canonicalFilePath();
        if (canon.isEmpty())
            return false;
        for (const QString &f : folders) {
            const QString cf = QFileInfo(f).canonicalFilePath();
            if (!cf.isEmpty() && canon.startsWith(cf + u'/'))
                return true;
        }
        return false;
    };
    if (!stored.isEmpty() && QFileInfo(stored).isFile() && inside(stored))
        return stored;
    // Templates attached before the name kept its extension name a
    // template without it.
    QStringList names{name};
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        names << name + QStringLiteral(".vdt");
    for (const QString &n : names)
        for (const QString &f : folders) {
            const QString path = QDir(f).filePath(n);
            if (!n.isEmpty() && QFileInfo(path).isFile())
                return path;
        }
    return Format(QStringLiteral("Vložený soubor \"%s\" nenalezen!"), {def.Name});
}

tTypeSection tReportSource::GetSectionType(const QString &aDefine)
{
    const tDefine d(aDefine);
    return d.TypeSection();
}

tDataSectionPtr tReportSource::OpenSection(const QString &aDefine, const tDataSectionPtr &owner)
{
    return std::make_shared<tMydataSection>(aDefine, owner, this);
}

// ------------------------------------------------------------ the sections

tMydataSection::tMydataSection(const QString &aDefine, tDataSectionPtr owner, tReportSource *source)
    : fMainVyp(source), fOwner(std::move(owner)), fDef(aDefine)
{
    fName = fDef.Name;
    fType = fDef.TypeSection();
    fOpak = fDef.Opakovani();
    if (int(fOpak) < 0 || int(fOpak) >= kOpakovaniCount)
        throw Exception(Format(QStringLiteral("Neznámá sekce pro opakování \"%s\""), {fName}));
    for (tDataSectionPtr o = fOwner; o; o = o->Owner()) {
        if (o->TypeS() == tsStatic)
            continue;
        auto *m = dynamic_cast<tMydataSection *>(o.get());
        fOpakV = m ? m->fOpak : toObjekt;
        break;
    }
    if (fOpak == toUsek)
        fOnlyRec = source->OnlyUsek;
}

tMydataSection::~tMydataSection() = default;

void tMydataSection::checkOpen() const
{
    if (fRecCount < 0)
        throw Exception(QStringLiteral("Data nejsou otevřena"));
}

QList<tUsek *> tMydataSection::useky()
{
    QList<tUsek *> out;
    if (fOpakV == toBudova && fMainVyp->fworkBudova) {
        for (const tLine &l : fMainVyp->fworkBudova->fUseky)
            out << static_cast<tUsek *>(l.obj);
    } else if (fOpakV == toUsek && fMainVyp->workUsek) {
        out << fMainVyp->workUsek;
    }
    return out;
}

QList<tMistnost *> tMydataSection::mistnosti()
{
    QList<tMistnost *> out;
    if (fOpakV == toBudova && fMainVyp->fworkBudova) {
        for (const tLine &l : fMainVyp->fworkBudova->fMistnosti)
            out << static_cast<tMistnost *>(l.obj);
    } else if (fOpakV == toMistnost && fMainVyp->workMistnost) {
        out << fMainVyp->workMistnost;
    } else if (fOpakV == toUsek && fMainVyp->workUsek) {
        for (const tLine &l : fMainVyp->workUsek->MojeMistnosti())
            out << static_cast<tMistnost *>(l.obj);
    }
    return out;
}

void tMydataSection::buildCesty(tUsek *u)
{
    if (!u->VCesty)
        return;
    for (int v = 0; v < u->VCesty->Count(); ++v) {
        auto *var = qobject_cast<tVarCesty *>(u->VCesty->rPol(v));
        if (!var || !var->rCesty())
            continue;
        for (int c = 0; c < var->rCesty()->Count(); ++c) {
            auto *cesta = qobject_cast<tCesta *>(var->rCesty()->rPol(c));
            if (!cesta || !cesta->rUseky())
                continue;
            const int n = cesta->rUseky()->Count();
            for (int s = 0; s < n; ++s) {
                tPol *seg = cesta->rUseky()->rPol(s);
                if (!seg)
                    continue;
                fCesty.push_back(std::make_unique<tTiskCest>(var, cesta, seg, s == 0));
                fList.push_back({Kind::Cesta, u->Name, u, int(fCesty.size()) - 1});
            }
            if (n > 1) {
                auto suma = tTiskCest::CreateSuma(n, int(fCesty.size()));
                // The sum row stands for the route: it prints the route's
                // own verdict and limit (see vlastniHodnotaCesty).
                suma->fVarCesty = var;
                suma->fCesta = cesta;
                fCesty.push_back(std::move(suma));
                fList.push_back({Kind::Cesta, u->Name, u, int(fCesty.size()) - 1});
            }
        }
    }
}

void tMydataSection::buildOdstupy(tUsek *u)
{
    if (!u->VOdstupu)
        return;
    for (int v = 0; v < u->VOdstupu->Count(); ++v) {
        auto *var = qobject_cast<tVarianta *>(u->VOdstupu->rPol(v));
        if (!var || !var->Polozky)
            continue;
        for (int d = 0; d < var->Polozky->Count(); ++d) {
            tPol *od = var->Polozky->rPol(d);
            if (!od)
                continue;
            fOdstupy.push_back(std::make_unique<tTiskOdstupu>(var, od));
            fList.push_back({Kind::Odstup, u->Name, u, int(fOdstupy.size()) - 1});
        }
    }
}

void tMydataSection::buildPHP(tUsek *u)
{
    // A damaged count gives no rows; the compartment's error says why.
    const int n = qMax(0, u->PocetRadkuPHP());
    for (int i = 0; i < n; ++i) {
        auto row = std::make_unique<MainVyp2::tPHP>(
            u, fMainVyp->Data->ReadString(u->Section(), Format(QStringLiteral("PHP.%d"), {i})));
        if (row->Pocet <= 0)
            continue;
        fPHP.push_back(std::move(row));
        fList.push_back({Kind::PHP, u->Name, u, int(fPHP.size()) - 1});
    }
}

void tMydataSection::buildObsahy(tMistnost *m)
{
    for (const QString &e : ParseCommaText(m->ReadStr(QStringLiteral("PnAn"), QString()))) {
        fObsahy.push_back(std::make_unique<Obsahy::tObsah>(e));
        fList.push_back({Kind::Obsah, m->Name, nullptr, int(fObsahy.size()) - 1});
    }
}

void tMydataSection::buildOtvory(tMistnost *m)
{
    for (const QString &e : ParseCommaText(m->ReadStr(QStringLiteral("Otvory"), QString()))) {
        fOtvory.push_back(std::make_unique<tOtvor>(e));
        fList.push_back({Kind::Otvor, m->Name, nullptr, int(fOtvory.size()) - 1});
    }
}

void tMydataSection::buildKonstrukce()
{
    if (!fMainVyp->Konstrukce)
        return;
    const tKonstrukceTable &t = fMainVyp->Konstrukce->Tabulka(fOpak == toUzavery);
    // The enclosing non-static section decides the rows; the sample rows are
    // never printed by such a section.
    const tMydataSection *enclosing = nullptr;
    for (tDataSectionPtr o = fOwner; o && o->Owner(); o = o->Owner())
        if (o->TypeS() != tsStatic) {
            enclosing = dynamic_cast<const tMydataSection *>(o.get());
            break;
        }
    QString pu, objekt;
    bool filtr = enclosing != nullptr;
    if (enclosing && enclosing->Opakovani() == toUsek && fMainVyp->workUsek)
        pu = fMainVyp->workUsek->GUID();
    else if (enclosing && fMainVyp->Data->ReadInteger(kObjekt, QStringLiteral("TypVypoctu"), 0) != 0
             && fMainVyp->fworkBudova)
        objekt = fMainVyp->fworkBudova->GUID();
    for (int r = 0; r < t.Count(); ++r) {
        const QString rowPU = t.Value(r, QStringLiteral("PU")).toString();
        if (filtr && (rowPU == ::kVzor || (!pu.isEmpty() && rowPU != pu)
                      || (!objekt.isEmpty() && t.Value(r, QStringLiteral("Objekt")).toString() != objekt)))
            continue;
        if (!filtr && !t.Accepts(r))
            continue;
        fList.push_back({Kind::Tab, t.Value(r, QStringLiteral("FullNazev")).toString(), nullptr, r});
    }
}

void tMydataSection::build()
{
    fList.clear();
    fCesty.clear();
    fOdstupy.clear();
    fPHP.clear();
    fOtvory.clear();
    fObsahy.clear();
    tProjekt &p = fMainVyp->Projekt;
    switch (fOpak) {
    case toObjekt:
        break;
    case toBudova: {
        const QList<tBudova *> b = p.Budovy();
        const int n = p.ViceObjektu() ? int(b.size()) : qMin<int>(1, int(b.size()));
        for (int i = 0; i < n; ++i)
            fList.push_back({Kind::Pol, b[i]->Name, b[i], -1});
        break;
    }
    case toMistnost:
        for (tMistnost *m : mistnosti())
            if (m)
                fList.push_back({Kind::Pol, m->Name, m, -1});
        break;
    case toUsek: {
        tUseky *u = p.Useky();
        if (fOnlyRec < 0 && fMainVyp->fworkBudova) {
            for (const tLine &l : fMainVyp->fworkBudova->fUseky)
                fList.push_back({Kind::Pol, l.text, l.obj, -1});
        } else {
            for (int i = 0; u && i < u->Count(); ++i)
                if (tPol *x = u->rPol(i))
                    fList.push_back({Kind::Pol, x->Name, x, -1});
        }
        break;
    }
    case toCesty:
        for (tUsek *u : useky())
            if (u)
                buildCesty(u);
        break;
    case toOdstupy:
        for (tUsek *u : useky())
            if (u)
                buildOdstupy(u);
        break;
    case toOdvetravani:
        if (tUsek *u = fMainVyp->workUsek; u && u->VVetrani)
            for (int i = 0; i < u->VVetrani->Count(); ++i)
                if (tPol *x = u->VVetrani->rPol(i))
                    fList.push_back({Kind::Pol, x->Name, x, -1});
        break;
    case toObsah:
        for (tMistnost *m : mistnosti())
            if (m)
                buildObsahy(m);
        break;
    case toOtvory:
        for (tMistnost *m : mistnosti())
            if (m)
                buildOtvory(m);
        break;
    case toPHP:
        for (tUsek *u : useky())
            if (u)
                buildPHP(u);
        break;
    case toKonstrukce:
    case toUzavery:
        buildKonstrukce();
        break;
    }
    fBuilt = true;
}

void tMydataSection::Open()
{
    if (!fBuilt)
        build();
    fRecCount = int(fList.size());
    moveToRecord(0);
}

void tMydataSection::moveToRecord(int index)
{
    fRecNo = index;
    if (index == 0 && fOnlyRec >= 0)
        fRecNo = fOnlyRec;
    if (eof())
        return;
    const Record &r = fList[size_t(fRecNo)];
    switch (fOpak) {
    case toBudova:
        fMainVyp->fworkBudova = static_cast<tBudova *>(r.pol);
        if (fMainVyp->Progress)
            fMainVyp->Progress(r.pol && !r.pol->Name.isEmpty()
                                   ? Format(QStringLiteral("Stavební objekt \"%s\"..."), {r.pol->Name})
                                   : QStringLiteral("Stavební objekt..."));
        break;
    case toMistnost:
        fMainVyp->workMistnost = static_cast<tMistnost *>(r.pol);
        break;
    case toUsek:
        fMainVyp->workUsek = static_cast<tUsek *>(r.pol);
        if (fOnlyRec < 0)
            ShowProgressStep(fRecNo + 1, fRecCount);
        if (fMainVyp->Progress) {
            const QString name = r.pol ? r.pol->Name : QString();
            fMainVyp->Progress(fOnlyRec < 0
                                   ? Format(QStringLiteral("Zpracovávám %d. úsek z %d (\"%s\")..."),
                                            {fRecNo + 1, fRecCount, name})
                                   : Format(QStringLiteral("Zpracovávám úsek \"%s\"..."), {name}));
        }
        break;
    default:
        break;
    }
}

void tMydataSection::First()
{
    checkOpen();
    moveToRecord(0);
}

void tMydataSection::Next()
{
    checkOpen();
    if (const Record *rec = current(); rec && rec->kind == Kind::Tab && fMainVyp->Konstrukce) {
        const tKonstrukceTable &t = fMainVyp->Konstrukce->Tabulka(fOpak == toUzavery);
        const QString csn = t.Value(rec->row, QStringLiteral("TabCSN")).toString();
        const QString line = csn + u'=' + t.Value(rec->row, QStringLiteral("TabNazev")).toString();
        qsizetype i = 0;
        while (i < fTabItems.size() && !fTabItems[i].startsWith(csn + u'='))
            ++i;
        if (i < fTabItems.size())
            fTabItems[i] = line;
        else
            fTabItems << line;
    }
    if (!eof())
        moveToRecord(fOnlyRec >= 0 ? fRecCount : fRecNo + 1);
}

void tMydataSection::Last()
{
    checkOpen();
    moveToRecord(fRecCount - 1);
}

void tMydataSection::Prev()
{
    checkOpen();
    if (fRecNo <= 0)
        throw Exception(QStringLiteral("Před první záznam nelze couvat"));
    moveToRecord(fRecNo - 1);
}

bool tMydataSection::eof()
{
    // An index of the only compartment beyond the list has no record.
    if (fOnlyRec >= 0)
        return fRecNo != fOnlyRec || fOnlyRec >= fRecCount;
    return fRecNo >= fRecCount;
}

bool tMydataSection::bof()
{
    checkOpen();
    return fRecNo == 0;
}

void tMydataSection::Close()
{
    // Compartment sections after a building section see every compartment
    // again, not only those of the building printed last.
    if (fOpak == toBudova)
        fMainVyp->fworkBudova = nullptr;
    // The compartments' protocols are laid out once their section is done.
    if (fOpak == toUsek && fMainVyp->Hint)
        fMainVyp->Hint(QStringLiteral("Formátuji protokol..."));
    fRecCount = -1;
}

int tMydataSection::RecCount()
{
    checkOpen();
    if (fOnlyRec >= 0)
        return fOnlyRec < fRecCount ? fRecCount : 0;
    return fRecCount;
}

int tMydataSection::RecNo()
{
    checkOpen();
    return fRecNo;
}

const tMydataSection::Record *tMydataSection::current() const
{
    if (fRecNo < 0 || fRecNo >= int(fList.size()))
        return nullptr;
    return &fList[size_t(fRecNo)];
}

bool tMydataSection::print()
{
    const bool ok = EvalCondition(fDef.PodminkaRec(), fName);
    if (ok && fOpak == toBudova) {
        const Record *r = current();
        return r && !static_cast<tBudova *>(r->pol)->fUseky.isEmpty();
    }
    return ok;
}

bool tMydataSection::PrintSection(const QString &aDefine)
{
    const tDefineVD sdef(aDefine);
    if ((sdef.TypeSection() == tsRepeat || sdef.TypeSection() == tsTable) && int(sdef.Opakovani()) > 1) {
        tMydataSection probe(aDefine, shared_from_this(), fMainVyp);
        probe.Open();
        // A table whose every row its row condition leaves out would print
        // its head alone.
        bool empty = true;
        for (probe.First(); empty && !probe.eof(); probe.Next())
            empty = !probe.print();
        if (empty)
            return false;
    }
    return EvalCondition(sdef.Podminka(), sdef.Name);
}

bool tMydataSection::BreakMergeRaw()
{
    const Record *r = current();
    return r && r->kind == Kind::Cesta && fCesty[size_t(r->row)]->fBreakMerge;
}

void tMydataSection::FormatCell(QTextTable *table, int row, int column)
{
    const Record *r = current();
    if (!r || r->kind != Kind::Cesta || !fCesty[size_t(r->row)]->fSuma)
        return;
    QTextTableCell cell = table->cellAt(row, column);
    QTextTableCellFormat f = cell.format().toTableCellFormat();
    f.setBackground(QColor(0xC0, 0xC0, 0xC0));
    cell.setFormat(f);
}

std::optional<QString> tMydataSection::vlastniHodnotaCesty(const QString &aName, tPol *cesta)
{
    // A value the route computed for itself (its verdict "*Vyhovuje*", its
    // limit "*MaxDelka*") judges the whole route: summed or repeated from
    // its sections it would print the first section's verdict, which weighs
    // only that section's width, beside a route that is too long. A route
    // without such a value of its own (a limit length the route's standard
    // does not give) prints none rather than a section's.
    if (!cesta || aName.size() < 3 || !aName.startsWith(u'*') || !aName.endsWith(u'*'))
        return std::nullopt;
    const tDataType typ = cesta->DataType(aName);
    if (typ == dtNone)
        return std::nullopt;
    // Stored empty, 0 or as no value: the route has none (its standard gives
    // no limit length, or the route stopped before its limit was known),
    // and a number format would print it as 0.
    if ((typ == dtString && cesta->Data->ReadString(cesta->Section(), aName).isEmpty())
        || (typ == dtFloat && std::fabs(cesta->Data->ReadFloat(cesta->Section(), aName, 0)) < 1e-30))
        return QStringLiteral("–");
    return readRowValue(aName, cesta, false);
}

QString tMydataSection::readRowValue(const QString &aName, tPol *item, bool useCurrent)
{
    const tTypeValue tv = fVarDef->TypeValue();
    QString F = fVarDef->OutFormat();
    if (F.isEmpty())
        F = tv == tvFloat ? QStringLiteral("%n") : tv == tvInteger ? QStringLiteral("%d") : QString();
    if (!item && useCurrent) {
        const Record *r = current();
        item = r && r->kind == Kind::Pol ? r->pol : nullptr;
    }
    QString value;
    if (item) {
        if (is(aName, "Name") || is(aName, "Jmeno") || is(aName, "Nazev"))
            return item->Name;
        // The last descriptor of the name describes it; sought from the end,
        // the first one found is that one.
        const tPrintObj *desc = nullptr;
        for (int i = item->PrintObjects ? item->PrintObjects->Count() - 1 : -1; i >= 0 && !desc; --i)
            if (item->PrintObjects->Items(i)->Name.compare(aName, Qt::CaseInsensitive) == 0)
                desc = item->PrintObjects->Items(i);
        if (desc) {
            // Printed in the variable's format without touching the stored
            // value: a report never changes the project.
            value = desc->Value(item, (tv == tvFloat || tv == tvInteger) ? QString() : F);
            if (tv == tvFloat || tv == tvInteger) {
                const tDataType dt = item->DataType(aName);
                // A number the file holds as its text (as typed, or the
                // input's default) prints with the decimals of the column
                // like every other.
                double x = 0;
                const bool cislo = dt == dtFloat || dt == dtInteger
                                       ? (x = item->Data->ReadFloat(item->Section(), aName, 0), true)
                                       : TryStrToFloat(RemoveBlanks(value).trimmed(), x) && std::isfinite(x);
                if (cislo)
                    value = tv == tvInteger ? Format(F, {qint64(std::llround(x))}) : Format(F, {x});
            }
        } else if (const qsizetype dot = aName.indexOf(u'.'); dot > 0) {
            const QString head = aName.left(dot);
            const QString tail = aName.mid(dot + 1);
            const QString v = item->ReadStr(head, F);
            const QString mark = u'[' + tail + u']';
            if (v.contains(mark, Qt::CaseInsensitive)) {
                const qsizetype at = v.indexOf(mark, 0, Qt::CaseInsensitive) + mark.size();
                const qsizetype next = v.indexOf(QRegularExpression(QStringLiteral("\\r?\\n\\[")), at);
                value = v.mid(at, next < 0 ? -1 : next - at).trimmed();
            } else {
                value = item->ReadStr(aName, F);
            }
        } else {
            value = item->ReadStr(aName, F);
        }
    }
    if (is(aName, "Error"))
        value = jednotkyZpravy(value);
    if (value.isEmpty() && fMainVyp->workUsek)
        value = fMainVyp->UsekVariable(aName);
    if (value.isEmpty() && !item && useCurrent)
        value = objektValue(fMainVyp->Data, aName);
    return value;
}

tVarRecord tMydataSection::GetVariable(const QString &aName, const QString &aDefine)
{
    checkOpen();
    fVarDef = std::make_unique<tDefineVD>(aDefine);
    tVarRecord r;
    r.NameVar = fMainVyp->NameReader ? fMainVyp->NameReader(aName) : aName;
    const tTypeValue tv = fVarDef->TypeValue();
    const auto setText = [&](const QString &t) {
        if (t.isEmpty())
            return;
        r.TypVal = (tv == tvFormText || tv == tvStream) ? tv : tvString;
        r.FormatEx = fVarDef->FormatEx();
        r.asString = t;
        r.ToText = true;
    };
    const Record *rec = current();
    if (aName.size() >= 4 && aName.startsWith(u'{') && aName.endsWith(u'}')) {
        const QString text = fMainVyp->LoadDbText ? fMainVyp->LoadDbText(aName) : QString();
        if (!text.isEmpty()) {
            r.TypVal = tvStream;
            r.FormatEx = fVarDef->FormatEx();
            r.asString = text;
        }
    } else if (is(aName, "TabItems")) {
        QStringList lines = fTabItems;
        for (QString &l : lines)
            l.replace(u'=', QStringLiteral(" - "));
        setText(lines.join(QStringLiteral("\r\n")));
    } else if (is(aName, "RecNo") || is(aName, "Record")) {
        setText(QString::number(fRecNo + 1));
    } else if (is(aName, "RecNoFull") || is(aName, "RecFull")) {
        QStringList parts{QString::number(fRecNo + 1)};
        for (tDataSectionPtr o = fOwner; o && o->Owner(); o = o->Owner())
            parts.prepend(QString::number(o->RecNo() + 1));
        setText(parts.join(u'.'));
    } else if (!fOwner) {
        setText(fMainVyp->RootVariable(aName.toUpper()));
    } else if (aName.startsWith(QLatin1String(".."))) {
        return fOwner->GetVariable(aName.mid(2), aDefine);
    } else if (rec && rec->kind == Kind::Pol && fOpak == toUsek && is(aName, "PROTOKOL")) {
        // The compartment's plain protocol, inserted as a document.
        r.TypVal = tvStream;
        // Handed over as its markup, which the generator writes straight
        // into the report: a document of its own, restyled and copied in
        // twice (into a fragment, then into place), cost a large building's
        // report more than writing the protocols.
        r.asWritten = ProtokolUsekuKZapsani(fMainVyp->Projekt, static_cast<tUsek *>(rec->pol));
    } else {
        if (rec) {
            switch (rec->kind) {
            case Kind::Pol:
                if (auto *b = qobject_cast<tBudova *>(rec->pol); b && is(aName, "StupneSPB"))
                    setText(StupneSPBObjektu(b));
                else if (auto *u = qobject_cast<tUsek *>(rec->pol); u && is(aName, "PHPPozadovano"))
                    setText(pozadovanoPHP(u));
                else if (u && is(aName, "PHPNavrzeno"))
                    setText(navrzenoPHPText(u));
                else
                    setText(readRowValue(aName, nullptr, true));
                break;
            case Kind::Obsah:
            case Kind::Otvor:
            case Kind::PHP:
                if (is(aName, "Name")) {
                    setText(rec->text);
                } else {
                    const QString F = fVarDef->OutFormat();
                    setText(rec->kind == Kind::Obsah ? fObsahy[size_t(rec->row)]->ReadValue(aName, F)
                            : rec->kind == Kind::Otvor ? fOtvory[size_t(rec->row)]->ReadValue(aName, F)
                                                       : fPHP[size_t(rec->row)]->ReadValue(aName, F));
                }
                break;
            case Kind::Cesta: {
                tTiskCest *row = fCesty[size_t(rec->row)].get();
                if (is(aName, "Name")) {
                    setText(rec->text);
                } else if (row->fSuma) {
                    if (const std::optional<QString> own = vlastniHodnotaCesty(aName, row->fCesta))
                        setText(*own);
                    else
                        setText(row->ReadValue(aName, fVarDef->OutFormat(), fVarDef->TextSumace(), tv,
                                               fVarDef->TypSumace(), fCesty));
                } else {
                    for (tPol *p : {row->fUsekCesty, row->fCesta, row->fVarCesty}) {
                        const QString t = readRowValue(aName, p, false);
                        if (!t.isEmpty()) {
                            row->AddValue(aName, t);
                            setText(t);
                            break;
                        }
                    }
                }
                break;
            }
            case Kind::Odstup: {
                tTiskOdstupu *row = fOdstupy[size_t(rec->row)].get();
                if (is(aName, "Name")) {
                    setText(rec->text);
                } else {
                    QString t = readRowValue(aName, row->fOdstup, false);
                    if (t.isEmpty())
                        t = readRowValue(aName, row->fVarOdstupu, false);
                    setText(t);
                }
                break;
            }
            case Kind::Tab: {
                const tKonstrukceTable &t = fMainVyp->Konstrukce->Tabulka(fOpak == toUzavery);
                const QVariant v = t.Value(rec->row, aName);
                // Numbers are handed over as their text too, so that they print.
                if (tKonstrukceTable::ColumnOf(aName) >= 0)
                    setText(v.toString());
                break;
            }
            case Kind::None:
                break;
            }
        }
        const bool budova = fOpak == toBudova && rec;
        if (r.TypVal == tvNone && !aName.startsWith(u'.') && !budova)
            return fOwner->GetVariable(aName, aDefine);
    }
    if (r.TypVal == tvNone) {
        tVarRecord own = fMainVyp->EditorVariable(aName, aDefine);
        own.NameVar = r.NameVar;
        return own;
    }
    return r;
}

QString tMydataSection::GetVariableList()
{
    QStringList raw;
    if (!fBuilt)
        build();
    for (const Record &r : fList) {
        switch (r.kind) {
        case Kind::Pol:
            raw << r.pol->NamesList().split(QStringLiteral("\r\n"));
            for (int i = 0; r.pol->PrintObjects && i < r.pol->PrintObjects->Count(); ++i)
                raw << r.pol->PrintObjects->Names(i);
            break;
        case Kind::Cesta:
            raw << fCesty[size_t(r.row)]->NamesList().split(QStringLiteral("\r\n"));
            break;
        case Kind::Odstup:
            raw << fOdstupy[size_t(r.row)]->NamesList().split(QStringLiteral("\r\n"));
            break;
        default:
            break;
        }
    }
    if (fOpak == toObsah)
        raw << Obsahy::tObsah::NamesList().split(QStringLiteral("\r\n"));
    if (fOpak == toOtvory)
        raw << tOtvor().NamesList().split(QStringLiteral("\r\n"));
    if (fOpak == toPHP)
        raw << MainVyp2::tPHP::NamesList().split(QStringLiteral("\r\n"));
    if (fOpak == toKonstrukce || fOpak == toUzavery) {
        for (const tKonstrukceField &f : KonstrukceFields())
            raw << f.Name;
        for (const tKonstrukceField &f : KonstrukceDerivedFields())
            raw << f.Name;
        raw << QStringLiteral("TabItems");
    }
    QStringList out;
    for (QString l : std::as_const(raw)) {
        const qsizetype t = l.indexOf(QLatin1String(".type"));
        if (t >= 0)
            l.truncate(t);
        if (l.startsWith(u'<')) {
            const qsizetype e = l.indexOf(u'>');
            l = l.mid(1, e < 0 ? -1 : e - 1);
        }
        if (l.isEmpty() || is(l, "GUID") || out.contains(l))
            continue;
        out << l;
    }
    out.sort();
    out << QStringLiteral("-----") << QStringLiteral("Datum") << QStringLiteral("Cas")
        << QStringLiteral("Strana") << QStringLiteral("PocStran");
    return out.join(QStringLiteral("\r\n"));
}

// ------------------------------------------------------------ conditions

namespace {

bool fromStored(tDataFile *data, const QString &section, const QString &name, tHodnota &value)
{
    if (name.startsWith(QLatin1String("RVE_"), Qt::CaseInsensitive)) {
        value = tHodnota::String(data->ReadString(section, name));
        return true;
    }
    QString key = name;
    tDataType t = data->DataType(section, key);
    if (t == dtNone) {
        key = ResultKey(name);
        t = data->DataType(section, key);
    }
    switch (t) {
    case dtNone: return false;
    case dtFloat: value = tHodnota::Extended(data->ReadFloat(section, key, 0)); return true;
    case dtInteger: value = tHodnota::Integer(data->ReadInteger(section, key, 0)); return true;
    case dtBool: value = tHodnota::Boolean(data->ReadBool(section, key, false)); return true;
    case dtCommaString: value = tHodnota::String(data->ReadCommaText(section, key)); return true;
    default: value = tHodnota::String(data->ReadString(section, key)); return true;
    }
}

} // namespace

bool tMydataSection::declareFrom(tPol *item, const QString &name, tHodnota &value)
{
    if (!item)
        return false;
    if (fromStored(item->Data, item->Section(), name, value))
        return true;
    for (int i = 0; item->PrintObjects && i < item->PrintObjects->Count(); ++i)
        if (item->PrintObjects->Names(i).compare(name, Qt::CaseInsensitive) == 0) {
            value = tHodnota::String(item->PrintObjects->Items(i)->Value(item, QString()));
            return true;
        }
    return false;
}

bool tMydataSection::declareFromObjekt(const QString &name, tHodnota &value)
{
    return fromStored(fMainVyp->Data, kObjekt, name, value);
}

bool tMydataSection::udajObjektu(const QString &name, tHodnota &value)
{
    // Whether the building has the height, the storeys, the name and the
    // details the report's text would print: a row without a value ("-") is
    // left out, on the title page too.
    static const char *const udaje[][2] = {{"VyskaObjektu", "H"},
                                           {"PodlaziObjektu", "UZPODL"},
                                           {"NadzemniPodlaziObjektu", "NADPODL"},
                                           {"NazevStavby", "NAZEVSTAVBY"},
                                           {"InfoStavby", "INFOSTAVBY"}};
    for (const auto &u : udaje)
        if (is(name, u[0])) {
            const QString text = fMainVyp->RootVariable(QLatin1String(u[1])).trimmed();
            value = tHodnota::Boolean(!text.isEmpty() && text != u"-");
            return true;
        }
    return false;
}

namespace {

QString vysledek(tPol *p, const char *name)
{
    return p->Data->ReadString(p->Section(), ResultKey(QLatin1String(name)));
}

bool vysledekAno(tPol *p, const char *name)
{
    return p->Data->ReadBool(p->Section(), ResultKey(QLatin1String(name)), false);
}

// The calculation stated how many extinguishers and extinguishing units the
// compartment needs (not for a building type that sets them otherwise, nor
// for a compartment whose calculation failed or which the report leaves out).
bool pozadavekPHP(tUsek *u)
{
    return u->Tisknout() && vysledek(u, "Error").isEmpty()
           && u->Data->DataType(u->Section(), ResultKey(QStringLiteral("PocetHP"))) != dtNone;
}

bool maCesty(tUsek *u)
{
    for (int v = 0; u->VCesty && v < u->VCesty->Count(); ++v) {
        auto *var = qobject_cast<tVarCesty *>(u->VCesty->rPol(v));
        for (int c = 0; var && var->rCesty() && c < var->rCesty()->Count(); ++c)
            if (auto *cesta = qobject_cast<tCesta *>(var->rCesty()->rPol(c)); cesta && cesta->rUseky() && cesta->rUseky()->Count() > 0)
                return true;
    }
    return false;
}

bool maOdstupy(tUsek *u)
{
    for (int v = 0; u->VOdstupu && v < u->VOdstupu->Count(); ++v)
        if (auto *var = qobject_cast<tVarianta *>(u->VOdstupu->rPol(v)); var && var->Polozky && var->Polozky->Count() > 0)
            return true;
    return false;
}

bool chyba(tPol *p)
{
    return !vysledek(p, "Error").isEmpty();
}

// The extinguishers designed for the compartment: their count and their
// extinguishing units, from its rows with a count.
std::pair<int, int> navrzenoPHP(tUsek *u)
{
    qint64 kusu = 0, jednotek = 0;
    for (int i = 0; i < u->PocetRadkuPHP(); ++i) {
        const MainVyp2::tPHP row(u, u->Data->ReadString(u->Section(), Format(QStringLiteral("PHP.%d"), {i})));
        if (row.Pocet <= 0)
            continue;
        kusu += row.Pocet;
        jednotek += qint64(row.Pocet) * row.PocetHJ;
    }
    constexpr qint64 kMax = std::numeric_limits<int>::max();
    return {int(std::min(kusu, kMax)), int(std::min(jednotek, kMax))};
}

bool nedostatekHJ(tUsek *u)
{
    return vysledek(u, "Error").startsWith(QStringLiteral("Nedostatečný počet hasicích jednotek"));
}

// The extinguishers and extinguishing units the compartment's calculation
// requires: those it stated, or those it counted before too few designed
// units stopped it (the shortfall is what chapter 9 is for). None when it
// stated no count.
std::optional<std::pair<int, int>> pozadovanePocty(tUsek *u)
{
    tDataFile *d = u->Data;
    const QString hp = ResultKey(QStringLiteral("PocetHP"));
    if (d->DataType(u->Section(), hp) != dtNone)
        return std::pair{d->ReadInteger(u->Section(), hp, 0),
                         d->ReadInteger(u->Section(), ResultKey(QStringLiteral("PocetHJ")), 0)};
    if (nedostatekHJ(u))
        return std::pair{tUsek::Nahoru(u->PocetHP), u->PocetHJ};
    return std::nullopt;
}

// What chapter 9 says a compartment requires: the counts its calculation
// stated, the decree's rule for a type of building that sets no count, or
// why there is none.
QString pozadovanoPHP(tUsek *u)
{
    if (const auto pocty = pozadovanePocty(u))
        return Format(QStringLiteral("%d PHP, %d HJ"), {pocty->first, pocty->second});
    if (chyba(u))
        return QStringLiteral("výpočet úseku nelze dokončit");
    if (u->ReadBool(QStringLiteral("PocitatPHP"))) {
        const int typ = u->TypPozaruPHP();
        if (typ == 3 || typ == 4)
            return QStringLiteral("alespoň 1 PHP");
        if (typ >= 5)
            return QStringLiteral("podle typu stavby");
    }
    return QStringLiteral("nestanovuje se");
}

QString navrzenoPHPText(tUsek *u)
{
    const auto [kusu, jednotek] = navrzenoPHP(u);
    if (kusu == 0)
        return QStringLiteral("nenavrženy");
    QString text = Format(QStringLiteral("%d PHP, %d HJ"), {kusu, jednotek});
    if (const auto pocty = pozadovanePocty(u); pocty && u->ReadBool(QStringLiteral("PocitatPHP")) && jednotek < pocty->second)
        text += Format(QStringLiteral(" – chybí %d HJ"), {pocty->second - jednotek});
    return text;
}

// What a template's conditions ask of a compartment to choose the rows its
// standard and its kind of calculation give. Answered from the compartment
// itself, so that they hold for every compartment whether or not its
// calculation stored the result: a condition naming a result that one kind
// of compartment never writes would otherwise fail for it.
bool identifikatorUseku(tUsek *u, const QString &name, tHodnota &value)
{
    if (is(name, "Rodina")) {
        value = tHodnota::Integer(RodinaNormy(u->Norma));
    } else if (is(name, "Chyba")) {
        value = tHodnota::Boolean(chyba(u));
    } else if (is(name, "CestyUseku")) {
        value = tHodnota::Boolean(maCesty(u));
    } else if (is(name, "OdstupyUseku")) {
        value = tHodnota::Boolean(maOdstupy(u));
    } else if (is(name, "TiskPHP")) {
        value = tHodnota::Boolean(u->Tisknout());
    } else if (is(name, "Zjednoduseny")) {
        value = tHodnota::Boolean(RodinaNormy(u->Norma) == 2 && u->ZjednodusenyVypocet());
    } else if (is(name, "Sklad")) {
        value = tHodnota::Boolean(RodinaNormy(u->Norma) == 4 && (u->Norma == 45 || vysledekAno(u, "Norma45")));
    } else if (is(name, "SkladTauE")) {
        value = tHodnota::Boolean(RodinaNormy(u->Norma) == 4 && vysledekAno(u, "TauE45"));
    } else if (is(name, "Garaz")) {
        value = tHodnota::Boolean(RodinaNormy(u->Norma) == 4 && vysledekAno(u, "Garaze"));
    } else if (is(name, "BezOmezeni")) {
        // ČSN 73 0802 stores the width as a text ("bez omezení") when the
        // compartment's size is not limited.
        const QString sirka = ResultKey(QStringLiteral("MaxSirka"));
        value = tHodnota::Boolean(u->Data->DataType(u->Section(), sirka) == dtString
                                  && !u->Data->ReadString(u->Section(), sirka).isEmpty());
    } else if (is(name, "PocetMistnosti")) {
        value = tHodnota::Integer(u->MojeMistnosti().size());
    } else if (is(name, "PozadavekPHP")) {
        value = tHodnota::Boolean(pozadavekPHP(u));
    } else if (is(name, "VnitrniVodaStr")) {
        // Empty for a compartment whose calculation stated nothing of it.
        value = tHodnota::String(vysledek(u, "VnitrniVodaStr"));
    } else if (is(name, "PocetOsobPU")) {
        value = tHodnota::Integer(u->Data->ReadInteger(u->Section(), ResultKey(QStringLiteral("PocetOsobPU")), 0));
    } else {
        return false;
    }
    return true;
}

// What the chapters of routes, distances and extinguishers list over the
// whole project, so that a chapter with nothing to list says so instead of
// announcing a table: the same rows the sections of those chapters build.
bool identifikatorProjektu(tProjekt &p, const QString &name, tHodnota &value)
{
    const auto kazdy = [&p](const auto &ma) {
        tUseky *u = p.Useky();
        for (int i = 0; u && i < u->Count(); ++i)
            if (auto *usek = static_cast<tUsek *>(u->rPol(i)); usek && ma(usek))
                return true;
        return false;
    };
    // A compartment whose calculation cannot be finished lists no routes
    // nor distances: its chapters say so of it instead, so a table is
    // announced for the others only. Whether any compartment has them at
    // all keeps its name, which templates a user edited still ask.
    if (is(name, "CestyProjektu")) {
        value = tHodnota::Boolean(kazdy([](tUsek *u) { return maCesty(u); }));
    } else if (is(name, "OdstupyProjektu")) {
        value = tHodnota::Boolean(kazdy([](tUsek *u) { return maOdstupy(u); }));
    } else if (is(name, "PosouzeneCestyProjektu")) {
        value = tHodnota::Boolean(kazdy([](tUsek *u) { return !chyba(u) && maCesty(u); }));
    } else if (is(name, "StanoveneOdstupyProjektu")) {
        value = tHodnota::Boolean(kazdy([](tUsek *u) { return !chyba(u) && maOdstupy(u); }));
    } else if (is(name, "PHPProjektu")) {
        value = tHodnota::Boolean(kazdy([](tUsek *u) {
            for (int i = 0; i < u->PocetRadkuPHP(); ++i)
                if (MainVyp2::tPHP(u, u->Data->ReadString(u->Section(), Format(QStringLiteral("PHP.%d"), {i}))).Pocet > 0)
                    return true;
            return false;
        }));
    } else if (is(name, "PozadavkyPHPProjektu")) {
        value = tHodnota::Boolean(kazdy([](tUsek *u) { return pozadavekPHP(u); }));
    } else if (is(name, "TiskPHPProjektu")) {
        value = tHodnota::Boolean(kazdy([](tUsek *u) { return u->Tisknout(); }));
    } else {
        return false;
    }
    return true;
}

} // namespace

bool tMydataSection::Identifier(const QString &name, tHodnota &value, bool inherit)
{
    if (is(name, "Pocet")) {
        value = tHodnota::Integer(fRecCount < 0 ? 0 : RecCount());
        return true;
    }
    if (is(name, "DbKonstrukci")) {
        value = tHodnota::Boolean(fMainVyp->Konstrukce && fMainVyp->Konstrukce->HasKonstrukce());
        return true;
    }
    if (is(name, "KonstrukceProjektu")) {
        // A row of either table that the chapter of constructions prints:
        // one assigned to a compartment of the project.
        bool ma = false;
        tUseky *u = fMainVyp->Projekt.Useky();
        QSet<QString> guidy;
        for (int i = 0; u && i < u->Count(); ++i)
            if (tPol *usek = u->rPol(i))
                guidy.insert(usek->GUID());
        for (bool dvere : {false, true}) {
            if (!fMainVyp->Konstrukce)
                break;
            const tKonstrukceTable &t = fMainVyp->Konstrukce->Tabulka(dvere);
            for (int r = 0; r < t.Count() && !ma; ++r)
                ma = guidy.contains(t.Value(r, QStringLiteral("PU")).toString());
        }
        value = tHodnota::Boolean(ma);
        return true;
    }
    const Record *r = current();
    bool found = false;
    if (r) {
        switch (r->kind) {
        case Kind::Pol:
            if (auto *u = qobject_cast<tUsek *>(r->pol); u && identifikatorUseku(u, name, value))
                return true;
            if (auto *b = qobject_cast<tBudova *>(r->pol); b && is(name, "StupneSPB")) {
                value = tHodnota::String(StupneSPBObjektu(b));
                return true;
            }
            found = declareFrom(r->pol, name, value);
            break;
        case Kind::Odstup: {
            tPol *odstup = fOdstupy[size_t(r->row)]->fOdstup;
            // The fire load (or the equivalent duration of ČSN 73 0804) the
            // distance was computed from; a distance of another kind has none.
            if (is(name, "PvOdstupu")) {
                value = tHodnota::Boolean(odstup && odstup->DataType(QStringLiteral("*Pvyp*")) == dtFloat);
                return true;
            }
            if (is(name, "Rodina") && r->pol) {
                value = tHodnota::Integer(RodinaNormy(r->pol->Norma));
                return true;
            }
            if (is(name, "Chyba") && r->pol) {
                value = tHodnota::Boolean(chyba(r->pol));
                return true;
            }
            // A warehouse's distances are those of ČSN 73 0845.
            if (is(name, "Sklad"))
                if (auto *u = qobject_cast<tUsek *>(r->pol))
                    return identifikatorUseku(u, name, value);
            // The caveat the distance's result line gives, from what its
            // calculation stored.
            if (is(name, "Pouzito40")) {
                auto *o = qobject_cast<tOdstup *>(odstup);
                value = tHodnota::Boolean(o && r->pol && RodinaNormy(r->pol->Norma) == 2 && !chyba(o)
                                          && tOdstup02::Pouzito40(o->OdstupPro(), o->ReadFloat(QStringLiteral("sp")),
                                                                  o->ReadFloat(QStringLiteral("spo"))));
                return true;
            }
            found = declareFrom(odstup, name, value)
                    || declareFrom(fOdstupy[size_t(r->row)]->fVarOdstupu, name, value);
            break;
        }
        case Kind::Cesta: {
            if (is(name, "Chyba") && r->pol) {
                value = tHodnota::Boolean(chyba(r->pol));
                return true;
            }
            const tTiskCest *c = fCesty[size_t(r->row)].get();
            found = c->fSuma ? declareFromObjekt(name, value)
                             : declareFrom(c->fUsekCesty, name, value) || declareFrom(c->fCesta, name, value)
                                   || declareFrom(c->fVarCesty, name, value);
            break;
        }
        default:
            break;
        }
    } else if (!fOwner) {
        found = identifikatorProjektu(fMainVyp->Projekt, name, value) || udajObjektu(name, value)
                || declareFromObjekt(name, value);
    }
    if (found || !inherit)
        return found;
    for (tDataSectionPtr o = fOwner; o; o = o->Owner())
        if (auto *m = dynamic_cast<tMydataSection *>(o.get()); m && m->Identifier(name, value, false))
            return true;
    if (!fOwner || !r)
        return declareFromObjekt(name, value);
    return false;
}

bool tMydataSection::EvalCondition(const QString &condition, const QString &sectionName)
{
    if (condition.trimmed().isEmpty())
        return true;
    try {
        return tPodminka::EvaluateBool(condition, [this](const QString &name, tHodnota &value) {
            return Identifier(name, value);
        });
    } catch (const EPodminka &e) {
        fMainVyp->ReportConditionError(sectionName, condition, e.Message());
    } catch (const EAbort &) {
        // The user stopped the run: that is no condition error.
        throw;
    } catch (const Exception &e) {
        fMainVyp->ReportConditionError(sectionName, condition, e.message());
    }
    return false;
}

void tReportSource::SetOptions(QStringList &options)
{
    options << ProgramEditorOptions();
}

QByteArray tReportSource::GetInsertStream(const QString &aDef, RichDocument *rve)
{
    const tDefineVD d(aDef);
    const bool rooms = d.Opakovani() == toMistnost && Projekt.Mistnosti() && Projekt.Mistnosti()->Count() > 0;
    const bool useky = d.Opakovani() == toUsek && d.TypOpakovani() == tyoVstup && Projekt.Useky()
        && Projekt.Useky()->Count() > 0;
    if (!rooms && !useky)
        return {};
    RichDocument empty;
    if (rve)
        empty.styles() = rve->styles();
    return NativeFormat::Save(empty);
}

bool tReportSource::UpdateStyle(RichDocument *rv)
{
    if (!rv || rv->isUnreadable() || !gSettingsIni
        || gSettingsIni->ReadInteger(QStringLiteral("Program"), QStringLiteral("VolbaStylu"), -1) != 0)
        return false;
    RichStyleSheet uvod;
    if (!LoadStyle(uvod, UvodStyleName()))
        return false;
    AdoptStyleTemplates(*rv, uvod);
    return true;
}
