// What a project's items hold stays their own: a value an item does not
// hold shows as its input's default, never as what the item shown before it
// held, and a save writes nothing of that item into another.

#include "ProgramFixture.h"
#include "ScenarioSteps.h"

#include "DataFile.h"
#include "EditNew.h"
#include "MainCommands.h"
#include "MainWindow.h"
#include "ProjectDocument.h"
#include "ProjectWindow.h"
#include "HromadnePrejmenovani.h"
#include "items/Pol.h"
#include "tables/TabulkaPHP.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QGuiApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

const QString kUsekA = QStringLiteral("{B0000000-0000-4000-8000-000000000001}");
const QString kUsekB = QStringLiteral("{B0000000-0000-4000-8000-000000000002}");
const QString kRoomA = QStringLiteral("{A0000000-0000-4000-8000-000000000001}");
const QString kRoomB = QStringLiteral("{A0000000-0000-4000-8000-000000000002}");
const QString kVarCesty = QStringLiteral("{C0000000-0000-4000-8000-000000000001}");
const QString kCestaA = QStringLiteral("{C0000000-0000-4000-8000-000000000002}");
const QString kCestaB = QStringLiteral("{C0000000-0000-4000-8000-000000000003}");
const QString kVarOdstupu = QStringLiteral("{D0000000-0000-4000-8000-000000000001}");
const QString kOdstupA = QStringLiteral("{D0000000-0000-4000-8000-000000000002}");
const QString kOdstupB = QStringLiteral("{D0000000-0000-4000-8000-000000000003}");
const QString kBudovaA = QStringLiteral("{E0000000-0000-4000-8000-000000000001}");
const QString kBudovaB = QStringLiteral("{E0000000-0000-4000-8000-000000000002}");

QString roomSection(const QString &g) { return QStringLiteral("\\Místnost\\%1\\").arg(g); }
QString usekSection(const QString &g) { return QStringLiteral("\\Úsek\\%1\\").arg(g); }
QString cestaSection(const QString &g) { return QStringLiteral("\\Cesta\\%1\\%2\\%3\\").arg(kUsekA, kVarCesty, g); }
QString odstupSection(const QString &g) { return QStringLiteral("\\Odstup\\%1\\%2\\%3\\").arg(kUsekA, kVarOdstupu, g); }
QString budovaSection(const QString &g) { return QStringLiteral("\\Budova\\%1\\").arg(g); }

