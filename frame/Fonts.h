#pragma once
// Fonts as the windows name them: a family and a size in pixels, so that a window looks the same
// whatever the screen's resolution says of points.

#include <QFont>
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
