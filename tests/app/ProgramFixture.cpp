#include "ProgramFixture.h"

#include "CommonStartup.h"
#include "HelpDialog.h"
#include "Ini.h"
#include "IniFiles.h"
#include "MainDB.h"
#include "MainWindow.h"
#include "ModalStep.h"
#include "ProgramParts.h"
#include "ProjectDocuments.h"
#include "ProjectWindow.h"
#include "Registry.h"
#include "StrankaKonstrukce.h"
#include "ScenarioSteps.h"
#include "RichEditor.h"
#include "T_Editor.h"
#include "T_PreviewForm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <iterator>

namespace {

// The variables a desktop session gives the program for its own folders.
const char *const kHomeVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};

// What RunProgram does once per process before its start-up: the
// application's name (the settings and data folders are named after it),
// Qt's Czech texts and the program's parts.
void prepareProcessOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QApplication::setApplicationName(QStringLiteral("velodan"));
    static QTranslator qtCeske;
    if (qtCeske.load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtCeske);
    LoadHelpSubstitutions();
    QStringList errors;
    const bool installed = InstallProgramParts(errors);
    ASSERT_TRUE(installed) << errors.join(u'\n').toStdString();
}

QString withoutAccelerator(QString text)
{
    return text.remove(u'&').trimmed();
}

} // namespace

// The modal windows given to a step, each until it is hidden. The hiding is
// taken from the window's own event rather than looked for at the next poll:
// a dialog the program keeps and shows again at once (the use tables of
// "Přidat konstrukci z databáze") would otherwise, on a busy machine where
// no poll fell between, still count as given when it came back, and no step
// would ever answer it.
class ModalWindowsGiven : public QObject
{
public:
    using QObject::QObject;
    bool contains(QWidget *window) const { return m_windows.contains(window); }
    void add(QWidget *window)
    {
        m_windows.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
        m_windows.append(window);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            watched->removeEventFilter(this);
            m_windows.removeAll(static_cast<QWidget *>(watched));
        }
        return false;
    }

private:
    // Guarded: a window deleted while up is never taken for a new one made
    // at its address.
    QList<QPointer<QWidget>> m_windows;
};

void ProgramTest::SetUp()
{
    // A home of its own, with the documents folder where a Czech desktop
    // session names it: the program must follow the session, not guess.
    m_home = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_home->isValid());
    const QByteArray root = m_home->path().toLocal8Bit();
    for (size_t i = 0; i < std::size(kHomeVariables); ++i)
        m_previousEnv[i] = qgetenv(kHomeVariables[i]);
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("XDG_STATE_HOME", root + "/.local/state");
    QDir().mkpath(m_home->filePath(QStringLiteral(".config")));
    QFile dirs(m_home->filePath(QStringLiteral(".config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n");
    dirs.close();
    QDir().mkpath(m_home->filePath(QStringLiteral("Dokumenty")));

    // The per-user settings live where the program puts them under this home.
    m_previousHive = Registry(RegRoot::CurrentUser).filePath();
    Registry(RegRoot::CurrentUser)
        .setFilePath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                     + QStringLiteral("/velodan/registry.conf"));
    // The settings store is rooted in this home before the parts are
    // connected, as RunProgram does it.
    DoneConfig();
    InitCommonUnit();
    prepareProcessOnce();

    m_poller = new QObject;
    m_handled = new ModalWindowsGiven(m_poller);
    auto *timer = new QTimer(m_poller);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, m_poller, [this] { pollModals(); });
    timer->start();
}

void ProgramTest::TearDown()
{
    if (m_modules) {
        // What a test left unsaved is not the subject of the next one.
        if (T_MainVelodan *main = mainWindow())
            for (T_MainVyp *w : main->ProjectWindows())
                w->Document().SetZmena(false);
        endProgram();
    }
    EXPECT_TRUE(m_modalSteps.isEmpty()) << "an expected modal window never came";
    delete m_poller;
    m_poller = nullptr;
    Registry(RegRoot::CurrentUser).setFilePath(m_previousHive);
    for (size_t i = 0; i < std::size(kHomeVariables); ++i)
        qputenv(kHomeVariables[i], m_previousEnv[i]);
    m_home.reset();
}

