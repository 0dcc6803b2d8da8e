/*
 * Shows a tVyberOdolnosti selection as two trees with check boxes, a bar of stored definitions and
 * a set of buttons, and supplies the message boxes and the host that runs the dialog. The
 * selection holds the state; the widgets only mirror it. A user action is turned into a call on
 * the selection, after which the check marks and, where needed, the definitions are read back from
 * it. fUpdating is set while widgets are being filled from code, so that their signals are not
 * taken for user actions. The selection has to be attached with Bind or Run first; without one the
 * handlers do nothing.
 */
#include "TabulkyOdolnostiDlg.h"

#include "MdMessageDialog.h"
#include "ShowDialog.h"
#include "SlotGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

// --- Prompt ---

namespace {

// An icon outside the three listed cases is shown as plain information.
TMdMsgDlgKind kindOf(tOdolnostiPrompt::Icon icon)
{
    switch (icon) {
    case tOdolnostiPrompt::Question: return mkQuery;
    case tOdolnostiPrompt::Warning: return mkWarning;
    case tOdolnostiPrompt::Error: return mkError;
    }
    return mkInformation;
}

} // namespace

// The input runs on a copy, so name keeps its old value when the user cancels, and the caller may
// test the result alone.
bool tOdolnostiDialogPrompt::AskName(const QString &caption, const QString &prompt, QString &name)
{
    QString value = name;
    if (ShowDialogInput(value, caption, prompt, MB_OKCANCEL, QString()) != mrOk)
        return false;
    name = value;
    return true;
}

// Only an explicit Yes counts as consent. No is the default button, so a hasty Enter declines, and
// closing the box in some other way gives false too.
bool tOdolnostiDialogPrompt::Confirm(const QString &text, Icon icon)
{
    TMdVCLMsgDlg dlg(fOwner);
    dlg.Title = QStringLiteral("Potvrzení");
    dlg.Kind = kindOf(icon);
    dlg.Text = text;
    dlg.SetButtons(Btn(mbYes) | Btn(mbNo));
    dlg.DefButton = mbNo;
    return dlg.Execute() == mrYes;
}

void tOdolnostiDialogPrompt::ShowMessage(const QString &text, const QString &caption, Icon icon)
{
    TMdVCLMsgDlg dlg(fOwner);
    dlg.Title = caption;
    dlg.Kind = kindOf(icon);
    dlg.Text = text;
    dlg.SetButtons(Btn(mbOK));
    dlg.DefButton = mbOK;
    dlg.Execute();
}

// --- Tree with state images ---

namespace {

using tItemAction = std::function<void(QTreeWidgetItem *)>;

// The check box of a node is only its state image: a click on it asks the
// selection what to do instead of flipping the box, since in single
// selection and with linking a click changes more than its own node.
class tStateDelegate : public QStyledItemDelegate
{
public:
    tStateDelegate(QObject *parent, std::function<void(const QModelIndex &)> onToggle)
        : QStyledItemDelegate(parent), fOnToggle(std::move(onToggle))
    {
    }

protected:
    // Mouse events other than a left release or double click on the box are not consumed here.
    // Returning false outside the box lets the view go on with its normal selecting and expanding;
    // returning true on the box ends the handling of the event.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        QStyleOptionViewItem opt(option);
        // The option passed in carries only general view data. It has to be filled from the index
        // first, since the style places the check indicator by the item's own features, such as
        // having a check state at all.
        initStyleOption(&opt, index);
        const QWidget *widget = option.widget;
        // The hit area comes from the style that also paints the box, so it fits whatever
        // indicator size and position that style uses. The application style serves only when the
        // option names no widget.
        const QStyle *style = widget ? widget->style() : QApplication::style();
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
        if (!box.contains(mouse->position().toPoint()))
            return false;
        // A double click on the box must not open or close the node as well.
        if (type == QEvent::MouseButtonRelease)
            fOnToggle(index);
        return true;
    }

private:
    std::function<void(const QModelIndex &)> fOnToggle;
};

