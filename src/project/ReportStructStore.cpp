/*
 * Keeps the report's chapters as rows of ReportStruct and works on their order in a tree held in
 * memory. Load turns rows into two maps, children by chapter and parent by chapter, which every
 * move must change together. Moves touch only the maps; Assign derives the numbers from them and
 * Renumber writes these back to the rows. Template files take the same path: loading one replaces
 * the rows in a transaction, building one renumbers first and then packs the rows. ReportVersion
 * links the two, set by a load and raised by a build.
 */
#include "ReportStructStore.h"

#include "Errors.h"
#include "Functions.h"
#include "NativeFormat.h"
#include "RichDocument.h"
#include "StyleChoice.h"
#include "T_EditorFiles.h"
#include "TemplateFormat.h"
#include "Tdm.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>

#include <QSysInfo>

#include <algorithm>
#include <tuple>

#include <pwd.h>
#include <unistd.h>

namespace {

// Column names go into statements as identifiers; only the table's own
// columns are accepted.
QString checkedColumn(const QString &column, const QStringList &allowed)
{
    // The spelling returned is the list's, not the caller's: "nazev" gives "Nazev", so only text
    // from the list gets between the brackets of a statement.
    for (const QString &c : allowed)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    throw Exception(QStringLiteral("Neznámý sloupec „%1“.").arg(column));
}

QStringList structColumnNames()
{
    QStringList names;
    for (const tStructColumn &c : ReportStructColumns())
        names << c.name;
    return names;
}

const QStringList &defineColumnNames()
{
    static const QStringList names{QStringLiteral("GUID"), QStringLiteral("Nazev"), QStringLiteral("Popis"),
                                   QStringLiteral("Definice"), QStringLiteral("Ikona")};
    return names;
}

// NULL reads as 0, the number of the root: a row without Parent is a top chapter, and a row
// without ID is skipped by Load.
int intOf(const QVariant &v) { return v.isNull() ? 0 : v.toInt(); }

} // namespace

// ------------------------------------------------------------ tree

void tChapterTree::Load(const tStructTable &table)
{
    m_children.clear();
    m_parent.clear();
    struct Row
    {
        int id, parent, poradi, idx;
    };
    QList<Row> rows;
    // All IDs are gathered before any parent is looked up, because a child's row may come before
    // its parent's.
    QSet<int> ids;
    for (int r = 0; r < table.rowCount(); ++r) {
        const int id = intOf(table.value(r, QStringLiteral("ID")));
        // A damaged structure may give two chapters one ID: the first is
        // the chapter, a second would make the tree a loop.
        if (id == 0 || ids.contains(id))
            continue;
        ids.insert(id);
        rows.append({id, intOf(table.value(r, QStringLiteral("Parent"))), intOf(table.value(r, QStringLiteral("Poradi"))),
                     intOf(table.value(r, QStringLiteral("Idx")))});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        // Poradi decides first, so a chapter stored with 1000 follows siblings numbered 1, 2 and
        // 3. Equal numbers fall to Idx and then to ID, which is unique here, so the order does not
        // depend on that of the rows.
        return std::tie(a.poradi, a.idx, a.id) < std::tie(b.poradi, b.idx, b.id);
    });
    for (const Row &r : rows) {
        // A parent that is missing, or the chapter itself, puts it on the top level.
        const int parent = ids.contains(r.parent) && r.parent != r.id ? r.parent : 0;
        // Top chapters get an entry too, with the value 0, because Contains asks this map alone.
        m_parent.insert(r.id, parent);
        m_children[parent].append(r.id);
    }
    // A cycle of parents would hide its chapters from every walk: such
    // chapters go to the top level.
    const QList<int> reached = PreOrder();
    const QSet<int> seen(reached.begin(), reached.end());
    for (const Row &r : rows)
        if (!seen.contains(r.id)) {
            // With 5 under 6 and 6 under 5, neither is reached from 0, so both end up last on the
            // top level. A chapter hanging below such a loop is not reached either and moves there
            // with them.
            m_children[m_parent.value(r.id)].removeOne(r.id);
            m_parent[r.id] = 0;
            m_children[0].append(r.id);
        }
    // This comes after the loops are broken, because it descends from the root and would not reach
    // the chapters in them.
    limitDepth();
}

