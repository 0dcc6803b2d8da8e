/*
 * Lays out a results document with the print margins, paints a header and a page number around the
 * text, and sends the pages to a paint device or a PDF; it also writes such documents as RTF.
 * Counting and printing both go through SeStrankami, which changes the document's page setup while
 * a callback runs and then puts it back. The PagedDocument handed to the callback lives only that
 * long, so results have to be copied out of it.
 */
#include "ProtocolPrint.h"

#include "DocumentExport.h"
#include "Errors.h"
#include "Format.h"
#include "IniFiles.h"
#include "PagedDocument.h"
#include "RichDocument.h"
#include "RichStyles.h"
#include "RtfFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTextFrame>

namespace {

const QString kProgram = QStringLiteral("Program");
// The gap between the text area and the header or footer, in layout units.
constexpr double kMezera = 10;

} // namespace

tOkrajeTisku tOkrajeTisku::FromSettings(TCustomIniFile *ini)
{
    tOkrajeTisku o;
    if (!ini)
        ini = gSettingsIni;
    if (!ini)
        return o;
    // The defaults pass through int, so margins read here are whole millimetres; a missing key
    // keeps the value the struct starts with.
    o.horni = ini->ReadInteger(kProgram, QStringLiteral("HorniOkraj"), int(o.horni));
    o.dolni = ini->ReadInteger(kProgram, QStringLiteral("DolniOkraj"), int(o.dolni));
    o.levy = ini->ReadInteger(kProgram, QStringLiteral("LevyOkraj"), int(o.levy));
    o.pravy = ini->ReadInteger(kProgram, QStringLiteral("PravyOkraj"), int(o.pravy));
    return o;
}

QString HlavickaTisku(const QDateTime &kdy)
{
    return Format(QStringLiteral("Vypočteno programem Velodan Office %s v %s"),
                  {kdy.date().toString(QStringLiteral("d.M.yyyy")), kdy.time().toString(QStringLiteral("H:mm:ss"))});
}

QString TitulTiskuProtokolu(const QString &fileName)
{
    return Format(QStringLiteral("Požární zpráva ze souboru \"%s\""), {fileName});
}

// The header text is formatted once here, so every page and every repeated print from this object
// carries the same time.
tTiskProtokolu::tTiskProtokolu(RichDocument &doc, tOkrajeTisku okraje, QDateTime kdy)
    : m_doc(doc), m_okraje(okraje), m_hlavicka(HlavickaTisku(kdy))
{
}

void tTiskProtokolu::hint(const QString &text)
{
    if (Hint)
        Hint(text);
}

void tTiskProtokolu::SeStrankami(const std::function<void(PagedDocument &)> &work)
{
    // Laying out pages changes the body's margins and page size, which an
    // editor showing the document would keep: all is put back.
    QTextDocument *body = m_doc.body();
    const PageSetup puvodni = m_doc.page;
    const qreal okraj = body->documentMargin();
    const QTextFrameFormat ramec = body->rootFrame()->frameFormat();
    const QSizeF stranka = body->pageSize();
    // Set up before the first change, so a throwing callback also restores the document. Being
    // declared before the paged layout, it runs after that layout is destroyed.
    const auto zpet = qScopeGuard([&] {
        m_doc.page = puvodni;
        body->setDocumentMargin(okraj);
        body->rootFrame()->setFrameFormat(ramec);
        body->setPageSize(stranka);
    });
    m_doc.page.topMm = m_okraje.horni;
    m_doc.page.bottomMm = m_okraje.dolni;
    m_doc.page.leftMm = m_okraje.levy;
    m_doc.page.rightMm = m_okraje.pravy;
    PagedDocument paged(m_doc);
    // In layout units, as the page is painted in them.
    QFont font = m_doc.styles().charFormat(3).font();
    // Points become layout pixels: if kDpi were 96, 10 pt would give qRound(13.33) = 13, and never
    // less than 1. A font sized in pixels reports -1 points and stays as it is.
    if (font.pointSizeF() > 0)
        font.setPixelSize(qMax(1, qRound(font.pointSizeF() * PageUnits::kDpi / 72.0)));
    const QString hlavicka = m_hlavicka;
    paged.paintOver = [font, hlavicka](QPainter &painter, int page, int count, const QRectF &text) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::black);
        painter.setFont(font);
        const double height = QFontMetricsF(font).height();
        // The box ends kMezera above the text: with the text top at 60 and a height of 14 it spans
        // 36 to 50.
        const QRectF nahore(text.left(), text.top() - height - kMezera, text.width(), height);
        painter.drawText(nahore, Qt::AlignRight | Qt::AlignTop, hlavicka);
        const QRectF dole(text.left(), text.bottom() + kMezera, text.width(), height);
        painter.drawText(dole, Qt::AlignRight | Qt::AlignTop, Format(QStringLiteral("str. %d z %d"), {page, count}));
    };
    work(paged);
}

