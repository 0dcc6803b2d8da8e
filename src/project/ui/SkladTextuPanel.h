#pragma once

#include <QListWidget>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
#include "RichEditor.h"
class tSkladTextu;

// The list of the text store: drags a text's name out, takes a drop of the
// focused editor's selection.
class TSkladList : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    static constexpr const char *kMime = "application/x-velodan-sklad";
    // A drop of the editor's selection on an item (its name) or elsewhere (empty).
    std::function<void(const QString &name)> onDrop;
    // The editor whose selection may be dropped here.
    std::function<TRichEditor *()> editor;

protected:
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool fromEditor(const QDropEvent *event) const;
};

// The text store of the project window for the focused description editor:
// the names of its texts with delete and rename, the hint preview, drag into
// editors and drop of an editor's selection back.
class TSkladTextuPanel : public QWidget
{
    Q_OBJECT
public:
    TSkladTextuPanel(tSkladTextu &sklad, QWidget *parent = nullptr);

    // The editor that has the focus (null: none, the list is empty).
    void SetEditor(TRichEditor *editor);
    TRichEditor *Editor() const { return fEditor; }
    QString Klic() const { return fKlic; }
    void Obnov();
    // The focused control is no description editor: the list is empty, but
    // a drop still stores under the key of the editor bound last.
    void SkladOff();

    void Prejmenuj();
    void Smaz();
    // Stores the editor's selection under a name: onName is the item dropped
    // on (overwrite question), empty asks for a new name.
    void UlozVyber(const QString &onName);
    // Inserts the stored text at the editor's cursor (a drop from the list).
    bool VlozDoEditoru(TRichEditor *editor, const QString &name, int breaks);
    QString HintTextu(const QString &name);

    // The dialogs; tests put in their own answers.
    std::function<bool(const QString &caption, const QString &prompt, QString &value)> Input;
    std::function<int(const QString &caption, const QString &text, unsigned style)> Ask;

    TSkladList *grSkladObjektu;
    QToolButton *btSmazat, *btPrejmenovat;
    QLabel *lbNadpis;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    tSkladTextu &fSklad;
    QPointer<TRichEditor> fEditor;
    QString fKlic;
    bool fOff = false;
    QString fHintName, fHintKlic, fHint;
};

// Registers the description editors of a form (the form itself when it is
// one): each rich-text editor (tag 0) binds the store on focus and takes
// drops of stored texts. An editor registered before is left as it is.
void InitEditPro(QWidget *form, TSkladTextuPanel *panel);
// The dynamic property that marks a registered editor.
inline constexpr const char *kEditProRegistered = "EditProRegistered";
