// The hand-checked projects computed through the calculation windows: every
// input of the file typed into its control, the compartment computed by the
// worker. Each input must come back into the file as it was typed, and the
// results must be those the model (vdcalc) gives the inputs the window wrote;
// an input the file lacks is the window's default, as in a new compartment.
#include "ProjektOknoTest.h"
#include "StrankyVypoctu.h"
#include "CommaText.h"
#include "ControlBinding.h"
#include "PanelHost.h"
#include "ShowDialog.h"
#include "DialogPrompt.h"
#include "EditNew.h"
#include "ProjectPages.h"
#include "RadioGroup.h"
#include "TestMain.h"
#include "Vypocet.h"
#include "items/Mistnost.h"
#include "items/ModelStartup.h"
#include "items/Projekt.h"
#include "items/Seznam.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "usek/Usek.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>

#include <gtest/gtest.h>

namespace {

// What the file keeps that no input of the window holds: the identity and
// lists of the items, and the choices of the coefficient dialogs.
const QStringList kBezOvladace{"Name",  "GUID", "Norma", "Místnosti", "PocetMistnosti", "Q45vyp",
                               "dC1x",  "C2t",  "Cx",    "Cesty",     "Odstupy"};

// The sections of the items a compartment's pages show in their lists.
const QStringList kClenove{"\\Varianta cesty\\", "\\Cesta\\", "\\Úsek cesty\\", "\\Varinata odstupu\\", "\\Odstup\\"};

bool jeClen(const QString &section)
{
    for (const QString &k : kClenove)
        if (section.startsWith(k))
            return true;
    return false;
}

bool jeVysledek(const QString &name)
{
    return name.size() >= 3 && ((name.front() == u'<' && name.back() == u'>') || (name.front() == u'*' && name.back() == u'*'));
}

using Vysledky = QMap<QString, QString>;

Vysledky vysledkyOddilu(tDataFile &d, const QString &section)
{
    Vysledky r;
    for (const QString &line : d.FindSection(section)) {
        const QString name = line.section(u'=', 0, 0);
        if (!name.endsWith(QLatin1String(".type")) && jeVysledek(name))
            r.insert(name, line.section(u'=', 1));
    }
    return r;
}

// The same value as typed: the same text, or the same number however it is
// written, or the same truth.
bool stejne(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    bool ok1 = false, ok2 = false;
    const double x = QString(a).replace(u',', u'.').toDouble(&ok1);
    const double y = QString(b).replace(u',', u'.').toDouble(&ok2);
    if (ok1 && ok2)
        return x == y;
    auto pravda = [](const QString &s) { return s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; };
    return pravda(a) == pravda(b) && (ok1 || ok2);
}

struct Vstup
{
    QString section, name, value;
};

// Types Value into the window's control of that name (any letter case).
QString zadej(T_Vypocet *okno, const QString &name, const QString &value)
{
    for (const ControlSpec &spec : okno->Table().controls) {
        if (spec.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QWidget *w = okno->Ctl(spec.name);
        const bool ano = value != QLatin1String("0") && value.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
        if (auto *e = qobject_cast<TEditN *>(w)) {
            // A whole number kept with decimals is typed as a whole number.
            bool cislo = false;
            const double d = QString(value).replace(u',', u'.').toDouble(&cislo);
            e->setText(e->EditType() == etInteger && cislo ? QString::number(qint64(d)) : value);
        } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
            c->setChecked(ano);
        } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
            if (ano)
                r->setChecked(true);
        } else if (auto *g = qobject_cast<TRadioGroup *>(w)) {
            g->SetItemIndex(value.toInt());
        } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
            cb->setCurrentIndex(value.toInt());
        } else {
            continue;
        }
        return QString();
    }
    return QStringLiteral("no control for ") + name;
}

class VypocetOknem : public ProjektOknoTest, public ::testing::WithParamInterface<const char *>
{
};

} // namespace