bool ProgramTest::startProgram(const QStringList &args)
{
    // Each start roots the settings store anew, as a new process does.
    DoneConfig();
    InitCommonUnit();
    m_windowsBefore.clear();
    for (QWidget *top : QApplication::topLevelWidgets())
        m_windowsBefore << top;
    m_modules = std::make_unique<TProgramModules>();
    if (!programOpenDialog)
        m_modules->openDialog = [this](const QString &) {
            return m_openAnswers.isEmpty() ? QString() : m_openAnswers.takeFirst();
        };
    m_modules->saveDialog = [this](const QString &proposed) {
        m_saveProposals << proposed;
        return m_saveAnswers.isEmpty() ? QString() : m_saveAnswers.takeFirst();
    };
    m_endSignals = std::make_unique<TEndSignals>();
    if (!StartModules(args, *m_modules, QSize(1600, 1000), AskUser))
        return false;
    T_MainVelodan *main = m_modules->main;
    // The program's rests before a calculation (after an input, after a
    // selection) are there for a typing user; the tests wait for the
    // calculation itself (waitRecalculation), so a short rest only saves
    // their time. A test that set its own keeps it.
    for (const char *delay : {"VypDelay", "VyberDelay"})
        if (main->Settings().ReadInteger(QStringLiteral("Program"), QLatin1String(delay), -1) < 0)
            main->Settings().WriteInteger(QStringLiteral("Program"), QLatin1String(delay), kCalculationDelayMs);
    main->SetCommandLine(args);
    main->show();
    if (m_endSignals->Pending())
        main->RequestClose();
    QApplication::setActiveWindow(main);
    // The first showing handles the command line once the loop runs.
    QTest::qWait(50);
    return true;
}

void ProgramTest::endProgram()
{
    if (!m_modules)
        return;
    if (T_MainVelodan *main = mainWindow()) {
        main->close();
        EXPECT_FALSE(main->isVisible()) << "the program refused to end";
    }
    // The windows the program made close with it, as at the end of a real
    // run. Only the template editor is deleted here (made once, it would else
    // carry its documents and settings into the next test); other windows
    // belong to hosts that outlive a run and delete them themselves.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top == mainWindow() || top->parentWidget() || m_windowsBefore.contains(top))
            continue;
        if (top->isVisible())
            top->close();
    }
    if (T_Editor *editor = T_Editor::ExistingInstance())
        editor->deleteLater();
    m_modules.reset();
    m_endSignals.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

T_MainVelodan *ProgramTest::mainWindow() const
{
    return m_modules ? m_modules->main : nullptr;
}

QString ProgramTest::documents() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString ProgramTest::dataFile(const QString &sub, const QString &name) const
{
    return QDir(documents()).filePath(QStringLiteral("Velodan/") + sub + u'/' + name);
}

void ProgramTest::onModal(std::function<void(QWidget *)> step)
{
    m_modalSteps.append(std::move(step));
}

void ProgramTest::answerMessage(const QString &contains, const QString &caption)
{
    onModal([contains, caption](QWidget *box) {
        EXPECT_TRUE(textsOf(box).contains(contains)) << "the box says: " << textsOf(box).toStdString();
        pressButton(box, caption);
    });
}

void ProgramTest::answerDatabaseWithNewConstruction()
{
    onModal([](QWidget *window) {
        auto *db = qobject_cast<T_MainDB *>(window);
        ASSERT_NE(db, nullptr) << "not the database window: " << window->metaObject()->className();
        db->acNewKonstrukce->trigger();
        waitFor([&] { return !QApplication::activeModalWidget() || QApplication::activeModalWidget() == db; }, 10000);
        db->reject();
    });
}

void ProgramTest::answerRoom(const QString &name, const QList<QPair<QString, QString>> &values,
                             std::function<void(QWidget *dialog)> check)
{
    answerName(name);
    onModal([this, values, check](QWidget *d) {
        waitFor([&] {
            d = QApplication::activeModalWidget();
            return d && d->findChild<QWidget *>(QStringLiteral("PlochaM"));
        }, 5000);
        ASSERT_NE(d, nullptr);
        if (check)
            check(d);
        for (const auto &[field, text] : values)
            typeInto(control(d, field), text);
        pressButton(d, QStringLiteral("Ok"));
    });
}

