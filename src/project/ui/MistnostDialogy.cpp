// The buttons of the room page: the fire load by the table of operations or
// by the room's contents, the persons, the multi-storey question, the persons
// outside rooms and the room's openings.

#include "MistnostDialogy.h"

#include "CommaText.h"
#include "Common.h"
#include "DialogPrompt.h"
#include "EditNew.h"
#include "Errors.h"
#include "Format.h"
#include "JustListBox.h"
#include "ShowDialog.h"
#include "Vypocet.h"
#include "items/Mistnost.h"
#include "items/Otvory.h"
#include "tables/Tabulky02.h"
#include "ui/Obsah.h"
#include "ui/Osoba.h"
#include "ui/Otvor.h"
#include "ui/VyberZTabulkyDlg.h"
#include "usek/Usek.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Section keys for the two sources of pn and an. The button's menu ticks the source whose key is
// not empty, so choosing one source has to empty the other's key.
const QString kTabulkaPnAn = QStringLiteral("TabulkaPnAn");
const QString kPnAn = QStringLiteral("PnAn");

// Keeps editing off while a dialog's results go into the inputs, so that the change handlers do
// not take them for typing. The destructor turns it on again even when an exception leaves the
// block.
struct EditOffScope
{
    IProjektOkno *o;
    explicit EditOffScope(IProjektOkno *o) : o(o) { o->EditOff(); }
    ~EditOffScope() { o->EditOn(); }
};

// An input the window lacks reads as 0, so the same code serves windows with different sets of
// controls.
double cislo(T_Vypocet *v, const char *name)
{
    auto *e = v->Ctl<TEditN>(QLatin1String(name));
    return e ? e->GetFloat() : 0;
}

// Skips an input the window does not have.
void nastav(T_Vypocet *v, const char *name, double value)
{
    if (auto *e = v->Ctl<TEditN>(QLatin1String(name)))
        e->SetFloat(value);
}

// The room shown, its inputs written so that a dialog reading its section
// sees what the page shows.
tMistnost *mistnost(T_Vypocet *v)
{
    tMistnost *m = v->Mistnost();
    // Without a room the command just ends, because guarded swallows EAbort without a message.
    if (!m)
        throw EAbort(QString());
    if (m->Active)
        m->Write();
    return m;
}

// Runs a command started from a button, menu or key, since an exception must not escape into Qt's
// event handling. Cancelling by EAbort is silent; other standard exceptions are shown with their
// text read as UTF-8.
void guarded(T_Vypocet *v, const std::function<void()> &f)
{
    try {
        f();
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        TDialogPrompt::instance().Ask(QStringLiteral("Pozor"), QString::fromUtf8(e.what()), MB_OK | MB_ICONHAND);
    }
    Q_UNUSED(v);
}

// The table of operations: rows chosen, pn and an taken, the contents
// input dropped.
void provozy(T_Vypocet *v)
{
    tMistnost *m = mistnost(v);
    if (!gTabulky02 || !gTabulky02->TabPnAn)
        throw Exception(QStringLiteral("Tabulka provozů není načtena!"));
    // The earlier choice is unmasked and then split, the exact reverse of how it is stored below,
    // so the dialog opens with the same rows chosen.
    QStringList vyber = ParseCommaText(UnmaskControlChars(m->Data->ReadString(m->Section(), kTabulkaPnAn, QString())));
    RResult R;
    if (!VyberZTabulky(gTabulky02->TabPnAn.get(), R, vyber, v->window()))
        return;
    {
        EditOffScope off(v->Okno());
        m->WriteStr(kTabulkaPnAn, MaskControlChars(CommaTextOf(vyber)));
        m->WriteStr(kPnAn, QString());
        nastav(v, "PNM", R.Pn());
        nastav(v, "ANM", R.An());
    }
    // Comes after the block on purpose: the change is reported when editing is on again.
    v->SetZmena();
}

// The room's contents: pn (and an) from what the room holds.
void obsahem(T_Vypocet *v)
{
    tMistnost *m = mistnost(v);
    // A room without a compartment passes 0 for the height.
    const double hsc = m->Usek() ? m->Usek()->ReadFloat(QStringLiteral("Hsc")) : 0;
    double vp = 0, an = 0, pn = 0;
    // The area is taken from the input as shown now. vp, an and pn are filled by the dialog and
    // used only when it was confirmed.
    if (!ZadejObsahMistnosti(v->MainNorma(), v->Norma(), v->Okno()->Data(), m->Section(), hsc, cislo(v, "PlochaM"), vp,
                             an, pn, v->window()))
        return;
    {
        EditOffScope off(v->Okno());
        // The load now comes from the contents, so the rows chosen in the table of operations no
        // longer apply.
        m->WriteStr(kTabulkaPnAn, QString());
        nastav(v, "PNM", pn);
        nastav(v, "ANM", an);
        if (v->MainNorma() == 4) {
            // The family of ČSN 73 0804 computes with the contents' own K
            // (mass-weighted) and vp.
            m->WriteFloat(QStringLiteral("K_"), an);
            m->WriteFloat(QStringLiteral("Vp"), vp);
        }
    }
    v->SetZmena();
}

