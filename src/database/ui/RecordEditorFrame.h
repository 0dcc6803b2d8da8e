#pragma once

#include "HelpDialog.h"
#include "RecordEditorCore.h"
#include "RecordEditorStore.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QToolBar;
class QToolButton;
class TCustomIniFile;
class tLiteDataSet;

// The record editor's questions as the program's dialogs.
class tEditDBDialogPrompt : public tEditDBPrompt
{
public:
    explicit tEditDBDialogPrompt(QWidget *owner = nullptr) : fOwner(owner) {}
    tAnswer AskYesNoCancel(const QString &text, const QString &caption, tIcon icon) override;
    bool AskYesNo(const QString &text, const QString &caption, tIcon icon) override;
    void ShowMessage(const QString &text, const QString &caption, tIcon icon) override;
    bool InputQuery(const QString &caption, const QStringList &prompts, QStringList &values,
                    const std::function<bool(const QStringList &)> &accept = {}) override;
    bool EditType(QString &text, bool &uzaver, quint64 &mask) override;
    bool ChooseUses(QString &ids, bool uzaver) override;
    void OpenUrl(const QString &url) override;

private:
    QWidget *fOwner;
};

// The frame that edits one construction record: the field area in its
// user-adjustable layout, the long description as rich text, and the bars
// of the record, catalogue and movement commands.
class TfrEditDB : public QWidget
{
    Q_OBJECT
public:
    explicit TfrEditDB(Tdm &dm, QWidget *parent = nullptr);
    ~TfrEditDB() override;

    // Binds the frame to the edited dataset and the navigator; the prompt
    // (not owned) replaces the dialogs when given.
    void Init(tLiteDataSet *ds, tRecordNavigator *navigator, tEditDBPrompt *prompt = nullptr);
    // Shows the current record.
    void Edit();
    tEditDBCore &Core() { return *fCore; }

    // The reduced form of the pick run's dialog.
    void SetMini(bool mini);
    bool Mini() const { return fMini; }

    // Layout, pick lists and presets from and to the stores.
    void LoadConfig(TCustomIniFile *store, const QString &key);
    void SaveConfig(TCustomIniFile *store);
    tPickLists &PickLists() { return fPickLists; }
    tUsePresets &Presets() { return fPresets; }
    tFieldLayout &Layout() { return fLayout; }
    void ApplyLayout();
    // The field layout's commands.
    void CustomizeLayout();
    void SaveDefaultLayout();
    void LoadDefaultLayout();

    // The presets menu as it opens (entries enabled by the record's kind).
    QMenu *PresetsMenu();
    void AddPreset();
    void RemovePreset();
    // The pick-list commands on a combo box.
    void AddToPickList(QComboBox *box);
    void RemoveFromPickList(QComboBox *box);

    // Fields' controls, by the field they edit.
    QWidget *Control(const QString &field) const { return fControls.value(field); }
    QLabel *Caption(const QString &field) const { return fCaptions.value(field); }

    QWidget *pnFields;
    QComboBox *edNazev, *edTyp, *edVelikost, *edCisloCertifikatu, *edDruhKonstrukce, *edHoriciKapky, *edOdolnost,
        *edMezniStavy, *edReakceNaPozar, *edVyvinKoure, *edKabely, *edStresniPlast, *edPodlaha, *edVyrobce,
        *edKratkyPopis, *edPodklad, *edDlouhyPopis;
    QDateEdit *edPlatnostCertifikatu, *edZneplatneniCertifikatu;
    QLineEdit *edUrlCertifikatu, *edPoznamka, *edLzePouzitPro;
    QToolButton *btUrlCertifikatu, *btPresets, *btPouziti;
    QSpinBox *edIndexSireniPlamene;
    QCheckBox *cbJeMinOdolnost, *cbJeUzaver;
    QLabel *lbPopis;
    QTextEdit *reLP;
    QToolBar *barEdit, *barPopisy, *barPohyb;
    // What the record still lacks before "Hotovo" may save it.
    QLabel *lbMissing = nullptr;