void tChapterTree::limitDepth()
{
    // Chapters below the deepest level a tree shows become the last
    // sub-chapters of their ancestor on that level: a structure from outside
    // may nest as deep as it has rows, and every walk, number and tree of
    // the structure grows with the depth.
    m_flattened = false;
    QList<std::pair<int, int>> pending{{0, 0}};   // (node, its level; 0 the root, 1 the top chapters)
    while (!pending.isEmpty()) {
        const auto [node, level] = pending.takeLast();
        // Were the limit 3, nodes of levels 0 and 1 would only pass their children on, and a node
        // of level 2 would gather everything below it as children on level 3.
        if (level < kMaxChapterDepth - 1) {
            for (int c : m_children.value(node))
                pending.append({c, level + 1});
            continue;
        }
        // node's children are on the deepest level: its descendants become
        // its children.
        const QList<int> children = m_children.value(node);
        // The list is stacked backwards so that takeLast gives the first child first; flat thus
        // keeps the pre-order the chapters had.
        QList<int> stack(children.crbegin(), children.crend());
        QList<int> flat;
        while (!stack.isEmpty()) {
            const int c = stack.takeLast();
            flat << c;
            // Taking the list out leaves c without children, so no chapter stands in two lists
            // once flat is stored.
            const QList<int> grand = m_children.take(c);
            for (auto it = grand.crbegin(); it != grand.crend(); ++it)
                stack.append(*it);
        }
        // The sizes differ only if some child had children of its own; otherwise the node is left
        // as it was.
        if (flat.size() != m_children.value(node).size()) {
            m_flattened = true;
            for (int c : flat)
                m_parent[c] = node;
            m_children[node] = flat;
        }
    }
}

int tChapterTree::Level(int id) const
{
    // Counts the ancestors, so a top chapter has level 0, and so has an unknown id. The bound on
    // level ends the climb should the parents ever form a loop.
    int level = 0;
    for (int p = ParentOf(id); p != 0 && level <= m_parent.size(); p = ParentOf(p))
        ++level;
    return level;
}

template<typename Enter, typename Leave>
void tChapterTree::walk(int from, Enter &&enter, Leave &&leave) const
{
    // A walk with its own stack: a structure from outside may nest its
    // chapters as deep as it has rows. Each chapter is visited once, also
    // should a damaged order repeat it; knowing each chapter's place among
    // its siblings and its depth on the way saves looking them up, which
    // would take the square of a long structure's size.
    QSet<int> seen{from};
    QList<std::pair<int, int>> stack{{from, 0}};   // (node, next child index)
    while (!stack.isEmpty()) {
        const int node = stack.last().first;
        const auto found = m_children.constFind(node);
        const int next = stack.last().second;
        // A node with no list, or with its list used up, is finished. It is left only now, after
        // all its sub-chapters, and the starting node is never reported.
        if (found == m_children.cend() || next >= found->size()) {
            stack.removeLast();
            if (node != from)
                leave(node);
            continue;
        }
        // The index moves on before the child is examined; otherwise a child already seen would be
        // met again without end.
        ++stack.last().second;
        const int c = found->at(next);
        if (seen.contains(c))
            continue;
        seen.insert(c);
        // The stack holds the starting node and the ancestors passed on the way, so its direct
        // children, met at size 1, get level 0. The level is relative to the start, not to the
        // root.
        enter(c, node, next + 1, int(stack.size()) - 1);
        stack.append({c, 0});
    }
}

QList<int> tChapterTree::Descendants(int id) const
{
    QList<int> out;
    // Collecting on leave puts sub-chapters before their chapter. The id itself is not in the
    // result, so callers handle it separately.
    walk(id, [](int, int, int, int) {}, [&out](int node) { out << node; });
    return out;
}

QList<int> tChapterTree::PreOrder() const
{
    QList<int> out;
    walk(0, [&out](int id, int, int, int) { out << id; }, [](int) {});
    return out;
}

