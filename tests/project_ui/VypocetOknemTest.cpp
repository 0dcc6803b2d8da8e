// The hand-checked projects computed through the calculation windows: every
// input of the file typed into its control, the compartment computed by the
// worker. Each input must come back into the file as it was typed, and the
// results must be those the model (vdcalc) gives the inputs the window wrote;
// an input the file lacks is the window's default, as in a new compartment.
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
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// What the file keeps that no input of the window holds: the identity and
// lists of the items, and the choices of the coefficient dialogs.
const QStringList kBezOvladace{"Name", "GUID", "Norma", "Místnosti", "PocetMistnosti", "Q45vyp", "dC1x", "C2t", "Cx"};

bool jeVysledek(const QString &name)
{
    return name.size() >= 3 && ((name.front() == u'<' && name.back() == u'>') || (name.front() == u'*' && name.back() == u'*'));
}

using Vysledky = QMap<QString, QString>;

Vysledky vysledky(tDataFile &d, const QString &section)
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

class VypocetOknem : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite()
    {
        LoadModelData();
        s_02 = std::make_unique<T_Tabulky02>();
        s_04 = std::make_unique<T_Tabulky04>();
    }
    static void TearDownTestSuite()
    {
        s_02.reset();
        s_04.reset();
    }
    static inline std::unique_ptr<T_Tabulky02> s_02;
    static inline std::unique_ptr<T_Tabulky04> s_04;

    void SetUp() override
    {
        SetControlBinder(&TControlBinder::instance());
        SetPrompt(&TDialogPrompt::instance());
        TDialogPrompt::instance().Ask = [](const QString &, const QString &, unsigned) { return int(mrYes); };
    }
    void TearDown() override
    {
        p.reset();
        delete root;
        SetPrompt(nullptr);
    }

    tDataFile data;
    QWidget *root = nullptr;
    std::unique_ptr<TProjektVypocty> p;
};

} // namespace

TEST_P(VypocetOknem, WindowGivesTheResultsOfTheFile)
{
    const QString path = testDataPath(QStringLiteral("vdcalc/") + QLatin1String(GetParam()));
    // The files of the 0802 family hold every input whose default matters,
    // so the window gives exactly vdcalc's results of the file itself.
    const QString jmeno = QLatin1String(GetParam());
    tDataFile soubor = tDataFile::CreateFromFile(path);
    const bool jakSoubor = jmeno.startsWith(QLatin1String("02/")) && !jmeno.contains(QLatin1String("zjednoduseny"));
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
        if (!section.startsWith(QStringLiteral("\\Úsek\\")) && !section.startsWith(QStringLiteral("\\Místnost\\")))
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

    root = new QWidget;
    auto *l = new QVBoxLayout(root);
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("pnUseky"));
    l->addWidget(area);
    ProjektOknoHost h;
    h.data = &data;
    h.usekyArea = area;
    p = std::make_unique<TProjektVypocty>(h);
    p->ReadData();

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
        QSignalSpy spy(p.get(), &TProjektVypocty::VypocetHotov);
        p->RunVypocet();
        ASSERT_TRUE(spy.wait(30000));
        mistnosti << u->Section();
        // Every input came back as it was typed.
        for (const Vstup &v : std::as_const(vstupy)) {
            if (mistnosti.contains(v.section)) {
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
            const Vysledky okna = vysledky(data, section);
            const Vysledky souboru = vysledky(ref, section);
            if (section == u->Section()) {
                EXPECT_FALSE(okna.isEmpty()) << qPrintable(section);
            }
            EXPECT_EQ(QStringList(okna.keys()).join(u' ').toStdString(), QStringList(souboru.keys()).join(u' ').toStdString())
                << qPrintable(section);
            for (auto it = souboru.cbegin(); it != souboru.cend(); ++it)
                EXPECT_EQ(okna.value(it.key()).toStdString(), it.value().toStdString())
                    << GetParam() << " " << qPrintable(section + it.key());
            if (jakSoubor) {
                EXPECT_EQ(okna, vysledky(soubor, section)) << GetParam() << " " << qPrintable(section);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Projekty, VypocetOknem,
                         ::testing::Values("02/kancelar.vdn", "02/bez_omezeni.vdn", "02/zjednoduseny.vdn",
                                           "02/zmena_stavby.vdn", "02/chyby.vdn", "04/garaz.vdn", "04/sklad.vdn",
                                           "04/sklad_tauE45.vdn", "04/vyroba.vdn", "04/chyba.vdn"),
                         [](const ::testing::TestParamInfo<const char *> &i) {
                             QString n = QString::fromLatin1(i.param);
                             n.replace(u'/', u'_').remove(QStringLiteral(".vdn"));
                             return n.toStdString();
                         });
