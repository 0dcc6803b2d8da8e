#include "items/Projekt.h"

#include "CommaText.h"
#include "Common.h"
#include "Errors.h"
#include "items/Budova.h"
#include "items/Mistnost.h"
#include "Numbers.h"
#include "items/NormaFactory.h"
#include "usek/Usek.h"
#include "items/Varianta.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <utility>

namespace {

// The section path the item of that identity gets: by GUID in current
// files, by name in old ones.
QString sectionOf(const QString &ID, const QString &Identity)
{
    return CollapseSectionPath(ID + u'\\' + Identity.trimmed() + u'\\');
}

} // namespace

// --- tMemListBox ----------------------------------------------------------------------

int tMemListBox::Add(const QString &text, tPol *obj)
{
    lines.append({text, obj});
    return int(lines.size()) - 1;
}

void tMemListBox::Delete(int i)
{
    lines.removeAt(i);
    if (index >= Count())
        index = Count() - 1;
}

void tMemListBox::Assign(const tLines &l)
{
    lines = l;
    if (index >= Count())
        index = Count() - 1;
}

int tMemListBox::IndexOfText(const QString &text) const
{
    for (int i = 0; i < Count(); ++i)
        if (lines[i].text.compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void tMemListBox::Click()
{
    if (seznam)
        seznam->ChangePol();
}

QStringList tMemListBox::texts() const
{
    QStringList r;
    for (const tLine &l : lines)
        r << l.text;
    return r;
}

// --- tProjekt ----------------------------------------------------------------------------

tProjekt::tProjekt(tDataFile *data) : data(data)
{
    mistnosti = std::make_unique<tMistnosti>(
        this, kObjekt, QStringLiteral("Místnosti"), QStringLiteral("Místnost"), data,
        [this](const QString &n) -> tPol * {
            return NovaMistnost(NormaMistnosti(n), n);
        },
        &roomBox);
    useky = std::make_unique<tUseky>(
        this, kObjekt, QStringLiteral("Úseky"), QStringLiteral("Úsek"), data,
        [this](const QString &n) -> tPol * { return NovyUsek(NormaPolozky(QStringLiteral("\\Úsek"), n), n); },
        &usekBox);
}

tProjekt::~tProjekt()
{
    useky.reset();
    mistnosti.reset();
    qDeleteAll(m_budovy);
}

bool tProjekt::ViceObjektu()
{
    return data->ReadInteger(kObjekt, QStringLiteral("TypVypoctu"), 0) == 1;
}

void tProjekt::ReadBudovy()
{
    qDeleteAll(m_budovy);
    m_budovy.clear();
    QStringList keys = ParseCommaText(data->ReadCommaString(kObjekt, QStringLiteral("Budovy")));
    if (keys.isEmpty())
        keys << QStringLiteral("Hlavní budova");
    for (const QString &key : std::as_const(keys))
        m_budovy << new tBudova(key.trimmed(), QStringLiteral("\\Budova"), data, nullptr, {});
}

int tProjekt::NormaPolozky(const QString &ID, const QString &Identity)
{
    const QString section = sectionOf(ID, Identity);
    if (!data->SectionExists(section))
        return 0;
    return data->ReadInteger(section, QStringLiteral("Norma"), 0);
}

int tProjekt::NormaMistnosti(const QString &Identity)
{
    if (const int own = NormaPolozky(QStringLiteral("\\Místnost"), Identity))
        return own;
    return m_normyMistnosti.value(Identity.trimmed().toUpper(), 0);
}

tUsek *tProjekt::NovyUsek(int norma, const QString &name)
{
    if (m_tovarna)
        return m_tovarna->VytvorUsek(norma, name);
    return CreateUsek(norma, name, OknoRodiny(norma));
}

tMistnost *tProjekt::NovaMistnost(int norma, const QString &name)
{
    if (m_tovarna)
        return m_tovarna->VytvorMistnost(norma, name);
    return CreateMistnost(norma, name, OknoRodiny(norma));
}

int tProjekt::VerzeDat()
{
    return StrToIntDef(data->ReadString(kDesktop, QStringLiteral("verze")).trimmed(), 0);
}

void tProjekt::ReadData()
{
    // Buildings came with the current version: an older file has none to
    // read by name, so they are made as current items.
    ReadBudovy();
    const int verze = VerzeDat();
    if (verze < kVerzeSouboru)
        PrevedProjekt(verze);
    const bool loading = gLoadingProject;
    gLoadingProject = true;
    const auto restore = qScopeGuard([loading] { gLoadingProject = loading; });
    const bool predtim = std::exchange(Zmena, false);
    readLists();
    ZmenenPriCteni = Zmena;
    Zmena = Zmena || predtim;
    if (verze < kVerzeSouboru) {
        PrevedVerzi(verze, kVerzeSouboru);
        data->WriteInteger(kDesktop, QStringLiteral("verze"), kVerzeSouboru);
        SetZmenaFlag();
    }
}

void tProjekt::ReadSeznamy()
{
    ReadBudovy();
    readLists();
}

void tProjekt::readLists()
{
    // The rooms are read before the compartments that resolve them.
    m_normyMistnosti.clear();
    for (const QString &u : ParseCommaText(data->ReadCommaString(kObjekt, QStringLiteral("Úseky")))) {
        const int norma = NormaPolozky(QStringLiteral("\\Úsek"), u);
        if (norma == 0)
            continue;
        const QString section = sectionOf(QStringLiteral("\\Úsek"), u);
        for (const QString &m : ParseCommaText(data->ReadCommaString(section, QStringLiteral("Místnosti"))))
            m_normyMistnosti.insert(m.trimmed().toUpper(), norma);
    }
    mistnosti->Read();
    useky->Read();
}

void tProjekt::PrevedVerzi(int oldVer, int newVer)
{
    for (int v = oldVer; v < newVer; ++v) {
        mistnosti->PrevedVerzi(v, v + 1, QString());
        useky->PrevedVerzi(v, v + 1, QString());
    }
}

// --- Calculation -------------------------------------------------------------------------

void tProjekt::Vypocti(tPol *p)
{
    CalculateStoringError(p, [p] { p->Vypocet(); });
}

void tProjekt::VypoctiStrom(tPol *p)
{
    // As a variant recalculates: its list first, then itself.
    if (auto *v = qobject_cast<tVarianta *>(p); v && v->Polozky)
        for (const tLine &l : v->Polozky->Lines())
            if (l.obj)
                VypoctiStrom(l.obj);
    Vypocti(p);
}

void tProjekt::VypoctiVse()
{
    for (int i = 0; i < useky->Count(); ++i) {
        tUsek *u = useky->GetUsek(i);
        if (u)
            VypoctiUsek(u);
    }
}

void tProjekt::VypoctiUsek(tUsek *u)
{
    Vypocti(u);
    // A compartment that judged its smoke against its escape routes has
    // computed them in this pass already; they stand on nothing it computes
    // after them.
    const QSet<const tPol *> spoctene = u->SpocteneCesty;
    for (tSeznamVar *list : {u->VCesty.get(), u->VOdstupu.get(), u->VVetrani.get()})
        if (list)
            for (const tLine &l : list->Lines()) {
                auto *v = qobject_cast<tVarianta *>(l.obj);
                if (!v || !v->Polozky) {
                    if (l.obj)
                        VypoctiStrom(l.obj);
                    continue;
                }
                for (const tLine &p : v->Polozky->Lines())
                    if (p.obj && !spoctene.contains(p.obj))
                        VypoctiStrom(p.obj);
                Vypocti(v);
            }
}

QList<tPol *> tProjekt::PolozkyVypoctu()
{
    QList<tPol *> r;
    QSet<tPol *> seen;
    const auto add = [&](tPol *p) {
        if (!p || seen.contains(p))
            return false;
        seen.insert(p);
        r << p;
        return true;
    };
    std::function<void(tPol *)> addTree = [&](tPol *p) {
        if (!add(p))
            return;
        if (auto *v = qobject_cast<tVarianta *>(p); v && v->Polozky)
            for (const tLine &l : v->Polozky->Lines())
                addTree(l.obj);
    };
    for (int i = 0; i < useky->Count(); ++i) {
        tUsek *u = useky->GetUsek(i);
        if (!add(u))
            continue;
        for (const tLine &l : std::as_const(u->MojeMistnosti()))
            add(l.obj);
        for (tSeznamVar *list : {u->VCesty.get(), u->VOdstupu.get(), u->VVetrani.get()})
            if (list)
                for (const tLine &l : list->Lines())
                    addTree(l.obj);
    }
    return r;
}

QList<QPair<QString, QString>> tProjekt::Vysledky(tPol *p)
{
    // Results are the names in angle brackets and the computed values in
    // asterisks, which every calculation clears first. The file keeps no line
    // for an empty text, only its type line; such a value the item wrote empty
    // (no restrictions, no error) is listed, empty. A result keeps the place
    // its type line took when it was first written, whether its text was
    // emptied and written again since; the computed values, written anew by
    // each calculation, follow the results. So the list is the same however
    // often the item was computed.
    static const QLatin1String kType(".type");
    const auto jeVysledek = [](QStringView name, char16_t first, char16_t last) {
        return name.size() >= 3 && name.front() == first && name.back() == last;
    };
    const QStringList &lines = p->Data->FindSection(p->Section());
    QHash<QString, QString> values;
    QSet<QString> typed;
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QStringView name = QStringView(line).left(eq);
        if (name.endsWith(kType))
            typed.insert(name.chopped(kType.size()).toString().toUpper());
        else
            values.insert(name.toString().toUpper(), line.mid(eq + 1));
    }
    QList<QPair<QString, QString>> r;
    for (const auto &[first, last] : {std::pair{u'<', u'>'}, std::pair{u'*', u'*'}}) {
        QSet<QString> listed;
        for (const QString &line : lines) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq <= 0)
                continue;
            QStringView name = QStringView(line).left(eq);
            const bool typ = name.endsWith(kType);
            if (typ)
                name = name.chopped(kType.size());
            if (!jeVysledek(name, first, last))
                continue;
            const QString key = name.toString();
            const QString upper = key.toUpper();
            // A value without a type line stands where it is.
            if ((!typ && typed.contains(upper)) || listed.contains(upper))
                continue;
            listed.insert(upper);
            r.append({key, values.value(upper)});
        }
    }
    return r;
}
