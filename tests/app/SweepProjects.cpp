/*
 * Makes project files for report tests out of small fixtures, in two ways. The sweep projects are
 * put together as text: the sections of one room and one compartment are cut from a fixture,
 * copied under new identities and values, and joined behind a newly written object section. The
 * failing projects are loaded into a tDataFile instead, changed key by key for the check they are
 * to fail, and saved. Both writers return an empty path when the fixture gives no data or the
 * folder cannot be made, so a caller has to test the path before opening it. File names are built
 * from the same fields as the contents, which keeps the projects of one list apart in a shared
 * folder.
 */
#include "SweepProjects.h"

#include "TestMain.h"

#include "DataFile.h"
#include "KonstrukceProjektu.h"
#include "KonstrukceVyhodnoceni.h"
#include "odolnosti/TabulkyOdolnosti.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The text comes back without byte order mark and carriage returns, because the helpers below
// search for bare line feeds and WriteSweepProject adds both again. An unreadable file gives an
// empty string, in which no section is found.
QString fixture(const QString &relative)
{
    QFile f(testDataPath(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).remove(u'\r');
}

// The section of a project file that begins with Head, up to the next one.
QString section(const QString &text, const QString &head)
{
    const qsizetype at = text.indexOf(head);
    if (at < 0)
        return {};
    // The line feed before the next heading still belongs to this section, hence the + 1 in the
    // length: in "[A]\nx=1\n[B]" the end is 7 and 8 characters are taken. A copied section so ends
    // its last line and another can follow it directly. The last section of the text runs to the
    // text's end.
    const qsizetype end = text.indexOf(QStringLiteral("\n["), at + 1);
    return text.mid(at, end < 0 ? -1 : end - at + 1);
}

// Changes a key the section already has; a missing key is not added and the section comes back as
// it was. The pattern wants the equals sign right after the key, so "Name" leaves a line
// "Name.type=" alone. The replacement may refer to captures, so a value must not hold a backslash
// followed by a digit.
QString setValue(QString section, const QString &key, const QString &value)
{
    const QRegularExpression line(QStringLiteral("^%1=.*$").arg(QRegularExpression::escape(key)),
                                  QRegularExpression::MultilineOption);
    if (section.contains(line))
        return section.replace(line, key + u'=' + value);
    return section;
}

// The identities the fixtures give their first room and compartment. They are both the search key
// for the sections to copy and the text replaced in each copy, so they have to change together
// with the fixtures.
const QString kRoom1 = QStringLiteral("{A0000000-0000-4000-8000-000000000001}");
const QString kCompartment1 = QStringLiteral("{B0000000-0000-4000-8000-000000000001}");

// Compartment 2, room 31 gives 2031, padded to 000000002031. The identities stay distinct as long
// as a compartment has fewer than 1000 rooms.
QString roomId(int compartment, int room)
{
    return QStringLiteral("{A0000000-0000-4000-8000-%1}").arg(compartment * 1000 + room, 12, 10, QLatin1Char('0'));
}

// Number 1 gives kCompartment1 itself, so the first compartment keeps the fixture's identity and
// the further ones count on from it.
QString compartmentId(int compartment)
{
    return QStringLiteral("{B0000000-0000-4000-8000-%1}").arg(compartment, 12, 10, QLatin1Char('0'));
}

// A compartment after ČSN 73 0802 that has no rooms yet.
QString emptyCompartment(const QString &id)
{
    // The search head stops after the identity, before the closing backslash and bracket of the
    // heading. The replacement below then renames the heading and every other mention of the
    // identity in the section.
    QString s = section(fixture(QStringLiteral("vdcalc/02/kancelar.vdn")), QStringLiteral("[\\Úsek\\") + kCompartment1);
    s.replace(kCompartment1, id);
    s = setValue(s, QStringLiteral("Name"), QStringLiteral("Sklad bez místností"));
    // The list of rooms and their count are separate keys, so both are emptied to agree.
    s = setValue(s, QStringLiteral("Místnosti"), {});
    return setValue(s, QStringLiteral("PocetMistnosti"), QStringLiteral("0"));
}

// Written anew instead of copied, since its two lists must name exactly the rooms and compartments
// that follow. It ends with a line feed so that the first heading of the body starts a line of its
// own.
QString objectSection(const QStringList &rooms, const QStringList &compartments)
{
    return QStringLiteral("[\\Desktop\\]\nverze=5\nverze.type=2\n[\\Objekt\\]\nMístnosti=%1\nMístnosti.type=3\n"
                          "Místnost=0\nMístnost.type=2\nÚseky=%2\nÚseky.type=3\nÚsek=0\nÚsek.type=2\n")
        .arg(rooms.join(u','), compartments.join(u','));
}

} // namespace

