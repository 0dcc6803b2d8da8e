#pragma once

#include "CalcRun.h"
#include "DataFile.h"
#include "items/Riziko.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QStringList>

#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

class tUsek;

// What one calculation of a compartment hands back to the GUI thread.
struct tVysledekVypoctu
{
    quint64 run = 0;
    QString usekGUID;
    // The compartment was found and computed to the end.
    bool spocitano = false;
    bool ok = false;
    // The short result, or the error text.
    QString result;
    // The result lines (values in angle brackets or asterisks and their type
    // lines) of the compartment's and its rooms' sections.
    QList<QPair<QString, QStringList>> sekce;
    // The other values the calculation wrote (lines new or changed against
    // the project file it started from), such as the fire load "PVyp" that
    // the distances and the templates read.
    QList<QPair<QString, QStringList>> zapsano;
    // The risk figures of the compartment and of its rooms (by GUID) with
    // the candidates for its representative room: the window's own items are
    // never computed, yet its room lists show and offer the candidates.
    rRiziko rizikoUseku;
    int pocetKandidatu = 0;
    struct tMistnost
    {
        rRiziko riziko;
        bool topKandidat = false;
    };
    QHash<QString, tMistnost> mistnosti;
    // The degree of fire safety the run gave the compartment (0 when it has
    // none): the window's own item is not computed, yet its constructions
    // and closures are judged by it.
    int stupen = 0;
};
Q_DECLARE_METATYPE(tVysledekVypoctu)

// The result lines of a run replace those of its sections in Data and the
// values it wrote are set there; the inputs changed meanwhile stay, and a
// section deleted meanwhile is skipped.
void PrevezmiVysledky(tDataFile &data, const tVysledekVypoctu &v);

// The risk figures and the degree of a run go to the compartment U (the one
// computed) and its rooms, which the worker's copy stood for.
void PrevezmiStavUseku(tUsek *u, const tVysledekVypoctu &v);

// The degrees of fire safety the compartments GUIDs have by the inputs Data
// holds now, each computed as a run computes it, on a copy of Data: nothing
// of Data changes. 0 for a compartment that has none (its calculation
// failed before the degree) or that Data does not hold.
QHash<QString, int> StupneUseku(const tDataFile &data, const QStringList &guids);

// The calculation of the selected compartment on a worker thread
// (`tRunVypocet`). It computes on its own copy of the project file and its
// own snapshot of the settings, both taken on the GUI thread when it is
// created, so the GUI goes on editing the project meanwhile; it never touches
// a widget, never runs an event loop and hands its result back through a
// queued signal. Stop raises the run's one stop token, which every item of
// the calculation tests and nothing can clear.
class tRunVypocet : public QObject
{
    Q_OBJECT

public:
    using tVypocet = std::function<void(tRunVypocet &)>;

    tRunVypocet(const tDataFile &data, const QString &usekGUID, quint64 run, tVypocet vypocet);
    // Stops and waits for the worker.
    ~tRunVypocet() override;

    void Start();
    void Stop();
    // Waits for the worker to end; never processes events.
    void Wait();
    bool Terminated() const { return m_stop.stop_requested(); }
    quint64 Run() const { return m_result.run; }

    // For the calculation on the worker.
    tDataFile &Data() { return m_data; }
    const QString &UsekGUID() const { return m_result.usekGUID; }
    tVysledekVypoctu &Vysledek() { return m_result; }
    // Hands the coefficient c of a ČSN 73 0802 compartment to the GUI thread.
    void PredejC(double c);

    // The calculation with the model: reads the copy's lists, computes the
    // compartment with its rooms and collects its result lines.
    static void VypocetModelem(tRunVypocet &r);

signals:
    // Emitted on the worker, delivered queued on the GUI thread.
    void Hotovo(const tVysledekVypoctu &v);
    void CSpocitano(quint64 run, double c);

private:
    void execute();

    tDataFile m_data;
    tVysledekVypoctu m_result;
    tVypocet m_vypocet;
    std::stop_source m_stop;
    CalcRun m_run;
    std::thread m_thread;
};