// Two items of every kind: the first ("A") holds values other than the
// inputs' defaults, the second ("B") lacks those keys, as files of earlier
// versions and files of other tools do.
QByteArray neighboursProject(bool skladFirst = false, bool broken = false)
{
    QStringList l;
    auto sec = [&l](const QString &name) { l << u'[' + name + u']'; };
    auto val = [&l](const QString &key, const QString &value, int type) {
        l << key + u'=' + value << key + QStringLiteral(".type=") + QString::number(type);
    };
    auto room = [&](const QString &g, const QString &name, int osob) {
        sec(roomSection(g));
        l << QStringLiteral("Name=") + name << QStringLiteral("GUID=") + g;
        val(QStringLiteral("Norma"), QStringLiteral("2"), 2);
        val(QStringLiteral("PlochaM"), QStringLiteral("40,0"), 1);
        val(QStringLiteral("VyskaM"), QStringLiteral("3,0"), 1);
        val(QStringLiteral("PNM"), QStringLiteral("40,0"), 1);
        val(QStringLiteral("ANM"), QStringLiteral("0,9"), 1);
        val(QStringLiteral("PodlUsekM"), QStringLiteral("1"), 2);
        val(QStringLiteral("PocetOsob"), QString::number(osob), 2);
    };
    sec(QStringLiteral("\\Desktop\\"));
    val(QStringLiteral("verze"), QStringLiteral("5"), 2);
    sec(QStringLiteral("\\Objekt\\"));
    val(QStringLiteral("Místnosti"), kRoomA + u',' + kRoomB, 3);
    val(QStringLiteral("Místnost"), QStringLiteral("0"), 2);
    val(QStringLiteral("Úseky"), skladFirst ? kUsekB + u',' + kUsekA : kUsekA + u',' + kUsekB, 3);
    val(QStringLiteral("Úsek"), QStringLiteral("0"), 2);
    val(QStringLiteral("Budovy"), kBudovaA + u',' + kBudovaB, 3);
    val(QStringLiteral("TypVypoctu"), QStringLiteral("1"), 2);
    sec(budovaSection(kBudovaA));
    l << QStringLiteral("Name=Objekt A") << QStringLiteral("GUID=") + kBudovaA;
    val(QStringLiteral("Historicky"), QStringLiteral("1"), 4);
    val(QStringLiteral("NadPodl"), QStringLiteral("5"), 2);
    sec(budovaSection(kBudovaB));
    l << QStringLiteral("Name=Objekt B") << QStringLiteral("GUID=") + kBudovaB;

    room(kRoomA, QStringLiteral("Kancelář"), 2);
    val(QStringLiteral("SOtvory"), QStringLiteral("1"), 2);
    val(QStringLiteral("BezOtvoru"), QStringLiteral("0"), 2);
    val(QStringLiteral("So"), QStringLiteral("20,0"), 1);
    val(QStringLiteral("Ho"), QStringLiteral("3,0"), 1);
    room(kRoomB, QStringLiteral("Chodba"), 1);

    sec(usekSection(kUsekA));
    l << QStringLiteral("Name=Kanceláře") << QStringLiteral("GUID=") + kUsekA;
    val(QStringLiteral("Norma"), QStringLiteral("2"), 2);
    val(QStringLiteral("Místnosti"), kRoomA + u',' + kRoomB, 3);
    val(QStringLiteral("Cesty"), kVarCesty, 3);
    val(QStringLiteral("Odstupy"), kVarOdstupu, 3);
    val(QStringLiteral("Cu"), QStringLiteral("1,5"), 1);
    val(QStringLiteral("zSMu"), broken ? QStringLiteral("ne") : QStringLiteral("0"), 4);
    sec(QStringLiteral("\\Varianta cesty\\%1\\%2\\").arg(kUsekA, kVarCesty));
    l << QStringLiteral("Name=Hlavní") << QStringLiteral("GUID=") + kVarCesty;
    val(QStringLiteral("TypCesty"), QStringLiteral("0"), 2);
    val(QStringLiteral("Cesty"), kCestaA + u',' + kCestaB, 3);
    sec(cestaSection(kCestaA));
    l << QStringLiteral("Name=Schodiště") << QStringLiteral("GUID=") + kCestaA;
    val(QStringLiteral("PocOsobSamPoh"), QStringLiteral("50"), 2);
    val(QStringLiteral("SPB"), QStringLiteral("3"), 2);
    sec(cestaSection(kCestaB));
    l << QStringLiteral("Name=Chodba") << QStringLiteral("GUID=") + kCestaB;
    sec(QStringLiteral("\\Varinata odstupu\\%1\\%2\\").arg(kUsekA, kVarOdstupu));
    l << QStringLiteral("Name=Fasáda") << QStringLiteral("GUID=") + kVarOdstupu;
    val(QStringLiteral("OdstupPro"), QStringLiteral("0"), 2);
    val(QStringLiteral("Odstupy"), kOdstupA + u',' + kOdstupB, 3);
    auto odstup = [&](const QString &g, const QString &name) {
        sec(odstupSection(g));
        l << QStringLiteral("Name=") + name << QStringLiteral("GUID=") + g;
        val(QStringLiteral("VyskaOSteny"), QStringLiteral("3,0"), 1);
        val(QStringLiteral("DelkaOSteny"), QStringLiteral("4,5"), 1);
        val(QStringLiteral("zProcentaPo"), QStringLiteral("1"), 4);
        val(QStringLiteral("ProcentaPo"), QStringLiteral("100,0"), 1);
    };
    odstup(kOdstupA, QStringLiteral("Vlastní pv"));
    val(QStringLiteral("PVypC"), QStringLiteral("0"), 4);
    val(QStringLiteral("Pvyp"), QStringLiteral("60,0"), 1);
    val(QStringLiteral("Pad"), QStringLiteral("5,0"), 1);
    odstup(kOdstupB, QStringLiteral("Bez údaje"));

    sec(usekSection(kUsekB));
    l << QStringLiteral("Name=Sklad") << QStringLiteral("GUID=") + kUsekB;
    val(QStringLiteral("Norma"), QStringLiteral("2"), 2);
    return QByteArray("\xEF\xBB\xBF") + l.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

QString stored(const QString &file, const QString &section, const QString &key)
{
    tDataFile d = tDataFile::CreateFromFile(file);
    return d.ReadString(section, key, QStringLiteral("(chybí)"));
}

double storedNumber(const QString &file, const QString &section, const QString &key)
{
    tDataFile d = tDataFile::CreateFromFile(file);
    return d.ReadFloat(section, key, 0);
}

class ItemValues : public ProgramTest
{
public:
    using ProgramTest::choose;

    QString writeProject(bool skladFirst = false, bool broken = false)
    {
        const QString folder = dataFile(QStringLiteral("Výpočty"), {});
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("sousede.vdn"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(neighboursProject(skladFirst, broken));
        return path;
    }
    // Selects the row of List whose text starts with Text, as a click does.
    static void selectRow(QListWidget *list, const QString &text)
    {
        ASSERT_NE(list, nullptr);
        QStringList rows;
        for (int i = 0; i < list->count(); ++i) {
            // With several buildings a compartment's row begins with its building.
            const QString row = list->item(i)->text().trimmed();
            rows << row;
            if (!row.startsWith(text) && !row.contains(QStringLiteral(": ") + text))
                continue;
            list->scrollToItem(list->item(i));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
            QTest::qWait(30);
            EXPECT_EQ(list->currentRow(), i) << text.toStdString();
            return;
        }
        ADD_FAILURE() << "no row " << text.toStdString() << " among: " << rows.join(u'|').toStdString();
    }
    static double number(QWidget *root, const QString &name)
    {
        auto *e = control<TEditN>(root, name);
        return e ? e->GetFloat() : -1;
    }
    static int whole(QWidget *root, const QString &name)
    {
        auto *e = control<TEditN>(root, name);
        return e ? e->GetInteger() : -1;
    }
    static bool ticked(QWidget *root, const QString &name)
    {
        auto *b = control<QAbstractButton>(root, name);
        return b && b->isChecked();
    }
    static int chosen(QWidget *root, const QString &name)
    {
        auto *c = control<QComboBox>(root, name);
        return c ? c->currentIndex() : -2;
    }
    // The headless calculation of File: for each item of Sections it holds,
    // the section's computed lines that match Lines, sorted and joined.
    static QStringList computed(const QString &file, const QStringList &sections, const QString &lines)
    {
        DocumentSettings s;
        s.RecalcOnRead = false;
        s.AutoSave = 0;
        ProjectDocument doc(nullptr, s);
        doc.Open(file, ProjectDocument::OpenMode::Read);
        doc.VypoctiVse();
        QStringList r;
        for (tPol *p : doc.PolozkyVypoctu())
            if (sections.contains(p->Section())) {
                QStringList v = p->Data->FindSection(p->Section()).filter(QRegularExpression(lines));
                v.sort();
                r << p->Section() + u':' + v.join(u'|');
            }
        return r;
    }
    void showCompartment(T_MainVyp *w, const QString &name, const QString &page)
    {
        showPage(w->pcMain, QStringLiteral("Požární úseky"));
        selectRow(control<QListWidget>(w, QStringLiteral("lbUseky")), name);
        showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), page);
    }
    // "Hromadné přejmenování": "Setřídit", every compartment numbered in
    // front of its name ("PU1 Kanceláře"), OK and "Ano".
    void renameSorted(T_MainVyp *w)
    {
        onModal([](QWidget *d) {
            auto *dialog = qobject_cast<T_RenamePU *>(d);
            ASSERT_NE(dialog, nullptr) << d->metaObject()->className();
            pressButton(d, QStringLiteral("Setřídit"));
            EXPECT_EQ(dialog->chklst->item(0)->text(), QStringLiteral("Kanceláře"));
            dialog->edPrefix->setText(QStringLiteral("PU{PU} *"));
            dialog->cbPred->setChecked(true);
            pressButton(d, QStringLiteral("+"));
            pressButton(d, QStringLiteral("Přejmenovat"));
            QTimer::singleShot(0, d, [d] { pressButton(d, QStringLiteral("OK")); });
        });
        answerMessage(QStringLiteral("Opravdu chcete přejmenovat požární úseky na nové názvy?"), QStringLiteral("Ano"));
        auto *rename = w->findChild<QAction *>(QStringLiteral("mnRenamePU"));
        ASSERT_NE(rename, nullptr);
        rename->trigger();
        ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 10000));
    }
};