// Counts the room's persons in a dialog and puts the number both into the input and into the
// room's section, where PocetOsobChange compares it later.
void osoby(T_Vypocet *v)
{
    tMistnost *m = mistnost(v);
    int po = 0;
    if (!ZadejPocetOsob(v->Norma(), v->Okno()->Data(), m->Section(), po, cislo(v, "PlochaM"), v->window()))
        return;
    {
        EditOffScope off(v->Okno());
        if (auto *e = v->Ctl<TEditN>(QStringLiteral("PocetOsob")))
            e->SetInteger(po);
        // Stored with the list it came from: an edit event of the same
        // number arriving later is no typing and keeps the list.
        m->WriteInteger(QStringLiteral("PocetOsob"), po);
    }
    v->SetZmena();
}

// Works on the compartment, so it needs no room to be selected, and passes 0 where osoby passes
// the room's area.
void osobyMimo(T_Vypocet *v)
{
    tUsek *u = v->Usek();
    if (!u)
        return;
    int po = 0;
    // The areas of the unchanged spaces are the compartment's own: they are
    // kept in its section, where project files hold them. Earlier versions of
    // this program kept them in a sub-section; such a list moves over once.
    const QString sekce = u->Section();
    tDataFile &data = v->Okno()->Data();
    const QString starsi = sekce + QStringLiteral("OsobyMimo\\");
    // Moves the list only when the compartment's section has none, so a newer list is never
    // overwritten. The old sub-section is left as it is.
    if (data.DataType(sekce, QStringLiteral("Osoby")) == dtNone && data.DataType(starsi, QStringLiteral("Osoby")) != dtNone) {
        data.WriteString(sekce, QStringLiteral("Osoby"), data.ReadCommaString(starsi, QStringLiteral("Osoby")), wsCommaSep);
        // Copied only when present, so that a missing value stays missing instead of turning into
        // a stored false.
        if (data.DataType(starsi, QStringLiteral("Zvysit")) != dtNone)
            data.WriteBool(sekce, QStringLiteral("Zvysit"), data.ReadBool(starsi, QStringLiteral("Zvysit"), false));
    }
    if (!ZadejPocetOsob(v->Norma(), data, sekce, po, 0, v->window()))
        return;
    {
        EditOffScope off(v->Okno());
        if (auto *e = v->Ctl<TEditN>(QStringLiteral("OsobyMimo")))
            e->SetInteger(po);
    }
    v->SetZmena();
}