void ProgramTest::answerName(const QString &name)
{
    onModal([name](QWidget *d) {
        // A menu closing behind the command that asks for the name may
        // come first.
        waitFor([&] {
            d = QApplication::activeModalWidget();
            return d && d->findChild<QLineEdit *>(QStringLiteral("Polozka"));
        }, 5000);
        auto *edit = d ? d->findChild<QLineEdit *>(QStringLiteral("Polozka")) : nullptr;
        ASSERT_NE(edit, nullptr) << "no naming dialog: " << (d ? d->metaObject()->className() : "none");
        edit->selectAll();
        edit->insert(name);
        pressButton(d, QStringLiteral("OK"));
    });
}

QString ProgramTest::textsOf(QWidget *window)
{
    QStringList texts;
    for (QLabel *label : window->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts.join(u'\n');
}

void ProgramTest::pressButton(QWidget *window, const QString &caption)
{
    QStringList captions;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (!b->isVisible())
            continue;
        captions << withoutAccelerator(b->text());
        if (withoutAccelerator(b->text()) == caption) {
            EXPECT_TRUE(b->isEnabled()) << "the button is disabled: " << caption.toStdString();
            if (b->isEnabled())
                QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString() << " among: " << captions.join(u'|').toStdString();
}

void ProgramTest::pollModals()
{
    // A menu the program pops up waits in its own loop as a dialog does.
    QWidget *modal = QApplication::activePopupWidget();
    if (!qobject_cast<QMenu *>(modal))
        modal = QApplication::activeModalWidget();
    // A window a step was given (a menu closing behind its submenu, a
    // dialog still closing) is not given to the next step while it is up.
    if (!modal || m_handled->contains(modal)) {
        if (!modal)
            m_unexpectedTicks = 0;
        return;
    }
    if (!m_modalSteps.isEmpty()) {
        // Run outside this timer: a step may open the next modal window and
        // wait in its loop, where this timer must fire again.
        const auto step = m_modalSteps.takeFirst();
        m_handled->add(modal);
        // A failed assertion inside the step closes the window, so that the
        // test fails instead of waiting in its loop for ever.
        QTimer::singleShot(0, m_poller, [step, window = QPointer<QWidget>(modal)] {
            if (window)
                RunModalStep<QWidget>(window, step);
        });
        return;
    }
    // Give the test a moment to queue its step; then the window is a fault.
    if (++m_unexpectedTicks < 100)
        return;
    m_unexpectedTicks = 0;
    ADD_FAILURE() << "unexpected modal window \"" << modal->windowTitle().toStdString()
                  << "\": " << textsOf(modal).toStdString();
    m_handled->add(modal);
    if (auto *d = qobject_cast<QDialog *>(modal))
        d->reject();
    else
        modal->close();
}

void ProgramTest::chooseMenuItem(QWidget *popup, const QString &item)
{
    auto *menu = qobject_cast<QMenu *>(popup);
    ASSERT_NE(menu, nullptr) << "no menu is open";
    QStringList items;
    for (QAction *a : menu->actions()) {
        items << withoutAccelerator(a->text());
        if (a->objectName() != item && withoutAccelerator(a->text()) != item)
            continue;
        ASSERT_TRUE(a->isEnabled()) << item.toStdString() << " is disabled";
        menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
        return;
    }
    ADD_FAILURE() << "no item " << item.toStdString() << " among: " << items.join(u'|').toStdString();
    menu->close();
}

bool ProgramTest::waitFor(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QTest::qWait(10);
    }
    return true;
}

bool ProgramTest::calculationsDone() const
{
    if (!mainWindow())
        return true;
    for (T_MainVyp *w : mainWindow()->ProjectWindows())
        if (auto *doc = dynamic_cast<TProjectDocumentAdapter *>(&w->Document()); doc && doc->Document().VypocetCeka())
            return false;
    return true;
}

void ProgramTest::waitRecalculation()
{
    // What the last input or selection started (the debounce or selection
    // timer, then the run on the worker, whose result comes back as an
    // event) is over once no open project waits for a calculation; the
    // window shows the result in that same event. The limit only turns a
    // calculation that never ends into a failure.
    QCoreApplication::processEvents();
    EXPECT_TRUE(waitFor([this] { return calculationsDone(); }, 120000)) << "the calculation never ended";
    QCoreApplication::processEvents();
}

void ProgramTest::trigger(const QString &actionName)
{
    ASSERT_NE(mainWindow(), nullptr);
    auto *action = mainWindow()->findChild<QAction *>(actionName);
    ASSERT_NE(action, nullptr) << actionName.toStdString();
    mainWindow()->UpdateMenuItems();
    ASSERT_TRUE(action->isEnabled()) << actionName.toStdString() << " is disabled";
    action->trigger();
}

T_MainVyp *ProgramTest::openProject(const QString &file)
{
    answerOpenDialog(file);
    trigger(QStringLiteral("acFileOpenItem"));
    T_MainVyp *w = nullptr;
    waitFor([&] { return (w = mainWindow()->FindOpenChild(file)) != nullptr; }, 5000);
    EXPECT_NE(w, nullptr) << "not opened: " << file.toStdString();
    // The project is open once it shows the results of its opening.
    if (w)
        waitRecalculation();
    return w;
}

T_MainVyp *ProgramTest::openCopyOf(const QString &relative, QString *file)
{
    const QString copy = copyFixture(relative, dataFile(QStringLiteral("Výpočty"), {}), QFileInfo(relative).fileName());
    EXPECT_FALSE(copy.isEmpty()) << "not copied: " << relative.toStdString();
    if (file)
        *file = copy;
    return copy.isEmpty() ? nullptr : openProject(copy);
}

T_MainVyp *ProgramTest::openOfficeExample(QString *file)
{
    return openCopyOf(QStringLiteral("vdcalc/02/kancelar.vdn"), file);
}

T_MainVyp *ProgramTest::activeProject() const
{
    return mainWindow() ? mainWindow()->ActiveProject() : nullptr;
}

void ProgramTest::saveProject()
{
    // The project is written before the action returns (a save dialog, too,
    // is answered inside it).
    trigger(QStringLiteral("acFileSaveItem"));
}

void ProgramTest::closeProject()
{
    QPointer<T_MainVyp> w = activeProject();
    ASSERT_FALSE(w.isNull());
    trigger(QStringLiteral("acFileCloseItem"));
    waitFor([&] { return w.isNull(); }, 5000);
}

T_MainVyp *ProgramTest::reopenProject(const QString &file)
{
    closeProject();
    EXPECT_TRUE(mainWindow()->ProjectWindows().isEmpty());
    return openProject(file);
}

QWidget *ProgramTest::findControl(QWidget *root, const QString &name, const QMetaObject *type)
{
    if (!root) {
        ADD_FAILURE() << "no window to find " << name.toStdString() << " in";
        return nullptr;
    }
    QWidget *found = nullptr;
    for (QWidget *w : root->findChildren<QWidget *>(name)) {
        if (!type->cast(w))
            continue;
        if (w->isVisible())
            return w;
        if (!found)
            found = w;
    }
    if (!found)
        ADD_FAILURE() << "no control " << name.toStdString() << " of type " << type->className();
    return found;
}

void ProgramTest::showPage(QTabWidget *pages, const QString &caption)
{
    ASSERT_NE(pages, nullptr);
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i) {
        const QString text = withoutAccelerator(pages->tabText(i));
        captions << text;
        if (!text.startsWith(caption) || !pages->isTabVisible(i))
            continue;
        QTabBar *bar = pages->tabBar();
        if (bar->isVisible())
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        else
            pages->setCurrentIndex(i);
        EXPECT_EQ(pages->currentIndex(), i) << "page not shown: " << caption.toStdString();
        QTest::qWait(20);
        return;
    }
    ADD_FAILURE() << "no page " << caption.toStdString() << " among: " << captions.join(u'|').toStdString();
}