    QAction *acOK, *acSave, *acSaveAndNew, *acCancelEdit, *acCancel, *acNew, *acNewCopy, *acDelete, *acPrev,
        *acNext;
    QAction *acNewVyrobce, *acEditVyrobce, *acDelVyrobce, *acWebVyrobce, *acNewPopis, *acEditPopis, *acDelPopis,
        *acNewLP, *acEditLP, *acSaveLP, *acDelLP;
    QAction *acBold, *acItalic, *acUnderline, *acStrikeOut;

signals:
    // The dialog should close with OK (after "Hotovo") or without.
    void closeRequested(bool ok);

public slots:
    void UpdateActions();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *addCombo(const QString &field, const QString &caption, const QString &hint, bool editable,
                        const QStringList &items = {});
    QLabel *addCaption(const QString &field, const QString &caption, QWidget *control);
    void buildFields();
    void buildActions();
    void showRecord();
    void fillLookup(QComboBox *box, tLiteDataSet *ds, const QString &shown);
    void selectLookup(QComboBox *box, const QVariant &id);
    void setComboText(QComboBox *box, const QString &text);
    void fieldEdited(const QString &field, const QString &text);
    void applyMezniMask();
    void captionClicked(const QString &field, const QPoint &at);
    void run(const std::function<void()> &command, bool redisplay = true);
    QString pickListName(QComboBox *box) const;

    Tdm &fDm;
    std::unique_ptr<tEditDBDialogPrompt> fOwnPrompt;
    std::unique_ptr<tEditDBCore> fCore;
    std::unique_ptr<tRecordNavigator> fOwnNavigator;
    tPickLists fPickLists;
    tUsePresets fPresets;
    tFieldLayout fLayout;
    QString fKeyID;
    TCustomIniFile *fIni = nullptr;
    QHash<QString, QWidget *> fControls;
    QHash<QString, QLabel *> fCaptions;
    QHash<QString, QWidget *> fRows;
    QGridLayout *fGrid = nullptr;
    QMenu *fPresetsMenu = nullptr;
    bool fUpdating = false;
    bool fMini = false;
};

// The dialog "Zadání požárních vlastností materiálu" around the frame.
class T_EditRec : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_EditRec(Tdm &dm, QWidget *parent = nullptr, const QString &keyID = QString());
    ~T_EditRec() override;

    // Runs the dialog on the dataset's current record; true when it closed
    // with OK and the record was saved.
    bool EditRecord(tLiteDataSet *ds, tRecordNavigator *navigator, tEditDBPrompt *prompt = nullptr);
    // Binds without running (tests, the driver).
    void Bind(tLiteDataSet *ds, tRecordNavigator *navigator, tEditDBPrompt *prompt = nullptr);
    TfrEditDB *Frame() const { return fFrame; }
    QString KeyID() const { return fKeyID; }

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

    TfrEditDB *fFrame;
    QString fKeyID;
    bool fClosingOk = false;
};

// The compact dialog of a pick run.
class T_EditRecMini : public T_EditRec
{
    Q_OBJECT
public:
    explicit T_EditRecMini(Tdm &dm, QWidget *parent = nullptr);
    QPushButton *btOK, *btStorno;
};

enum class tEditRecKind { Full, Mini };

// The three entries of the database window. Each raises the module's edit
// counter while the dialog is open, so a timed synchronisation waits.
bool EditDBRecord(Tdm &dm, tLiteDataSet *ds, tRecordNavigator *navigator, tEditRecKind kind,
                  QWidget *parent = nullptr);
bool NewDBRecord(Tdm &dm, tLiteDataSet *ds, tRecordNavigator *navigator, tEditRecKind kind,
                 QWidget *parent = nullptr);
bool CopyDBRecord(Tdm &dm, tLiteDataSet *ds, tRecordNavigator *navigator, tEditRecKind kind,
                  QWidget *parent = nullptr);

// Gives the database window its record editor (new, edit, copy): the full
// editor, or the compact one during a pick run, moving through the rows in the
// order the window's grid shows them. The window's entries install it when no
// other editor was set.
void InstallRecordEditor();
