#pragma once
// A spreadsheet workbook (.xlsx) made from a template: the template's parts are copied unchanged
// but for the sheet it opens on (its active sheet), whose cells receive values and keep their
// looks (style index, the template's frames and formats). Texts are written as inline strings,
// numbers as numbers. A text written into a cell whose style wraps its text makes the cell's row
// as high as the text's lines need, as a spreadsheet program fits a row to a text typed into it
// (a program that only opens the workbook does not). Also reads a workbook's active sheet back,
// cell by cell.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class TReportWorkbook
{
public:
    // Reads the template; false, with the reason in `error`, when it is no readable workbook or
    // its active sheet cannot be filled: a damaged part, a sheet nested unreasonably deep, or a
    // file that unpacks to far more than any template (a zip bomb) is refused here.
    bool Open(const QString &templatePath, QString *error);

    // The cell at (row, column), both from 1. An empty text leaves the cell without a value.
    void SetText(int row, int column, const QString &text);
    void SetNumber(int row, int column, double value);

    // Writes the workbook with the values set to `path`; false, with the reason, on failure.
    bool Save(const QString &path, QString *error);

private:
    struct Value {
        bool isNumber = false;
        QString text;
        double number = 0.0;
    };
    // What a cell style says of the text's lines: whether it wraps, and in which font.
    struct TextLook {
        bool wraps = false;
        QString font;
        double points = 11.0;
        bool bold = false;
        bool italic = false;
    };
    // The cell styles, the column widths, the merged cells and the default row height of the
    // sheet, as far as the lines of a wrapped text need them.
    void ReadLayout();
    // The height in points that `text` needs in the cell at (row, column) styled `style`; 0 when
    // its style does not wrap or the cell heads cells merged over more than one row.
    double WrappedHeight(int row, int column, int style, const QString &text) const;
    double ColumnPoints(int column) const;
    // The active sheet with the values in place of its cells.
    bool WriteSheet(QByteArray *sheet, QString *error) const;

    QList<QPair<QString, QByteArray>> entries_; // the template's parts, in order
    QString sheetPath_;                         // the active sheet's part
    QMap<QPair<int, int>, Value> values_;
    struct ColumnSpan {
        int first = 0;
        int last = 0;
        double width = 0.0; // in characters
    };
    struct Merge {
        int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    };
    QList<TextLook> looks_; // by cell style index
    QList<ColumnSpan> columns_;
    double defaultColumnWidth_ = 8.43;
    double defaultRowHeight_ = 15.0; // points
    QList<Merge> merges_;
};

// A cell read back from a workbook's active sheet.
struct TSheetCell {
    enum Kind { Empty, Text, Number };
    Kind kind = Empty;
    QString text;        // for Text
    double number = 0.0; // for Number
    int style = 0;       // the cell's style index ("s"); 0 when it has none
};

// Every cell element of the active sheet by (row, column), both from 1; false with the reason when
// the file cannot be read.
bool ReadActiveSheet(const QString &path, QMap<QPair<int, int>, TSheetCell> *cells, QString *error);

// "B14" for (14, 2).
QString CellName(int row, int column);
