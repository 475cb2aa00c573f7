#pragma once
// Small text routines several windows share.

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
