/*
 * Keeps named pieces of rich text under a key taken from the editor, and moves them by drag and
 * drop: a selection dragged from the current editor to the list is stored, a name dragged from the
 * list to an editor inserts the stored text. InitEditPro puts an event filter on the editors of a
 * form; when one takes the focus, the filter hands it to the panel, which derives the key and
 * refills the list. Storing, renaming and deleting work under that key, and inserting is refused
 * for an editor with another one. A focus change to another control of the window suspends the
 * list until an editor is set again.
 */
#include "SkladTextuPanel.h"

#include "Errors.h"
#include "HintPause.h"
#include "LiteDataSet.h"
#include "NativeFormat.h"
#include "RichDocument.h"
#include "RichEditor.h"
#include "ShowDialog.h"
#include "SkladTextu.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QTextCursor>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

// --- TSkladList ------------------------------------------------------------------

QMimeData *TSkladList::mimeData(const QList<QListWidgetItem *> &items) const
{
    // The drag carries the name of the first item as UTF-8, not the text itself; the editor's
    // filter looks the text up at the drop. With no items the object has no such format, so the
    // filter leaves that drag to the editor. The drag that asked for the object owns it.
    auto *m = new QMimeData;
    if (!items.isEmpty())
        m->setData(QLatin1String(kMime), items.first()->text().toUtf8());
    return m;
}

bool TSkladList::fromEditor(const QDropEvent *event) const
{
    // Asked anew for each event, because the current editor changes with the focus. A drag may
    // name either the editor or its viewport as its source, so both count; one from another
    // program has no source and is refused.
    TRichEditor *e = editor ? editor() : nullptr;
    return e && event->source() && (event->source() == e || event->source() == e->viewport());
}

