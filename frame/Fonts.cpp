#include "frame/Fonts.h"

QFont PixelFont(const QString &family, int pixelSize, bool bold, bool italic, bool underline)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}
