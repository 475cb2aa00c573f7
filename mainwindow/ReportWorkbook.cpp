/*
 * Reads an .xlsx template, a zip of XML parts, into memory, writes values into the sheet the
 * workbook opens on, and saves the result as a new workbook. Open unpacks every part within size
 * and count limits and finds the active sheet through xl/workbook.xml and its relationships. It
 * also reads fonts, cell styles, column widths and merges for measuring text, then rewrites the
 * sheet once as a check. SetText and SetNumber only record values. Save rewrites the sheet's
 * sheetData with them, raising rows whose wrapped text needs more height, and copies every other
 * part unchanged; ReadActiveSheet reads any workbook's active sheet back into cells.
 */
#include "mainwindow/ReportWorkbook.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QTextLayout>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

namespace {

// Our template is a few kilobytes, a farm's restyled one with a picture or two a few megabytes.
// A file that unpacks to far more is no report template (a zip bomb would otherwise be unpacked
// into memory whole); the report sheet is also read into an element tree, so it has a smaller
// limit of its own.
constexpr qint64 kMaxWorkbookBytes = 32 * 1024 * 1024; // every part, unpacked
// Checked in Open against the sheet's part alone, which the whole-workbook limit would let through
// at up to 32 MB.
constexpr qint64 kMaxSheetBytes = 4 * 1024 * 1024;
constexpr int kMaxParts = 1000;
// A sheet's elements nest six or seven deep (worksheet, sheetData, row, c, is, r, t). The rows are
// read and written recursively, so a sheet nested deeper than this is refused, never followed.
constexpr int kMaxDepth = 64;

const QString kRelNs =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// A small element tree for the sheet's rows: enough to rewrite them without losing anything the
// template put there (formulas, rich text, attributes of any namespace).
struct Node {
    QString name; // qualified, as in the file
    QList<QPair<QString, QString>> attributes;
    QString text;
    QList<Node> children;

    QString Attribute(const QString &attrName) const
    {
        for (const auto &a : attributes)
            if (a.first == attrName)
                return a.second;
        return QString();
    }
    // Replaces the first attribute of that name in place, so the attribute order written back
    // stays as read; a new name is appended at the end.
    void SetAttribute(const QString &attrName, const QString &value)
    {
        for (auto &a : attributes)
            if (a.first == attrName) {
                a.second = value;
                return;
            }
        attributes.append({attrName, value});
    }
    void RemoveAttribute(const QString &attrName)
    {
        for (int i = 0; i < attributes.size(); ++i)
            if (attributes.at(i).first == attrName) {
                attributes.removeAt(i);
                return;
            }
    }
};

// Reads the element the reader stands on (a start element at nesting depth `depth`, the
// document's root element being 1) with everything inside it. Past kMaxDepth the reader gets an
// error and the node is left unfinished.
Node ReadNode(QXmlStreamReader &r, int depth)
{
    Node node;
    node.name = r.qualifiedName().toString();
    for (const QXmlStreamAttribute &a : r.attributes())
        node.attributes.append({a.qualifiedName().toString(), a.value().toString()});
    // Reads until this element's own end element, recursing for each child, so on return the
    // reader stands on that end element. The caller's FollowDepth never sees it, which is why
    // callers take one off their depth.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // A child at depth 65 raises the error and stops. Every level above then leaves its
            // loop, since a reader with an error reports atEnd.
            if (depth + 1 > kMaxDepth) {
                r.raiseError(QStringLiteral("elements nested deeper than %1").arg(kMaxDepth));
                break;
            }
            node.children.append(ReadNode(r, depth + 1));
        } else if (r.isCharacters()) {
            node.text += r.text();
        } else if (r.isEndElement()) {
            break;
        }
    }
    // Text is kept only for leaves: in <c><v>3</v></c> the c node drops the blanks between tags
    // and v keeps "3"; text beside child elements goes the same way.
    if (!node.children.isEmpty())
        node.text.clear(); // blanks between elements
    return node;
}

