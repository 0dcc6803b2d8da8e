#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class PagedDocument;
class QPagedPaintDevice;
class RichDocument;
class TCustomIniFile;

// The margins of printed protocols in millimetres, from the settings
// "Program": "HorniOkraj", "DolniOkraj", "LevyOkraj", "PravyOkraj".
struct tOkrajeTisku
{
    double horni = 15;
    double dolni = 20;
    double levy = 15;
    double pravy = 10;

    // The program's settings (defaults where a value is missing); the
    // defaults alone without settings.
    static tOkrajeTisku FromSettings(TCustomIniFile *ini = nullptr);
};

// "Vypočteno programem Velodan Office %s v %s" with the date and the time.
QString HlavickaTisku(const QDateTime &kdy);
// The print job's title: "Požární zpráva ze souboru "%s"" (the file's name).
QString TitulTiskuProtokolu(const QString &fileName);

// Prints a results document (the plain protocol or a results page) with the
// margins of the settings, the header "Vypočteno programem …" right-aligned
// above the text and "str. %d z %d" right-aligned below it, both in text
// style 3 of the document. The document's own page setup is left as it was.
class tTiskProtokolu
{
public:
    tTiskProtokolu(RichDocument &doc, tOkrajeTisku okraje, QDateTime kdy = QDateTime::currentDateTime());

    // The hints of formatting and printing ("Připravuji str. %d", "Tisknu
    // str. %d", …) for the application's hint line.
    std::function<void(const QString &)> Hint;

    // Pages of the document with these margins; formats it.
    int PocetStran();
    // Prints pages first..last (from 1; last -1: through the last page).
    // False when there is nothing to print (the caller beeps) or the device
    // fails.
    bool Tiskni(QPagedPaintDevice &device, int first, int last);
    // Work on the document laid out as it prints: the margins set, the
    // header and "str. %d z %d" painted over every page (the print preview
    // shows this); the document's own page setup is restored afterwards.
    void SeStrankami(const std::function<void(PagedDocument &)> &work);
    // All pages into a PDF file: the print to a file.
    bool TiskniDoPdf(const QString &fileName, const QString &title);

    QString Hlavicka() const { return m_hlavicka; }

private:
    void hint(const QString &text);

    RichDocument &m_doc;
    tOkrajeTisku m_okraje;
    QString m_hlavicka;
};

// The RTF file of a results page handed to the RTF editor: the project
// file's name with ".RTF" in the results folder, or, without one, in the
// user's own runtime folder (never a name others can foresee in the shared
// temporary folder).
QString ReportName(const QString &reportDir, const QString &projectFile);
// Writes the results document there as RTF with the A4 page, margins and
// page-number footer of results files; the file's name, or raises Exception
// with a Czech message.
QString UlozVysledkyProEditor(const RichDocument &doc, const QString &reportDir, const QString &projectFile);
// Writes a results document as such an RTF file under the name given;
// raises Exception with a Czech message when it cannot be written.
void UlozVysledkyRtf(const RichDocument &doc, const QString &name);
