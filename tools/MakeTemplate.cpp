// Builds the report template (an ordinary .xlsx workbook) from its readable description.
//
//   hortena_maketemplate <description.txt> <Template.xlsx>
//
// The description's lines are explained at its top (data/Reports/Template.txt).

#include <cstdio>

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include <xlsxwriter.h>

namespace {

// The single error type here. Build prefixes it with the description path and line number, and
// main prints it.
struct Failure {
    QString text;
};

// The words of a line; a double-quoted word may hold blanks. "#" outside quotes ends the line.
QStringList Words(const QString &line)
{
    // For example, `text A1 title "Two words" # note` gives text, A1, title, Two words. A closing
    // quote always ends a word, so "" gives an empty word, and a"b c" gives ab c.
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (const QChar ch : line) {
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                quoted = false;
                words << word;
                word.clear();
                inWord = false;
            } else {
                word += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else if (ch == QLatin1Char('#')) {
            break;
        } else if (ch.isSpace()) {
            // Runs of blanks produce no empty words.
            if (inWord && !word.isEmpty())
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (quoted)
        throw Failure{QStringLiteral("unclosed quote")};
    // The last word on a line has no blank after it.
    if (!word.isEmpty())
        words << word;
    return words;
}

// Inclusive, zero-based row and column bounds.
struct Range {
    lxw_row_t row1, row2;
    lxw_col_t col1, col2;
};

// Uses libxlsxwriter's name helpers: "B3" gives row 2 and column 1, and "A1:C2" gives rows 0–1 and
// columns 0–2. A single cell gives a one-cell range.
Range CellRange(const QString &text)
{
    const QByteArray a = text.toLatin1();
    Range r;
    r.row1 = lxw_name_to_row(a.constData());
    r.col1 = lxw_name_to_col(a.constData());
    if (text.contains(QLatin1Char(':'))) {
        r.row2 = lxw_name_to_row_2(a.constData());
        r.col2 = lxw_name_to_col_2(a.constData());
    } else {
        r.row2 = r.row1;
        r.col2 = r.col1;
    }
    return r;
}

// A "1" is appended to make cell names. "B:I" becomes B1 and I1, giving columns 1–8. "A" has one
// part, so both ends are column 0.
Range ColumnRange(const QString &text)
{
    // "B:I" or "A": the rows do not matter.
    const QStringList parts = text.split(QLatin1Char(':'));
    Range r = CellRange(parts.value(0) + QStringLiteral("1"));
    r.col2 = CellRange(parts.value(parts.size() - 1) + QStringLiteral("1")).col1;
    return r;
}

double Number(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        throw Failure{QStringLiteral("not a number: ") + text};
    return value;
}

void Check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw Failure{QString::fromUtf8(lxw_strerror(error))};
}

// Words like size, font, indent and num take the next word as their value. For example, "bold size
// 12 border" gives bold text, 12-point size and a thin border. Each call adds a new format to the
// workbook.
lxw_format *MakeStyle(lxw_workbook *book, const QStringList &props)
{
    lxw_format *f = workbook_add_format(book);
    for (int i = 0; i < props.size(); ++i) {
        const QString &p = props.at(i);
        if (p == QLatin1String("bold"))
            format_set_bold(f);
        else if (p == QLatin1String("italic"))
            format_set_italic(f);
        else if (p == QLatin1String("size"))
            format_set_font_size(f, Number(props.value(++i)));
        else if (p == QLatin1String("font"))
            format_set_font_name(f, props.value(++i).toUtf8().constData());
        else if (p == QLatin1String("border"))
            format_set_border(f, LXW_BORDER_THIN);
        else if (p == QLatin1String("bottom"))
            format_set_bottom(f, LXW_BORDER_THIN);
        else if (p == QLatin1String("center"))
            format_set_align(f, LXW_ALIGN_CENTER);
        else if (p == QLatin1String("left"))
            format_set_align(f, LXW_ALIGN_LEFT);
        else if (p == QLatin1String("right"))
            format_set_align(f, LXW_ALIGN_RIGHT);
        else if (p == QLatin1String("vcenter"))
            format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        else if (p == QLatin1String("top"))
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        else if (p == QLatin1String("indent"))
            format_set_indent(f, uint8_t(Number(props.value(++i))));
        else if (p == QLatin1String("wrap"))
            format_set_text_wrap(f);
        else if (p == QLatin1String("num"))
            format_set_num_format(f, props.value(++i).toUtf8().constData());
        else
            throw Failure{QStringLiteral("unknown style property: ") + p};
    }
    return f;
}

// Lines are handled in order: "sheet" must come first, and a style must be defined before a line
// uses it.
void Build(const QString &descriptionPath, const QString &outputPath)
{
    QFile file(descriptionPath);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{QStringLiteral("cannot read ") + descriptionPath};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

    lxw_workbook *book = workbook_new(outputPath.toUtf8().constData());
    if (!book)
        throw Failure{QStringLiteral("cannot create ") + outputPath};
    lxw_worksheet *sheet = nullptr;
    QHash<QString, lxw_format *> styles;
    // An unknown style name throws, so a misspelled style fails its line.
    auto style = [&styles](const QString &name) {
        if (!styles.contains(name))
            throw Failure{QStringLiteral("unknown style: ") + name};
        return styles.value(name);
    };

    for (int n = 0; n < lines.size(); ++n) {
        try {
            const QStringList w = Words(lines.at(n));
            if (w.isEmpty())
                continue;
            const QString &what = w.at(0);
            if (what == QLatin1String("sheet")) {
                // Each "sheet" line starts a new worksheet, and the lines after it write to that
                // sheet.
                sheet = workbook_add_worksheet(book, w.value(1).toUtf8().constData());
                if (!sheet)
                    throw Failure{QStringLiteral("bad sheet name")};
                continue;
            }
            if (!sheet)
                throw Failure{QStringLiteral("\"sheet\" must come first")};
            if (what == QLatin1String("paper")) {
                worksheet_set_paper(sheet, 9); // A4
                worksheet_set_portrait(sheet);
            } else if (what == QLatin1String("margins")) {
                worksheet_set_margins(sheet, Number(w.value(1)), Number(w.value(2)),
                                      Number(w.value(3)), Number(w.value(4)));
            } else if (what == QLatin1String("fit")) {
                worksheet_fit_to_pages(sheet, uint16_t(Number(w.value(1))),
                                       uint16_t(Number(w.value(2))));
            } else if (what == QLatin1String("print")) {
                const Range r = CellRange(w.value(1));
                Check(worksheet_print_area(sheet, r.row1, r.col1, r.row2, r.col2));
            } else if (what == QLatin1String("column")) {
                const Range r = ColumnRange(w.value(1));
                Check(worksheet_set_column(sheet, r.col1, r.col2, Number(w.value(2)), nullptr));
            } else if (what == QLatin1String("row")) {
                // The description counts rows from 1; libxlsxwriter counts from 0.
                Check(worksheet_set_row(sheet, lxw_row_t(Number(w.value(1)) - 1),
                                        Number(w.value(2)), nullptr));
            } else if (what == QLatin1String("style")) {
                // Redefining a name points it at a new format; the old format stays in the
                // workbook.
                styles.insert(w.value(1), MakeStyle(book, w.mid(2)));
            } else if (what == QLatin1String("text")) {
                // Only the first cell of the range is written.
                const Range r = CellRange(w.value(1));
                Check(worksheet_write_string(sheet, r.row1, r.col1,
                                             w.value(3).toUtf8().constData(), style(w.value(2))));
            } else if (what == QLatin1String("fill")) {
                const Range r = CellRange(w.value(1));
                // Writes a styled blank into every cell of the inclusive range.
                for (lxw_row_t row = r.row1; row <= r.row2; ++row)
                    for (lxw_col_t col = r.col1; col <= r.col2; ++col)
                        Check(worksheet_write_blank(sheet, row, col, style(w.value(2))));
            } else if (what == QLatin1String("merge")) {
                const Range r = CellRange(w.value(1));
                Check(worksheet_merge_range(sheet, r.row1, r.col1, r.row2, r.col2,
                                            w.value(3).toUtf8().constData(),
                                            style(w.value(2))));
            } else {
                throw Failure{QStringLiteral("unknown line: ") + what};
            }
        } catch (const Failure &failure) {
            // libxlsxwriter writes the file when the workbook closes. Closing and then removing
            // leaves no partial output; the error is reported as path:line: text, with the line
            // counted from 1.
            workbook_close(book);
            QFile::remove(outputPath);
            throw Failure{QStringLiteral("%1:%2: %3").arg(descriptionPath).arg(n + 1).arg(
                failure.text)};
        }
    }
    // A failure while writing the file also removes it.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(outputPath);
        throw Failure{QString::fromUtf8(lxw_strerror(closed))};
    }
}

} // namespace

// Returns 2 for wrong arguments, 1 for a build failure and 0 when the template is written.
int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: hortena_maketemplate <description.txt> <Template.xlsx>\n");
        return 2;
    }
    try {
        Build(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const Failure &failure) {
        std::fprintf(stderr, "%s\n", failure.text.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