QHash<int, tChapterTree::Place> tChapterTree::Assign() const
{
    QHash<int, Place> out;
    // Pre-order guarantees that the parent's place is already in out, so its number can be
    // extended: the first child of "2.3" becomes "2.3.1". The size of out before the insertion
    // gives the running position, from 1.
    walk(0, [&out](int id, int parent, int poradi, int level) {
        Place p;
        p.parent = parent;
        p.poradi = poradi;
        p.level = level;
        p.idx = int(out.size()) + 1;
        p.oddil = parent == 0 ? QString::number(poradi) : out.value(parent).oddil + u'.' + QString::number(poradi);
        out.insert(id, p);
    }, [](int) {});
    return out;
}

bool tChapterTree::CanMoveUp(int id) const
{
    return Contains(id) && m_children.value(ParentOf(id)).indexOf(id) > 0;
}

bool tChapterTree::CanMoveDown(int id) const
{
    // An unknown id has index -1, which could pass the comparison with the last index below, so it
    // is refused first.
    if (!Contains(id))
        return false;
    const QList<int> s = m_children.value(ParentOf(id));
    return s.indexOf(id) < s.size() - 1;
}

bool tChapterTree::Outdent(int id)
{
    if (!CanOutdent(id))
        return false;
    const int parent = ParentOf(id);
    const int grand = ParentOf(parent);
    // siblings finds the list through m_parent, so the chapter must leave its old list before its
    // parent is changed.
    siblings(id).removeOne(id);
    QList<int> &target = m_children[grand];
    // With 1 and 2 on the top level and 5 under 1, moving 5 out gives 1, 5, 2.
    target.insert(target.indexOf(parent) + 1, id);
    m_parent[id] = grand;
    return true;
}

bool tChapterTree::Indent(int id)
{
    if (!CanIndent(id))
        return false;
    QList<int> &s = siblings(id);
    const qsizetype at = s.indexOf(id);
    // Among 4, 7, 9, chapter 7 goes under 4, while 4, being first, goes under 7. CanIndent has
    // made sure that one of the two neighbours exists.
    const int newParent = at > 0 ? s[at - 1] : s[at + 1];
    // The reference s is not used after this: the next line may add an entry to the hash, which
    // can move the lists.
    s.removeAt(at);
    m_children[newParent].append(id);
    m_parent[id] = newParent;
    return true;
}

QList<int> tChapterTree::sortedForMove(const QList<int> &ids) const
{
    QList<int> sorted;
    // Unknown chapters are dropped, and so are repeated ones, which would otherwise be moved two
    // places instead of one.
    for (int id : ids)
        if (Contains(id) && !sorted.contains(id))
            sorted << id;
    std::stable_sort(sorted.begin(), sorted.end(), [this](int a, int b) {
        const auto pos = [this](int x) { return m_children.value(ParentOf(x)).indexOf(x); };
        return std::pair(Level(a), pos(a)) < std::pair(Level(b), pos(b));
    });
    return sorted;
}

void tChapterTree::MoveUp(const QList<int> &ids)
{
    // Front to back, a group keeps its order: moving 2 and 3 in 1, 2, 3 gives 2, 1, 3 and then 2,
    // 3, 1. CanMoveUp is asked at each step because earlier swaps change the positions.
    for (int id : sortedForMove(ids))
        if (CanMoveUp(id)) {
            QList<int> &s = siblings(id);
            const qsizetype at = s.indexOf(id);
            s.swapItemsAt(at, at - 1);
        }
}

void tChapterTree::MoveDown(const QList<int> &ids)
{
    QList<int> sorted = sortedForMove(ids);
    // From the back, moving 1 and 2 in 1, 2, 3 gives 1, 3, 2 and then 3, 1, 2. From the front, the
    // second swap would undo the first.
    std::reverse(sorted.begin(), sorted.end());
    for (int id : sorted)
        if (CanMoveDown(id)) {
            QList<int> &s = siblings(id);
            const qsizetype at = s.indexOf(id);
            s.swapItemsAt(at, at + 1);
        }
}

void tChapterTree::Add(int id, int parent)
{
    // Contains(0) is false, so the root passes through here too and stays 0.
    if (!Contains(parent))
        parent = 0;
    m_parent.insert(id, parent);
    m_children[parent].append(id);
}