class tStromOdolnosti : public QTreeWidget
{
public:
    // The tree never changes a check mark itself. A click on the box and the Space key both end in
    // fOnToggle with the item concerned, and the owner decides what the new states are.
    tStromOdolnosti(QWidget *parent, tItemAction onToggle)
        : QTreeWidget(parent), fOnToggle(std::move(onToggle))
    {
        setColumnCount(1);
        header()->hide();
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setUniformRowHeights(true);
        // The delegate is a child of this tree, so the captured pointer lives as long as the
        // delegate can call it. The index is turned into an item here because the delegate knows
        // only the model.
        setItemDelegate(new tStateDelegate(this, [this](const QModelIndex &index) {
            if (QTreeWidgetItem *item = itemFromIndex(index))
                fOnToggle(item);
        }));
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Plain Space is consumed even with no current item, so the view's own handling of the key
        // does not run as well. Space with a modifier still reaches the base class.
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
            if (QTreeWidgetItem *item = currentItem())
                fOnToggle(item);
            event->accept();
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }

private:
    tItemAction fOnToggle;
};

// The bottom bar: a double click on it checks the IDs of the trees.
class tSpodniPanel : public QFrame
{
public:
    tSpodniPanel(QWidget *parent, std::function<void()> onDoubleClick)
        : QFrame(parent), fOnDoubleClick(std::move(onDoubleClick))
    {
    }

protected:
    // Only the left button triggers the callback; other buttons keep the frame's default handling.
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) {
            fOnDoubleClick();
            event->accept();
            return;
        }
        QFrame::mouseDoubleClickEvent(event);
    }

private:
    std::function<void()> fOnDoubleClick;
};

