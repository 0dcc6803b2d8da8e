#include "RichEditor.h"

#include "NativeFormat.h"
#include "ParagraphMarks.h"
#include "RichDocument.h"
#include "RichEditing.h"
#include "RichPaint.h"
#include "RichStyles.h"
#include "SpellChecker.h"
#include "StyleTemplates.h"
#include "TableBorders.h"

#include <QContextMenuEvent>
#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextTable>

#include <utility>

namespace {

tSpellChecker *&sharedChecker()
{
    static tSpellChecker *checker = nullptr;
    return checker;
}

// Every live highlighter, so that one whose checker is replaced or goes
// (the program's commands end before its template editor) asks the new one.
QList<TLiveSpelling *> &liveHighlighters()
{
    static QList<TLiveSpelling *> all;
    return all;
}

} // namespace

TLiveSpelling::TLiveSpelling(QTextDocument *document, tSpellChecker *checker)
    : QSyntaxHighlighter(document), m_checker(checker)
{
    liveHighlighters().append(this);
}

TLiveSpelling::~TLiveSpelling()
{
    liveHighlighters().removeOne(this);
}

void TLiveSpelling::SetChecker(tSpellChecker *checker)
{
    // Painting the words again tells the editor's owner of a change; binding
    // an editor to the same checker once more is none.
    if (checker == m_checker)
        return;
    m_checker = checker;
    RecheckAll();
}

// Marking the words paragraph by paragraph lays a laid-out document out again
// from each paragraph on: the first click into a generated report of a large
// building froze the program for minutes. The document goes without a
// layout meanwhile. The editor showing it lays it out the moment the new
// layout is made, before labels can be measured and with the screen's
// measures, so the layout gets its device back and is made once more.
void TLiveSpelling::RecheckAll()
{
    m_rechecking = true;
    const auto done = qScopeGuard([this] { m_rechecking = false; });
    QTextDocument *d = document();
    if (IsLayoutPaused(d)) {
        rehighlight();
        return;
    }
    QPaintDevice *device = d->documentLayout()->paintDevice();
    PauseLayout(d);
    rehighlight();
    ResumeLayout(d);
    d->documentLayout()->setPaintDevice(device);
    d->markContentsDirty(0, d->characterCount());
}

QTextCharFormat TLiveSpelling::MisspeltFormat()
{
    QTextCharFormat f;
    f.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    f.setUnderlineColor(Qt::red);
    return f;
}

void TLiveSpelling::highlightBlock(const QString &text)
{
    if (!m_checker)
        return;
    const QTextCharFormat bad = MisspeltFormat();
    for (const auto &[start, length] : tSpellChecker::Words(text))
        if (!m_checker->Check(text.mid(start, length)))
            setFormat(start, length, bad);
}

namespace {

// A link under the mouse is shown white on blue, as links in word processors
// are, so that the user sees what a click would follow. Painted as an extra
// selection: the document itself is not touched.
class TLinkHover : public QObject
{
public:
    explicit TLinkHover(QTextEdit *editor) : QObject(editor), m_editor(editor)
    {
        editor->viewport()->setMouseTracking(true);
        editor->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            show(linkAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
        else if (event->type() == QEvent::Leave)
            show(QTextCursor());
        return false;
    }

private:
    QTextCursor linkAt(const QPoint &viewportPos) const
    {
        const QString href = m_editor->anchorAt(viewportPos);
        if (href.isEmpty())
            return {};
        QTextDocument *doc = m_editor->document();
        const QPointF at(viewportPos.x() + m_editor->horizontalScrollBar()->value(),
                         viewportPos.y() + m_editor->verticalScrollBar()->value());
        const int p = doc->documentLayout()->hitTest(at, Qt::FuzzyHit);
        // The position may stand just after the character under the mouse.
        for (int q : {p, p - 1}) {
            const QTextBlock block = doc->findBlock(qMax(0, q));
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (!f.contains(q))
                    continue;
                if (!f.charFormat().isAnchor() || f.charFormat().anchorHref() != href)
                    break;
                QTextCursor link(doc);
                link.setPosition(f.position());
                link.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
                return link;
            }
        }
        return {};
    }

