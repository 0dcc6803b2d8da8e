#include "ControlBuilder.h"

#include "ControlBinding.h"
#include "EditNew.h"
#include "Errors.h"
#include "JustListBox.h"
#include "MaleOvladace.h"
#include "Numbers.h"
#include "RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

TCheckType checkType(const QString &s)
{
    static const QHash<QString, TCheckType> types{
        {QStringLiteral("MinMax"), ctMinMax},         {QStringLiteral("Min"), ctMin},
        {QStringLiteral("Max"), ctMax},               {QStringLiteral("MinEqMaxEq"), ctMinEqMaxEq},
        {QStringLiteral("MinEq"), ctMinEq},           {QStringLiteral("MaxEq"), ctMaxEq},
        {QStringLiteral("MinEqMax"), ctMinEqMax},     {QStringLiteral("MinMaxEq"), ctMinMaxEq}};
    return types.value(s, ctNone);
}

// Only the page shown sets the height of its set: the tallest page made
// every other as tall, and a page of two grids spread them over it, the
// second far below the visible part. A page set asks every page for its
// height at a width, shown or not, so a page not shown answers nothing.
class TStranka : public QWidget
{
public:
    using QWidget::QWidget;
    bool hasHeightForWidth() const override { return !isHidden() && QWidget::hasHeightForWidth(); }
    int heightForWidth(int width) const override { return isHidden() ? -1 : QWidget::heightForWidth(width); }
};

// The page set's own wish is as tall as its tallest page; a scroll area
// gives its panel the height it wishes, so it is the page shown that counts.
class TSadaStranek : public QTabWidget
{
public:
    using QTabWidget::QTabWidget;
    QSize sizeHint() const override
    {
        QSize s = QTabWidget::sizeHint();
        int nejvyssi = 0;
        for (int i = 0; i < count(); ++i)
            if (isTabVisible(i))
                nejvyssi = std::max(nejvyssi, widget(i)->sizeHint().height());
        if (QWidget *c = currentWidget())
            s.setHeight(s.height() - nejvyssi + c->sizeHint().height());
        return s;
    }
};

// The wheel scrolls the page the user reads: a list the mouse passes on the
// way keeps its choice, and only the list the user has entered turns with it.
class TKoleckoJenSFokusem : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel)
            if (auto *w = qobject_cast<QWidget *>(watched); w && !w->hasFocus()) {
                // Not taken here: the page around the list scrolls instead.
                event->ignore();
                return true;
            }
        return false;
    }
};

void VyskaPodleStranky(QTabWidget *t)
{
    for (int i = 0; i < t->count(); ++i) {
        QWidget *page = t->widget(i);
        QSizePolicy p = page->sizePolicy();
        p.setVerticalPolicy(i == t->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        page->setSizePolicy(p);
    }
    t->updateGeometry();
}

} // namespace

ControlBuilder::ControlBuilder(const ControlTable &table, const HandlerRegistry &registry)
    : m_table(table), m_registry(registry)
{
}

void ControlBuilder::build(QWidget *root)
{
    const QStringList errors = CheckControlTable(m_table, [this](const QString &h) { return m_registry.contains(h); });
    if (!errors.isEmpty())
        throw Exception(errors.join(QLatin1Char('\n')));
    for (const ControlSpec &s : m_table.controls) {
        QWidget *container = s.container.isEmpty() ? root : control(s.container);
        QWidget *w = make(s, container);
        w->setObjectName(s.name);
        SetControlTag(w, s.tag);
        m_controls.insert(s.name, w);
        place(s, w, container);
        if (s.hidden)
            w->setVisible(false);
        connectHandlers(s, w);
    }
    // A page fills at least the visible height of its host. Where none of
    // its controls grows, the spare height stays below them: otherwise a
    // grid took it all and pushed the inputs after it out of sight.
    for (const ControlSpec &s : m_table.controls) {
        if (auto *t = qobject_cast<QTabWidget *>(m_controls.value(s.name).data()))
            VyskaPodleStranky(t);
        if (s.kind != QLatin1String("page"))
            continue;
        auto *box = qobject_cast<QBoxLayout *>(m_controls.value(s.name) ? m_controls.value(s.name)->layout() : nullptr);
        // An empty page is filled by code that owns its whole height.
        if (!box || box->count() == 0)
            continue;
        bool roste = false;
        for (int i = 0; i < box->count() && !roste; ++i)
            roste = box->stretch(i) > 0;
        // Where the growing controls are hidden (a family house shows no
        // room list), the spare height still goes below the inputs; a stretch
        // of 0 takes only what no visible growing control takes.
        box->addStretch(roste ? 0 : 1);
    }
}