// Small line-art glyphs for the tool buttons, drawn in the text colour so
// that they follow the palette.
QIcon glyph(QWidget *w, const std::function<void(QPainter &)> &draw)
{
    const qreal ratio = w->devicePixelRatioF();
    QPixmap pixmap(QSize(16, 16) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(w->palette().color(QPalette::WindowText), 1.4, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p);
    return QIcon(pixmap);
}

void box(QPainter &p)
{
    // The frame runs from 2.5 to 13.5 in both directions, which centres it in the 16-unit square
    // and leaves room for the pen width. The tick and the other marks are drawn inside it.
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
}

void tick(QPainter &p)
{
    QPainterPath path;
    path.moveTo(4.5, 8);
    path.lineTo(7, 10.5);
    path.lineTo(11.5, 5);
    p.drawPath(path);
}

QToolButton *toolButton(QWidget *parent, const char *name, const QString &hint, const QIcon &icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setAutoRaise(true);
    // Without focus on click, keyboard control stays where it was, so after pressing a button the
    // user can go on in the tree with the arrows and Space.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The letter of a group is set off by a tab in its text; a tree draws a tab
// as a wide jump to the next tab stop, so it is shown as a blank.
QTreeWidgetItem *newItem(QTreeWidget *tree, QTreeWidgetItem *parent, const tUzelOdolnosti &node)
{
    QString text = node.Text;
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // With a parent the item becomes its last child, otherwise the last top-level item. Items are
    // thus in the order of the calls, which refOf and refreshStates rely on.
    auto *item = parent ? new QTreeWidgetItem(parent, QStringList(text))
                        : new QTreeWidgetItem(tree, QStringList(text));
    item->setData(0, Qt::UserRole, node.ID);
    item->setToolTip(0, text);
    // ItemIsUserCheckable is left out on purpose of the flags, so Qt's own code cannot flip the
    // box. The box is drawn only because refreshStates later sets a check state on the item.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// A state other than Checked or Partly is shown as an empty box.
Qt::CheckState qtState(int state)
{
    switch (state) {
    case tUzelOdolnosti::Checked: return Qt::Checked;
    case tUzelOdolnosti::Partly: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
    }
}

} // namespace

// --- Dialog ---

T_TabulkyOdolnostiDlg::T_TabulkyOdolnostiDlg(QWidget *parent)
    : T_HelpDialog(parent), fOwnPrompt(std::make_unique<tOdolnostiDialogPrompt>(this))
{
    setObjectName(QStringLiteral("_TabulkyOdolnosti"));
    setWindowTitle(QStringLiteral("Určení materiálu dle ČSN"));
    // Questions go to the dialog's own message boxes until SetPrompt names another target.
    fPrompt = fOwnPrompt.get();

    // Definitions bar.
    pnDefinice = new QFrame(this);
    pnDefinice->setObjectName(QStringLiteral("pnDefinice"));
    auto *label = new QLabel(QStringLiteral("Definice"), pnDefinice);
    edDefinice = new QComboBox(pnDefinice);
    edDefinice->setObjectName(QStringLiteral("edDefinice"));
    edDefinice->setEditable(false);
    edDefinice->setMaxVisibleItems(16);
    edDefinice->setToolTip(QStringLiteral("Uložené definice výběru"));
    edDefinice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    edDefinice->setMinimumContentsLength(24);
    label->setBuddy(edDefinice);

    btNovaDefinice = toolButton(pnDefinice, "btNovaDefinice", QStringLiteral("Nová definice"),
                                glyph(this, [](QPainter &p) {
                                    p.drawLine(QLineF(8, 3, 8, 13));
                                    p.drawLine(QLineF(3, 8, 13, 8));
                                }));
    btUlozitDefinici = toolButton(pnDefinice, "btUlozitDefinici", QStringLiteral("Uložit definici"),
                                  glyph(this, [](QPainter &p) {
                                      p.drawRect(QRectF(2.5, 2.5, 11, 11));
                                      p.drawRect(QRectF(5, 2.5, 6, 4));
                                      p.drawRect(QRectF(4.5, 9, 7, 4.5));
                                  }));
    btPrejmenovatDefinici = toolButton(pnDefinice, "btPrejmenovatDefinici",
                                       QStringLiteral("Přejmenovat definici"),
                                       glyph(this, [](QPainter &p) {
                                           p.drawLine(QLineF(3, 13, 4, 10));
                                           p.drawLine(QLineF(4, 10, 11, 3));
                                           p.drawLine(QLineF(11, 3, 13, 5));
                                           p.drawLine(QLineF(13, 5, 6, 12));
                                           p.drawLine(QLineF(6, 12, 3, 13));
                                       }));
    btOdstranitDefinici = toolButton(pnDefinice, "btOdstranitDefinici",
                                     QStringLiteral("Odstranit definici"),
                                     glyph(this, [](QPainter &p) {
                                         p.drawLine(QLineF(4, 4, 12, 12));
                                         p.drawLine(QLineF(12, 4, 4, 12));
                                     }));
    auto *top = new QHBoxLayout(pnDefinice);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(label);
    top->addWidget(edDefinice, 1);
    top->addWidget(btNovaDefinice);
    top->addWidget(btUlozitDefinici);
    top->addWidget(btPrejmenovatDefinici);
    top->addWidget(btOdstranitDefinici);

    // Pages with the trees.
    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    // Each tree's handlers capture the tab number, because the signals carry only the item. The
    // number must equal the position of the page in the tab widget: SetActivePage receives the
    // widget's index, while tree and refOf use the captured one, so the pages have to be added as
    // 0 and then 1.
    auto makePage = [this](int tab, const char *pageName, const char *treeName, const QString &title,
                           QWidget *&page, QTreeWidget *&treeWidget) {
        page = new QWidget(cxPageControl1);
        page->setObjectName(QString::fromLatin1(pageName));
        auto *t = new tStromOdolnosti(page, [this, tab](QTreeWidgetItem *item) { toggle(tab, item); });
        t->setObjectName(QString::fromLatin1(treeName));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(t);
        cxPageControl1->addTab(page, title);
        connect(t, &QTreeWidget::itemExpanded, this,
                [this, tab](QTreeWidgetItem *item) { expanded(tab, item, true); });
        connect(t, &QTreeWidget::itemCollapsed, this,
                [this, tab](QTreeWidgetItem *item) { expanded(tab, item, false); });
        treeWidget = t;
    };
    makePage(0, "tsTab02", "TV02", QStringLiteral("ČSN 730802 Tabulka 12"), tsTab02, TV02);
    makePage(1, "tsTab04", "TV04", QStringLiteral("ČSN 730804 Tabulka 10"), tsTab04, TV04);
    // Hiding tabs and setting the current one in Bind can emit this signal too. The fUpdating test
    // keeps such changes from overwriting the active page stored in the selection.
    connect(cxPageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (fVyber && !fUpdating)
            fVyber->SetActivePage(index);
    });

    auto *corner = new QWidget(cxPageControl1);
    btRozbalit = toolButton(corner, "btRozbalit", QStringLiteral("Rozbalit vše"),
                            glyph(this, [](QPainter &p) {
                                box(p);
                                p.drawLine(QLineF(8, 5, 8, 11));
                                p.drawLine(QLineF(5, 8, 11, 8));
                            }));
    btSbalit = toolButton(corner, "btSbalit", QStringLiteral("Sbalit vše"),
                          glyph(this, [](QPainter &p) {
                              box(p);
                              p.drawLine(QLineF(5, 8, 11, 8));
                          }));
    btZaskrtnout = toolButton(corner, "btZaskrtnout", QStringLiteral("Zaškrtnout vše"),
                              glyph(this, [](QPainter &p) {
                                  box(p);
                                  tick(p);
                              }));
    btOdskrtnout = toolButton(corner, "btOdskrtnout", QStringLiteral("Odškrtnout vše"),
                              glyph(this, [](QPainter &p) { box(p); }));
    btPrehodit = toolButton(corner, "btPrehodit", QStringLiteral("Přehodit zaškrtnutí"),
                            glyph(this, [](QPainter &p) {
                                box(p);
                                p.setBrush(p.pen().color());
                                p.drawPolygon(QPolygonF({QPointF(2.5, 13.5), QPointF(13.5, 2.5),
                                                         QPointF(13.5, 13.5)}));
                            }));
    auto *cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 0, 0);
    cornerLayout->setSpacing(0);
    for (QToolButton *b : {btRozbalit, btSbalit, btZaskrtnout, btOdskrtnout, btPrehodit})
        cornerLayout->addWidget(b);
    cxPageControl1->setCornerWidget(corner, Qt::TopRightCorner);

    connect(btRozbalit, &QToolButton::clicked, this, [this] { headerCommand(&tVyberOdolnosti::ExpandAll); });
    connect(btSbalit, &QToolButton::clicked, this, [this] { headerCommand(&tVyberOdolnosti::CollapseAll); });
    connect(btZaskrtnout, &QToolButton::clicked, this, [this] { headerCommand(&tVyberOdolnosti::CheckAll); });
    connect(btOdskrtnout, &QToolButton::clicked, this, [this] { headerCommand(&tVyberOdolnosti::UncheckAll); });
    connect(btPrehodit, &QToolButton::clicked, this, [this] { headerCommand(&tVyberOdolnosti::InvertAll); });

    // Bottom bar.
    pnBottom = new tSpodniPanel(this, [this] { CheckIds(); });
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    cbPropoj = new QCheckBox(QStringLiteral("automaticky propojovat kompatibilní body tabulky 12 a 10"),
                             pnBottom);
    cbPropoj->setObjectName(QStringLiteral("cbPropoj"));
    cbPropoj->setChecked(true);
    btOK = new QPushButton(QStringLiteral("OK"), pnBottom);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btStorno = new QPushButton(QStringLiteral("Storno"), pnBottom);
    btStorno->setObjectName(QStringLiteral("btStorno"));
    // With autoDefault off, Storno does not take over as the default button when it gains focus,
    // so Enter remains tied to OK.
    btStorno->setAutoDefault(false);
    auto *bottom = new QHBoxLayout(pnBottom);
    bottom->setContentsMargins(0, 4, 0, 0);
    bottom->addWidget(cbPropoj);
    bottom->addStretch(1);
    bottom->addWidget(btOK);
    bottom->addWidget(btStorno);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btStorno, &QPushButton::clicked, this, &QDialog::reject);
    // This handler does not test fUpdating. When Bind sets the box it merely writes back the value
    // it has just read from the selection.
    connect(cbPropoj, &QCheckBox::toggled, this, [this](bool on) {
        if (fVyber)
            fVyber->SetPropojit(on);
    });

    // The activated signal comes only from a choice by the user, not from setCurrentIndex, and
    // also when the current entry is picked again, which applies that definition anew. Check marks
    // are refreshed before the definitions list, which may have a different selected entry
    // afterwards.
    connect(edDefinice, &QComboBox::activated, this, [this](int index) {
        if (!fVyber)
            return;
        fVyber->ChooseDefinition(index);
        refreshStates();
        refreshDefinitions();
    });
    connect(btNovaDefinice, &QToolButton::clicked, this,
            [this] { definitionCommand(&tVyberOdolnosti::NovaDefinice); });
    connect(btUlozitDefinici, &QToolButton::clicked, this,
            [this] { definitionCommand(&tVyberOdolnosti::UlozitDefinici); });
    connect(btPrejmenovatDefinici, &QToolButton::clicked, this,
            [this] { definitionCommand(&tVyberOdolnosti::PrejmenovatDefinici); });
    connect(btOdstranitDefinici, &QToolButton::clicked, this,
            [this] { definitionCommand(&tVyberOdolnosti::OdstranitDefinici); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnDefinice);
    layout->addWidget(cxPageControl1, 1);
    layout->addWidget(pnBottom);
    resize(760, 560);
}