bool focusOn(QWidget *target)
{
    QDeadlineTimer deadline(10000);
    for (;;) {
        QApplication::setActiveWindow(target->window());
        target->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (target->hasFocus())
            return true;
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
}

void settleLayouts()
{
    for (int pass = 0; pass < 10; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

void ProgramTest::typeInto(QWidget *edit, const QString &text)
{
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible()) << edit->objectName().toStdString() << " is not shown";
    QWidget *target = edit;
    if (auto *combo = qobject_cast<QComboBox *>(edit); combo && combo->lineEdit())
        target = combo->lineEdit();
    // Keys go to the control as from a keyboard only while its window is the
    // active one and the control holds the focus: a window activation still
    // on its way (the system's, after a dialog closed) is let in first, and
    // between that and the Tab that leaves the control no event is run, so
    // none can take the focus from it while it is typed into.
    ASSERT_TRUE(focusOn(target)) << target->objectName().toStdString() << " does not take the focus";
    if (auto *line = qobject_cast<QLineEdit *>(target))
        line->selectAll();
    else
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    for (QChar c : text) {
        const int key = c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::KeyAction::Click, target, Qt::Key(key), QString(c), Qt::NoModifier);
    }
    // Leaving the control is what hands its value over.
    QTest::keyClick(target, Qt::Key_Tab);
    waitRecalculation();
}

void ProgramTest::choose(QWidget *widget, const QString &text)
{
    auto *combo = qobject_cast<QComboBox *>(widget);
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << "no item " << text.toStdString() << " in " << combo->objectName().toStdString();
    QApplication::setActiveWindow(combo->window());
    combo->setFocus(Qt::TabFocusReason);
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    view->setCurrentIndex(combo->model()->index(index, combo->modelColumn(), combo->rootModelIndex()));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(combo->currentIndex(), index);
    waitRecalculation();
}

void ProgramTest::click(QWidget *widget)
{
    auto *button = qobject_cast<QAbstractButton *>(widget);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is not shown";
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString() << " is disabled";
    QTest::mouseClick(button, Qt::LeftButton);
    waitRecalculation();
}

QString ProgramTest::generateReport(T_MainVyp *window)
{
    if (!window) {
        ADD_FAILURE() << "no project window";
        return {};
    }
    showPage(window->pcMain, QStringLiteral("Kompletní PBŘ"));
    auto *form = window->tsZprava->findChild<T_PreviewForm *>();
    if (!form || !form->Editor) {
        ADD_FAILURE() << "no report window on the page";
        return {};
    }
    waitFor([&] { return !form->Editor->toPlainText().trimmed().isEmpty(); }, 60000);
    // A run that writes in steps is over once the text stays as it is.
    QString text = form->Editor->toPlainText();
    for (;;) {
        QTest::qWait(200);
        const QString now = form->Editor->toPlainText();
        if (now == text)
            return text;
        text = now;
    }
}

T_PreviewForm *ProgramTest::reportWindowOf(T_MainVyp *window, QStringList *handed)
{
    if (generateReport(window).isEmpty()) {
        ADD_FAILURE() << "no report";
        return nullptr;
    }
    auto *form = window->tsZprava->findChild<T_PreviewForm *>();
    if (form && handed)
        form->OpenInApplication = [handed](const QString &path) {
            *handed << path;
            return true;
        };
    return form;
}

TStrankaKonstrukce *ProgramTest::showCompartmentConstructions(T_MainVyp *w)
{
    showPage(w->pcMain, QStringLiteral("Požární úseky"));
    showPage(control<QTabWidget>(w, QStringLiteral("pcUseky")), QStringLiteral("Konstrukce"));
    TStrankaKonstrukce *stranka = nullptr;
    for (TStrankaKonstrukce *s : w->findChildren<TStrankaKonstrukce *>())
        if (s->isVisible())
            stranka = s;
    return stranka;
}

QStringList ProgramTest::gridRows(QTableView *view)
{
    QStringList rows;
    QAbstractItemModel *m = view ? view->model() : nullptr;
    for (int r = 0; m && r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        rows << cells.join(u'|');
    }
    return rows;
}

bool ProgramTest::clickRow(QTableView *view, const QString &text, bool twice)
{
    QAbstractItemModel *m = view ? view->model() : nullptr;
    for (int r = 0; m && r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == text) {
                view->scrollTo(m->index(r, c));
                const QPoint at = view->visualRect(m->index(r, c)).center();
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                if (twice)
                    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
                return true;
            }
    return false;
}

void ProgramTest::chooseUse(QWidget *tabulky, const QString &use)
{
    auto *tree = tabulky->findChild<QTreeWidget *>(QStringLiteral("TV02"));
    ASSERT_NE(tree, nullptr) << "no use tables: " << tabulky->metaObject()->className();
    tree->expandAll();
    QTreeWidgetItem *pouziti = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !pouziti; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == use)
            pouziti = *it;
    ASSERT_NE(pouziti, nullptr) << "no use " << use.toStdString();
    tree->scrollToItem(pouziti);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(pouziti).center());
    QTest::keyClick(tree, Qt::Key_Space);
    pressButton(tabulky, QStringLiteral("OK"));
}
