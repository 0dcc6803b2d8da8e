#include "ProjektPrikazy.h"

#include "ControlBinding.h"
#include "JustListBox.h"
#include "Ini.h"
#include "KonstrukceOkna.h"
#include "ProjectPages.h"
#include "ProjectWindow.h"
#include "StrankaTexty.h"
#include "Vypocet.h"

#include <QListWidget>
#include <QTabWidget>

TProjektPrikazy::TProjektPrikazy(TProjektVypocty &pages, QWidget *window, QTabWidget *pcMain, QTabWidget *pcStavba,
                                 tSkladTextu *sklad)
    : m_pages(pages), m_window(window), m_pcMain(pcMain),
      m_texty(std::make_unique<TStrankaTexty>(window, pcStavba, sklad))
{
    UpdateConfig();
}

TProjektPrikazy::~TProjektPrikazy() = default;

bool TProjektPrikazy::CompartmentSelected() const
{
    return m_pages.lbUseky && m_pages.lbUseky->currentRow() >= 0;
}

bool TProjektPrikazy::JdouZobrazitMistnosti() const
{
    return m_pages.JdouZobrazitMistnosti();
}

void TProjektPrikazy::ShowAllMistnosti()
{
    m_pages.ZobrazVsechnyMistnosti();
}

void TProjektPrikazy::RepairData()
{
    // The busy window names the project being repaired.
    auto *w = qobject_cast<T_MainVyp *>(m_window);
    m_pages.RepairData(w ? w->FileName() : QString());
}

int TProjektPrikazy::PrintOptionOf(TPrintPart part)
{
    switch (part) {
    case TPrintPart::Riziko: return 9;
    case TPrintPart::Cesty: return 2;
    case TPrintPart::Odstupy: return 4;
    case TPrintPart::Odvetrani: return 256;
    case TPrintPart::None: break;
    }
    return 0;
}

void TProjektPrikazy::PrintPart(TPrintPart part)
{
    const int option = PrintOptionOf(part);
    if (option && TiskUseku)
        TiskUseku(option);
}

void TProjektPrikazy::NewMaterial(bool dvere, bool empty)
{
    TKonstrukceOkna &k = m_pages.Konstrukce();
    if (m_pcMain->currentIndex() == 0) {
        // The object page: sample rows for any compartment, every standard.
        k.Konstrukce().NewMaterial(false, tzNormaAll, empty, 0, QStringLiteral("- vzor -"), dvere, true);
        k.GotoKonstrukce();
        return;
    }
    if (empty)
        k.NewEmptyMaterial(dvere);
    else
        k.NewMaterial(false, true, dvere);
    // The rows go to the compartment's constructions page, which comes to
    // the front: from "Odstupy" or any other page the user would otherwise
    // see nothing of what was added.
    if (T_Vypocet *v = m_pages.Vypocet())
        if (auto *pc = v->Ctl<QTabWidget>(QStringLiteral("pcUseky")))
            pc->setCurrentIndex(T_Vypocet::kKonstrukce);
}

void TProjektPrikazy::NewUseMaterial(bool dvere)
{
    m_pages.Konstrukce().NewUseMaterial(dvere);
}

bool TProjektPrikazy::CheckBoxSekce() const
{
    return m_texty->CheckBoxSekce();
}

void TProjektPrikazy::SetCheckBoxSekce(bool shown)
{
    m_texty->SetCheckBoxSekce(shown);
}

void TProjektPrikazy::Prepocitej()
{
    m_pages.RunVypocet();
}

void TProjektPrikazy::UpdateConfig()
{
    // "PageTab" is the tab position of the page controls tagged 12, in the
    // order top, bottom, left, right.
    const int tab = _Ini ? _Ini->ReadInteger(QStringLiteral("Program"), QStringLiteral("PageTab"), 1) : 1;
    static const QTabWidget::TabPosition positions[] = {QTabWidget::North, QTabWidget::South, QTabWidget::West,
                                                        QTabWidget::East};
    for (QTabWidget *t : m_window->findChildren<QTabWidget *>())
        if (ControlTag(t) == 12)
            t->setTabPosition(positions[qBound(0, tab, 3)]);
}
