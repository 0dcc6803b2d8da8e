/*
 * Checks the window that borrows a panel, shows it with a choice of buttons and gives it back to
 * its old parent and layout place. ShowPanel does not return until the window is closed, so the
 * tests start timers beforehand, and these press buttons or take measurements while it is open.
 * The result code and the panel's parent are checked afterwards. ShowTempPanel returns at once, so
 * its test can hold two windows open together. The calculator callback and the configuration are
 * shared by the whole process, and the tests that set them also clear them.
 */
#include "DialogyVypoctu.h"
#include "IniFiles.h"
#include "ShowDialog.h"
#include "TempForm.h"

#include <QApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Presses the named button of the modal window once it shows.
void pressLater(const QString &button)
{
    // Must be called before ShowPanel, which blocks. The name is captured by value because the
    // timer fires after this function has returned.
    QTimer::singleShot(50, [button] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m)
            return;
        // Escape is not a button: the dialog's reject slot is called by name, which is what the
        // Escape key leads to in a QDialog.
        if (button == QLatin1String("Escape"))
            QMetaObject::invokeMethod(m, "reject");
        else if (auto *b = m->findChild<QPushButton *>(button))
            b->click();
    });
}

} // namespace

TEST(TempForm, ButtonsByBitsAndThePanelGoesBackToItsPlace)
{
    QWidget owner;
    auto *l = new QVBoxLayout(&owner);
    auto *first = new QLineEdit(&owner);
    auto *panel = new QWidget(&owner);
    panel->setObjectName("pnPanel");
    auto *last = new QLineEdit(&owner);
    // The panel stands between two edits, so index 1 after closing proves that it returned to its
    // own place and was not just appended.
    l->addWidget(first);
    l->addWidget(panel);
    l->addWidget(last);

    // One row holds the button bits, the button to press, the expected result and which of the
    // four buttons must be visible.
    struct Case
    {
        int btn;
        const char *press;
        int result;
        bool ok, cancel, dalsi, zavrit;
    };
    const Case cases[] = {
        {T_TempForm::kOk | T_TempForm::kStorno | T_TempForm::kDalsi, "btDalsi", mrRetry, true, true, true, false},
        {T_TempForm::kOk | T_TempForm::kStorno, "OkBtn", mrOk, true, true, false, false},
        {T_TempForm::kOk | T_TempForm::kStorno, "CancelBtn", mrCancel, true, true, false, false},
        {T_TempForm::kJenZavrit, "btClose", mrIgnore, false, false, false, true},
        {T_TempForm::kOk | T_TempForm::kStorno, "Escape", mrCancel, true, true, false, false},
    };
    // Owner and panel are shared by all rows while the window is new each time, so every row also
    // starts from the state the row before gave back.
    for (const Case &c : cases) {
        T_TempForm f;
        bool ok = false, cancel = false, dalsi = false, zavrit = false;
        // Reads the buttons at 20 ms, before the press at 50 ms. Once the window is closed they
        // would all count as hidden.
        QTimer::singleShot(20, [&] {
            ok = f.OkBtn->isVisible();
            cancel = f.CancelBtn->isVisible();
            dalsi = f.btDalsi->isVisible();
            zavrit = f.btClose->isVisible();
        });
        pressLater(QString::fromLatin1(c.press));
        EXPECT_EQ(f.ShowPanel("Úprava", panel, nullptr, 0, 0, c.btn), c.result) << c.press;
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(cancel, c.cancel);
        EXPECT_EQ(dalsi, c.dalsi);
        EXPECT_EQ(zavrit, c.zavrit);
        EXPECT_EQ(panel->parentWidget(), &owner);
        EXPECT_EQ(l->indexOf(panel), 1);
    }
}

TEST(TempForm, TwoWindowsOfOnePanelNameAreNumbered)
{
    QWidget pa, pb;
    new QVBoxLayout(&pa);
    new QVBoxLayout(&pb);
    auto *a = new QWidget(&pa);
    auto *b = new QWidget(&pb);
    a->setObjectName("pnX");
    b->setObjectName("pnX");
    QStringList names;
    // Both panels are named pnX and the first window is still open when the second is created, so
    // the second name gets the suffix _1.
    ShowTempPanel("A", a, nullptr, 0, 0, [] {});
    ShowTempPanel("B", b, nullptr, 0, 0, [] {});
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->objectName().startsWith("TempForm_"))
            names << t->objectName();
    // The order of topLevelWidgets() is not fixed, so the names are sorted before they are
    // compared.
    names.sort();
    EXPECT_EQ(names, (QStringList{"TempForm_pnX", "TempForm_pnX_1"}));
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->objectName().startsWith("TempForm_"))
            t->close();
    // Checked directly after close(), without running an event loop, so the panel has to be handed
    // back during the close itself.
    EXPECT_EQ(a->parentWidget(), &pa);
    EXPECT_EQ(b->parentWidget(), &pb);
}

