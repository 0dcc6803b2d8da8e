#pragma once
// Projects of one shape in many sizes, written as the program writes them:
// each size moves the foot of the report's pages to another place in its
// chapters and tables, so that a sweep over the sizes puts a page break at
// every kind of paragraph and row the report holds.

#include <QList>
#include <QString>

struct SweepProject
{
    enum class Kind {
        Offices,       // ČSN 73 0802: compartments of offices
        Production,    // ČSN 73 0804: compartments of production halls
        FamilyHouse,   // one family house after ČSN 73 0833
    };
    Kind kind = Kind::Offices;
    int compartments = 1;
    int rooms = 1;               // per compartment
    bool longNames = false;      // room names that take two lines in the room tables
    // One more compartment after ČSN 73 0802 without rooms: it cannot be
    // computed, and the report says so in its chapters.
    bool uncomputable = false;

    // A file name that says what the project is ("kancelare_3x14.vdn").
    QString fileName() const;
    // The project file's text (UTF-8, without the byte order mark).
    QString text() const;
};

// Every project of the sweep: both standard families of 1 to 3
// compartments of 1 to 40 rooms, offices with long room names, offices
// beside a compartment that cannot be computed, and the family house with
// and without one.
QList<SweepProject> AllSweepProjects();

// The few of them the suite runs every time: the sizes that broke a page
// at a caption, before the annex or amid a room row before.
QList<SweepProject> SampleSweepProjects();

// Writes the project into Folder; its path, empty when it cannot.
QString WriteSweepProject(const SweepProject &project, const QString &folder);

// A project that fails one check of the calculation on purpose, made from a
// small fixture of the tests: the report must print the verdict, limit and
// requirement the calculation gave the failing item, never "ano" for it.
struct FailingProject
{
    enum class Check {
        RouteTooLong,      // a route longer than its limit, in 1 to 3 sections
        RouteTooNarrow,    // a route whose last section is too narrow for its persons
        FewExtinguishers,  // fewer extinguishing units designed than required
        ConstructionBelow, // a construction below its required fire resistance
        GarageOverPlaces,  // a collective garage with more places than allowed
        WarehouseRoute,    // a warehouse of the simplified method with a route too long
    };
    Check check = Check::RouteTooLong;
    int family = 2;   // 2: ČSN 73 0802, 4: ČSN 73 0804
    int sections = 1; // of the failing route

    // A file name that says what fails ("cesta_dlouha_02_3.vdn").
    QString fileName() const;
    // Writes the project into Folder; its path, empty when it cannot.
    QString write(const QString &folder) const;
};

// Every failing project: each check of each family that has it, routes of
// one to three sections.
QList<FailingProject> AllFailingProjects();

// The few of them the suite runs every time.
QList<FailingProject> SampleFailingProjects();