// The case from the report: a room with an opening shown, then a room whose
// section has no opening keys; another edit and a save gave the second room
// the first one's opening, and its compartment another fire risk.
TEST_F(ItemValues, ARoomWithoutOpeningKeysShownAfterOneWithAnOpeningKeepsNone)
{
    ASSERT_TRUE(startProgram());
    const QString path = writeProject();
    T_MainVyp *w = openProject(path);
    ASSERT_NE(w, nullptr);
    showCompartment(w, QStringLiteral("Kanceláře"), QStringLiteral("Požární riziko"));
    auto *rooms = control<QListWidget>(w, QStringLiteral("MistnostiU"));
    selectRow(rooms, QStringLiteral("Kancelář"));
    ASSERT_TRUE(ticked(w, QStringLiteral("SOtvory")));
    ASSERT_EQ(number(w, QStringLiteral("So")), 20.0);

    selectRow(rooms, QStringLiteral("Chodba"));
    EXPECT_FALSE(ticked(w, QStringLiteral("SOtvory")));
    EXPECT_TRUE(ticked(w, QStringLiteral("BezOtvoru")));
    EXPECT_EQ(number(w, QStringLiteral("So")), 0.0);
    EXPECT_EQ(number(w, QStringLiteral("Ho")), 0.0);
    typeInto(control(w, QStringLiteral("PocetOsob")), QStringLiteral("4"));
    saveProject();

    EXPECT_EQ(stored(path, roomSection(kRoomB), QStringLiteral("PocetOsob")), QStringLiteral("4"));
    for (const char *key : {"SOtvory", "So", "Ho"})
        EXPECT_EQ(storedNumber(path, roomSection(kRoomB), QLatin1String(key)), 0.0) << key;
    // The room that has the opening keeps it.
    EXPECT_EQ(storedNumber(path, roomSection(kRoomA), QStringLiteral("SOtvory")), 1.0);
    EXPECT_EQ(storedNumber(path, roomSection(kRoomA), QStringLiteral("So")), 20.0);
}

struct Kind
{
    const char *what;
    // Shows item A, then item B, of the kind.
    std::function<void(ItemValues &, T_MainVyp *, bool b)> show;
    // What the inputs show for B: its defaults.
    std::function<void(T_MainVyp *)> expectDefaults;
    // The keys of B that must not hold A's values after a save, with A's.
    QString section;
    QList<std::pair<QString, QString>> notTaken;
};

TEST_F(ItemValues, EveryKindOfItemShowsItsOwnDefaultsAfterANeighbourWithOtherValues)
{
    ASSERT_TRUE(startProgram());
    const QString path = writeProject();
    T_MainVyp *w = openProject(path);
    ASSERT_NE(w, nullptr);

    const QList<Kind> kinds = {
        {"room",
         [](ItemValues &t, T_MainVyp *w, bool b) {
             t.showCompartment(w, QStringLiteral("Kanceláře"), QStringLiteral("Požární riziko"));
             selectRow(control<QListWidget>(w, QStringLiteral("MistnostiU")),
                       b ? QStringLiteral("Chodba") : QStringLiteral("Kancelář"));
         },
         [](T_MainVyp *w) {
             EXPECT_FALSE(ticked(w, QStringLiteral("SOtvory")));
             EXPECT_EQ(number(w, QStringLiteral("So")), 0.0);
         },
         roomSection(kRoomB),
         {{QStringLiteral("SOtvory"), QStringLiteral("1")}, {QStringLiteral("So"), QStringLiteral("20")}}},
        {"compartment",
         [](ItemValues &t, T_MainVyp *w, bool b) {
             t.showCompartment(w, b ? QStringLiteral("Sklad") : QStringLiteral("Kanceláře"),
                               QStringLiteral("Požární riziko"));
         },
         [](T_MainVyp *w) {
             EXPECT_EQ(number(w, QStringLiteral("Cu")), 1.0);
             EXPECT_TRUE(ticked(w, QStringLiteral("zSMu")));
         },
         usekSection(kUsekB),
         {{QStringLiteral("Cu"), QStringLiteral("1,5")}, {QStringLiteral("zSMu"), QStringLiteral("0")}}},
        {"route",
         [](ItemValues &t, T_MainVyp *w, bool b) {
             t.showCompartment(w, QStringLiteral("Kanceláře"), QStringLiteral("Únikové cesty"));
             selectRow(control<QListWidget>(w, QStringLiteral("lbCesty")),
                       b ? QStringLiteral("Chodba") : QStringLiteral("Schodiště"));
         },
         [](T_MainVyp *w) {
             EXPECT_EQ(whole(w, QStringLiteral("PocOsobSamPoh")), 0);
             EXPECT_EQ(chosen(w, QStringLiteral("SPB")), 0);
         },
         cestaSection(kCestaB),
         {{QStringLiteral("PocOsobSamPoh"), QStringLiteral("50")}, {QStringLiteral("SPB"), QStringLiteral("3")}}},
        {"distance",
         [](ItemValues &t, T_MainVyp *w, bool b) {
             t.showCompartment(w, QStringLiteral("Kanceláře"), QStringLiteral("Odstupy"));
             selectRow(control<QListWidget>(w, QStringLiteral("lbOdstupy")),
                       b ? QStringLiteral("Bez údaje") : QStringLiteral("Vlastní pv"));
         },
         [](T_MainVyp *w) {
             // Its fire load is the compartment's, as a new distance's is.
             EXPECT_TRUE(ticked(w, QStringLiteral("PvypC")));
             EXPECT_EQ(number(w, QStringLiteral("Pad")), 0.0);
         },
         odstupSection(kOdstupB),
         {{QStringLiteral("Pvyp"), QStringLiteral("60")}, {QStringLiteral("Pad"), QStringLiteral("5")}}},
        {"building",
         [](ItemValues &t, T_MainVyp *w, bool b) {
             showPage(w->pcMain, QStringLiteral("Stavba a objekty"));
             t.choose(control(w, QStringLiteral("Budovy")), b ? QStringLiteral("Objekt B") : QStringLiteral("Objekt A"));
         },
         [](T_MainVyp *w) {
             EXPECT_FALSE(ticked(w, QStringLiteral("Historicky")));
             EXPECT_EQ(whole(w, QStringLiteral("NadPodl")), 2);
         },
         budovaSection(kBudovaB),
         {{QStringLiteral("Historicky"), QStringLiteral("1")}, {QStringLiteral("NadPodl"), QStringLiteral("5")}}},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.what);
        k.show(*this, w, false);
        k.show(*this, w, true);
        k.expectDefaults(w);
    }
    // Shown once more after all the others, and saved.
    w->Document().SetZmena(true);
    saveProject();
    for (const Kind &k : kinds)
        for (const auto &[key, value] : k.notTaken)
            EXPECT_NE(stored(path, k.section, key), value) << k.what << ": " << key.toStdString();
}

