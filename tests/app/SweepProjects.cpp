#include "SweepProjects.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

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
    const qsizetype end = text.indexOf(QStringLiteral("\n["), at + 1);
    return text.mid(at, end < 0 ? -1 : end - at + 1);
}

QString setValue(QString section, const QString &key, const QString &value)
{
    const QRegularExpression line(QStringLiteral("^%1=.*$").arg(QRegularExpression::escape(key)),
                                  QRegularExpression::MultilineOption);
    if (section.contains(line))
        return section.replace(line, key + u'=' + value);
    return section;
}

const QString kRoom1 = QStringLiteral("{A0000000-0000-4000-8000-000000000001}");
const QString kCompartment1 = QStringLiteral("{B0000000-0000-4000-8000-000000000001}");

QString roomId(int compartment, int room)
{
    return QStringLiteral("{A0000000-0000-4000-8000-%1}").arg(compartment * 1000 + room, 12, 10, QLatin1Char('0'));
}

QString compartmentId(int compartment)
{
    return QStringLiteral("{B0000000-0000-4000-8000-%1}").arg(compartment, 12, 10, QLatin1Char('0'));
}

// A compartment after ČSN 73 0802 that has no rooms yet.
QString emptyCompartment(const QString &id)
{
    QString s = section(fixture(QStringLiteral("vdcalc/02/kancelar.vdn")), QStringLiteral("[\\Úsek\\") + kCompartment1);
    s.replace(kCompartment1, id);
    s = setValue(s, QStringLiteral("Name"), QStringLiteral("Sklad bez místností"));
    s = setValue(s, QStringLiteral("Místnosti"), {});
    return setValue(s, QStringLiteral("PocetMistnosti"), QStringLiteral("0"));
}

QString objectSection(const QStringList &rooms, const QStringList &compartments)
{
    return QStringLiteral("[\\Desktop\\]\nverze=5\nverze.type=2\n[\\Objekt\\]\nMístnosti=%1\nMístnosti.type=3\n"
                          "Místnost=0\nMístnost.type=2\nÚseky=%2\nÚseky.type=3\nÚsek=0\nÚsek.type=2\n")
        .arg(rooms.join(u','), compartments.join(u','));
}

} // namespace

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
        t.replace(QStringLiteral("Úseky=") + kCompartment1 + u'\n',
                  QStringLiteral("Úseky=") + kCompartment1 + u',' + second + u'\n');
        if (!t.endsWith(u'\n'))
            t += u'\n';
        return t + emptyCompartment(second);
    }
    const bool offices = kind == Kind::Offices;
    const QString source = fixture(offices ? QStringLiteral("vdcalc/02/kancelar.vdn") : QStringLiteral("vdcalc/04/vyroba.vdn"));
    const QString room = section(source, QStringLiteral("[\\Místnost\\") + kRoom1);
    const QString usek = section(source, QStringLiteral("[\\Úsek\\") + kCompartment1);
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
            body += setValue(QString(room).replace(kRoom1, id), QStringLiteral("Name"), name);
        }
        allRooms << ids;
        const QString id = compartmentId(c);
        allCompartments << id;
        QString u = QString(usek).replace(kCompartment1, id);
        u = setValue(u, QStringLiteral("Name"), offices ? QStringLiteral("Kanceláře %1").arg(c) : QStringLiteral("Výroba %1").arg(c));
        u = setValue(u, QStringLiteral("Místnosti"), ids.join(u','));
        u = setValue(u, QStringLiteral("PocetMistnosti"), QString::number(rooms));
        body += u;
    }
    if (uncomputable) {
        const QString id = compartmentId(compartments + 1);
        allCompartments << id;
        body += emptyCompartment(id);
    }
    return objectSection(allRooms, allCompartments) + body;
}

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
    const QString text = project.text();
    if (text.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QString file = QDir(folder).filePath(project.fileName());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("\xEF\xBB\xBF" + QString(text).replace(u'\n', QStringLiteral("\r\n")).toUtf8());
    return file;
}