// Offices of 3 compartments with 14 rooms and long names become "kancelare_3x14_dlouhe.vdn". The
// family house leaves the sizes out, as its text does not depend on them.
QString SweepProject::fileName() const
{
    QString name;
    switch (kind) {
    case Kind::Offices: name = QStringLiteral("kancelare_%1x%2").arg(compartments).arg(rooms); break;
    case Kind::Production: name = QStringLiteral("vyroba_%1x%2").arg(compartments).arg(rooms); break;
    case Kind::FamilyHouse: name = QStringLiteral("rodinny_dum"); break;
    }
    if (longNames)
        name += QStringLiteral("_dlouhe");
    if (uncomputable)
        name += QStringLiteral("_nespocitany");
    return name + QStringLiteral(".vdn");
}

QString SweepProject::text() const
{
    if (kind == Kind::FamilyHouse) {
        QString t = fixture(QStringLiteral("report/rodinny_dum.vdn"));
        if (t.isEmpty() || !uncomputable)
            return t;
        const QString second = compartmentId(2);
        // The line feed in the search text makes this match only a list that holds the first
        // compartment alone, which then becomes a list of two.
        t.replace(QStringLiteral("Úseky=") + kCompartment1 + u'\n',
                  QStringLiteral("Úseky=") + kCompartment1 + u',' + second + u'\n');
        // Without this the appended heading could end up on the last line of the fixture.
        if (!t.endsWith(u'\n'))
            t += u'\n';
        return t + emptyCompartment(second);
    }
    const bool offices = kind == Kind::Offices;
    const QString source = fixture(offices ? QStringLiteral("vdcalc/02/kancelar.vdn") : QStringLiteral("vdcalc/04/vyroba.vdn"));
    const QString room = section(source, QStringLiteral("[\\Místnost\\") + kRoom1);
    const QString usek = section(source, QStringLiteral("[\\Úsek\\") + kCompartment1);
    // A fixture that lacks either section gives no text at all, which WriteSweepProject reports as
    // an empty path.
    if (room.isEmpty() || usek.isEmpty())
        return {};
    const QString noun = offices ? QStringLiteral("Kancelář") : QStringLiteral("Výrobní hala");
    QStringList allRooms, allCompartments;
    QString body;
    for (int c = 1; c <= compartments; ++c) {
        QStringList ids;
        for (int r = 1; r <= rooms; ++r) {
            const QString id = roomId(c, r);
            ids << id;
            QString name = QStringLiteral("%1 %2.%3").arg(noun).arg(c).arg(r);
            if (longNames)
                name += QStringLiteral(" se zasedací místností a kuchyňkou ve 2. nadzemním podlaží");
            // The room's section is copied first because replace works in place; the original has
            // to keep kRoom1 for the next round.
            body += setValue(QString(room).replace(kRoom1, id), QStringLiteral("Name"), name);
        }
        allRooms << ids;
        const QString id = compartmentId(c);
        allCompartments << id;
        QString u = QString(usek).replace(kCompartment1, id);
        u = setValue(u, QStringLiteral("Name"), offices ? QStringLiteral("Kanceláře %1").arg(c) : QStringLiteral("Výroba %1").arg(c));
        // The compartment refers to its rooms by identity, so its list must hold the same ids, in
        // the same order, as the room sections just added.
        u = setValue(u, QStringLiteral("Místnosti"), ids.join(u','));
        u = setValue(u, QStringLiteral("PocetMistnosti"), QString::number(rooms));
        body += u;
    }
    if (uncomputable) {
        // One past the last number used in the loop, so it cannot meet an identity already given.
        // It has no rooms, so allRooms stays as it is.
        const QString id = compartmentId(compartments + 1);
        allCompartments << id;
        body += emptyCompartment(id);
    }
    // The object section stands first in the file but is made last, when both lists are complete.
    return objectSection(allRooms, allCompartments) + body;
}