// A distance that does not say whose fire load it takes is computed with
// the compartment's, as the window shows it and as the window then stores it.
TEST_F(ItemValues, ADistanceWithoutItsFireLoadChoiceComputesAsTheWindowShowsIt)
{
    ASSERT_TRUE(startProgram());
    const QString path = writeProject();
    const QString original = path + QStringLiteral(".puvodni");
    ASSERT_TRUE(QFile::copy(path, original));
    T_MainVyp *w = openProject(path);
    ASSERT_NE(w, nullptr);
    showCompartment(w, QStringLiteral("Kanceláře"), QStringLiteral("Odstupy"));
    selectRow(control<QListWidget>(w, QStringLiteral("lbOdstupy")), QStringLiteral("Bez údaje"));
    EXPECT_TRUE(ticked(w, QStringLiteral("PvypC")));
    w->Document().SetZmena(true);
    saveProject();
    ASSERT_EQ(stored(path, odstupSection(kOdstupB), QStringLiteral("PVypC")), QStringLiteral("1"));

    // The headless calculation of the file as it came and as it was saved.
    const QStringList sections{odstupSection(kOdstupB)};
    const QStringList asSaved = computed(path, sections, QStringLiteral("\\*"));
    ASSERT_EQ(asSaved.size(), 1) << "no distance";
    EXPECT_TRUE(asSaved.first().contains(QStringLiteral("*"))) << asSaved.first().toStdString();
    EXPECT_EQ(computed(original, sections, QStringLiteral("\\*")), asSaved);
}

// A compartment shown with every page and saved keeps what it stored: an
// extinguisher row with a capability narrower than its type's, a gallery's
// own a while its a comes from the calculation, its own storeys beside the
// building's; the headless calculation of the file as it came and as it was
// saved gives the same results.
TEST_F(ItemValues, ShowingACompartmentChangesNoneOfItsStoredValues)
{
    ASSERT_TRUE(startProgram());
    const QString path = writeProject();
    {
        tDataFile d = tDataFile::CreateFromFile(path);
        const QString u = usekSection(kUsekA);
        d.WriteBool(u, QStringLiteral("PocitatPHP"), true);
        d.WriteInteger(u, QStringLiteral("TypPozaruPHP"), 0);
        d.WriteString(u, QStringLiteral("TypPozaruPHP.text"), QStringLiteral("A"));
        d.WriteInteger(u, QStringLiteral("PHP.Rows"), 1);
        d.WriteString(u, QStringLiteral("PHP.0"), QStringLiteral("2,PG6,6,21A"));
        d.WriteBool(u, QStringLiteral("zAu"), true);
        d.WriteFloat(u, QStringLiteral("Au"), 0.8);
        d.WriteInteger(u, QStringLiteral("UzPodlU"), 1);
        d.WriteInteger(cestaSection(kCestaA), QStringLiteral("TypPavlace"), 2);
        d.WriteBool(cestaSection(kCestaA), QStringLiteral("AzVypoctu"), true);
        d.WriteFloat(cestaSection(kCestaA), QStringLiteral("A"), 1.5);
        d.WriteBool(budovaSection(kBudovaA), QStringLiteral("UzPodlU"), true);
        d.WriteInteger(budovaSection(kBudovaA), QStringLiteral("UzPodl"), 3);
        d.SaveToFile(path);
    }
    const QString original = path + QStringLiteral(".puvodni");
    ASSERT_TRUE(QFile::copy(path, original));
    T_MainVyp *w = openProject(path);
    ASSERT_NE(w, nullptr);

    showCompartment(w, QStringLiteral("Kanceláře"), QStringLiteral("Protipožární zásah"));
    auto *php = control<QTableWidget>(w, QStringLiteral("PHP"));
    ASSERT_NE(php, nullptr);
    QStringList pg6;
    for (int r = 1; r < php->rowCount(); ++r)
        if (php->item(r, 1) && php->item(r, 1)->text() == u"PG6")
            for (int c = 0; c < php->columnCount(); ++c)
                pg6 << (php->item(r, c) ? php->item(r, c)->text() : QString());
    EXPECT_EQ(pg6, (QStringList{QStringLiteral("2"), QStringLiteral("PG6"), QStringLiteral("6"), QStringLiteral("21A")}));

    showCompartment(w, QStringLiteral("Kanceláře"), QStringLiteral("Požární riziko"));
    EXPECT_EQ(whole(w, QStringLiteral("UzPodlU")), 3) << "the building's storeys are shown";
    showCompartment(w, QStringLiteral("Kanceláře"), QStringLiteral("Únikové cesty"));
    selectRow(control<QListWidget>(w, QStringLiteral("lbCesty")), QStringLiteral("Chodba"));
    selectRow(control<QListWidget>(w, QStringLiteral("lbCesty")), QStringLiteral("Schodiště"));
    waitRecalculation();
    EXPECT_TRUE(ticked(w, QStringLiteral("AzVypoctu")));
    EXPECT_DOUBLE_EQ(number(w, QStringLiteral("A")), 0.8) << "the compartment's a is shown";
    w->Document().SetZmena(true);
    saveProject();

    // The grid stores a row for every type it offers; the user's row among them.
    QStringList radky;
    const int pocet = int(storedNumber(path, usekSection(kUsekA), QStringLiteral("PHP.Rows")));
    for (int r = 0; r < pocet; ++r)
        if (const QString radek = stored(path, usekSection(kUsekA), QStringLiteral("PHP.%1").arg(r)); radek.contains(u"PG6"))
            radky << radek;
    EXPECT_EQ(radky, QStringList{QStringLiteral("2,PG6,6,21A")});
    EXPECT_DOUBLE_EQ(storedNumber(path, cestaSection(kCestaA), QStringLiteral("A")), 1.5);
    const QStringList sections{usekSection(kUsekA), cestaSection(kCestaA)};
    EXPECT_EQ(computed(path, sections, QStringLiteral("^[<*]")), computed(original, sections, QStringLiteral("^[<*]")));
}

// A file that stores the extinguishers' type by its index alone, as files
// written elsewhere do: the headless calculation names the type as the
// program does once it has shown and saved the compartment.
TEST_F(ItemValues, AnExtinguisherTypeWithoutItsStoredNameComputesAsTheProgramSavesIt)
{
    ASSERT_TRUE(startProgram());
    const QString path = writeProject();
    {
        tDataFile d = tDataFile::CreateFromFile(path);
        const QString u = usekSection(kUsekA);
        d.WriteBool(u, QStringLiteral("PocitatPHP"), true);
        d.WriteInteger(u, QStringLiteral("TypPozaruPHP"), 2);
        d.WriteInteger(u, QStringLiteral("PHP.Rows"), 1);
        d.WriteString(u, QStringLiteral("PHP.0"), QStringLiteral("2,PG6,6,21A"));
        d.SaveToFile(path);
    }
    const QString original = path + QStringLiteral(".puvodni");
    ASSERT_TRUE(QFile::copy(path, original));
    const QStringList kancelare{usekSection(kUsekA)};
    const QString vysledky = QStringLiteral("^[<*]");
    const QStringList headless = computed(original, kancelare, vysledky);
    ASSERT_EQ(headless.size(), 1);
    EXPECT_TRUE(headless[0].split(u'|').contains(QStringLiteral("<TypPozaruPHPtxt>=A+B"))) << headless[0].toStdString();

    T_MainVyp *w = openProject(path);
    ASSERT_NE(w, nullptr);
    showCompartment(w, QStringLiteral("Kanceláře"), QStringLiteral("Protipožární zásah"));
    auto *typ = control<QComboBox>(w, QStringLiteral("TypPozaruPHP"));
    ASSERT_NE(typ, nullptr);
    EXPECT_EQ(typ->currentText(), QStringLiteral("A+B"));
    // The names the calculation gives the indexes are the window's.
    QStringList nabidka;
    for (int i = 0; i < typ->count(); ++i)
        nabidka << typ->itemText(i);
    EXPECT_EQ(nabidka, TypyPozaruPHP());
    w->Document().SetZmena(true);
    saveProject();
    ASSERT_EQ(stored(path, usekSection(kUsekA), QStringLiteral("TypPozaruPHP.text")), QStringLiteral("A+B"));
    EXPECT_EQ(computed(path, kancelare, vysledky), headless);
}

