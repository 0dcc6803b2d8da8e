/*
 * Builds an XML string piece by piece, with a stack of the names of the elements still open. A
 * start tag stays unfinished after el so that attr can add to it; text, raw and a nested el write
 * its closing bracket first. Attributes must therefore come straight after el, before any content.
 * Ending an element pops its name, and result ends whatever is still open.
 */
#pragma once

#include <QString>
#include <QStringList>

// A small writer of well-formed XML for the office formats: attributes and
// text are escaped, and characters XML cannot carry are left out.
class XmlOut
{
public:
    XmlOut &el(const QString &name)
    {
        closeStart();
        m_out += u'<' + name;
        m_stack.append(name);
        m_startOpen = true;
        return *this;
    }
    XmlOut &attr(const QString &name, const QString &value)
    {
        m_out += u' ' + name + QStringLiteral("=\"") + escape(value, true) + u'"';
        return *this;
    }
    XmlOut &attr(const QString &name, long long value) { return attr(name, QString::number(value)); }
    XmlOut &text(const QString &t)
    {
        closeStart();
        m_out += escape(t, false);
        return *this;
    }
    // Inserts XML made by another writer.
    XmlOut &raw(const QString &xml)
    {
        closeStart();
        m_out += xml;
        return *this;
    }
    XmlOut &end()
    {
        // Needs an open element, as takeLast must not meet an empty stack. A start tag still
        // unfinished means nothing was written inside: el("a").end() gives <a/>, while
        // el("a").text("x").end() gives <a>x</a>.
        const QString name = m_stack.takeLast();
        if (m_startOpen) {
            m_out += QStringLiteral("/>");
            m_startOpen = false;
        } else {
            m_out += QStringLiteral("</") + name + u'>';
        }
        return *this;
    }
    // An element with attributes only.
    XmlOut &empty(const QString &name) { return el(name); }

    QString result()
    {
        // Ends the elements innermost first and changes the writer itself, so an element added
        // afterwards would stand beside the root.
        while (!m_stack.isEmpty())
            end();
        return m_out;
    }
    QByteArray document()
    {
        return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n")
            + result().toUtf8();
    }

    static QString escape(const QString &t, bool attribute)
    {
        QString o;
        o.reserve(t.size());
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t[i];
            const char16_t u = c.unicode();
            // A valid pair is copied whole here, because the test below drops lone surrogates and
            // would drop both halves.
            if (c.isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
                o += c;
                o += t[++i];
                continue;
            }
            if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
                continue;
            if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
                continue;
            switch (u) {
            case u'&': o += QStringLiteral("&amp;"); break;
            case u'<': o += QStringLiteral("&lt;"); break;
            case u'>': o += QStringLiteral("&gt;"); break;
            case u'"': o += attribute ? QStringLiteral("&quot;") : QStringLiteral("\""); break;
            // XML parsers turn a raw tab or line break in an attribute into a space; a character
            // reference survives. A raw carriage return would become a line feed in text as well,
            // so it is escaped in both.
            case u'\t': o += attribute ? QStringLiteral("&#9;") : QStringLiteral("\t"); break;
            case u'\n': o += attribute ? QStringLiteral("&#10;") : QStringLiteral("\n"); break;
            case u'\r': o += QStringLiteral("&#13;"); break;
            default: o += c;
            }
        }
        return o;
    }

private:
    void closeStart()
    {
        if (m_startOpen) {
            m_out += u'>';
            m_startOpen = false;
        }
    }
    QString m_out;
    QStringList m_stack;
    bool m_startOpen = false;
};
