#pragma once
// Fonts as the windows name them: a family and a size in pixels, so that a window looks the same
// whatever the screen's resolution says of points.

#include <QFont>
#include <QString>

QFont PixelFont(const QString &family, int pixelSize, bool bold = false, bool italic = false,
                bool underline = false);
