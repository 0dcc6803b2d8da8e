#include "FormatTools.h"

#include "RichActionTable.h"
#include "RichEditor.h"
#include "RichStyles.h"
#include "StyleTemplateCombo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QIcon>
#include <QTextDocument>
#include <QToolTip>

TFormatTools::TFormatTools(QWidget *parent) : QObject(parent)
{
    // Without a desktop that names its icon theme (a bare X session), the
    // installed standard theme still gives the tool bars their icons.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    else if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == u"hicolor")
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    Font = new QFontComboBox(parent);
    Font->setObjectName(QStringLiteral("cbFont"));
    // A typed name picks a font of the system; it never adds one that is
    // not there, and a name that matches none goes back to the font in use.
    Font->setInsertPolicy(QComboBox::NoInsert);
    connect(Font->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString typed = Font->currentText().trimmed();
        Font->lineEdit()->setModified(false);
        if (Font->findText(typed, Qt::MatchFixedString) >= 0)
            return;
        Font->setEditText(Font->itemText(Font->currentIndex()));
        // Without a word the name would just vanish, as if mistyped unseen.
        if (!typed.isEmpty())
            QToolTip::showText(Font->mapToGlobal(QPoint(0, Font->height())),
                               QStringLiteral("Písmo „%1“ není v systému nainstalováno.").arg(typed), Font);
    });
    Size = new QComboBox(parent);
    Size->setObjectName(QStringLiteral("cbFontSize"));
    Size->setEditable(true);
    StyleTemplate = new TStyleTemplateCombo(parent);
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
        Size->addItem(QString::number(s));
    auto action = [this, parent](const char *name, const QString &caption, const QKeySequence &key) {
        auto *a = new QAction(caption, parent);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        return a;
    };
    Bold = action("acBold", QStringLiteral("Tučné"), QKeySequence::Bold);
    Italic = action("acItalic", QStringLiteral("Kurzíva"), QKeySequence::Italic);
    Underline = action("acUnderline", QStringLiteral("Podtržené"), QKeySequence::Underline);
    Clear = action("acClearFormat", QStringLiteral("Vymazat &formát"), {});
    for (QAction *a : {Bold, Italic, Underline})
        a->setCheckable(true);
    // The desktop's icons keep the "Text" tool bar narrow.
    Bold->setIcon(ToolIcon(QStringLiteral("format-text-bold")));
    Italic->setIcon(ToolIcon(QStringLiteral("format-text-italic")));
    Underline->setIcon(ToolIcon(QStringLiteral("format-text-underline")));
    connect(Bold, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        merge(f);
    });
    connect(Italic, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        merge(f);
    });
    connect(Underline, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        merge(f);
    });
    connect(Font, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        QTextCharFormat f;
        f.setFontFamilies({font.family()});
        merge(f);
    });
    connect(Size, &QComboBox::textActivated, this, [this](const QString &text) {
        bool ok = false;
        const double pt = QString(text).replace(u',', u'.').toDouble(&ok);
        if (!ok || pt <= 0)
            return;
        QTextCharFormat f;
        f.setFontPointSize(pt);
        merge(f);
    });
    connect(Clear, &QAction::triggered, this,
            [this] { ClearFormat(QApplication::keyboardModifiers() & Qt::ControlModifier); });
    createRichActions(parent);
    UpdateEditor(nullptr);
}

void TFormatTools::merge(const QTextCharFormat &format)
{
    if (m_editor && !m_editor->isReadOnly())
        m_editor->mergeCurrentCharFormat(format);
}

void TFormatTools::showFormat(const QTextCharFormat &format)
{
    const QSignalBlocker b1(Font), b2(Size);
    // A name being typed stays until it is finished, whatever the editor
    // reports meanwhile.
    if (!format.fontFamilies().toStringList().isEmpty() && !Font->lineEdit()->isModified())
        Font->setCurrentFont(QFont(format.fontFamilies().toStringList().first()));
    if (format.fontPointSize() > 0)
        Size->setEditText(QString::number(format.fontPointSize()));
    Bold->setChecked(format.fontWeight() >= QFont::Bold);
    Italic->setChecked(format.fontItalic());
    Underline->setChecked(format.fontUnderline());
}

TRichEditor *TFormatTools::UpdateEditor(TRichEditor *editor)
{
    if (Blocked && Blocked())
        return nullptr;
    return bind(editor);
}

TRichEditor *TFormatTools::bind(TRichEditor *editor)
{
    TRichEditor *previous = m_editor;
    QObject::disconnect(m_formatChanged);
    QObject::disconnect(m_editorGone);
    m_editor = editor;
    // The editor's window may close while the tools are bound to it (the
    // last project closed): they must not stay usable over no text at all.
    if (editor)
        m_editorGone = connect(editor, &QObject::destroyed, this, [this] {
            // Half destroyed, the editor is no editor any more: the guard
            // is dropped without being read.
            m_editor.clear();
            bind(nullptr);
        });
    const bool on = editor != nullptr;
    const bool writable = on && !editor->isReadOnly();
    for (QWidget *w : {static_cast<QWidget *>(Font), static_cast<QWidget *>(Size)})
        w->setEnabled(writable);
    StyleTemplate->Bind(editor);
    for (QAction *a : {Bold, Italic, Underline, Clear})
        a->setEnabled(writable);
    enableRichActions(on, writable);
    if (!editor) {
        emit EditorBound(nullptr);
        return previous;
    }
    // An empty text starts in the plain default style.
    if (PlainDefaultIfEmpty(*editor))
        StyleTemplate->Refresh();
    m_formatChanged = connect(editor, &QTextEdit::currentCharFormatChanged, this, &TFormatTools::showFormat);
    showFormat(editor->currentCharFormat());
    // What cannot be corrected is not marked as misspelt.
    if (writable)
        editor->StartLiveSpelling();
    ActiveEditorName = UniqueEditorName(editor);
    if (!ActiveEditorName.isEmpty() && EditorNameChanged)
        EditorNameChanged(ActiveEditorName);
    emit EditorBound(editor);
    return previous;
}

void TFormatTools::FollowFocus()
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (auto *e = qobject_cast<TRichEditor *>(now); e && e != m_editor)
            UpdateEditor(e);
    });
}

void TFormatTools::ClearFormat(bool WholeText)
{
    if (!m_editor) {
        QApplication::beep();
        return;
    }
    if (!WholeText) {
        m_editor->ClearFormat(false);
        return;
    }
    // The text is made plain in place: the user's clipboard stays as it was.
    RichStyleSheet styles;
    if (UvodStyles)
        UvodStyles(styles);
    ResetEditorStyles(*m_editor, styles);
    StyleTemplate->Refresh();
}
