/*
 * Writes a document as a DOCX package: a ZIP archive of XML parts that refer to each other through
 * relationship ids. WalkPart turns body, header and footer into trees of paragraphs and tables,
 * and one Writer translates each tree, going from elements to paragraph and table, and from table
 * back to elements for the content of cells. Writing the trees also collects relationships,
 * pictures and bookmarks, so the parts listing these can be made only afterwards. Elements inside
 * a property block follow the sequence the WordprocessingML schema prescribes, so new ones must go
 * in at their place.
 */
#include "OfficeFormats.h"

#include "ContentsTags.h"
#include "DocWalker.h"
#include "PagedDocument.h"
#include "XmlOut.h"
#include "ZipArchive.h"

#include <QMap>
#include <QSet>

namespace OfficeFormats {

namespace {

using namespace Walk;

const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
// The common start of relationship types; PartRels keeps just the last word, such as "image", and
// puts this in front when it writes them.
const QString kRelTypes = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

int twips(double px)
{
    return PageUnits::pxToTwips(px);
}

// DrawingML measures in EMU, 914400 to an inch, which at 96 pixels an inch makes 9525 a pixel: 100
// pixels give 952500. Adding a half before the cut rounds sizes, which are not negative, to the
// nearest unit.
qint64 emu(double px)
{
    return qint64(px * 9525.0 + 0.5);
}

// The format wants six hex digits without the hash: "#1a2b3c" becomes "1A2B3C". Transparency is
// dropped.
QString hex(const QColor &c)
{
    return c.name(QColor::HexRgb).mid(1).toUpper();
}

// Must be called right after the root element is opened, as the attributes go to the element
// opened last. Declaring the drawing prefixes at the root lets picture() use them anywhere below.
void partNamespaces(XmlOut &x)
{
    x.attr(QStringLiteral("xmlns:w"), kW)
        .attr(QStringLiteral("xmlns:r"), kR)
        .attr(QStringLiteral("xmlns:wp"),
              QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"))
        .attr(QStringLiteral("xmlns:a"), QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main"))
        .attr(QStringLiteral("xmlns:pic"),
              QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture"));
}

struct Relationship
{
    QString id, type, target;
    bool external = false;
};

// One XML part of the package with the relationships it refers through.
struct PartRels
{
    QList<Relationship> list;
    // Returns the id for a target and reuses the entry when the type and target are already there,
    // so a picture shown twice in a part has one relationship. Ids are numbered by the list's
    // length, which stays unique because entries are only appended: the third one is "rId3".
    QString add(const QString &type, const QString &target, bool external = false)
    {
        for (const Relationship &r : list)
            if (r.type == type && r.target == target)
                return r.id;
        const QString id = QStringLiteral("rId%1").arg(list.size() + 1);
        list.append({id, type, target, external});
        return id;
    }
    QByteArray xml() const
    {
        XmlOut x;
        x.el(QStringLiteral("Relationships"))
            .attr(QStringLiteral("xmlns"), QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
        for (const Relationship &r : list) {
            x.el(QStringLiteral("Relationship"))
                .attr(QStringLiteral("Id"), r.id)
                .attr(QStringLiteral("Type"), kRelTypes + r.type)
                .attr(QStringLiteral("Target"), r.target);
            // Without this mode a link's address would be looked up as a part inside the package.
            if (r.external)
                x.attr(QStringLiteral("TargetMode"), QStringLiteral("External"));
            x.end();
        }
        return x.document();
    }
};

// Makes one file and is then done with: pictures, drawing numbers and written bookmarks add up
// over header, footer and body and are not reset. It keeps a reference to the document, which must
// outlive it.
class Writer
{
public:
    explicit Writer(const RichDocument &d) : m_doc(d)
    {
        // A paged view is set up just to learn the width of the text area, which tables need in
        // the walk. The cast is there because the view takes a document it may change.
        const PagedDocument paged(const_cast<RichDocument &>(d));
        m_textWidth = paged.textRect().width();
    }

    // Header and footer are written before the body, so their pictures get the first numbers. Each
    // has a relationship list of its own, since an id is valid only within the part that uses it;
    // the document's list in turn points to both parts.
    QByteArray write(QString *error)
    {
        const Part body = WalkPart(m_doc, RichPart::Body, m_textWidth);
        const Part header = WalkPart(m_doc, RichPart::Header, m_textWidth);
        const Part footer = WalkPart(m_doc, RichPart::Footer, m_textWidth);

        PartRels documentRels;
        documentRels.add(QStringLiteral("styles"), QStringLiteral("styles.xml"));
        ZipWriter zip;
        QList<QPair<QString, QByteArray>> parts;
        QString headerId, footerId;
        if (!header.isEmpty()) {
            PartRels rels;
            parts.append({QStringLiteral("word/header1.xml"), hfPart(QStringLiteral("w:hdr"), header, rels)});
            if (!rels.list.isEmpty())
                parts.append({QStringLiteral("word/_rels/header1.xml.rels"), rels.xml()});
            headerId = documentRels.add(QStringLiteral("header"), QStringLiteral("header1.xml"));
        }
        if (!footer.isEmpty()) {
            PartRels rels;
            parts.append({QStringLiteral("word/footer1.xml"), hfPart(QStringLiteral("w:ftr"), footer, rels)});
            if (!rels.list.isEmpty())
                parts.append({QStringLiteral("word/_rels/footer1.xml.rels"), rels.xml()});
            footerId = documentRels.add(QStringLiteral("footer"), QStringLiteral("footer1.xml"));
        }

        XmlOut x;
        x.el(QStringLiteral("w:document"));
        partNamespaces(x);
        x.el(QStringLiteral("w:body"));
        elements(x, body.elements, documentRels);
        // The section properties have to be the last child of the body, and they need the ids the
        // header and footer got above.
        sectionProperties(x, headerId, footerId);
        x.end().end();

        zip.add(QStringLiteral("[Content_Types].xml"), contentTypes(!header.isEmpty(), !footer.isEmpty()));
        PartRels packageRels;
        packageRels.add(QStringLiteral("officeDocument"), QStringLiteral("word/document.xml"));
        zip.add(QStringLiteral("_rels/.rels"), packageRels.xml());
        zip.add(QStringLiteral("word/document.xml"), x.document());
        // Taken only after the body is written, because its pictures and links add to this list.
        zip.add(QStringLiteral("word/_rels/document.xml.rels"), documentRels.xml());
        zip.add(QStringLiteral("word/styles.xml"), styles());
        for (const auto &p : parts)
            zip.add(p.first, p.second);
        // By now the three parts have registered their pictures, and each is stored once however
        // often it is shown.
        for (auto it = m_media.cbegin(); it != m_media.cend(); ++it)
            zip.add(QStringLiteral("word/") + it.value().first, it.value().second);
        return zip.finish(error);
    }

private:
    QByteArray hfPart(const QString &root, const Part &part, PartRels &rels)
    {
        XmlOut x;
        x.el(root);
        partNamespaces(x);
        elements(x, part.elements, rels);
        // A header or footer needs some block content, so an empty one gets an empty paragraph.
        if (part.elements.isEmpty())
            x.el(QStringLiteral("w:p")).end();
        x.end();
        return x.document();
    }

    void sectionProperties(XmlOut &x, const QString &headerId, const QString &footerId)
    {
        const PageSetup &p = m_doc.page;
        const bool landscape = p.landscape;
        // The longer side becomes the width in landscape whichever way the sizes are stored: 210
        // by 297 and 297 by 210 both give 297 by 210. In portrait they are taken as they stand.
        const double pw = landscape ? qMax(p.widthMm, p.heightMm) : p.widthMm;
        const double ph = landscape ? qMin(p.widthMm, p.heightMm) : p.heightMm;
        x.el(QStringLiteral("w:sectPr"));
        if (!headerId.isEmpty())
            x.el(QStringLiteral("w:headerReference"))
                .attr(QStringLiteral("w:type"), QStringLiteral("default"))
                .attr(QStringLiteral("r:id"), headerId)
                .end();
        if (!footerId.isEmpty())
            x.el(QStringLiteral("w:footerReference"))
                .attr(QStringLiteral("w:type"), QStringLiteral("default"))
                .attr(QStringLiteral("r:id"), footerId)
                .end();
        x.el(QStringLiteral("w:pgSz"))
            .attr(QStringLiteral("w:w"), PageUnits::mmToTwips(pw))
            .attr(QStringLiteral("w:h"), PageUnits::mmToTwips(ph));
        if (landscape)
            x.attr(QStringLiteral("w:orient"), QStringLiteral("landscape"));
        x.end();
        x.el(QStringLiteral("w:pgMar"))
            .attr(QStringLiteral("w:top"), PageUnits::mmToTwips(p.topMm))
            .attr(QStringLiteral("w:right"), PageUnits::mmToTwips(p.rightMm))
            .attr(QStringLiteral("w:bottom"), PageUnits::mmToTwips(p.bottomMm))
            .attr(QStringLiteral("w:left"), PageUnits::mmToTwips(p.leftMm))
            .attr(QStringLiteral("w:header"), PageUnits::mmToTwips(p.headerMm))
            .attr(QStringLiteral("w:footer"), PageUnits::mmToTwips(p.footerMm))
            .attr(QStringLiteral("w:gutter"), 0)
            .end();
        x.end();
    }

    QByteArray contentTypes(bool header, bool footer)
    {
        XmlOut x;
        x.el(QStringLiteral("Types"))
            .attr(QStringLiteral("xmlns"), QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
        auto def = [&](const char *ext, const char *type) {
            x.el(QStringLiteral("Default"))
                .attr(QStringLiteral("Extension"), QString::fromLatin1(ext))
                .attr(QStringLiteral("ContentType"), QString::fromLatin1(type))
                .end();
        };
        // Defaults go by file extension. The two picture types match the formats ExportablePicture
        // returns, which mediaTarget uses as extensions; another format there needs a line here.
        def("rels", "application/vnd.openxmlformats-package.relationships+xml");
        def("xml", "application/xml");
        def("png", "image/png");
        def("jpeg", "image/jpeg");
        auto over = [&](const char *part, const char *type) {
            x.el(QStringLiteral("Override"))
                .attr(QStringLiteral("PartName"), QString::fromLatin1(part))
                .attr(QStringLiteral("ContentType"),
                      QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.")
                          + QString::fromLatin1(type))
                .end();
        };
        // These parts end in xml like any other, so each needs its exact type by name. Part names
        // start with a slash here, unlike the names in the archive.
        over("/word/document.xml", "document.main+xml");
        over("/word/styles.xml", "styles+xml");
        // Named only when the part is written, so that the list does not mention a part the
        // package lacks.
        if (header)
            over("/word/header1.xml", "header+xml");
        if (footer)
            over("/word/footer1.xml", "footer+xml");
        return x.document();
    }

    // Names the character style and then repeats its look on the run. Direct formatting wins over
    // a style, so a style changed later in the word processor does not alter these settings on the
    // runs. The "VT" number must match the style id written by styles().
    void runProperties(XmlOut &x, int styleNo)
    {
        const TextStyle &s = m_doc.styles().textStyle(styleNo);
        x.el(QStringLiteral("w:rPr"));
        x.el(QStringLiteral("w:rStyle")).attr(QStringLiteral("w:val"), QStringLiteral("VT%1").arg(styleNo)).end();
        runLook(x, s);
        x.end();
    }

    static void runLook(XmlOut &x, const TextStyle &s)
    {
        x.el(QStringLiteral("w:rFonts"))
            .attr(QStringLiteral("w:ascii"), s.fontName)
            .attr(QStringLiteral("w:hAnsi"), s.fontName)
            .attr(QStringLiteral("w:cs"), s.fontName)
            .end();
        // Bold and italic are written even when off: the document defaults carry the look of text
        // style 0, and if that one is bold, leaving the element out would let the bold through.
        x.el(QStringLiteral("w:b")).attr(QStringLiteral("w:val"), s.bold ? 1 : 0).end();
        x.el(QStringLiteral("w:i")).attr(QStringLiteral("w:val"), s.italic ? 1 : 0).end();
        if (s.strikeOut)
            x.el(QStringLiteral("w:strike")).end();
        x.el(QStringLiteral("w:color")).attr(QStringLiteral("w:val"), hex(s.color.isValid() ? s.color : QColor(Qt::black))).end();
        // The shift is a percentage of the font size and the format counts half points: 50 per
        // cent of 12 points gives 12, that is 6 points up. A negative shift lowers the text.
        if (s.vShift != 0)
            x.el(QStringLiteral("w:position"))
                .attr(QStringLiteral("w:val"), qRound(s.vShift * s.size * 2 / 100.0))
                .end();
        // Sizes are in half points too, so 10.5 points are written as 21. The second element holds
        // the size for complex scripts.
        x.el(QStringLiteral("w:sz")).attr(QStringLiteral("w:val"), qRound(s.size * 2)).end();
        x.el(QStringLiteral("w:szCs")).attr(QStringLiteral("w:val"), qRound(s.size * 2)).end();
        if (s.underline)
            x.el(QStringLiteral("w:u")).attr(QStringLiteral("w:val"), QStringLiteral("single")).end();
        if (s.backColor.isValid())
            x.el(QStringLiteral("w:shd"))
                .attr(QStringLiteral("w:val"), QStringLiteral("clear"))
                .attr(QStringLiteral("w:color"), QStringLiteral("auto"))
                .attr(QStringLiteral("w:fill"), hex(s.backColor))
                .end();
    }

    // Writes the look of a paragraph style, used both for the style itself and directly on each
    // paragraph. The caller has opened the property block and has already written what the schema
    // puts before the tabs.
    static void paraLook(XmlOut &x, const ParaStyle &p)
    {
        if (!p.tabs.isEmpty()) {
            x.el(QStringLiteral("w:tabs"));
            for (const TabStop &t : p.tabs) {
                // Both lists are indexed by the enum's value, so their order must follow the
                // enums. A value out of range is clamped to the nearest end instead of reading
                // past the list.
                static const char *aligns[] = {"left", "center", "right", "decimal", "bar"};
                static const char *leaders[] = {"none", "dot", "hyphen", "underscore", "heavy", "middleDot"};
                // Tab positions are kept from the left indent but the format counts them from the
                // margin: a stop at 40 pixels with an indent of 20 is written as 60 pixels.
                x.el(QStringLiteral("w:tab"))
                    .attr(QStringLiteral("w:val"), QString::fromLatin1(aligns[qBound(0, int(t.align), 4)]))
                    .attr(QStringLiteral("w:leader"), QString::fromLatin1(leaders[qBound(0, int(t.leader), 5)]))
                    .attr(QStringLiteral("w:pos"), twips(t.position + p.leftIndent)) // from the margin
                    .end();
            }
            x.end();
        }
        // With the "auto" rule 240 stands for single spacing, so a line spacing of 150 per cent
        // becomes 360.
        x.el(QStringLiteral("w:spacing"))
            .attr(QStringLiteral("w:before"), twips(p.spaceBefore))
            .attr(QStringLiteral("w:after"), twips(p.spaceAfter))
            .attr(QStringLiteral("w:line"), p.lineSpacing * 240 / 100)
            .attr(QStringLiteral("w:lineRule"), QStringLiteral("auto"))
            .end();
        x.el(QStringLiteral("w:ind"))
            .attr(QStringLiteral("w:left"), twips(p.leftIndent))
            .attr(QStringLiteral("w:right"), twips(p.rightIndent));
        // A first line starting left of the indent is given as a positive hanging distance: -20
        // pixels become a hanging indent of 20.
        if (p.firstIndent >= 0)
            x.attr(QStringLiteral("w:firstLine"), twips(p.firstIndent));
        else
            x.attr(QStringLiteral("w:hanging"), twips(-p.firstIndent));
        x.end();
        // Left is what remains when none of the tested alignment flags is set.
        QString jc = QStringLiteral("left");
        if (p.alignment & Qt::AlignHCenter)
            jc = QStringLiteral("center");
        else if (p.alignment & Qt::AlignRight)
            jc = QStringLiteral("right");
        else if (p.alignment & Qt::AlignJustify)
            jc = QStringLiteral("both");
        x.el(QStringLiteral("w:jc")).attr(QStringLiteral("w:val"), jc).end();
        // Outline levels count from 0 in the format and from 1 here, so level 1 is written as 0.
        // Level 0 means body text and is left out.
        if (p.outlineLevel > 0)
            x.el(QStringLiteral("w:outlineLvl")).attr(QStringLiteral("w:val"), p.outlineLevel - 1).end();
    }

    QByteArray styles()
    {
        XmlOut x;
        x.el(QStringLiteral("w:styles")).attr(QStringLiteral("xmlns:w"), kW);
        x.el(QStringLiteral("w:docDefaults")).el(QStringLiteral("w:rPrDefault")).el(QStringLiteral("w:rPr"));
        // Text style 0 becomes the default look of the document, from which everything that sets
        // nothing else inherits.
        runLook(x, m_doc.styles().textStyle(0));
        x.end().end().end();
        const RichStyleSheet &sheet = m_doc.styles();
        QSet<QString> names;
        // Gives each style a name of its own, compared without regard to case: after "Text", a
        // second style "text" becomes "text (2)" and a third "text (3)". Paragraph and character
        // styles share the one set, as they share the names in a word processor. References go by
        // style id, so renaming breaks none of them.
        auto unique = [&](QString name) {
            QString candidate = name;
            for (int k = 2; names.contains(candidate.toLower()); ++k)
                candidate = QStringLiteral("%1 (%2)").arg(name).arg(k);
            names.insert(candidate.toLower());
            return candidate;
        };
        for (int i = 0; i < sheet.paraStyleCount(); ++i) {
            const ParaStyle &s = sheet.paraStyles[i];
            x.el(QStringLiteral("w:style"))
                .attr(QStringLiteral("w:type"), QStringLiteral("paragraph"))
                .attr(QStringLiteral("w:styleId"), QStringLiteral("VP%1").arg(i));
            // Exactly one paragraph style may be the default, and it is the first.
            if (i == 0)
                x.attr(QStringLiteral("w:default"), 1);
            x.el(QStringLiteral("w:name"))
                .attr(QStringLiteral("w:val"), unique(s.name.isEmpty() ? QStringLiteral("Odstavec %1").arg(i) : s.name))
                .end();
            x.el(QStringLiteral("w:qFormat")).end();
            x.el(QStringLiteral("w:pPr"));
            paraLook(x, s);
            x.end();
            x.end();
        }
        for (int i = 0; i < sheet.textStyleCount(); ++i) {
            const TextStyle &s = sheet.textStyles[i];
            x.el(QStringLiteral("w:style"))
                .attr(QStringLiteral("w:type"), QStringLiteral("character"))
                .attr(QStringLiteral("w:styleId"), QStringLiteral("VT%1").arg(i));
            x.el(QStringLiteral("w:name"))
                .attr(QStringLiteral("w:val"), unique(s.name.isEmpty() ? QStringLiteral("Znaky %1").arg(i) : s.name))
                .end();
            x.el(QStringLiteral("w:rPr"));
            runLook(x, s);
            x.end();
            x.end();
        }
        x.end();
        return x.document();
    }

    // Returns where a picture lies in the package, relative to the "word" folder, and stores its
    // bytes at the first use. An empty result means the bytes are no image; nothing is stored
    // then, so the caller must leave the picture out.
    QString mediaTarget(const QString &name)
    {
        if (m_media.contains(name))
            return m_media.value(name).first;
        // A local copy, because the call below may replace it by a PNG conversion.
        QByteArray bytes = m_doc.picture(name);
        const QString format = ExportablePicture(bytes);
        if (format.isEmpty())
            return {};
        // Numbered by the count of pictures stored so far, unique because entries are not removed:
        // the first PNG is "media/image1.png".
        const QString target = QStringLiteral("media/image%1.%2").arg(m_media.size() + 1).arg(format);
        m_media.insert(name, {target, bytes});
        return target;
    }

    void text(XmlOut &x, const QString &t)
    {
        // Without the attribute a reader may drop spaces at the ends of the text, and words split
        // between two runs would grow together.
        x.el(QStringLiteral("w:t")).attr(QStringLiteral("xml:space"), QStringLiteral("preserve")).text(t).end();
    }

    // A field with the text it shows until the word processor updates it.
    void field(XmlOut &x, const Run &r, const QString &instruction, const QString &shown = QStringLiteral("1"))
    {
        x.el(QStringLiteral("w:fldSimple")).attr(QStringLiteral("w:instr"), instruction);
        x.el(QStringLiteral("w:r"));
        runProperties(x, r.textStyle);
        text(x, shown);
        x.end().end();
    }

    // The bookmark of a heading that the table of contents points to.
    static QString contentsBookmark(int entry) { return QStringLiteral("_VdObsah%1").arg(entry); }

    // Writes a picture as a drawing that stands in the line like a character. One that cannot be
    // exported leaves no trace, not even an empty run. The relationship goes to the list of the
    // part being written, while the picture itself is shared by the whole package.
    void picture(XmlOut &x, const Run &r, PartRels &rels)
    {
        const QString target = mediaTarget(r.picture);
        if (target.isEmpty())
            return;
        const QString id = rels.add(QStringLiteral("image"), target);
        const QSizeF size = PictureSize(m_doc, r);
        // Drawing ids should not repeat within the document, header and footer included, so the
        // counter belongs to the writer and not to the part.
        const int no = ++m_drawingNo;
        x.el(QStringLiteral("w:r")).el(QStringLiteral("w:drawing"));
        x.el(QStringLiteral("wp:inline"))
            .attr(QStringLiteral("distT"), 0)
            .attr(QStringLiteral("distB"), 0)
            .attr(QStringLiteral("distL"), 0)
            .attr(QStringLiteral("distR"), 0);
        // The room kept for the drawing in the line; the shape's own size further down must be the
        // same or the picture would be stretched within it.
        x.el(QStringLiteral("wp:extent"))
            .attr(QStringLiteral("cx"), emu(size.width()))
            .attr(QStringLiteral("cy"), emu(size.height()))
            .end();
        x.el(QStringLiteral("wp:docPr"))
            .attr(QStringLiteral("id"), no)
            .attr(QStringLiteral("name"), QStringLiteral("Obrázek %1").arg(no))
            .end();
        x.el(QStringLiteral("a:graphic"))
            .el(QStringLiteral("a:graphicData"))
            .attr(QStringLiteral("uri"), QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture"));
        x.el(QStringLiteral("pic:pic"));
        x.el(QStringLiteral("pic:nvPicPr"))
            .el(QStringLiteral("pic:cNvPr"))
            .attr(QStringLiteral("id"), no)
            .attr(QStringLiteral("name"), target.section(u'/', -1))
            .end()
            .el(QStringLiteral("pic:cNvPicPr"))
            .end()
            .end();
        x.el(QStringLiteral("pic:blipFill"))
            .el(QStringLiteral("a:blip"))
            .attr(QStringLiteral("r:embed"), id)
            .end()
            .el(QStringLiteral("a:stretch"))
            .el(QStringLiteral("a:fillRect"))
            .end()
            .end()
            .end();
        x.el(QStringLiteral("pic:spPr"));
        x.el(QStringLiteral("a:xfrm"))
            .el(QStringLiteral("a:off"))
            .attr(QStringLiteral("x"), 0)
            .attr(QStringLiteral("y"), 0)
            .end()
            .el(QStringLiteral("a:ext"))
            .attr(QStringLiteral("cx"), emu(size.width()))
            .attr(QStringLiteral("cy"), emu(size.height()))
            .end()
            .end();
        x.el(QStringLiteral("a:prstGeom"))
            .attr(QStringLiteral("prst"), QStringLiteral("rect"))
            .el(QStringLiteral("a:avLst"))
            .end()
            .end();
        x.end(); // spPr
        x.end().end().end(); // pic, graphicData, graphic
        x.end().end().end(); // inline, drawing, r
    }

    // Translates the runs of one paragraph in order. The paragraph element is already open with
    // its properties closed, and each run element is closed again here, so the caller can end the
    // paragraph at once.
    void runs(XmlOut &x, const Paragraph &p, PartRels &rels)
    {
        for (const Run &r : p.runs) {
            switch (r.kind) {
            case RunKind::Picture:
                picture(x, r, rels);
                break;
            case RunKind::PageNumber:
            case RunKind::PageCount: {
                // The label's own format ("%d stran") around the field.
                QString before, after;
                PageLabelAffixes(r.label, before, after);
                // Writes the text beside the field in the run's own style; an empty side adds no
                // run.
                const auto plain = [&](const QString &t) {
                    if (t.isEmpty())
                        return;
                    x.el(QStringLiteral("w:r"));
                    runProperties(x, r.textStyle);
                    text(x, t);
                    x.end();
                };
                plain(before);
                // The word processor counts the pages itself, so the field shows "1" only until it
                // is updated.
                field(x, r, r.kind == RunKind::PageNumber ? QStringLiteral(" PAGE ") : QStringLiteral(" NUMPAGES "));
                plain(after);
                break;
            }
            case RunKind::Tab:
                x.el(QStringLiteral("w:r"));
                runProperties(x, r.textStyle);
                x.el(QStringLiteral("w:tab")).end().end();
                break;
            case RunKind::LineBreak:
                x.el(QStringLiteral("w:r"));
                runProperties(x, r.textStyle);
                x.el(QStringLiteral("w:br")).end().end();
                break;
            case RunKind::Label:
            case RunKind::Text: {
                // A page number of the table of contents becomes a reference
                // to its heading's page, right again after repagination.
                if (const int entry = ObsahTag::EntryNumber(r.marks.tag, ObsahTag::Cislo); entry >= 0) {
                    // The number known now is shown until the field is updated. The "\h" switch
                    // makes it a link to the heading, whose bookmark name comes from the same
                    // entry number.
                    field(x, r, QStringLiteral(" PAGEREF %1 \\h ").arg(contentsBookmark(entry)), r.text);
                    break;
                }
                // A negative number means the run's tag is no heading anchor.
                int anchor = ObsahTag::EntryNumber(r.marks.tag, ObsahTag::Anchor);
                // A heading split into runs of one tag has one bookmark.
                if (anchor >= 0 && m_anchors.contains(anchor))
                    anchor = -1;
                if (anchor >= 0) {
                    m_anchors.insert(anchor);
                    // The bookmark spans this one run, which is enough for a page reference to
                    // find where the heading begins. The entry number serves as its id, and the
                    // end below must repeat it to close the same bookmark.
                    x.el(QStringLiteral("w:bookmarkStart"))
                        .attr(QStringLiteral("w:id"), anchor)
                        .attr(QStringLiteral("w:name"), contentsBookmark(anchor))
                        .end();
                }
                // The link element wraps the run, so it is opened before and closed after it under
                // the same condition.
                if (!r.marks.href.isEmpty())
                    x.el(QStringLiteral("w:hyperlink"))
                        .attr(QStringLiteral("r:id"), rels.add(QStringLiteral("hyperlink"), r.marks.href, true));
                x.el(QStringLiteral("w:r"));
                runProperties(x, r.textStyle);
                text(x, r.text);
                x.end();
                if (!r.marks.href.isEmpty())
                    x.end();
                if (anchor >= 0)
                    x.el(QStringLiteral("w:bookmarkEnd")).attr(QStringLiteral("w:id"), anchor).end();
                break;
            }
            }
        }
    }

    void paragraph(XmlOut &x, const Paragraph &p, PartRels &rels)
    {
        x.el(QStringLiteral("w:p")).el(QStringLiteral("w:pPr"));
        x.el(QStringLiteral("w:pStyle")).attr(QStringLiteral("w:val"), QStringLiteral("VP%1").arg(p.paraStyle)).end();
        // Paragraphs of a table's head row are tied to what follows whatever their own setting,
        // which keeps the head from standing alone at the foot of a page.
        if (p.keepWithNext || m_inHeadRow)
            x.el(QStringLiteral("w:keepNext")).end();
        if (p.pageBreakBefore)
            x.el(QStringLiteral("w:pageBreakBefore")).end();
        // Repeats the style's look directly, as runProperties does for text, so the paragraph does
        // not depend on the style alone.
        paraLook(x, m_doc.styles().paraStyle(p.paraStyle));
        x.end();
        runs(x, p, rels);
        x.end();
    }

    void elements(XmlOut &x, const QList<Element> &list, PartRels &rels)
    {
        for (qsizetype k = 0; k < list.size(); ++k) {
            const Element &e = list[k];
            if (e.paragraph) {
                // A paragraph that carries the page break itself is kept even when it prints
                // nothing, or the break would be lost with it.
                if (!e.paragraph->pageBreakBefore && LeftOutBeforePageBreak(list, k))
                    continue;
                paragraph(x, *e.paragraph, rels);
            } else if (e.table) {
                table(x, *e.table, rels);
            }
        }
    }

    // Writes the four sides alike. A width of one pixel is 0.75 points, or 6 of the eighths of a
    // point the format counts in; the lower bound of 2 keeps thin lines visible, so 0.2 pixels
    // gives 2 instead of 1. Without a border each side is switched off outright.
    void cellBorders(XmlOut &x, const Cell &c)
    {
        x.el(QStringLiteral("w:tcBorders"));
        for (const char *side : {"top", "left", "bottom", "right"}) {
            x.el(QStringLiteral("w:") + QString::fromLatin1(side));
            if (c.border > 0)
                x.attr(QStringLiteral("w:val"), QStringLiteral("single"))
                    .attr(QStringLiteral("w:sz"), qMax(2, qRound(c.border * 6)))
                    .attr(QStringLiteral("w:space"), 0)
                    .attr(QStringLiteral("w:color"), hex(c.borderColor.isValid() ? c.borderColor : QColor(Qt::black)));
            else
                x.attr(QStringLiteral("w:val"), QStringLiteral("nil"));
            x.end();
        }
        x.end();
    }

    // Writes a table row by row over its full grid, asking cellAt for every place not yet passed.
    // A cell spanning several rows therefore turns up in each of them, while its content is
    // written only in the first. Tables within cells come back here through elements.
    void table(XmlOut &x, const Table &t, PartRels &rels)
    {
        double width = 0;
        for (double w : t.columnWidths)
            width += w;
        // A table inside a cell sets this flag for its own rows; putting the old value back at the
        // end keeps it right for the paragraphs that follow in the outer cell.
        const bool outerHeadRow = m_inHeadRow;
        x.el(QStringLiteral("w:tbl"));
        x.el(QStringLiteral("w:tblPr"));
        x.el(QStringLiteral("w:tblW")).attr(QStringLiteral("w:w"), twips(width)).attr(QStringLiteral("w:type"), QStringLiteral("dxa")).end();
        // Fixed layout makes the word processor keep the given column widths instead of fitting
        // them to the content.
        x.el(QStringLiteral("w:tblLayout")).attr(QStringLiteral("w:type"), QStringLiteral("fixed")).end();
        x.el(QStringLiteral("w:tblCellMar"));
        for (const char *side : {"left", "right"})
            x.el(QStringLiteral("w:") + QString::fromLatin1(side))
                .attr(QStringLiteral("w:w"), 30)
                .attr(QStringLiteral("w:type"), QStringLiteral("dxa"))
                .end();
        x.end();
        x.end(); // tblPr
        x.el(QStringLiteral("w:tblGrid"));
        for (double w : t.columnWidths)
            x.el(QStringLiteral("w:gridCol")).attr(QStringLiteral("w:w"), twips(w)).end();
        x.end();
        for (int r = 0; r < t.rows; ++r) {
            x.el(QStringLiteral("w:tr"));
            // A row is never split between pages; the head repeats on each.
            x.el(QStringLiteral("w:trPr"));
            x.el(QStringLiteral("w:cantSplit")).end();
            if (r < t.headerRows)
                x.el(QStringLiteral("w:tblHeader")).end();
            x.end();
            int c = 0;
            while (c < t.columns) {
                const Cell *cell = t.cellAt(r, c);
                // No cell at this place ends the row, as there is no span to move on by.
                if (!cell)
                    break;
                double cellWidth = 0;
                // Adds up the columns the cell covers: over columns of 100 and 50 pixels it is 150
                // wide. The second bound guards against a span reaching past the list of widths.
                for (int k = cell->column; k < cell->column + cell->columnSpan && k < t.columnWidths.size(); ++k)
                    cellWidth += t.columnWidths[k];
                x.el(QStringLiteral("w:tc")).el(QStringLiteral("w:tcPr"));
                x.el(QStringLiteral("w:tcW")).attr(QStringLiteral("w:w"), twips(cellWidth)).attr(QStringLiteral("w:type"), QStringLiteral("dxa")).end();
                if (cell->columnSpan > 1)
                    x.el(QStringLiteral("w:gridSpan")).attr(QStringLiteral("w:val"), cell->columnSpan).end();
                // Merged rows are marked in every row they cross: a cell of three rows anchored in
                // row 2 has "restart" there and a bare element, meaning continued, in rows 3 and
                // 4.
                if (cell->rowSpan > 1) {
                    x.el(QStringLiteral("w:vMerge"));
                    if (cell->row == r)
                        x.attr(QStringLiteral("w:val"), QStringLiteral("restart"));
                    x.end();
                }
                cellBorders(x, *cell);
                if (cell->background.isValid())
                    x.el(QStringLiteral("w:shd"))
                        .attr(QStringLiteral("w:val"), QStringLiteral("clear"))
                        .attr(QStringLiteral("w:color"), QStringLiteral("auto"))
                        .attr(QStringLiteral("w:fill"), hex(cell->background))
                        .end();
                x.el(QStringLiteral("w:vAlign"))
                    .attr(QStringLiteral("w:val"), cell->vAlign & Qt::AlignVCenter ? QStringLiteral("center")
                                                   : cell->vAlign & Qt::AlignBottom ? QStringLiteral("bottom")
                                                                                    : QStringLiteral("top"))
                    .end();
                x.end(); // tcPr
                // False in the lower rows of a merged cell, which get just an empty paragraph.
                const bool anchor = cell->row == r;
                // The head stays with the first row under it.
                m_inHeadRow = r < t.headerRows;
                if (anchor)
                    elements(x, cell->content, rels);
                // A cell must end with a paragraph.
                if (!anchor || cell->content.isEmpty() || !cell->content.last().paragraph)
                    x.el(QStringLiteral("w:p")).end();
                x.end(); // tc
                // Moves past the whole span: in three columns, a cell of two at column 0 is
                // followed by the one at column 2. The step counts from the cell's own column.
                c = cell->column + cell->columnSpan;
            }
            x.end(); // tr
        }
        x.end(); // tbl
        m_inHeadRow = outerHeadRow;
    }

    const RichDocument &m_doc;
    // The constructor replaces this with the width of the document's text area.
    double m_textWidth = 680;
    // By the picture's name in the document: its path under "word" and the bytes as exported.
    QMap<QString, QPair<QString, QByteArray>> m_media;
    int m_drawingNo = 0;
    QSet<int> m_anchors;   // headings whose bookmark is written
    bool m_inHeadRow = false; // paragraphs of a table's head row are written
};

} // namespace

// Each call uses a new Writer, so numbers and bookmarks start afresh for every file.
QByteArray WriteDocx(const RichDocument &document, QString *error)
{
    return Writer(document).write(error);
}

} // namespace OfficeFormats
