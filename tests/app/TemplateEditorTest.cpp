// The template editor as the user reaches it through "Upravit šablonu": a
// table inserted into the project's template, saved, is in the report
// generated next; "Zobrazit náhled" shows the template as edited over the
// project without touching the report window.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"
#include "TimerWait.h"

#include "DefineDialogs.h"
#include "IniFiles.h"
#include "ItemList.h"
#include "MainWindow.h"
#include "ProjectWindow.h"
#include "RichEditor.h"
#include "RichPrintPreview.h"
#include "PagedDocument.h"
#include "ParagraphMarks.h"
#include "T_Editor.h"
#include "TableTools.h"
#include "T_EditorFiles.h"
#include "TemplateFormat.h"
#include "Define.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <QTextTable>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>

namespace {

class TemplateEditor : public ProgramTest
{
protected:
    T_MainVyp *openFixture()
    {
        return openCopyOf(QStringLiteral("vdcalc/projekt.vdn"));
    }
    // The steps run on the template editor once "Upravit šablonu" shows it.
    void editTemplate(std::function<void(T_Editor *)> steps)
    {
        onModal([steps](QWidget *modal) {
            auto *editor = qobject_cast<T_Editor *>(modal);
            if (!editor) {
                ADD_FAILURE() << "not the template editor: " << modal->metaObject()->className();
                modal->close();
                return;
            }
            steps(editor);
            editor->close();
        });
        trigger(QStringLiteral("acTemplate"));
        EXPECT_TRUE(waitFor([this] { return modalsDone(); }));
    }
    // Inserts a table through the editor's own dialog at the end of the
    // document and types Cells into it, row by row.
    QTextTable *insertTypedTable(T_Editor *editor, int rows, int columns, const QStringList &cells)
    {
        TRichEditor *e = editor->ActiveEditor();
        e->moveCursor(QTextCursor::End);
        onModal([rows, columns](QWidget *dialog) {
            auto *d = qobject_cast<TTableDialog *>(dialog);
            if (!d) {
                ADD_FAILURE() << "no table dialog";
                dialog->close();
                return;
            }
            d->seRows->setValue(rows);
            d->seColumns->setValue(columns);
            d->seHeaderRows->setValue(1);
            pressButton(d, QStringLiteral("OK"));
        });
        editor->actions.value(QStringLiteral("acInsertTable"))->trigger();
        QTextTable *table = e->textCursor().currentTable();
        if (!table)
            return nullptr;
        for (int k = 0; k < cells.size(); ++k) {
            e->setTextCursor(table->cellAt(k / columns, k % columns).firstCursorPosition());
            typeKeys(e, cells[k]);
        }
        return table;
    }
};

} // namespace

TEST_F(TemplateEditor, ATableInsertedIntoTheTemplateIsInTheNextReport)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    editTemplate([this](T_Editor *editor) {
        TRichEditor *e = editor->ActiveEditor();
        // Three rows, two columns, one heading row.
        QTextTable *table = insertTypedTable(editor, 3, 2,
                                             {QStringLiteral("Konstrukce"), QStringLiteral("Odolnost"),
                                              QStringLiteral("Obvodova stena"), QStringLiteral("REI 60 DP1"),
                                              QStringLiteral("Strop"), QStringLiteral("REI 45 DP1")});
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(e->document()->isModified());
        editor->actions.value(QStringLiteral("acSave"))->trigger();
        EXPECT_FALSE(e->document()->isModified()) << "the template was saved";
    });
    const QString zprava = generateReport(w);
    for (const char *text : {"Obvodova stena", "REI 60 DP1", "REI 45 DP1"})
        EXPECT_TRUE(zprava.contains(QLatin1String(text))) << text << " is not in the report";
}

