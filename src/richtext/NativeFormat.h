#pragma once

#include "RichDocument.h"

#include <QByteArray>

class QMimeData;
class QTextCursor;

// The program's own rich-text format. A stream opens with the line
// "VelodanRichText <version>" and is recognised by it, never by a file name;
// the rest is compact JSON written in one fixed order, so saving, loading and
// saving again gives the same bytes. The full form carries the three parts,
// the page setup, the properties, the styles and the pictures; the fragment
// form carries body content and the styles and pictures it needs, for texts
// kept inside project files, database blobs and the clipboard.
namespace NativeFormat {

constexpr int kVersion = 1;
inline constexpr char kMimeType[] = "application/x-velodan-richtext";

// True when the bytes start like a stream of this format (of any version).
bool IsNative(const QByteArray &bytes);

QByteArray Save(const RichDocument &document);

// Loads a full stream or a fragment (into the body). On anything but Ok the
// document is emptied and keeps the bytes, and Save gives them back. A
// document that cannot be laid out on paper (GeometryProblem) is Corrupt;
// why, when given, then says what is wrong with it.
LoadStatus Load(RichDocument &document, const QByteArray &bytes, QString *why = nullptr);

// The whole body, or the body between two positions, as a fragment.
QByteArray SaveFragment(const RichDocument &document);
QByteArray SaveFragment(const RichDocument &document, RichPart part, int from, int to);

// Inserts a fragment at the cursor of one of the document's parts; its styles
// are matched to equal styles of the document or added. False, and nothing
// inserted, for a stream that is not a readable fragment or full stream.
bool InsertFragment(RichDocument &document, QTextCursor &cursor, const QByteArray &bytes);

// A document's page setup, and its header or footer, each on its own: the
// page configuration that settings keep for new documents.
QByteArray SavePageSetup(const PageSetup &page);
bool LoadPageSetup(const QByteArray &bytes, PageSetup &page);
QByteArray SavePart(const RichDocument &document, RichPart part);
// Replaces the part's content; false, and nothing changed, for bytes that
// are not a readable fragment.
bool LoadPart(RichDocument &document, RichPart part, const QByteArray &bytes);

// Clipboard transport of a fragment.
QMimeData *MimeDataOf(const QByteArray &fragment);
QByteArray FragmentOf(const QMimeData *data);

} // namespace NativeFormat