    void show(const QTextCursor &link)
    {
        if (link.isNull() && m_shown.isNull())
            return;
        if (!link.isNull() && !m_shown.isNull() && link.document() == m_shown.document()
            && link.anchor() == m_shown.anchor() && link.position() == m_shown.position())
            return;
        m_shown = link;
        QList<QTextEdit::ExtraSelection> selections;
        if (!link.isNull()) {
            QTextCharFormat colours;
            colours.setForeground(Qt::white);
            colours.setBackground(QColor(0, 0, 255));
            selections.append({link, colours});
        }
        m_editor->setExtraSelections(selections);
    }

    QTextEdit *m_editor;
    QTextCursor m_shown;
};

} // namespace

TRichEditor::TRichEditor(QWidget *parent) : QTextEdit(parent), m_document(std::make_unique<RichDocument>())
{
    rebind();
    new TLinkHover(this);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_spelling || !m_spelling->Rechecking())
            emit Edited();
    });
}

TRichEditor::~TRichEditor()
{
    // Taking the marks away on the way out tells nobody of an edit.
    blockSignals(true);
    delete std::exchange(m_spelling, nullptr);
    // The document belongs to m_document, not to the editor.
    setDocument(nullptr);
}

void TRichEditor::rebind()
{
    if (document() != m_document->body())
        setDocument(m_document->body());
    // The layer's documents keep no undo; in an editor the user's edits can
    // be undone, what was loaded cannot.
    m_document->body()->setUndoRedoEnabled(false);
    m_document->body()->setUndoRedoEnabled(true);
    if (m_spelling) {
        {
            // The old marks go with the old highlighter: no edit either.
            const QSignalBlocker quiet(this);
            delete std::exchange(m_spelling, nullptr);
        }
        m_spelling = new TLiveSpelling(m_document->body(), sharedChecker());
        // Marked now, with the text just loaded: a new highlighter marks the
        // words only once the event loop runs, and those marks reached the
        // document's owner as an edit long after the user opened the text.
        m_spelling->RecheckAll();
    }
}

void TRichEditor::SetSpellChecker(tSpellChecker *checker)
{
    tSpellChecker *previous = sharedChecker();
    sharedChecker() = checker;
    if (previous == checker)
        return;
    // A checker that goes is only forgotten: painting the words again now
    // would tell owners that may be on their way out too.
    for (TLiveSpelling *h : liveHighlighters())
        if (h->Checker() == previous) {
            if (checker)
                h->SetChecker(checker);
            else
                h->ForgetChecker();
        }
}

tSpellChecker *TRichEditor::SpellChecker()
{
    return sharedChecker();
}

void TRichEditor::StartLiveSpelling()
{
    if (!m_spelling) {
        m_spelling = new TLiveSpelling(m_document->body(), sharedChecker());
        // At once: the highlighter would otherwise wait for the event loop.
        m_spelling->RecheckAll();
        return;
    }
    m_spelling->SetChecker(sharedChecker());
}

void TRichEditor::Recheck()
{
    if (m_spelling)
        m_spelling->RecheckAll();
}

bool TRichEditor::IsDocumentEmpty() const
{
    if (m_document->isUnreadable())
        return false;
    const QTextDocument *d = m_document->body();
    return d->isEmpty() || (d->blockCount() == 1 && d->firstBlock().text().isEmpty());
}