T_TabulkyOdolnostiDlg::~T_TabulkyOdolnostiDlg() = default;

// The help topic is fixed, while the title passed along is the caption of the selection last
// bound.
void T_TabulkyOdolnostiDlg::ShowHelp()
{
    CallHelp(QStringLiteral("T_TabulkyOdolnosti"), windowTitle());
}

// A null pointer brings back the dialog's own message boxes. A prompt passed in is not owned here
// and has to outlive its use by the dialog.
void T_TabulkyOdolnostiDlg::SetPrompt(tOdolnostiPrompt *prompt)
{
    fPrompt = prompt ? prompt : fOwnPrompt.get();
}

// Tab 0 is TV02; any other number gives TV04, so callers have to keep to 0 and 1.
QTreeWidget *T_TabulkyOdolnostiDlg::tree(int tab) const
{
    return tab == 0 ? TV02 : TV04;
}

// Keeps pointers to the selection and the storage, not copies, so both must stay alive as long as
// the dialog is bound to them. Run detaches them at its end; after a direct call of Bind they stay
// attached.
void T_TabulkyOdolnostiDlg::Bind(tVyberOdolnosti &vyber, tOdolnostiStorage *storage)
{
    fVyber = &vyber;
    fStorage = storage;

    // From here to the reset the widgets are set from the selection, and the page signal must not
    // write back. fUpdating is a plain flag without nesting, so it is cleared before fillTrees,
    // which sets and clears it on its own.
    fUpdating = true;
    setWindowTitle(vyber.Caption());
    pnDefinice->setVisible(vyber.DefinitionsVisible());
    for (QToolButton *b : {btZaskrtnout, btOdskrtnout, btPrehodit})
        b->setVisible(vyber.CheckButtonsVisible());
    cbPropoj->setVisible(vyber.PropojVisible());
    cbPropoj->setChecked(vyber.Propojit());
    cxPageControl1->setTabVisible(0, vyber.PageShown(0));
    cxPageControl1->setTabVisible(1, vyber.PageShown(1));
    cxPageControl1->setCurrentIndex(vyber.ActivePage());
    fUpdating = false;

    fillTrees();
    refreshDefinitions();
}