// Asks whether the room serves as described in the article and stores the answer only on OK. The
// main standard selects the article, and its number completes the name: 4 gives "ČSN 730804" with
// 5.3.2, others take 5.2.4.
void vicepodlazni(T_Vypocet *v)
{
    tMistnost *m = mistnost(v);
    const QString clanek = v->MainNorma() == 4 ? QStringLiteral("5.3.2") : QStringLiteral("5.2.4");
    QDialog d(v->window());
    d.setObjectName(QStringLiteral("T_Vicepodl"));
    d.setWindowTitle(QStringLiteral("Vícepodlažní požární úseky"));
    auto *l = new QVBoxLayout(&d);
    auto *text = new QLabel(Format(QStringLiteral("Slouží tato místnost jako nechráněna úniková cesta z posuzovaného či jiného "
                                                  "podlaží pro více než 10 osob, nebo může být touto místností veden "
                                                  "protipožární zásah? (viz. ČSN 73080%d článek %s)"),
                                   {v->MainNorma(), clanek}),
                            &d);
    text->setWordWrap(true);
    text->setMinimumWidth(380);
    l->addWidget(text);
    auto *ano = new QCheckBox(Format(QStringLiteral("ano, místnost splňuje podmínky článku %s"), {clanek}), &d);
    ano->setObjectName(QStringLiteral("cbSchodiste"));
    ano->setChecked(m->ReadBool(QStringLiteral("Schodiste")));
    l->addWidget(ano);
    auto *bb = new QDialogButtonBox(&d);
    bb->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("OKBtn"));
    bb->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("CancelBtn"));
    QObject::connect(bb, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(bb, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    l->addWidget(bb);
    if (d.exec() != QDialog::Accepted)
        return;
    m->WriteBool(QStringLiteral("Schodiste"), ano->isChecked());
    v->SetZmena();
}

// --- openings -------------------------------------------------------------------------

QListWidget *seznamOtvoru(T_Vypocet *v)
{
    // May be null when the window has no such list; the callers check for it.
    return v->Ctl<QListWidget>(QStringLiteral("lbOtvory"));
}

// The names come in the order of the openings, which zmenOtvor relies on when it removes one by
// index.
QStringList nazvyOtvoru(T_Vypocet *v)
{
    QStringList r;
    for (const tOtvor &o : *v->lbOtvory())
        r << o.nNazev;
    return r;
}

// Has to follow each change of the openings. Refilling the list loses the selection, so the wanted
// row is set afterwards; -1 or a row beyond the end selects nothing. Only then are the openings
// computed and the change reported.
void otvoryZmeneny(T_Vypocet *v, int vybrany)
{
    NaplnOtvory(v);
    if (QListWidget *lb = seznamOtvoru(v); lb && vybrany >= 0 && vybrany < lb->count())
        lb->setCurrentRow(vybrany);
    v->VypocetOtvoru();
    v->SetZmena();
}

void novyOtvor(T_Vypocet *v)
{
    if (!v->Mistnost())
        return;
    // Each round adds one opening and goes on only while the editor ends with kzDalsi. The names
    // are collected anew each time, so the opening just added is among them. Cancelling a later
    // round keeps those added before.
    for (;;) {
        QString value;
        const tKonecZadani konec = EditujOtvor(value, nazvyOtvoru(v), v->window());
        if (konec == kzStorno)
            return;
        v->lbOtvory()->append(tOtvor(value));
        otvoryZmeneny(v, int(v->lbOtvory()->size()) - 1);
        if (konec != kzDalsi)
            return;
    }
}

void otvorZDatabaze(T_Vypocet *v)
{
    if (!v->Mistnost())
        return;
    QString value;
    VyberZDatabazeOtvoru(value, v->window());
    // An empty value means nothing was chosen.
    if (value.isEmpty())
        return;
    v->lbOtvory()->append(tOtvor(value));
    otvoryZmeneny(v, int(v->lbOtvory()->size()) - 1);
}

void zmenOtvor(T_Vypocet *v)
{
    QListWidget *lb = seznamOtvoru(v);
    // The list's row serves directly as index into the openings, because NaplnOtvory adds one line
    // for each in the same order. The range check covers a missing list and no selection as well.
    const int i = lb ? lb->currentRow() : -1;
    if (i < 0 || i >= v->lbOtvory()->size())
        return;
    QString value = (*v->lbOtvory())[i].nValue;
    // An opening without its stored text is edited from the text AsString builds.
    if (value.isEmpty())
        value = (*v->lbOtvory())[i].AsString();
    // The opening's own name is taken out, so that keeping it does not count as a clash with
    // itself.
    QStringList jine = nazvyOtvoru(v);
    jine.removeAt(i);
    if (EditujOtvor(value, jine, v->window()) == kzStorno)
        return;
    (*v->lbOtvory())[i] = tOtvor(value);
    otvoryZmeneny(v, i);
}

void smazOtvor(T_Vypocet *v)
{
    QListWidget *lb = seznamOtvoru(v);
    const int i = lb ? lb->currentRow() : -1;
    if (i < 0 || i >= v->lbOtvory()->size())
        return;
    // The second button is the default, so pressing Enter by habit does not delete.
    if (TDialogPrompt::instance().Ask(QStringLiteral("Potvrzení"),
                                      QStringLiteral("Opravdu chcete otvor \"%1\" odstranit?").arg((*v->lbOtvory())[i].nNazev),
                                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
        != mrYes)
        return;
    v->lbOtvory()->removeAt(i);
    // Selects the line that moved up, or the new last one. Deleting row 2 of three gives min(2, 1)
    // = 1; deleting the only one gives min(0, -1) = -1, no selection.
    otvoryZmeneny(v, qMin(i, int(v->lbOtvory()->size()) - 1));
}

// The openings' keys: Insert adds, Enter changes, Delete removes.
class TOtvoryKeys : public QObject
{
public:
    TOtvoryKeys(T_Vypocet *v, QObject *parent) : QObject(parent), m_v(v) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        // Handled keys return true, which keeps the list widget from acting on them as well; the
        // rest goes on as usual.
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Insert: guarded(m_v, [this] { novyOtvor(m_v); }); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: guarded(m_v, [this] { zmenOtvor(m_v); }); return true;
        case Qt::Key_Delete: guarded(m_v, [this] { smazOtvor(m_v); }); return true;
        default: return QObject::eventFilter(watched, event);
        }
    }

private:
    T_Vypocet *m_v;
};

} // namespace

