/*
 * Writes a rich document as an OpenDocument text package: the body, header and footer are walked
 * into element lists, turned into XML and zipped together with metadata, pictures and a manifest.
 * Text and styles grow side by side, because writing a paragraph or a table adds the automatic
 * styles it needs to a shared buffer while its own markup goes to another. That buffer is emptied
 * once between header and footer on one side and the body on the other, since their styles end up
 * in different package entries. Pictures are gathered as runs are written, so the archive and the
 * manifest can be put together only after the three parts are done.
 */
#include "OfficeFormats.h"

#include "ContentsTags.h"
#include "DocWalker.h"
#include "PagedDocument.h"
#include "XmlOut.h"
#include "ZipArchive.h"

#include <QHash>
#include <QMap>
#include <QSet>

namespace OfficeFormats {

namespace {

using namespace Walk;

// Prefix and URI pairs that go on the root of content.xml, styles.xml and meta.xml. A new element
// or attribute prefix used by the writer has to be added here, or the XML is not well formed for a
// namespace-aware reader. The manifest declares its own single namespace.
const QString kNamespaces[][2] = {
    {"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"xmlns:draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
    {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"xmlns:xlink", "http://www.w3.org/1999/xlink"},
    {"xmlns:svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
    {"xmlns:meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
    {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
};

// Takes document units (pixels), whereas mmOf takes a length already in millimetres; mixing them
// up scales the length wrongly. QString::number ignores the locale, so the decimal separator is a
// point even where the user's language writes a comma.
QString mm(double px)
{
    return QString::number(PageUnits::toMm(px), 'f', 2) + QStringLiteral("mm");
}

QString mmOf(double millimetres)
{
    return QString::number(millimetres, 'f', 2) + QStringLiteral("mm");
}

// HexRgb gives #rrggbb and drops any transparency. An invalid colour would come out as black, so
// callers test isValid first wherever no colour has to mean no attribute.
QString colorName(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

// Must be called right after the root element is opened and before any child, because the
// attributes go to the element open at that moment.
void namespaces(XmlOut &x)
{
    for (const auto &ns : kNamespaces)
        x.attr(ns[0], ns[1]);
    x.attr(QStringLiteral("office:version"), QStringLiteral("1.2"));
}

// The bookmark of a heading that the table of contents points to.
QString contentsBookmark(int entry)
{
    // The one place where the name is made: the bookmark's start and end, the page reference and
    // the title's link must agree on it letter for letter. Entry 3 gives _VdObsah3.
    return QStringLiteral("_VdObsah%1").arg(entry);
}

// The entry of the table of contents a paragraph is, -1 for any other: an
// entry's title and number carry its number in their tags.
int contentsEntry(const Paragraph &p)
{
    // The first run with either tag decides, so an entry is still recognised when untagged runs,
    // such as a tab, stand before or between its title and number. Entry numbers start at 0, hence
    // the tests for >= 0 here and in the callers.
    for (const Run &r : p.runs)
        for (const QString &prefix : {ObsahTag::Cislo, ObsahTag::Text})
            if (const int entry = ObsahTag::EntryNumber(r.marks.tag, prefix); entry >= 0)
                return entry;
    return -1;
}

// Good for a single write: the style buffer, the counters, the pictures and the set of written
// bookmarks belong to one package and are not reset at the start of write.
class Writer
{
public:
    explicit Writer(const RichDocument &d) : m_doc(d)
    {
        // The page layout is built just to learn the width of the text area, which WalkPart needs
        // for the three parts. PagedDocument wants a non-const document, hence the cast.
        const PagedDocument paged(const_cast<RichDocument &>(d));
        m_textWidth = paged.textRect().width();
    }

    QByteArray write(QString *error)
    {
        const Part body = WalkPart(m_doc, RichPart::Body, m_textWidth);
        const Part header = WalkPart(m_doc, RichPart::Header, m_textWidth);
        const Part footer = WalkPart(m_doc, RichPart::Footer, m_textWidth);

        // Header and footer live in styles.xml, with the automatic styles
        // they use; the body's go into content.xml.
        XmlOut headerXml, footerXml;
        // Header and footer come first and together, as they share one set of automatic styles.
        // Their text is held in strings until the package is put together.
        elements(headerXml, header.elements);
        elements(footerXml, footer.elements);
        const QString headerFooterStyles = m_autoStyles.result();
        // The buffer and the set of names already defined in it have to be reset together. If the
        // header had defined PB3 and the set were kept, a body paragraph using PB3 would find the
        // name taken and content.xml would refer to a style it does not hold.
        m_autoStyles = XmlOut();
        m_pageBreakStyles.clear();
        // Heading levels are collected before the body is written, because a table of contents
        // usually stands before its headings and contents() needs their levels at that point. The
        // anchor tag on a heading's run links it to its entry; the level comes from the
        // paragraph's style.
        for (const Element &e : body.elements)
            if (e.paragraph)
                for (const Run &r : e.paragraph->runs)
                    if (const int entry = ObsahTag::EntryNumber(r.marks.tag, ObsahTag::Anchor); entry >= 0)
                        m_headingLevels.insert(entry, m_doc.styles().paraStyle(e.paragraph->paraStyle).outlineLevel);
        XmlOut bodyXml;
        elements(bodyXml, body.elements);
        const QString bodyStyles = m_autoStyles.result();

        ZipWriter zip;
        // The package format expects mimetype to be the first entry and uncompressed, so that a
        // program can tell the file type from the opening bytes. Nothing may be added before it.
        zip.add(QStringLiteral("mimetype"), QByteArrayLiteral("application/vnd.oasis.opendocument.text"), true);
        zip.add(QStringLiteral("content.xml"), content(bodyStyles, bodyXml.result()));
        // An empty part is passed as an empty string, which styles() takes to mean that there is
        // no header or footer at all and lays out the margins accordingly.
        zip.add(QStringLiteral("styles.xml"),
                styles(headerFooterStyles, header.isEmpty() ? QString() : headerXml.result(),
                       footer.isEmpty() ? QString() : footerXml.result()));
        zip.add(QStringLiteral("meta.xml"), meta());
        // m_pictures is complete by now, since the body, header and footer have all been through
        // runs(). The manifest below lists the same map, so archive and manifest agree.
        for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it)
            zip.add(it.value().first, it.value().second);
        zip.add(QStringLiteral("META-INF/manifest.xml"), manifest());
        return zip.finish(error);
    }

private:
    // Both arguments are finished XML and are inserted raw; escaping them again would show the
    // markup as text. As in the other three builders, document() is called with the children
    // closed and the root still open.
    QByteArray content(const QString &autoStyles, const QString &body)
    {
        XmlOut x;
        x.el(QStringLiteral("office:document-content"));
        namespaces(x);
        fontFaces(x);
        x.el(QStringLiteral("office:automatic-styles")).raw(autoStyles).end();
        x.el(QStringLiteral("office:body")).el(QStringLiteral("office:text")).raw(body).end().end();
        return x.document();
    }

    // Styles name their font through style:font-name, which refers to a face declared in the same
    // XML file, so content.xml and styles.xml both get this list. Text styles sharing a font give
    // one declaration, as a face name may not be repeated.
    void fontFaces(XmlOut &x)
    {
        x.el(QStringLiteral("office:font-face-decls"));
        QSet<QString> seen;
        for (const TextStyle &s : m_doc.styles().textStyles) {
            if (seen.contains(s.fontName))
                continue;
            seen.insert(s.fontName);
            x.el(QStringLiteral("style:font-face"))
                .attr(QStringLiteral("style:name"), s.fontName)
                .attr(QStringLiteral("svg:font-family"), s.fontName)
                .end();
        }
        x.end();
    }

    void textProperties(XmlOut &x, const TextStyle &s)
    {
        // Weight, slant and colour are written even when plain: a span inherits from its paragraph
        // style, and a missing attribute would let a bold or coloured paragraph style show
        // through. An invalid colour becomes black.
        x.el(QStringLiteral("style:text-properties"))
            .attr(QStringLiteral("style:font-name"), s.fontName)
            .attr(QStringLiteral("fo:font-family"), s.fontName)
            .attr(QStringLiteral("fo:font-size"), QString::number(s.size) + QStringLiteral("pt"))
            .attr(QStringLiteral("fo:font-weight"), s.bold ? QStringLiteral("bold") : QStringLiteral("normal"))
            .attr(QStringLiteral("fo:font-style"), s.italic ? QStringLiteral("italic") : QStringLiteral("normal"))
            .attr(QStringLiteral("fo:color"), colorName(s.color.isValid() ? s.color : QColor(Qt::black)));
        if (s.underline)
            x.attr(QStringLiteral("style:text-underline-style"), QStringLiteral("solid"))
                .attr(QStringLiteral("style:text-underline-width"), QStringLiteral("auto"))
                .attr(QStringLiteral("style:text-underline-color"), QStringLiteral("font-color"));
        if (s.strikeOut)
            x.attr(QStringLiteral("style:text-line-through-style"), QStringLiteral("solid"));
        if (s.backColor.isValid())
            x.attr(QStringLiteral("fo:background-color"), colorName(s.backColor));
        // The first figure moves the baseline in per cent of the font size, up when positive and
        // down when negative; the second keeps the letters at full size. A shift of 33 gives "33%
        // 100%".
        if (s.vShift != 0)
            x.attr(QStringLiteral("style:text-position"), QStringLiteral("%1% 100%").arg(s.vShift));
        x.end();
    }

    void paragraphProperties(XmlOut &x, const ParaStyle &p)
    {
        // The alignment is a set of flags, so bits are tested rather than compared, and vertical
        // flags do no harm. With none of the three horizontal ones set the paragraph stays at the
        // start edge.
        QString align = QStringLiteral("start");
        if (p.alignment & Qt::AlignHCenter)
            align = QStringLiteral("center");
        else if (p.alignment & Qt::AlignRight)
            align = QStringLiteral("end");
        else if (p.alignment & Qt::AlignJustify)
            align = QStringLiteral("justify");
        x.el(QStringLiteral("style:paragraph-properties"))
            .attr(QStringLiteral("fo:text-align"), align)
            .attr(QStringLiteral("fo:margin-left"), mm(p.leftIndent))
            .attr(QStringLiteral("fo:margin-right"), mm(p.rightIndent))
            .attr(QStringLiteral("fo:text-indent"), mm(p.firstIndent))
            .attr(QStringLiteral("fo:margin-top"), mm(p.spaceBefore))
            .attr(QStringLiteral("fo:margin-bottom"), mm(p.spaceAfter));
        // Line spacing is a percentage, 150 giving "150%"; 100 is the normal height and needs no
        // attribute.
        if (p.lineSpacing != 100)
            x.attr(QStringLiteral("fo:line-height"), QStringLiteral("%1%").arg(p.lineSpacing));
        if (!p.tabs.isEmpty()) {
            x.el(QStringLiteral("style:tab-stops"));
            for (const TabStop &t : p.tabs) {
                x.el(QStringLiteral("style:tab-stop"))
                    .attr(QStringLiteral("style:position"), mm(t.position)); // from the indent, as ours
                switch (t.align) {
                case TabAlign::Center: x.attr(QStringLiteral("style:type"), QStringLiteral("center")); break;
                case TabAlign::Right: x.attr(QStringLiteral("style:type"), QStringLiteral("right")); break;
                // A decimal tab lines numbers up on a character, here the decimal comma, so a
                // number written with a point is not aligned on its point.
                case TabAlign::Decimal:
                    x.attr(QStringLiteral("style:type"), QStringLiteral("char"))
                        .attr(QStringLiteral("style:char"), QStringLiteral(","));
                    break;
                default: break;
                }
                // Both tables are indexed by the leader's number and must keep its order and
                // length; the bound of 5 below is their last index. Leader 1 gives a dotted line
                // of ".", leader 5 a solid one of "=", and 0 writes nothing, which means no
                // leader.
                static const char *styles[] = {"none", "dotted", "dash", "solid", "solid", "solid"};
                static const char *texts[] = {"", ".", "-", "_", "_", "="};
                const int l = qBound(0, int(t.leader), 5);
                if (l > 0)
                    x.attr(QStringLiteral("style:leader-style"), QString::fromLatin1(styles[l]))
                        .attr(QStringLiteral("style:leader-text"), QString::fromLatin1(texts[l]));
                x.end();
            }
            x.end();
        }
        x.end();
    }

    QByteArray styles(const QString &headerFooterStyles, const QString &header, const QString &footer)
    {
        const PageSetup &p = m_doc.page;
        const bool landscape = p.landscape;
        // The size may be stored either way round, so landscape takes the longer side as the
        // width: 210 × 297 and 297 × 210 both give a page 297 wide and 210 high. Without landscape
        // the stored sides are used as they are.
        const double pw = landscape ? qMax(p.widthMm, p.heightMm) : p.widthMm;
        const double ph = landscape ? qMin(p.widthMm, p.heightMm) : p.heightMm;
        XmlOut x;
        x.el(QStringLiteral("office:document-styles"));
        namespaces(x);
        fontFaces(x);
        x.el(QStringLiteral("office:styles"));
        const RichStyleSheet &sheet = m_doc.styles();
        QSet<QString> names;
        // Display names are what the user sees, and they are kept distinct across paragraph and
        // character styles together. Two paragraph styles and one character style called "A"
        // become "A", "A (2)" and "A (3)". The loop ends because the set is finite and k grows.
        // Renaming breaks nothing, since text refers to styles by VP and VT with their index.
        auto unique = [&](QString name, const QString &fallback) {
            if (name.isEmpty())
                name = fallback;
            QString candidate = name;
            for (int k = 2; names.contains(candidate); ++k)
                candidate = QStringLiteral("%1 (%2)").arg(name).arg(k);
            names.insert(candidate);
            return candidate;
        };
        for (int i = 0; i < sheet.paraStyleCount(); ++i) {
            const ParaStyle &s = sheet.paraStyles[i];
            x.el(QStringLiteral("style:style"))
                .attr(QStringLiteral("style:name"), QStringLiteral("VP%1").arg(i))
                .attr(QStringLiteral("style:display-name"), unique(s.name, QStringLiteral("Odstavec %1").arg(i)))
                .attr(QStringLiteral("style:family"), QStringLiteral("paragraph"));
            if (s.outlineLevel > 0)
                x.attr(QStringLiteral("style:default-outline-level"), s.outlineLevel);
            paragraphProperties(x, s);
            // A paragraph style has no font of its own here, so it takes that of text style 0.
            // Runs written in spans bring their own VT style and override it.
            textProperties(x, sheet.textStyle(0));
            x.end();
        }
        for (int i = 0; i < sheet.textStyleCount(); ++i) {
            x.el(QStringLiteral("style:style"))
                .attr(QStringLiteral("style:name"), QStringLiteral("VT%1").arg(i))
                .attr(QStringLiteral("style:display-name"),
                      unique(sheet.textStyles[i].name, QStringLiteral("Znaky %1").arg(i)))
                .attr(QStringLiteral("style:family"), QStringLiteral("text"));
            textProperties(x, sheet.textStyles[i]);
            x.end();
        }
        x.end(); // office:styles

        x.el(QStringLiteral("office:automatic-styles"));
        // The body starts at the top margin; the header sits in that margin
        // at its own distance from the edge, as on the printed page.
        const double headerSpace = qMax(0.0, p.topMm - p.headerMm);
        // The space between the edge distance and the margin becomes the least height of the
        // header or footer. With a top margin of 25 mm and a header at 10 mm, the page margin is
        // 10 and the header at least 15 high, so the body still starts at 25. When the header
        // distance is the larger one, the height is held at 0 instead of going negative.
        const double footerSpace = qMax(0.0, p.bottomMm - p.footerMm);
        x.el(QStringLiteral("style:page-layout")).attr(QStringLiteral("style:name"), QStringLiteral("pm1"));
        // With a header present the page margin is the header's distance from the edge; without
        // one it is the whole top margin, as no header area then fills the rest. The bottom works
        // the same way with the footer.
        x.el(QStringLiteral("style:page-layout-properties"))
            .attr(QStringLiteral("fo:page-width"), mmOf(pw))
            .attr(QStringLiteral("fo:page-height"), mmOf(ph))
            .attr(QStringLiteral("style:print-orientation"), landscape ? QStringLiteral("landscape")
                                                                       : QStringLiteral("portrait"))
            .attr(QStringLiteral("fo:margin-left"), mmOf(p.leftMm))
            .attr(QStringLiteral("fo:margin-right"), mmOf(p.rightMm))
            .attr(QStringLiteral("fo:margin-top"), mmOf(header.isEmpty() ? p.topMm : p.headerMm))
            .attr(QStringLiteral("fo:margin-bottom"), mmOf(footer.isEmpty() ? p.bottomMm : p.footerMm))
            .end();
        if (!header.isEmpty())
            x.el(QStringLiteral("style:header-style"))
                .el(QStringLiteral("style:header-footer-properties"))
                .attr(QStringLiteral("fo:min-height"), mmOf(headerSpace))
                .attr(QStringLiteral("fo:margin-bottom"), mmOf(0))
                .attr(QStringLiteral("style:dynamic-spacing"), QStringLiteral("false"))
                .end()
                .end();
        if (!footer.isEmpty())
            x.el(QStringLiteral("style:footer-style"))
                .el(QStringLiteral("style:header-footer-properties"))
                .attr(QStringLiteral("fo:min-height"), mmOf(footerSpace))
                .attr(QStringLiteral("fo:margin-top"), mmOf(0))
                .attr(QStringLiteral("style:dynamic-spacing"), QStringLiteral("false"))
                .end()
                .end();
        x.end(); // page-layout
        // Goes in raw beside the page layout, because both are automatic styles of styles.xml and
        // the header and footer text below refers to them by name.
        x.raw(headerFooterStyles);
        x.end(); // automatic styles

        x.el(QStringLiteral("office:master-styles"));
        // The master page ties the page layout pm1 to the header and footer. The layout's name
        // here must match the one given to it above.
        x.el(QStringLiteral("style:master-page"))
            .attr(QStringLiteral("style:name"), QStringLiteral("Standard"))
            .attr(QStringLiteral("style:page-layout-name"), QStringLiteral("pm1"));
        if (!header.isEmpty())
            x.el(QStringLiteral("style:header")).raw(header).end();
        if (!footer.isEmpty())
            x.el(QStringLiteral("style:footer")).raw(footer).end();
        x.end().end();
        return x.document();
    }

    QByteArray meta()
    {
        XmlOut x;
        x.el(QStringLiteral("office:document-meta"));
        namespaces(x);
        x.el(QStringLiteral("office:meta"))
            .el(QStringLiteral("meta:generator"))
            .text(QStringLiteral("Velodan Office"))
            .end();
        // An empty title is left out, so that a reader sees a document without a title and not one
        // whose title is blank.
        const QString title = m_doc.property(QStringLiteral("Title"));
        if (!title.isEmpty())
            x.el(QStringLiteral("dc:title")).text(title).end();
        x.end();
        return x.document();
    }

    QByteArray manifest()
    {
        XmlOut x;
        x.el(QStringLiteral("manifest:manifest"))
            .attr(QStringLiteral("xmlns:manifest"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"))
            .attr(QStringLiteral("manifest:version"), QStringLiteral("1.2"));
        // Adds one file of the package. The root path "/" stands for the package itself: its media
        // type must equal the content of mimetype, and it alone carries the version.
        auto entry = [&](const QString &path, const QString &type) {
            x.el(QStringLiteral("manifest:file-entry"))
                .attr(QStringLiteral("manifest:full-path"), path)
                .attr(QStringLiteral("manifest:media-type"), type);
            if (path == u"/")
                x.attr(QStringLiteral("manifest:version"), QStringLiteral("1.2"));
            x.end();
        };
        entry(QStringLiteral("/"), QStringLiteral("application/vnd.oasis.opendocument.text"));
        entry(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
        entry(QStringLiteral("styles.xml"), QStringLiteral("text/xml"));
        entry(QStringLiteral("meta.xml"), QStringLiteral("text/xml"));
        // The type is told from the extension, which works because pictureEntry gives a path
        // either .png or .jpg. A further picture format has to be added in both places.
        for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it)
            entry(it.value().first, it.value().first.endsWith(u".png") ? QStringLiteral("image/png")
                                                                      : QStringLiteral("image/jpeg"));
        return x.document();
    }

    // ------------------------------------------------------------ content
    QString pictureEntry(const QString &name)
    {
        // A picture used several times, even in the header and again in the body, is stored once
        // and shares one path. An empty result tells the caller that the picture cannot be
        // exported and is to be skipped.
        if (m_pictures.contains(name))
            return m_pictures.value(name).first;
        QByteArray bytes = m_doc.picture(name);
        const QString format = ExportablePicture(bytes);
        if (format.isEmpty())
            return {};
        const QString path = QStringLiteral("Pictures/%1.%2").arg(name, format == u"png" ? QStringLiteral("png")
                                                                                          : QStringLiteral("jpg"));
        m_pictures.insert(name, {path, bytes});
        return path;
    }

    void spans(XmlOut &x, const QString &text)
    {
        // Runs of blanks need text:s to survive.
        QString chunk;
        int i = 0;
        while (i < text.size()) {
            // XML readers of this format fold a row of blanks into one and drop those at the start
            // of a paragraph. The first blank after a letter stays plain text and the further ones
            // become text:s: "a", three blanks, "b" gives "a ", a text:s with count 2, then "b". A
            // blank at the start of a run is written as text:s too, since the run before it may
            // have ended in a blank.
            if (text[i] == u' ' && (i == 0 || text[i - 1] == u' ')) {
                int n = 0;
                while (i < text.size() && text[i] == u' ') {
                    ++n;
                    ++i;
                }
                // The text gathered so far must go out before the blanks, or the order would
                // change. The same flush after the loop writes what is left.
                x.text(chunk);
                chunk.clear();
                x.el(QStringLiteral("text:s"));
                // A text:s without a count stands for one blank.
                if (n > 1)
                    x.attr(QStringLiteral("text:c"), n);
                x.end();
                continue;
            }
            chunk += text[i++];
        }
        x.text(chunk);
    }

    void runs(XmlOut &x, const Paragraph &p)
    {
        for (const Run &r : p.runs) {
            const QString style = QStringLiteral("VT%1").arg(r.textStyle);
            switch (r.kind) {
            case RunKind::Picture: {
                // A picture that cannot be exported leaves nothing behind, neither an empty frame
                // nor a used-up frame number.
                const QString path = pictureEntry(r.picture);
                if (path.isEmpty())
                    break;
                const QSizeF size = PictureSize(m_doc, r);
                x.el(QStringLiteral("draw:frame"))
                    .attr(QStringLiteral("draw:name"), QStringLiteral("Obrázek %1").arg(++m_frameNo))
                    .attr(QStringLiteral("text:anchor-type"), QStringLiteral("as-char"))
                    .attr(QStringLiteral("svg:width"), mm(size.width()))
                    .attr(QStringLiteral("svg:height"), mm(size.height()))
                    .attr(QStringLiteral("draw:z-index"), 0);
                x.el(QStringLiteral("draw:image"))
                    .attr(QStringLiteral("xlink:href"), path)
                    .attr(QStringLiteral("xlink:type"), QStringLiteral("simple"))
                    .attr(QStringLiteral("xlink:show"), QStringLiteral("embed"))
                    .attr(QStringLiteral("xlink:actuate"), QStringLiteral("onLoad"))
                    .end()
                    .end();
                break;
            }
            case RunKind::PageNumber:
            case RunKind::PageCount: {
                // The label's own format ("%d stran") around the field.
                QString before, after;
                PageLabelAffixes(r.label, before, after);
                x.el(QStringLiteral("text:span")).attr(QStringLiteral("text:style-name"), style);
                // The affixes go through spans() because they often touch the field with a blank:
                // an ending of " stran" comes out as a text:s followed by "stran", which keeps the
                // number apart from the word.
                spans(x, before);
                if (r.kind == RunKind::PageNumber)
                    x.el(QStringLiteral("text:page-number"))
                        .attr(QStringLiteral("text:select-page"), QStringLiteral("current"));
                else
                    x.el(QStringLiteral("text:page-count"));
                // The "1" is just the field's shown text until a reader has laid out the pages and
                // counted them.
                x.text(QStringLiteral("1")).end();
                spans(x, after);
                x.end();
                break;
            }
            case RunKind::Tab:
                x.el(QStringLiteral("text:span")).attr(QStringLiteral("text:style-name"), style);
                x.el(QStringLiteral("text:tab")).end().end();
                break;
            case RunKind::LineBreak:
                x.el(QStringLiteral("text:line-break")).end();
                break;
            case RunKind::Label:
            case RunKind::Text: {
                // A page number of the table of contents is a reference to
                // its heading's page, which a word processor that lays the
                // document out anew counts again; our page is its text until
                // then.
                if (const int entry = ObsahTag::EntryNumber(r.marks.tag, ObsahTag::Cislo); entry >= 0) {
                    // Leaves the case before the link and bookmark handling below, so a page
                    // number run gets neither; the reference itself points to the heading.
                    x.el(QStringLiteral("text:span")).attr(QStringLiteral("text:style-name"), style);
                    x.el(QStringLiteral("text:bookmark-ref"))
                        .attr(QStringLiteral("text:reference-format"), QStringLiteral("page"))
                        .attr(QStringLiteral("text:ref-name"), contentsBookmark(entry))
                        .text(r.text)
                        .end()
                        .end();
                    break;
                }
                // An entry's title leads to its heading.
                QString href = r.marks.href;
                // The link to the heading replaces any href the run had. Entry 3 gives #_VdObsah3,
                // which is found because the heading's run with anchor 3 writes a bookmark of that
                // name.
                if (const int entry = ObsahTag::EntryNumber(r.marks.tag, ObsahTag::Text); entry >= 0)
                    href = u'#' + contentsBookmark(entry);
                int anchor = ObsahTag::EntryNumber(r.marks.tag, ObsahTag::Anchor);
                // A heading split into runs of one tag has one bookmark.
                if (anchor >= 0 && m_anchors.contains(anchor))
                    anchor = -1;
                // The bookmark opens before the link and closes after it, so the elements nest
                // properly. The local anchor keeps its value after the set has recorded it, and
                // that is what makes the end tag below match. In a split heading the bookmark
                // spans its first tagged run, which is enough to find the page.
                if (anchor >= 0) {
                    m_anchors.insert(anchor);
                    x.el(QStringLiteral("text:bookmark-start"))
                        .attr(QStringLiteral("text:name"), contentsBookmark(anchor))
                        .end();
                }
                if (!href.isEmpty())
                    x.el(QStringLiteral("text:a"))
                        .attr(QStringLiteral("xlink:type"), QStringLiteral("simple"))
                        .attr(QStringLiteral("xlink:href"), href);
                x.el(QStringLiteral("text:span")).attr(QStringLiteral("text:style-name"), style);
                spans(x, r.text);
                x.end();
                if (!href.isEmpty())
                    x.end();
                if (anchor >= 0)
                    x.el(QStringLiteral("text:bookmark-end"))
                        .attr(QStringLiteral("text:name"), contentsBookmark(anchor))
                        .end();
                break;
            }
            }
        }
    }

    void paragraph(XmlOut &x, const Paragraph &p, bool pageBreak)
    {
        const ParaStyle &ps = m_doc.styles().paraStyle(p.paraStyle);
        QString style = QStringLiteral("VP%1").arg(p.paraStyle);
        // A page break before it and staying with what follows are the
        // paragraph's own, on an automatic style of its style.
        if (pageBreak || p.keepWithNext) {
            // The name tells what is added to which style: for paragraph style 3 it is PB3, KN3 or
            // PBKN3. Equal needs therefore share one style, and the set makes sure that it is
            // defined once per XML file. The VP style is the parent, so everything else is
            // inherited.
            const QString name = QStringLiteral("%1%2%3")
                                     .arg(pageBreak ? QStringLiteral("PB") : QString(),
                                          p.keepWithNext ? QStringLiteral("KN") : QString())
                                     .arg(p.paraStyle);
            if (!m_pageBreakStyles.contains(name)) {
                m_pageBreakStyles.insert(name);
                // The definition goes to the style buffer and not to x, so it may be written here
                // in the middle of the text.
                m_autoStyles.el(QStringLiteral("style:style"))
                    .attr(QStringLiteral("style:name"), name)
                    .attr(QStringLiteral("style:family"), QStringLiteral("paragraph"))
                    .attr(QStringLiteral("style:parent-style-name"), style)
                    .el(QStringLiteral("style:paragraph-properties"));
                if (pageBreak)
                    m_autoStyles.attr(QStringLiteral("fo:break-before"), QStringLiteral("page"));
                if (p.keepWithNext)
                    m_autoStyles.attr(QStringLiteral("fo:keep-with-next"), QStringLiteral("always"));
                m_autoStyles.end().end();
            }
            style = name;
        }
        // A style with an outline level makes a heading, which is what outlines and index updates
        // in a word processor look for; any other style makes a plain paragraph.
        if (ps.outlineLevel > 0)
            x.el(QStringLiteral("text:h")).attr(QStringLiteral("text:outline-level"), ps.outlineLevel);
        else
            x.el(QStringLiteral("text:p"));
        x.attr(QStringLiteral("text:style-name"), style);
        runs(x, p);
        x.end();
    }

    void elements(XmlOut &x, const QList<Element> &list)
    {
        for (qsizetype k = 0; k < list.size(); ++k) {
            const Element &e = list[k];
            if (e.paragraph && contentsEntry(*e.paragraph) >= 0) {
                // Takes in the neighbouring entries so that they form one index. With entries at
                // 2, 3 and 4, end stops at 5, three elements are passed on and k is set to 4, from
                // which the loop steps to 5. Any other paragraph or a table between entries starts
                // a second index.
                qsizetype end = k + 1;
                while (end < list.size() && list[end].paragraph && contentsEntry(*list[end].paragraph) >= 0)
                    ++end;
                contents(x, list.mid(k, end - k));
                k = end - 1;
            } else if (e.paragraph) {
                // A paragraph with a page break of its own is never left out, since its break
                // would be lost with it. The helper gets the whole list and the position because
                // the answer depends on the neighbours.
                if (!e.paragraph->pageBreakBefore && LeftOutBeforePageBreak(list, k))
                    continue;
                paragraph(x, *e.paragraph, e.paragraph->pageBreakBefore);
            } else if (e.table) {
                table(x, *e.table);
            }
        }
    }

    // The entries of a table of contents as the format's own index: a
    // reader that lays the document out anew finds the headings by their
    // bookmarks and shows their pages, and one that updates the index makes
    // it again from the headings' outline with the entries' look.
    void contents(XmlOut &x, const QList<Element> &entries)
    {
        // Ordered by level, so the templates come out from the highest level down and lastKey is
        // the deepest one. It needs at least one entry, which elements() guarantees.
        QMap<int, int> styleOfLevel; // the entries' paragraph style by level
        for (const Element &e : entries) {
            // An entry whose heading was not found counts as level 1, and levels are held to 1 to
            // 10, so a heading without an outline level (0) counts as 1 as well. The first entry
            // of a level gives the level its style: entries of levels 1, 2 and 2 make two
            // templates.
            const int level = qBound(1, m_headingLevels.value(contentsEntry(*e.paragraph), 1), 10);
            if (!styleOfLevel.contains(level))
                styleOfLevel.insert(level, e.paragraph->paraStyle);
        }
        x.el(QStringLiteral("text:table-of-content"))
            .attr(QStringLiteral("text:name"), QStringLiteral("Obsah%1").arg(++m_contentsNo))
            .attr(QStringLiteral("text:protected"), QStringLiteral("false"));
        x.el(QStringLiteral("text:table-of-content-source"))
            .attr(QStringLiteral("text:outline-level"), styleOfLevel.lastKey())
            .attr(QStringLiteral("text:use-index-marks"), QStringLiteral("false"));
        for (auto it = styleOfLevel.cbegin(); it != styleOfLevel.cend(); ++it) {
            // The order of the parts is the look of a rebuilt entry: title, right tab with dots,
            // page number, with the link around it all.
            x.el(QStringLiteral("text:table-of-content-entry-template"))
                .attr(QStringLiteral("text:outline-level"), it.key())
                .attr(QStringLiteral("text:style-name"), QStringLiteral("VP%1").arg(it.value()));
            x.el(QStringLiteral("text:index-entry-link-start")).end();
            x.el(QStringLiteral("text:index-entry-text")).end();
            x.el(QStringLiteral("text:index-entry-tab-stop"))
                .attr(QStringLiteral("style:type"), QStringLiteral("right"))
                .attr(QStringLiteral("style:leader-char"), QStringLiteral("."))
                .end();
            x.el(QStringLiteral("text:index-entry-page-number")).end();
            x.el(QStringLiteral("text:index-entry-link-end")).end();
            x.end();
        }
        x.end(); // source
        x.el(QStringLiteral("text:index-body"));
        // The present entries are written by paragraph() directly. Going through elements() would
        // find them to be entries again and call this method without end.
        for (const Element &e : entries)
            paragraph(x, *e.paragraph, e.paragraph->pageBreakBefore);
        x.end().end();
    }

    void table(XmlOut &x, const Table &t)
    {
        // The name serves as the table's name and as the stem of its row, column and cell styles.
        // The counter runs on through header, footer and body, so nested and later tables get
        // names of their own.
        const QString name = QStringLiteral("Tabulka%1").arg(++m_tableNo);
        double width = 0;
        for (double w : t.columnWidths)
            width += w;
        m_autoStyles.el(QStringLiteral("style:style"))
            .attr(QStringLiteral("style:name"), name)
            .attr(QStringLiteral("style:family"), QStringLiteral("table"))
            .el(QStringLiteral("style:table-properties"))
            .attr(QStringLiteral("style:width"), mm(width))
            .attr(QStringLiteral("table:align"), QStringLiteral("left"))
            // A table breaks between its rows, never amid one (the rows'
            // style below).
            .attr(QStringLiteral("style:may-break-between-rows"), QStringLiteral("true"));
        if (t.pageBreakBefore)
            m_autoStyles.attr(QStringLiteral("fo:break-before"), QStringLiteral("page"));
        m_autoStyles.end().end();
        m_autoStyles.el(QStringLiteral("style:style"))
            .attr(QStringLiteral("style:name"), name + QStringLiteral(".R"))
            .attr(QStringLiteral("style:family"), QStringLiteral("table-row"))
            .el(QStringLiteral("style:table-row-properties"))
            .attr(QStringLiteral("fo:keep-together"), QStringLiteral("always"))
            .end()
            .end();
        // Columns are styled one by one, as their widths differ; a column with no width in the
        // list gets 50 pixels. The "C" keeps these names apart from the cell styles, which have
        // numbers there.
        for (int c = 0; c < t.columns; ++c)
            m_autoStyles.el(QStringLiteral("style:style"))
                .attr(QStringLiteral("style:name"), QStringLiteral("%1.C%2").arg(name).arg(c))
                .attr(QStringLiteral("style:family"), QStringLiteral("table-column"))
                .el(QStringLiteral("style:table-column-properties"))
                .attr(QStringLiteral("style:column-width"), mm(t.columnWidths.value(c, 50)))
                .end()
                .end();

        x.el(QStringLiteral("table:table"))
            .attr(QStringLiteral("table:name"), name)
            .attr(QStringLiteral("table:style-name"), name);
        for (int c = 0; c < t.columns; ++c)
            x.el(QStringLiteral("table:table-column"))
                .attr(QStringLiteral("table:style-name"), QStringLiteral("%1.C%2").arg(name).arg(c))
                .end();
        // The group of header rows opens before row 0 and closes after row headerRows - 1: for 2
        // header rows, after row 1. With none, neither condition holds. The count must not exceed
        // the number of rows, or the opening has no matching end.
        for (int r = 0; r < t.rows; ++r) {
            if (r == 0 && t.headerRows > 0)
                x.el(QStringLiteral("table:table-header-rows"));
            x.el(QStringLiteral("table:table-row")).attr(QStringLiteral("table:style-name"), name + QStringLiteral(".R"));
            for (int c = 0; c < t.columns; ++c) {
                const Cell *cell = t.cellAt(r, c);
                // A slot that belongs to a cell starting elsewhere is written as covered, so that
                // a row always has as many cells as there are columns. A cell at row 0, column 0
                // spanning two columns leaves slot 0, 1 covered, because its column is 0 and not
                // 1. A slot without a cell is treated alike.
                if (!cell || cell->row != r || cell->column != c) {
                    x.el(QStringLiteral("table:covered-table-cell")).end();
                    continue;
                }
                const QString cellStyle = QStringLiteral("%1.%2.%3").arg(name).arg(r).arg(c);
                m_autoStyles.el(QStringLiteral("style:style"))
                    .attr(QStringLiteral("style:name"), cellStyle)
                    .attr(QStringLiteral("style:family"), QStringLiteral("table-cell"))
                    .el(QStringLiteral("style:table-cell-properties"))
                    .attr(QStringLiteral("fo:padding"), QStringLiteral("0.5mm"));
                // The border's width is in pixels and converted; a width of 0 is written as
                // "none", so that a reader's own default cannot add a line.
                if (cell->border > 0)
                    m_autoStyles.attr(QStringLiteral("fo:border"),
                                      QStringLiteral("%1 solid %2").arg(mm(cell->border),
                                                                        colorName(cell->borderColor.isValid()
                                                                                      ? cell->borderColor
                                                                                      : QColor(Qt::black))));
                else
                    m_autoStyles.attr(QStringLiteral("fo:border"), QStringLiteral("none"));
                if (cell->background.isValid())
                    m_autoStyles.attr(QStringLiteral("fo:background-color"), colorName(cell->background));
                m_autoStyles.attr(QStringLiteral("style:vertical-align"),
                                  cell->vAlign & Qt::AlignVCenter ? QStringLiteral("middle")
                                  : cell->vAlign & Qt::AlignBottom ? QStringLiteral("bottom")
                                                                   : QStringLiteral("top"));
                // The cell's style must be closed before its content is written: a nested table or
                // a page break in the cell adds its own styles to the same buffer, and they would
                // otherwise land inside this one.
                m_autoStyles.end().end();
                x.el(QStringLiteral("table:table-cell"))
                    .attr(QStringLiteral("table:style-name"), cellStyle)
                    .attr(QStringLiteral("office:value-type"), QStringLiteral("string"));
                if (cell->columnSpan > 1)
                    x.attr(QStringLiteral("table:number-columns-spanned"), cell->columnSpan);
                if (cell->rowSpan > 1)
                    x.attr(QStringLiteral("table:number-rows-spanned"), cell->rowSpan);
                elements(x, cell->content);
                // A cell with no content still gets an empty paragraph, which gives a word
                // processor a place for the cursor.
                if (cell->content.isEmpty())
                    x.el(QStringLiteral("text:p")).end();
                x.end();
            }
            x.end();
            if (r == t.headerRows - 1)
                x.end(); // header rows
        }
        x.end();
    }

    const RichDocument &m_doc;
    // The starting value is replaced in the constructor by the width of the document's own text
    // area.
    double m_textWidth = 680;
    // Automatic styles of the XML file now being filled: first those of header and footer, then
    // those of the body.
    XmlOut m_autoStyles;
    QSet<QString> m_pageBreakStyles;
    // Path and bytes by picture name. The map is sorted, so the same pictures come in the same
    // order in the archive and the manifest.
    QMap<QString, QPair<QString, QByteArray>> m_pictures;
    int m_tableNo = 0;
    int m_frameNo = 0;
    int m_contentsNo = 0;
    QSet<int> m_anchors;           // headings whose bookmark is written
    QHash<int, int> m_headingLevels; // outline level of each entry's heading
};

} // namespace

// A new Writer for each call keeps exports apart. The error text, if wanted, is handed on to the
// closing of the archive, the one step here that receives it.
QByteArray WriteOdt(const RichDocument &document, QString *error)
{
    return Writer(document).write(error);
}

} // namespace OfficeFormats