// User actions change the given selection at once, so Storno undoes nothing here; the false result
// tells the caller that the choice was not confirmed.
bool T_TabulkyOdolnostiDlg::Run(tVyberOdolnosti &vyber, tOdolnostiStorage *storage)
{
    Bind(vyber, storage);
    // Focus goes to the tree of the active page, so the arrows and Space work as soon as the
    // window opens.
    tree(vyber.ActivePage())->setFocus();
    const bool ok = exec() == QDialog::Accepted;
    // The linking choice is handed over on either way out, after Storno as well.
    vyber.SetPropojit(cbPropoj->isChecked());
    // Detaching makes the handlers inert between runs, since the dialog may outlive the selection
    // that it was showing.
    fVyber = nullptr;
    fStorage = nullptr;
    return ok;
}

// Creates items for two levels, the nodes and their direct children, in the order of the
// selection's own lists. That order is the only link between an item and its node, so the trees
// must not be sorted or have rows inserted elsewhere.
void T_TabulkyOdolnostiDlg::fillTrees()
{
    fUpdating = true;
    for (int tab = 0; tab < 2; ++tab) {
        QTreeWidget *t = tree(tab);
        t->clear();
        for (const tUzelOdolnosti &node : fVyber->Tree(tab)) {
            QTreeWidgetItem *topItem = newItem(t, nullptr, node);
            for (const tUzelOdolnosti &child : node.Children)
                newItem(t, topItem, child);
        }
        // A current item from the start gives Space something to act on.
        if (t->topLevelItemCount() > 0)
            t->setCurrentItem(t->topLevelItem(0));
    }
    fUpdating = false;
    refreshStates();
}