TEST(TempForm, EnterMovesOnUnlessOnTheDefaultButton)
{
    QWidget owner;
    new QVBoxLayout(&owner);
    auto *panel = new QWidget(&owner);
    auto *pl = new QVBoxLayout(panel);
    auto *e1 = new QLineEdit(panel);
    auto *e2 = new QLineEdit(panel);
    pl->addWidget(e1);
    pl->addWidget(e2);
    owner.layout()->addWidget(panel);
    T_TempForm f;
    QWidget *afterEnter = nullptr;
    QTimer::singleShot(50, [&] {
        e1->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The key is sent to the window, whose handling depends on the focused widget: from e1 it
        // moves to e2, while with OkBtn focused it confirms and ShowPanel returns mrOk.
        QApplication::sendEvent(&f, &enter);
        afterEnter = f.focusWidget();
        f.OkBtn->setFocus();
        QKeyEvent enter2(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&f, &enter2);
    });
    // If Enter does not close the window, this ends it after 2 seconds with mrAbort, so the test
    // fails instead of hanging. Being tied to f, the timer is dropped when f is destroyed.
    QTimer::singleShot(2000, &f, [&f] { f.done(mrAbort); });
    EXPECT_EQ(f.ShowPanel("X", panel, e1, 0, 0, T_TempForm::kOk | T_TempForm::kStorno), mrOk);
    EXPECT_EQ(afterEnter, e2);
}

// Ctrl+K in a hosted panel opens the program's calculator on the input that
// has the focus, as it does in the main window.
TEST(TempForm, CtrlKOpensTheCalculatorOnTheFocusedInput)
{
    QWidget owner;
    new QVBoxLayout(&owner);
    auto *panel = new QWidget(&owner);
    auto *pl = new QVBoxLayout(panel);
    auto *e1 = new QLineEdit(panel);
    auto *e2 = new QLineEdit(panel);
    pl->addWidget(e1);
    pl->addWidget(e2);
    owner.layout()->addWidget(panel);
    QList<QWidget *> kalkulacka;
    // Replaces the calculator with a recorder that notes which widget it was called for.
    SetKalkulacka([&kalkulacka](QWidget *w) { kalkulacka << w; });
    T_TempForm f;
    QTimer::singleShot(50, [&] {
        e2->setText(QStringLiteral("12,5"));
        // With the caret at 0, deleting to the end would empty the field, so an unchanged "12,5"
        // shows that the edit did not act on the key.
        e2->setCursorPosition(0);
        e2->setFocus();
        // The key goes to the edit, which would delete to its end with it.
        QTest::keyClick(e2, Qt::Key_K, Qt::ControlModifier);
        EXPECT_EQ(e2->text(), QStringLiteral("12,5"));
        f.OkBtn->click();
    });
    QTimer::singleShot(2000, &f, [&f] { f.done(mrAbort); });
    EXPECT_EQ(f.ShowPanel("X", panel, e1, 0, 0, T_TempForm::kOk), mrOk);
    // The recorder refers to a local list, so it is removed before that list goes out of scope.
    SetKalkulacka({});
    // Exactly one call, and for e2, although e1 was the widget passed to ShowPanel.
    EXPECT_EQ(kalkulacka, QList<QWidget *>{e2});
}

