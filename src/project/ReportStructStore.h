#pragma once

#include "ReportChapters.h"
#include "ReportStructData.h"
#include "ReportStructSource.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <functional>

class Tdm;

// Where chapters are dropped: on the target node, or before or after it.
enum class tDropPlace { Onto, Before, After };

// The order of the chapters: children of each chapter (0 the root) in
// their order. Moves change the order; Assign gives each chapter the
// numbers of its place.
class tChapterTree
{
public:
    struct Place
    {
        int parent = 0;      // 0: top level
        int poradi = 0;      // position among siblings, from 1
        int level = 0;
        int idx = 0;         // pre-order position, from 1
        QString oddil;       // "2.3.1"
    };

    // From rows of (ID, Parent, Poradi, Idx): siblings by order number,
    // then by Idx and ID. A parent that does not exist puts the chapter on
    // the top level.
    void Load(const tStructTable &table);
    QList<int> Children(int id) const { return m_children.value(id); }
    int ParentOf(int id) const { return m_parent.value(id, 0); }
    bool Contains(int id) const { return m_parent.contains(id); }
    int Level(int id) const;
    // All descendants of id, children before their parents.
    QList<int> Descendants(int id) const;
    // Chapters below kMaxChapterDepth levels were loaded as sub-chapters of
    // their ancestor on that level.
    bool Flattened() const { return m_flattened; }
    // Pre-order walk of the whole tree.
    QList<int> PreOrder() const;
    QHash<int, Place> Assign() const;

    bool CanOutdent(int id) const { return Contains(id) && ParentOf(id) != 0; }
    bool CanMoveUp(int id) const;
    bool CanMoveDown(int id) const;
    bool CanIndent(int id) const { return CanMoveUp(id) || CanMoveDown(id); }
    // The last child of the grandparent, right after its former parent.
    bool Outdent(int id);
    // The last child of the previous sibling, or of the next one when it is first.
    bool Indent(int id);
    // Each chapter changes places with its previous (next) sibling; several
    // are moved in the order of level and position (down in reverse).
    void MoveUp(const QList<int> &ids);
    void MoveDown(const QList<int> &ids);
    void Add(int id, int parent);
    void Remove(int id);
    // Chapters dropped on a target become its last children, in order.
    void Drop(const QList<int> &ids, int target);
    // Chapters dropped beside a target take its parent and stand right
    // before it (or after it), in order.
    void DropBeside(const QList<int> &ids, int target, bool after);
    // A drop is refused when its target is one of the chapters dropped or
    // lies below one of them: a chapter cannot go into itself.
    bool CanDrop(const QList<int> &ids, int target) const;
    // What a drop moves: the chapters of the tree among ids, in the order
    // of the tree, without those that go along with a dropped ancestor.
    QList<int> DropRoots(const QList<int> &ids) const;

private:
    QList<int> &siblings(int id) { return m_children[ParentOf(id)]; }
    QList<int> sortedForMove(const QList<int> &ids) const;
    // Depth first from the chapter from (0 the root), without it: enter(id,
    // parent, position among the siblings from 1, level from 0) before a
    // chapter's sub-chapters, leave(id) after them.
    template<typename Enter, typename Leave>
    void walk(int from, Enter &&enter, Leave &&leave) const;
    void limitDepth();

    QHash<int, QList<int>> m_children;
    QHash<int, int> m_parent;
    bool m_flattened = false;
};

// The report structure in the construction database: the tables of
// chapters and predefined texts and the introduction page, every value
// bound. Posting or deleting a chapter calls Changed.
class tReportStructStore
{
public:
    explicit tReportStructStore(Tdm &dm);

    std::function<void()> Changed;

    // "select * from ReportStruct order by idx" with the columns the schema
    // declares.
    tStructTable LoadStructure() const;
    // (GUID, Nazev, Ikona) of the predefined texts, by name.
    QList<tReportDefineRow> Defines(bool withTexts = false) const;
    QByteArray DefineText(const QString &guid) const;
    void SetDefineText(const QString &guid, const QByteArray &text);
    void SetDefineValue(const QString &guid, const QString &column, const QVariant &value);
    QString AddDefine(const QString &name);
    void DeleteDefine(const QString &guid);

    QVariant Value(int id, const QString &column) const;
    void SetValue(int id, const QString &column, const QVariant &value);

    // A new chapter under parent (0: top level); its ID.
    int AddChapter(int parent, const QString &name);
    // The chapter and everything below it.
    void DeleteChapter(int id);
    // Moves chapters dragged onto or beside a target in tree and stores
    // each moved chapter i (from 0) with Poradi 1000 + i under its new
    // parent, so that they follow its other children until the tree is
    // renumbered. Returns the chapters moved; none, and nothing changed,
    // when the drop is refused.
    QList<int> DropChapters(tChapterTree &tree, const QList<int> &ids, int target, tDropPlace place);
    // Renumbering: every chapter whose numbers differ from its place, or
    // every chapter when forced, is written.
    void Renumber(const tChapterTree &tree, bool force);
    tChapterTree Tree() const;

    // Replaces the chapters by those of a template file's structure, in
    // one transaction. False (nothing replaced) when the file has no
    // structure, or one of other columns, or when writing fails; raises
    // when the file's structure is damaged. *info gets the file's
    // "ReportInfo" (*hasInfo false without one).
    bool LoadFromTemplate(const QString &fileName, tReportInfo *info = nullptr, bool *hasInfo = nullptr);

    // Builds the template file from the structure (a history copy first,
    // forced renumbering, the introduction page "{UVOD}"), stamped with
    // ReportVersion raised by one. Raises with the Czech message; a failed
    // save leaves the previous file, a missing introduction writes nothing.
    void BuildTemplate(const QString &fileName);

    // The version of the template whose structure was loaded last (0 when it
    // had no stamp); every build raises it.
    int ReportVersion = 0;

private:
    void changed() const
    {
        if (Changed)
            Changed();
    }
    Tdm &m_dm;
};

// The template files of a folder: "*.vdt" whose names begin with a letter
// or a digit, without extension, "Velodan Office" first.
QStringList TemplateList(const QString &folder);