QByteArray TRichEditor::SaveNative() const
{
    if (m_document->isUnreadable())
        return m_document->unreadableBytes();
    // The format tools set Qt's formats directly; the stored form refers to
    // styles by number, so every run gets the number of a style that looks
    // like it.
    RichDocument &doc = *m_document;
    QList<std::tuple<int, int, int>> runs;
    QList<std::pair<int, int>> paragraphs;
    const int indentWidth = qRound(doc.body()->indentWidth());
    for (QTextBlock b = doc.body()->begin(); b.isValid(); b = b.next()) {
        // Alignment, indents and spacing set by the paragraph tools: the
        // same for paragraph styles.
        const QTextBlockFormat bf = b.blockFormat();
        const ParaStyle para = RichStyleSheet::paraStyleOf(bf, indentWidth);
        const int knownPara = bf.hasProperty(RichProperty::ParaStyleNo) ? bf.intProperty(RichProperty::ParaStyleNo) : -1;
        if (knownPara < 0 || knownPara >= doc.styles().paraStyleCount() || !doc.styles().paraStyle(knownPara).sameLook(para))
            paragraphs.append({b.position(), doc.styles().findOrAddParaStyle(para)});
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid())
                continue;
            const QTextCharFormat cf = f.charFormat();
            const int known = cf.hasProperty(RichProperty::TextStyleNo) ? cf.intProperty(RichProperty::TextStyleNo) : -1;
            // A Greek run keeps its style's character set: numbered anew
            // without it, its letters went out in a plain "Symbol" font.
            const TextStyle look = RichEditing::LookOfRun(cf, doc.styles());
            if (known >= 0 && known < doc.styles().textStyleCount() && doc.styles().textStyle(known).sameLook(look))
                continue;
            runs.append({f.position(), f.length(), doc.styles().findOrAddTextStyle(look)});
        }
    }
    // Numbering the runs is the stored form's bookkeeping, no edit of the
    // user's: a document saved for its page count or thumbnails, or opened
    // and not touched, stays unchanged.
    const bool zmeneno = doc.body()->isModified();
    const auto vrat = qScopeGuard([&doc, zmeneno] { doc.body()->setModified(zmeneno); });
    for (const auto &[position, length, no] : runs) {
        QTextCursor c(doc.body());
        c.setPosition(position);
        c.setPosition(position + length, QTextCursor::KeepAnchor);
        QTextCharFormat numbered;
        numbered.setProperty(RichProperty::TextStyleNo, no);
        c.mergeCharFormat(numbered);
    }
    for (const auto &[position, no] : paragraphs) {
        QTextCursor c(doc.body());
        c.setPosition(position);
        QTextBlockFormat numbered;
        numbered.setProperty(RichProperty::ParaStyleNo, no);
        c.mergeBlockFormat(numbered);
    }
    return NativeFormat::SaveFragment(doc);
}

void TRichEditor::LoadNative(const QByteArray &data)
{
    setReadOnly(false);
    m_document->body()->setUndoRedoEnabled(false);
    if (data.isEmpty()) {
        m_document->setUnreadable(LoadStatus::Ok, {});
    } else {
        NativeFormat::Load(*m_document, data);
    }
    rebind();
    if (m_document->isUnreadable())
        setReadOnly(true);
    document()->setModified(false);
}

QString TRichEditor::WordAt(int position, int *start) const
{
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return {};
    const int inBlock = position - block.position();
    const QString text = block.text();
    for (const auto &[s, length] : tSpellChecker::Words(text)) {
        if (inBlock >= s && inBlock <= s + length) {
            if (start)
                *start = block.position() + s;
            return text.mid(s, length);
        }
    }
    return {};
}

void TRichEditor::ClearFormat(bool WholeText)
{
    QTextCursor c = textCursor();
    if (WholeText) {
        c.select(QTextCursor::Document);
    } else if (!c.hasSelection()) {
        return;
    }
    c.beginEditBlock();
    c.setCharFormat(QTextCharFormat());
    if (WholeText) {
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
            QTextCursor bc(b);
            bc.setBlockFormat(QTextBlockFormat());
        }
    }
    c.endEditBlock();
    if (WholeText)
        setTextCursor(QTextCursor(document()));
}

QMenu *TRichEditor::CreateSpellingMenu(const QPoint &pos)
{
    QMenu *menu = createStandardContextMenu(pos);
    tSpellChecker *checker = sharedChecker();
    if (!checker || !m_spelling)
        return menu;
    const int position = cursorForPosition(pos).position();
    int start = 0;
    const QString word = WordAt(position, &start);
    if (word.isEmpty() || checker->Check(word))
        return menu;
    QAction *first = menu->actions().value(0);
    const QStringList suggestions = checker->Suggest(word);
    QList<QAction *> added;
    for (const QString &s : suggestions.mid(0, 8)) {
        auto *a = new QAction(s, menu);
        QFont f = a->font();
        f.setBold(true);
        a->setFont(f);
        connect(a, &QAction::triggered, this, [this, start, word, s] {
            QTextCursor c(document());
            c.setPosition(start);
            c.setPosition(start + int(word.size()), QTextCursor::KeepAnchor);
            c.insertText(s);
        });
        added << a;
    }
    if (suggestions.isEmpty()) {
        auto *a = new QAction(QStringLiteral("(žádné návrhy)"), menu);
        a->setEnabled(false);
        added << a;
    }
    auto *add = new QAction(QStringLiteral("Přidat do slovníku"), menu);
    add->setObjectName(QStringLiteral("SpellAdd"));
    connect(add, &QAction::triggered, this, [this, word] {
        if (sharedChecker())
            sharedChecker()->AddWord(word);
        Recheck();
    });
    auto *ignore = new QAction(QStringLiteral("Ignorovat vše"), menu);
    ignore->setObjectName(QStringLiteral("SpellIgnoreAll"));
    connect(ignore, &QAction::triggered, this, [this, word] {
        if (sharedChecker())
            sharedChecker()->IgnoreAll(word);
        Recheck();
    });
    added << add << ignore;
    menu->insertActions(first, added);
    menu->insertSeparator(first);
    return menu;
}

