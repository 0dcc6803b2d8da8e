#pragma once

#include "RichDocument.h"

#include <QByteArray>
#include <QString>

// The office formats of the export list, written by the layer itself on the
// document walk (Qt's own OpenDocument writer drops the page layout, headers,
// leaders and merged cells): the body, the header and the footer with page
// fields, page size and margins, paragraph and character formats, tab stops
// with leaders, tables with merged cells, shading and heading rows, pictures
// and hyperlinks. Each returns the file's bytes, or empty bytes with a
// message when the container could not be made.
namespace OfficeFormats {

// OpenDocument text (.odt): content.xml, styles.xml with the master page,
// meta.xml and the manifest.
QByteArray WriteOdt(const RichDocument &document, QString *error = nullptr);

// Office Open XML (.docx): the document, header and footer parts with their
// relationships, the styles, the media and the section properties.
QByteArray WriteDocx(const RichDocument &document, QString *error = nullptr);

} // namespace OfficeFormats
