#pragma once

#include "EditInterfaces.h"
#include "RichDocument.h"
#include "TemplateFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

// The file side of the template editor without its window: the options the
// program sets, the recent-files list, loading and saving by format, the
// styles and page configuration kept in the settings.

struct tEditorOptions
{
    QString MainExt = QStringLiteral("vdt");
    QString MainFilter = QStringLiteral("Velodan Templates (*.vdt)|*.vdt;*.vdp;*.vdi");
    QString MainTitle = QStringLiteral("Šablony Velodan");
    QString StylesFilter = QStringLiteral("Velodan styles (*.vds)|*.vds");
    QString StylesExt = QStringLiteral("vds");
    bool HideSections = false;

    // Applies "Key=Value" lines; keys not given keep their values, except
    // "HideSections", which only the value 1 turns on.
    void Apply(const QStringList &options);
    // The native format's filter as a file dialog wants it.
    QString DialogFilter() const;
};

// The options the program gives the template editor: its native format's
// filter, extension and title and those of style files.
QStringList ProgramEditorOptions();

// One entry of the recent-files list.
struct tRecentFile
{
    TemplateFileFormat format = TemplateFileFormat::Native;
    QString fileName;
};

// "%d\t%s" lines; malformed lines are skipped.
QList<tRecentFile> ParseRecentFiles(const QString &text);
QString FormatRecentFiles(const QList<tRecentFile> &files);
// The caption of a recent file: the whole name up to 40 characters, else the
// drive (or the root), "…" of the folder path and the name, 42 characters.
QString RecentCaption(const QString &fileName);
// Puts a file at the top of the list (once), keeping at most `max`.
void AddRecentFile(QList<tRecentFile> &files, const tRecentFile &file, int max = 10);

// The tab image: 0 new, 1 native, 2 RTF, 3 text, 0 others; plus 4 while modified.
int TabImage(bool isNew, TemplateFileFormat format, bool modified);

enum class tLoadResult { Ok, Unreadable, Failed };

// Loads a file in the format of its extension. A native stream the program
// cannot decode (one of the old program) is kept byte for byte and gives
// Unreadable: the document must then be shown read-only.
tLoadResult LoadTemplateFile(RichDocument &doc, const QString &fileName, const tEditorOptions &options,
                             QString *error = nullptr);

// The message shown for a document the program cannot decode.
QString UnreadableMessage(const QString &fileName);

enum class tSaveResult { Saved, Refused, Failed };

// Saves as the template editor does: the data source must agree
// (FillDataProperty; a refusal writes nothing and says nothing), the previous
// file goes into the history first, the file is written whole or not at all,
// and the data source hears of the save. A document that could not be
// decoded is only ever written back byte for byte.
tSaveResult SaveTemplateFile(RichDocument &doc, const QString &fileName, const tEditorOptions &options,
                             IDataSource *source, QString *error = nullptr);

// Styles of a document kept per template in the settings ("Styles\<name>",
// name = the file name without folder and extension, or "{UVOD}").
QString StyleKeyName(const QString &fileName);
void SaveStyle(const RichStyleSheet &sheet, const QString &fileName);
bool LoadStyle(RichStyleSheet &sheet, const QString &fileName);

// Page setup, header and footer of a document as the binary values
// "PageConfig", "HeaderConfig" and "FooterConfig" of a settings section.
void SavePageConfig(const RichDocument &doc, const QString &section);
// With header false only the page setup, with true only header and footer;
// an absent or empty value changes nothing.
void LoadPageConfig(RichDocument &doc, const QString &section, bool header);

struct tGenerateConfig;
// What a report run takes from a settings section: "Spojovat" (default
// true) and the three stored page values.
tGenerateConfig ReadGenerateConfig(const QString &section);