// Counts the reader's nesting over start and end elements; false, with the reader's error set,
// when it goes past kMaxDepth.
bool FollowDepth(QXmlStreamReader &r, int *depth)
{
    // Must see every token once, right after readNext, so each start is matched by its end; a
    // subtree read by ReadNode skips its end element, and the caller makes up for it.
    if (r.isStartElement() && ++*depth > kMaxDepth) {
        r.raiseError(QStringLiteral("elements nested deeper than %1").arg(kMaxDepth));
        return false;
    }
    if (r.isEndElement())
        --*depth;
    return true;
}

// Writes children when there are any, else the text, mirroring what ReadNode kept; an element with
// neither is written empty.
void WriteNode(QXmlStreamWriter &w, const Node &node)
{
    w.writeStartElement(node.name);
    for (const auto &a : node.attributes)
        w.writeAttribute(a.first, a.second);
    if (node.children.isEmpty()) {
        if (!node.text.isEmpty())
            w.writeCharacters(node.text);
    } else {
        for (const Node &child : node.children)
            WriteNode(w, child);
    }
    w.writeEndElement();
}

// The column of a cell name ("B14" -> 2), 0 when there is none.
int ColumnOf(const QString &cellName)
{
    // Uppercase letters read as base-26 digits from 1: "AB12" gives 1 * 26 + 2 = 28. Reading stops
    // at the first other character, so a lowercase name gives 0.
    int column = 0;
    for (const QChar ch : cellName) {
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            column = column * 26 + (ch.unicode() - 'A' + 1);
        else
            break;
    }
    return column;
}

int RowOf(const QString &cellName)
{
    // Skips every leading letter of either case and reads the rest: "AB12" gives 12; a rest that
    // is no number gives 0.
    int i = 0;
    while (i < cellName.size() && cellName.at(i).isLetter())
        ++i;
    return cellName.mid(i).toInt();
}

// Reads the current part, taking its unpacked size from `budget`; the empty text when read.
QString ReadEntry(QuaZip &zip, qint64 *budget, QByteArray *data)
{
    // Limited twice: by the size the zip directory claims, before unpacking, and by the bytes
    // actually unpacked; only the latter is taken from the budget.
    const QString name = zip.getCurrentFileName();
    const QString tooLarge =
        QStringLiteral("the workbook unpacks to more than %1 bytes").arg(kMaxWorkbookBytes);
    QuaZipFileInfo64 info;
    if (zip.getCurrentFileInfo(&info) && info.uncompressedSize > quint64(*budget))
        return tooLarge;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1 (%2)").arg(name).arg(file.getZipError());
    // In pieces, counted as they come: the size the part claims may be a lie.
    char piece[65536];
    qint64 got = 0;
    // With 100000 bytes of budget left, a part is refused at its second full piece: 65536 + 65536
    // > 100000.
    while ((got = file.read(piece, sizeof piece)) > 0) {
        if (data->size() + got > *budget)
            return tooLarge;
        data->append(piece, int(got));
    }
    file.close();
    if (got < 0 || file.getZipError() != UNZ_OK)
        return QStringLiteral("damaged part %1").arg(name);
    *budget -= data->size();
    return QString();
}

bool ReadEntries(const QString &path, QList<QPair<QString, QByteArray>> *entries, QString *error)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        *error = QStringLiteral("not a workbook (%1)").arg(zip.getZipError());
        return false;
    }
    if (zip.getEntriesCount() > kMaxParts) {
        *error = QStringLiteral("more than %1 parts").arg(kMaxParts);
        return false;
    }
    qint64 budget = kMaxWorkbookBytes;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QByteArray data;
        const QString failure = ReadEntry(zip, &budget, &data);
        if (!failure.isEmpty()) {
            *error = failure;
            return false;
        }
        entries->append({zip.getCurrentFileName(), data});
    }
    zip.close();
    return true;
}

// The first part with that name, or an empty array when there is none; readers given that empty
// array find no elements in it.
QByteArray Entry(const QList<QPair<QString, QByteArray>> &entries, const QString &name)
{
    for (const auto &e : entries)
        if (e.first == name)
            return e.second;
    return QByteArray();
}