// With two buildings, "\Objekt\" keeps the values of the building shown
// last. A compartment of the other building, computed as the program shows
// it, takes the height and storeys of its own building: it computes as in
// the same file whose "\Objekt\" holds that building's values.
TEST_F(ItemValues, ACompartmentComputesWithTheHeightAndStoreysOfItsOwnBuilding)
{
    ASSERT_TRUE(startProgram());
    const QString path = writeProject();
    const QString objekt = QStringLiteral("\\Objekt\\");
    const auto budova = [](tDataFile &d, const QString &sekce, int podlazi, const QString &vyska) {
        for (const char *u : {"NadPodlU", "UzPodlU", "Hu"})
            d.WriteBool(sekce, QLatin1String(u), true);
        d.WriteInteger(sekce, QStringLiteral("NadPodl"), podlazi);
        d.WriteInteger(sekce, QStringLiteral("UzPodl"), podlazi);
        d.WriteString(sekce, QStringLiteral("H"), vyska);
    };
    const QString druhaPosledni = QFileInfo(path).absoluteDir().filePath(QStringLiteral("druha.vdn"));
    {
        tDataFile d = tDataFile::CreateFromFile(path);
        d.WriteString(usekSection(kUsekA), QStringLiteral("Budova"), kBudovaB);
        budova(d, objekt, 1, QStringLiteral("6"));
        budova(d, budovaSection(kBudovaA), 1, QStringLiteral("6"));
        budova(d, budovaSection(kBudovaB), 5, QStringLiteral("30"));
        d.SaveToFile(path);
        budova(d, objekt, 5, QStringLiteral("30"));
        d.SaveToFile(druhaPosledni);
    }
    const auto vypocteno = [this](const QString &file) {
        T_MainVyp *w = openProject(file);
        EXPECT_NE(w, nullptr);
        if (!w)
            return std::string();
        showCompartment(w, QStringLiteral("Kanceláře"), QStringLiteral("Požární riziko"));
        waitRecalculation();
        QStringList v = w->Document().Data().FindSection(usekSection(kUsekA)).filter(QRegularExpression(QStringLiteral("^<")));
        v.sort();
        return v.join(u'\n').toStdString();
    };
    const std::string prvniPosledni = vypocteno(path);
    EXPECT_NE(prvniPosledni.find("<SPB>="), std::string::npos) << prvniPosledni;
    EXPECT_EQ(prvniPosledni, vypocteno(druhaPosledni));
}

// The verdict the program keeps for a compartment it computed is the
// calculation's own: "OkVypocet" and "Error" as the headless calculation
// stores them, for a compartment that computes and one without rooms. The
// report reads them to leave protocols out.
TEST_F(ItemValues, TheProgramKeepsTheCalculationsOwnVerdict)
{
    ASSERT_TRUE(startProgram());
    const QString path = writeProject();
    const QStringList useky{usekSection(kUsekA), usekSection(kUsekB)};
    const QString verdikt = QStringLiteral("^<(OkVypocet|Error)>");
    QStringList headless = computed(path, useky, verdikt);
    headless.sort();
    T_MainVyp *w = openProject(path);
    ASSERT_NE(w, nullptr);
    for (const QString &usek : {QStringLiteral("Kanceláře"), QStringLiteral("Sklad")}) {
        showCompartment(w, usek, QStringLiteral("Požární riziko"));
        waitRecalculation();
    }
    QStringList program;
    for (const QString &sekce : useky) {
        QStringList v = w->Document().Data().FindSection(sekce).filter(QRegularExpression(verdikt));
        v.sort();
        program << sekce + u':' + v.join(u'|');
    }
    program.sort();
    EXPECT_EQ(program, headless);
}

// "Setřídit" in the bulk rename puts the compartments in another order; the
// inputs on screen belong to the compartment shown, wherever it now stands.
TEST_F(ItemValues, SortingInTheBulkRenameWritesTheShownCompartmentIntoItselfOnly)
{
    ASSERT_TRUE(startProgram());
    const QString path = writeProject(true);
    T_MainVyp *w = openProject(path);
    ASSERT_NE(w, nullptr);
    showCompartment(w, QStringLiteral("Sklad"), QStringLiteral("Požární riziko"));
    ASSERT_EQ(number(w, QStringLiteral("Cu")), 1.0);

    renameSorted(w);
    if (HasFatalFailure())
        return;

    auto *useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
    ASSERT_NE(useky, nullptr);
    ASSERT_EQ(useky->count(), 2);
    EXPECT_TRUE(useky->item(0)->text().endsWith(QStringLiteral("PU1 Kanceláře"))) << useky->item(0)->text().toStdString();
    EXPECT_TRUE(useky->currentItem()->text().endsWith(QStringLiteral("PU2 Sklad"))) << useky->currentItem()->text().toStdString();
    EXPECT_EQ(number(w, QStringLiteral("Cu")), 1.0);
    saveProject();
    EXPECT_EQ(storedNumber(path, usekSection(kUsekA), QStringLiteral("Cu")), 1.5);
    EXPECT_EQ(storedNumber(path, usekSection(kUsekA), QStringLiteral("zSMu")), 0.0);
    EXPECT_EQ(stored(path, usekSection(kUsekA), QStringLiteral("Name")), QStringLiteral("PU1 Kanceláře"));
    EXPECT_EQ(stored(path, usekSection(kUsekB), QStringLiteral("Name")), QStringLiteral("PU2 Sklad"));
}