TEST(TempForm, EachPanelsWindowComesBackWithTheSizeTheUserGaveIt)
{
    QTemporaryDir dir;
    // The configuration goes to a temporary file, so sizes stored by other runs cannot affect the
    // result.
    InitConfig(dir.filePath(QStringLiteral("nastaveni.ini")));
    QWidget owner;
    auto *l = new QVBoxLayout(&owner);
    auto *panel = new QWidget(&owner);
    panel->setObjectName("pnMistnost");
    panel->resize(200, 150);
    l->addWidget(panel);
    QSize videno;
    // Started before pressLater, so the new size is set before Ok closes the window.
    QTimer::singleShot(50, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            m->resize(520, 410);
    });
    pressLater(QStringLiteral("OkBtn"));
    {
        // The first window is destroyed before the second is built, so the size can only return
        // through what was stored for the panel.
        T_TempForm f;
        EXPECT_EQ(f.ShowPanel("Úprava místnosti", panel, nullptr, 0, 0, T_TempForm::kOk), mrOk);
    }
    QTimer::singleShot(50, [&videno] {
        if (QWidget *m = QApplication::activeModalWidget())
            videno = m->size();
    });
    pressLater(QStringLiteral("OkBtn"));
    {
        T_TempForm f;
        f.ShowPanel("Úprava místnosti", panel, nullptr, 0, 0, T_TempForm::kOk);
    }
    // Closes the configuration while the temporary folder still exists.
    DoneConfig();
    EXPECT_EQ(videno, QSize(520, 410));
}

// A panel taller than the screen (the room editor on a 768 px screen)
// scrolls inside the window: the window keeps to the screen, its buttons stay
// in reach, and the panel goes back whole.
TEST(TempForm, APanelTallerThanTheScreenScrollsAndItsButtonsStayInReach)
{
    const QSize obrazovka = QGuiApplication::primaryScreen()->availableGeometry().size();
    QWidget owner;
    auto *l = new QVBoxLayout(&owner);
    auto *panel = new QWidget(&owner);
    panel->setObjectName("pnVysoky");
    // The minimum height exceeds the screen by 400 pixels, so the panel cannot simply be squeezed
    // to fit.
    panel->setMinimumHeight(obrazovka.height() + 400);
    l->addWidget(panel);
    QSize videno;
    bool tlacitkoNaDosah = false;
    QTimer::singleShot(50, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m)
            return;
        videno = m->size();
        auto *ok = m->findChild<QPushButton *>(QStringLiteral("OkBtn"));
        // A button below the window's edge still counts as visible, so its rectangle is converted
        // to window coordinates and must lie inside the window.
        tlacitkoNaDosah = ok && ok->isVisible() && m->rect().contains(QRect(ok->mapTo(m, QPoint()), ok->size()));
    });
    pressLater(QStringLiteral("OkBtn"));
    T_TempForm f;
    EXPECT_EQ(f.ShowPanel("Úprava místnosti", panel, nullptr, 0, 0, T_TempForm::kOk), mrOk);
    EXPECT_LE(videno.height(), obrazovka.height());
    EXPECT_TRUE(tlacitkoNaDosah);
    EXPECT_EQ(panel->parentWidget(), &owner);
    EXPECT_EQ(l->indexOf(panel), 0);
}

// A panel taller than the screen (the room editor on a 1366 x 768 screen)
// scrolls inside the window: the window fits the screen and its buttons
// are in sight.
TEST(TempForm, APanelTallerThanTheScreenScrollsAndTheButtonsStayInSight)
{
    QWidget owner;
    auto *l = new QVBoxLayout(&owner);
    auto *panel = new QWidget(&owner);
    panel->setObjectName("pnVysoky");
    auto *pl = new QVBoxLayout(panel);
    // Here the height comes from the layout of 60 edits and not from a fixed minimum.
    for (int i = 0; i < 60; ++i)
        pl->addWidget(new QLineEdit(panel));
    l->addWidget(panel);
    owner.show();
    const QRect obrazovka = owner.screen()->availableGeometry();
    // Checks the premise first: on a very tall screen the panel would fit and the test would prove
    // nothing.
    ASSERT_GT(panel->sizeHint().height(), obrazovka.height()) << "the panel must be taller than the screen";
    panel->resize(panel->sizeHint());

    T_TempForm f;
    QRect okno, ok;
    QTimer::singleShot(50, [&] {
        // The frame includes the title bar, and both rectangles are in screen coordinates, so
        // position counts as well as size. They are taken before the click closes the window.
        okno = f.frameGeometry();
        ok = QRect(f.OkBtn->mapToGlobal(QPoint(0, 0)), f.OkBtn->size());
        f.OkBtn->click();
    });
    EXPECT_EQ(f.ShowPanel(QStringLiteral("Úprava"), panel, nullptr, 0, 0, T_TempForm::kOk | T_TempForm::kStorno),
              mrOk);
    EXPECT_TRUE(obrazovka.contains(okno)) << "window " << okno.height() << " px high on a screen of "
                                          << obrazovka.height();
    EXPECT_TRUE(obrazovka.contains(ok)) << "\"Ok\" at " << ok.y();
    EXPECT_EQ(panel->parentWidget(), &owner);
}
