#pragma once
// The compartment and room pages of a project window over a fixture, as the
// window tests drive them: the model data and both families' tables loaded
// once, the control binder set, and the program's questions answered "yes"
// unless a test answers them itself.
#include "ControlBinding.h"
#include "DialogPrompt.h"
#include "IniFiles.h"
#include "ModalStep.h"
#include "PanelHost.h"
#include "ProjectPages.h"
#include "ShowDialog.h"
#include "SlotGuard.h"
#include "TestMain.h"
#include "Vypocet.h"
#include "items/ModelStartup.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The model's data and the tables of both standard families, made once for
// a suite of tests that open project windows.
class TabulkyTest : public ::testing::Test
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
};

// Report runs over project windows: the tables, a settings store of the
// test's own, and the messages an exception would show kept in messages.
class ReportRunTest : public TabulkyTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        InitConfig(settingsDir.filePath(QStringLiteral("program.ini")));
        SetExceptionDisplay([this](const QString &m) { messages << m; });
    }
    void TearDown() override
    {
        SetExceptionDisplay({});
        DoneConfig();
    }

    QTemporaryDir settingsDir;
    QStringList messages;
};

class ProjektOknoTest : public TabulkyTest
{
protected:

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
        root = nullptr;
        SetPrompt(nullptr);
    }

    // Opens Fixture (with an empty name, the data already set) after Change
    // has edited the file; Host may add to what the project window is given
    // and to the window's layout. A window already open is closed first.
    void open(const QString &fixture, const std::function<void(tDataFile &)> &change = {},
              const std::function<void(ProjektOknoHost &, QVBoxLayout *)> &host = {})
    {
        p.reset();
        delete root;
        if (!fixture.isEmpty())
            data = tDataFile::CreateFromFile(testDataPath(fixture));
        if (change)
            change(data);
        root = new QWidget;
        auto *l = new QVBoxLayout(root);
        area = new QWidget;
        area->setObjectName(QStringLiteral("pnUseky"));
        l->addWidget(area);
        ProjektOknoHost h;
        h.data = &data;
        h.usekyArea = area;
        h.zmena = [this] { ++zmeny; };
        h.vysledek = [this](bool ok, const QString &text) { vysledky.append({ok, text}); };
        if (host)
            host(h, l);
        p = std::make_unique<TProjektVypocty>(h);
        p->ReadData();
        root->resize(1400, 900);
    }

    T_Vypocet *v() { return p->Vypocet(); }
    template<class T = QWidget> T *ctl(const char *name) { return v()->Ctl<T>(QLatin1String(name)); }

    // Clicks the named buttons of the modal windows as they come.
    void clickInModals(QStringList buttons)
    {
        auto *t = new QTimer(root);
        t->setInterval(20);
        QObject::connect(t, &QTimer::timeout, t, [t, buttons]() mutable {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || buttons.isEmpty())
                return;
            if (auto *b = m->findChild<QPushButton *>(buttons.first())) {
                buttons.removeFirst();
                b->click();
            }
            if (buttons.isEmpty())
                t->stop();
        });
        t->start();
    }

    // Does Step with the modal dialog of type D once it is up.
    template<class D> void withModal(std::function<void(D *)> step)
    {
        auto *t = new QTimer(root);
        t->setInterval(10);
        QObject::connect(t, &QTimer::timeout, t, [t, step] {
            if (auto *d = qobject_cast<D *>(QApplication::activeModalWidget())) {
                t->stop();
                RunModalStep<D>(d, step);
            }
        });
        t->start();
    }

    tDataFile data;
    QWidget *root = nullptr;
    QWidget *area = nullptr;
    std::unique_ptr<TProjektVypocty> p;
    int zmeny = 0;
    QList<QPair<bool, QString>> vysledky;
};