void TRichEditor::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(CreateSpellingMenu(event->pos()));
    menu->exec(event->globalPos());
}

void TRichEditor::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    // The text view leaves a tab's leader out; the pages draw it, and so does
    // the editor, for the paragraphs in sight.
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF area = QRectF(event->rect()).translated(offset);
    const QList<LeaderSegment> leaders = TabLeaderSegments(document(), area);
    if (!leaders.isEmpty()) {
        QPainter painter(viewport());
        painter.translate(-offset);
        DrawLeaders(painter, leaders, area);
    }
    DrawParagraphMarks(viewport(), document(), offset, event->rect(), palette().color(QPalette::Text));
}

void TRichEditor::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    emit focusChanged(true);
}

void TRichEditor::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    emit focusChanged(false);
}

QString UniqueEditorName(const QWidget *editor)
{
    if (!editor)
        return {};
    for (const QObject *o = editor->parent(); o; o = o->parent()) {
        const QVariant name = o->property("EditorName");
        if (name.isValid() && !name.toString().isEmpty())
            return name.toString();
    }
    // The owner is the form the editor sits on, the nearest enclosing class
    // named "T_…" (the program's forms), else the window: inside the program
    // every project page is part of the main window.
    const QObject *owner = editor->window();
    for (const QObject *o = editor->parent(); o; o = o->parent()) {
        if (QLatin1String(o->metaObject()->className()).startsWith(QLatin1String("T_"))) {
            owner = o;
            break;
        }
        if (o == editor->window())
            break;
    }
    QString cls = QString::fromLatin1(owner->metaObject()->className());
    cls.remove(u'0').remove(u'2').remove(u'4');
    return cls + u'.' + editor->objectName();
}

// Cells copied out of a table keep the edges they drew where they stood: a
// table pasted from part of another would stay open at its new last row and
// column. Its edges are worked out anew, within the paste's undo step.
void TRichEditor::insertFromMimeData(const QMimeData *source)
{
    const int from = textCursor().selectionStart();
    QTextEdit::insertFromMimeData(source);
    QTextCursor caret = textCursor();
    const int to = caret.position();
    QList<QTextTable *> pasted;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() <= to; b = b.next())
        if (QTextTable *t = QTextCursor(b).currentTable(); t && !pasted.contains(t))
            pasted << t;
    if (pasted.isEmpty())
        return;
    caret.joinPreviousEditBlock();
    for (QTextTable *t : pasted)
        LayTableBorders(t);
    caret.endEditBlock();
}

bool StepCellOnTab(QTextEdit *edit, QKeyEvent *event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!plain || edit->isReadOnly() || (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab))
        return false;
    QTextCursor c = edit->textCursor();
    const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
    if (!RichEditing::StepToNeighbourCell(c, forward))
        return false;
    edit->setTextCursor(c);
    event->accept();
    return true;
}

void TRichEditor::keyPressEvent(QKeyEvent *event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (TabMovesInTables && StepCellOnTab(this, event))
        return;
    if (plain && !isReadOnly() && !(event->modifiers() & Qt::ShiftModifier)
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // A heading is followed by body text, not by another heading.
        const QTextCursor c = textCursor();
        const RichStyleSheet &sheet = m_document->styles();
        const int para = c.blockFormat().intProperty(RichProperty::ParaStyleNo);
        const bool heading = !c.hasSelection() && c.atBlockEnd() && para >= 0 && para < sheet.paraStyleCount()
            && sheet.paraStyles[para].outlineLevel > 0;
        QTextEdit::keyPressEvent(event);
        if (heading) {
            StyleTemplate body = FindStyleTemplate(sheet, QStringLiteral("Normal"));
            if (body.para >= 0 && body.para < sheet.paraStyleCount() && sheet.paraStyles[body.para].outlineLevel > 0)
                body = StyleTemplate{QString(), 0, 0, true};
            QTextCursor now = textCursor();
            ApplyStyleTemplate(*m_document, now, body);
            setCurrentCharFormat(sheet.charFormat(body.para < 0 ? 0 : body.text));
        }
        return;
    }
    QTextEdit::keyPressEvent(event);
}
