#pragma once
// Small text routines several windows share.

#include <QDate>
#include <QString>
#include <QVariant>

// A value as text: empty for an empty or null value, a number in its general form (',' as decimal
// separator), anything else as its text.
QString VarToStr(const QVariant &value);

// A grid value as text with ',' as decimal separator: empty for an empty or null value, a number
// in its general form, anything else as its text; then every '.' becomes ',' so that what the
// grower typed with a point parses as a number.
QString VarToStrComma(const QVariant &value);

// The file name of a path: what follows the last '/'; the path itself when it has no '/' or ends
// with one.
QString ExtractNameTail(const QString &path);

// The folder of a path: what precedes the last '/', without it; the path itself when it has no '/'.
QString ExtractDirHead(const QString &path);

// The program's texts break lines with character 13 alone; widgets want '\n'.
QString LinesForDisplay(const QString &text);

// The dates the program's records carry, and its calendars offer: a day that exists, from
// 1 January 1900 to 31 December 2099, written dd.MM.yyyy.
QDate FirstRecordDate();
QDate LastRecordDate();
// A date typed as day.month.year (day and month of one or two digits, the year of four, blanks
// around ignored) as dd.MM.yyyy; the empty text when it names no day of those years.
QString RecordDateText(const QString &typed);
