#pragma once

#include "RichDocument.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class Tdm;
class tLiteDataSet;

// What the record editor asks of the user. The editor window shows real
// dialogs; tests answer from a script.
class tEditDBPrompt
{
public:
    enum tIcon { Question, Warning, Error, Information };
    enum tAnswer { Yes, No, Cancel };
    virtual ~tEditDBPrompt() = default;

    // Yes, No or Cancel, Cancel preselected.
    virtual tAnswer AskYesNoCancel(const QString &text, const QString &caption, tIcon icon) = 0;
    // Yes or No, No preselected; true on Yes.
    virtual bool AskYesNo(const QString &text, const QString &caption, tIcon icon) = 0;
    virtual void ShowMessage(const QString &text, const QString &caption, tIcon icon) = 0;
    // An input box of one or more lines, preset with Values; false when
    // cancelled. Accept, when given, may refuse the values: the box then
    // stays open without a message.
    virtual bool InputQuery(const QString &caption, const QStringList &prompts, QStringList &values,
                            const std::function<bool(const QStringList &)> &accept = {}) = 0;
    // The construction type dialog; false when cancelled.
    virtual bool EditType(QString &text, bool &uzaver, quint64 &mask) = 0;
    // The selection of use-table rows (several, closures or not); false when cancelled.
    virtual bool ChooseUses(QString &ids, bool uzaver) = 0;
    // Opens an address or a file with the desktop.
    virtual void OpenUrl(const QString &url) = 0;
};

// How the editor moves between records: the database window's grid, or any
// dataset the records are browsed in.
class tRecordNavigator
{
public:
    virtual ~tRecordNavigator() = default;
    virtual bool IsFirst() const = 0;
    virtual bool IsLast() const = 0;
    virtual void Prior() = 0;
    virtual void Next() = 0;
};

// Moves through the visible rows of a dataset.
class tDataSetNavigator : public tRecordNavigator
{
public:
    explicit tDataSetNavigator(tLiteDataSet *ds) : fDS(ds) {}
    bool IsFirst() const override;
    bool IsLast() const override;
    void Prior() override;
    void Next() override;

private:
    tLiteDataSet *fDS;
};

// The logic of the construction record editor on one row of an editing
// dataset of Konstrukce: the save and closure rules, the automatic long
// description, the pending-edit questions, the commands of the record and
// of the catalogues it refers to. The window only shows it.
class tEditDBCore
{
public:
    tEditDBCore(Tdm &dm, tLiteDataSet *ds, tEditDBPrompt &prompt);

    void SetNavigator(tRecordNavigator *navigator) { fNavigator = navigator; }
    tRecordNavigator *Navigator() const { return fNavigator; }
    tLiteDataSet *DataSet() const { return fDS; }
    tEditDBPrompt &Prompt() const { return fPrompt; }
    // The long description being edited.
    RichDocument &Document() { return fDocument; }

    // --- Display ------------------------------------------------------------
    // Prepares the display of the current record: its long description and
    // whether it may be changed.
    void Edit();
    void LoadLongDescription();
    QVariant Value(const QString &field) const;
    QString Text(const QString &field) const;
    // The use set as the comma list of table-item IDs.
    QString UseText() const;
    bool HasRecord() const;
    // The record belongs to an author this installation may not change.
    bool ReadOnly() const { return fReadOnly; }
    // The long description cannot be changed here: its author is protected,
    // or its text was written in a form this program cannot read (it is then
    // kept as it is).
    bool LPReadOnly() const { return fLPReadOnly; }
    bool LPUnreadable() const { return fDocument.isUnreadable(); }
    bool LPChanged() const { return fLPChanged; }
    void SetLPChanged(bool changed) { fLPChanged = changed && !fLPReadOnly; }
    bool Uzaver() const;

    // --- State ----------------------------------------------------------------
    bool Editing() const;
    bool InEdit() const { return Editing() || fLPChanged; }
    bool CanSave() const;
    bool RunRefresh() const { return fRunRefresh; }

    // --- Saving ---------------------------------------------------------------
    // Saves the long description when changed, then posts the record. False
    // when the record could not be posted (the error is shown) or the
    // description text is still unsaved (the reason is shown).
    bool Save();
    bool SaveLP();
    void Cancel();
    // The pending-edit question before a command; false ends the command.
    bool CheckEdit(bool runCancel);
    // May the dialog close (with OK or not)?
    bool CanClose(bool withOk);

    // --- Record commands ---------------------------------------------------------
    bool SaveAndNew();
    bool NewRecord();
    bool NewCopy();
    // Appends a copy of the current record owned by this installation.
    void CopyCurrent();
    bool DeleteRecord();
    bool CanDelete() const;
    bool CanPrior() const;
    bool CanNext() const;
    bool Prior();
    bool Next();

    // --- Field rules -------------------------------------------------------------
    // Sets a field, putting the record into edit state when the value changes.
    void SetField(const QString &field, const QVariant &value);
    // A box was left with this text (empty texts of some boxes become NULL).
    void LeaveField(const QString &field, const QString &text);
    // Leaving the name or the type box: the automatic long description.
    void LeaveName();
    // A construction type was chosen: its closure flag and use set are taken.
    void ChooseType(qint64 id);
    // The closure box changed: uses and limit states are cleared.
    void SetUzaver(bool on);
    // The use box's own selection dialog.
    void ChooseUses();
    // The use box's text changed (typed, or a preset chosen).
    void SetUseText(const QString &text);
    // A long description was chosen in its lookup.
    void ChooseLongDescription(qint64 id);

    // --- Catalogues ------------------------------------------------------------------
    void NewVyrobce();
    void EditVyrobce();
    void DelVyrobce();
    void WebVyrobce();
    void NewTyp();
    void EditTyp();
    void DelTyp();
    // Asks for a name and creates a long description with that text; the
    // new row's ID, or an invalid value when the user cancelled.
    QVariant NewLP(const QByteArray *packed);
    void AddLP();
    void RenameLP();
    void DelLP();
    void OpenCertificate();

    qint64 RefOf(const QString &field) const;

private:
    void ensureEdit();
    bool isProtected(const QString &table, qint64 id);
    QVariant findId(tLiteDataSet *ds, const QString &field, const QString &value) const;
    bool nameExists(tLiteDataSet *ds, const QString &field, const QString &value, qint64 exceptId = 0) const;
    void afterCatalogueDelete(const QString &field, qint64 id);
    // Refuses, with the message and the count, deleting a catalogue row that
    // constructions other than the edited one still use.
    bool usedElsewhere(const QString &field, qint64 id, const QString &message, const QString &name);
    QString writeError(const std::exception &e) const;

    Tdm &fDm;
    tLiteDataSet *fDS;
    tEditDBPrompt &fPrompt;
    tRecordNavigator *fNavigator = nullptr;
    RichDocument fDocument;
    bool fReadOnly = false;
    bool fLPReadOnly = false;
    bool fLPChanged = false;
    bool fRunRefresh = false;
    QString fLPError;
};
