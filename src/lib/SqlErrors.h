#pragma once

#include <QString>

class QSqlError;

// What a failed SQLite call means, in Czech for the user. SQLite's own
// (English) words are not part of it: they go to the program's log
// (SqlErrorDetail, and the warning this writes) for whoever helps him. A
// message a trigger raises is ours and already Czech: it stays as it is.
QString SqlErrorText(const QSqlError &error);
// SQLite's own words of the error, for logs.
QString SqlErrorDetail(const QSqlError &error);
