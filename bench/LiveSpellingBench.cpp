// Live spelling started on a long paged text with tables, as on the first
// click into a generated report: every paragraph gets its misspelt words
// marked. Each mark is an edit, and a paged text laid out after each edit
// again from there on took minutes for a large building's report; the time
// per paragraph shows whether that is back.
#include "BenchMain.h"
#include "RichDocument.h"
#include "RichEditor.h"
#include "SpellChecker.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

void BM_LiveSpellingOfAPagedText(benchmark::State &state)
{
    const int paragraphs = int(state.range(0));
    QTemporaryDir dir;
    tSpellChecker checker(QStringLiteral("/nonexistent"), dir.filePath(QStringLiteral("UserSpell.dic")));
    TRichEditor::SetSpellChecker(&checker);
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TRichEditor editor;
        editor.resize(800, 600);
        RichDocument &doc = editor.Document();
        QTextCursor c(doc.body());
        for (int i = 0; i < paragraphs; ++i) {
            doc.insertText(c, QStringLiteral("Odstavec %1 s chibou.").arg(i), 0);
            c.insertBlock();
            if (i % 10 == 0) {
                QTextTable *t = doc.insertTable(c, 8, 4, TableLook());
                for (int k = 0; k < 32; ++k)
                    t->cellAt(k / 4, k % 4).firstCursorPosition().insertText(QStringLiteral("chiba"));
                c.movePosition(QTextCursor::End);
            }
        }
        editor.show();
        doc.body()->setPageSize(QSizeF(700, 1000));
        doc.body()->documentLayout()->documentSize();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        editor.StartLiveSpelling();
        ms += double(clock.nsecsElapsed()) / 1e6;
    }
    TRichEditor::SetSpellChecker(nullptr);
    state.counters["ms_per_paragraph"] = ms / double(state.iterations()) / paragraphs;
}

} // namespace

BENCHMARK(BM_LiveSpellingOfAPagedText)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv) { return RunGuiBenchmarks<QApplication>(argc, argv); }
