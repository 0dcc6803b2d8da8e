#pragma once

#include <QString>

class QSqlError;

// What a failed SQLite call means, in Czech for the user, with SQLite's own
// English words after it in parentheses for whoever helps him. A message a
// trigger raises is ours and already Czech: it stays as it is.
QString SqlErrorText(const QSqlError &error);