// Gives 402 projects: 240 of the two standards (2 x 3 x 40), 120 with long names, 40 with the
// compartment without rooms, and 2 family houses. The braces follow the field order of
// SweepProject.
QList<SweepProject> AllSweepProjects()
{
    using K = SweepProject::Kind;
    QList<SweepProject> out;
    for (K kind : {K::Offices, K::Production})
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 40; ++r)
                out.append({kind, c, r, false, false});
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 40; ++r)
            out.append({K::Offices, c, r, true, false});
    for (int r = 1; r <= 40; ++r)
        out.append({K::Offices, 1, r, false, true});
    out.append({K::FamilyHouse, 1, 0, false, false});
    out.append({K::FamilyHouse, 1, 0, false, true});
    return out;
}

// Each entry is also in AllSweepProjects, so a failure here can be found under the same file name
// in the full sweep.
QList<SweepProject> SampleSweepProjects()
{
    using K = SweepProject::Kind;
    return {
        {K::Offices, 3, 14, false, false},   // a caption ended page 8
        {K::Offices, 1, 1, false, false},    // an empty page before the annex
        {K::Offices, 3, 13, false, false},   // a room row above the running head
        {K::Offices, 2, 31, false, false},
        {K::Offices, 2, 18, false, false},   // a room table's head at a page's foot
        {K::FamilyHouse, 1, 0, false, true}, // a compartment that cannot be computed
        {K::Offices, 1, 4, false, true},     // a table's row naming a heading ended page 4
        {K::Offices, 1, 26, false, true},    // an empty page before the annex
    };
}

