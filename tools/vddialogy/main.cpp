// vddialogy: opens the input dialogs of a room outside the program, so that
// they can be looked at (and photographed).
//
//   vddialogy tabulka [TEXT]   the table-row selection over the fire-load
//                              pick list, searching TEXT when given
//   vddialogy obsahy           the contents of a room with three contents
//   vddialogy obsah [4]        one content (ČSN 73 0802, or 73 0804 with 4)
//   vddialogy osoby            the occupied areas of a room
//   vddialogy otvor            the opening dialog

#include "EditNew.h"
#include "Obsah.h"
#include "Osoba.h"
#include "Otvor.h"
#include "VyberZTabulkyDlg.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>

#include <cstdio>
#include <memory>

namespace {

QString obsah(const QString &nazev, int typ, double hmotnost, double K, double plocha, double m, double Am)
{
    Obsahy::tObsah o;
    o.zNazev = nazev;
    o.zTyp = typ;
    o.zHmotnost = hmotnost;
    o.zK = K;
    o.zPlocha = plocha;
    o.zM = m;
    o.zAm = Am;
    return o.Text();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    gEditFormatLetter = u'n';
    const QStringList args = app.arguments().mid(1);
    const QString co = args.value(0);
    auto t02 = std::make_unique<T_Tabulky02>();
    auto t04 = std::make_unique<T_Tabulky04>();
    std::unique_ptr<QWidget> okno;
    if (co == u"tabulka") {
        auto *d = new T_Tabulka;
        d->resize(1000, 720);
        d->move(200, 20);
        d->Priprav(t02->TabPnAn.get(), {});
        d->show();
        if (args.size() > 1) {
            d->OtevriHledani();
            d->FD->edText->setText(args.at(1));
            d->NajdiDalsi();
            d->FD->move(d->geometry().left() + 200, d->geometry().bottom() + 10);
        }
        okno.reset(d);
    } else if (co == u"prazdna") {
        // A table that ships as its definition only, as the user meets it before supplying it.
        auto *d = new T_Tabulka;
        d->Priprav(t02->Tab1.get(), {});
        d->show();
        okno.reset(d);
    } else if (co == u"obsahy") {
        auto *d = new T_ZadaniObsahu(2, 2, 48.5, 3, nullptr);
        d->Nastav({obsah(QStringLiteral("Psací stoly a židle"), 0, 420, 1, 0, 0, 0.9),
                   obsah(QStringLiteral("Regály s knihami a šanony (knihovna oddělení)"), 1, 0, 1.1, 6.5, 0.8, 1.0),
                   obsah(QStringLiteral("Koberec"), 1, 0, 1.2, 48.5, 0.1, 1.1)});
        d->show();
        okno.reset(d);
    } else if (co == u"obsah") {
        auto *d = new T_Obsah;
        const int rodina = args.value(1) == u"4" ? 4 : 2;
        d->Priprav(obsah(QStringLiteral("Regály s knihami a šanony"), 1, 0, 1.1, 1250, 0.8, 1.0), rodina, 48.5, 3, {},
                   rodina == 4 ? 45 : 2);
        d->show();
        okno.reset(d);
    } else if (co == u"osoby") {
        auto *d = new T_ZadaniOsob(120);
        tOsoba o;
        o.zNazev = QStringLiteral("Kanceláře 2. NP");
        o.vPocetOsob = 12;
        o.zPlocha = 120;
        o.zPlochaNO = 10;
        o.zTabulka = QStringLiteral("1.1") + QChar(1) + QStringLiteral("Kanceláře") + QChar(2);
        d->Nastav({o.Text()});
        d->show();
        okno.reset(d);
    } else if (co == u"otvor") {
        auto *d = new T_Otvor;
        d->Priprav(QStringLiteral("otvor 1,50 x 2,00\\3,0000\\2,00\\2\\1,50\\0"), {});
        d->show();
        okno.reset(d);
    } else {
        std::fprintf(stderr, "vddialogy tabulka [TEXT] | prazdna | obsahy | obsah [4] | osoby | otvor\n");
        return 2;
    }
    return app.exec();
}