namespace {

// An opening's line: its name on the left, its count on the right.
class TPocetVpravo : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        const QString pocet = i.data(kRolePoctuOtvoru).toString();
        QStyleOptionViewItem opt(o);
        initStyleOption(&opt, i);
        const int sirka = opt.fontMetrics.horizontalAdvance(pocet) + 8;
        // The name gives way to the count.
        opt.text = opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, std::max(0, opt.rect.width() - sirka - 8));
        const QWidget *w = opt.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        p->save();
        // The count is drawn by hand, so it has to pick the selected text colour itself to stay
        // readable.
        p->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        p->drawText(opt.rect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, pocet);
        p->restore();
    }
};

} // namespace

void NaplnOtvory(T_Vypocet *v)
{
    QListWidget *lb = seznamOtvoru(v);
    if (!lb)
        return;
    // The delegate is installed at the first fill only. The view does not own its delegate, so the
    // list is given as its parent to delete it.
    if (!dynamic_cast<TPocetVpravo *>(lb->itemDelegate()))
        lb->setItemDelegate(new TPocetVpravo(lb));
    // Clearing and refilling would otherwise signal changes of the current row that the user never
    // made.
    const QSignalBlocker block(lb);
    lb->clear();
    for (const tOtvor &o : *v->lbOtvory()) {
        auto *it = new QListWidgetItem(o.nNazev, lb);
        // The number is padded to two places: 3 gives " 3 ks" and 12 gives "12 ks".
        it->setData(kRolePoctuOtvoru, QStringLiteral("%1 ks").arg(o.nPocet, 2));
        it->setToolTip(Format(QStringLiteral("%s, So=%n, ho=%n, počet=%d"), {o.nNazev, o.nPlocha, o.nVyska, o.nPocet}));
    }
}

// Registers under their names the handlers that the room page's controls call. The simple ones go
// through on, which skips a null window and wraps the call in guarded; the others test the window
// themselves.
void RegisterMistnostDialogy(T_Vypocet *w, HandlerRegistry &r)
{
    const auto on = [&r, w](const char *name, std::function<void(T_Vypocet *)> f) {
        r.add(QLatin1String(name), [w, f](QWidget *) {
            if (w)
                guarded(w, [w, f] { f(w); });
        });
    };
    on("PocetOsobBtnClick", osoby);
    on("OsobyMimoBtnClick", osobyMimo);
    on("OtvorMBtnClick", vicepodlazni);
    // The pn and an buttons offer the two ways to the random load.
    r.add(QStringLiteral("PNMBtnClick"), [w](QWidget *sender) {
        if (!w || !w->Mistnost())
            return;
        QMenu menu(w);
        menu.setObjectName(QStringLiteral("mnNahodilePn"));
        // Read each time the menu opens, so the ticks show the source currently stored for the
        // room.
        const QString tabulka = w->Mistnost()->Data->ReadString(w->Mistnost()->Section(), kTabulkaPnAn, QString());
        const QString obsah = w->Mistnost()->Data->ReadString(w->Mistnost()->Section(), kPnAn, QString());
        QAction *prov = menu.addAction(QStringLiteral("Tabulkou &provozů..."));
        prov->setObjectName(QStringLiteral("mnProvozy"));
        prov->setCheckable(true);
        prov->setChecked(!tabulka.isEmpty());
        QAction *obs = menu.addAction(QStringLiteral("Obsahem místnosti..."));
        obs->setObjectName(QStringLiteral("mnObsahem"));
        obs->setCheckable(true);
        obs->setChecked(!obsah.isEmpty());
        // Opens under the button, or at the cursor when no sender is given. Dismissing the menu
        // returns null, which matches neither action below.
        QAction *a = menu.exec(sender ? sender->mapToGlobal(QPoint(0, sender->height())) : QCursor::pos());
        if (a == prov)
            guarded(w, [w] { provozy(w); });
        else if (a == obs)
            guarded(w, [w] { obsahem(w); });
    });
    // "s otvory" chosen by the user for a room without openings starts
    // its first opening at once.
    r.add(QStringLiteral("OdvetravaniMClick"), [w](QWidget *) {
        if (!w)
            return;
        // Runs only with editing off, that is, not for a choice made by the user.
        if (!w->inEdit())
            w->NastavVyskuHs();
        auto *s = w->Ctl<QAbstractButton>(QStringLiteral("SOtvory"));
        // A window without the "SOtvory" control counts as having no openings, and the list is
        // hidden.
        const bool sOtvory = s && s->isChecked();
        if (QListWidget *lb = seznamOtvoru(w))
            lb->setVisible(sOtvory);
        w->SetZmena();
        if (w->inEdit() && sOtvory && w->Mistnost() && w->lbOtvory()->isEmpty())
            guarded(w, [w] { novyOtvor(w); });
    });
    // Typing a number of persons drops the list it was counted from; the
    // same number arriving again (a reformat, a dialog's result) does not.
    r.add(QStringLiteral("PocetOsobChange"), [w](QWidget *sender) {
        if (!w)
            return;
        // With 12 stored, an event bringing 12 keeps the list, while typing 13 empties "Osoby". A
        // sender that is not a number input empties it too. With editing off the list is left
        // alone.
        if (w->inEdit())
            if (tMistnost *m = w->Mistnost())
                if (auto *e = qobject_cast<TEditN *>(sender);
                    !e || e->GetInteger() != m->ReadInteger(QStringLiteral("PocetOsob")))
                    m->WriteStr(QStringLiteral("Osoby"), QString());
        w->SetZmena();
    });
}