TEST_P(VypocetOknem, WindowGivesTheResultsOfTheFile)
{
    const QString path = testDataPath(QStringLiteral("vdcalc/") + QLatin1String(GetParam()));
    // The files of the 0802 family hold every input whose default matters,
    // so the window gives exactly vdcalc's results of the file itself.
    const QString jmeno = QLatin1String(GetParam());
    tDataFile soubor = tDataFile::CreateFromFile(path);
    // The routes and distances take the window's defaults where the file
    // gives none (a distance's fire load from the compartment).
    const bool jakSoubor = jmeno.startsWith(QLatin1String("02/")) && !jmeno.contains(QLatin1String("zjednoduseny"))
        && !jmeno.contains(QLatin1String("cesty_odstupy"));
    tProjekt projektSouboru(&soubor);
    projektSouboru.ReadSeznamy();
    for (int i = 0; i < projektSouboru.Useky()->Count(); ++i)
        tProjekt::Vypocti(projektSouboru.Useky()->rPol(i));

    // The project with its inputs taken out, to be typed in again.
    data = tDataFile::CreateFromFile(path);
    // The window offers the simplified calculation for a family house of
    // ČSN 73 0833 only.
    if (QLatin1String(GetParam()).contains(QLatin1String("zjednoduseny"))) {
        data.WriteInteger(kObjekt, QStringLiteral("TypObjektuStavby"), 2);
        for (const QString &u : ParseCommaText(data.ReadString(kObjekt, QStringLiteral("Úseky"))))
            data.WriteInteger(QStringLiteral("\\Úsek\\") + u + u'\\', QStringLiteral("Norma"), 33);
    }
    QList<Vstup> vstupy;
    for (qsizetype s = 0; s < data.Count(); ++s) {
        const QString section = data.SectionName(s);
        if (!section.startsWith(QStringLiteral("\\Úsek\\")) && !section.startsWith(QStringLiteral("\\Místnost\\"))
            && !jeClen(section))
            continue;
        for (const QString &line : QStringList(data.FindSection(section))) {
            const QString name = line.section(u'=', 0, 0);
            if (name.endsWith(QLatin1String(".type")) || jeVysledek(name) || name.startsWith(QLatin1String("Hint "))
                || kBezOvladace.contains(name, Qt::CaseInsensitive))
                continue;
            vstupy.append({section, name, line.section(u'=', 1)});
            data.DeleteValue(section, name, false);
        }
    }
    ASSERT_FALSE(vstupy.isEmpty()) << qPrintable(data.SectionName(0) + u'|' + data.SectionName(data.Count() - 1));

    open(QString());
    // Choosing "s otvory" by hand for a room still without openings asks for
    // the first one; the file's openings come as a value of their own, so
    // the question is turned down.
    auto *odmitni = new QTimer(root);
    odmitni->setInterval(20);
    QObject::connect(odmitni, &QTimer::timeout, odmitni, [] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->reject();
    });
    odmitni->start();

    for (int i = 0; i < p->Useky()->Count(); ++i) {
        p->lbUseky->setCurrentRow(i);
        p->lbUsekyClick();
        tUsek *u = p->Useky()->AktUsek();
        ASSERT_NE(u, nullptr);
        T_Vypocet *okno = p->Vypocet();
        // A compartment the file gives without an input starts from the
        // window's default of it, as a new one does.
        TControlBinder::instance().WorkControlsEx(data, dwImplic, okno->pnZadani(), u->Section());
        for (const Vstup &v : std::as_const(vstupy))
            if (v.section == u->Section()) {
                EXPECT_TRUE(zadej(okno, v.name, v.value).isEmpty()) << qPrintable(v.section + v.name);
            }
        QStringList mistnosti;
        for (const tLine &m : u->MojeMistnosti()) {
            auto *room = dynamic_cast<tMistnost *>(m.obj);
            if (!room)
                continue;
            mistnosti << room->Section();
            ASSERT_TRUE(p->GoToMistnost(room));
            TControlBinder::instance().WorkControlsEx(data, dwImplic, okno->sxMistnost(), room->Section());
            for (const Vstup &v : std::as_const(vstupy))
                if (v.section == room->Section()) {
                    EXPECT_TRUE(zadej(okno, v.name, v.value).isEmpty()) << qPrintable(v.section + v.name);
                }
            room->Write();
        }
        // The variants of routes and distances, their routes, sections and
        // distances, each selected in its list and typed into its page; an
        // input its box keeps out of the item (a value taken from the
        // compartment) is not the item's.
        QSet<QString> mimo;
        TStrankyVypoctu *s = okno->Stranky();
        auto zadejClena = [&](int id) {
            tPol *pol = s->Akt(id);
            if (!pol)
                return;
            mistnosti << pol->Section();
            for (const Vstup &v : std::as_const(vstupy))
                if (v.section == pol->Section()) {
                    EXPECT_TRUE(zadej(okno, v.name, v.value).isEmpty()) << qPrintable(v.section + v.name);
                }
            for (const Vstup &v : std::as_const(vstupy))
                if (v.section == pol->Section())
                    for (const ControlSpec &spec : okno->Table().controls)
                        if (spec.name.compare(v.name, Qt::CaseInsensitive) == 0 && ControlTag(okno->Ctl(spec.name)) < 0)
                            mimo.insert(v.section + v.name);
            pol->Write();
        };
        auto vyber = [s](int id, int i) {
            s->lb(id)->SetItemIndex(i);
            s->Vyber(id);
        };
        for (const auto &[var, clen, usek] : {std::tuple{3, 4, 5}, std::tuple{6, 7, 0}}) {
            for (int a = 0; s->Seznam(var) && a < s->lb(var)->Count(); ++a) {
                vyber(var, a);
                zadejClena(var);
                for (int b = 0; s->Seznam(clen) && b < s->lb(clen)->Count(); ++b) {
                    vyber(clen, b);
                    zadejClena(clen);
                    for (int c = 0; usek && s->Seznam(usek) && c < s->lb(usek)->Count(); ++c) {
                        vyber(usek, c);
                        zadejClena(usek);
                    }
                }
            }
        }
        QSignalSpy spy(p.get(), &TProjektVypocty::VypocetHotov);
        p->RunVypocet();
        ASSERT_TRUE(spy.wait(30000));
        mistnosti << u->Section();
        // Every input came back as it was typed.
        for (const Vstup &v : std::as_const(vstupy)) {
            if (mistnosti.contains(v.section) && !mimo.contains(v.section + v.name)) {
                EXPECT_TRUE(stejne(data.ReadString(v.section, v.name, QStringLiteral("(chybí)")), v.value))
                    << GetParam() << " " << qPrintable(v.section + v.name + u'=' + v.value) << " -> "
                    << qPrintable(data.ReadString(v.section, v.name, QStringLiteral("(chybí)")));
            }
        }
        // What the model gives the inputs the window wrote.
        tDataFile ref = data;
        tProjekt referencni(&ref);
        referencni.ReadSeznamy();
        tProjekt::Vypocti(referencni.Useky()->UsekByGUID(u->GUID()));
        for (const QString &section : std::as_const(mistnosti)) {
            const Vysledky okna = vysledkyOddilu(data, section);
            const Vysledky souboru = vysledkyOddilu(ref, section);
            if (section == u->Section()) {
                EXPECT_FALSE(okna.isEmpty()) << qPrintable(section);
            }
            EXPECT_EQ(QStringList(okna.keys()).join(u' ').toStdString(), QStringList(souboru.keys()).join(u' ').toStdString())
                << qPrintable(section);
            for (auto it = souboru.cbegin(); it != souboru.cend(); ++it)
                EXPECT_EQ(okna.value(it.key()).toStdString(), it.value().toStdString())
                    << GetParam() << " " << qPrintable(section + it.key());
            if (jakSoubor) {
                EXPECT_EQ(okna, vysledkyOddilu(soubor, section)) << GetParam() << " " << qPrintable(section);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Projekty, VypocetOknem,
                         ::testing::Values("02/kancelar.vdn", "02/bez_omezeni.vdn", "02/zjednoduseny.vdn",
                                           "02/zmena_stavby.vdn", "02/chyby.vdn", "02/cesty_odstupy.vdn", "04/garaz.vdn",
                                           "04/sklad.vdn", "04/sklad_tauE45.vdn", "04/vyroba.vdn", "04/chyba.vdn",
                                           "04/cesty_odstupy.vdn"),
                         [](const ::testing::TestParamInfo<const char *> &i) {
                             QString n = QString::fromLatin1(i.param);
                             n.replace(u'/', u'_').remove(QStringLiteral(".vdn"));
                             return n.toStdString();
                         });