// "Připojit soubor" keeps the attached file's whole name, so that the
// template finds it wherever it is used (sent or copied to a colleague, whose
// path to the file is another); its hint names the file as "Vložený soubor";
// a new file is looked for among the templates, and "Upravit proměnnou" on
// the attached file starts at the file itself.
TEST_F(TemplateEditor, AnAttachedFileKeepsItsWholeNameAndIsChangedFromWhereItIs)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    const QString templates = mainWindow()->TemplateDir();
    // The file as a colleague sent it, and the same file among the templates.
    const QString kolega = QDir(home()).filePath(QStringLiteral("Od kolegy"));
    ASSERT_TRUE(QDir().mkpath(kolega));
    const QString attached = QDir(kolega).filePath(QStringLiteral("Doplněk.vdt"));
    {
        RichDocument doc;
        doc.body()->setPlainText(QStringLiteral("Doplněk od kolegy"));
        ASSERT_EQ(SaveTemplateFile(doc, attached, tEditorOptions(), nullptr), tSaveResult::Saved);
        ASSERT_TRUE(QFile::copy(attached, QDir(templates).filePath(QStringLiteral("Doplněk.vdt"))));
    }
    QString startedIn, changedFrom;
    QStringList changedSelected;
    LabelInfo label;
    editTemplate([&](T_Editor *editor) {
        TRichEditor *e = editor->ActiveEditor();
        e->moveCursor(QTextCursor::End);
        onModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            startedIn = dialog->directory().absolutePath();
            dialog->setDirectory(kolega);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("Doplněk.vdt"));
            static_cast<QDialog *>(dialog)->accept();   // as its Open button does
        });
        editor->actions.value(QStringLiteral("acInsertFile"))->trigger();
        ASSERT_TRUE(modalsDone());
        const ItemList list(e->Document(), RichPart::Body);
        int at = -1;
        for (int i = 0; i < list.count(); ++i)
            if (list.isLabel(i) && list.label(i).tag.startsWith(kFilePrefix))
                at = i;
        ASSERT_GE(at, 0) << "no attached file in the template";
        label = list.label(at);

        // The caret on the attached file: "Upravit proměnnou" starts at it.
        QTextCursor c = list.cursorBefore(at);
        c.movePosition(QTextCursor::NextCharacter);
        e->setTextCursor(c);
        onModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            changedFrom = dialog->directory().absolutePath();
            changedSelected = dialog->selectedFiles();
            dialog->reject();
        });
        QAction *edit = editor->actions.value(QStringLiteral("acEditVar"));
        ASSERT_TRUE(edit->isEnabled()) << "the caret is not on the attached file";
        edit->trigger();
        ASSERT_TRUE(modalsDone());
        editor->actions.value(QStringLiteral("acSave"))->trigger();
    });
    EXPECT_EQ(QFileInfo(startedIn).canonicalFilePath(), QFileInfo(templates).canonicalFilePath());
    const tDefine define(label.tag.mid(kFilePrefix.size()));
    EXPECT_EQ(define.Name, QStringLiteral("Doplněk.vdt"));
    EXPECT_EQ(define.FullFileName(), attached);
    EXPECT_EQ(label.hint, QStringLiteral("Vložený soubor \"Doplněk.vdt\"\rCtrl+Click - otevře soubor k úpravám"));
    EXPECT_EQ(QFileInfo(changedFrom).canonicalFilePath(), QFileInfo(kolega).canonicalFilePath());
    EXPECT_EQ(changedSelected, QStringList{attached});

    // The report finds the file by its name among the templates: the path
    // stored with it is not one a template may reach.
    const QString zprava = generateReport(w);
    EXPECT_TRUE(zprava.contains(QStringLiteral("Doplněk od kolegy"))) << zprava.toStdString();
    EXPECT_FALSE(zprava.contains(QStringLiteral("nenalezen")));
}