// After the sort, the line the shown compartment left holds another one: a
// click on it shows that one, and what is typed then is that one's.
TEST_F(ItemValues, AClickOnTheLineTheShownCompartmentLeftInTheBulkRenameShowsTheCompartmentNowThere)
{
    ASSERT_TRUE(startProgram());
    const QString path = writeProject(true);
    T_MainVyp *w = openProject(path);
    ASSERT_NE(w, nullptr);
    showCompartment(w, QStringLiteral("Sklad"), QStringLiteral("Požární riziko"));
    auto *useky = control<QListWidget>(w, QStringLiteral("lbUseky"));
    ASSERT_NE(useky, nullptr);
    ASSERT_EQ(useky->currentRow(), 0);
    renameSorted(w);
    if (HasFatalFailure())
        return;

    selectRow(useky, QStringLiteral("PU1 Kanceláře"));
    EXPECT_EQ(number(w, QStringLiteral("Cu")), 1.5) << "the clicked compartment's own value";
    auto *nadpis = control<QLabel>(w, QStringLiteral("pnNUseku"));
    ASSERT_NE(nadpis, nullptr);
    EXPECT_TRUE(nadpis->text().contains(QStringLiteral("Kanceláře"))) << nadpis->text().toStdString();
    typeInto(control(w, QStringLiteral("Cu")), QStringLiteral("0,8"));
    selectRow(useky, QStringLiteral("PU2 Sklad"));
    EXPECT_EQ(number(w, QStringLiteral("Cu")), 1.0);
    saveProject();
    EXPECT_EQ(storedNumber(path, usekSection(kUsekA), QStringLiteral("Cu")), 0.8);
    EXPECT_NE(storedNumber(path, usekSection(kUsekB), QStringLiteral("Cu")), 0.8);
}

// A compartment listing a room the project no longer has: the box says so
// once while the project opens, and the project is marked changed, so that
// closing offers the mended list for saving; saved, the next opening is
// quiet and the list keeps the rooms there are.
TEST_F(ItemValues, ARoomThatIsGoneIsSaidOnceAndTheProjectIsMarkedChanged)
{
    ASSERT_TRUE(startProgram());
    const QString path = writeProject();
    const QString zborena = QStringLiteral("{A0000000-0000-4000-8000-0000000000FF}");
    {
        tDataFile d = tDataFile::CreateFromFile(path);
        d.WriteString(usekSection(kUsekA), QStringLiteral("Místnosti"), kRoomA + u',' + zborena + u',' + kRoomB,
                      wsCommaSep);
        d.SaveToFile(path);
    }
    answerMessage(QStringLiteral("Místnost \"%1\" nenalezena!").arg(zborena), QStringLiteral("OK"));
    // A second box would be a window no step expects: the fixture fails it.
    T_MainVyp *w = openProject(path);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(modalsDone()) << "the box never came";
    ASSERT_TRUE(waitFor([&] { return !w->Busy(); }, 60000));
    EXPECT_TRUE(w->rZmena()) << "the project is not marked changed";
    mainWindow()->UpdateMenuItems();
    EXPECT_TRUE(mainWindow()->acFileSaveItem->isEnabled());

    answerMessage(QStringLiteral("není uložen"), QStringLiteral("Ano"));
    closeProject();
    EXPECT_TRUE(modalsDone()) << "closing asked nothing";
    EXPECT_EQ(stored(path, usekSection(kUsekA), QStringLiteral("Místnosti")), kRoomA + u',' + kRoomB);

    w = openProject(path);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(waitFor([&] { return !w->Busy(); }, 60000));
    EXPECT_FALSE(w->rZmena());
}

// A compartment without variants of a kind names no type in that kind's
// type box: the type shown before was another compartment's variant's.
TEST_F(ItemValues, ACompartmentWithoutVariantsNamesNoVariantType)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openProject(writeProject());
    ASSERT_NE(w, nullptr);
    const struct
    {
        const char *stranka, *typ, *kancelare;
    } pripady[] = {
        {"Únikové cesty", "TypCesty", "nechráněná"},
        {"Odstupy", "OdstupPro", "stavební objekt dle přílohy normy"},
    };
    for (const auto &p : pripady) {
        SCOPED_TRACE(p.typ);
        showCompartment(w, QStringLiteral("Kanceláře"), QString::fromUtf8(p.stranka));
        auto *typ = control<QComboBox>(w, QLatin1String(p.typ));
        ASSERT_NE(typ, nullptr);
        EXPECT_EQ(typ->currentText(), QString::fromUtf8(p.kancelare));
        showCompartment(w, QStringLiteral("Sklad"), QString::fromUtf8(p.stranka));
        typ = control<QComboBox>(w, QLatin1String(p.typ));
        ASSERT_NE(typ, nullptr);
        EXPECT_EQ(typ->currentText(), QString());
        // Back at a compartment with a variant, its type shows again.
        showCompartment(w, QStringLiteral("Kanceláře"), QString::fromUtf8(p.stranka));
        EXPECT_EQ(typ->currentText(), QString::fromUtf8(p.kancelare));
    }
}

// The bulk rename opens where and as large as the user left it.
TEST_F(ItemValues, TheBulkRenameOpensWhereTheUserLeftIt)
{
    ASSERT_TRUE(startProgram());
    T_MainVyp *w = openProject(writeProject());
    ASSERT_NE(w, nullptr);
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    auto *rename = w->findChild<QAction *>(QStringLiteral("mnRenamePU"));
    ASSERT_NE(rename, nullptr);
    const QRect left(40, 30, 700, 520);
    onModal([left](QWidget *d) {
        EXPECT_EQ(d->size(), QSize(651, 495));
        d->setGeometry(left);
        QTest::qWait(20);
        pressButton(d, QStringLiteral("Storno"));
    });
    rename->trigger();
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 10000));

    // Also after the program was ended and started again.
    endProgram();
    ASSERT_TRUE(startProgram());
    w = openProject(dataFile(QStringLiteral("Výpočty"), QStringLiteral("sousede.vdn")));
    ASSERT_NE(w, nullptr);
    QRect shown;
    onModal([&shown](QWidget *d) {
        shown = d->geometry();
        pressButton(d, QStringLiteral("Storno"));
    });
    w->findChild<QAction *>(QStringLiteral("mnRenamePU"))->trigger();
    ASSERT_TRUE(waitFor([&] { return modalsDone(); }, 10000));
    EXPECT_EQ(shown.size(), left.size());
    EXPECT_EQ(shown.topLeft(), left.topLeft());
}

// An item list of the project window whose line moves to item B while item
// A is shown: what it shows then and what the clipboard and the file get.
struct ListOfItems
{
    const char *what;
    QString page, list, a, b;
    // The inputs show B's own values.
    std::function<void(T_MainVyp *)> expectB;
    QString sectionB;
    // Numbers A holds and B does not.
    QList<std::pair<QString, double>> notTaken;
    // A copy of the item takes a new GUID (a room): it is found in the
    // clipboard by its name.
    bool copiedAnew = false;
};

