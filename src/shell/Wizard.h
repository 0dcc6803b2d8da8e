#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QIcon;
class QLabel;
class QPushButton;
class QVBoxLayout;

// What a wizard page may ask of its wizard.
class IWizardManager
{
public:
    virtual ~IWizardManager() = default;
    virtual void NavigateToPage(const QString &className, bool push) = 0;
    virtual void PopStackToPage(const QString &className) = 0;
    virtual void SetNextEnabled(bool on) = 0;
    virtual void SetPrevEnabled(bool on) = 0;
    virtual void SetNextType(int type, const QString &caption) = 0;
    virtual void SetPrevType(int type, const QString &caption) = 0;
    virtual QWidget *CurForm() const = 0;
    virtual void SetAllowDeletion(bool on) = 0;
    virtual QWidget *ParentForm() = 0;
    virtual QWidget *FormByClassName(const QString &className) const = 0;
    virtual QString FirstPageClass() const = 0;
    virtual void SetHomeVisible(bool on) = 0;
    virtual void SaveWizard() = 0;
};

// The interfaces a page may implement; the wizard asks for each when needed.
struct IWizardPage { virtual ~IWizardPage() = default; virtual void SetWizardManager(IWizardManager *m) = 0; };
struct IWizardSavePage { virtual ~IWizardSavePage() = default; virtual void SavePage() = 0; };
struct IWizardExitPage { virtual ~IWizardExitPage() = default; virtual bool ExitWizard() = 0; };
struct IWizardNextPage { virtual ~IWizardNextPage() = default; virtual void NextPage() = 0; };
struct IWizardPrevPage { virtual ~IWizardPrevPage() = default; virtual void PrevPage(bool &mayGoBack) = 0; };
struct IWizardLeavePage { virtual ~IWizardLeavePage() = default; virtual void LeavePage() = 0; };
struct IWizardEnterPage { virtual ~IWizardEnterPage() = default; virtual void EnterPage() = 0; };
struct IWizardFocusPage { virtual ~IWizardFocusPage() = default; virtual QWidget *FirstControl() = 0; };

// Page classes are found by name.
using TWizardPageFactory = std::function<QWidget *()>;
void RegisterWizardPage(const QString &className, TWizardPageFactory factory);

// A page-stack wizard: one page at a time, the way back on a stack.
class TkorWizardClass : public QDialog, public IWizardManager
{
    Q_OBJECT
public:
    explicit TkorWizardClass(QWidget *parent = nullptr);
    ~TkorWizardClass() override;
    // Navigates to the first page; raises Exception "Unable to locate the
    // form class ..." when it is not registered.
    void Start();

    void NavigateToPage(const QString &className, bool push) override;
    void PopStackToPage(const QString &className) override;
    void SetNextEnabled(bool on) override;
    void SetPrevEnabled(bool on) override;
    void SetNextType(int type, const QString &caption) override;
    void SetPrevType(int type, const QString &caption) override;
    QWidget *CurForm() const override { return fCurForm; }
    void SetAllowDeletion(bool on) override { fAllowDeletion = on; }
    QWidget *ParentForm() override { return this; }
    QWidget *FormByClassName(const QString &className) const override;
    QString FirstPageClass() const override { return QStringLiteral("trida prvni stranky"); }
    void SetHomeVisible(bool on) override;
    void SaveWizard() override;

    QPushButton *BtnNext, *BtnPrev, *BtnHome;
    QWidget *pnlEmbed;

    static QString ButtonCaption(int type);
    // The glyph of a button type (its index in the glyph list): arrows for
    // "Další" and "Předchozí", a tick for "Ok" and "Hotovo", a cross for
    // "Storno", a house for "Na začátek", an eraser for "Vymazat", a disk
    // for "Uložit".
    static QIcon ButtonGlyph(int type);

private:
    void nextClicked();
    void prevClicked();
    void setType(QPushButton *b, int type, const QString &caption);

    QPointer<QWidget> fCurForm;
    QString fCurClass;
    QHash<QString, QWidget *> fData;
    QList<QPair<QString, QWidget *>> fPageStack;
    bool fAllowDeletion = false;
    bool fPrevOnNext = false;
    QVBoxLayout *m_embed;

protected:
    // The row the page panel sits in; a wizard puts its picture before it.
    QHBoxLayout *m_body;
};

// The filters of the "Uložit jako" dialog: projects, and the patterns the
// new-file wizard offers (its text tells the user to save as the second).
inline const QString kProjectFilter = QStringLiteral("Výpočty Velodan (*.vdn)");
inline const QString kPatternFilter = QStringLiteral("Vzory výpočtů Velodan (*.vdpat)");

// The name chosen in the save dialog with the extension of the chosen filter
// added when it ends in neither ".vdn" nor ".vdpat": a file without it would
// not show in the open dialog or the wizard.
QString SaveNameWithExtension(const QString &chosen, const QString &filter);
// The name "Otevřít..." opens: a name typed without an extension that names
// no file gets that of the chosen filter (".vdp" for protocols, else ".vdn").
QString OpenNameWithExtension(const QString &chosen, const QString &filter);
// The folder of a project's older versions, which the open dialog does not list.
bool IsHistoryFolderName(const QString &name);

// The new project's choice: the default settings or a pattern file.
struct TNewFileChoice {
    QString WorkDir;
    QString NewFileName = QStringLiteral("Nový soubor");
    QString PatternFileName;
    QString PatternDescription = kPatternFilter;
};

// The pattern names (without extension, sorted) in a calculations folder.
QStringList PatternNames(const QString &workDir);
// "%s%s %d.%s": folder, base name, number of open projects + 1, extension.
QString NewProjectFileName(const QString &workDir, const QString &newFileName, int openProjects,
                           const QString &extension);

class TnewFileWizardClass : public TkorWizardClass
{
    Q_OBJECT
public:
    explicit TnewFileWizardClass(TNewFileChoice &choice, QWidget *parent = nullptr);
    QString FirstPageClass() const override { return QStringLiteral("TNewFilePageClass"); }
    TNewFileChoice &Choice() { return m_choice; }

    // The picture on the left: a new sheet.
    QLabel *Image1;
    static QPixmap Picture();

private:
    TNewFileChoice &m_choice;
};

class TNewFilePageClass : public QWidget, public IWizardSavePage, public IWizardExitPage, public IWizardPage
{
    Q_OBJECT
public:
    explicit TNewFilePageClass(QWidget *parent = nullptr);
    void SetWizardManager(IWizardManager *m) override;
    bool ExitWizard() override { return true; }
    void SavePage() override;

    QLabel *Label1, *Label2;
    QComboBox *cbVzor;

private:
    IWizardManager *fWizMgr = nullptr;
    TNewFileChoice *m_choice = nullptr;
};

// True when the wizard ended with OK; Choice then names the pattern.
bool RunNewFileWizard(TNewFileChoice &choice, QWidget *parent = nullptr);