void tChapterTree::Remove(int id)
{
    if (!Contains(id))
        return;
    // Descendants returns a finished list, so the maps can be changed while it is gone through.
    for (int d : Descendants(id)) {
        m_children.remove(d);
        m_parent.remove(d);
    }
    // This needs the chapter's entry in m_parent, so it comes before the entry is removed.
    siblings(id).removeOne(id);
    m_children.remove(id);
    m_parent.remove(id);
}

void tChapterTree::Drop(const QList<int> &ids, int target)
{
    for (int id : ids) {
        if (!Contains(id) || id == target)
            continue;
        // A chapter cannot go below itself.
        bool below = false;
        // The climb does not run for target 0, so a drop on the root is accepted and puts the
        // chapters last on the top level.
        for (int p = target; p != 0; p = ParentOf(p))
            below = below || p == id;
        if (below)
            continue;
        siblings(id).removeOne(id);
        m_parent[id] = Contains(target) ? target : 0;
        m_children[m_parent[id]].append(id);
    }
}

void tChapterTree::DropBeside(const QList<int> &ids, int target, bool after)
{
    if (!Contains(target))
        return;
    for (int id : ids) {
        if (!CanDrop({id}, target))
            continue;
        siblings(id).removeOne(id);
        const int parent = ParentOf(target);
        // The target's place is looked up after the removal, which may have shifted it: dropping 1
        // after 3 in 1, 2, 3 leaves 2, 3 and then gives 2, 3, 1.
        QList<int> &s = m_children[parent];
        m_parent[id] = parent;
        // Each one goes after those dropped before it.
        s.insert(s.indexOf(target) + (after ? 1 : 0), id);
        // 7 and 8 dropped after 2 give 2, 7, 8 because 8 is placed after 7. Dropped before 2, each
        // goes directly in front of it, which keeps their order without this step.
        if (after)
            target = id;
    }
}

bool tChapterTree::CanDrop(const QList<int> &ids, int target) const
{
    if (!Contains(target))
        return false;
    // The climb starts at the target itself, so one loop covers both a target among ids and a
    // target below one of them.
    for (int p = target; p != 0; p = ParentOf(p))
        if (ids.contains(p))
            return false;
    return true;
}

QList<int> tChapterTree::DropRoots(const QList<int> &ids) const
{
    QList<int> roots;
    // Walking the tree rather than ids gives tree order and counts a repeated id once. If chapter
    // 1 and its child 4 are both dropped, only 1 is returned.
    for (int id : PreOrder()) {
        if (!ids.contains(id))
            continue;
        bool carried = false;
        for (int p = ParentOf(id); p != 0 && !carried; p = ParentOf(p))
            carried = ids.contains(p);
        if (!carried)
            roots << id;
    }
    return roots;
}

// ------------------------------------------------------------ store

tReportStructStore::tReportStructStore(Tdm &dm) : m_dm(dm) {}

tStructTable tReportStructStore::LoadStructure() const
{
    tStructTable t;
    // The columns come from the database itself, in their declared order, and each row's values
    // below are stored in that same order.
    QSqlQuery info = m_dm.OpenQuery(QStringLiteral("SELECT name, type FROM pragma_table_info('ReportStruct') ORDER BY cid"));
    while (info.next()) {
        tStructColumn c;
        c.name = info.value(0).toString();
        c.type = StructTypeOfSql(info.value(1).toString(), &c.size);
        t.columns << c;
    }
    QSqlQuery q = m_dm.OpenQuery(QStringLiteral("SELECT * FROM ReportStruct ORDER BY Idx, ID"));
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < t.columns.size(); ++i) {
            const QVariant v = q.value(t.columns[i].name);
            // NULL stays an empty QVariant, so a missing value can still be told from 0, false or
            // an empty text.
            if (v.isNull()) {
                row << QVariant();
                continue;
            }
            switch (t.columns[i].type) {
            case sftInteger: row << v.toInt(); break;
            case sftBoolean: row << (v.toInt() != 0); break;
            case sftBlob: row << v.toByteArray(); break;
            default: row << v.toString(); break;
            }
        }
        t.rows << row;
    }
    return t;
}

