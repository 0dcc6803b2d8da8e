/*
 * Turns JSON descriptions of a window's controls into a flat, ordered list of control specs and
 * checks that list. Loading goes from the resource bytes through parsing, then the included page
 * tables, then an optional overlay that changes or adds controls by name. The order of the list
 * carries meaning: a container comes before what lies in it, and both the overlay step and the
 * check rely on this. Loading stops with an exception at a broken table, while the check is a
 * separate call that gathers its findings as messages.
 */
#include "ControlTable.h"

#include "Errors.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// Kinds are compared exactly, letter case included. A new kind has to be added here too, or
// CheckControlTable reports each control that uses it.
const QSet<QString> &knownKinds()
{
    static const QSet<QString> kinds{
        QStringLiteral("page-set"), QStringLiteral("page"),     QStringLiteral("panel"),
        QStringLiteral("group"),    QStringLiteral("scroll"),   QStringLiteral("text"),
        QStringLiteral("int"),      QStringLiteral("float"),    QStringLiteral("check"),
        QStringLiteral("radio"),    QStringLiteral("radiogroup"), QStringLiteral("combo"),
        QStringLiteral("label"),    QStringLiteral("list"),     QStringLiteral("button"),
        QStringLiteral("result"),   QStringLiteral("row"),      QStringLiteral("grid"),
        QStringLiteral("hsplit"),   QStringLiteral("vsplit"),   QStringLiteral("hintcombo")};
    return kinds;
}

// Accepts a single text as a list of one. An array element that is not a text becomes an empty
// string instead of being dropped, so the later elements keep their positions.
QStringList stringList(const QJsonValue &v)
{
    QStringList r;
    if (v.isString())
        r << v.toString();
    for (const QJsonValue &x : v.toArray())
        r << x.toString();
    return r;
}

// Copies into Spec the fields the object gives; the others stay.
void applyFields(ControlSpec &s, const QJsonObject &o)
{
    auto str = [&](const char *key, QString &field) {
        // The test is for presence, not for content, so an overlay can clear a field by giving "".
        // Going through QVariant lets numbers and booleans stand for text: "default": 5 is stored
        // as "5".
        if (o.contains(QLatin1String(key)))
            field = o.value(QLatin1String(key)).toVariant().toString();
    };
    str("name", s.name);
    str("kind", s.kind);
    str("container", s.container);
    str("caption", s.caption);
    str("default", s.def);
    str("check", s.check);
    str("hint", s.hint);
    str("handler", s.handler);
    str("onCheck", s.checkHandler);
    str("onButton", s.buttonHandler);
    // A given list replaces the earlier one as a whole; nothing is merged.
    if (o.contains(QLatin1String("labels")))
        s.labels = stringList(o.value(QLatin1String("labels")));
    if (o.contains(QLatin1String("items")))
        s.items = stringList(o.value(QLatin1String("items")));
    // Never below 1: both 0 and a value that is not a whole number end up as 1.
    if (o.contains(QLatin1String("columns")))
        s.columns = qMax(1, o.value(QLatin1String("columns")).toInt(1));
    if (o.contains(QLatin1String("decimals")))
        s.decimals = o.value(QLatin1String("decimals")).toInt(-1);
    if (o.contains(QLatin1String("step")))
        s.step = o.value(QLatin1String("step")).toDouble();
    if (o.contains(QLatin1String("min")))
        s.min = o.value(QLatin1String("min")).toDouble();
    if (o.contains(QLatin1String("max")))
        s.max = o.value(QLatin1String("max")).toDouble();
    if (o.contains(QLatin1String("tag")))
        s.tag = o.value(QLatin1String("tag")).toInt();
    if (o.contains(QLatin1String("readOnly")))
        s.readOnly = o.value(QLatin1String("readOnly")).toBool();
    if (o.contains(QLatin1String("hidden")))
        s.hidden = o.value(QLatin1String("hidden")).toBool();
    if (o.contains(QLatin1String("button")))
        s.button = o.value(QLatin1String("button")).toBool();
}

