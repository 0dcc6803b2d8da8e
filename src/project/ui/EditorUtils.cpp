/*
 * Turns a stretch of an editor's document into clipboard data of several formats, and answers
 * small questions on editor content and report titles.
 */
#include "EditorUtils.h"

#include "NativeFormat.h"
#include "RichDocument.h"
#include "RichEditor.h"
#include "RtfFormat.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

QMimeData *ProtokolMime(TRichEditor *rve)
{
    const QTextCursor c = rve->textCursor();
    const bool vyber = c.hasSelection();
    const int from = vyber ? c.selectionStart() : 0;
    // The last position is the closing paragraph separator that a QTextDocument counts as a
    // character, hence the minus one.
    const int to = vyber ? c.selectionEnd() : rve->Document().body()->characterCount() - 1;
    const QByteArray fragment = NativeFormat::SaveFragment(rve->Document(), RichPart::Body, from, to);
    QMimeData *mime = NativeFormat::MimeDataOf(fragment);
    // RTF and plain text come from a second document loaded from the fragment, so they hold the
    // same range as the native data.
    RichDocument d;
    NativeFormat::Load(d, fragment);
    mime->setData(QStringLiteral("text/rtf"), RtfFormat::Write(d));
    mime->setData(QStringLiteral("application/rtf"), RtfFormat::Write(d));
    mime->setText(d.body()->toPlainText());
    return mime;
}

void KopirujProtokol(TRichEditor *rve)
{
    if (rve)
        QApplication::clipboard()->setMimeData(ProtokolMime(rve));
}

bool MaObsah(const TRichEditor *rve)
{
    const QTextDocument *d = rve->Document().body();
    return d->blockCount() > 1 || !d->firstBlock().text().isEmpty();
}

QString ReportTitle(const QString &fileName)
{
    return QStringLiteral("Požární zpráva ze souboru \"%1\"").arg(QFileInfo(fileName).fileName());
}
