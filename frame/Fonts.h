#pragma once
// Fonts as the windows name them: a family and a size in pixels, so that a window looks the same
// whatever the screen's resolution says of points.

#include <QFont>
#include <QSize>
#include <QString>

class QComboBox;

QFont PixelFont(const QString &family, int pixelSize, bool bold = false, bool italic = false,
                bool underline = false);

// The width `chars` characters of a name take in `font`, from the font's own metrics: the mean
// advance of a lower-case letter of the Russian or the English alphabet, whichever is wider. A
// farm's name of that length (a capital, lower-case letters, blanks and figures) fits in it, on
// whatever font the platform puts in for the one asked for.
int NameTextWidth(const QFont &font, int chars);

// The width at which `combo` shows a name of `chars` characters whole, in its own font and style.
int ComboWidthForName(const QComboBox &combo, int chars);

// The least width in which `text`, broken between words as a word-wrapped label or heading breaks
// it, takes at most `lines` lines in `font` and no word reaches past the edge. A text whose words
// alone need more lines is given the width of its longest line.
int WrappedTextWidth(const QFont &font, const QString &text, int lines);

// The width `text` takes as drawn on one line in `font`, rounded up to whole pixels (text is laid
// out at fractional advances: a width rounded to the nearest pixel can be too small by a fraction,
// and a view then elides the text).
int TextWidth(const QFont &font, const QString &text);

// The width and height `text` takes in `font` as drawn without breaking lines (a line break in
// the text still starts a new line).
QSize TextSize(const QFont &font, const QString &text);