// Redraws both trees completely, because one toggle can change further nodes, even on the other
// page when linking is on. Only states and expansion are copied; the items themselves stay, so the
// current item and the scroll position are not lost as they would be with fillTrees.
void T_TabulkyOdolnostiDlg::refreshStates()
{
    if (!fVyber)
        return;
    fUpdating = true;
    for (int tab = 0; tab < 2; ++tab) {
        QTreeWidget *t = tree(tab);
        const auto &nodes = fVyber->Tree(tab);
        // Both counts are tested, so a tree and a node list of different length are matched only
        // as far as both reach.
        for (int i = 0; i < t->topLevelItemCount() && i < int(nodes.size()); ++i) {
            QTreeWidgetItem *topItem = t->topLevelItem(i);
            const tUzelOdolnosti &node = nodes[i];
            topItem->setCheckState(0, qtState(node.State));
            for (int c = 0; c < topItem->childCount() && c < int(node.Children.size()); ++c)
                topItem->child(c)->setCheckState(0, qtState(node.Children[c].State));
            // This emits the expanded or collapsed signal, which the handler ignores while
            // fUpdating is set; otherwise it would report the selection's own value back to it.
            topItem->setExpanded(node.Expanded);
        }
    }
    fUpdating = false;
}

// Rebuilds the list from the names, since a command may have added, renamed or removed one. An
// index of -1 shows no definition and disables saving, renaming and deleting, which need a chosen
// one; creating a new one stays possible.
void T_TabulkyOdolnostiDlg::refreshDefinitions()
{
    if (!fVyber)
        return;
    // Clearing and refilling the box moves its current index several times; the blocker keeps
    // these steps from being signalled.
    const QSignalBlocker blocker(edDefinice);
    edDefinice->clear();
    edDefinice->addItems(fVyber->DefinitionNames());
    const int selected = fVyber->SelectedDefinition();
    edDefinice->setCurrentIndex(selected);
    for (QToolButton *b : {btUlozitDefinici, btPrejmenovatDefinici, btOdstranitDefinici})
        b->setEnabled(selected >= 0);
}

// Turns an item into its position: tab, top-level index and child index, where -1 means the top
// node itself. On the second tab the third child of the second top node gives {1, 1, 2}, and that
// top node gives {1, 1, -1}.
tUzelRef T_TabulkyOdolnostiDlg::refOf(int tab, QTreeWidgetItem *item) const
{
    QTreeWidget *t = tree(tab);
    if (QTreeWidgetItem *parent = item->parent())
        return tUzelRef{tab, t->indexOfTopLevelItem(parent), parent->indexOfChild(item)};
    return tUzelRef{tab, t->indexOfTopLevelItem(item), -1};
}