int tTiskProtokolu::PocetStran()
{
    if (m_doc.body()->isEmpty())
        return 0;
    int count = 0;
    SeStrankami([&](PagedDocument &paged) { count = paged.pageCount(); });
    return count;
}

bool tTiskProtokolu::Tiskni(QPagedPaintDevice &device, int first, int last)
{
    if (m_doc.body()->isEmpty())
        return false;
    bool ok = false;
    SeStrankami([&](PagedDocument &paged) {
        hint(QStringLiteral("Připravuji tisk..."));
        const int count = paged.pageCount();
        for (int page = 1; page <= count; ++page)
            hint(Format(QStringLiteral("Připravuji str. %d"), {page}));
        hint(QStringLiteral("Připraveno pro tisk."));
        hint(QStringLiteral("Začínám tisk..."));
        // A last page beyond the count is passed on unchanged; only the closing hint clamps it.
        const int upTo = last < 0 ? count : last;
        // The hints number the printed pages, not the document's: with first = 3, the call for
        // page 4 reports 1. The final page has no later call, so it is reported after paintPages
        // succeeds.
        ok = paged.paintPages(device, first, upTo, [this, first](int page, int) {
            if (page > first)
                hint(Format(QStringLiteral("Tisknu str. %d"), {page - first}));
        });
        if (ok) {
            // Printing 3 to 99 of 10 pages gives 10 - 3 + 1 = 8.
            hint(Format(QStringLiteral("Tisknu str. %d"), {qBound(first, upTo, count) - first + 1}));
            hint(QStringLiteral("Vytištěno."));
        }
    });
    return ok;
}

bool tTiskProtokolu::TiskniDoPdf(const QString &fileName, const QString &title)
{
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Velodan Office"));
    writer.setTitle(title);
    // Through the last page of the one layout the print makes: counting
    // the pages first would lay the whole protocol out twice.
    return Tiskni(writer, 1, -1);
}

QString ReportName(const QString &reportDir, const QString &projectFile)
{
    QString dir = reportDir;
    if (dir.isEmpty()) {
        // The runtime location can come back empty, in which case the cache folder serves.
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (dir.isEmpty())
            dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    }
    // Only the last suffix is dropped: "a.b.x" becomes "a.b.RTF".
    return QDir(dir).filePath(QFileInfo(projectFile).completeBaseName() + QStringLiteral(".RTF"));
}

QString UlozVysledkyProEditor(const RichDocument &doc, const QString &reportDir, const QString &projectFile)
{
    const QString name = ReportName(reportDir, projectFile);
    // A folder that cannot be created shows up as the failed write below, which raises.
    QDir().mkpath(QFileInfo(name).absolutePath());
    UlozVysledkyRtf(doc, name);
    return name;
}

void UlozVysledkyRtf(const RichDocument &doc, const QString &name)
{
    QString why;
    // The reason goes on a line of its own, and the break is left out when there is none.
    if (!WriteFileSafely(name, RtfFormat::WriteResults(doc), &why))
        throw Exception(Format(QStringLiteral("Soubor \"%s\" nelze uložit.%s"),
                               {name, why.isEmpty() ? QString() : QStringLiteral("\r") + why}));
}