TEST_F(TemplateEditor, PreviewShowsTheTemplateAsEditedOverTheProject)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    QString shown;
    editTemplate([this, &shown](T_Editor *editor) {
        TRichEditor *e = editor->ActiveEditor();
        e->moveCursor(QTextCursor::End);
        typeKeys(e, QStringLiteral("Dodatek pro nahled"));
        onModal([&shown](QWidget *modal) {
            auto *preview = qobject_cast<TRichPreviewForm *>(modal);
            if (preview && preview->MyPrinter)
                shown = preview->MyPrinter->document().body()->toPlainText();
            else
                ADD_FAILURE() << "no print preview";
            modal->close();
        });
        editor->actions.value(QStringLiteral("ac1"))->trigger();
        // Not saved: the template file stays as it was.
        e->document()->setModified(false);
    });
    EXPECT_TRUE(shown.contains(QStringLiteral("Dodatek pro nahled")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Kanceláře"))) << "the project's compartments";
    EXPECT_FALSE(generateReport(w).contains(QStringLiteral("Dodatek pro nahled"))) << "the template file is unchanged";
}

// "Netisknutelné znaky" mark the end of every cell's text and nothing else in
// a table: the mark the text engine drew over the first cell, where the user
// ended no paragraph, is gone.
TEST_F(TemplateEditor, AParagraphMarkIsShownOnlyWhereAParagraphEnds)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    editTemplate([this](T_Editor *editor) {
        const int rows = 3, columns = 2;
        QTextTable *table = insertTypedTable(editor, rows, columns,
                                             {QStringLiteral("Konstrukce"), QStringLiteral("Odolnost"),
                                              QStringLiteral("Stena"), QStringLiteral("REI60"),
                                              QStringLiteral("Strop"), QStringLiteral("REI45")});
        ASSERT_NE(table, nullptr);
        TRichEditor *e = editor->ActiveEditor();
        e->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
        e->ensureCursorVisible();
        e->setCursorWidth(0);
        QAction *special = editor->actions.value(QStringLiteral("acShowSpecial"));
        // Both looks with the table at the same place: switching lays the
        // document out anew, which moves the view.
        const auto look = [&](bool on) {
            special->setChecked(on);
            QApplication::processEvents();
            const QRectF at = e->document()->documentLayout()->frameBoundingRect(table);
            e->horizontalScrollBar()->setValue(0);
            e->verticalScrollBar()->setValue(int(at.top()) - 40);
            QApplication::processEvents();
            return e->viewport()->grab().toImage();
        };
        const QImage plain = look(false);
        const QImage marked = look(true);
        const QPoint scroll(e->horizontalScrollBar()->value(), e->verticalScrollBar()->value());

        const QRect tableRect = e->document()->documentLayout()->frameBoundingRect(table).toAlignedRect()
                                    .translated(-scroll).adjusted(-8, 0, 8, 8)
                                    .intersected(QRect(QPoint(), plain.size()))
                                    .intersected(QRect(QPoint(), marked.size()));
        // The cells' ends, and the paragraph after the table where its caret
        // stands.
        QList<QTextCursor> endCursors;
        for (int k = 0; k < rows * columns; ++k)
            endCursors << table->cellAt(k / columns, k % columns).lastCursorPosition();
        QTextCursor after(e->document());
        after.setPosition(table->lastPosition() + 1);
        after.movePosition(QTextCursor::EndOfBlock);
        endCursors << after;
        QList<QRect> ends;
        for (const QTextCursor &end : endCursors) {
            const QRect caret = e->cursorRect(end);
            ends << QRect(caret.left() - 1, caret.top(), caret.height(), caret.height() + 1);
        }
        QList<int> inEnd(ends.size(), 0);
        QStringList astray;
        for (int y = tableRect.top(); y <= tableRect.bottom(); ++y)
            for (int x = tableRect.left(); x <= tableRect.right(); ++x) {
                if (plain.pixel(x, y) == marked.pixel(x, y))
                    continue;
                bool atEnd = false;
                for (int k = 0; k < ends.size(); ++k)
                    if (ends[k].contains(x, y)) {
                        ++inEnd[k];
                        atEnd = true;
                    }
                if (!atEnd && astray.size() < 5)
                    astray << QStringLiteral("%1,%2").arg(x).arg(y);
            }
        EXPECT_EQ(astray, QStringList()) << "a mark where no paragraph ends, table at "
                                         << tableRect.x() << "," << tableRect.y();
        for (int k = 0; k < rows * columns; ++k)
            EXPECT_GT(inEnd[k], 5) << "no mark at the end of cell " << k;
        special->setChecked(true);
        e->document()->setModified(false);
    });
    EXPECT_TRUE(modalsDone());
}

namespace {

// The labels of a part of the document in front, by caption.
QStringList labelCaptions(T_Editor *editor, RichPart part)
{
    QStringList out;
    const ItemList list(*editor->ActiveDocument(), part);
    for (int i = 0; i < list.count(); ++i)
        if (list.isLabel(i))
            out << list.label(i).caption;
    return out;
}

} // namespace

