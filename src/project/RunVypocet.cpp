/*
 * Computes one compartment on a worker thread and brings the outcome back as plain data. The
 * constructor takes deep copies, Start runs execute on the thread, and VypocetModelem builds a
 * project over the copy, computes and collects changed lines and risk figures into m_result.
 * Hotovo then carries that result out, after which PrevezmiVysledky merges the lines into the live
 * data file and PrevezmiStavUseku the figures into the live items. The stop source is the one
 * thing both threads touch during the run.
 */
#include "RunVypocet.h"

#include "Errors.h"
#include "csn0802/Objekty02.h"
#include "items/Mistnost.h"
#include "items/Projekt.h"
#include "items/Seznam.h"
#include "items/Varianta.h"
#include "usek/Usek.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <functional>

namespace {

// At least three characters are needed, so the bare pairs "<>" and "**" do not count as results,
// while "<c>" and "*C*" do.
bool isResultName(QStringView name)
{
    return name.size() >= 3
           && ((name.front() == u'<' && name.back() == u'>') || (name.front() == u'*' && name.back() == u'*'));
}

// The result lines of a section: values in angle brackets or asterisks and
// their type lines.
QStringList resultLines(const QStringList &lines)
{
    QStringList r;
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        // A line without "=" or with nothing before it has no name and cannot be a result.
        if (eq <= 0)
            continue;
        QStringView name = QStringView(line).left(eq);
        if (name.endsWith(QLatin1String(".type"), Qt::CaseInsensitive))
            name.chop(5);
        if (isResultName(name))
            r << line;
    }
    return r;
}

// The value lines that are in after but not in before: what the
// calculation wrote besides its results.
QStringList zapsaneHodnoty(const QStringList &before, const QStringList &after)
{
    // Whole lines are compared, not names: "a=1" that became "a=2" is missing from the set and so
    // counts as written.
    const QSet<QString> pred(before.cbegin(), before.cend());
    QStringList r;
    for (const QString &line : after) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || pred.contains(line))
            continue;
        QStringView name = QStringView(line).left(eq);
        if (name.endsWith(QLatin1String(".type"), Qt::CaseInsensitive))
            name.chop(5);
        if (!isResultName(name))
            r << line;
    }
    return r;
}

QString ownString(const QString &s)
{
    // Building from pointer and length copies the characters; a plain copy would go on sharing the
    // buffer.
    return QString(s.constData(), s.size());
}

QStringList ownLines(const QStringList &lines)
{
    QStringList r;
    r.reserve(lines.size());
    for (const QString &line : lines)
        r.append(ownString(line));
    return r;
}

// A copy that shares no text with the original. Qt's implicitly shared
// texts may be copied across threads, but a list the GUI thread lets go of
// while the worker grows its own copy is then reallocated without an order
// between the two that the thread sanitizer can see; the worker's copy owns
// every byte instead.
tDataFile ownCopy(const tDataFile &data)
{
    tDataFile copy(data);
    for (qsizetype i = 0; i < copy.Count(); ++i) {
        copy.SectionLines(i) = ownLines(data.SectionLines(i));
        copy.SetSectionName(i, ownString(data.SectionName(i)));
    }
    copy.Implic = ownLines(data.Implic);
    return copy;
}

} // namespace

tRunVypocet::tRunVypocet(const tDataFile &data, const QString &usekGUID, quint64 run, tVypocet vypocet)
    : m_data(ownCopy(data)), m_vypocet(std::move(vypocet)), m_run(m_stop.get_token())
{
    // m_run was given its token from m_stop in the initialiser list, which works because m_stop is
    // declared before it.
    m_result.run = run;
    m_result.usekGUID = ownString(usekGUID);
}

tRunVypocet::~tRunVypocet()
{
    // The worker uses this object's members, so it has to be joined before they are destroyed; a
    // std::thread destroyed while joinable would end the program.
    Stop();
    Wait();
}

void tRunVypocet::Start()
{
    // Call it once per object: assigning to a thread that is still joinable ends the program.
    m_thread = std::thread([this] { execute(); });
}

void tRunVypocet::Stop()
{
    m_stop.request_stop();
}

void tRunVypocet::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void tRunVypocet::PredejC(double c)
{
    if (!Terminated())
        emit CSpocitano(m_result.run, c);
}

void PrevezmiVysledky(tDataFile &data, const tVysledekVypoctu &v)
{
    for (const auto &[section, lines] : v.sekce) {
        if (!data.SectionExists(section))
            continue;
        QStringList &target = data.FindSection(section);
        // Old results go first, so one that the new run no longer produces does not linger. A line
        // without "=" gets an empty name here and stays.
        target.removeIf([](const QString &line) {
            const qsizetype eq = line.indexOf(u'=');
            QStringView name = QStringView(line).left(eq < 0 ? 0 : eq);
            if (name.endsWith(QLatin1String(".type"), Qt::CaseInsensitive))
                name.chop(5);
            return isResultName(name);
        });
        target.append(lines);
    }
    for (const auto &[section, lines] : v.zapsano) {
        if (!data.SectionExists(section))
            continue;
        QStringList &target = data.FindSection(section);
        for (const QString &line : lines) {
            // The name keeps its "=", so "Pvyp=" matches neither "PvypC=" nor another longer key.
            // An existing line is replaced in place, a missing one appended.
            const QStringView name = QStringView(line).left(line.indexOf(u'=') + 1);
            const auto it = std::find_if(target.begin(), target.end(), [name](const QString &l) {
                return l.startsWith(name, Qt::CaseInsensitive);
            });
            if (it != target.end())
                *it = line;
            else
                target.append(line);
        }
    }
}