// The part name of the sheet the workbook opens on (the active tab of its first window, else the
// first sheet), or the empty text.
QString ActiveSheetPath(const QList<QPair<QString, QByteArray>> &entries)
{
    // Only the first workbookView's activeTab counts, and a missing or unreadable one counts as 0.
    // Sheet elements are gathered in document order, the order of the tabs.
    QStringList relIds;
    int activeTab = -1;
    QXmlStreamReader book(Entry(entries, QStringLiteral("xl/workbook.xml")));
    while (!book.atEnd()) {
        if (book.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (book.name() == QLatin1String("workbookView") && activeTab < 0) {
            bool ok = false;
            const int tab = book.attributes().value(QStringLiteral("activeTab")).toInt(&ok);
            activeTab = ok ? tab : 0;
        } else if (book.name() == QLatin1String("sheet")) {
            relIds << book.attributes().value(kRelNs, QStringLiteral("id")).toString();
        }
    }
    if (relIds.isEmpty())
        return QString();
    // An activeTab outside the sheets falls back to the first: with three sheets, 2 picks the
    // third and 5 the first.
    const QString relId = relIds.value(activeTab >= 0 && activeTab < relIds.size() ? activeTab : 0);
    if (relId.isEmpty())
        return QString();
    QXmlStreamReader rels(Entry(entries, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        if (rels.readNext() == QXmlStreamReader::StartElement
            && rels.name() == QLatin1String("Relationship")
            && rels.attributes().value(QStringLiteral("Id")) == relId) {
            const QString target = rels.attributes().value(QStringLiteral("Target")).toString();
            // A Target is relative to xl/ unless it starts with '/', which means the package root:
            // "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" both give
            // "xl/worksheets/sheet1.xml".
            return target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                                       : QStringLiteral("xl/") + target;
        }
    }
    return QString();
}

// Writes the reader's current token again with the writer. Namespace declarations become plain
// xmlns attributes, since the writer is given qualified names without namespace handling. Token
// types not listed here, such as a DTD or an entity reference, write nothing.
void CopyToken(QXmlStreamReader &r, QXmlStreamWriter &w)
{
    switch (r.tokenType()) {
    case QXmlStreamReader::StartDocument:
        w.writeStartDocument(r.documentVersion().isEmpty() ? QStringLiteral("1.0")
                                                           : r.documentVersion().toString(),
                             r.isStandaloneDocument());
        break;
    case QXmlStreamReader::StartElement:
        w.writeStartElement(r.qualifiedName().toString());
        for (const QXmlStreamNamespaceDeclaration &ns : r.namespaceDeclarations()) {
            const QString prefix = ns.prefix().toString();
            w.writeAttribute(prefix.isEmpty() ? QStringLiteral("xmlns")
                                              : QStringLiteral("xmlns:") + prefix,
                             ns.namespaceUri().toString());
        }
        for (const QXmlStreamAttribute &a : r.attributes())
            w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
        break;
    case QXmlStreamReader::EndElement:
        w.writeEndElement();
        break;
    case QXmlStreamReader::Characters:
        if (r.isCDATA())
            w.writeCDATA(r.text().toString());
        else
            w.writeCharacters(r.text().toString());
        break;
    case QXmlStreamReader::Comment:
        w.writeComment(r.text().toString());
        break;
    case QXmlStreamReader::ProcessingInstruction:
        w.writeProcessingInstruction(r.processingInstructionTarget().toString(),
                                     r.processingInstructionData().toString());
        break;
    case QXmlStreamReader::EndDocument:
        w.writeEndDocument();
        break;
    default:
        break;
    }
}

} // namespace

// The inverse of ColumnOf, with digits 1..26 and no zero letter: column 28 takes 'B' for (28 - 1)
// % 26 = 1, then c = 27 / 26 = 1 gives 'A', so CellName(14, 28) is "AB14". Column 0 gives the row
// number alone.
QString CellName(int row, int column)
{
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(row);
}

bool TReportWorkbook::Open(const QString &templatePath, QString *error)
{
    entries_.clear();
    values_.clear();
    if (!ReadEntries(templatePath, &entries_, error))
        return false;
    sheetPath_ = ActiveSheetPath(entries_);
    const QByteArray sheet = Entry(entries_, sheetPath_);
    if (sheetPath_.isEmpty() || sheet.isEmpty()) {
        *error = QStringLiteral("the workbook has no sheet");
        return false;
    }
    if (sheet.size() > kMaxSheetBytes) {
        *error = QStringLiteral("the sheet is larger than %1 bytes").arg(kMaxSheetBytes);
        return false;
    }
    // The layout is read once here so that Save can measure wrapped texts; the check below writes
    // no values, so it does not need it.
    ReadLayout();
    // Written once without values: whatever keeps the sheet from being filled shows here, as a
    // template that cannot be read, before anything is written.
    QByteArray unchanged;
    return WriteSheet(&unchanged, error);
}

namespace {

bool IsTrue(QStringView value)
{
    // An empty value counts as true, since <b/> with no val means bold; otherwise only "1" and
    // "true" count.
    return value.isEmpty() || value == QLatin1String("1") || value == QLatin1String("true");
}

// A cell's merged range as written: "B5:D5".
bool ParseRange(const QString &ref, int *firstRow, int *firstColumn, int *lastRow, int *lastColumn)
{
    // A single cell such as "B5" has no ':' and is refused, as is a range written backwards;
    // "B5:D5" gives rows 5..5 and columns 2..4.
    const QStringList ends = ref.split(QLatin1Char(':'));
    if (ends.size() != 2)
        return false;
    *firstRow = RowOf(ends[0]);
    *firstColumn = ColumnOf(ends[0]);
    *lastRow = RowOf(ends[1]);
    *lastColumn = ColumnOf(ends[1]);
    return *firstRow > 0 && *firstColumn > 0 && *lastRow >= *firstRow && *lastColumn >= *firstColumn;
}

} // namespace

void TReportWorkbook::ReadLayout()
{
    // Reset first, keeping the format's defaults when the sheet names none: 8.43 characters per
    // column and 15 points per row.
    looks_.clear();
    columns_.clear();
    merges_.clear();
    defaultColumnWidth_ = 8.43;
    defaultRowHeight_ = 15.0;

    // The fonts, then the cell styles that name them.
    QList<TextLook> fonts;
    // The section keeps out font and xf elements from other parts of styles.xml, such as the xf
    // elements of cellStyleXfs.
    enum { Other, Fonts, CellStyles } section = Other;
    QXmlStreamReader styles(Entry(entries_, QStringLiteral("xl/styles.xml")));
    int depth = 0;
    while (!styles.atEnd()) {
        styles.readNext();
        if (!FollowDepth(styles, &depth))
            break;
        if (styles.isEndElement()
            && (styles.name() == QLatin1String("fonts") || styles.name() == QLatin1String("cellXfs")))
            section = Other;
        if (!styles.isStartElement())
            continue;
        const QStringView name = styles.name();
        const QXmlStreamAttributes attributes = styles.attributes();
        const QStringView val = attributes.value(QStringLiteral("val"));
        if (name == QLatin1String("fonts")) {
            section = Fonts;
        } else if (name == QLatin1String("cellXfs")) {
            section = CellStyles;
        } else if (section == Fonts && name == QLatin1String("font")) {
            // Fonts are appended in file order, so a font's index is the fontId an xf names.
            fonts.append(TextLook());
        } else if (section == Fonts && !fonts.isEmpty()) {
            if (name == QLatin1String("name"))
                fonts.last().font = val.toString();
            else if (name == QLatin1String("sz") && val.toDouble() > 0)
                fonts.last().points = val.toDouble();
            else if (name == QLatin1String("b"))
                fonts.last().bold = IsTrue(val);
            else if (name == QLatin1String("i"))
                fonts.last().italic = IsTrue(val);
        } else if (section == CellStyles && name == QLatin1String("xf")) {
            // The xf's place in cellXfs is the s index a cell uses. A missing fontId gives font 0,
            // and an unknown one a default TextLook through value().
            looks_.append(fonts.value(attributes.value(QStringLiteral("fontId")).toInt()));
        } else if (section == CellStyles && name == QLatin1String("alignment") && !looks_.isEmpty()) {
            const QStringView wrap = attributes.value(QStringLiteral("wrapText"));
            // The isEmpty check matters here: IsTrue alone would make an alignment without
            // wrapText wrap.
            looks_.last().wraps = !wrap.isEmpty() && IsTrue(wrap);
        }
    }

    // The sheet's columns, merged cells and default row height.
    QXmlStreamReader sheet(Entry(entries_, sheetPath_));
    depth = 0;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!FollowDepth(sheet, &depth))
            break;
        if (!sheet.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = sheet.attributes();
        // A missing, unreadable, zero or negative attribute gives the fallback.
        auto number = [&attributes](const char *attribute, double fallback) {
            bool ok = false;
            const double value = attributes.value(QLatin1String(attribute)).toDouble(&ok);
            return ok && value > 0 ? value : fallback;
        };
        if (sheet.name() == QLatin1String("sheetFormatPr")) {
            // Without defaultColWidth the width is baseColWidth plus 0.43: a missing base gives 8
            // + 0.43 = 8.43.
            defaultColumnWidth_ = number("defaultColWidth", number("baseColWidth", 8) + 0.43);
            defaultRowHeight_ = number("defaultRowHeight", defaultRowHeight_);
        } else if (sheet.name() == QLatin1String("col")) {
            ColumnSpan span;
            span.first = int(number("min", 0));
            span.last = int(number("max", span.first));
            span.width = number("width", defaultColumnWidth_);
            if (span.first > 0)
                columns_.append(span);
        } else if (sheet.name() == QLatin1String("mergeCell")) {
            Merge merge;
            if (ParseRange(attributes.value(QStringLiteral("ref")).toString(), &merge.firstRow,
                           &merge.firstColumn, &merge.lastRow, &merge.lastColumn))
                merges_.append(merge);
        }
    }
}

