// Report generation without windows: 20 fire compartments of 10 rooms each
// (200 room records in a section nested in a section), and a table section of
// 200 records with a merged column. A data section is a plain cursor over
// numbered records, so the figures are the generator's own.

#include "ReportGenerator.h"
#include "TemplateFormat.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextTable>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// Drives tReportGenerator with templates built in code and records made from a counter. Each
// benchmark writes section and variable labels into a template, and generateRepeatedly passes it
// on with one open root record. Source supplies a Records for a section definition, and Records
// answers variables from its position alone. That position runs from zero and Next does not stop
// it at the count: eof and print tell when the records are used up, at once for a count of zero.
class Records : public tDataSection
{
public:
    Records(const QString &define, int count, tDataSectionPtr owner, bool open)
        : m_define(define), m_count(count), m_owner(std::move(owner))
    {
        if (open)
            Open();
    }
    void Open() override { m_open = true; m_no = 0; }
    void First() override { m_no = 0; }
    void Next() override { ++m_no; }
    void Last() override {}
    void Prev() override {}
    bool eof() override { return m_no >= m_count; }
    bool bof() override { return m_no == 0; }
    bool Active() override { return m_open; }
    bool print() override { return m_no < m_count; }
    void Close() override { m_open = false; }
    int RecCount() override { return m_count; }
    int RecNo() override { return m_no; }
    tDataSectionPtr Owner() override { return m_owner; }
    QString Name() override { return m_define.Name; }
    tDefine *Define() override { return &m_define; }
    tTypeSection TypeS() override { return m_define.TypeSection(); }
    bool TableLocked() override { return m_locks > 0; }
    // Locks are counted, so the table stays locked until each LockTable has had its UnlockTable.
    void LockTable() override { ++m_locks; }
    void UnlockTable() override { --m_locks; }
    // Any name gets an answer, without asking the owner. Record numbers in the text start at one,
    // so position 2 gives "Plocha 3"; groups start at zero, so positions 5 to 9 all give "Skupina
    // 1".
    tVarRecord GetVariable(const QString &aName, const QString &) override
    {
        tVarRecord v;
        v.NameVar = aName;
        v.TypVal = tvString;
        v.ToText = true;
        // Every fifth record starts a new group, so merged cells have runs to join.
        v.asString = aName == u"Skupina" ? QStringLiteral("Skupina %1").arg(m_no / 5)
                                         : QStringLiteral("%1 %2").arg(aName).arg(m_no + 1);
        return v;
    }
    bool PrintSection(const QString &) override { return true; }
    bool BreakMergeRaw() override { return false; }
    void FormatCell(QTextTable *, int, int) override {}
    void FormatItem(QTextCursor &) override {}
    QString GetVariableList() override { return {}; }

private:
    tDefine m_define;
    int m_count;
    tDataSectionPtr m_owner;
    bool m_open = false;
    int m_no = 0;
    int m_locks = 0;
};

class Source : public IDataSource
{
public:
    QString GetIncludeFileName(const QString &) override { return {}; }
    tTypeSection GetSectionType(const QString &d) override { return tDefine(d).TypeSection(); }
    // The section is returned closed, at its first record, with a cursor of its own. With 10 rooms
    // under each of 20 compartments the nested report has 200 room records, as many as the table
    // section, whose name falls to the default.
    tDataSectionPtr OpenSection(const QString &aDefine, const tDataSectionPtr &owner) override
    {
        const QString name = tDefine::GetName(aDefine);
        const int count = name == u"Useky" ? 20 : name == u"Mistnosti" ? 10 : 200;
        return std::make_shared<Records>(aDefine, count, owner, false);
    }
    bool UpdateStyle(RichDocument *) override { return true; }
};