QWidget *ControlBuilder::make(const ControlSpec &s, QWidget *parent)
{
    const QString &k = s.kind;
    if (k == QLatin1String("page-set")) {
        auto *t = new TSadaStranek(parent);
        QObject::connect(t, &QTabWidget::currentChanged, t, [t] { VyskaPodleStranky(t); });
        return t;
    }
    if (k == QLatin1String("page") || k == QLatin1String("panel")) {
        auto *w = k == QLatin1String("page") ? new TStranka(parent) : new QWidget(parent);
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(k == QLatin1String("page") ? 6 : 0, k == QLatin1String("page") ? 6 : 0, 0, 0);
        l->setSpacing(4);
        return w;
    }
    if (k == QLatin1String("row")) {
        auto *w = new QWidget(parent);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(4);
        return w;
    }
    if (k == QLatin1String("hsplit") || k == QLatin1String("vsplit")) {
        // Panels the user sizes himself; none of them can be pushed out.
        auto *sp = new QSplitter(k == QLatin1String("hsplit") ? Qt::Horizontal : Qt::Vertical, parent);
        sp->setChildrenCollapsible(false);
        return sp;
    }
    if (k == QLatin1String("grid")) {
        auto *g = new QTableWidget(parent);
        g->setColumnCount(qMax(1, int(s.items.size())));
        g->setHorizontalHeaderLabels(s.items);
        g->setToolTip(s.hint);
        return g;
    }
    if (k == QLatin1String("group")) {
        auto *g = new QGroupBox(s.caption, parent);
        new QFormLayout(g);
        return g;
    }
    if (k == QLatin1String("scroll")) {
        auto *sc = new QScrollArea(parent);
        sc->setWidgetResizable(true);
        // A click on a button in it must leave the focus where it was (the
        // calculator works on the focused input), as a click beside the
        // inputs does.
        sc->setFocusPolicy(Qt::NoFocus);
        auto *inner = new QWidget;
        inner->setObjectName(s.name + QStringLiteral("_obsah"));
        auto *l = new QVBoxLayout(inner);
        l->setContentsMargins(6, 6, 6, 6);
        sc->setWidget(inner);
        return sc;
    }
    if (k == QLatin1String("text") || k == QLatin1String("int") || k == QLatin1String("float")) {
        auto *e = new TEditN(parent);
        e->SetEditType(k == QLatin1String("int") ? etInteger : k == QLatin1String("float") ? etFloat : etString);
        if (s.decimals >= 0)
            e->SetEditPrecision(s.decimals);
        if (s.step > 0)
            e->SetIncrement(s.step);
        e->SetCheckType(checkType(s.check));
        if (s.min)
            e->SetCheckMinimum(*s.min);
        if (s.max)
            e->SetCheckMaximum(*s.max);
        e->SetHint(s.hint);
        e->setText(s.def);
        e->SetReadOnly(s.readOnly);
        e->SetButton(s.button);
        return e;
    }
    if (k == QLatin1String("check")) {
        auto *c = new QCheckBox(s.caption, parent);
        c->setChecked(s.def == QLatin1String("1"));
        c->setToolTip(s.hint);
        return c;
    }
    if (k == QLatin1String("radio")) {
        auto *r = new QRadioButton(s.caption, parent);
        r->setChecked(s.def == QLatin1String("1"));
        r->setToolTip(s.hint);
        return r;
    }
    if (k == QLatin1String("radiogroup")) {
        auto *g = new TRadioGroup(parent);
        g->setTitle(s.caption);
        g->SetColumns(s.columns);
        g->SetItems(s.items);
        g->SetItemIndex(s.def.isEmpty() ? -1 : s.def.toInt());
        return g;
    }
    if (k == QLatin1String("combo") || k == QLatin1String("hintcombo")) {
        // A list whose entries each explain themselves shows that hint
        // beside the highlighted entry while it is open.
        QComboBox *c = k == QLatin1String("hintcombo") ? new TMyComboBox(parent) : new QComboBox(parent);
        c->addItems(s.items);
        c->setCurrentIndex(s.def.isEmpty() ? -1 : s.def.toInt());
        // A default of -1: the user must choose, a new item starts and is
        // stored without a choice rather than on the first entry.
        if (s.def.trimmed() == QLatin1String("-1"))
            c->setProperty("NoChoice", true);
        c->setToolTip(s.hint);
        // A read-only combo only shows what was chosen elsewhere.
        c->setEnabled(!s.readOnly);
        c->setFocusPolicy(Qt::StrongFocus);
        c->installEventFilter(new TKoleckoJenSFokusem(c));
        return c;
    }
    if (k == QLatin1String("list")) {
        auto *l = new TJustListBox(parent);
        l->setToolTip(s.hint);
        return l;
    }
    if (k == QLatin1String("button")) {
        auto *b = new QToolButton(parent);
        b->setText(s.caption);
        b->setToolTip(s.hint);
        b->setAutoRaise(true);
        return b;
    }
    // label, result
    auto *l = new QLabel(s.caption, parent);
    l->setWordWrap(k == QLatin1String("label"));
    l->setToolTip(s.hint);
    if (k == QLatin1String("result")) {
        l->setAutoFillBackground(true);
        l->setMinimumHeight(22);
    }
    return l;
}

