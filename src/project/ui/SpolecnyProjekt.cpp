// The pages over the open project's document: one set of lists, one
// calculation, the one project the document saves.

#include "ProjectPages.h"

#include "JustListBox.h"
#include "KonstrukceOkna.h"
#include "ProjectDocument.h"
#include "RunVypocet.h"
#include "ShowForm.h"
#include "StrankyInterni.h"
#include "TempForm.h"
#include "Vypocet.h"
#include "items/Mistnost.h"
#include "usek/Usek.h"

#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>

namespace {

// Compartments before rooms, as the project frees them; both boxes are
// emptied before anything is freed, since a box repainting as it empties
// shows each room with its compartment's name.
void uvolni(IListBox &useky, IListBox &mistnosti)
{
    tLines u = useky.Lines();
    tLines m = mistnosti.Lines();
    useky.Assign({});
    mistnosti.Assign({});
    FreeObjectsList(u);
    FreeObjectsList(m);
}

} // namespace

void TProjektVypocty::prevezmiSeznamy()
{
    ProjectDocument *d = m_host.dokument;
    d->ZastavVypocet();
    // The document read its items without windows; the windows' items,
    // bound to their controls, take their places.
    uvolni(d->usekBox, d->roomBox);
    d->SetTovarna(this);
    connect(d, &ProjectDocument::VypocetSpusten, this, [this](const QString &guid) { m_guidVypoctu = guid; });
    connect(d, &ProjectDocument::VysledekZobrazen, this, [this] { vysledekDokumentu(); });
}

void TProjektVypocty::uvolniVlastniSeznamy()
{
    uvolni(*m_lbUseky, *m_lbMistnosti);
}

void TProjektVypocty::vratSeznamy()
{
    ProjectDocument *d = m_host.dokument;
    disconnect(d, nullptr, this, nullptr);
    d->ZastavVypocet();
    uvolni(*m_lbUseky, *m_lbMistnosti);
    d->Useky()->JLB = &d->usekBox;
    d->usekBox.SetMySeznam(d->Useky());
    d->Mistnosti()->JLB = &d->roomBox;
    d->roomBox.SetMySeznam(d->Mistnosti());
    d->SetTovarna(nullptr);
}

void TProjektVypocty::vysledekDokumentu()
{
    ProjectDocument *d = m_host.dokument;
    const bool ok = d->VysledkyOk;
    const QString text = d->VysledkyPR.join(ok ? QStringLiteral("\r\n") : QStringLiteral(" "));
    if (tUsek *u = Useky()->UsekByGUID(m_guidVypoctu)) {
        u->OznacChybu(ok ? QString() : text);
        prekresliSeznamy(u);
        // A route or distance shown was computed by what the compartment's
        // last run gave (its te, τe, a warehouse's group): it is computed
        // again by this one, as the page computes it when shown. The
        // compartment's own page, where the user may be typing, is left.
        T_Vypocet *v = Vypocet();
        const int stranka = PcUsekyPage();
        if (v && u == Useky()->AktUsek() && ActivePage() == 1
            && (stranka == T_Vypocet::kCesty || stranka == T_Vypocet::kOdstupy)) {
            const stranky::EditOffScope off(this);
            v->UpdatePage(stranka);
        }
    }
    // The document gave the compartment its degree back with the results.
    if (m_konstrukce)
        m_konstrukce->UsekSpocitan(m_guidVypoctu);
    emit VypocetHotov(ok, text);
}

bool TProjektVypocty::Pocita() const
{
    return m_host.dokument ? m_host.dokument->Pocita() : m_run != nullptr;
}

bool TProjektVypocty::ZastavVypocetUseku(const QString &guid)
{
    zastavPoVyberu();
    // A calculation of the compartment that is going away would come back
    // to a compartment that no longer exists.
    if (ProjectDocument *d = m_host.dokument) {
        if (!d->Pocita())
            return false;
        tUsek *u = guid.isEmpty() ? nullptr : Useky()->UsekByGUID(guid);
        if (!guid.isEmpty() && !u)
            return false;
        d->ZastavVypocet(u);
        return !d->Pocita();
    }
    if (m_run && (guid.isEmpty() || m_run->UsekGUID().compare(guid, Qt::CaseInsensitive) == 0)) {
        m_run.reset();
        return true;
    }
    return false;
}

void TProjektVypocty::UpravitMistnosti()
{
    if (m_showForm && m_showForm->isVisible()) {
        m_showForm->hide();
        return;
    }
    QWidget *plocha = nullptr;
    if (tMistnost *m = Mistnosti()->AktMistnost())
        if (auto *v = dynamic_cast<T_Vypocet *>(m->Owner))
            plocha = v->Ctl(QStringLiteral("PlochaM"));
    if (!JdouZobrazitMistnosti()) {
        // The room's inputs are shown on the compartment's page already,
        // under its rooms: the command takes the user there.
        if (plocha && plocha->isVisible()) {
            plocha->window()->activateWindow();
            plocha->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    if (!m_showForm)
        m_showForm = new T_ShowForm(m_host.usekyArea);
    m_showForm->ShowInForm(pnMistnostXXX, plocha);
}

T_ShowForm *TProjektVypocty::ShowForm() const
{
    return m_showForm.data();
}

void TProjektVypocty::ZobrazVsechnyMistnosti()
{
    if (m_vsechnyMistnosti && m_vsechnyMistnosti->isVisible()) {
        m_vsechnyMistnosti->raise();
        m_vsechnyMistnosti->activateWindow();
        return;
    }
    if (!JdouZobrazitMistnosti())
        return;
    m_vsechnyMistnosti = ShowTempPanel(QStringLiteral("Všechny místnosti v objektu"), pnMistnostXXX, lbMistnosti, 0, 0, {});
}

T_TempForm *TProjektVypocty::VsechnyMistnosti() const
{
    return m_vsechnyMistnosti.data();
}

void TProjektVypocty::ChangeDesktop(QWidget *sender)
{
    if (auto *pc = qobject_cast<QTabWidget *>(sender)) {
        const int i = pc->currentIndex();
        Data().WriteInteger(kDesktop, pc->objectName(), i);
        EditOff();
        for (auto &[rodina, v] : m_vypocty)
            if (v)
                if (auto *jina = v->Ctl<QTabWidget>(pc->objectName());
                    jina && jina != pc && i >= 0 && i < jina->count() && jina->isTabVisible(i))
                    jina->setCurrentIndex(i);
        EditOn();
        return;
    }
    // A panel beside a splitter the user moved: its height in a column, its
    // width in a row.
    auto *sp = sender ? qobject_cast<QSplitter *>(sender->parentWidget()) : nullptr;
    if (!sp || sp->indexOf(sender) < 0)
        return;
    const int size = sp->sizes().value(sp->indexOf(sender));
    if (size <= 0)
        return;
    Data().WriteInteger(kDesktop, sender->objectName(), size);
    for (auto &[rodina, v] : m_vypocty)
        if (v && v->Ctl(sender->objectName()) != sender)
            v->NastavVelikostPanelu(sender->objectName(), size);
    if (m_host.zmenaTxt)
        m_host.zmenaTxt();
}
