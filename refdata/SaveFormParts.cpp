/*
 * Builds and lays out the widgets that the level, micro and water save dialogs share.
 * MakeSaveLabel and MakeSaveButton give the captions and the two buttons one bold italic Arial
 * look. SetUpValueGrid turns a TsGrid into three rows of element values. Each dialog's FitToTexts
 * calls FitSaveDialog, which moves the fields, widens the dialog and centres the grid and buttons.
 * ApplySaveNumberRule is called from each dialog's cell-edit handler.
 */
#include "refdata/SaveFormParts.h"

#include <algorithm>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "frame/DesignWidgets.h"
#include "frame/Elements.h"
#include "frame/Fonts.h"
#include "frame/Grid.h"
#include "frame/Statements.h"
#include "platform/NumText.h"
#include "refdata/TablesLogic.h"

namespace {

const unsigned int kLabelColor = 7031302; // red 06, green 4A, blue 6B
const QColor kInfoBk(0xFF, 0xFF, 0xE1);  // clInfoBk
// kCaptionLeft is the captions' left edge and also the margin on each side of the button pair when
// the minimum width is worked out; kCaptionGap separates a caption's right end from its field.
constexpr int kCaptionLeft = 17;
constexpr int kCaptionGap = 3;
constexpr int kButtonWidth = 110;
constexpr int kButtonGap = 10;
constexpr int kRightMargin = 15;
constexpr int kGridMargin = 16;

} // namespace

QLabel *MakeSaveLabel(QWidget *parent, const char *name, const char *caption, int x, int y)
{
    // The label starts with an empty rectangle; moving it and then calling adjustSize makes its
    // size follow the caption's text in this font.
    QLabel *label = DesignLabel(
        parent, name, QString::fromUtf8(caption), QRect(),
        TLook().Font(PixelFont("Arial", 13, true, true)).TextColor(ColorFromWin(kLabelColor)));
    label->move(x, y);
    label->adjustSize();
    return label;
}

QPushButton *MakeSaveButton(QWidget *parent, const char *name, const char *caption,
                            const char *picture, int x, int y)
{
    // Each button starts 110 by 27 at its design position; FitSaveDialog may later widen it and
    // move it to the centre.
    return DesignButton(
        parent, name, QString::fromUtf8(caption), QStringLiteral("Сохранить анализ воды"),
        QString::fromLatin1(picture), QRect(x, y, 110, 27),
        TLook().Font(PixelFont("Arial", 13, true, true)).CaptionLeft(8).NoAutoDefault());
}

void SetUpValueGrid(TsGrid *grid, int first, int last, int width, const QColor &color,
                    const QColor &rowTwoColor, const QColor &firstColor)
{
    // Columns are half the element count, rounded down: first 1 and last 8 give 4 columns, with
    // elements 1 to 4 as headings and 5 to 8 named in row 2.
    const int half = (last - first + 1) / 2;
    const QStringList headings = ElementSymbols(first, first + half - 1);
    const QStringList rowTwo = ElementSymbols(first + half, last);
    grid->SetCols(int(headings.size()));
    grid->SetRows(3);
    grid->SetHeadingOn(true);
    grid->SetHeadingHeight(20);
    grid->SetHeadingColor(kInfoBk);
    grid->SetDefaultRowHeight(20);
    grid->SetDefaultAlignment(Qt::AlignCenter);
    grid->setFont(PixelFont("Arial", 12, false, false));
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab goes from value to value, past the names of the second half, and on to the buttons.
    grid->SetTabKeys(tkEditableCells);
    const QFont bold = PixelFont("Times New Roman", 16, true, false);
    for (int c = 1; c <= headings.size(); ++c) {
        grid->SetHeading(c, headings[c - 1]);
        grid->SetHeadingFont(c, bold);
        // Only column 1 can take firstColor, and only when it is valid; the default QColor() is
        // invalid, so then every heading uses color.
        grid->SetHeadingTextColor(c, c == 1 && firstColor.isValid() ? firstColor : color);
        grid->SetColWidth(c, width);
        grid->SetColMaxLength(c, kTypedNumberLength);
        grid->SetCell(c, 2, rowTwo.value(c - 1));
    }
    // Row 2 holds names, not values, so it is read-only; rows 1 and 3 stay editable.
    grid->SetRowReadOnly(2, true);
    grid->SetRowColor(2, kInfoBk);
    grid->SetRowFont(2, bold);
    grid->SetRowTextColor(2, rowTwoColor);
}

void FitSaveDialog(QDialog &dialog, int designWidth, const TSaveDialogRows &rows, QComboBox *cultures,
                   TsGrid *grid, QPushButton *save, QPushButton *cancel)
{
    // The widest caption's natural width decides where every field starts.
    int captions = 0;
    for (QLabel *caption : rows.captions)
        captions = std::max(captions, caption->sizeHint().width());
    // With captions 70 and 95 wide, 17 + 95 + 3 = 115 beats a fieldsLeft of 104, so the fields
    // move to 115; with 80 the sum is 100 and 104 stays.
    const int fieldsLeft = std::max(rows.fieldsLeft, kCaptionLeft + captions + kCaptionGap);
    for (QLabel *caption : rows.captions) {
        const int width = caption->sizeHint().width();
        // When captionsEndTogether is set, captions are right-aligned to end 3 pixels before the
        // fields; otherwise they all start at 17.
        caption->setGeometry(rows.captionsEndTogether ? fieldsLeft - kCaptionGap - width : kCaptionLeft,
                             caption->y(), width, caption->height());
    }
    // The culture list is widened before the fields are moved, so its new right edge counts in the
    // width below.
    if (cultures)
        cultures->resize(std::max(cultures->width(), ComboWidthForName(*cultures, Sql::kNameWidth)),
                         cultures->height());
    int width = designWidth;
    for (QWidget *field : rows.fields) {
        field->move(fieldsLeft, field->y());
        width = std::max(width, field->x() + field->width() + kRightMargin);
    }
    const int button = std::max({kButtonWidth, save->sizeHint().width(), cancel->sizeHint().width()});
    // Example: buttons of 110 need 2·110 + 10 + 34 = 264; a grid 243 wide needs 275. With a design
    // width of 273, the dialog becomes 275 wide; its height is kept.
    width = std::max({width, grid->width() + 2 * kGridMargin, 2 * button + kButtonGap + 2 * kCaptionLeft});
    dialog.setFixedSize(width, dialog.height());
    grid->move((width - grid->width()) / 2, grid->y());
    // For 275 wide and buttons of 110, buttonsLeft = (275 − 230) / 2 = 22, and Cancel starts at
    // 142.
    const int buttonsLeft = (width - 2 * button - kButtonGap) / 2;
    save->setGeometry(buttonsLeft, save->y(), button, save->height());
    cancel->setGeometry(buttonsLeft + button + kButtonGap, cancel->y(), button, cancel->height());
}

void ApplySaveNumberRule(TsGrid *grid, int col, int row, bool zeroAllowed)
{
    // The edited text is replaced by whatever RangeNumberText makes of it, with 0.0 as the lower
    // bound and the zero flag passed through.
    grid->SetCell(col, row, RangeNumberText(grid->Cell(col, row), 0.0, zeroAllowed));
}
