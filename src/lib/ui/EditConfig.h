#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class QTabWidget;
class QTreeWidget;
class TKorConfig;

// Chooses a folder: caption and start folder in, the chosen folder out (empty
// when the user cancelled). The folder dialog by default; tests replace it.
using TFolderPicker = std::function<QString(const QString &caption, const QString &start)>;
void SetFolderPicker(TFolderPicker picker);

// The dialog "Konfigurace": one tab per settings list, one row per declared
// item with an editor chosen from the item's declaration. OK writes the
// edited values back through the lists; Storno writes nothing.
class T_Config : public QDialog
{
    Q_OBJECT

public:
    explicit T_Config(QWidget *parent = nullptr);
    ~T_Config() override;

    // Builds a tab per list, shows the dialog modally and on OK stores the
    // values. True for OK. An item of a kind no editor exists for stops the
    // building with "Chyba v typu proměnné (…)!".
    bool RunConfig(const QList<TKorConfig *> &aCfg);

    // Editing functions a caller may give to a folder item: a folder picker
    // captioned "Vyberte složku" starting at Value; true with the chosen folder.
    static bool ReadPath(QVariant &Value);
    // As ReadPath, with Value relative to the program's folder on both ways.
    static bool ReadRelativePath(QVariant &Value);

    // Runs the editing function of the row whose editor holds Sender.
    void EditPropertiesButtonClick(QObject *Sender);
    void SetToForeground();

    // The tab grids as built, for the caller's notification and for tests.
    QTabWidget *PageControl() const { return m_pages; }
    QTreeWidget *Grid(int index) const;
    // The editor of an item; null for unknown items and group rows.
    QWidget *Editor(const TKorConfig *config, const QString &section, const QString &ident) const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Row;
    struct GridOfList;

    void build(const QList<TKorConfig *> &configs);
    void buildGrid(GridOfList &grid);
    QWidget *createEditor(GridOfList &grid, Row &row);
    void storeValues();
    void storeGrid(GridOfList &grid);
    Row *rowOfEditor(QObject *sender);
    void focusNextRow(QWidget *focus);
    // The width the widest page needs to show every caption and value whole.
    int neededTreeWidth() const;

    QTabWidget *m_pages;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    std::vector<std::unique_ptr<GridOfList>> m_grids;
};

// Creates the dialog, calls Notify(false, dialog) before and Notify(true,
// dialog) after it ran (also when it failed), runs it on the given lists (a
// null list is left out) and returns true for OK.
using TConfigNotify = std::function<void(bool done, T_Config *dialog)>;
bool RunConfigDialog(TKorConfig *Config1, TKorConfig *Config2, const TConfigNotify &Notify = {});