QJsonObject parseObject(const QByteArray &json, const QString &source)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    // A valid document whose top level is an array is refused as well, since the callers look up
    // fields by name.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw Exception(QStringLiteral("Tabulka ovládacích prvků \"%1\" je chybná: %2 (znak %3)")
                            .arg(source, err.errorString())
                            .arg(err.offset));
    return doc.object();
}

} // namespace

// Exact, case-sensitive search that returns the first match, or -1 when there is none.
int ControlTable::indexOf(const QString &name) const
{
    for (int i = 0; i < controls.size(); ++i)
        if (controls[i].name == name)
            return i;
    return -1;
}

// The pointer leads into the controls list, so it must not be kept across a change to that list.
// It is null for an unknown name.
const ControlSpec *ControlTable::find(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &controls[i];
}

// Each handler name appears once, in the order of first use.
QStringList ControlTable::handlers() const
{
    QStringList r;
    for (const ControlSpec &c : controls)
        for (const QString &h : c.allHandlers())
            if (!r.contains(h))
                r << h;
    return r;
}

QStringList ControlSpec::allHandlers() const
{
    QStringList r;
    for (const QString &h : {handler, checkHandler, buttonHandler})
        if (!h.isEmpty())
            r << h;
    return r;
}

// Only the missing window name and broken JSON are fatal here. Includes are merely noted for
// ResolveIncludes, and controls are taken over unchecked.
ControlTable ParseControlTable(const QByteArray &json, const QString &source)
{
    const QJsonObject root = parseObject(json, source);
    ControlTable t;
    t.window = root.value(QLatin1String("window")).toString();
    t.base = root.value(QLatin1String("base")).toString();
    if (t.window.isEmpty())
        throw Exception(QStringLiteral("Tabulka ovládacích prvků \"%1\" nemá jméno okna").arg(source));
    t.includes = stringList(root.value(QLatin1String("include")));
    for (const QJsonValue &v : root.value(QLatin1String("controls")).toArray()) {
        ControlSpec s;
        applyFields(s, v.toObject());
        s.source = source;
        t.controls << s;
    }
    return t;
}

void ResolveIncludes(ControlTable &table, const std::function<QByteArray(const QString &)> &read)
{
    // The names move out of the table first, so a second call finds nothing to include and cannot
    // add the same controls twice.
    const QStringList names = table.includes;
    table.includes.clear();
    for (const QString &name : names) {
        const ControlTable page = ParseControlTable(read(name), name);
        if (page.window != table.window)
            throw Exception(QStringLiteral("Tabulka ovládacích prvků \"%1\" patří oknu \"%2\", ne \"%3\"")
                                .arg(name, page.window, table.window));
        // Includes go one level deep only, which also rules out tables that include each other in
        // a circle.
        if (!page.includes.isEmpty())
            throw Exception(QStringLiteral("Tabulka ovládacích prvků \"%1\" nesmí vkládat další tabulky").arg(name));
        // Included controls follow the table's own, so they can lie in containers that the main
        // table declares.
        table.controls += page.controls;
    }
}

