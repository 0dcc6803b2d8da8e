/*
 * Writes a small project into an in-memory data file and reads it back as room and compartment
 * objects, so that tests can calculate on real model classes. The order is fixed: build() fills
 * the file with defaults, open() applies a test's edits and creates the objects, and the test then
 * calls Vypocet() on u. The file f is shared by all these steps; the set functions write inputs to
 * it, while u and room() give the objects read from it.
 */
#pragma once

// A project of the ČSN 73 0804 family built in the test: one compartment
// "Hala" whose rooms are tMistnost04 and which is a tUsek04, computed with the
// shipped coefficient tables.

#include "FiniteValues.h"
#include "ModelFakes.h"
#include "QtPrinters.h"
#include "TablesFixture.h"

#include "Common.h"
#include "DataFile.h"
#include "csn0804/Objekty04.h"

#include <cmath>
#include <functional>
#include <memory>

// One room's inputs; the defaults make a plain room of 100 m² whose
// perimeter and openings give Sk = 316 m².
struct Room04
{
    QString name;
    double S = 100;
    double pn = 50;
    double ps = 10;
    double Hs = 3;
    // With the defaults Sk is the walls 40 · 3 plus floor and ceiling 2 · 100 less the openings 4,
    // which makes 316. A test that changes S, Hs, obvod or So changes Sk too.
    double obvod = 40;
    double So = 4;
    double Ho = 1;
    double P1M = 0.6;
    double P2M = 0.01;
};

struct Projekt04 : ShippedTables
{
    static inline const QString kUsek = QStringLiteral("\\Úsek\\Hala\\");

    static QString roomSection(const QString &name) { return QStringLiteral("\\Místnost\\%1\\").arg(name); }

    // Writes the rooms and a compartment of the given code whose inputs make
    // an ordinary above-ground production hall with c = 1, k4 = k7 = 1, one floor.
    void build(const QList<Room04> &rooms, int norma = 4)
    {
        // Starting from an empty file lets a test call build() repeatedly without keys of the
        // previous case leaking in. The address of f stays the same.
        f = tDataFile();
        f.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 1);
        QStringList names;
        for (const Room04 &r : rooms) {
            const QString sec = roomSection(r.name);
            names << r.name;
            f.WriteString(sec, QStringLiteral("Name"), r.name);
            f.WriteInteger(sec, QStringLiteral("Norma"), norma);
            f.WriteFloat(sec, QStringLiteral("PlochaM"), r.S);
            f.WriteFloat(sec, QStringLiteral("PNM"), r.pn);
            f.WriteFloat(sec, QStringLiteral("StalePsM"), r.ps);
            f.WriteFloat(sec, QStringLiteral("VyskaM"), r.Hs);
            f.WriteInteger(sec, QStringLiteral("PodlUsekM"), 1);
            f.WriteFloat(sec, QStringLiteral("Obvod"), r.obvod);
            f.WriteBool(sec, QStringLiteral("SOtvory"), r.So != 0);
            f.WriteFloat(sec, QStringLiteral("So"), r.So);
            f.WriteFloat(sec, QStringLiteral("Ho"), r.Ho);
            f.WriteFloat(sec, QStringLiteral("KP1M"), 1);
            f.WriteFloat(sec, QStringLiteral("KP2M"), 1);
            f.WriteFloat(sec, QStringLiteral("P1M"), r.P1M);
            f.WriteFloat(sec, QStringLiteral("P2M"), r.P2M);
        }
        // The comma separates the names, so a room name must not contain one, and equal names
        // would share one section. An empty list of rooms leaves an empty string.
        f.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Místnosti"), names.join(u','));
        f.WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Úseky"), QStringLiteral("Hala"));
        f.WriteString(kUsek, QStringLiteral("Name"), QStringLiteral("Hala"));
        f.WriteInteger(kUsek, QStringLiteral("Norma"), norma);
        f.WriteString(kUsek, QStringLiteral("Místnosti"), names.join(u','));
        f.WriteInteger(kUsek, QStringLiteral("UzPodlU"), 1);
        f.WriteInteger(kUsek, QStringLiteral("NadPodlU"), 1);
        f.WriteFloat(kUsek, QStringLiteral("K4"), 1);
        f.WriteFloat(kUsek, QStringLiteral("K7"), 1);
        f.WriteFloat(kUsek, QStringLiteral("C"), 1);
        f.WriteInteger(kUsek, QStringLiteral("SkupinaPV"), 2);
        f.WriteBool(kUsek, QStringLiteral("Vyrobni"), true);
    }

    // Reads the project as the project window does; the edits run first.
    void open(const std::function<void()> &edits = {})
    {
        if (edits)
            edits();
        // The previous project goes away here, so pointers a test kept from it, including the old
        // u, must not be used until u is set again below.
        project = std::make_unique<FakeProject>(&f);
        // The factories decide which classes Read() creates, so they have to be set before it.
        project->Mistnosti()->NewPol = [this](const QString &n) -> tPol * {
            return NewPol<tMistnost04>(n, project.get());
        };
        project->Useky()->NewPol = [this](const QString &n) -> tPol * { return NewPol<tUsek04>(n, project.get()); };
        project->Mistnosti()->Read();
        project->Useky()->Read();
        // The cast gives null both when the compartment is not found and when it is of another
        // class.
        u = qobject_cast<tUsek04 *>(project->Useky()->UsekByName(QStringLiteral("Hala")));
        // A fatal check returns only from the function it stands in, here open(), and needs that
        // function to return void.
        ASSERT_NE(u, nullptr);
    }

    // The type of the argument picks the overload: 1 is written as an integer, 1.0 as a float. A
    // string literal would convert to bool.
    void setU(const char *key, double v) { f.WriteFloat(kUsek, QString::fromUtf8(key), v); }
    void setU(const char *key, int v) { f.WriteInteger(kUsek, QString::fromUtf8(key), v); }
    void setU(const char *key, bool v) { f.WriteBool(kUsek, QString::fromUtf8(key), v); }
    // There is no int overload here, so a whole number must be written as 100.0; a plain 100 would
    // be ambiguous between double and bool.
    void setR(const QString &room, const char *key, double v) { f.WriteFloat(roomSection(room), QString::fromUtf8(key), v); }
    void setR(const QString &room, const char *key, bool v) { f.WriteBool(roomSection(room), QString::fromUtf8(key), v); }

    tMistnost04 *room(int i) { return qobject_cast<tMistnost04 *>(u->rMistnostI(i)); }

    QString result(const QString &name) { return u->ReadStr(ResultKey(name), QString()); }

    bool allFinite(const QString &input = QString(), const QString &inputText = QString())
    {
        return allValuesFinite(f, input, inputText);
    }

    // The project holds the address of f. Members are destroyed in reverse order, so f must stay
    // declared before project to outlive it.
    tDataFile f;
    std::unique_ptr<FakeProject> project;
    tUsek04 *u = nullptr;
};
