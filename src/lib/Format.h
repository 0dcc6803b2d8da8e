#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <initializer_list>

// One argument of Format. It keeps the kind the caller passed, because the
// conversions accept only their own kinds: an integer for %d, a float for %f.
class FormatArg
{
public:
    enum class Kind { Int, Int64, UInt64, Double, String, Char };

    FormatArg(int v) : m_kind(Kind::Int), m_int(v) {}
    FormatArg(long v) : m_kind(Kind::Int64), m_int(v) {}
    FormatArg(qint64 v) : m_kind(Kind::Int64), m_int(v) {}
    FormatArg(unsigned v) : m_kind(Kind::Int64), m_int(v) {}
    FormatArg(unsigned long v) : m_kind(Kind::UInt64), m_uint(v) {}
    FormatArg(quint64 v) : m_kind(Kind::UInt64), m_uint(v) {}
    FormatArg(double v) : m_kind(Kind::Double), m_double(v) {}
    FormatArg(const QString &v) : m_kind(Kind::String), m_string(v) {}
    FormatArg(const char *utf8) : m_kind(Kind::String), m_string(QString::fromUtf8(utf8)) {}
    FormatArg(QChar v) : m_kind(Kind::Char), m_string(v) {}
    FormatArg(char v) : m_kind(Kind::Char), m_string(QChar::fromLatin1(v)) {}
    // A Boolean is no number and no text for the formatter.
    FormatArg(bool) = delete;

    Kind kind() const { return m_kind; }
    bool isInteger() const { return m_kind == Kind::Int || m_kind == Kind::Int64 || m_kind == Kind::UInt64; }
    qint64 toInt64() const { return m_int; }
    quint64 toUInt64() const { return m_uint; }
    double toDouble() const { return m_double; }
    const QString &toString() const { return m_string; }

private:
    Kind m_kind;
    union {
        qint64 m_int = 0;
        quint64 m_uint;
        double m_double;
    };
    QString m_string;
};

// The run-time formatter of every number and text the user sees: %s %d %u %n
// %f %e %g %x with index ("%1:s"), "-", width, ".precision" and "*", decimal
// comma, thousands grouped with a no-break space. Floats are rounded half away
// from zero from their 18-digit decimal form. A bad format or an argument of
// the wrong kind raises EConvertError.
QString Format(const QString &fmt, const QList<FormatArg> &args);
QString Format(const QString &fmt, std::initializer_list<FormatArg> args);

// The general float text: up to `precision` significant digits, trailing zeros
// dropped, fixed notation while the decimal exponent of 0,d1d2… lies in
// -3..precision, else "1,5E-5". The data-file float text is this with 15.
QString FloatToStrGeneral(double value, int precision);
