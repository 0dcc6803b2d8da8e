// vdstranky: shows a compartment's escape-route, distance, extinguisher or
// smoke-venting page of a project file, for looking (for example under Xvfb).
//
//   vdstranky FILE cesty|odstupy|hasicaky|odvetrani [TYP]
//
// The project is read as the program's project window reads it; nothing is
// saved. For "hasicaky" the check is switched on for a block of flats, or for
// the choice of index TYP of "Třída požáru nebo typ stavby" (-1: none); for
// "odvetrani", whose tab the program keeps hidden, the tab is shown and a
// DIN variant is made when the compartment has none.

#include "ControlBinding.h"
#include "DialogPrompt.h"
#include "EditNew.h"
#include "Errors.h"
#include "PanelHost.h"
#include "ProjectPages.h"
#include "StrankyVypoctu.h"
#include "Vypocet.h"
#include "items/ModelStartup.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QTabWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QStringList stranky{QStringLiteral("riziko"), QStringLiteral("konstrukce"), QStringLiteral("cesty"),
                              QStringLiteral("odstupy"), QStringLiteral("hasicaky"), QStringLiteral("odvetrani")};
    bool typOk = true;
    const int typPozaru = args.size() > 2 ? args.at(2).toInt(&typOk) : 5;
    if (args.size() < 2 || args.size() > 3 || !stranky.contains(args.at(1)) || !typOk) {
        std::fputs("vdstranky FILE cesty|odstupy|hasicaky|odvetrani [TYP]\n", stderr);
        return 2;
    }
    LoadModelData();
    auto t02 = std::make_unique<T_Tabulky02>();
    auto t04 = std::make_unique<T_Tabulky04>();
    SetControlBinder(&TControlBinder::instance());
    SetPrompt(&TDialogPrompt::instance());
    tDataFile data;
    try {
        data = tDataFile::CreateFromFile(args.at(0));
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    QWidget okno;
    okno.setWindowTitle(QStringLiteral("vdstranky - ") + args.at(0));
    auto *l = new QHBoxLayout(&okno);
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("pnUseky"));
    l->addWidget(area);
    ProjektOknoHost h;
    h.data = &data;
    h.usekyArea = area;
    TProjektVypocty p(h);
    p.ReadData();
    T_Vypocet *v = p.Vypocet();
    if (!v) {
        std::fputs("the project has no fire compartment\n", stderr);
        return 1;
    }
    const int stranka = int(stranky.indexOf(args.at(1)));
    auto *pc = v->Ctl<QTabWidget>(QStringLiteral("pcUseky"));
    pc->setTabVisible(stranka, true);
    pc->setCurrentIndex(stranka);
    TStrankyVypoctu &s = *v->Stranky();
    if (stranka == T_Vypocet::kHasicaky) {
        v->Ctl<QCheckBox>(QStringLiteral("PocitatPHP"))->setChecked(true);
        v->Ctl<QComboBox>(QStringLiteral("TypPozaruPHP"))->setCurrentIndex(typPozaru);
        s.PocitatPHPClick();
        s.TypPozaruPHPClick();
    } else if (stranka == T_Vypocet::kOdvetrani && s.lb(8)->Count() == 0) {
        s.VytvorVariantu(8, QStringLiteral("Varianta 1"), 0);
        v->Ctl<QComboBox>(QStringLiteral("din_DobaRozvoje"))->setCurrentIndex(2);
        v->Ctl<QComboBox>(QStringLiteral("din_RychlostPozaru"))->setCurrentIndex(1);
        s.Vyber(9);
        s.Vyber(10);
        v->Ctl<TEditN>(QStringLiteral("LCKU"))->SetFloat(20);
        v->Ctl<TEditN>(QStringLiteral("SCKU"))->SetFloat(400);
        v->Ctl<TEditN>(QStringLiteral("DIN_HCKU"))->SetFloat(6);
        v->Ctl<TEditN>(QStringLiteral("HschCKU"))->SetFloat(3);
    }
    // The page shown is computed as the project window computes it after an edit.
    switch (stranka) {
    case T_Vypocet::kCesty:
        v->VypocetCesty();
        break;
    case T_Vypocet::kOdstupy:
        v->VypocetOdstupu();
        break;
    case T_Vypocet::kOdvetrani:
        v->VypocetVetrani();
        break;
    default:
        v->VypocetUseku();
    }
    okno.resize(1500, 950);
    okno.show();
    return app.exec();
}