QList<tReportDefineRow> tReportStructStore::Defines(bool withTexts) const
{
    QList<tReportDefineRow> out;
    QSqlQuery q = m_dm.OpenQuery(QStringLiteral("SELECT GUID, Nazev, Popis, Ikona, Definice FROM ReportDefine ORDER BY Nazev"));
    while (q.next()) {
        tReportDefineRow d;
        d.guid = q.value(0).toString();
        d.nazev = q.value(1).toString();
        d.popis = q.value(2).toString();
        // A missing icon reads as 2, the number AddDefine stores.
        d.ikona = q.value(3).isNull() ? 2 : q.value(3).toInt();
        if (withTexts)
            d.definice = q.value(4).toByteArray();
        out << d;
    }
    return out;
}

QByteArray tReportStructStore::DefineText(const QString &guid) const
{
    QSqlQuery q = m_dm.OpenQuery(QStringLiteral("SELECT Definice FROM ReportDefine WHERE GUID = ?"), {guid});
    // An unknown GUID and an empty text both give an empty array.
    return q.next() ? q.value(0).toByteArray() : QByteArray();
}

void tReportStructStore::SetDefineText(const QString &guid, const QByteArray &text)
{
    SetDefineValue(guid, QStringLiteral("Definice"), text);
}

void tReportStructStore::SetDefineValue(const QString &guid, const QString &column, const QVariant &value)
{
    const QString c = checkedColumn(column, defineColumnNames());
    m_dm.OpenQuery(QStringLiteral("UPDATE ReportDefine SET [%1] = ? WHERE GUID = ?").arg(c), {value, guid});
    changed();
}

QString tReportStructStore::AddDefine(const QString &name)
{
    const QString guid = Tdm::NewGUID();
    m_dm.OpenQuery(QStringLiteral("INSERT INTO ReportDefine (GUID, Nazev, Ikona) VALUES (?, ?, 2)"), {guid, name});
    changed();
    return guid;
}

void tReportStructStore::DeleteDefine(const QString &guid)
{
    m_dm.OpenQuery(QStringLiteral("DELETE FROM ReportDefine WHERE GUID = ?"), {guid});
    changed();
}

QVariant tReportStructStore::Value(int id, const QString &column) const
{
    const QString c = checkedColumn(column, structColumnNames());
    QSqlQuery q = m_dm.OpenQuery(QStringLiteral("SELECT [%1] FROM ReportStruct WHERE ID = ?").arg(c), {id});
    // Without such a chapter the result is an invalid QVariant.
    return q.next() ? q.value(0) : QVariant();
}

void tReportStructStore::SetValue(int id, const QString &column, const QVariant &value)
{
    const QString c = checkedColumn(column, structColumnNames());
    m_dm.OpenQuery(QStringLiteral("UPDATE ReportStruct SET [%1] = ? WHERE ID = ?").arg(c), {value, id});
    changed();
}

int tReportStructStore::AddChapter(int parent, const QString &name)
{
    // Poradi 1000 puts the chapter behind siblings already numbered below that, and Renumber later
    // gives it its real place, level and section number. A parent of 0 or less is stored as NULL.
    QSqlQuery q = m_dm.OpenQuery(
        QStringLiteral("INSERT INTO ReportStruct (Parent, Poradi, Jmeno, Nadpis, Tisk, TiskNadpisu, StavebniObjekt,"
                       " StylNadpisu, TisknoutPrazdne, NewPage, TypObsahu, Level, GUID, Ikona)"
                       " VALUES (?, 1000, ?, ?, 1, 1, 1, 'Nadpis 1', 0, 0, 1, 0, ?, 1)"),
        {parent > 0 ? QVariant(parent) : QVariant(), name, name, Tdm::NewGUID()});
    const int id = q.lastInsertId().toInt();
    changed();
    return id;
}

void tReportStructStore::DeleteChapter(int id)
{
    // The sub-chapters are found in the stored rows, not in a tree the caller holds. The numbers
    // of the remaining chapters keep their gaps until Renumber runs.
    const tChapterTree tree = Tree();
    QList<int> ids = tree.Descendants(id);
    ids << id;
    for (int d : ids)
        m_dm.OpenQuery(QStringLiteral("DELETE FROM ReportStruct WHERE ID = ?"), {d});
    changed();
}