double TReportWorkbook::ColumnPoints(int column) const
{
    double width = defaultColumnWidth_;
    for (const ColumnSpan &span : columns_)
        if (column >= span.first && column <= span.last)
            width = span.width;
    // A width counts characters of the workbook's digit width, 7 pixels of 0,75 points.
    constexpr double kDigitPixels = 7.0;
    // The width in characters becomes pixels and then points: 8.43 gives (2158.08 + 18) / 256 * 7
    // = 59.5, truncated to 59 pixels, or 44.25 points.
    return std::trunc((256.0 * width + std::trunc(128.0 / kDigitPixels)) / 256.0 * kDigitPixels) * 0.75;
}

double TReportWorkbook::WrappedHeight(int row, int column, int style, const QString &text) const
{
    // Returns 0 when no height is needed: the style does not wrap, the text is empty, or the cell
    // heads a merge over several rows.
    const TextLook look = looks_.value(style);
    if (!look.wraps || text.isEmpty())
        return 0.0;
    int lastColumn = column;
    // Only a merge that starts at this cell widens it; a cell inside another cell's merge is
    // measured alone.
    for (const Merge &merge : merges_) {
        if (merge.firstRow == row && merge.firstColumn == column) {
            if (merge.lastRow != row)
                return 0.0; // its height is that of several rows
            lastColumn = merge.lastColumn;
        }
    }
    double width = 0.0;
    for (int c = column; c <= lastColumn; ++c)
        width += ColumnPoints(c);
    // The text is drawn a little inside the cell; and a spreadsheet program may break its lines a
    // little earlier than measured here.
    constexpr double kCellMargin = 2.0;
    // A 44.25-point column leaves (44.25 - 4) * 0.95 = 38.24 points for the lines.
    width = (width - 2 * kCellMargin) * 0.95;
    // Measured in a large size of the cell's font, scaled to its points.
    constexpr int kProbe = 100;
    QFont font(look.font.isEmpty() ? QStringLiteral("Calibri") : look.font);
    font.setPixelSize(kProbe);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    // Laid out at 100 pixels and scaled by points / 100: an 11-point font gives a scale of 0.11,
    // and 38.24 points become about 348 probe pixels per line.
    const double scale = look.points / kProbe;
    QString shown = text;
    // Line feeds become line separators, the character QTextLayout ends a line at.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    // Each createLine takes as much of the text as fits the width set on it, breaking at word
    // boundaries or, for a longer word, anywhere; the loop ends when the text runs out.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1.0, width / scale));
        ++lines;
    }
    layout.endLayout();
    constexpr double kRowPadding = 3.0; // above and below the lines
    // For three lines of an 11-point font whose probe line spacing were 122 pixels: 3 * 122 * 0.11
    // + 3 = 43.26 points.
    return lines * QFontMetricsF(font).lineSpacing() * scale + kRowPadding;
}

