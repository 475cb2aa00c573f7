#include "frame/Fonts.h"

#include <cmath>

#include <QComboBox>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionComboBox>

QFont PixelFont(const QString &family, int pixelSize, bool bold, bool italic, bool underline)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

int NameTextWidth(const QFont &font, int chars)
{
    static const QString russian = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    static const QString english = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    const QFontMetricsF metrics(font);
    const qreal mean = std::max(metrics.horizontalAdvance(russian) / russian.size(),
                                metrics.horizontalAdvance(english) / english.size());
    return int(std::ceil(mean * chars));
}

int ComboWidthForName(const QComboBox &combo, int chars)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    // What the frame and the arrow take, measured on a wide box; the label is drawn one pixel
    // inside the edit field at either side.
    constexpr int kProbe = 1000;
    option.rect = QRect(0, 0, kProbe, combo.sizeHint().height());
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, &combo);
    return NameTextWidth(combo.font(), chars) + 2 + (kProbe - field.width());
}