void ControlBuilder::place(const ControlSpec &s, QWidget *w, QWidget *container)
{
    if (!container)
        return;
    if (auto *tabs = qobject_cast<QTabWidget *>(container)) {
        tabs->addTab(w, s.caption);
        return;
    }
    if (auto *sp = qobject_cast<QSplitter *>(container)) {
        sp->addWidget(w);
        sp->setStretchFactor(sp->count() - 1, s.kind == QLatin1String("hsplit") ? 0 : 1);
        return;
    }
    if (auto *sc = qobject_cast<QScrollArea *>(container))
        container = sc->widget();
    w->setParent(container);
    QLayout *layout = container->layout();
    if (!layout)
        return;
    QString labelText = s.labels.isEmpty() ? QString() : s.labels.last();
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        if (!labelText.isEmpty()) {
            auto *label = new QLabel(labelText, container);
            label->setObjectName(QStringLiteral("lb") + s.name);
            SetControlTag(label, -1);
            label->setBuddy(w);
            form->addRow(label, w);
            if (s.hidden)
                label->setVisible(false);
        } else {
            form->addRow(w);
        }
        return;
    }
    if (!labelText.isEmpty()) {
        auto *row = new QWidget(container);
        SetControlTag(row, 0);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(labelText, row);
        label->setBuddy(w);
        SetControlTag(label, -1);
        h->addWidget(label);
        w->setParent(row);
        h->addWidget(w, 1);
        layout->addWidget(row);
        return;
    }
    // A panel no control is placed in is only a frame for a family's inputs
    // elsewhere: were it to grow, the page's spare height would show as an
    // empty band where it sits.
    const auto hasControls = [this, &s] {
        return std::any_of(m_table.controls.begin(), m_table.controls.end(),
                           [&s](const ControlSpec &c) { return c.container == s.name; });
    };
    const bool grows = s.kind == QLatin1String("list") || s.kind == QLatin1String("page-set")
        || s.kind == QLatin1String("scroll") || (s.kind == QLatin1String("panel") && hasControls())
        || s.kind == QLatin1String("grid") || s.kind == QLatin1String("hsplit") || s.kind == QLatin1String("vsplit");
    if (auto *box = qobject_cast<QBoxLayout *>(layout))
        box->addWidget(w, grows ? 1 : 0);
    else
        layout->addWidget(w);
}

void ControlBuilder::connectHandlers(const ControlSpec &s, QWidget *w)
{
    if (!s.handler.isEmpty()) {
        const HandlerRegistry::tHandler h = m_registry.handler(s.handler);
        auto call = [h, w] { if (h) h(w); };
        if (auto *e = qobject_cast<TEditN *>(w))
            QObject::connect(e, &QLineEdit::textChanged, w, call);
        else if (auto *c = qobject_cast<QCheckBox *>(w))
            QObject::connect(c, &QCheckBox::toggled, w, call);
        else if (auto *r = qobject_cast<QRadioButton *>(w))
            QObject::connect(r, &QRadioButton::toggled, w, [call](bool on) { if (on) call(); });
        else if (auto *g = qobject_cast<TRadioGroup *>(w))
            QObject::connect(g, &TRadioGroup::itemClicked, w, call);
        else if (auto *cb = qobject_cast<QComboBox *>(w))
            QObject::connect(cb, &QComboBox::currentIndexChanged, w, call);
        else if (auto *b = qobject_cast<QToolButton *>(w))
            QObject::connect(b, &QToolButton::clicked, w, call);
        else if (auto *t = qobject_cast<QTabWidget *>(w))
            QObject::connect(t, &QTabWidget::currentChanged, w, call);
        else if (auto *l = qobject_cast<TJustListBox *>(w))
            l->OnClick = [h, w](QObject *) { if (h) h(w); };
    }
    if (auto *e = qobject_cast<TEditN *>(w)) {
        if (!s.buttonHandler.isEmpty()) {
            const HandlerRegistry::tHandler h = m_registry.handler(s.buttonHandler);
            QObject::connect(e, &TEditN::btnClick, w, [h, w] { if (h) h(w); });
        }
        if (!s.checkHandler.isEmpty()) {
            const HandlerRegistry::tCheck c = m_registry.check(s.checkHandler);
            e->OnCheck = [c, w](QObject *, bool ok, QString &msg, bool &show, double &mm) {
                if (c)
                    c(w, ok, msg, show, mm);
            };
        }
    }
}
