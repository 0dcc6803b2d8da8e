#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class Tdm;
class tLiteDataSet;

// Work of the database window on the database as a whole and on chosen
// construction rows, kept apart from the widgets. Values are bound.
namespace DbMaintenance {

// Sets Aktivni = 0 on the constructions with these keys, triggers off.
void HideKonstrukce(Tdm &db, const QVariantList &ids);
// Sets Aktivni = 0 on the author, triggers off.
void HideZdroj(Tdm &db, int zdroj);

// Whether the installation publishes its changes ("UserConfig"/"Comunity" below 2).
bool PublishingOn();

// The outcome of deleting chosen constructions.
struct tDeleteResult
{
    int deleted = 0;
    // Rows of authors that are read-only here: when there is any, nothing is deleted.
    int refused = 0;
};
// Deletes the constructions unless one of them belongs to a read-only
// author. The deletion is recorded for the server only while publishing is on.
tDeleteResult DeleteKonstrukce(Tdm &db, const QVariantList &ids);

// Deletes the long descriptions that no construction uses, never row 1 and
// only rows of authors this installation may edit; returns how many went.
int DeleteUnusedPopisy(Tdm &db);

// Gives new GUIDs to the shown rows of the dataset whose author, as text, is
// `zdroj` and may be edited here; returns how many rows changed.
int AssignNewGuids(Tdm &db, tLiteDataSet &konstrukce, const QString &zdroj);

// The answer line of the author information and the whole message.
QString MuzeUpravovat(int status, bool jsemCert);
QString AutorInfoText(const QString &name, const QString &email, const QString &phone, int status,
                      bool jsemCert);

// Copies a file over another (not onto itself, in any letter case); false
// when nothing was copied.
bool CopyDatabaseFile(const QString &from, const QString &to);

// Makes "<db without extension>.ZIP" holding "<name>.db3", a copy of the
// database; the copy is removed again. Empty text when it failed (the error
// in *error).
QString MakeSendArchive(const QString &dbFile, QString *error = nullptr);
// Removes the file when the program ends (the mail client reads an
// attachment long after it was handed over).
void RemoveAtExit(const QString &path);
// The argument vector of xdg-email for the message with the attachment.
QStringList MailArguments(const QString &recipient, const QString &name, const QString &subject,
                          const QString &body, const QString &attachment);

} // namespace DbMaintenance