// Adds the opening button with its menu, the double click and the keys to the window's list.
// Clicking the button itself adds an opening; its arrow opens the menu.
void PripojMistnostDialogy(T_Vypocet *w)
{
    QListWidget *lb = seznamOtvoru(w);
    if (!lb)
        return;
    auto *sb = new QToolButton(lb->parentWidget());
    sb->setObjectName(QStringLiteral("sbOtvory"));
    sb->setText(QStringLiteral("Nový otvor"));
    sb->setPopupMode(QToolButton::MenuButtonPopup);
    // isHidden tells the list's own state, whereas isVisible would also be false as long as the
    // window has not been shown.
    sb->setVisible(!lb->isHidden());
    if (QLayout *l = lb->parentWidget()->layout())
        l->addWidget(sb);
    auto *menu = new QMenu(sb);
    menu->setObjectName(QStringLiteral("mnOtvory"));
    QAction *nov = menu->addAction(QStringLiteral("&Nový otvor..."));
    QAction *db = menu->addAction(QStringLiteral("Nový otvor z databáze otvorů..."));
    QAction *zmen = menu->addAction(QStringLiteral("&Změnit otvor..."));
    QAction *smaz = menu->addAction(QStringLiteral("&Odstranit otvor..."));
    sb->setMenu(menu);
    // The window is the context of these connections, so they end with it and the captured pointer
    // is not used afterwards.
    QObject::connect(sb, &QToolButton::clicked, w, [w] { guarded(w, [w] { novyOtvor(w); }); });
    QObject::connect(nov, &QAction::triggered, w, [w] { guarded(w, [w] { novyOtvor(w); }); });
    QObject::connect(db, &QAction::triggered, w, [w] { guarded(w, [w] { otvorZDatabaze(w); }); });
    QObject::connect(zmen, &QAction::triggered, w, [w] { guarded(w, [w] { zmenOtvor(w); }); });
    QObject::connect(smaz, &QAction::triggered, w, [w] { guarded(w, [w] { smazOtvor(w); }); });
    // Changing and deleting need a selected line, so both are enabled afresh each time the menu
    // opens.
    QObject::connect(menu, &QMenu::aboutToShow, w, [lb, zmen, smaz] {
        const bool vybrany = lb->currentRow() >= 0;
        zmen->setEnabled(vybrany);
        smaz->setEnabled(vybrany);
    });
    QObject::connect(lb, &QListWidget::itemDoubleClicked, w, [w] { guarded(w, [w] { zmenOtvor(w); }); });
    // The filter is a child of the list and is deleted with it.
    lb->installEventFilter(new TOtvoryKeys(w, lb));
    lb->setMouseTracking(true);
    // The button follows the list: shown exactly with "s otvory".
    auto *sotvory = w->Ctl<QAbstractButton>(QStringLiteral("SOtvory"));
    if (sotvory)
        QObject::connect(sotvory, &QAbstractButton::toggled, sb, [sb](bool on) { sb->setVisible(on); });
}