// The begin and end labels of a section must get the same define, and inner sections must end
// before outer ones. The new block leaves each label in a paragraph of its own.
void section(RichDocument &doc, QTextCursor &c, const QString &define, bool end, const LabelStyles &s)
{
    const tTypeSection kind = tDefine(define).TypeSection();
    doc.insertLabel(c, end ? SectionEndLabel(define, "", kind, s) : SectionBeginLabel(define, "", kind, s));
    c.insertBlock();
}

// keys is appended as it stands, so each key needs its own closing "\r\n", as in "CMerge=2\r\n".
void variable(RichDocument &doc, QTextCursor &c, const QString &name, const QString &keys = QString())
{
    doc.insertLabel(c, VariableLabel(name + "\tTypeV=3\r\n" + keys, "", 0));
}

// Generates the report of one project record from templ, once an iteration.
void generateRepeatedly(benchmark::State &state, RichDocument &templ)
{
    Source source;
    tReportGenerator generator(&source);
    for (auto _ : state) {
        RichDocument out;
        // The root is made anew for each run because its cursor moves, and made directly because
        // OpenSection would give "Objekt" 200 records instead of one.
        generator.DoGenerate(templ, out, std::make_shared<Records>("Objekt\tTypeS=0\r\n", 1, nullptr, true), 0,
                             false);
        benchmark::DoNotOptimize(out.body()->characterCount());
    }
}

void BM_NestedSections(benchmark::State &state)
{
    RichDocument templ;
    const LabelStyles s = SetupLabelStyles(templ.styles());
    QTextCursor c(templ.body());
    const QString useky = "Useky\tTypeS=1\r\n", mistnosti = "Mistnosti\tTypeS=1\r\n";
    section(templ, c, useky, false, s);
    templ.insertText(c, "Požární úsek ", 0);
    variable(templ, c, "Nazev");
    c.insertBlock();
    section(templ, c, mistnosti, false, s);
    templ.insertText(c, "Místnost ", 0);
    variable(templ, c, "Nazev");
    templ.insertText(c, ", plocha ", 0);
    variable(templ, c, "Plocha");
    templ.insertText(c, " m², pv ", 0);
    variable(templ, c, "pv");
    c.insertBlock();
    section(templ, c, mistnosti, true, s);
    section(templ, c, useky, true, s);
    templ.insertText(c, "Konec", 0);

    generateRepeatedly(state, templ);
}
BENCHMARK(BM_NestedSections)->Unit(benchmark::kMillisecond);

void BM_TableSection(benchmark::State &state)
{
    RichDocument templ;
    const LabelStyles s = SetupLabelStyles(templ.styles());
    QTextCursor c(templ.body());
    const QString tabulka = "Konstrukce\tTypeS=2\r\nHlav=1\r\nPata=1\r\n";
    section(templ, c, tabulka, false, s);
    QTextTable *t = templ.insertTable(c, 3, 3, TableLook());
    const char *heads[] = {"Skupina", "Konstrukce", "Odolnost"};
    for (int k = 0; k < 3; ++k) {
        QTextCursor h = t->cellAt(0, k).firstCursorPosition();
        templ.insertText(h, heads[k], 0);
        QTextCursor r = t->cellAt(1, k).firstCursorPosition();
        // The names double as headings and variables. "Skupina" must match the name GetVariable
        // tests for: only then do 200 records form 40 runs of five equal values for the merged
        // column.
        variable(templ, r, heads[k], k == 0 ? "CMerge=2\r\n" : QString());
    }
    QTextCursor f = t->cellAt(2, 0).firstCursorPosition();
    templ.insertText(f, "Celkem", 0);
    // Moves past the table's last position; an end label inserted inside the table would become
    // part of a cell.
    c.setPosition(t->lastPosition() + 1);
    section(templ, c, tabulka, true, s);

    generateRepeatedly(state, templ);
}
BENCHMARK(BM_TableSection)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must precede the application object, which picks its platform when constructed. A value
    // already in the environment is kept, so the benchmarks can be run on another platform.
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