QList<ListOfItems> listsOfItems()
{
    return {
        {"distance", QStringLiteral("Odstupy"), QStringLiteral("lbOdstupy"), QStringLiteral("Vlastní pv"),
         QStringLiteral("Bez údaje"),
         [](T_MainVyp *w) {
             EXPECT_TRUE(ItemValues::ticked(w, QStringLiteral("PvypC")));
             EXPECT_EQ(ItemValues::number(w, QStringLiteral("Pad")), 0.0);
         },
         odstupSection(kOdstupB), {{QStringLiteral("Pvyp"), 60}, {QStringLiteral("Pad"), 5}}},
        {"route", QStringLiteral("Únikové cesty"), QStringLiteral("lbCesty"), QStringLiteral("Schodiště"),
         QStringLiteral("Chodba"),
         [](T_MainVyp *w) { EXPECT_EQ(ItemValues::whole(w, QStringLiteral("PocOsobSamPoh")), 0); },
         cestaSection(kCestaB), {{QStringLiteral("PocOsobSamPoh"), 50}, {QStringLiteral("SPB"), 3}}},
        {"compartment", QStringLiteral("Požární riziko"), QStringLiteral("lbUseky"), QStringLiteral("Kanceláře"),
         QStringLiteral("Sklad"),
         [](T_MainVyp *w) { EXPECT_EQ(ItemValues::number(w, QStringLiteral("Cu")), 1.0); },
         usekSection(kUsekB), {{QStringLiteral("Cu"), 1.5}}},
        {"room", QStringLiteral("Požární riziko"), QStringLiteral("MistnostiU"), QStringLiteral("Kancelář"),
         QStringLiteral("Chodba"),
         [](T_MainVyp *w) {
             EXPECT_FALSE(ItemValues::ticked(w, QStringLiteral("SOtvory")));
             EXPECT_EQ(ItemValues::number(w, QStringLiteral("So")), 0.0);
         },
         roomSection(kRoomB), {{QStringLiteral("So"), 20}, {QStringLiteral("Ho"), 3}}, true},
    };
}

QListWidget *lineList(T_MainVyp *w, const ListOfItems &l)
{
    QListWidget *found = nullptr;
    for (QListWidget *lb : w->findChildren<QListWidget *>(l.list))
        if (!found || lb->isVisible())
            found = lb;
    return found;
}

QPoint lineAt(QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().trimmed().startsWith(text) || list->item(i)->text().contains(QStringLiteral(": ") + text)) {
            list->scrollToItem(list->item(i));
            return list->visualItemRect(list->item(i)).center();
        }
    ADD_FAILURE() << "no line " << text.toStdString();
    return {};
}

// The items the clipboard holds, behind its marker line.
tDataFile clipboardItems()
{
    const QStringList lines = QGuiApplication::clipboard()->text().split(QRegularExpression(QStringLiteral("\r\n|\n")));
    return tDataFile::CreateFrom(lines.mid(1));
}

// The clipboard's section of the copy of item B of the list.
QString copiedSection(const ListOfItems &l)
{
    if (!l.copiedAnew)
        return l.sectionB;
    tDataFile d = clipboardItems();
    for (qsizetype i = 0; i < d.Count(); ++i)
        if (d.ReadString(d.SectionName(i), QStringLiteral("Name")) == l.b)
            return d.SectionName(i);
    return QStringLiteral("(no %1)").arg(l.b);
}

// What the clipboard holds of Section: its number Key, 0 when missing.
double inClipboard(const QString &section, const QString &key)
{
    return clipboardItems().ReadFloat(section, key, 0);
}

// L's list on the compartment "Kanceláře" shown, its line put on item A as a
// click puts it; null when the window has no such list.
QListWidget *showItemA(ItemValues &t, T_MainVyp *w, const ListOfItems &l)
{
    t.showCompartment(w, QStringLiteral("Kanceláře"), l.page);
    QListWidget *list = lineList(w, l);
    if (list)
        ItemValues::selectRow(list, l.a);
    return list;
}

// The clipboard holds item B of L with B's own values, none of A's.
void expectBInClipboard(const ListOfItems &l)
{
    const QString copied = copiedSection(l);
    ASSERT_TRUE(QGuiApplication::clipboard()->text().contains(copied))
        << "item B is copied: " << QGuiApplication::clipboard()->text().left(400).toStdString();
    for (const auto &[key, value] : l.notTaken)
        EXPECT_NE(inClipboard(copied, key), value) << key.toStdString();
}

// Item B dragged onto "Do schránky" with A on the panel: the press that
// starts the drag shows B, and the copy takes B's own values. The offscreen
// platform ends every drag at once without a drop, so the drop is handed to
// the target as the platform hands it: with the list as the drag's source.
TEST_F(ItemValues, APressThatStartsADragShowsItsItemAndTheDropCopiesItsOwnValues)
{
    ASSERT_TRUE(startProgram());
    const QString path = writeProject();
    T_MainVyp *w = openProject(path);
    ASSERT_NE(w, nullptr);
    for (const ListOfItems &l : listsOfItems()) {
        SCOPED_TRACE(l.what);
        QListWidget *list = showItemA(*this, w, l);
        ASSERT_NE(list, nullptr);
        QApplication::setActiveWindow(list->window());
        const QPoint at = lineAt(list, l.b);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseMove(list->viewport(), at + QPoint(QApplication::startDragDistance() + 8, 0));
        l.expectB(w);
        QGuiApplication::clipboard()->clear();
        mainWindow()->Commands->DropOn(1, list);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at + QPoint(QApplication::startDragDistance() + 8, 0));
        expectBInClipboard(l);
        l.expectB(w);
    }
    w->Document().SetZmena(true);
    saveProject();
    for (const ListOfItems &l : listsOfItems())
        for (const auto &[key, value] : l.notTaken)
            EXPECT_NE(storedNumber(path, l.sectionB, key), value) << l.what << ": " << key.toStdString();
}

// Down in the focused list shows the next line's item; the copy then takes
// that item's own values.
TEST_F(ItemValues, AKeyThatMovesTheLineShowsItsItemAndTheCopyTakesItsOwnValues)
{
    ASSERT_TRUE(startProgram());
    const QString path = writeProject();
    T_MainVyp *w = openProject(path);
    ASSERT_NE(w, nullptr);
    auto *copy = mainWindow()->findChild<QAction *>(QStringLiteral("acCopyButton"));
    ASSERT_NE(copy, nullptr);
    for (const ListOfItems &l : listsOfItems()) {
        SCOPED_TRACE(l.what);
        QListWidget *list = showItemA(*this, w, l);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(focusOn(list));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        l.expectB(w);
        QGuiApplication::clipboard()->clear();
        mainWindow()->UpdateMenuItems();
        ASSERT_TRUE(copy->isEnabled());
        copy->trigger();
        expectBInClipboard(l);
    }
}