void TReportWorkbook::SetText(int row, int column, const QString &text)
{
    Value v;
    v.text = text;
    // A later value for the same cell replaces the earlier one; nothing reaches the sheet before
    // Save.
    values_.insert({row, column}, v);
}

void TReportWorkbook::SetNumber(int row, int column, double value)
{
    Value v;
    v.isNumber = true;
    v.number = value;
    values_.insert({row, column}, v);
}

// Streams the sheet through CopyToken except sheetData, which is read whole into a Node, merged
// with values_ and written back in row and column order. Returns false for a damaged sheet or one
// without sheetData.
bool TReportWorkbook::WriteSheet(QByteArray *sheet, QString *error) const
{
    // Everything copied as it stands, but the rows, which get the values.
    QXmlStreamReader r(Entry(entries_, sheetPath_));
    QXmlStreamWriter w(sheet);
    int depth = 0;
    bool hasRows = false;
    while (!r.atEnd()) {
        r.readNext();
        if (!FollowDepth(r, &depth))
            break;
        if (r.isStartElement() && r.name() == QLatin1String("sheetData")) {
            const Node data = ReadNode(r, depth);
            --depth; // ReadNode has read its end element
            if (r.hasError())
                break;
            hasRows = true;
            QMap<int, Node> rows;
            QMap<int, QMap<int, Node>> cells;
            int lastRow = 0;
            for (const Node &rowNode : data.children) {
                // A row without r follows the one before it: rows r="4", none, none become 4, 5
                // and 6.
                const int rowNumber = rowNode.Attribute(QStringLiteral("r")).isEmpty()
                    ? lastRow + 1
                    : rowNode.Attribute(QStringLiteral("r")).toInt();
                lastRow = rowNumber;
                // Rows and their cells are kept apart, by number, so new cells can go in between
                // and everything is written back sorted with every r attribute filled in.
                Node bare = rowNode;
                bare.children.clear();
                bare.SetAttribute(QStringLiteral("r"), QString::number(rowNumber));
                rows.insert(rowNumber, bare);
                int lastColumn = 0;
                for (const Node &cell : rowNode.children) {
                    const QString ref = cell.Attribute(QStringLiteral("r"));
                    const int column = ref.isEmpty() ? lastColumn + 1 : ColumnOf(ref);
                    lastColumn = column;
                    Node named = cell;
                    named.SetAttribute(QStringLiteral("r"), CellName(rowNumber, column));
                    cells[rowNumber].insert(column, named);
                }
            }
            const QString cellName = QStringLiteral("c");
            for (auto it = values_.cbegin(); it != values_.cend(); ++it) {
                const int rowNumber = it.key().first;
                const int column = it.key().second;
                if (!rows.contains(rowNumber)) {
                    Node row;
                    row.name = QStringLiteral("row");
                    row.SetAttribute(QStringLiteral("r"), QString::number(rowNumber));
                    rows.insert(rowNumber, row);
                }
                rows[rowNumber].RemoveAttribute(QStringLiteral("spans")); // a hint, now stale
                // cells[rowNumber] makes an empty map for a new row, and value() gives a Node with
                // no name for a new cell, which is then made a c element.
                Node cell = cells[rowNumber].value(column);
                if (cell.name.isEmpty()) {
                    cell.name = cellName;
                    cell.SetAttribute(QStringLiteral("r"), CellName(rowNumber, column));
                }
                // The old content goes, formula or value included, along with the type. The s
                // attribute stays, so the cell keeps the template's style.
                cell.children.clear();
                cell.text.clear();
                cell.RemoveAttribute(QStringLiteral("t"));
                const Value &v = it.value();
                if (v.isNumber) {
                    Node value;
                    value.name = QStringLiteral("v");
                    // The shortest text that reads back as the same double: 12.5 gives "12.5" and
                    // 0.1 gives "0.1".
                    value.text = QString::number(v.number, 'g', QLocale::FloatingPointShortest);
                    cell.children.append(value);
                } else if (!v.text.isEmpty()) {
                    // A wrapped text's row grows to its lines; it never becomes lower.
                    Node &rowNode = rows[rowNumber];
                    const QString set = rowNode.Attribute(QStringLiteral("ht"));
                    const double has = set.isEmpty() ? defaultRowHeight_ : set.toDouble();
                    const double needs = WrappedHeight(rowNumber, column,
                                                       cell.Attribute(QStringLiteral("s")).toInt(), v.text);
                    if (needs > has) {
                        // Rounded up to a quarter point: a need of 31.1 gives ceil(124.4) / 4 =
                        // 31.25. customHeight marks the height as set rather than derived.
                        rowNode.SetAttribute(QStringLiteral("ht"), QString::number(std::ceil(needs * 4) / 4));
                        rowNode.SetAttribute(QStringLiteral("customHeight"), QStringLiteral("1"));
                    }
                    // An inline string leaves sharedStrings.xml as it is.
                    cell.SetAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
                    Node t;
                    t.name = QStringLiteral("t");
                    // xml:space keeps leading and trailing blanks of the text, such as the one put
                    // before the signature lines.
                    t.SetAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                    t.text = v.text;
                    Node is;
                    is.name = QStringLiteral("is");
                    is.children.append(t);
                    cell.children.append(is);
                }
                cells[rowNumber].insert(column, cell);
            }
            // rows and cells are QMaps, so rows, and the cells within each row, go out in
            // ascending order.
            w.writeStartElement(data.name);
            for (const auto &a : data.attributes)
                w.writeAttribute(a.first, a.second);
            for (auto row = rows.begin(); row != rows.end(); ++row) {
                Node out = row.value();
                for (const Node &cell : cells.value(row.key()))
                    out.children.append(cell);
                WriteNode(w, out);
            }
            w.writeEndElement();
            continue;
        }
        CopyToken(r, w);
    }
    if (r.hasError()) {
        *error = QStringLiteral("damaged sheet: ") + r.errorString();
        return false;
    }
    if (!hasRows) {
        *error = QStringLiteral("the sheet has no cells"); // a chart sheet, for one
        return false;
    }
    return true;
}

