#pragma once

#include "CloseQuery.h"
#include "ShellServices.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QListWidget;
class QTabWidget;
class QSplitter;
class IProjectCommands;
class T_MainVelodan;
class T_MainVyp;

// The compartment and room pages of a project window. They live in a library
// above the shell, so the program hands the window a factory for them.
class IProjectPages
{
public:
    virtual ~IProjectPages() = default;
    // Writes the lists and the shown items into the project file.
    virtual void WriteData() = 0;
    // The main window's list command (17 copy, 18 paste, 19 cut,
    // 20 recalculate) on the focused list box; false when it is not theirs.
    virtual bool RunCommand(int command, QWidget *focused) { Q_UNUSED(command); Q_UNUSED(focused); return false; }
    // The main window's further commands on these pages; none by default.
    virtual IProjectCommands *Commands() { return nullptr; }
    // A project opened from a protocol: the protocol itself is shown as the
    // project's report.
    virtual void ReadProtocol(const QString &fileName) { Q_UNUSED(fileName); }
    // The window came to the front of the work area.
    virtual void Activated() {}
    // "Generovat výstup z šablony": the complete report generated anew and
    // its page shown.
    virtual void GenerateReport() {}
    // The project's template is now templateFile (the user chose another).
    virtual void TemplateChanged(const QString &templateFile) { Q_UNUSED(templateFile); }
    // A calculation runs or waits for its delay to pass.
    virtual bool Busy() const { return false; }
};
using TProjectPagesFactory = std::function<std::unique_ptr<IProjectPages>(T_MainVyp &)>;
void SetProjectPagesFactory(TProjectPagesFactory factory);

// The window of one open project, a child of the main window's work area.
// It owns the project document for its whole life and binds the project's
// information on the page "Stavba a objekty" to the section "\Objekt\".
class T_MainVyp : public QWidget, public ICloseQuery
{
    Q_OBJECT

public:
    // Page indexes of pcMain.
    enum { kStavba = 0, kUseky = 1, kMistnosti = 2, kVysledky = 3, kZprava = 4 };

    T_MainVyp(T_MainVelodan *main, std::unique_ptr<IProjectDocument> document, QWidget *parent = nullptr);
    ~T_MainVyp() override;

    IProjectDocument &Document() { return *m_doc; }
    QString FileName() const { return m_doc->FileName(); }
    void SetFileName(const QString &fileName);
    // The project has unsaved changes.
    bool rZmena() const { return m_doc->Zmena(); }

    // Reads the project into the window, writes the window into the project.
    void ReadData();
    void WriteData();
    // The page "Stavba a objekty" (the object's data, the building shown,
    // the template) written into "\Objekt\", as a save writes it.
    void WriteObjekt();
    // The window layout in "\Desktop\".
    void StoreDesktop(bool write);

    // Saves the project; a project whose file does not exist yet goes
    // through Save As unless it is the default-settings file or an autosave.
    void Save(bool autoSave);
    // False when nothing was written.
    bool SaveToFile(const QString &fileName, bool autoSave);
    QString AutoSaveFileName(const QString &fileName = QString()) const;

    // A compartment's short result, or its error wrapped to 30 characters.
    void ShowVysledek(bool ok, const QString &text);

    // The close question and clean-up; false when the window stays open.
    bool CanClose();
    bool QueryClose() override;
    void ForgetCloseAnswer() override { m_discard = false; }

    // The description editors take the style templates of the introduction
    // page or of the current template (by "Program"/"VolbaStylu"); their
    // texts stay and the project is not marked changed.
    void ApplyChangeStyle();

    // The project's report template, by its name in the main window's
    // template list ("\Objekt\"/"Template").
    QString TemplateName() const { return m_template; }
    // The window came to the front: the main window shows its template, the
    // pages bind the template editor to this project.
    void Activated();
    // The user chose another template while this window was in front.
    void UpdateSections(const QString &templateName);

    // What opening or the last change started has not ended yet: a
    // calculation runs or waits for its delay.
    bool Busy() const;

    int ActivePage() const;
    bool RunCommand(int command, QWidget *focused) { return m_pages && m_pages->RunCommand(command, focused); }
    IProjectCommands *Commands() const { return m_pages ? m_pages->Commands() : nullptr; }
    IProjectPages *Pages() const { return m_pages.get(); }
    void ReadProtocol(const QString &fileName)
    {
        if (m_pages)
            m_pages->ReadProtocol(fileName);
    }

    QTabWidget *pcMain;
    QTabWidget *pcStavba;
    QWidget *tsStavba, *tsUseky, *tsMistnosti, *tsVysledky, *tsZprava;
    QWidget *tsInfoStavba;
    QWidget *pnVysledky;
    QListWidget *VysledkyPR;
    QSplitter *spUseky;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildStavba();
    void markChanged();
    // The pages chosen at the last save, as far as they exist.
    void showStoredPages();

    T_MainVelodan *m_main;
    std::unique_ptr<IProjectDocument> m_doc;
    // Declared after the document: the pages go first.
    std::unique_ptr<IProjectPages> m_pages;
    int m_editOff = 0;
    bool m_closed = false;
    // "Ne" was answered to the close question: the changes go unsaved.
    bool m_discard = false;
    QString m_template;
};