// A compartment whose calculation failed is drawn bold from the opening on,
// as the file keeps its outcome; a computed one stays plain.
TEST_F(ItemValues, ACompartmentThatCannotBeComputedIsBoldAgainAfterReopening)
{
    ASSERT_TRUE(startProgram());
    const QString path = writeProject();
    T_MainVyp *w = openProject(path);
    ASSERT_NE(w, nullptr);
    const auto tucne = [this](T_MainVyp *w, const QString &usek) -> std::optional<bool> {
        auto *lb = control<QListWidget>(w, QStringLiteral("lbUseky"));
        for (int i = 0; lb && i < lb->count(); ++i)
            if (lb->item(i)->text().contains(usek))
                return drawnFont(lb, i).bold();
        return std::nullopt;
    };
    showCompartment(w, QStringLiteral("Sklad"), QStringLiteral("Požární riziko"));
    waitRecalculation();
    ASSERT_EQ(tucne(w, QStringLiteral("Sklad")), std::optional<bool>(true)) << "Sklad has no rooms to compute";
    showCompartment(w, QStringLiteral("Kanceláře"), QStringLiteral("Požární riziko"));
    waitRecalculation();
    ASSERT_EQ(tucne(w, QStringLiteral("Kanceláře")), std::optional<bool>(false));
    w->Document().SetZmena(true);
    saveProject();

    w = reopenProject(path);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(tucne(w, QStringLiteral("Sklad")), std::optional<bool>(true));
    EXPECT_EQ(tucne(w, QStringLiteral("Kanceláře")), std::optional<bool>(false));
    waitRecalculation();
    EXPECT_EQ(tucne(w, QStringLiteral("Sklad")), std::optional<bool>(true));
}

} // namespace

// A file that lacks the fire class (written while the page started on "A",
// or by another tool) was computed and shown as class A: it still is, by the
// window, without it and in the report. A stored missing choice is no class.
TEST_F(ItemValues, AFileWithoutTheExtinguisherClassKeepsClassA)
{
    ASSERT_TRUE(startProgram());
    const QString path = writeProject();
    const QString chybi = QStringLiteral("Není vybrána třída požáru nebo stavby pro hasicí přístroje");
    const QStringList kancelare{usekSection(kUsekA)};
    {
        tDataFile d = tDataFile::CreateFromFile(path);
        d.WriteBool(usekSection(kUsekA), QStringLiteral("PocitatPHP"), true);
        d.WriteInteger(usekSection(kUsekA), QStringLiteral("PHP.Rows"), 1);
        // Two of 6 units each: what the offices require of class A.
        d.WriteString(usekSection(kUsekA), QStringLiteral("PHP.0"), QStringLiteral("2,PG6,6,21A"), wsString);
        d.SaveToFile(path);
    }
    const QString radky = QStringLiteral("^<(Error|TypPozaruPHPtxt)>");
    {
        // Computed without the window: class A, as before; the same file
        // holding the missing choice says the class is missing.
        const QStringList headless = computed(path, kancelare, radky);
        ASSERT_EQ(headless.size(), 1);
        EXPECT_TRUE(headless[0].contains(QStringLiteral("<TypPozaruPHPtxt>=A"))) << headless[0].toStdString();
        EXPECT_FALSE(headless[0].contains(chybi)) << headless[0].toStdString();
        const QString zadna = path + QStringLiteral(".zadna.vdn");
        QFile::copy(path, zadna);
        tDataFile d = tDataFile::CreateFromFile(zadna);
        d.WriteInteger(usekSection(kUsekA), QStringLiteral("TypPozaruPHP"), -1);
        d.SaveToFile(zadna);
        const QStringList bez = computed(zadna, kancelare, radky);
        ASSERT_EQ(bez.size(), 1);
        EXPECT_TRUE(bez[0].contains(chybi)) << bez[0].toStdString();
    }
    T_MainVyp *w = openProject(path);
    ASSERT_NE(w, nullptr);
    showCompartment(w, QStringLiteral("Kanceláře"), QStringLiteral("Protipožární zásah"));
    auto *typ = control<QComboBox>(w, QStringLiteral("TypPozaruPHP"));
    auto *php = control<QTableWidget>(w, QStringLiteral("PHP"));
    ASSERT_NE(typ, nullptr);
    ASSERT_NE(php, nullptr);
    EXPECT_TRUE(ticked(w, QStringLiteral("PocitatPHP")));
    EXPECT_EQ(typ->currentText(), QStringLiteral("A"));
    EXPECT_GT(php->rowCount(), 1) << "the types of class A are offered";
    waitRecalculation();
    EXPECT_EQ(w->Document().Data().ReadString(usekSection(kUsekA), QStringLiteral("<TypPozaruPHPtxt>")),
              QStringLiteral("A"));
    EXPECT_NE(w->Document().Data().ReadString(usekSection(kUsekA), QStringLiteral("<Error>")), chybi);
    // The report reads the class the calculation counted for.
    const QString zprava = generateReport(w);
    EXPECT_FALSE(zprava.contains(chybi));
    static const QRegularExpression tridaA(QStringLiteral("Třída požáru\\W*A(?![+\\w])"));
    EXPECT_TRUE(tridaA.match(zprava).hasMatch()) << zprava.mid(zprava.indexOf(QStringLiteral("Třída požáru")) - 200, 400).toStdString();
}

// A compartment after ČSN 73 0804 shows the height its building fixes, as
// one after ČSN 73 0802 does, and its calculation takes that height.
TEST_F(ItemValues, ACompartmentAfterCsn730804ShowsTheHeightItsBuildingFixes)
{
    ASSERT_TRUE(startProgram());
    const QString path = writeProject();
    {
        tDataFile d = tDataFile::CreateFromFile(path);
        d.WriteInteger(usekSection(kUsekB), QStringLiteral("Norma"), 4);
        d.WriteString(usekSection(kUsekB), QStringLiteral("Budova"), kBudovaA);
        for (const QString &sekce : {QStringLiteral("\\Objekt\\"), budovaSection(kBudovaA)}) {
            d.WriteBool(sekce, QStringLiteral("Hu"), true);
            d.WriteString(sekce, QStringLiteral("H"), QStringLiteral("9,5"));
        }
        d.SaveToFile(path);
    }
    T_MainVyp *w = openProject(path);
    ASSERT_NE(w, nullptr);
    for (const QString &usek : {QStringLiteral("Sklad"), QStringLiteral("Kanceláře")}) {
        SCOPED_TRACE(usek.toStdString());
        showCompartment(w, usek, QStringLiteral("Požární riziko"));
        auto *h = control<TEditN>(w, QStringLiteral("Hu"));
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->isVisible());
        EXPECT_EQ(h->text(), QStringLiteral("9,5")) << "the building's height as the building gives it";
        EXPECT_TRUE(h->isReadOnly()) << "the building fixes the height";
    }
    showCompartment(w, QStringLiteral("Sklad"), QStringLiteral("Požární riziko"));
    waitRecalculation();
    EXPECT_DOUBLE_EQ(w->Document().Data().ReadFloat(usekSection(kUsekB), QStringLiteral("Hu"), 0), 9.5)
        << "the calculation takes the building's height";
}
