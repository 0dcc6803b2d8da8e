/*
 * Lets model code work on a QListWidget through the IListBox interface, without knowing the
 * widget. The window hooks its reactions into two optional callbacks, which the model triggers
 * through Click and AfterDelete.
 */
#pragma once

#include "items/ModelContext.h"

#include <QPointer>
#include <functional>

#include <QListWidget>

// A list widget as the model's editable list box: the lines are the items'
// visible names, each line's object the item (kept beside the line).
class TListBoxAdapter : public IListBox
{
public:
    TListBoxAdapter(QListWidget *box, int tag, const QString &newItemName);

    int Count() const override;
    QString Text(int i) const override;
    void SetText(int i, const QString &text) override;
    tPol *Object(int i) const override;
    void SetObject(int i, tPol *obj) override;
    int Add(const QString &text, tPol *obj = nullptr) override;
    void Delete(int i) override;
    void Assign(const tLines &lines) override;
    tLines Lines() const override;
    int ItemIndex() const override;
    void SetItemIndex(int i) override;
    int IndexOfText(const QString &text) const override;
    QString NewItemName() const override { return m_newItemName; }
    int Tag() const override { return m_tag; }
    void Click() override { if (OnClick) OnClick(); }
    void AfterDelete() override { if (OnAfterDelete) OnAfterDelete(); }
    tSeznam *MySeznam() const override { return m_seznam; }
    void SetMySeznam(tSeznam *s) override { m_seznam = s; }

    QListWidget *Box() const { return m_box; }
    std::function<void()> OnClick, OnAfterDelete;

private:
    // Becomes null when the widget is destroyed; from then on reads give 0, empty, null or -1 and
    // writes do nothing.
    QPointer<QListWidget> m_box;
    int m_tag;
    QString m_newItemName;
    // Only remembered for the model; the adapter neither uses nor deletes it.
    tSeznam *m_seznam = nullptr;
};