void tRunVypocet::execute()
{
    const CalcRunScope scope(m_run);
    // A stop is caught ahead of the general handler, so it never turns into an error text.
    try {
        if (!Terminated() && m_vypocet)
            m_vypocet(*this);
    } catch (const EVypocetZastaven &) {
    } catch (const std::exception &e) {
        // Nothing may leave the thread; the compartment's error text is the result.
        m_result.spocitano = true;
        m_result.ok = false;
        m_result.result = QString::fromUtf8(e.what());
    }
    // A stopped run hands nothing back: its window has moved on.
    if (!Terminated())
        emit Hotovo(m_result);
}

void PrevezmiStavUseku(tUsek *u, const tVysledekVypoctu &v)
{
    // The GUID test keeps figures of one compartment off another when the selection has changed
    // since the run began.
    if (!u || !v.spocitano || u->GUID() != v.usekGUID)
        return;
    u->StupenPozBezpecnosti = v.stupen;
    u->Riziko = v.rizikoUseku;
    u->PocetKandidatu = v.pocetKandidatu;
    for (const tLine &l : std::as_const(u->MojeMistnosti()))
        if (auto *m = dynamic_cast<tMistnost *>(l.obj)) {
            // A room the run did not know, such as one added meanwhile, keeps the figures it has.
            const auto i = v.mistnosti.constFind(m->GUID());
            if (i == v.mistnosti.cend())
                continue;
            m->Riziko = i->riziko;
            m->SetTopKandidat(i->topKandidat);
        }
}

QHash<QString, int> StupneUseku(const tDataFile &data, const QStringList &guids)
{
    QHash<QString, int> stupne;
    tDataFile kopie = data;
    tProjekt p(&kopie);
    p.ReadSeznamy();
    for (const QString &guid : guids) {
        // The lookup inserts 0 before anything can fail, so each requested GUID has an entry. The
        // value is overwritten only once the calculation has returned.
        int &stupen = stupne[guid];
        tUsek *u = p.Useky()->UsekByGUID(guid);
        if (!u)
            continue;
        try {
            tProjekt::Vypocti(u);
            stupen = u->StupenPozBezpecnosti;
        } catch (const std::exception &) {
            // As a run that fails: the compartment has no degree.
        }
    }
    return stupne;
}

void tRunVypocet::VypocetModelem(tRunVypocet &r)
{
    tProjekt p(&r.Data());
    p.ReadSeznamy();
    if (r.Terminated())
        return;
    tUsek *u = p.Useky()->UsekByGUID(r.UsekGUID());
    if (!u)
        return;
    if (auto *u02 = qobject_cast<tUsek02 *>(u))
        u02->OnSetC = [&r](double c) { r.PredejC(c); };
    // The order of this list matters: pred and the collecting loop at the end pair their entries
    // with it by index.
    QStringList sections = {u->Section()};
    for (const tLine &l : std::as_const(u->MojeMistnosti()))
        if (l.obj)
            sections << l.obj->Section();
    // The compartment computes its escape routes for their times; what it
    // stored with them comes back with it.
    std::function<void(tPol *)> cesty = [&](tPol *pol) {
        // Descends through variants into their items, so sections at any depth are listed.
        if (!pol)
            return;
        sections << pol->Section();
        if (auto *v = qobject_cast<tVarianta *>(pol); v && v->Polozky)
            for (const tLine &l : v->Polozky->Lines())
                cesty(l.obj);
    };
    if (u->VCesty)
        for (const tLine &l : u->VCesty->Lines())
            cesty(l.obj);
    // The lines must be taken before the calculation, which writes into the same sections;
    // afterwards there would be nothing to compare with.
    QList<QStringList> pred;
    for (const QString &section : std::as_const(sections))
        pred << r.Data().FindSection(section);
    tProjekt::Vypocti(u);
    // A stopped run leaves spocitano false and records nothing.
    if (r.Terminated())
        return;
    tVysledekVypoctu &v = r.Vysledek();
    v.spocitano = true;
    v.ok = u->OkVypocet();
    v.result = u->GetResult();
    v.rizikoUseku = u->Riziko;
    v.pocetKandidatu = u->PocetKandidatu;
    v.stupen = u->StupenPozBezpecnosti;
    for (const tLine &l : std::as_const(u->MojeMistnosti()))
        if (auto *m = dynamic_cast<tMistnost *>(l.obj))
            v.mistnosti.insert(m->GUID(), {m->Riziko, m->TopKandidat()});
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const QStringList &po = r.Data().FindSection(sections[i]);
        v.sekce.append({sections[i], resultLines(po)});
        v.zapsano.append({sections[i], zapsaneHodnoty(pred[i], po)});
    }
}
