#pragma once

#include "ControlTable.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

// The behaviour of a window's controls, attached by the names its table uses.
class HandlerRegistry
{
public:
    using tHandler = std::function<void(QWidget *sender)>;
    // A range check: the edit, whether its built-in check passed, the message
    // and limit it may set, and whether the message shows.
    using tCheck = std::function<void(QWidget *sender, bool ok, QString &msg, bool &showMsg, double &minMax)>;

    void add(const QString &name, tHandler h) { m_handlers.insert(name, std::move(h)); }
    void addCheck(const QString &name, tCheck h) { m_checks.insert(name, std::move(h)); }
    bool contains(const QString &name) const { return m_handlers.contains(name) || m_checks.contains(name); }
    tHandler handler(const QString &name) const { return m_handlers.value(name); }
    tCheck check(const QString &name) const { return m_checks.value(name); }

private:
    QHash<QString, tHandler> m_handlers;
    QHash<QString, tCheck> m_checks;
};

// Builds the controls of Table inside Root: every control gets its name as
// object name, its tag (the dynamic property the binding reads), caption,
// items, default, precision, range check and hint; numeric inputs are TEditN,
// radio groups TRadioGroup, lists TJustListBox. Each control's handlers are
// connected from Registry. A table with an error (a missing handler, a
// duplicate name, an unknown container) raises Exception listing them all,
// and nothing is built.
class ControlBuilder
{
public:
    ControlBuilder(const ControlTable &table, const HandlerRegistry &registry);

    void build(QWidget *root);

    QWidget *control(const QString &name) const { return m_controls.value(name); }
    template<class T> T *get(const QString &name) const { return qobject_cast<T *>(control(name)); }
    const QHash<QString, QPointer<QWidget>> &controls() const { return m_controls; }

private:
    QWidget *make(const ControlSpec &s, QWidget *parent);
    void place(const ControlSpec &s, QWidget *w, QWidget *container);
    void connectHandlers(const ControlSpec &s, QWidget *w);

    const ControlTable &m_table;
    const HandlerRegistry &m_registry;
    QHash<QString, QPointer<QWidget>> m_controls;
};