ControlTable ApplyOverlay(const ControlTable &base, const ControlTable &overlay, const QByteArray &overlayJson)
{
    ControlTable r = base;
    r.window = overlay.window;
    r.base = base.window;
    // The raw JSON is needed because a parsed ControlSpec no longer shows which fields were given
    // and which merely hold their defaults.
    const QJsonArray raw = QJsonDocument::fromJson(overlayJson).object().value(QLatin1String("controls")).toArray();
    for (const QJsonValue &v : raw) {
        const QJsonObject o = v.toObject();
        const QString name = o.value(QLatin1String("name")).toString();
        const int at = r.indexOf(name);
        if (at >= 0) {
            // The control keeps its place in the list and its source, even when the overlay gives
            // it another container.
            applyFields(r.controls[at], o);
            continue;
        }
        ControlSpec s;
        applyFields(s, o);
        s.source = overlay.window;
        // Behind the last control that sits (directly or deeper) in its
        // container, so the order stays containers first.
        int insertAt = r.controls.size();
        if (!s.container.isEmpty()) {
            QSet<QString> inside{s.container};
            int last = r.indexOf(s.container);
            // One forward pass finds deeper levels too, because a nested container precedes its
            // contents. With A, B in A, C in B, D at the top level, a new control for A moves last
            // from 0 to 2 and is inserted at 3, before D.
            for (int i = last + 1; i < r.controls.size(); ++i)
                if (inside.contains(r.controls[i].container)) {
                    inside.insert(r.controls[i].name);
                    last = i;
                }
            if (last >= 0)
                insertAt = last + 1;
        }
        r.controls.insert(insertAt, s);
    }
    return r;
}

QStringList CheckControlTable(const ControlTable &table, const std::function<bool(const QString &)> &hasHandler)
{
    QStringList errors;
    QSet<QString> seen;
    QHash<QString, QString> kinds;
    for (const ControlSpec &c : table.controls) {
        if (c.name.isEmpty())
            errors << QStringLiteral("%1: prvek bez jména").arg(table.window);
        else if (seen.contains(c.name)) {
            // Across page tables the message names both files.
            const ControlSpec *first = table.find(c.name);
            if (first && first->source != c.source)
                errors << QStringLiteral("%1: prvek \"%2\" je uveden dvakrát (%3, %4)")
                              .arg(table.window, c.name, first->source, c.source);
            else
                errors << QStringLiteral("%1: prvek \"%2\" je uveden dvakrát").arg(table.window, c.name);
        }
        if (!knownKinds().contains(c.kind))
            errors << QStringLiteral("%1: prvek \"%2\" má neznámý druh \"%3\"").arg(table.window, c.name, c.kind);
        // Only earlier controls are in seen, so a container listed later, or a control naming
        // itself, counts as unknown. A page with no container at all falls through to the next
        // test and is reported there.
        if (!c.container.isEmpty() && !seen.contains(c.container))
            errors << QStringLiteral("%1: prvek \"%2\" leží v neznámém kontejneru \"%3\"")
                          .arg(table.window, c.name, c.container);
        else if (c.kind == QLatin1String("page") && kinds.value(c.container) != QLatin1String("page-set"))
            errors << QStringLiteral("%1: stránka \"%2\" neleží v sadě stránek").arg(table.window, c.name);
        for (const QString &h : c.allHandlers())
            if (!hasHandler(h))
                errors << QStringLiteral("%1: prvek \"%2\" odkazuje na neznámou obsluhu \"%3\"")
                              .arg(table.window, c.name, h);
        // Recorded only after the checks, so that a control is not taken for its own duplicate.
        seen.insert(c.name);
        kinds.insert(c.name, c.kind);
    }
    return errors;
}

ControlTable LoadControlTable(const QString &name, const QString &overlay)
{
    auto read = [](const QString &n) {
        QFile f(QStringLiteral(":/vypocet/%1.json").arg(n));
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Tabulka ovládacích prvků \"%1\" nebyla nalezena").arg(n));
        return f.readAll();
    };
    const QByteArray baseJson = read(name);
    ControlTable t = ParseControlTable(baseJson, name);
    // Includes are resolved before the overlay is applied, so an overlay can also change controls
    // that come from page tables.
    ResolveIncludes(t, read);
    if (overlay.isEmpty())
        return t;
    const QByteArray overJson = read(overlay);
    // ParseControlTable throws on broken overlay JSON before ApplyOverlay reads the same bytes
    // again without checking for errors.
    return ApplyOverlay(t, ParseControlTable(overJson, overlay), overJson);
}
