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

tTiskProtokolu::tTiskProtokolu(RichDocument &doc, tOkrajeTisku okraje, QDateTime kdy)
    : m_doc(doc), m_okraje(okraje), m_hlavicka(HlavickaTisku(kdy))
{
}

void tTiskProtokolu::hint(const QString &text)
{
    if (Hint)
        Hint(text);
}

int tTiskProtokolu::PocetStran()
{
    if (m_doc.body()->isEmpty())
        return 0;
    const PageSetup puvodni = m_doc.page;
    const auto zpet = qScopeGuard([&] { m_doc.page = puvodni; });
    m_doc.page.topMm = m_okraje.horni;
    m_doc.page.bottomMm = m_okraje.dolni;
    m_doc.page.leftMm = m_okraje.levy;
    m_doc.page.rightMm = m_okraje.pravy;
    PagedDocument paged(m_doc);
    return paged.pageCount();
}

bool tTiskProtokolu::Tiskni(QPagedPaintDevice &device, int first, int last)
{
    if (m_doc.body()->isEmpty())
        return false;
    const PageSetup puvodni = m_doc.page;
    const auto zpet = qScopeGuard([&] { m_doc.page = puvodni; });
    m_doc.page.topMm = m_okraje.horni;
    m_doc.page.bottomMm = m_okraje.dolni;
    m_doc.page.leftMm = m_okraje.levy;
    m_doc.page.rightMm = m_okraje.pravy;
    PagedDocument paged(m_doc);

    hint(QStringLiteral("Připravuji tisk..."));
    const int count = paged.pageCount();
    for (int page = 1; page <= count; ++page)
        hint(Format(QStringLiteral("Připravuji str. %d"), {page}));
    hint(QStringLiteral("Připraveno pro tisk."));
    first = qBound(1, first, count);
    last = qBound(first, last, count);

    device.setPageLayout(QPageLayout(QPageSize(QSizeF(m_doc.page.widthMm, m_doc.page.heightMm), QPageSize::Millimeter),
                                     m_doc.page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scaleX = device.logicalDpiX() / PageUnits::kDpi;
    const double scaleY = device.logicalDpiY() / PageUnits::kDpi;
    const QRectF text = paged.textRect();
    // In layout units, as the painter is scaled to them.
    QFont font = m_doc.styles().charFormat(3).font();
    if (font.pointSizeF() > 0)
        font.setPixelSize(qMax(1, qRound(font.pointSizeF() * PageUnits::kDpi / 72.0)));
    hint(QStringLiteral("Začínám tisk..."));
    for (int page = first; page <= last; ++page) {
        if (page > first && !device.newPage()) {
            painter.end();
            return false;
        }
        painter.save();
        painter.scale(scaleX, scaleY);
        paged.paintPage(painter, page);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::black);
        painter.setFont(font);
        const QFontMetricsF fm(font);
        const double height = fm.height();
        const QRectF nahore(text.left(), text.top() - height - kMezera, text.width(), height);
        painter.drawText(nahore, Qt::AlignRight | Qt::AlignTop, m_hlavicka);
        const QRectF dole(text.left(), text.bottom() + kMezera, text.width(), height);
        painter.drawText(dole, Qt::AlignRight | Qt::AlignTop, Format(QStringLiteral("str. %d z %d"), {page, count}));
        painter.restore();
        hint(Format(QStringLiteral("Tisknu str. %d"), {page - first + 1}));
    }
    if (!painter.end())
        return false;
    hint(QStringLiteral("Vytištěno."));
    return true;
}

bool tTiskProtokolu::TiskniDoPdf(const QString &fileName, const QString &title)
{
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Velodan Office"));
    writer.setTitle(title);
    return Tiskni(writer, 1, PocetStran());
}

QString ReportName(const QString &reportDir, const QString &projectFile)
{
    QString dir = reportDir;
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (dir.isEmpty())
            dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    }
    return QDir(dir).filePath(QFileInfo(projectFile).completeBaseName() + QStringLiteral(".RTF"));
}

QString UlozVysledkyProEditor(const RichDocument &doc, const QString &reportDir, const QString &projectFile)
{
    const QString name = ReportName(reportDir, projectFile);
    QDir().mkpath(QFileInfo(name).absolutePath());
    QString why;
    if (!WriteFileSafely(name, RtfFormat::WriteResults(doc), &why))
        throw Exception(Format(QStringLiteral("Soubor \"%s\" nelze uložit.%s"),
                               {name, why.isEmpty() ? QString() : QStringLiteral("\r") + why}));
    return name;
}