TEST_F(TemplateEditor, VariablesGoIntoTheFooterWhereTheUserClickedAndFormattedTextIsALabel)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    editTemplate([this](T_Editor *editor) {
        // The variable dialog of the project, answered as a user would.
        const auto answer = [this](const QString &name, const QString &type) {
            onModal([name, type](QWidget *modal) {
                auto *d = qobject_cast<T_VariableEditor *>(modal);
                if (!d) {
                    ADD_FAILURE() << "no variable dialog";
                    modal->close();
                    return;
                }
                d->edName->setText(name);
                d->cbType->setCurrentIndex(d->cbType->findText(type));
                d->btOK->click();
            });
        };
        editor->actions.value(QStringLiteral("acHeaderFooter"))->setChecked(true);
        editor->tsHeaderFooter->setCurrentWidget(editor->edFooter);
        QTextEdit *footer = editor->edFooter;
        QApplication::processEvents();
        // The footer opens below the body without squeezing it, its marks
        // shown as the body's are.
        EXPECT_GT(editor->ActiveEditor()->height(), 2 * editor->tsHeaderFooter->height());
        EXPECT_TRUE(ShowsNonPrinting(footer->document()));
        QTest::mouseClick(footer->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        footer->moveCursor(QTextCursor::End);
        ASSERT_EQ(editor->CaretPart(), RichPart::Footer);
        EXPECT_TRUE(editor->actions.value(QStringLiteral("acInsertVar"))->isEnabled());
        const QStringList footerBefore = labelCaptions(editor, RichPart::Footer);
        const QStringList bodyBefore = labelCaptions(editor, RichPart::Body);
        answer(QStringLiteral("Investor"), QStringLiteral("text"));
        editor->actions.value(QStringLiteral("acInsertVar"))->trigger();
        EXPECT_EQ(labelCaptions(editor, RichPart::Footer), footerBefore + QStringList{QStringLiteral("‹Investor›")});
        EXPECT_EQ(labelCaptions(editor, RichPart::Body), bodyBefore) << "the body is left as it was";

        // Back in the body, a formatted text is a label like any variable.
        TRichEditor *e = editor->ActiveEditor();
        QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        e->moveCursor(QTextCursor::End);
        ASSERT_EQ(editor->CaretPart(), RichPart::Body);
        answer(QStringLiteral("Zaver"), QStringLiteral("formátovaný text"));
        editor->actions.value(QStringLiteral("acInsertVar"))->trigger();
        EXPECT_EQ(labelCaptions(editor, RichPart::Body), bodyBefore + QStringList{QStringLiteral("‹Zaver›")});
        // Not saved: the shipped template stays as it was.
        e->document()->setModified(false);
    });
    EXPECT_TRUE(modalsDone());
}

namespace {

class TiskUseku : public ProgramTest
{
};

} // namespace

TEST_F(TiskUseku, TheCompartmentMenuPrintsAllOrOnlyTheResistanceTable)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openCopyOf(QStringLiteral("vdcalc/projekt.vdn"));
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
    ASSERT_NE(useky, nullptr);
    const QList<QListWidgetItem *> kancelare = useky->findItems(QStringLiteral("Kanceláře"), Qt::MatchContains);
    ASSERT_FALSE(kancelare.isEmpty());
    const QPoint at = useky->visualItemRect(kancelare.first()).center();
    QTest::mouseClick(useky->viewport(), Qt::LeftButton, {}, at);
    waitRecalculation();
    struct Choice { const char *command; bool riziko; };
    for (const Choice &c : {Choice{"Jen tabulku odolností", false}, Choice{"Všechno", true}}) {
        SCOPED_TRACE(c.command);
        auto *rve = control<TRichEditor>(w, QStringLiteral("rve"));
        ASSERT_NE(rve, nullptr);
        rve->clear();   // what the last choice printed is not this one's
        onModal([](QWidget *menu) { chooseMenuItem(menu, QStringLiteral("Tisknout úsek")); });
        onModal([c](QWidget *menu) { chooseMenuItem(menu, QString::fromUtf8(c.command)); });
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, useky->viewport()->mapToGlobal(at));
        QApplication::sendEvent(useky->viewport(), &click);
        ASSERT_TRUE(waitFor([this] { return modalsDone(); }));
        ASSERT_TRUE(waitFor([&] {
            return w->pcMain->currentIndex() == int(T_MainVyp::kVysledky)
                && rve->toPlainText().contains(QStringLiteral("Tabulka 12 z ČSN 73 0802"));
        }, 60000)) << "the results are shown: " << rve->toPlainText().left(400).toStdString();
        EXPECT_EQ(rve->toPlainText().contains(QStringLiteral("Požární úsek dle ČSN 73 0802")), c.riziko);
        // Back on the compartments, whose showing computes them again.
        showPage(w->pcMain, QStringLiteral("Požární úseky"));
        waitRecalculation();
    }
}

