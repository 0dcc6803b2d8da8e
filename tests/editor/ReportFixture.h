#pragma once

#include "EditInterfaces.h"
#include "PageLookup.h"
#include "RichDocument.h"
#include "TemplateFormat.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextCursor>

#include <memory>

// Templates written as tokens separated by blanks:
//   "|"        a new paragraph          "/"       a line break
//   "Name>"    begin of section Name    "<Name"   its end
//   "$Name"    a variable label         "@Name"   a file variable label
//   "#Obsah"   the table-of-contents place
//   anything else is text; "~" in it stands for a blank.
// Sections and variables take their keys from the definitions given
// ("Budovy" -> "TypeS=1\r\nNewP=1"); a section without keys is a file section.
struct TemplateDefs
{
    QMap<QString, QString> sections;
    QMap<QString, QString> variables;
};

void BuildTokens(RichDocument &doc, QTextCursor &c, const QString &tokens, const TemplateDefs &defs);
void BuildTemplate(RichDocument &doc, const QString &tokens, const TemplateDefs &defs, RichPart part = RichPart::Body);

// A table at the cursor whose cells hold tokens, row by row.
QTextTable *BuildTable(RichDocument &doc, QTextCursor &c, int rows, int columns,
                       const QStringList &cells, const TemplateDefs &defs);

// The items of a part, one line each: "¶" starts a paragraph, "↵" a line,
// "⤓" a page; labels are "‹name:caption›"; a table is "table RxC" followed by
// one line per cell, "  r,c[+rowspan]: items".
QStringList DumpPart(RichDocument &doc, RichPart part = RichPart::Body);

// The data source and its sections, scripted by a JSON object:
//   "root":     the values of the report as a whole,
//   "sections": name -> {"records": [...], "printWhenEmpty": bool, "visits": n}
// A record is {"vars": {...}, "print": bool, "breakMerge": bool,
// "hidden": [section names not printed], "sections": {nested sections}}.
// A value is a text, or {"value", "type": "formtext"|"stream"|"hex", "toText",
// "formatEx", "tokens"} where a stream is built from template tokens; a
// "written" value is content the source writes itself (see FakeWritten), a
// "writtenDocument" the same content handed over as a document.
struct FakeLog
{
    QStringList events;
};

// Content a source writes itself, as a compartment's protocol is: a heading
// in styles of its own, the paragraphs of the tokens with marks of their own
// and a small table; nothing for no tokens. Each writing into a report is
// logged as "Written".
class FakeWritten : public IWrittenContent
{
public:
    FakeWritten(QString tokens, const TemplateDefs &defs, std::shared_ptr<FakeLog> log)
        : m_tokens(std::move(tokens)), m_defs(defs), m_log(std::move(log))
    {
    }
    bool MayHoldLabels() const override { return m_tokens.contains(u'$'); }
    Styles WriteInto(RichDocument &target, int position) const override;
    std::shared_ptr<RichDocument> Document() const override;

private:
    QString m_tokens;
    TemplateDefs m_defs;
    std::shared_ptr<FakeLog> m_log;
};

class FakeSection : public tDataSection
{
public:
    FakeSection(const QJsonObject &script, const QString &define, tDataSectionPtr owner,
                std::shared_ptr<FakeLog> log, const TemplateDefs &defs, bool open = false);

    void Open() override;
    void First() override;
    void Next() override;
    void Last() override {}
    void Prev() override {}
    bool eof() override;
    bool bof() override { return m_recNo <= 0; }
    bool Active() override { return m_recCount >= 0; }
    bool print() override;
    void Close() override;
    int RecCount() override { return m_recCount; }
    int RecNo() override { return m_recNo; }
    tDataSectionPtr Owner() override { return m_owner; }
    QString Name() override { return m_define.Name; }
    tDefine *Define() override { return &m_define; }
    tTypeSection TypeS() override { return m_define.TypeSection(); }
    bool TableLocked() override { return m_locks > 0; }
    void LockTable() override;
    void UnlockTable() override;
    tVarRecord GetVariable(const QString &aName, const QString &aDefine) override;
    bool PrintSection(const QString &aDefine) override;
    bool BreakMergeRaw() override;
    void FormatCell(QTextTable *table, int row, int column) override;
    void FormatItem(QTextCursor &item) override;
    QString GetVariableList() override { return {}; }

    QJsonObject record() const;
    int locks() const { return m_locks; }

private:
    QJsonObject m_script;
    tDefine m_define;
    tDataSectionPtr m_owner;
    std::shared_ptr<FakeLog> m_log;
    TemplateDefs m_defs;
    int m_recCount = -1;
    int m_recNo = -1;
    int m_locks = 0;
};

class FakeDataSource : public IDataSource
{
public:
    explicit FakeDataSource(const QJsonObject &script, const TemplateDefs &defs = TemplateDefs());
    static QJsonObject LoadFixture(const QString &name = QStringLiteral("report-source.json"));

    // The root section of a report run: open, one record, the "root" values.
    tDataSectionPtr Root();

    std::shared_ptr<FakeLog> log = std::make_shared<FakeLog>();
    bool okData = true;
    QStringList opened;     // definitions OpenSection was given

    QString GetIncludeFileName(const QString &aDefine) override;
    tTypeSection GetSectionType(const QString &aDefine) override { return tDefine(aDefine).TypeSection(); }
    tDataSectionPtr OpenSection(const QString &aDefine, const tDataSectionPtr &owner) override;
    bool OkDataProperty(RichDocument *) override { return okData; }
    bool UpdateStyle(RichDocument *) override { return true; }

private:
    QJsonObject m_script;
    TemplateDefs m_defs;
};

// Pages by the text of the paragraph an item lies in: the first key that
// the paragraph's text starts with gives the page, 1 when none does.
class FakePages : public IPageLookup
{
public:
    QMap<QString, int> pages;
    int count = 1;
    int PageOf(const RichDocument &document, RichPart part, int position) override;
    int PageCount(const RichDocument &) override { return count; }
};
