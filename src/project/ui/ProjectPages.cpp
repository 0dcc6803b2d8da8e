#include "ProjectPages.h"

#include "Budovy.h"
#include "Vypocet02.h"

#include "Common.h"
#include "ControlBinding.h"
#include "JustListBox.h"
#include "DialogPrompt.h"
#include "MistnostDialogy.h"
#include "ShowForm.h"
#include "Errors.h"
#include "Format.h"
#include "Functions.h"
#include "KonstrukceOkna.h"
#include "PanelHost.h"
#include "PanelSizes.h"
#include "RadioGroup.h"
#include "ProjectDocument.h"
#include "RoomRules.h"
#include "RunVypocet.h"
#include "ShowDialog.h"
#include "StrankyVypoctu.h"
#include "StylSeznamu.h"
#include "TempForm.h"
#include "items/Budova.h"
#include "items/Mistnost.h"
#include "items/Seznam.h"
#include "tables/TabulkaPHP.h"
#include "usek/Usek.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The compartment pages are laid out for their widest page (the routes);
// splitting the width by fixed numbers left them scrolling sideways beside a
// room editor that needs far less. When the splitter first gets its width,
// the compartment side takes what its pages ask for, the rooms keep a
// usable minimum, and the user's own dragging is never overridden later.
class TPrvniRozdeleni : public QObject
{
public:
    TPrvniRozdeleni(QSplitter *split, QWidget *usek, int minMistnosti)
        : QObject(split), m_split(split), m_usek(usek), m_minMistnosti(minMistnosti)
    {
        split->installEventFilter(this);
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        const bool jeZmena = e->type() == QEvent::Resize || e->type() == QEvent::Show;
        if (!m_hotovo && o == m_split && jeZmena && m_split->count() == 2 && m_split->width() > 0) {
            const int celkem = m_split->width() - m_split->handleWidth();
            const int chce = m_usek->sizeHint().width() + m_split->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            const int usek = std::max(celkem / 2, std::min(chce, celkem - m_minMistnosti));
            m_split->setSizes({usek, celkem - usek});
            if (m_split->isVisible()) {
                m_hotovo = true;
                deleteLater();
            }
        }
        return false;
    }

private:
    QSplitter *m_split;
    QWidget *m_usek;
    int m_minMistnosti;
    bool m_hotovo = false;
};


// The room header: the room's name on the left, its compartment and
// standard on the right. On a narrow room side (a 1366 px screen) the two do
// not fit beside each other: the compartment goes below the name, and a text
// wider than the whole header goes on over more lines. Only a single word
// wider than the header is cut, with the whole text as its hint.
class TZahlaviMistnosti : public QObject
{
public:
    TZahlaviMistnosti(QWidget *head, QBoxLayout *layout, QLabel *jmeno, QLabel *norma)
        : QObject(head), m_head(head), m_layout(layout), m_jmeno(jmeno), m_norma(norma)
    {
        head->installEventFilter(this);
    }

    void Nastav(const QString &jmeno, const QString &norma)
    {
        m_textJmeno = jmeno;
        m_textNorma = norma;
        m_jmeno->setToolTip(jmeno.trimmed());
        m_norma->setToolTip(norma.trimmed());
        rozloz();
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_head && e->type() == QEvent::Resize)
            rozloz();
        return false;
    }

private:
    void rozloz()
    {
        const QMargins m = m_layout->contentsMargins();
        const int sirka = std::max(40, m_head->width() - m.left() - m.right());
        const QFontMetrics fj(m_jmeno->font()), fn(m_norma->font());
        const int potreba = fj.horizontalAdvance(m_textJmeno) + m_layout->spacing() + fn.horizontalAdvance(m_textNorma)
            + 8;
        const bool vedle = potreba <= sirka;
        const auto smer = vedle ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (m_layout->direction() != smer)
            m_layout->setDirection(smer);
        m_norma->setAlignment((vedle ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        ukaz(m_jmeno, m_textJmeno, sirka);
        ukaz(m_norma, vedle ? m_textNorma : m_textNorma.trimmed(), sirka);
    }

    // Text whole on as many lines as it needs; a word that no line holds is
    // cut at the header's end.
    static void ukaz(QLabel *label, const QString &text, int sirka)
    {
        const QFontMetrics fm(label->font());
        bool slova = true;
        for (const QString &slovo : text.split(u' ', Qt::SkipEmptyParts))
            slova = slova && fm.horizontalAdvance(slovo) <= sirka;
        const bool zalomit = slova && fm.horizontalAdvance(text) > sirka;
        if (label->wordWrap() != zalomit)
            label->setWordWrap(zalomit);
        const QString shown = zalomit ? text : fm.elidedText(text, Qt::ElideRight, sirka);
        if (label->text() != shown)
            label->setText(shown);
    }

    QWidget *m_head;
    QBoxLayout *m_layout;
    QLabel *m_jmeno, *m_norma;
    QString m_textJmeno, m_textNorma;
};

// The room list and the room editor share the room side. Side by side the
// editor was squeezed below its inputs' width on a 1366 px screen and
// scrolled sideways; where the side cannot hold both in a row, the list goes
// above the editor, which then has the whole width.
class TRozlozeniMistnosti : public QObject
{
public:
    TRozlozeniMistnosti(QSplitter *split, QScrollArea *editor)
        : QObject(split), m_split(split), m_editor(editor), m_obsah(editor->widget())
    {
        split->installEventFilter(this);
        m_obsah->installEventFilter(this);
        // Only the user's own drag of the handle fixes the list's height.
        connect(split, &QSplitter::splitterMoved, this, [this] { m_posunuto = true; });
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        const QEvent::Type t = e->type();
        if ((o == m_split && (t == QEvent::Resize || t == QEvent::Show))
            || (o == m_obsah && t == QEvent::LayoutRequest))
            uprav();
        return false;
    }

private:
    static constexpr int kMinSeznam = 120;

    void uprav()
    {
        // Events still come while the window is torn down: the cast fails
        // once the scroll area is no longer one.
        auto *editor = qobject_cast<QScrollArea *>(m_editor.data());
        if (!editor || !m_obsah || m_split->width() <= 0)
            return;
        const int potreba = m_obsah->minimumSizeHint().width()
            + editor->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * editor->frameWidth();
        const int vRade = kMinSeznam + m_split->handleWidth() + potreba;
        // A margin against flipping back and forth at the very boundary.
        const Qt::Orientation chce = m_split->width() >= vRade + (m_split->orientation() == Qt::Vertical ? 8 : 0)
            ? Qt::Horizontal
            : Qt::Vertical;
        if (chce == m_split->orientation() && chce == Qt::Vertical) {
            // Above the editor the list keeps its share of the height: the
            // turn may come while the window is still small (a project being
            // opened), and the editor, which has the stretch, would take all
            // that the window gains later and leave the list a strip.
            if (!m_posunuto)
                rozdelNaVysku();
            return;
        }
        if (chce == m_split->orientation()) {
            // The panel moved to a narrower place (the window of all rooms,
            // a smaller screen): the splitter takes the loss from the editor,
            // which has the stretch, and would leave it a strip. The list
            // gives up its room first.
            const QList<int> sizes = m_split->sizes();
            if (chce == Qt::Horizontal && sizes.size() == 2 && sizes[1] > 0 && sizes[1] < potreba) {
                const int sirka = sizes[0] + sizes[1];
                m_split->setSizes({sirka - potreba, potreba});
            }
            return;
        }
        m_split->setOrientation(chce);
        m_posunuto = false;
        if (chce == Qt::Vertical) {
            rozdelNaVysku();
        } else {
            const int sirka = std::max(0, m_split->width() - m_split->handleWidth());
            const int seznam = std::max(kMinSeznam, sirka - potreba);
            m_split->setSizes({seznam, sirka - seznam});
        }
    }

    void rozdelNaVysku()
    {
        const int vyska = std::max(0, m_split->height() - m_split->handleWidth());
        const QList<int> sizes = m_split->sizes();
        if (sizes.size() == 2 && sizes[0] == vyska / 3)
            return;
        m_split->setSizes({vyska / 3, vyska - vyska / 3});
    }

    QSplitter *m_split;
    QPointer<QObject> m_editor;
    QPointer<QWidget> m_obsah;
    bool m_posunuto = false;
};

const QColor kMaroon(128, 0, 0);

// The project window's warning: caption "Pozor", the error icon.
void TDialogPromptAsk(const QString &text)
{
    TDialogPrompt::instance().Ask(QStringLiteral("Pozor"), text, MB_OK | MB_ICONHAND);
}

struct EditOffScope
{
    IProjektOkno *o;
    explicit EditOffScope(IProjektOkno *o) : o(o) { o->EditOff(); }
    ~EditOffScope() { o->EditOn(); }
};

// The outcome of a compartment's last calculation, as the file keeps it,
// marked on the item the window draws.
void OznacUlozenyVysledek(tUsek &u)
{
    const QString ok = ResultKey(QStringLiteral("OkVypocet"));
    // Never computed, or computed without fault: nothing to mark.
    if (u.DataType(ok) == dtNone || u.ReadBool(ok)) {
        u.OznacChybu(QString());
        return;
    }
    const QString chyba = u.Data->ReadString(u.Section(), ResultKey(QStringLiteral("Error")), QString());
    u.OznacChybu(chyba.isEmpty() ? QStringLiteral("Výpočet nevyhovuje požadavkům ČSN!") : chyba);
}

} // namespace