void T_TabulkyOdolnostiDlg::toggle(int tab, QTreeWidgetItem *item)
{
    if (!fVyber || fUpdating || !item)
        return;
    const tUzelRef ref = refOf(tab, item);
    // The index is -1 when the item or its parent is not a top-level item of this tree, and such a
    // position must not reach the selection.
    if (ref.Top < 0)
        return;
    fVyber->Toggle(ref);
    refreshStates();
}

// Records what the user opened or closed, so that the next refreshStates does not put the node
// back. No refresh is needed, as the tree already shows the change.
void T_TabulkyOdolnostiDlg::expanded(int tab, QTreeWidgetItem *item, bool on)
{
    if (!fVyber || fUpdating || !item)
        return;
    const tUzelRef ref = refOf(tab, item);
    if (ref.Top >= 0)
        fVyber->SetExpanded(ref, on);
}

// Serves the five buttons above the trees. The command takes no arguments and is not told a page,
// so its scope is up to the selection; both trees are refreshed afterwards.
void T_TabulkyOdolnostiDlg::headerCommand(void (tVyberOdolnosti::*command)())
{
    if (!fVyber)
        return;
    (fVyber->*command)();
    refreshStates();
}

void T_TabulkyOdolnostiDlg::definitionCommand(
    void (tVyberOdolnosti::*command)(tOdolnostiPrompt &, tOdolnostiStorage *))
{
    if (!fVyber)
        return;
    // Storing the list touches the database; a failure there is shown, and
    // the dialog stays open with the selection as it was. The member is
    // called through std::invoke on local copies: GCC 12's vptr check
    // miscompiles a member-pointer call on a member of the captured this and
    // reports an overflow that is not there.
    tVyberOdolnosti *vyber = fVyber;
    tOdolnostiPrompt &prompt = *fPrompt;
    tOdolnostiStorage *storage = fStorage;
    RunGuarded([command, vyber, &prompt, storage] { std::invoke(command, vyber, prompt, storage); });
    // Both refreshes follow whether the command succeeded, failed with a shown error or was
    // declined in a prompt, so the window matches the selection's real state in each case.
    refreshStates();
    refreshDefinitions();
}

// Stays silent when the selection has no message about unknown IDs. Otherwise the text goes
// through fPrompt, so a prompt set with SetPrompt receives it too.
void T_TabulkyOdolnostiDlg::CheckIds()
{
    if (!fVyber)
        return;
    const QString message = fVyber->UnknownIdsMessage();
    if (!message.isEmpty())
        fPrompt->ShowMessage(message, QStringLiteral("Chyba"), tOdolnostiPrompt::Error);
}

// --- Host ---

tOdolnostiDialogHost::tOdolnostiDialogHost() = default;

tOdolnostiDialogHost::~tOdolnostiDialogHost() = default;

void tOdolnostiDialogHost::SetDatabaseEnabled(std::function<bool()> enabled)
{
    fEnabled = std::move(enabled);
}

// Without a function the database counts as disabled. The function is asked on each call, so a
// change of the setting takes effect at once.
bool tOdolnostiDialogHost::DatabaseEnabled() const
{
    return fEnabled && fEnabled();
}

// The window is created on first use, without a parent, and then kept for later runs, so its size
// and similar window state carry over. The host owns it; callers must not delete the returned
// pointer.
T_TabulkyOdolnostiDlg *tOdolnostiDialogHost::Dialog()
{
    if (!fDialog)
        fDialog = std::make_unique<T_TabulkyOdolnostiDlg>();
    return fDialog.get();
}

// Blocks until the dialog is closed and returns true only for OK. Since one window serves each
// run, a second selection cannot be started while the first is still open.
bool tOdolnostiDialogHost::RunSelection(tVyberOdolnosti &vyber)
{
    return Dialog()->Run(vyber, OdolnostiStorage());
}
