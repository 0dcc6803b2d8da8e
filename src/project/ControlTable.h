#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One control of a calculation window as its table describes it. The name is
// the control's object name and the key under which the items store its value.
struct ControlSpec
{
    QString name;
    // page-set, page, panel, row, group, scroll, text, int, float, check, radio,
    // radiogroup, combo, label, list, button, result
    QString kind;
    // The name of the control it sits in; empty for the window itself.
    QString container;
    QString caption;
    // Labels shown before the control, outermost first (a group caption,
    // then the label itself).
    QStringList labels;
    QStringList items;
    // The columns a radio group sets its buttons in.
    int columns = 1;
    // The value the control has in the form: a number's text, "1"/"0" for a
    // check box or radio button, an index for a radio group or combo.
    QString def;
    int decimals = -1;
    double step = 0;
    // The range check of a numeric input: MinEq, Min, MinEqMaxEq, … (the
    // TEditN check types) with its limits; the message is the hint's part
    // after "|".
    QString check;
    std::optional<double> min, max;
    QString hint;
    int tag = 0;
    bool readOnly = false;
    bool hidden = false;
    // The button beside a numeric input.
    bool button = false;
    // The table file the control comes from (for the messages).
    QString source;
    // The C++ behaviour attached by name; empty for none: the change or
    // click, the range check of a numeric input, the button beside it.
    QString handler;
    QString checkHandler;
    QString buttonHandler;

    QStringList allHandlers() const;
};

// The controls of one window in the order they are built (a container before
// what it holds).
struct ControlTable
{
    QString window;
    QString base;
    // The tables of the window's pages, read into it in this order.
    QStringList includes;
    QList<ControlSpec> controls;

    int indexOf(const QString &name) const;
    const ControlSpec *find(const QString &name) const;
    // Every handler name the table uses, once each.
    QStringList handlers() const;
};

// Reads a table from its JSON text. Raises Exception with a Czech message
// naming the source for text that is no table.
ControlTable ParseControlTable(const QByteArray &json, const QString &source);

// Reads the tables Table includes (each by its name through Read, which
// gives its JSON text) and appends their controls behind Table's own. An
// included table names the same window; it may include no further table.
// Raises Exception for a missing or wrong page table.
void ResolveIncludes(ControlTable &table, const std::function<QByteArray(const QString &)> &read);

// The table Overlay applied to Base: a control of an existing name takes the
// fields the overlay gives; a new name is added (after its container's last
// control). The result is named after the overlay.
ControlTable ApplyOverlay(const ControlTable &base, const ControlTable &overlay, const QByteArray &overlayJson);

// What is wrong with a table: duplicate names, unknown kinds, containers that
// are not declared before their controls, handlers that hasHandler does not
// know. Empty when the table can be built.
QStringList CheckControlTable(const ControlTable &table,
                              const std::function<bool(const QString &)> &hasHandler);

// The window tables shipped as resources (":/vypocet/<name>.json"); the
// overlay is applied when given. Raises Exception for a missing resource.
ControlTable LoadControlTable(const QString &name, const QString &overlay = QString());