// --- tProjektOkna ---------------------------------------------------------------------

tProjektOkna::tProjektOkna(tDataFile *data, TProjektVypocty *okno) : tProjekt(data)
{
    // The window's calculation windows make the items and copy their rows.
    SetTovarna(okno);
}

tUsek *TProjektVypocty::VytvorUsek(int norma, const QString &name)
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    norma = NormaPolozky(QStringLiteral("\\Úsek"), name, norma);
    if (m_host.napoveda)
        m_host.napoveda(Format(QStringLiteral("Vytvářím požární úsek \"%s\""),
                               {Data().ReadString(QStringLiteral("\\Úsek\\%1\\").arg(name), QStringLiteral("Name"), name)}));
    return AktVypocet(norma)->NewUsek(name);
}

tMistnost *TProjektVypocty::VytvorMistnost(int norma, const QString &name)
{
    norma = NormaPolozky(QStringLiteral("\\Místnost"), name, norma);
    return AktVypocet(norma)->NewMistnost(name);
}

void TProjektVypocty::KopirujKonstrukce(const QString &fromID, tUsek *toUsek, const QString &omezeni)
{
    if (toUsek && m_konstrukce)
        m_konstrukce->Konstrukce().CopyMaterial(fromID, toUsek->GUID(), omezeni);
}

void TProjektVypocty::KopirujUzavery(const QString &fromID, tUsek *toUsek, const QString &omezeni)
{
    if (toUsek && m_konstrukce)
        m_konstrukce->Konstrukce().CopyUzavery(fromID, toUsek->GUID(), omezeni);
}

// --- TProjektVypocty ------------------------------------------------------------------

TProjektVypocty::TProjektVypocty(const ProjektOknoHost &host, QObject *parent) : QObject(parent), m_host(host)
{
    if (m_host.dokument) {
        m_projekt = m_host.dokument;
    } else {
        m_vlastniProjekt = std::make_unique<tProjektOkna>(m_host.data, this);
        m_projekt = m_vlastniProjekt.get();
    }
    build();
    m_konstrukce = std::make_unique<TKonstrukceOkna>(*this, m_host.pcStavba);
    m_lbUseky = std::make_unique<TListBoxAdapter>(lbUseky, 2, QStringLiteral("Úsek %d"));
    m_lbMistnosti = std::make_unique<TListBoxAdapter>(lbMistnosti, 1, QStringLiteral("Místnost %d"));
    m_lbUseky->OnClick = [this] { lbUsekyClick(); };
    m_lbMistnosti->OnClick = [this] { lbMistnostiClick(); };
    if (m_host.dokument)
        prevezmiSeznamy();
    if (m_host.stavba)
        m_budovy = std::make_unique<TBudovy>(*this, m_host.stavba);
    Useky()->JLB = m_lbUseky.get();
    Mistnosti()->JLB = m_lbMistnosti.get();
    m_lbUseky->SetMySeznam(Useky());
    m_lbMistnosti->SetMySeznam(Mistnosti());
    BarvaPodleFokusu(lbUseky);
    BarvaPodleFokusu(lbMistnosti);

    // The document's timers compute what the program shows; these serve
    // the pages that keep a project of their own (tools, tests).
    const DocumentSettings settings = DocumentSettings::FromSettings();
    TimerZmenyUseku.setSingleShot(true);
    TimerZmenyUseku.setInterval(settings.VyberDelay);
    connect(&TimerZmenyUseku, &QTimer::timeout, this, [this] { RunVypocet(); });
    TimerVypoctu.setSingleShot(true);
    TimerVypoctu.setInterval(settings.VypDelay);
    connect(&TimerVypoctu, &QTimer::timeout, this, [this] { timerVypoctu(); });
    if (m_host.dokument)
        m_host.dokument->SetCalculationView(this);
    m_sledovaniPHP = SledujTypyPHP([this](const QString &stary, const QString &novy) { SrovnejHasicaky(stary, novy); });
}