QList<int> tReportStructStore::DropChapters(tChapterTree &tree, const QList<int> &ids, int target, tDropPlace place)
{
    if (!tree.CanDrop(ids, target))
        return {};
    // The roots are worked out before the tree changes; chapters below them need no update, since
    // their stored Parent stays right.
    const QList<int> moved = tree.DropRoots(ids);
    if (moved.isEmpty())
        return {};
    if (place == tDropPlace::Onto)
        tree.Drop(moved, target);
    else
        tree.DropBeside(moved, target, place == tDropPlace::After);
    // A chapter dropped beside a nested target takes the target's parent,
    // so the stored rows say what the tree shows.
    const int parent = place == tDropPlace::Onto ? target : tree.ParentOf(target);
    // Chapters 7 and 8 get 1000 and 1001, which keeps their order. A place beside a target is
    // exact only in tree, so Renumber must be given this tree to store it.
    for (int i = 0; i < moved.size(); ++i)
        m_dm.OpenQuery(QStringLiteral("UPDATE ReportStruct SET Parent = ?, Poradi = ? WHERE ID = ?"),
                       {parent ? QVariant(parent) : QVariant(), 1000 + i, moved[i]});
    changed();
    return moved;
}

tChapterTree tReportStructStore::Tree() const
{
    tChapterTree tree;
    tree.Load(LoadStructure());
    return tree;
}

void tReportStructStore::Renumber(const tChapterTree &tree, bool force)
{
    const tStructTable t = LoadStructure();
    const QHash<int, tChapterTree::Place> places = tree.Assign();
    bool any = false;
    for (int r = 0; r < t.rowCount(); ++r) {
        const int id = intOf(t.value(r, QStringLiteral("ID")));
        // Rows that Load left out of the tree keep their stored numbers.
        if (!places.contains(id))
            continue;
        const tChapterTree::Place p = places.value(id);
        const QVariant parent = p.parent == 0 ? QVariant() : QVariant(p.parent);
        // Parent is compared through intOf, so a stored NULL equals the root's 0 and does not
        // count as a difference.
        const bool same = intOf(t.value(r, QStringLiteral("Parent"))) == p.parent
            && intOf(t.value(r, QStringLiteral("Poradi"))) == p.poradi
            && intOf(t.value(r, QStringLiteral("Level"))) == p.level
            && intOf(t.value(r, QStringLiteral("Idx"))) == p.idx
            && t.value(r, QStringLiteral("Oddil")).toString() == p.oddil;
        if (same && !force)
            continue;
        // coalesce keeps an existing GUID and uses the new one only where there is none, so a
        // forced run also gives every chapter of the tree a GUID.
        m_dm.OpenQuery(QStringLiteral("UPDATE ReportStruct SET Parent = ?, Poradi = ?, Level = ?, Idx = ?, Oddil = ?,"
                                      " GUID = coalesce(GUID, ?) WHERE ID = ?"),
                       {parent, p.poradi, p.level, p.idx, p.oddil, Tdm::NewGUID(), id});
        any = true;
    }
    // Changed is called once for the whole run, and not at all when no row was written.
    if (any)
        changed();
}

