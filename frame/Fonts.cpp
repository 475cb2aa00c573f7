#include "frame/Fonts.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextLayout>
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

int TextWidth(const QFont &font, const QString &text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

QSize TextSize(const QFont &font, const QString &text)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, text).size();
}

int WrappedTextWidth(const QFont &font, const QString &text, int lines)
{
    const int whole = TextSize(font, text).width();
    // Laid out as a word-wrapped label or heading lays it out: fits when it takes at most `lines`
    // lines, none wider than `width`, each broken between words (the layout would also break
    // after a hyphen, "Конц-" over "я").
    // As a painter lays out a text: a line feed starts a new line, a carriage return is a blank.
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto fits = [&](int width) {
        QTextLayout layout(shown, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        int count = 0;
        bool fit = true;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            const int end = line.textStart() + line.textLength();
            const bool inWord = end < shown.size() && !shown.at(end - 1).isSpace() && !shown.at(end).isSpace();
            if (++count > lines || line.naturalTextWidth() > width || inWord) {
                fit = false;
                break;
            }
        }
        layout.endLayout();
        return fit;
    };
    if (!fits(whole))
        return whole;
    // The fewer lines, the wider: the least width that still fits is found by halving.
    int low = 0;
    int high = whole;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (fits(middle) ? high : low) = middle;
    }
    return high;
}