TProjektVypocty::~TProjektVypocty()
{
    NesledujTypyPHP(m_sledovaniPHP);
    if (m_host.dokument)
        m_host.dokument->SetCalculationView(nullptr);
    m_run.reset();
    m_konstrukce.reset();
    delete m_showForm.data();
    // The rooms' own window gives their panel back while its page stands.
    delete m_vsechnyMistnosti.data();
    m_budovy.reset();
    // The items go before the windows whose panels they show.
    if (m_host.dokument)
        vratSeznamy();
    else if (m_vlastniProjekt)
        uvolniVlastniSeznamy();
    m_vlastniProjekt.reset();
    for (auto &[rodina, v] : m_vypocty)
        delete v.data();
}

void TProjektVypocty::SrovnejHasicaky(const QString &Stary, const QString &Novy)
{
    if (!gTabulkaPHP)
        return;
    bool zmena = false;
    {
        EditOffScope off(this);
        for (int i = 0; i < Useky()->Count(); ++i)
            if (tUsek *u = Useky()->GetUsek(i))
                zmena = u->SrovnejRadkyPHP(*gTabulkaPHP, Stary, Novy) || zmena;
        // The grid shown holds the rows as they were: it shows them anew, or
        // its next write would bring the old ones back.
        if (tUsek *u = Useky()->AktUsek())
            if (auto *v = dynamic_cast<T_Vypocet *>(u->Owner); v && v->Stranky())
                v->Stranky()->TypPozaruPHPClick();
    }
    if (zmena)
        wZmena(true);
}