bool tReportStructStore::LoadFromTemplate(const QString &fileName, tReportInfo *info, bool *hasInfo)
{
    // Set first, so that every early return below reports no stamp.
    if (hasInfo)
        *hasInfo = false;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    RichDocument doc;
    if (NativeFormat::Load(doc, f.readAll()) != LoadStatus::Ok)
        return false;
    const QString packed = doc.property(TemplateProperty::ReportStruct);
    tReportInfo ri;
    const bool withInfo = UnpackReportInfo(doc.property(TemplateProperty::ReportInfo), ri);
    if (info && withInfo)
        *info = ri;
    // A file without a stamp counts as version 0, so the next build writes 1.
    ReportVersion = withInfo ? ri.version : 0;
    if (hasInfo)
        *hasInfo = withInfo;
    if (packed.trimmed().isEmpty())
        return false;
    tStructTable t;
    QString error;
    if (!UnpackReportStruct(packed, t, &error))
        throw Exception(error);
    const tStructTable current = LoadStructure();
    if (t.columns.size() != current.columns.size())
        return false;
    QSqlDatabase db = m_dm.Connection();
    if (!db.transaction())
        return false;
    // The old rows are deleted inside the transaction; an Exception from any statement leads to
    // the rollback that brings them back.
    try {
        m_dm.OpenQuery(QStringLiteral("DELETE FROM ReportStruct"));
        QStringList names, marks;
        for (const tStructColumn &c : current.columns) {
            names << u'[' + c.name + u']';
            marks << QStringLiteral("?");
        }
        // For the columns ID and Parent this would read INSERT INTO ReportStruct ([ID], [Parent])
        // VALUES (?, ?).
        const QString insert = QStringLiteral("INSERT INTO ReportStruct (%1) VALUES (%2)")
                                   .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        for (int r = 0; r < t.rowCount(); ++r) {
            QVariantList values;
            // Values are fetched by the table's column names, in the order of the marks, so the
            // file may hold its columns in another order.
            for (const tStructColumn &c : current.columns) {
                QVariant v = t.value(r, c.name);
                // A heading style that is not among the known names is replaced by the one
                // AddChapter gives new chapters.
                if (c.name.compare(QLatin1String("StylNadpisu"), Qt::CaseInsensitive) == 0
                    && !HeadingStyleNames().contains(v.toString()))
                    v = QStringLiteral("Nadpis 1");
                values << v;
            }
            m_dm.OpenQuery(insert, values);
        }
        // A failed commit is thrown so that it takes the same way to the rollback as a failed
        // statement.
        if (!db.commit())
            throw Exception(db.lastError().text());
    } catch (const Exception &) {
        db.rollback();
        return false;
    }
    // Called after the commit and outside the try, so listeners find the new rows and an exception
    // of theirs does not start a rollback.
    changed();
    return true;
}

void tReportStructStore::BuildTemplate(const QString &fileName)
{
    if (QFileInfo::exists(fileName))
        BackupToHistory(fileName, false, QString());
    // This must precede LoadStructure below, so that the template carries consecutive numbers and
    // a GUID for each chapter of the tree.
    Renumber(Tree(), true);
    tTemplateBuildInput in;
    in.uvod = m_dm.LoadUvod();
    RichStyleSheet stored;
    // If the style cannot be loaded, the text styles keep the default of the input.
    if (LoadStyle(stored, UvodStyleName()))
        in.uvodTextStyles = stored.textStyles;
    in.structure = LoadStructure();
    in.defineText = [this](const QString &guid) { return DefineText(guid); };
    // After loading a template of version 4, the first build is stamped 5 and the next one 6.
    in.info.version = ++ReportVersion;
    in.info.lastEdit = QDateTime::currentDateTimeUtc();
    // getpwuid returns null for a user without an entry; the name then comes from the environment.
    const passwd *pw = getpwuid(getuid());
    in.info.lastEditor = pw ? QString::fromLocal8Bit(pw->pw_name) : qEnvironmentVariable("USER");
    in.info.lastComputer = QSysInfo::machineHostName();
    RichDocument doc;
    BuildTemplateDocument(doc, in);
    // QSaveFile writes to a temporary file that replaces the target only in commit, so a failure
    // in any of the three steps ends in the exception with the target untouched.
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly) || out.write(NativeFormat::Save(doc)) < 0 || !out.commit())
        throw Exception(QStringLiteral("Šablonu „%1“ nelze uložit.").arg(QDir::toNativeSeparators(fileName)));
}

QStringList TemplateList(const QString &folder)
{
    QStringList names;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.vdt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &f : files) {
        const QString name = QFileInfo(f).completeBaseName();
        // This leaves out names such as "_Main", which begin with an underscore.
        if (!name.isEmpty() && name.front().isLetterOrNumber())
            names << name;
    }
    // Both -1, when the name is absent, and 0, when it is already first, need no move.
    const qsizetype office = names.indexOf(QStringLiteral("Velodan Office"));
    if (office > 0)
        names.move(office, 0);
    return names;
}