QString WriteSweepProject(const SweepProject &project, const QString &folder)
{
    // The text is made before the folder, so a missing fixture leaves nothing behind on the disk.
    const QString text = project.text();
    if (text.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QString file = QDir(folder).filePath(project.fileName());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The byte order mark and the CR LF line ends that fixture() took away are put back here. The
    // file is opened without text mode, so no platform translates the line ends a second time.
    f.write("\xEF\xBB\xBF" + QString(text).replace(u'\n', QStringLiteral("\r\n")).toUtf8());
    return file;
}

// ------------------------------------------------------------ failing projects

namespace {

// Section names as tDataFile takes them: a backslash at both ends and no square brackets, unlike
// the headings searched for in the text above.
const QString kObjektu = QStringLiteral("\\Objekt\\");
const QString kUseku1 = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\");

// The first route of a project and its first section.
struct PrvniCesta
{
    QString cesta, usek;
};

// A section of a route is named after its route plus its own identity. Cutting the 7 characters of
// "\Cesta\" from "\Cesta\X\" whose list is "A,B" gives "\Úsek cesty\X\A\". Routes with an empty
// list are passed over, and both names are empty when no route is left.
PrvniCesta prvniCesta(tDataFile &data)
{
    for (qsizetype i = 0; i < data.Count(); ++i) {
        const QString name = data.SectionName(i);
        if (!name.startsWith(QStringLiteral("\\Cesta\\")))
            continue;
        const QString prvni = data.ReadString(name, QStringLiteral("Cesty")).section(u',', 0, 0).trimmed();
        if (prvni.isEmpty())
            continue;
        return {name, QStringLiteral("\\Úsek cesty\\") + name.mid(7) + prvni + u'\\'};
    }
    return {};
}

// The first route of Data made of Sections sections of the given lengths
// and widths (the last width for the last section, the first for the rest).
bool rozdelCestu(tDataFile &data, int sections, double delka, double sirka, double posledniSirka)
{
    const PrvniCesta c = prvniCesta(data);
    if (c.cesta.isEmpty() || !data.SectionExists(c.usek))
        return false;
    // A copy of the lines, not a reference: it serves as the pattern for each new section while
    // data is being changed, and the section it came from is deleted at the end.
    const QStringList vzor = data.FindSection(c.usek);
    QStringList ids;
    for (int s = 0; s < sections; ++s) {
        // The third section (s = 2) gets the number 902. The fixture's own section must not carry
        // one of these identities, or the deletion after the loop would remove a new section.
        const QString id = QStringLiteral("{C0000000-0000-4000-8000-%1}").arg(900 + s, 12, 10, QLatin1Char('0'));
        const QString usek = c.usek.left(c.usek.lastIndexOf(u'{')) + id + u'\\';
        data.FindSection(usek) = vzor;
        data.WriteString(usek, QStringLiteral("GUID"), id);
        data.WriteString(usek, QStringLiteral("Name"), QStringLiteral("Úsek %1").arg(s + 1));
        data.WriteFloat(usek, QStringLiteral("DelkaCesty"), delka);
        // With a single section only posledniSirka counts, as the first section is then also the
        // last.
        data.WriteFloat(usek, QStringLiteral("SirkaCesty"), s == sections - 1 ? posledniSirka : sirka);
        data.WriteInteger(usek, QStringLiteral("UnikPo"), 0);
        ids << id;
    }
    data.DeleteSection(c.usek);
    // The route finds its sections through this list, so it has to name the new ones in place of
    // the one deleted.
    data.WriteString(c.cesta, QStringLiteral("Cesty"), ids.join(u','), wsCommaSep);
    return true;
}

// The route variants, routes and sections of the first compartment of
// From, given to the first compartment of Data.
void prevezmiCesty(tDataFile &data, const tDataFile &from)
{
    const QString zdroj = QStringLiteral("{B0000000-0000-4000-8000-000000000001}");
    // The sections are taken over under their own names, without renaming. This works because the
    // first compartment has the same identity in both files.
    for (qsizetype i = 0; i < from.Count(); ++i) {
        const QString jmeno = from.SectionName(i);
        for (const char *druh : {"Varianta cesty", "Cesta", "Úsek cesty"})
            if (jmeno.startsWith(QStringLiteral("\\%1\\%2\\").arg(QString::fromUtf8(druh), zdroj)))
                data.FindSection(jmeno) = from.SectionLines(i);
    }
    tDataFile zdrojova = from;
    // The compartment's own list has to name the routes copied above, so it is replaced by the one
    // of the source.
    data.WriteString(kUseku1, QStringLiteral("Cesty"), zdrojova.ReadCommaString(kUseku1, QStringLiteral("Cesty")), wsCommaSep);
}

// A wall of table 12 at the first compartment's place, designed for 15
// minutes where the degree asks for more, evaluated as the database window
// evaluates it.
bool slabaKonstrukce(tDataFile &data)
{
    const QString pu = data.ReadString(kUseku1, QStringLiteral("GUID"));
    if (pu.isEmpty())
        return false;
    tKonstrukceProjektu konstrukce;
    konstrukce.sledovani = [] { return false; };
    // The existing constructions are read first, so that the write at the end puts back the whole
    // table with one row more.
    konstrukce.Read(data);
    // Has to come before the lookups, which go through gTabulkyOdolnosti.
    VytvorTabulkyOdolnosti();
    QString popis, umisteni, hodnota, odolnost;
    // The required resistance is looked up for degree 2, which the row states as "II" in TabSPB;
    // the two have to change together. An item the tables do not know ends the method before data
    // is changed.
    if (!gTabulkyOdolnosti->DejData(QStringLiteral("02.1.b"), QString(), popis, umisteni, hodnota)
        || !gTabulkyOdolnosti->DejOdolnost(QStringLiteral("02.1.b"), 2, odolnost))
        return false;
    tKonstrukceTable &t = konstrukce.tbKonstrukce;
    const int row = t.Append();
    t.SetValue(row, QStringLiteral("FullNazev"), QStringLiteral("Stěna dřevěná"));
    t.SetValue(row, QStringLiteral("TabNorma"), 2);
    t.SetValue(row, QStringLiteral("TabID"), QStringLiteral("02.1.b"));
    t.SetValue(row, QStringLiteral("TabPopis"), popis);
    t.SetValue(row, QStringLiteral("TabUmisteni"), umisteni);
    t.SetValue(row, QStringLiteral("TabSPB"), QStringLiteral("II"));
    t.SetValue(row, QStringLiteral("TabOdolnost"), odolnost);
    t.SetValue(row, QStringLiteral("FullOdolnost"), QStringLiteral("REI 15 DP3"));
    // The verdict is computed from the required and the designed resistance, not written as a
    // fixed text. The designed value must be the same here as in FullOdolnost, or the row would
    // contradict itself.
    t.SetValue(row, QStringLiteral("Vyhodnoceni"), VyhodnotOdolnost(odolnost, QStringLiteral("REI 15 DP3")));
    t.SetValue(row, QStringLiteral("PU"), pu);
    t.Post();
    konstrukce.Write(data);
    return true;
}

} // namespace

// The number of sections is added only for the route checks, which are made in several sizes:
// "sklad_cesta_04_1.vdn", but "garaz_stani_04.vdn".
QString FailingProject::fileName() const
{
    QString name;
    switch (check) {
    case Check::RouteTooLong: name = QStringLiteral("cesta_dlouha"); break;
    case Check::RouteTooNarrow: name = QStringLiteral("cesta_uzka"); break;
    case Check::FewExtinguishers: name = QStringLiteral("malo_php"); break;
    case Check::ConstructionBelow: name = QStringLiteral("slaba_konstrukce"); break;
    case Check::GarageOverPlaces: name = QStringLiteral("garaz_stani"); break;
    case Check::WarehouseRoute: name = QStringLiteral("sklad_cesta"); break;
    }
    name += QStringLiteral("_0%1").arg(family);
    if (check == Check::RouteTooLong || check == Check::RouteTooNarrow || check == Check::WarehouseRoute)
        name += QStringLiteral("_%1").arg(sections);
    return name + QStringLiteral(".vdn");
}

QString FailingProject::write(const QString &folder) const
{
    const bool f02 = family == 2;
    QString fixture;
    // The garage and the warehouse have one fixture each whatever the family is; the family then
    // shows only in the file name.
    switch (check) {
    case Check::RouteTooLong:
    case Check::RouteTooNarrow:
        fixture = f02 ? QStringLiteral("vdcalc/02/cesty_odstupy.vdn") : QStringLiteral("vdcalc/04/cesty_odstupy.vdn");
        break;
    case Check::FewExtinguishers:
    case Check::ConstructionBelow:
        fixture = f02 ? QStringLiteral("vdcalc/02/kancelar.vdn") : QStringLiteral("vdcalc/04/vyroba.vdn");
        break;
    case Check::GarageOverPlaces: fixture = QStringLiteral("vdcalc/04/garaz.vdn"); break;
    case Check::WarehouseRoute: fixture = QStringLiteral("vdcalc/04/sklad_tauE45.vdn"); break;
    }
    tDataFile data = tDataFile::CreateFromFile(testDataPath(fixture));
    if (data.Count() == 0 || !QDir().mkpath(folder))
        return {};
    switch (check) {
    // The total length is shared out equally, so it stays the same for any number of sections: 75
    // m in three sections makes 25 m each, 150 m makes 50 m each.
    case Check::RouteTooLong:
        // Wide enough for everyone on it, longer than its limit (70 m for
        // the hall after ČSN 73 0802, whose 20 persons leave the smoke
        // time to spare; the hall after ČSN 73 0804 runs out of time).
        if (!rozdelCestu(data, sections, (f02 ? 75.0 : 150.0) / sections, 2.4, 2.4))
            return {};
        // Splitting changes the sections under the route but not the route's own name, so looking
        // up the first route again finds the same one.
        if (f02)
            data.WriteInteger(prvniCesta(data).cesta, QStringLiteral("PocOsobSamPoh"), 20);
        break;
    case Check::RouteTooNarrow:
        // 12 m in all, its last section 0,6 m wide for more persons than
        // one escape strip carries.
        if (!rozdelCestu(data, sections, 12.0 / sections, 2.4, 0.6))
            return {};
        data.WriteInteger(prvniCesta(data).cesta, QStringLiteral("PocOsobSamPoh"), f02 ? 200 : 336);
        break;
    case Check::FewExtinguishers:
        data.WriteBool(kObjektu, QStringLiteral("PocitatPHP"), true);
        data.WriteBool(kUseku1, QStringLiteral("PocitatPHP"), true);
        data.WriteInteger(kUseku1, QStringLiteral("TypPozaruPHP"), 0);
        // The rows are numbered from 0, so a count of 1 goes with the single key "PHP.0".
        data.WriteInteger(kUseku1, QStringLiteral("PHP.Rows"), 1);
        // One extinguisher of 2 units where the compartments need 6 and more.
        data.WriteString(kUseku1, QStringLiteral("PHP.0"), QStringLiteral("1,PG2,2,8A"));
        break;
    case Check::ConstructionBelow:
        if (!slabaKonstrukce(data))
            return {};
        break;
    case Check::GarageOverPlaces: {
        // The garage is the second compartment of the fixture.
        QString garaz;
        // The garage is found by its Garaze flag, not by its position; the loop stops as soon as a
        // name is set.
        for (qsizetype i = 0; i < data.Count() && garaz.isEmpty(); ++i)
            if (data.SectionName(i).startsWith(QStringLiteral("\\Úsek\\"))
                && data.ReadBool(data.SectionName(i), QStringLiteral("Garaze"), false))
                garaz = data.SectionName(i);
        if (garaz.isEmpty())
            return {};
        data.WriteInteger(garaz, QStringLiteral("PocetStani"), 400);
        break;
    }
    case Check::WarehouseRoute: {
        // The routes have to be in data before rozdelCestu runs, since it splits a route that is
        // already there and gives up without one.
        prevezmiCesty(data, tDataFile::CreateFromFile(testDataPath(QStringLiteral("vdcalc/04/cesty_odstupy.vdn"))));
        // 300 m in all: too long for any limit time of a warehouse.
        if (!rozdelCestu(data, sections, 300.0 / sections, 2.4, 2.4))
            return {};
        break;
    }
    }
    const QString file = QDir(folder).filePath(fileName());
    data.SaveToFile(file);
    return QFile::exists(file) ? file : QString();
}

// Gives 19 projects: 12 for the two route checks (2 families, 2 checks, 3 sizes), 2 for the
// extinguishers, 1 each for the construction and the garage, and 3 for the warehouse.
QList<FailingProject> AllFailingProjects()
{
    using C = FailingProject::Check;
    QList<FailingProject> out;
    for (int family : {2, 4})
        for (C check : {C::RouteTooLong, C::RouteTooNarrow})
            for (int s = 1; s <= 3; ++s)
                out.append({check, family, s});
    for (int family : {2, 4})
        out.append({C::FewExtinguishers, family, 1});
    out.append({C::ConstructionBelow, 2, 1});
    out.append({C::GarageOverPlaces, 4, 1});
    for (int s = 1; s <= 3; ++s)
        out.append({C::WarehouseRoute, 4, s});
    return out;
}

// Extinguishers and constructions are not among these, so those two checks are covered only by a
// run over AllFailingProjects.
QList<FailingProject> SampleFailingProjects()
{
    using C = FailingProject::Check;
    return {
        {C::RouteTooLong, 2, 3},   // the total row of a route that fails
        {C::RouteTooNarrow, 4, 2}, // a section too narrow under a route's row
        {C::GarageOverPlaces, 4, 1},
        {C::WarehouseRoute, 4, 1},
    };
}
