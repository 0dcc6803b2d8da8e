#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Base of the program's own exceptions; the message is the Czech text the user sees.
class Exception : public std::exception
{
public:
    explicit Exception(const QString &message)
        : m_message(message), m_utf8(message.toUtf8()) {}

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The silent abort: ends an operation without a message (a user's cancel, and
// the carrier of a calculation error that the item stores as its error text).
class EAbort : public Exception
{
public:
    using Exception::Exception;
};

// A text that is not the number, date or format argument it should be.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};
