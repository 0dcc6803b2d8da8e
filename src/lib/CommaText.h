#pragma once

#include <QString>
#include <QStringList>

// The one-line list encoding of project files and settings: items joined with
// ","; an item holding a double quote, a comma or a character from code 1 to
// the blank is quoted with inner quotes doubled; one empty item is "".
QString CommaTextOf(const QStringList &items);

// Read back: leading blanks and controls are skipped, a quoted item runs to its
// closing quote (a doubled quote stands for one), an unquoted item ends at a
// comma, a blank or a control character, and a comma that ends the text adds
// an empty item. A NUL character ends the text.
QStringList ParseCommaText(const QString &text);