bool TReportWorkbook::Save(const QString &path, QString *error)
{
    // The sheet is rewritten before the zip is opened, so a sheet that cannot be written makes no
    // file.
    QByteArray sheet;
    if (!WriteSheet(&sheet, error))
        return false;

    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate)) {
        *error = QStringLiteral("cannot write %1 (%2)").arg(path).arg(zip.getZipError());
        return false;
    }
    // Parts go back under their own names in the order read; only the sheet's part takes the new
    // bytes.
    for (const auto &entry : std::as_const(entries_)) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.first))) {
            *error = QStringLiteral("cannot write %1 (%2)").arg(entry.first).arg(file.getZipError());
            return false;
        }
        const QByteArray &data = entry.first == sheetPath_ ? sheet : entry.second;
        if (file.write(data) != data.size()) {
            *error = QStringLiteral("cannot write ") + entry.first;
            return false;
        }
        file.close();
        if (file.getZipError() != ZIP_OK) {
            *error = QStringLiteral("cannot write ") + entry.first;
            return false;
        }
    }
    zip.close();
    if (zip.getZipError() != ZIP_OK) {
        *error = QStringLiteral("cannot write %1 (%2)").arg(path).arg(zip.getZipError());
        return false;
    }
    return true;
}

// Reads the active sheet's c elements into cells keyed by (row, column). Shared strings, inline
// strings and formula string results become Text, every other value becomes Number, and a cell
// with neither v nor is keeps only its style. The shared strings are gathered first, in order,
// since a cell names one by index.
bool ReadActiveSheet(const QString &path, QMap<QPair<int, int>, TSheetCell> *cells, QString *error)
{
    QList<QPair<QString, QByteArray>> entries;
    if (!ReadEntries(path, &entries, error))
        return false;
    const QString sheetPath = ActiveSheetPath(entries);
    if (sheetPath.isEmpty()) {
        *error = QStringLiteral("the workbook has no sheet");
        return false;
    }

    // The shared strings: each <si> is its <t> texts joined (rich text has several).
    QStringList shared;
    QXmlStreamReader s(Entry(entries, QStringLiteral("xl/sharedStrings.xml")));
    int depth = 0;
    while (!s.atEnd()) {
        s.readNext();
        if (!FollowDepth(s, &depth))
            break;
        if (s.isStartElement() && s.name() == QLatin1String("si")) {
            // An si may hold rich text, several runs with a t each, gathered recursively in order.
            const Node si = ReadNode(s, depth);
            --depth;
            QString text;
            std::function<void(const Node &)> collect = [&](const Node &n) {
                if (n.name == QLatin1String("t"))
                    text += n.text;
                for (const Node &c : n.children)
                    collect(c);
            };
            collect(si);
            shared << text;
        }
    }
    if (s.hasError()) {
        *error = QStringLiteral("damaged shared texts: ") + s.errorString();
        return false;
    }

    QXmlStreamReader r(Entry(entries, sheetPath));
    int row = 0;
    depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!FollowDepth(r, &depth))
            break;
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("row")) {
            const QString number = r.attributes().value(QStringLiteral("r")).toString();
            row = number.isEmpty() ? row + 1 : number.toInt();
        } else if (r.name() == QLatin1String("c")) {
            const Node c = ReadNode(r, depth);
            --depth;
            TSheetCell cell;
            cell.style = c.Attribute(QStringLiteral("s")).toInt();
            const QString type = c.Attribute(QStringLiteral("t"));
            QString value;
            bool hasValue = false;
            for (const Node &child : c.children) {
                if (child.name == QLatin1String("v")) {
                    value = child.text;
                    hasValue = true;
                } else if (child.name == QLatin1String("is")) {
                    for (const Node &t : child.children)
                        if (t.name == QLatin1String("t"))
                            value += t.text;
                    hasValue = true;
                }
            }
            if (hasValue) {
                if (type == QLatin1String("s")) {
                    cell.kind = TSheetCell::Text;
                    // The value is an index into the shared texts; one out of range gives the
                    // empty text.
                    cell.text = shared.value(value.toInt());
                } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str")) {
                    cell.kind = TSheetCell::Text;
                    cell.text = value;
                } else {
                    cell.kind = TSheetCell::Number;
                    cell.number = value.toDouble();
                }
            }
            const QString ref = c.Attribute(QStringLiteral("r"));
            // A cell without r gets column 0, from ColumnOf of the empty text; a later cell at the
            // same key replaces the earlier one.
            cells->insert({ref.isEmpty() ? row : RowOf(ref), ColumnOf(ref)}, cell);
        }
    }
    if (r.hasError()) {
        *error = QStringLiteral("damaged sheet: ") + r.errorString();
        return false;
    }
    return true;
}