void TProjektVypocty::build()
{
    QWidget *area = m_host.usekyArea;
    m_vypoctyParent = area;
    auto *outer = area->layout() ? qobject_cast<QVBoxLayout *>(area->layout()) : new QVBoxLayout(area);
    if (!outer)
        outer = new QVBoxLayout;
    outer->setContentsMargins(0, 0, 0, 0);

    // The header: the standard of the compartment, the new-compartment
    // button and the compartment's name.
    auto *head = new QWidget(area);
    auto *hl = new QHBoxLayout(head);
    hl->setContentsMargins(2, 2, 2, 2);
    sbNorma = new QToolButton(head);
    sbNorma->setObjectName(QStringLiteral("sbNorma"));
    sbNorma->setToolTip(QStringLiteral("Výběr normy pro výpočet"));
    sbNorma->setPopupMode(QToolButton::InstantPopup);
    sbNewUsek = new QToolButton(head);
    sbNewUsek->setObjectName(QStringLiteral("sbNewUsek"));
    sbNewUsek->setText(QStringLiteral("Nový úsek"));
    sbNewUsek->setPopupMode(QToolButton::MenuButtonPopup);
    pnNUseku = new QLabel(head);
    pnNUseku->setObjectName(QStringLiteral("pnNUseku"));
    QFont bold = pnNUseku->font();
    bold.setBold(true);
    pnNUseku->setFont(bold);
    hl->addWidget(sbNewUsek);
    hl->addWidget(sbNorma);
    hl->addWidget(pnNUseku, 1);
    outer->addWidget(head);
    mnMetoda2 = new QMenu(pnNUseku);
    mnMetoda2->setObjectName(QStringLiteral("mnMetoda2"));
    acMetoda21 = mnMetoda2->addAction(QStringLiteral("Metoda2"));
    acMetoda21->setObjectName(QStringLiteral("acMetoda21"));
    acMetoda21->setCheckable(true);
    connect(acMetoda21, &QAction::triggered, this, [this] { PrepniMetodu(true); });
    acMetoda31 = mnMetoda2->addAction(QStringLiteral("Metoda3"));
    acMetoda31->setObjectName(QStringLiteral("acMetoda31"));
    acMetoda31->setCheckable(true);
    acMetoda31->setVisible(false);
    connect(acMetoda31, &QAction::triggered, this, [this] { PrepniMetodu(false); });
    connect(mnMetoda2, &QMenu::aboutToShow, this, [this] {
        tUsek *u = Useky()->AktUsek();
        acMetoda21->setEnabled(u != nullptr);
        acMetoda21->setChecked(u && u->Metoda2());
        acMetoda31->setChecked(u && u->Metoda3());
    });
    pnNUseku->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pnNUseku, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { mnMetoda2->popup(pnNUseku->mapToGlobal(at)); });

    mnNorma = new QMenu(sbNorma);
    mnNorma->setObjectName(QStringLiteral("mnNorma"));
    mnNovyUsek = new QMenu(QStringLiteral("&Nový úsek"), sbNewUsek);
    mnNovyUsek->setObjectName(QStringLiteral("mnNovyUsek"));
    const QList<int> normy = NormyMenu();
    for (int k = 0; k < normy.size(); ++k) {
        const int norma = normy[k];
        const bool visible = NormaVMenu(k, m_host.skryteNormy);
        QAction *nova = mnNovyUsek->addAction(NazevNormy(norma));
        nova->setData(norma);
        nova->setVisible(visible);
        connect(nova, &QAction::triggered, this, [this, norma] { NewUsek(norma); });
        QAction *zmena = mnNorma->addAction(NazevNormy(norma));
        zmena->setData(norma);
        zmena->setVisible(visible);
        connect(zmena, &QAction::triggered, this, [this, norma] { ZvolNormu(norma); });
    }
    connect(mnNorma, &QMenu::aboutToShow, this, [this] {
        for (QAction *a : mnNorma->actions()) {
            QFont f = a->font();
            f.setBold(a->data().toInt() == m_aktNorma);
            a->setFont(f);
        }
    });
    sbNorma->setMenu(mnNorma);
    auto *mnUseky = new QMenu(sbNewUsek);
    mnUseky->setObjectName(QStringLiteral("mnUseky"));
    mnUseky->addMenu(mnNovyUsek);
    QAction *odstranit = mnUseky->addAction(QStringLiteral("&Odstranit úsek"));
    odstranit->setObjectName(QStringLiteral("mnDelUsek"));
    connect(odstranit, &QAction::triggered, this, [this] { DeleteUsek(); });
    connect(mnUseky, &QMenu::aboutToShow, this, [this, odstranit] { odstranit->setEnabled(m_lbUseky->Count() > 0); });
    sbNewUsek->setMenu(mnUseky);
    connect(sbNewUsek, &QToolButton::clicked, this, [this] { NewUsek(m_aktNorma); });
    SetAktNorma(2);

    auto *split = new QSplitter(Qt::Horizontal, area);
    split->setObjectName(QStringLiteral("spUsekyList"));
    lbUseky = new TJustListBox(split);
    lbUseky->setObjectName(QStringLiteral("lbUseky"));
    SetControlTag(lbUseky, 2);
    lbUseky->setWordWrap(true);
    lbUseky->setItemDelegate(new TItemDelegate(
        [this](QStyleOptionViewItem &o, int row) {
            auto *u = dynamic_cast<tUsek *>(m_lbUseky ? m_lbUseky->Object(row) : nullptr);
            QString text = QStringLiteral(" ") + o.text;
            if (u) {
                if (u->Metoda2() || u->Metoda3())
                    text = QStringLiteral("! ") + text;
                // The window's items are not computed themselves: the error
                // of the last run on the worker is kept as theirs.
                if (!u->ErrorStr().isEmpty()) {
                    o.font.setBold(true);
                    o.palette.setColor(QPalette::Text, kMaroon);
                    o.palette.setColor(QPalette::HighlightedText, Qt::red);
                }
            }
            o.text = text;
        },
        lbUseky));
    connect(lbUseky, &QListWidget::currentRowChanged, this, [this] { lbUsekyClick(); });
    auto *del = new QAction(lbUseky);
    del->setShortcut(QKeySequence::Delete);
    del->setShortcutContext(Qt::WidgetShortcut);
    lbUseky->addAction(del);
    connect(del, &QAction::triggered, this, [this] { DeleteUsek(); });
    split->addWidget(lbUseky);

    auto *right = new QSplitter(Qt::Horizontal, split);
    right->setObjectName(QStringLiteral("spUsekMistnost"));
    auto *usekScroll = new QScrollArea(right);
    usekScroll->setWidgetResizable(true);
    usekScroll->setFocusPolicy(Qt::NoFocus);
    usekScroll->setFrameShape(QFrame::NoFrame);
    pnUsek = new TPanelHost;
    pnUsek->setObjectName(QStringLiteral("pnUsek"));
    usekScroll->setWidget(pnUsek);
    right->addWidget(usekScroll);

    // The rooms panel: its header, the project's rooms and the room editor.
    pnMistnostXXX = new QWidget;
    pnMistnostXXX->setObjectName(QStringLiteral("pnMistnostXXX"));
    auto *ml = new QVBoxLayout(pnMistnostXXX);
    ml->setContentsMargins(0, 0, 0, 0);
    auto *mhead = new QWidget(pnMistnostXXX);
    auto *mhl = new QHBoxLayout(mhead);
    mhl->setContentsMargins(2, 2, 2, 2);
    pnNMistnosti = new QLabel(mhead);
    pnNMistnosti->setObjectName(QStringLiteral("pnNMistnosti"));
    pnNMistnosti->setFont(bold);
    lbNorma = new QLabel(mhead);
    lbNorma->setObjectName(QStringLiteral("lbNorma"));
    mhl->addWidget(pnNMistnosti, 1);
    mhl->addWidget(lbNorma);
    m_zahlaviMistnosti = new TZahlaviMistnosti(mhead, mhl, pnNMistnosti, lbNorma);
    ml->addWidget(mhead);
    auto *msplit = new QSplitter(Qt::Horizontal, pnMistnostXXX);
    lbMistnosti = new TJustListBox(msplit);
    lbMistnosti->setObjectName(QStringLiteral("lbMistnosti"));
    SetControlTag(lbMistnosti, 1);
    lbMistnosti->setWordWrap(true);
    lbMistnosti->setItemDelegate(new TItemDelegate(
        [this](QStyleOptionViewItem &o, int row) {
            auto *m = dynamic_cast<tMistnost *>(m_lbMistnosti ? m_lbMistnosti->Object(row) : nullptr);
            if (!m)
                return;
            if (m->JeKandidat()) {
                const int s = m->StylZastupce();
                o.font.setBold(s & fsBold);
                o.font.setItalic(s & fsItalic);
                o.font.setUnderline(s & fsUnderline);
                o.font.setStrikeOut(s & fsStrikeOut);
                o.palette.setColor(QPalette::Text, kMaroon);
                o.palette.setColor(QPalette::HighlightedText, Qt::red);
            } else if (m->Usek()) {
                o.text = QStringLiteral("%1  (%2)").arg(o.text, m->Usek()->Name);
            } else {
                o.font.setItalic(true);
            }
        },
        lbMistnosti));
    connect(lbMistnosti, &QListWidget::currentRowChanged, this, [this] { lbMistnostiClick(); });
    msplit->addWidget(lbMistnosti);
    auto *scroll = new QScrollArea(msplit);
    scroll->setWidgetResizable(true);
    // "Kalkulačka" in the editor works on the focused input: a click there
    // must not hand the focus to the scroll area.
    scroll->setFocusPolicy(Qt::NoFocus);
    pnMistnost = new TPanelHost;
    pnMistnost->setObjectName(QStringLiteral("pnMistnost"));
    scroll->setWidget(pnMistnost);
    msplit->addWidget(scroll);
    msplit->setStretchFactor(1, 1);
    msplit->setSizes({130, 470});
    msplit->setObjectName(QStringLiteral("spMistnosti"));
    new TRozlozeniMistnosti(msplit, scroll);
    ml->addWidget(msplit, 1);

    if (m_host.mistnostiNaStrance && m_host.mistnostiPage) {
        auto *pl = m_host.mistnostiPage->layout() ? m_host.mistnostiPage->layout() : new QVBoxLayout(m_host.mistnostiPage);
        pl->addWidget(pnMistnostXXX);
    } else {
        right->addWidget(pnMistnostXXX);
    }
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    right->setSizes({540, 600});
    new TPrvniRozdeleni(right, pnUsek, 300);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({180, 800});
    outer->addWidget(split, 1);
    PridejPrikazySeznamu(mnUseky);
}

QWidget *TProjektVypocty::ParentU() { return pnUsek; }
QWidget *TProjektVypocty::ParentM() { return pnMistnost; }

void TProjektVypocty::SetAktNorma(int norma)
{
    m_aktNorma = norma;
    sbNorma->setText(NazevNormy(norma).isEmpty() ? NazevNormy(2) : NazevNormy(norma));
    sbNorma->setProperty("Tag", norma);
}

