#include "ReportStructSource.h"

#include "NativeFormat.h"
#include "RichDocument.h"
#include "TemplateSource.h"

#include <QHash>
#include <QUuid>

namespace {

// Our own namespace for the GUIDs derived from chapter names.
const QUuid kNamespace(QStringLiteral("{6A0E3B52-8C1F-4E0B-9D55-3F2C7A9B1E40}"));

QString guidOf(const QString &kind, const QString &name)
{
    return QUuid::createUuidV5(kNamespace, kind + u'/' + name).toString(QUuid::WithBraces).toUpper();
}

QHash<QString, QString> keysOf(const QString &text)
{
    QHash<QString, QString> keys;
    for (const QString &kv : text.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = kv.indexOf(u'=');
        if (eq > 0)
            keys.insert(kv.left(eq).trimmed(), kv.mid(eq + 1).trimmed());
    }
    return keys;
}

struct Chapter
{
    int line = 0;
    QHash<QString, QString> keys;
    QStringList body;
};

QString sqlText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Bool)
        return QString::number(v.toInt());
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("CAST('%1' AS BLOB)").arg(QString::fromUtf8(v.toByteArray()).replace(u'\'', QStringLiteral("''")));
    return u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace

bool HasChapters(const QString &source)
{
    for (const QString &l : source.split(u'\n'))
        if (l.trimmed().startsWith(QLatin1String(".chapter ")))
            return true;
    return false;
}

bool ParseReportStructSource(const QString &source, tReportStructSource &out, QString *error)
{
    const QStringList lines = source.split(u'\n');
    QStringList outside, definitions;
    QList<Chapter> chapters;
    bool inBody = true;
    for (int i = 0; i < lines.size(); ++i) {
        QString l = lines[i];
        if (l.endsWith(u'\r'))
            l.chop(1);
        const QString t = l.trimmed();
        if (t.startsWith(QLatin1String(".section ")) || t.startsWith(QLatin1String(".var ")))
            definitions << l;
        if (t.startsWith(QLatin1String(".part "))) {
            inBody = t.mid(6).trimmed() == u"body";
            if (!chapters.isEmpty() && inBody)
                continue;
        }
        if (t.startsWith(QLatin1String(".chapter "))) {
            if (!inBody) {
                if (error)
                    *error = QStringLiteral("Řádek %1: oddíl mimo tělo šablony").arg(i + 1);
                return false;
            }
            Chapter c;
            c.line = i + 1;
            c.keys = keysOf(t.mid(9));
            if (c.keys.value(QStringLiteral("Jmeno")).isEmpty()) {
                if (error)
                    *error = QStringLiteral("Řádek %1: oddíl bez jména").arg(i + 1);
                return false;
            }
            chapters << c;
        } else if (inBody && !chapters.isEmpty()) {
            chapters.last().body << l;
        } else {
            outside << l;
        }
    }

    RichDocument intro;
    if (!BuildTemplateSource(intro, outside.join(u'\n'), error))
        return false;
    tReportStructSource r;
    r.intro = NativeFormat::Save(intro);
    r.structure.columns = ReportStructColumns();

    QList<int> lastAtLevel;          // row index of the last chapter of each level
    QList<int> childCount{0};        // children so far under the last chapter of each level
    QStringList numbers;
    for (const Chapter &c : chapters) {
        const auto key = [&](const char *k, const QString &d = QString()) {
            return c.keys.value(QLatin1String(k), d);
        };
        const auto num = [&](const char *k, int d) {
            bool ok = false;
            const int v = c.keys.value(QLatin1String(k)).toInt(&ok);
            return ok ? v : d;
        };
        const int level = num("Level", 0);
        if (level < 0 || level > lastAtLevel.size()) {
            if (error)
                *error = QStringLiteral("Řádek %1: oddíl bez nadřazeného oddílu").arg(c.line);
            return false;
        }
        QString text;
        bool hasText = false;
        for (const QString &b : c.body)
            if (!b.trimmed().isEmpty() && !b.trimmed().startsWith(u';'))
                hasText = true;
        const int typ = num("Typ", hasText ? 2 : 0);
        QByteArray fragment;
        if (hasText) {
            RichDocument doc;
            QString e;
            if (!BuildTemplateSource(doc, (definitions + c.body).join(u'\n'), &e)) {
                if (error)
                    *error = QStringLiteral("Oddíl z řádku %1: %2").arg(c.line).arg(e);
                return false;
            }
            fragment = NativeFormat::SaveFragment(doc);
        }
        const QString jmeno = key("Jmeno");
        lastAtLevel.resize(level);
        childCount.resize(level + 1);
        numbers.resize(level);
        const int poradi = ++childCount[level];
        numbers << QString::number(poradi);
        const int id = r.structure.rowCount() + 1;
        QString definice;
        if (typ == 2) {
            tReportDefineRow d;
            d.guid = guidOf(QStringLiteral("ReportDefine"), jmeno);
            d.nazev = jmeno;
            d.popis = key("Popis");
            d.definice = fragment;
            d.ikona = num("Ikona", 2);
            r.defines << d;
            definice = d.guid;
        }
        const QVariant none;
        const auto orNull = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        QVariantList row{
            id,
            level == 0 ? none : QVariant(lastAtLevel[level - 1] + 1),
            poradi,
            jmeno,
            key("Nadpis", jmeno),
            num("TiskNadpisu", 1) != 0,
            typ == 3 ? QVariant(fragment) : none,
            orNull(definice),
            true,
            num("TisknoutPrazdne", 0) != 0,
            orNull(key("Editor")),
            orNull(key("OldEditor")),
            guidOf(QStringLiteral("ReportStruct"), jmeno),
            numbers.join(u'.'),
            none,
            level,
            id,
            key("Styl", QStringLiteral("Nadpis 1")),
            typ,
            num("NewPage", 0) != 0,
            num("Ikona", typ == 2 ? 2 : typ),
            num("StavebniObjekt", 1) != 0,
            num("TypStavby", -1),
            num("TypObjektu", -1),
            num("TypVystupu", -1),
            num("StupenDokumentace", -1),
        };
        r.structure.rows << row;
        lastAtLevel << id - 1;
        childCount << 0;
    }
    out = std::move(r);
    return true;
}

