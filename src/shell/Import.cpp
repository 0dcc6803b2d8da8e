/*
 * Collects the source folder, target folder and standard on one page, then runs the import and
 * shows its progress on a second page. Start copies the fields into a TImportJob and hands it to
 * m_run, and the call returns only when the run is over. Meanwhile m_run calls back into showStep
 * and progress, which update the labels and the bar and let waiting events through, so that a
 * click on Stop can reach m_run. As that lets other events in too, m_running is what keeps a
 * second start, a cancel or a close out during the run. The two folders are read from the settings
 * on creation and written back on destruction.
 */
#include "Import.h"

#include "Errors.h"
#include "IniMain.h"
#include "ProgressInfo.h"
#include "ProjectDocument.h"
#include "RadioGroup.h"
#include "ShowDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The settings section that holds both folders; the constructor and the destructor must use the
// same one.
const QString kImport = QStringLiteral("Import");

} // namespace

// Settings may be null, in which case the folders start empty and are not stored. The run object
// is a child of the dialog and is deleted with it.
T_Import::T_Import(T_IniMain *settings, const QString &defaultFile, QWidget *parent, TAskProc ask)
    : QDialog(parent), m_settings(settings), m_defaultFile(defaultFile), m_ask(std::move(ask)),
      m_run(new TImportRun(this))
{
    setObjectName(QStringLiteral("T_Import"));
    setWindowTitle(QStringLiteral("Import souborů"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Pages);

    // The first page: where from, where to, which standard.
    auto *first = new QWidget(Pages);
    first->setObjectName(QStringLiteral("tsZadani"));
    auto *grid = new QGridLayout(first);
    // Fills two grid rows, the label in the given row and the field with its button in the next.
    // The two calls below therefore take rows 0 and 2, and the radio group and the buttons follow
    // in rows 4 and 5. The field and button come in as references because the members get their
    // widgets here.
    const auto folderRow = [&](int row, const char *name, const QString &caption, QLineEdit *&edit,
                               QPushButton *&button, const char *buttonName) {
        auto *label = new QLabel(caption, first);
        edit = new QLineEdit(first);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(380);
        label->setBuddy(edit);
        button = new QPushButton(first);
        button->setObjectName(QLatin1String(buttonName));
        button->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        button->setToolTip(QStringLiteral("Vybrat adresář"));
        // Enter starts the import, wherever the focus is.
        button->setAutoDefault(false);
        grid->addWidget(label, row, 0, 1, 2);
        grid->addWidget(edit, row + 1, 0);
        grid->addWidget(button, row + 1, 1);
    };
    folderRow(0, "edZdroj", QStringLiteral("&Stará data načíst z adresáře:"), edZdroj, btZdroj, "btZdroj");
    folderRow(2, "edCil", QStringLiteral("&Nové soubory uložit do adresáře:"), edCil, btCil, "btCil");
    rgNorma = new TRadioGroup(first);
    rgNorma->setObjectName(QStringLiteral("rgNorma"));
    rgNorma->setTitle(QStringLiteral(" ČSN "));
    // The order matters: Code uses the index of the chosen item to look up ImportCodes(), so a
    // change here needs the same change there.
    rgNorma->SetItems({QStringLiteral("73080&2"), QStringLiteral("73080&4"), QStringLiteral("7308&35"),
                       QStringLiteral("7308&45")});
    rgNorma->SetItemIndex(0);
    grid->addWidget(rgNorma, 4, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btStart = new QPushButton(QStringLiteral("&Start"), first);
    btStart->setObjectName(QStringLiteral("btStart"));
    btStart->setDefault(true);
    btStart->setEnabled(false);
    btStorno = new QPushButton(QStringLiteral("Storno"), first);
    btStorno->setObjectName(QStringLiteral("btStorno"));
    buttons->addWidget(btStart);
    buttons->addWidget(btStorno);
    grid->addLayout(buttons, 5, 0, 1, 2);
    Pages->addWidget(first);

    // The running page.
    auto *running = new QWidget(Pages);
    running->setObjectName(QStringLiteral("tsBezi"));
    auto *col = new QVBoxLayout(running);
    lbAnimace = new QLabel(running);
    lbAnimace->setObjectName(QStringLiteral("lbAnimace"));
    QFont big = lbAnimace->font();
    big.setBold(true);
    lbAnimace->setFont(big);
    col->addWidget(lbAnimace);
    pbProgress = new QProgressBar(running);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    col->addWidget(pbProgress);
    lbStatus = new QLabel(running);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbStatus->setMinimumWidth(380);
    col->addWidget(lbStatus);
    col->addStretch();
    auto *stopRow = new QHBoxLayout;
    stopRow->addStretch();
    btStop = new QPushButton(QStringLiteral("Stop"), running);
    btStop->setObjectName(QStringLiteral("btStop"));
    stopRow->addWidget(btStop);
    col->addLayout(stopRow);
    Pages->addWidget(running);

    // The texts are set before the signals are connected, so nothing reacts to them yet; the
    // updateStart call at the end of the constructor evaluates them once.
    if (m_settings) {
        edZdroj->setText(m_settings->ReadString(kImport, QStringLiteral("Zdroj"), QString()));
        edCil->setText(m_settings->ReadString(kImport, QStringLiteral("Cíl"), QString()));
    }
    connect(edZdroj, &QLineEdit::textChanged, this, &T_Import::updateStart);
    connect(edCil, &QLineEdit::textChanged, this, &T_Import::updateStart);
    connect(rgNorma, &TRadioGroup::itemClicked, this, &T_Import::updateStart);
    connect(edZdroj, &QLineEdit::editingFinished, this, [this] { closeField(edZdroj); });
    connect(edCil, &QLineEdit::editingFinished, this, [this] { closeField(edCil); });
    connect(btZdroj, &QPushButton::clicked, this, [this] { pickFolder(edZdroj); });
    connect(btCil, &QPushButton::clicked, this, [this] { pickFolder(edCil); });
    connect(btStart, &QPushButton::clicked, this, [this] { Start(); });
    connect(btStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(btStop, &QPushButton::clicked, this, [this] { m_run->Stop(); });
    m_run->OnStep = [this](TImportRun::Step s) { showStep(s); };
    updateStart();
}

// Both folders are stored however the dialog ended, so a cancelled import keeps what was typed as
// well.
T_Import::~T_Import()
{
    // A field that loses the focus while the dialog goes would call back into
    // it.
    for (QLineEdit *edit : {edZdroj, edCil})
        edit->disconnect(this);
    if (m_settings) {
        m_settings->WriteString(kImport, QStringLiteral("Zdroj"), edZdroj->text());
        m_settings->WriteString(kImport, QStringLiteral("Cíl"), edCil->text());
    }
}

// An index outside the list, such as -1 with no item chosen, gives the first code.
QString T_Import::Code() const
{
    return ImportCodes().value(rgNorma->ItemIndex(), ImportCodes().first());
}

// The source check depends on the standard as well as on the folder, which is why a click in the
// radio group leads here too. The target only has to be non-blank.
void T_Import::updateStart()
{
    btStart->setEnabled(!m_running && !edCil->text().trimmed().isEmpty()
                        && ImportSourceReady(edZdroj->text(), Code()));
}

// Turns "C:/old" into "C:/old/" once editing ends. An empty field stays empty, since a lone "/"
// would name the root folder. Setting the text emits textChanged and so runs updateStart again.
void T_Import::closeField(QLineEdit *edit)
{
    const QString t = edit->text();
    if (!t.isEmpty() && !t.endsWith(u'/'))
        edit->setText(t + u'/');
}

// A cancelled folder dialog returns an empty string and leaves the field as it was. A root such as
// "C:/" already ends with the slash and gets no second one.
void T_Import::pickFolder(QLineEdit *edit)
{
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Vyberte adresář"), edit->text());
    if (!chosen.isEmpty())
        edit->setText(chosen.endsWith(u'/') ? chosen : chosen + u'/');
}

// Called by m_run as each step begins. Only the export sets the status line here; during the
// conversion progress writes object names there.
void T_Import::showStep(TImportRun::Step step)
{
    switch (step) {
    case TImportRun::Step::Export:
        lbAnimace->setText(QStringLiteral("Export staré databáze do tabulek"));
        lbStatus->setText(QStringLiteral("Prosím čekejte, probíhá příprava importu..."));
        break;
    case TImportRun::Step::Convert: lbAnimace->setText(QStringLiteral("Převod tabulek do nových souborů")); break;
    case TImportRun::Step::Delete: lbAnimace->setText(QStringLiteral("Mazání dočasných tabulek")); break;
    }
    // The run occupies the thread of the dialog, so the new text would not be painted without
    // this.
    QCoreApplication::processEvents();
}

// A count of zero or more opens a new series, a negative one advances it by one and shows the
// name. With three objects the calls are 3, -1, -1, -1 and the bar goes 0, 1, 2, 3.
void T_Import::progress(int count, const QString &name)
{
    if (count >= 0) {
        // The maximum is at least 1, because a range of 0 to 0 turns a QProgressBar into a busy
        // indicator.
        pbProgress->setMaximum(qMax(count, 1));
        pbProgress->setValue(0);
    } else {
        pbProgress->setValue(qMin(pbProgress->value() + 1, pbProgress->maximum()));
        lbStatus->setText(name);
    }
    ShowProgressStep(pbProgress->value(), pbProgress->maximum());
    // Delivers a click on Stop between two objects.
    QCoreApplication::processEvents();
}

// Works synchronously: the result is known when it returns. A call during a run gives -1 and
// changes nothing.
int T_Import::Start()
{
    if (m_running)
        return -1;
    m_running = true;
    btStart->setEnabled(false);
    pbProgress->setValue(0);
    lbStatus->setText(QStringLiteral("Prosím čekejte, probíhá příprava importu..."));
    lbAnimace->clear();
    Pages->setCurrentIndex(1);
    const auto ask = [this](const QString &caption, const QString &text, unsigned style) {
        return m_ask ? m_ask(caption, text, style) : ShowDialogMessage(caption, text, QString(), style);
    };

    // The fields are read once here, so the run works on fixed values.
    TImportJob job;
    job.Zdroj = edZdroj->text();
    job.Cil = edCil->text();
    job.Code = Code();
    job.Exporter = Exporter.isEmpty() ? TImportJob::DefaultExporter(m_settings) : Exporter;
    job.ConvertFile = ConvertFile.isEmpty() ? TImportJob::DefaultConvertFile() : ConvertFile;
    // The given default file serves as the template only if it exists; otherwise
    // DefaultProjectFile chooses one.
    job.ImplicFileName = QFileInfo::exists(m_defaultFile) ? m_defaultFile : DefaultProjectFile(QString());
    int result = -1;
    QString error;
    try {
        result = m_run->Run(job, [this](int count, const QString &name) { progress(count, name); });
    } catch (const Exception &e) {
        error = e.message();
    }
    // The dialog is put back in order before a message appears, after an error too. m_running has
    // to be cleared before updateStart, which keeps the button disabled while it is set.
    EndProgressSteps();
    Pages->setCurrentIndex(0);
    m_running = false;
    updateStart();
    if (!error.isEmpty()) {
        // Files written before the error are not removed here, so the message tells how many there
        // are.
        const QString done = m_run->Written.isEmpty()
                                 ? error
                                 : QStringLiteral("%1\r\r%2 výpočtů importováno před chybou.")
                                       .arg(error)
                                       .arg(m_run->Written.size());
        ask(QStringLiteral("Chyba"), done, MB_OK | MB_ICONHAND);
        return -1;
    }
    if (m_run->Stopped()) {
        ask(QStringLiteral("Informace"),
            QStringLiteral("Import byl zastaven, %1 výpočtů importováno").arg(m_run->Written.size()),
            MB_OK | MB_ICONASTERISK);
        return -1;
    }
    ask(QStringLiteral("Informace"), QStringLiteral("%1 výpočtů importováno").arg(result), MB_OK | MB_ICONASTERISK);
    return result;
}

// Storno is connected here, and QDialog sends the Esc key here as well.
void T_Import::reject()
{
    // The running import is ended by its Stop button, not by closing.
    if (m_running)
        return;
    QDialog::reject();
}

// Ignoring the event keeps the window open when its close button is used during a run.
void T_Import::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Returns when the dialog is closed; the destructor then stores the folders.
void ImportSouboru(T_IniMain *settings, const QString &defaultFile, QWidget *parent)
{
    T_Import d(settings, defaultFile, parent);
    d.exec();
}