int TProjektVypocty::NormaPolozky(const QString &path, const QString &key, int norma)
{
    if (norma == 0)
        norma = Data().ReadInteger(QStringLiteral("%1\\%2\\").arg(path, key), QStringLiteral("Norma"), m_aktNorma);
    if (OknoNormy(norma) > 0)
        return norma;
    TDialogPromptAsk(QStringLiteral("V položce \"%1\" se vyskytla neznámá (%2) norma!\r\rPoložce bude přiřazena ČSN 73 0802 !")
                         .arg(key)
                         .arg(norma));
    Data().WriteInteger(QStringLiteral("%1\\%2\\").arg(path, key), QStringLiteral("Norma"), 2);
    return 2;
}

T_Vypocet *TProjektVypocty::AktVypocet(int norma)
{
    int rodina = OknoNormy(norma);
    if (rodina < 0) {
        TDialogPromptAsk(QStringLiteral("Neznámá norma (%1)?\?!\rBude použito ČSN 73 0802!").arg(norma));
        rodina = 2;
        norma = 2;
    }
    QPointer<T_Vypocet> &v = m_vypocty[rodina];
    if (!v) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        if (m_host.napoveda)
            m_host.napoveda(Format(QStringLiteral("Vytvářím modul ČSN 73 08%2.2d"), {rodina}));
        EditOff();
        try {
            v = CreateVypocet(rodina, this, m_vypoctyParent);
        } catch (...) {
            EditOn();
            QApplication::restoreOverrideCursor();
            throw;
        }
        EditOn();
        QApplication::restoreOverrideCursor();
        m_konstrukce->PripojOkno(v);
    }
    v->SetNorma(norma);
    return v;
}

void TProjektVypocty::ReadData()
{
    EditOffScope off(this);
    // A document has read (and converted) its file already.
    if (m_host.dokument)
        m_projekt->ReadSeznamy();
    else
        m_projekt->ReadData();
    m_konstrukce->ReadData();
    if (m_budovy)
        m_budovy->ReadBudovy();
    // A compartment whose last calculation failed is drawn so from the
    // opening on, as the file keeps its outcome, not only once computed
    // again.
    for (int i = 0; i < m_lbUseky->Count(); ++i)
        if (auto *u = dynamic_cast<tUsek *>(m_lbUseky->Object(i)))
            OznacUlozenyVysledek(*u);
    ZapomenUsek();
    // The controls show no item yet: nothing of theirs may be written back
    // into the item a document selected while reading its file.
    Useky()->Old = nullptr;
    if (Mistnosti())
        Mistnosti()->Old = nullptr;
    if (m_lbUseky->Count() > 0 && m_lbUseky->ItemIndex() < 0)
        m_lbUseky->SetItemIndex(0);
    lbUsekyClick();
    if (m_lbMistnosti->Count() > 0)
        lbMistnostiClick();
    StoreDesktop(false);
}

void TProjektVypocty::StoreDesktop(bool write)
{
    // The compartment list's width, the room side's width beside the
    // compartment ("pnMistnosti", absent while the rooms have a page of
    // their own) and the constructions' height over the closures.
    const std::pair<QString, QWidget *> panely[] = {
        {QStringLiteral("lbUseky"), lbUseky},
        {QStringLiteral("pnMistnosti"), pnMistnostXXX},
        {QStringLiteral("grMaterialAll"), m_konstrukce && m_konstrukce->StrankaAll()
                                              ? m_konstrukce->StrankaAll()->grMaterial
                                              : nullptr},
    };
    if (!m_velikosti)
        m_velikosti = new TPanelSizes(this);
    for (const auto &[klic, panel] : panely) {
        if (!panel || !qobject_cast<QSplitter *>(panel->parentWidget()))
            continue;
        if (!write)
            m_velikosti->Load(panel, Data().ReadInteger(kDesktop, klic, -1));
        else if (const std::optional<int> size = m_velikosti->Size(panel))
            Data().WriteInteger(kDesktop, klic, *size);
    }
}

void TProjektVypocty::WriteData()
{
    EditOffScope off(this);
    Useky()->WritePol();
    Mistnosti()->WritePol();
    Mistnosti()->Write();
    Useky()->Write();
    m_konstrukce->WriteData();
    if (m_budovy)
        m_budovy->WriteBudovy();
    StoreDesktop(true);
    for (auto &[rodina, v] : m_vypocty)
        if (v) {
            SavePC(v);
            v->LoadWriteDesktop(false);
        }
}

void TProjektVypocty::wZmena(bool value)
{
    if (!value || !inEdit())
        return;
    if (m_host.zmena)
        m_host.zmena();
    else if (m_host.dokument)
        m_host.dokument->SetZmena(true);
    // The document's change restarts its own debounce timer.
    if (!m_host.dokument)
        TimerVypoctu.start();
}

void TProjektVypocty::SetZmenaFlag()
{
    if (m_host.zmena)
        m_host.zmena();
}

void TProjektVypocty::timerVypoctu()
{
    ProvedVypocetStranky(*this, [this] { RunVypocet(); });
}

T_Vypocet *TProjektVypocty::vypocetOkna() const
{
    const auto it = m_vypocty.find(OknoNormy(m_aktNorma));
    return it != m_vypocty.end() ? it->second.data() : nullptr;
}

int TProjektVypocty::ActivePage()
{
    // A room edited in a window of its own is what the user works on, so
    // the rooms' page is the one to recalculate.
    if (m_upravaMistnosti || (m_showForm && m_showForm->isVisible() && m_showForm->isActiveWindow())
        || (m_vsechnyMistnosti && m_vsechnyMistnosti->isVisible() && m_vsechnyMistnosti->isActiveWindow()))
        return 2;
    return m_host.oknoStranka ? m_host.oknoStranka() : 1;
}

int TProjektVypocty::PcUsekyPage()
{
    T_Vypocet *v = vypocetOkna();
    auto *pc = v ? v->Ctl<QTabWidget>(QStringLiteral("pcUseky")) : nullptr;
    return pc ? pc->currentIndex() : T_Vypocet::kRiziko;
}

bool TProjektVypocty::CestaMeniUsek()
{
    // In a ČSN 73 0834 compartment of group I the routes are part of the
    // compartment's own result.
    T_Vypocet *v = vypocetOkna();
    if (!v || v->Norma() / 10 != 34)
        return false;
    auto *g = v->Ctl<TRadioGroup>(QStringLiteral("Skupina34"));
    return g && g->ItemIndex() == 1;
}