void TSkladList::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the focused editor's selection; a drag of the list's own items
    // is refused.
    if (fromEditor(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSkladList::dragMoveEvent(QDragMoveEvent *event)
{
    // Decided here as on entering; the base class would judge the drag by the formats of the
    // list's own model.
    if (fromEditor(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSkladList::dropEvent(QDropEvent *event)
{
    if (!fromEditor(event)) {
        event->ignore();
        return;
    }
    // Forced to a copy: after a move the source editor would delete the selection that was dragged
    // out of it.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    QListWidgetItem *item = itemAt(event->position().toPoint());
    // A drop below the last item gives an empty name, which makes UlozVyber ask for one; a drop on
    // an item offers to overwrite that text.
    if (onDrop)
        onDrop(item ? item->text() : QString());
}

// --- TSkladTextuPanel ---------------------------------------------------------------

TSkladTextuPanel::TSkladTextuPanel(tSkladTextu &sklad, QWidget *parent) : QWidget(parent), fSklad(sklad)
{
    setObjectName(QStringLiteral("pnTools"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    lbNadpis = new QLabel(QStringLiteral("Texty ve skladu"), this);
    lbNadpis->setObjectName(QStringLiteral("lbSklad"));
    l->addWidget(lbNadpis);
    grSkladObjektu = new TSkladList(this);
    grSkladObjektu->setObjectName(QStringLiteral("grSkladObjektu"));
    grSkladObjektu->setDragEnabled(true);
    grSkladObjektu->setAcceptDrops(true);
    grSkladObjektu->setDropIndicatorShown(true);
    grSkladObjektu->setDragDropMode(QAbstractItemView::DragDrop);
    grSkladObjektu->setDefaultDropAction(Qt::CopyAction);
    // Tooltip events reach the viewport, not the list around it, so the filter has to sit there.
    grSkladObjektu->viewport()->installEventFilter(this);
    grSkladObjektu->editor = [this] { return fEditor.data(); };
    grSkladObjektu->onDrop = [this](const QString &name) {
        try {
            // Runs inside a drop event, and Qt does not carry exceptions through its event
            // handling, so an Exception from the store must end here.
            UlozVyber(name);
        } catch (const Exception &e) {
            QApplication::beep();
            grSkladObjektu->setToolTip(e.message());
        }
    };
    l->addWidget(grSkladObjektu, 1);
    auto *buttons = new QHBoxLayout;
    btSmazat = new QToolButton(this);
    btSmazat->setObjectName(QStringLiteral("btSmazat"));
    btSmazat->setText(QStringLiteral("Vymazat"));
    btSmazat->setToolTip(QStringLiteral("Vymazat záznam"));
    btPrejmenovat = new QToolButton(this);
    btPrejmenovat->setObjectName(QStringLiteral("btPrejmenovat"));
    btPrejmenovat->setText(QStringLiteral("Přejmenovat"));
    btPrejmenovat->setToolTip(QStringLiteral("Přejmenovat text"));
    buttons->addWidget(btSmazat);
    buttons->addWidget(btPrejmenovat);
    buttons->addStretch(1);
    l->addLayout(buttons);
    // A click on a button or the caption leaves the focus in the list. The
    // buttons take no focus from the mouse, so the click would hand it to
    // the first ancestor that takes it (the frame of a project window in
    // the main window), and the store, seeing the focus leave the editors,
    // would empty the list under the click.
    setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(grSkladObjektu);
    connect(btSmazat, &QToolButton::clicked, this, [this] { Smaz(); });
    connect(btPrejmenovat, &QToolButton::clicked, this, [this] { Prejmenuj(); });
    connect(grSkladObjektu, &QListWidget::itemDoubleClicked, this, [this] { Prejmenuj(); });
    connect(grSkladObjektu, &QListWidget::currentItemChanged, this,
            [this] { btPrejmenovat->setEnabled(grSkladObjektu->currentItem()); });

    // The program's own input box, with the "OK" and "Storno" of every
    // other question the program asks.
    Input = [](const QString &caption, const QString &prompt, QString &value) {
        return ShowDialogInput(value, caption, prompt, MB_OKCANCEL, QString()) == mrOk;
    };
    Ask = [](const QString &caption, const QString &text, unsigned style) {
        return ShowDialogMessage(caption, text, QString(), style);
    };
    Obnov();
    // The focus leaving for another control of the window leaves the store
    // without an editor; a question or input box over the window (the
    // panel's own among them) leaves it as it was.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // No focus widget at all means that the program lost the focus, and the list stays.
        // Another rich editor is left out too, since a registered one reports itself through its
        // filter.
        if (now && now->window() == window() && !qobject_cast<TRichEditor *>(now) && !isAncestorOf(now))
            SkladOff();
    });
}

void TSkladTextuPanel::SetEditor(TRichEditor *editor)
{
    // The editor and its key change together, and setting an editor also ends the suspension made
    // by SkladOff.
    fEditor = editor;
    fKlic = editor ? UniqueEditorName(editor) : QString();
    fOff = false;
    Obnov();
}

void TSkladTextuPanel::SkladOff()
{
    // The editor and the key are kept; just the list is asked for without the key until the next
    // SetEditor.
    fOff = true;
    Obnov();
}

void TSkladTextuPanel::Obnov()
{
    // Clearing deletes the items, so the choice is remembered by its text and looked up again in
    // the new list.
    const QString current = grSkladObjektu->currentItem() ? grSkladObjektu->currentItem()->text() : QString();
    grSkladObjektu->clear();
    grSkladObjektu->addItems(fSklad.Nazvy(fOff ? QString() : fKlic));
    const auto found = grSkladObjektu->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty())
        grSkladObjektu->setCurrentItem(found.first());
    // Set here as well as on currentItemChanged, which does not come when there was no current
    // item before or after the refill.
    btPrejmenovat->setEnabled(grSkladObjektu->currentItem());
    btSmazat->setEnabled(grSkladObjektu->count() > 0);
}

void TSkladTextuPanel::Prejmenuj()
{
    QListWidgetItem *item = grSkladObjektu->currentItem();
    if (!item || fKlic.isEmpty())
        return;
    // The name is copied before the box opens: events still run under it, and a refill of the list
    // would delete the item.
    const QString old = item->text();
    QString name = old;
    for (;;) {
        if (!Input(QStringLiteral("Přejmenování textu"), QStringLiteral("Zadejte nový název textu"), name))
            return;
        name = name.trimmed();
        const auto r = fSklad.Prejmenuj(fKlic, old, name);
        // A name already taken repeats the question with the refused name still in the box; any
        // other result ends the loop.
        if (r != tSkladTextu::Prejmenovani::Existuje)
            break;
        Ask(QStringLiteral("Chyba"),
            QStringLiteral("Text s názvem \r\n\r\n\"%1\"\r\n\r\njiž existuje! Nelze použít stejné názvy!").arg(name),
            MB_OK | MB_ICONHAND);
    }
    Obnov();
    // The renamed text stays chosen, for the next button.
    const auto found = grSkladObjektu->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        grSkladObjektu->setCurrentItem(found.first());
}

void TSkladTextuPanel::Smaz()
{
    QListWidgetItem *item = grSkladObjektu->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    // "No" is the default button, so a quick Enter deletes nothing.
    if (Ask(QStringLiteral("Potvrzení"), QStringLiteral("Opravdu chcete vymazat text \"%1\" ze skladu textů?").arg(name),
            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
        != mrYes)
        return;
    fSklad.Smaz(fKlic, name);
    Obnov();
}

void TSkladTextuPanel::UlozVyber(const QString &onName)
{
    TRichEditor *e = fEditor;
    if (!e || fKlic.isEmpty())
        return;
    const QTextCursor c = e->textCursor();
    // The selection is saved before any question is asked, so what is stored is what was dropped,
    // whatever happens to the editor meanwhile.
    const QByteArray doc = NativeFormat::SaveFragment(e->Document(), RichPart::Body, c.selectionStart(), c.selectionEnd());
    // A drop on an existing text ends here with either answer: "no" stores nothing and does not go
    // on to ask for another name.
    if (!onName.isEmpty() && fSklad.Existuje(fKlic, onName)) {
        if (Ask(QStringLiteral("Potvrzení"),
                QStringLiteral("Opravdu chcete přepsat text s názvem \r\n\r\n\"%1\"\r\n\r\nnovým obsahem?").arg(onName),
                MB_YESNO | MB_ICONQUESTION)
            == mrYes)
            fSklad.Uloz(fKlic, onName, doc);
        Obnov();
        return;
    }
    QString name;
    for (;;) {
        if (!Input(QStringLiteral("Identifikace vkládaného textu"), QStringLiteral("Zadejte název vkládaného textu"), name))
            return;
        name = name.trimmed();
        // An empty name, or one of spaces alone, asks again; cancelling the box is the way out
        // without storing.
        if (name.isEmpty())
            continue;
        if (!fSklad.Existuje(fKlic, name))
            break;
        // "Yes" leaves the loop and overwrites; otherwise the box returns with the same name,
        // ready to be changed.
        if (Ask(QStringLiteral("Varování"),
                QStringLiteral("POZOR!!! Text s názvem \r\n\r\n\"%1\"\r\n\r\njiž existuje! Chcete jej přepsat?").arg(name),
                MB_YESNO | MB_ICONEXCLAMATION)
            == mrYes)
            break;
    }
    fSklad.Uloz(fKlic, name, doc);
    Obnov();
}

bool TSkladTextuPanel::VlozDoEditoru(TRichEditor *editor, const QString &name, int breaks)
{
    // The name means something just under the panel's key, so an editor with another key gets
    // nothing.
    if (!editor || UniqueEditorName(editor) != fKlic)
        return false;
    // Read before the document is touched: if reading throws, no stray line breaks are left
    // behind.
    const QByteArray doc = fSklad.Nacti(fKlic, name);
    QTextCursor c = editor->textCursor();
    for (int i = 0; i < breaks; ++i)
        c.insertBlock();
    const bool ok = NativeFormat::InsertFragment(editor->Document(), c, doc);
    // The editor hands out a copy of its cursor, so the caret moves behind the inserted text only
    // when the copy is set back.
    editor->setTextCursor(c);
    return ok;
}

QString TSkladTextuPanel::HintTextu(const QString &name)
{
    if (name == fHintName && fKlic == fHintKlic)
        return fHint;
    QString hint;
    try {
        // The text is loaded into a temporary document to get its plain words; neither the editor
        // nor the store is changed.
        RichDocument d;
        NativeFormat::Load(d, fSklad.Nacti(fKlic, name));
        hint = tSkladTextu::Hint(d.body()->toPlainText());
    } catch (...) {
        // A text that cannot be read has no preview.
    }
    fHintName = name;
    fHintKlic = fKlic;
    fHint = hint;
    return hint;
}

bool TSkladTextuPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grSkladObjektu->viewport() && event->type() == QEvent::ToolTip) {
        auto *he = static_cast<QHelpEvent *>(event);
        if (QListWidgetItem *item = grSkladObjektu->itemAt(he->pos())) {
            const QString hint = HintTextu(item->text());
            // A long preview stays three seconds, under the name of its text.
            if (!hint.isEmpty())
                QToolTip::showText(he->globalPos(), StyledHint(hint, item->text()), grSkladObjektu->viewport(),
                                   QRect(), 3000);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// Focus and drops of one registered editor.
class TEditorFilter : public QObject
{
public:
    // As a child of the editor the filter goes with it, so the plain editor pointer holds; the
    // panel may go first and is therefore guarded.
    TEditorFilter(TRichEditor *editor, TSkladTextuPanel *panel) : QObject(editor), fEditor(editor), fPanel(panel) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!fPanel)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            fPanel->SetEditor(fEditor);
            // Not consumed: the editor still has to handle its own focus.
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // The enter event derives from the move event, so one cast serves both.
            auto *e = static_cast<QDragMoveEvent *>(event);
            if (!e->mimeData()->hasFormat(QLatin1String(TSkladList::kMime)))
                return false;
            if (UniqueEditorName(fEditor) == fPanel->Klic()) {
                e->acceptProposedAction();
                // The caret follows the mouse to show where the text would go.
                fEditor->setTextCursor(fEditor->cursorForPosition(e->position().toPoint()));
            } else {
                // Refused yet consumed, so that the editor does not judge the drag by its own
                // rules.
                e->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            if (!e->mimeData()->hasFormat(QLatin1String(TSkladList::kMime)))
                return false;
            fEditor->setTextCursor(fEditor->cursorForPosition(e->position().toPoint()));
            const Qt::KeyboardModifiers m = e->modifiers();
            // Ctrl puts one line break before the text, Ctrl+Shift two; Shift alone or no key
            // gives 0.
            const int breaks = (m & Qt::ControlModifier) ? ((m & Qt::ShiftModifier) ? 2 : 1) : 0;
            fPanel->VlozDoEditoru(fEditor, QString::fromUtf8(e->mimeData()->data(QLatin1String(TSkladList::kMime))),
                                  breaks);
            e->acceptProposedAction();
            return true;
        }
        default:
            return false;
        }
    }

private:
    TRichEditor *fEditor;
    QPointer<TSkladTextuPanel> fPanel;
};

} // namespace

void InitEditPro(QWidget *form, TSkladTextuPanel *panel)
{
    // The search covers descendants but not the form itself, which may be an editor too and is
    // added below.
    QList<TRichEditor *> editors = form->findChildren<TRichEditor *>();
    if (auto *self = qobject_cast<TRichEditor *>(form))
        editors.prepend(self);
    for (TRichEditor *e : editors) {
        // A nonzero "Tag" keeps an editor out; one without the property reads as 0 and is taken.
        // The mark lets the call be repeated after editors are added: those already registered
        // stay with their first panel.
        if (e->property("Tag").toInt() != 0 || e->property(kEditProRegistered).toBool())
            continue;
        e->setProperty(kEditProRegistered, true);
        auto *f = new TEditorFilter(e, panel);
        e->installEventFilter(f);
        // Focus events come to the editor, drags and drops to its viewport, so one filter watches
        // both.
        e->viewport()->installEventFilter(f);
    }
}
