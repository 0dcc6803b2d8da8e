/*
 * Turns a failed database call into a Czech sentence chosen by SQLite's result code. SqlErrorText
 * takes the raw words from SqlErrorDetail, returns a trigger's own message unchanged and unlogged,
 * and maps everything else through a switch. The chosen sentence and the raw words are then logged
 * together under velodan.sql. No state is kept between calls.
 */
#include "SqlErrors.h"

#include <QLoggingCategory>
#include <QSqlError>

namespace {

Q_LOGGING_CATEGORY(lcSql, "velodan.sql")

} // namespace

QString SqlErrorDetail(const QSqlError &error)
{
    // text() joins the driver's and the database's words, so when the latter are empty it leaves
    // the driver's alone.
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

QString SqlErrorText(const QSqlError &error)
{
    const QString detail = SqlErrorDetail(error);
    bool known = false;
    // The native code is a string; when it is empty or no number, known becomes false and the
    // switch below gets -1, which ends in default.
    const int code = error.nativeErrorCode().toInt(&known);
    // RAISE() in one of our triggers (SQLITE_CONSTRAINT_TRIGGER where the
    // driver gives extended codes; SQLite's own constraint texts all say
    // "constraint failed").
    if (known && (code == 1811 || ((code & 0xff) == 19 && !detail.contains(QLatin1String("constraint failed")))))
        return detail;
    QString czech;
    // The low byte of an extended code is its primary code: 2067 & 0xff is 19, so a broken UNIQUE
    // rule gets the general constraint sentence.
    switch (known ? code & 0xff : -1) {
    case 1: czech = QStringLiteral("Příkaz databáze je chybný nebo se odkazuje na neexistující tabulku či sloupec."); break;
    case 5:
    case 6: czech = QStringLiteral("Databázi právě používá jiný program nebo úloha; zkuste to prosím znovu."); break;
    case 8: czech = QStringLiteral("Do databáze nelze zapisovat (soubor je jen pro čtení)."); break;
    case 10: czech = QStringLiteral("Při čtení nebo zápisu souboru databáze došlo k chybě disku."); break;
    case 11: czech = QStringLiteral("Soubor databáze je poškozený."); break;
    case 13: czech = QStringLiteral("Na disku není pro databázi dost místa."); break;
    case 14: czech = QStringLiteral("Soubor databáze nelze otevřít."); break;
    case 19:
        czech = QStringLiteral("Záznam porušuje pravidla databáze (stejný záznam už existuje nebo chybí povinná hodnota).");
        break;
    case 20: czech = QStringLiteral("Hodnota neodpovídá typu sloupce."); break;
    // The connection refused to compile a recursive query of the file's
    // own views or triggers, which could run without end.
    case 23:
        czech = QStringLiteral("Databáze obsahuje pohled nebo spouštěč s rekurzivním dotazem, který může běžet bez konce; "
                               "tento program takové dotazy nevytváří. Použijte databázi vytvořenou programem nebo její zálohu.");
        break;
    case 26: czech = QStringLiteral("Soubor není databáze."); break;
    default: czech = QStringLiteral("Chyba databáze."); break;
    }
    // An error without any words is not logged, but the user still gets the sentence.
    if (!detail.isEmpty())
        qCWarning(lcSql).noquote() << czech << "SQLite:" << detail;
    return czech;
}
