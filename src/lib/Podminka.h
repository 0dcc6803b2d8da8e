#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The conditions of report templates: Pascal expressions over the values of
// the current record. Templates arrive by e-mail, so this evaluator only
// computes: no statements, no calls besides a few string functions, no access
// to anything but the values the caller hands over for the names it is asked.

struct tHodnota
{
    enum Typ { tyInteger, tyExtended, tyBoolean, tyString, tySet };

    Typ typ = tyInteger;
    qint64 i = 0;
    double f = 0;
    bool b = false;
    QString s;
    // A set: closed ranges of ordinal values (lo, hi).
    QList<QPair<qint64, qint64>> rozsahy;

    static tHodnota Integer(qint64 v) { tHodnota h; h.typ = tyInteger; h.i = v; return h; }
    static tHodnota Extended(double v) { tHodnota h; h.typ = tyExtended; h.f = v; return h; }
    static tHodnota Boolean(bool v) { tHodnota h; h.typ = tyBoolean; h.b = v; return h; }
    static tHodnota String(const QString &v) { tHodnota h; h.typ = tyString; h.s = v; return h; }
};

// An error of a condition; the message is the Czech text shown to the user.
class EPodminka
{
public:
    explicit EPodminka(QString message) : m_message(std::move(message)) {}
    const QString &Message() const { return m_message; }

private:
    QString m_message;
};

class tPodminka
{
public:
    // Answers the value of an identifier; false when the name is unknown.
    using Lookup = std::function<bool(const QString &name, tHodnota &value)>;

    // Evaluates the expression. Every identifier is resolved before anything
    // is computed, as a compiler would: an unknown one fails the whole
    // condition even where evaluation would never reach it. Raises EPodminka.
    static tHodnota Evaluate(const QString &expression, const Lookup &lookup);
    // The expression converted to a Boolean: a Boolean as it is, a number
    // true when not zero; other types raise EPodminka.
    static bool EvaluateBool(const QString &expression, const Lookup &lookup);
    // The identifiers that the expression names (functions and key words
    // left out), each once, in the order they first occur. Raises EPodminka
    // on a syntax error.
    static QStringList Identifiers(const QString &expression);
};