// The project's template opened through "Upravit šablonu" and closed
// untouched asks nothing: only the user's edits are changes.
TEST_F(TemplateEditor, AnUntouchedTemplateIsUnchanged)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    bool zmeneno = true;
    QString title, file;
    editTemplate([&](T_Editor *editor) {
        // Past the page count's and the thumbnails' delay, which lay the
        // template out again, and with the window's events handled.
        EXPECT_TRUE(WaitPendingTimers(editor));
        zmeneno = editor->ActiveEditor()->document()->isModified();
        title = editor->windowTitle();
        file = QFileInfo(editor->ActiveFile()).fileName();
    });
    EXPECT_FALSE(zmeneno);
    ASSERT_FALSE(file.isEmpty());
    // What the user sees: the file's name and no mark of a change.
    EXPECT_EQ(title, QStringLiteral("Editor - ") + file);
}

// The program's end takes the template editor with it, as a real run's end
// does: the next start makes a new one that reads the settings anew.
TEST_F(TemplateEditor, TheEditorEndsWithTheProgram)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    editTemplate([](T_Editor *editor) { EXPECT_TRUE(editor->isVisible()); });
    ASSERT_NE(T_Editor::ExistingInstance(), nullptr);
    endProgram();
    EXPECT_EQ(T_Editor::ExistingInstance(), nullptr);
    QStringList left;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            left << top->objectName() + u' ' + top->windowTitle();
    EXPECT_TRUE(left.isEmpty()) << left.join(u',').toStdString();
}

// With several documents open at once ("Multiedit"), a new document the user
// has not touched closes without a question, its tab alone or with the editor.
TEST_F(TemplateEditor, AnUntouchedNewDocumentClosesWithoutAQuestion)
{
    ASSERT_TRUE(startProgram());
    ASSERT_NE(gSettingsIni, nullptr);
    gSettingsIni->WriteBool(QStringLiteral("Program"), QStringLiteral("Multiedit"), true);
    // The editor is made once a run and reads the setting then; an earlier
    // test's run left its own behind, which the end of a real run deletes.
    delete T_Editor::ExistingInstance();
    T_MainVyp *w = openFixture();
    ASSERT_NE(w, nullptr);
    int opened = 0, afterClose = 0;
    QStringList changed, titles;
    editTemplate([&](T_Editor *editor) {
        for (int round = 0; round < 2; ++round) {
            editor->actions.value(QStringLiteral("acNew"))->trigger();
            opened = editor->EditorCount();
            // Past the page count's delay, which numbers the new document's pages.
            EXPECT_TRUE(WaitPendingTimers(editor));
            if (editor->ActiveEditor()->document()->isModified())
                changed << editor->tsEditors->tabText(editor->tsEditors->currentIndex());
            // The title names the new document in front, with no mark of a change.
            titles << editor->windowTitle();
            // The first closes by its tab; the second with the editor.
            if (round == 0) {
                editor->actions.value(QStringLiteral("actClose"))->trigger();
                afterClose = editor->EditorCount();
            }
        }
    });
    EXPECT_EQ(opened, 2) << "\"Nový\" opened no tab of its own";
    EXPECT_EQ(afterClose, 1);
    EXPECT_TRUE(changed.isEmpty()) << "an untouched new document is marked changed: " << changed.join(u',').toStdString();
    EXPECT_EQ(titles, QStringList(2, QStringLiteral("Editor - Nový dokument (*)")));
}