void TProjektVypocty::zapisVstupy()
{
    tUsek *u = Useky()->AktUsek();
    if (!u)
        return;
    EditOffScope off(this);
    // The items on the panels take their inputs; a room is on its panel
    // only while it is active.
    if (tPol *m = Mistnosti()->OldPol(); m && m->Active)
        m->Write();
    Useky()->Write();
    Mistnosti()->Write();
}

void TProjektVypocty::ZapisVstupy(VypocetStranky)
{
    // The room shown beside the compartment is written with it.
    zapisVstupy();
}

void TProjektVypocty::VypocetNaMiste(VypocetStranky co)
{
    T_Vypocet *v = vypocetOkna();
    if (!v)
        return;
    switch (co) {
    case VypocetStranky::Cesta:
        v->VypocetCesty();
        break;
    case VypocetStranky::Odstup:
        v->VypocetOdstupu();
        break;
    case VypocetStranky::Vetrani:
        v->VypocetVetrani();
        break;
    default:
        break;
    }
}

void TProjektVypocty::SetC(double c)
{
    if (auto *v = qobject_cast<T_Vypocet02 *>(vypocetOkna()))
        v->SetC(c);
}

void TProjektVypocty::RecalcObject(tSeznam *seznam)
{
    if (!seznam)
        return;
    // The worker must not compute a compartment while the GUI thread does.
    ZastavVypocetUseku(QString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Kurzor { ~Kurzor() { QApplication::restoreOverrideCursor(); } } kurzor;
    zapisVstupy();
    {
        EditOffScope off(this);
        seznam->Recalc();
    }
    // The items' own errors (the compartments computed here) are theirs now,
    // and so are their degrees the constructions are judged by.
    for (int i = 0; i < m_lbUseky->Count(); ++i)
        if (auto *u = dynamic_cast<tUsek *>(m_lbUseky->Object(i)))
            u->OznacChybu(u->OkVypocet() ? QString() : u->GetResult());
    if (m_konstrukce)
        m_konstrukce->VyhodnotProjekt();
    lbUseky->viewport()->update();
    lbMistnosti->viewport()->update();
    if (tUsek *u = Useky()->AktUsek()) {
        if (auto *v = dynamic_cast<T_Vypocet *>(u->Owner)) {
            EditOffScope off(this);
            v->UpdatePage(-1);
        }
        if (m_host.vysledek)
            m_host.vysledek(u->OkVypocet(), u->GetResult());
        emit VypocetHotov(u->OkVypocet(), u->GetResult());
    }
}

void TProjektVypocty::PrepniMetodu(bool metoda2)
{
    tUsek *u = Useky()->AktUsek();
    if (!u)
        return;
    // A run of the old method would bring its flags back with its results.
    ZastavVypocetUseku(u->GUID());
    if (metoda2)
        u->SetMetoda2(!u->Metoda2());
    else
        u->SetMetoda3(!u->Metoda3());
    lbUseky->viewport()->update();
    wZmena(true);
}

void TProjektVypocty::UpdateAllUseky()
{
    RecalcObject(Useky());
}

void TProjektVypocty::spustPoVyberu()
{
    if (m_host.dokument)
        m_host.dokument->UsekVybran();
    else
        TimerZmenyUseku.start();
}

void TProjektVypocty::zastavPoVyberu()
{
    TimerZmenyUseku.stop();
    if (m_host.dokument)
        m_host.dokument->TimerZmenyUseku.stop();
}

void TProjektVypocty::RunVypocet()
{
    tUsek *u = Useky()->AktUsek();
    if (!u)
        return;
    m_run.reset();
    zapisVstupy();
    if (m_host.dokument) {
        m_host.dokument->RunVypocet();
        return;
    }
    m_run = std::make_unique<tRunVypocet>(Data(), u->GUID(), ++m_runCounter, &tRunVypocet::VypocetModelem);
    connect(m_run.get(), &tRunVypocet::Hotovo, this, [this](const tVysledekVypoctu &v) { hotovo(v); },
            Qt::QueuedConnection);
    connect(m_run.get(), &tRunVypocet::CSpocitano, this, [this](quint64 run, double c) { ukazC(run, c); },
            Qt::QueuedConnection);
    m_run->Start();
}

void TProjektVypocty::ukazC(quint64 run, double c)
{
    if (!m_run || run != m_runCounter)
        return;
    if (auto *v = qobject_cast<T_Vypocet02 *>(Vypocet()))
        v->SetC(c);
}

void TProjektVypocty::hotovo(const tVysledekVypoctu &v)
{
    if (!m_run || v.run != m_runCounter)
        return;
    m_run.reset();
    if (!v.spocitano)
        return;
    if (tUsek *u = Useky()->UsekByGUID(v.usekGUID)) {
        u->OznacChybu(v.ok ? QString() : v.result);
        // The candidates for the representative room are drawn and offered
        // from these figures, the constructions judged by its degree.
        PrevezmiStavUseku(u, v);
        prekresliSeznamy(u);
    }
    // The run's own results, its validity among them, replace the old ones.
    PrevezmiVysledky(Data(), v);
    if (T_Vypocet *w = Vypocet()) {
        EditOffScope off(this);
        w->UpdatePage(-1);
    }
    if (m_konstrukce)
        m_konstrukce->UsekSpocitan(v.usekGUID);
    if (m_host.vysledek)
        m_host.vysledek(v.ok, v.result);
    emit VypocetHotov(v.ok, v.result);
}

void TProjektVypocty::prekresliSeznamy(tUsek *u)
{
    // A failed calculation draws its compartment bold, a representative
    // room takes its own style: the lines are measured again, or a line
    // grown taller is drawn over its neighbour.
    lbUseky->doItemsLayout();
    lbMistnosti->doItemsLayout();
    lbUseky->viewport()->update();
    lbMistnosti->viewport()->update();
    if (auto *w = u ? dynamic_cast<T_Vypocet *>(u->Owner) : nullptr)
        if (QListWidget *lb = w->MistnostiUBox().Box())
            lb->viewport()->update();
}

void TProjektVypocty::NewUsek(int norma)
{
    LastNewNorma = norma;
    SetAktNorma(norma);
    {
        EditOffScope off(this);
        const int pocet = Useky()->Count();
        // A new compartment belongs to the building shown on "Informace o stavbě".
        tBudova *budova = m_budovy ? m_budovy->aBudova() : nullptr;
        if (!budova && !m_projekt->Budovy().isEmpty())
            budova = m_projekt->Budovy().first();
        const QString budovaGUID = budova ? budova->GUID() : QString();
        try {
            Useky()->CreatePol();
        } catch (const EAbort &) {
            return;
        }
        tUsek *u = Useky()->AktUsek();
        if (!u)
            return;
        if (pocet != Useky()->Count() && !budovaGUID.isEmpty())
            u->SetBudova(budovaGUID);
        const int i = Useky()->Index();
        m_lbUseky->SetText(i, u->VisibleName());
        UpdateUseky();
        ZapomenUsek();
        lbUsekyClick();
        if (pocet != Useky()->Count())
            m_konstrukce->NovyUsek();
        // Its first calculation, started by the selection, reads the
        // project's data: the compartment and the list must be there, or the
        // run finds no compartment and the results stay empty.
        zapisVstupy();
    }
    wZmena(true);
}

void TProjektVypocty::DeleteUsek()
{
    if (m_lbUseky->Count() == 0 || m_lbUseky->ItemIndex() < 0)
        return;
    bool erased = false;
    {
        EditOffScope off(this);
        const QString guid = Useky()->AktUsek() ? Useky()->AktUsek()->GUID() : QString();
        // A calculation of the compartment must not outlive it.
        const bool pocitalo = ZastavVypocetUseku(AktUsek());
        erased = Useky()->ErasePol();
        if (!erased && pocitalo)
            spustPoVyberu();
        if (erased) {
            m_konstrukce->UsekSmazan(guid);
            ZapomenUsek();
            Useky()->Old = nullptr;
            lbUsekyClick();
            lbMistnosti->viewport()->update();
        }
    }
    if (erased)
        wZmena(true);
}

void TProjektVypocty::lbUsekyClick()
{
    const int i = m_lbUseky->ItemIndex();
    tPol *vybrany = i >= 0 ? m_lbUseky->Object(i) : nullptr;
    if (m_usekUkazan && vybrany == m_prevUsek)
        return;
    {
        EditOffScope off(this);
        if (auto *prev = dynamic_cast<tUsek *>(m_prevUsek.data()))
            if (T_Vypocet *pv = dynamic_cast<T_Vypocet *>(prev->Owner))
                SavePC(pv);
        m_prevUsek = vybrany;
        m_usekUkazan = true;
        Useky()->ChangePol();
        m_konstrukce->UsekVybran();
        if (tUsek *u = Useky()->AktUsek()) {
            UpdateNadpisUseku();
            if (u->Norma != 0)
                SetAktNorma(u->Norma);
            else
                u->Norma = LastNewNorma;
            if (auto *v = dynamic_cast<T_Vypocet *>(u->Owner)) {
                v->SetNorma(u->Norma);
                v->NaplnMistnostiU();
                // The building fixes some of the compartment's values.
                v->UpdateDataZBudovy();
            }
        } else {
            pnNUseku->clear();
        }
    }
    if (m_host.vysledek)
        m_host.vysledek(true, QString());
    if (tUsek *u = Useky()->AktUsek()) {
        spustPoVyberu();
        if (auto *v = dynamic_cast<T_Vypocet *>(u->Owner))
            LoadPC(v);
    }
}

void TProjektVypocty::UkazanyUseky()
{
    if (!m_budovy || !m_budovy->VzitZmenu())
        return;
    tUsek *u = Useky()->AktUsek();
    auto *v = u ? dynamic_cast<T_Vypocet *>(u->Owner) : nullptr;
    if (!v)
        return;
    {
        EditOffScope off(this);
        v->UpdateDataZBudovy();
    }
    // Computed with the building's values, as after a selection.
    TimerZmenyUseku.start();
}

void TProjektVypocty::lbMistnostiClick()
{
    try {
        {
            EditOffScope off(this);
            Mistnosti()->ChangePol();
            if (tMistnost *m = Mistnosti()->AktMistnost())
                if (auto *v = dynamic_cast<T_Vypocet *>(m->Owner)) {
                    NaplnOtvory(v);
                    v->MistnostZobrazena();
                }
        }
        UpdateMistnostHeader();
    } catch (const std::exception &) {
        static_cast<TZahlaviMistnosti *>(m_zahlaviMistnosti)->Nastav(QString(), lbNorma->toolTip());
    }
}

void TProjektVypocty::UpdateNadpisUseku()
{
    if (tUsek *u = Useky()->AktUsek())
        pnNUseku->setText(QStringLiteral(" ") + u->VisibleName());
}

void TProjektVypocty::UpdateMistnostHeader()
{
    tMistnost *m = Mistnosti()->AktMistnost();
    if (!m) {
        static_cast<TZahlaviMistnosti *>(m_zahlaviMistnosti)->Nastav(QString(), QString());
        return;
    }
    QPalette pal = pnNMistnosti->palette();
    pal.setColor(QPalette::WindowText, m->JeKandidat() ? kMaroon : pnMistnostXXX->palette().color(QPalette::WindowText));
    pnNMistnosti->setPalette(pal);
    if (auto *v = dynamic_cast<T_Vypocet *>(m->Owner))
        if (QWidget *z = v->Ctl(QStringLiteral("lbZastupce")))
            z->setVisible(m->JeZastupce());
    const QString norma = m->Usek()
        ? QStringLiteral("%1 - %2  ").arg(m->Usek()->Name, NazevNormy(m->Usek()->Norma))
        : QStringLiteral("místnost není v úseku  ");
    static_cast<TZahlaviMistnosti *>(m_zahlaviMistnosti)->Nastav(QStringLiteral(" ") + m->Name, norma);
}

bool TProjektVypocty::JdouZobrazitMistnosti() const
{
    return m_host.mistnostiPage && pnMistnostXXX->parentWidget() == m_host.mistnostiPage;
}

QString TProjektVypocty::AktUsek()
{
    tUsek *u = Useky()->AktUsek();
    return u ? u->GUID() : QString();
}

QString TProjektVypocty::AktMistnost()
{
    tMistnost *m = Mistnosti()->AktMistnost();
    return m ? m->GUID() : QString();
}

tUsek *TProjektVypocty::UsekJm(const QString &jm)
{
    if (tUsek *u = Useky()->UsekByGUID(jm))
        return u;
    const int i = m_lbUseky->IndexOfText(jm);
    if (i >= 0)
        if (auto *u = dynamic_cast<tUsek *>(m_lbUseky->Object(i)))
            return u;
    throw Exception(QStringLiteral("Úsek \"%1\" nenalezen!").arg(jm));
}

tMistnost *TProjektVypocty::MistnostJm(const QString &jm)
{
    for (int i = 0; i < m_lbMistnosti->Count(); ++i)
        if (auto *m = dynamic_cast<tMistnost *>(m_lbMistnosti->Object(i)); m && m->GUID() == jm)
            return m;
    const int i = m_lbMistnosti->IndexOfText(jm);
    if (i >= 0)
        if (auto *m = dynamic_cast<tMistnost *>(m_lbMistnosti->Object(i)))
            return m;
    throw Exception(QStringLiteral("Místnost \"%1\" nenalezena!").arg(jm));
}

bool TProjektVypocty::GoToMistnost(tMistnost *m)
{
    int at = -1;
    for (int i = 0; i < m_lbMistnosti->Count(); ++i)
        if (m_lbMistnosti->Object(i) == m)
            at = i;
    if (at < 0)
        return false;
    if (at != m_lbMistnosti->ItemIndex()) {
        m_lbMistnosti->SetItemIndex(at);
        lbMistnostiClick();
    } else if (!m->Active) {
        lbMistnostiClick();
    }
    UpdateMistnostHeader();
    return true;
}

int TProjektVypocty::EditMistnost(tMistnost *m, int typ)
{
    if (!GoToMistnost(m))
        return mrCancel;
    QWidget *focus = nullptr;
    if (auto *v = dynamic_cast<T_Vypocet *>(m->Owner))
        focus = v->Ctl(QStringLiteral("PlochaM"));
    // The room editor opens as large as the user last made the floating
    // room window, less its frame.
    const QSize ulozena = T_ShowForm::UlozenaVelikost(pnMistnost->window());
    // Never lower than the room's inputs: a height kept from a window with
    // less in it would hide the persons and openings below the fold (the
    // editor still fits itself to the screen).
    const int potreba = pnMistnost->sizeHint().height();
    T_TempForm f(pnMistnost->window());
    m_upravaMistnosti = true;
    const auto konec = qScopeGuard([this] { m_upravaMistnosti = false; });
    return f.ShowPanel(QStringLiteral("Úprava místnosti"), pnMistnost, focus, qMax(0, ulozena.width() - 8),
                       qMax(potreba, ulozena.height() - 8), typ);
}

void TProjektVypocty::UpdateUseky()
{
    UpdateNadpisUseku();
    Mistnosti()->WritePol();
    if (tUsek *u = Useky()->AktUsek())
        if (auto *v = dynamic_cast<T_Vypocet *>(u->Owner))
            v->NaplnMistnostiU();
    // The lines' heights follow their texts: a renamed compartment changes
    // the lines of its rooms too.
    lbUseky->doItemsLayout();
    lbMistnosti->doItemsLayout();
    lbUseky->viewport()->update();
    lbMistnosti->viewport()->update();
    // The room's header names its compartment, which may have a new name.
    UpdateMistnostHeader();
}

void TProjektVypocty::ZvolNormu(int norma)
{
    // The standard chosen above the list is also the one "Nový úsek" takes:
    // the selected compartment is converted only when the user says so.
    tUsek *u = Useky()->AktUsek();
    if (u && u->Norma != norma
        && TDialogPrompt::instance().Ask(QStringLiteral("Potvrzení"),
                                         QStringLiteral("Převést požární úsek \"%1\" na %2?").arg(u->Name, NazevNormy(norma)),
                                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
               != mrYes) {
        SetAktNorma(norma);
        return;
    }
    ZmenNormu(norma);
}

void TProjektVypocty::ZmenNormu(int norma)
{
    tUsek *u = Useky()->AktUsek();
    const int stara = m_aktNorma;
    {
        EditOffScope off(this);
        SetAktNorma(norma);
        if (u && stara != norma && u->Norma != norma) {
            const QString guid = u->GUID();
            const int i = Useky()->Index();
            Useky()->WritePol();
            Data().WriteInteger(u->Section(), QStringLiteral("Norma"), norma);
            Useky()->Old = nullptr;
            QList<tMistnost *> mistnosti;
            for (const tLine &l : u->MojeMistnosti())
                if (auto *m = dynamic_cast<tMistnost *>(l.obj))
                    mistnosti << m;
            // The compartment's room list shows the rooms that are about to
            // be made again: it lets them go before they go, and takes the
            // new ones with the same line chosen.
            auto *stare = dynamic_cast<T_Vypocet *>(u->Owner);
            const int vybrana = stare ? stare->MistnostiUBox().ItemIndex() : -1;
            if (stare)
                stare->MistnostiUBox().Assign({});
            u->Hide();
            tUsek *novy = AktVypocet(norma)->NewUsek(guid);
            m_lbUseky->SetObject(i, novy);
            // The rooms follow the compartment into the new family; the old
            // compartment lives until they are made again, as the room shown
            // is written through it first.
            RecreateMistnosti(norma, mistnosti);
            delete u;
            novy->ReadMistnosti();
            novy->AssignMistnosti();
            UpdateUseky();
            ZapomenUsek();
            lbUsekyClick();
            lbMistnostiClick();
            if (auto *v = dynamic_cast<T_Vypocet *>(novy->Owner); v && vybrana >= 0 && vybrana < v->MistnostiUBox().Count())
                v->MistnostiUBox().SetItemIndex(vybrana);
        }
    }
    if (u && Vypocet())
        if (auto *pc = Vypocet()->Ctl<QTabWidget>(QStringLiteral("pcUseky")); !pc || pc->currentIndex() != T_Vypocet::kRiziko)
            RunVypocet();
    wZmena(true);
}

namespace {

// The page controls of a calculation window whose page the project keeps.
// The distance purposes' pages follow the chosen purpose, not the user's
// last look, so that control (tag 12091960) is left out.
QList<QTabWidget *> ulozeneStranky(T_Vypocet *v)
{
    QList<QTabWidget *> r;
    for (QTabWidget *pc : v->Ctls<QTabWidget>())
        if (!pc->objectName().isEmpty() && ControlTag(pc) != 12091960)
            r << pc;
    return r;
}

} // namespace

void TProjektVypocty::SavePC(T_Vypocet *v)
{
    for (QTabWidget *pc : ulozeneStranky(v))
        Data().WriteInteger(kDesktop, pc->objectName(), pc->currentIndex());
}

void TProjektVypocty::LoadPC(T_Vypocet *v)
{
    for (QTabWidget *pc : ulozeneStranky(v)) {
        const int i = Data().ReadInteger(kDesktop, pc->objectName(), pc->currentIndex());
        if (i >= 0 && i < pc->count() && pc->isTabVisible(i))
            pc->setCurrentIndex(i);
    }
}
