/*
 * Builds the project window's page of report texts with the text store beside it and connects the
 * window's rich-text editors to that store. Editors aren't collected in advance: the application's
 * focus signal leads to focusChanged, which registers an editor when it is first entered. The
 * panel exists only if a store was given, so the methods that deal with it do nothing without one.
 * Widgets are held through QPointer, which turns null when Qt's parent chain deletes them.
 */
#include "StrankaTexty.h"

#include "ControlBinding.h"
#include "DataFile.h"
#include "RichEditor.h"
#include "ShowDialog.h"
#include "SkladTextuPanel.h"

#include <QApplication>
#include <QMenu>
#include <QTextCursor>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

TStrankaTexty::TStrankaTexty(QWidget *window, QTabWidget *pcStavba, tSkladTextu *sklad, QObject *parent)
    : QObject(parent), m_window(window)
{
    // The chapter editor may have made the page already; it is shared then.
    m_page = pcStavba->findChild<QWidget *>(QStringLiteral("tsTEXTY"));
    if (!m_page) {
        m_page = new QWidget;
        m_page->setObjectName(QStringLiteral("tsTEXTY"));
        // The page goes second, or first when there are no tabs yet.
        pcStavba->insertTab(qMin(1, pcStavba->count()), m_page, QStringLiteral("Texty pro PBŘ"));
    }
    auto *layout = qobject_cast<QVBoxLayout *>(m_page->layout());
    if (!layout) {
        layout = new QVBoxLayout(m_page);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    m_splitter = new QSplitter(Qt::Horizontal, m_page);
    m_splitter->setObjectName(QStringLiteral("Splitter5"));
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter);
    m_texty = new QWidget(m_splitter);
    m_texty->setObjectName(QStringLiteral("pnTexty"));
    auto *texty = new QVBoxLayout(m_texty);
    texty->setContentsMargins(0, 0, 0, 0);
    m_splitter->addWidget(m_texty);
    if (sklad) {
        m_tools = new TSkladTextuPanel(*sklad, m_splitter);
        m_splitter->addWidget(m_tools);
        // Only the texts stretch, so widening the window leaves the store's width alone.
        m_splitter->setStretchFactor(0, 1);
        m_splitter->setStretchFactor(1, 0);
        m_splitter->setSizes({600, 220});
    }
    // The signal covers the whole application, so focusChanged has to sort out editors of other
    // windows. With `this` as context the connection ends with the object.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });

    Ask = [](const QString &caption, const QString &text, unsigned style) {
        return ShowDialogMessage(caption, text, QString(), style);
    };
    // The menu is made only if the page exists by now. It belongs to that page and is deleted with
    // it.
    if (QWidget *info = window->findChild<QWidget *>(QStringLiteral("tsInfoStavba"))) {
        auto *mnExtra = new QMenu(info);
        mnExtra->setObjectName(QStringLiteral("mnExtra"));
        QAction *naplnit = mnExtra->addAction(QStringLiteral("Naplnit editační okna náhodnými daty"));
        connect(naplnit, &QAction::triggered, this, [this] { NaplnEditory(); });
        info->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(info, &QWidget::customContextMenuRequested, mnExtra,
                [info, mnExtra](const QPoint &pos) { mnExtra->popup(info->mapToGlobal(pos)); });
    }
}

// If the window is already gone, the result is false without a question.
bool TStrankaTexty::NaplnEditory()
{
    if (!m_window
        || Ask(QStringLiteral("Potvrzení"), QStringLiteral("Opravdu chcete naplnit všechna editační okna náhodnými texty?"),
               MB_YESNO | MB_ICONQUESTION)
               != mrYes)
        return false;
    for (TRichEditor *e : m_window->findChildren<TRichEditor *>()) {
        if (e->isReadOnly())
            continue;
        // Typed in at the caret rather than pasted: the user's clipboard
        // stays as it was.
        const QString line = QStringList(50, e->objectName()).join(QStringLiteral("    ")) + u'\n';
        // textCursor() returns a copy, but inserting through it still changes the document.
        // Selected text is replaced; the rest stays.
        e->textCursor().insertText(line);
    }
    return true;
}

TStrankaTexty::~TStrankaTexty() = default;

QWidget *TStrankaTexty::tsTEXTY() const
{
    return m_page;
}

QWidget *TStrankaTexty::pnTexty() const
{
    return m_texty;
}

TSkladTextuPanel *TStrankaTexty::pnTools() const
{
    return m_tools;
}

// `now` is null when the application loses focus; the cast then gives null and the method ends.
void TStrankaTexty::focusChanged(QWidget *now)
{
    auto *editor = qobject_cast<TRichEditor *>(now);
    if (!editor || !m_tools || !m_window || !m_window->isAncestorOf(editor))
        return;
    // A tagged editor is no description (the results pages): the store
    // leaves it alone.
    if (ControlTag(editor) != 0)
        return;
    // Registered on the first focus, so that editors made later (the chapter
    // editor, the calculation windows) join the store as well.
    if (!editor->property(kEditProRegistered).toBool()) {
        InitEditPro(editor, m_tools);
        m_tools->SetEditor(editor);
    }
}

void TStrankaTexty::StoreDesktop(tDataFile &data, bool write)
{
    if (!m_tools || !m_splitter)
        return;
    const QString key = QStringLiteral("pnTools");
    QList<int> sizes = m_splitter->sizes();
    if (sizes.size() != 2)
        return;
    if (write) {
        // A hidden panel has size 0, which must not replace the stored width.
        if (sizes[1] > 0)
            data.WriteInteger(kDesktop, key, sizes[1]);
        return;
    }
    // The current width is the default, so a file without the key changes nothing.
    const int width = data.ReadInteger(kDesktop, key, sizes[1]);
    if (width <= 0)
        return;
    // The texts keep the rest, never less than the store's default width.
    const int total = qMax(sizes[0] + sizes[1], width + 220);
    // From 600 and 220, a stored 300 gives 520 and 300. A stored 700 raises the total to 920,
    // leaving 220 for the texts.
    m_splitter->setSizes({total - width, width});
}

bool TStrankaTexty::CheckBoxSekce() const
{
    // isHidden reports only an explicit hide, so the store counts as shown even while another tab
    // covers the page.
    return m_tools && !m_tools->isHidden();
}

void TStrankaTexty::SetCheckBoxSekce(bool shown)
{
    if (!m_tools)
        return;
    m_tools->setVisible(shown);
    if (shown && m_splitter) {
        // The store comes back beside the texts, never squeezed to nothing.
        QList<int> sizes = m_splitter->sizes();
        // A width under 100 is reset to 220: 780 and 40 become 600 and 220.
        if (sizes.size() == 2 && sizes[1] < 100) {
            const int total = sizes[0] + sizes[1];
            m_splitter->setSizes({qMax(0, total - 220), 220});
        }
    }
}
