#pragma once
// The parts the three save dialogs share: their labels, buttons and the small grid of values whose
// rows 1 and 3 hold the two halves of the values and whose row 2 names the second half.

#include <QColor>

#include <QList>

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;
class TsGrid;

QLabel *MakeSaveLabel(QWidget *parent, const char *name, const char *caption, int x, int y);
// `picture` is the resource of its glyph.
QPushButton *MakeSaveButton(QWidget *parent, const char *name, const char *caption,
                            const char *picture, int x, int y);
// The values of the elements `first` to `last`: the first half named in the headings, the second
// half in row 2, each column `width` wide, every cell as long as a typed number may be; headings
// in `color` unless `firstColor` is valid for column 1, row 2 in `rowTwoColor`.
void SetUpValueGrid(TsGrid *grid, int first, int last, int width, const QColor &color,
                    const QColor &rowTwoColor, const QColor &firstColor = QColor());

// A save dialog's rows as built: captions at the left, each beside its field; the fields start at
// `fieldsLeft` at the least; captions end together at the fields when `captionsEndTogether`.
struct TSaveDialogRows {
    QList<QLabel *> captions;
    QList<QWidget *> fields;
    int fieldsLeft;
    bool captionsEndTogether;
};

// Lays a save dialog out for the texts it shows: the fields right of the widest caption, the
// culture list (when there is one) wide enough for a culture's longest name, the grid and the two
// buttons (each as wide as the wider caption needs) centred under them; the dialog as wide as its
// rows, at least `designWidth`.
void FitSaveDialog(QDialog &dialog, int designWidth, const TSaveDialogRows &rows, QComboBox *cultures,
                   TsGrid *grid, QPushButton *save, QPushButton *cancel);

// The number rule of the value cells after an edit: a number below 10000 stays, in its general
// form; zero only when `zeroAllowed`; anything else empties the cell.
void ApplySaveNumberRule(TsGrid *grid, int col, int row, bool zeroAllowed);