QString ReportDefineSql(const tReportStructSource &source)
{
    QString sql = QStringLiteral(
        "-- The predefined chapter texts and the chapters of the shipped report\n"
        "-- template. Made by vdtemplate from \"Velodan Office.vdts\"; do not edit.\n");
    for (const tReportDefineRow &d : source.defines) {
        sql += QStringLiteral("DELETE FROM ReportDefine WHERE GUID = %1;\n").arg(sqlText(d.guid));
        sql += QStringLiteral("INSERT INTO ReportDefine (GUID, Nazev, Popis, Definice, Ikona) VALUES (%1, %2, %3, %4, %5);\n")
                   .arg(sqlText(d.guid), sqlText(d.nazev), sqlText(d.popis.isEmpty() ? QVariant() : QVariant(d.popis)),
                        sqlText(d.definice), QString::number(d.ikona));
    }
    QStringList names;
    for (const tStructColumn &c : source.structure.columns)
        names << u'[' + c.name + u']';
    QStringList rows;
    for (const QVariantList &row : source.structure.rows) {
        QStringList values;
        for (const QVariant &v : row)
            values << sqlText(v);
        rows << u'(' + values.join(QStringLiteral(", ")) + u')';
    }
    if (!rows.isEmpty())
        sql += QStringLiteral("INSERT INTO ReportStruct (%1)\nSELECT * FROM (VALUES\n%2)\n"
                              "WHERE NOT EXISTS (SELECT 1 FROM ReportStruct);\n")
                   .arg(names.join(QStringLiteral(", ")), rows.join(QStringLiteral(",\n")));
    return sql;
}

tTemplateBuildInput BuildInputOf(const tReportStructSource &source, const tReportInfo &info)
{
    tTemplateBuildInput in;
    in.structure = source.structure;
    in.uvod = source.intro;
    const QList<tReportDefineRow> defines = source.defines;
    in.defineText = [defines](const QString &guid) {
        for (const tReportDefineRow &d : defines)
            if (d.guid.compare(guid, Qt::CaseInsensitive) == 0)
                return d.definice;
        return QByteArray();
    };
    in.info = info;
    return in;
}
