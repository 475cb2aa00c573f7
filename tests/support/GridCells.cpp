/*
 * Finds grid rows by their text and types into cells through the grid's own line editor, so an
 * edit runs the way a user's does.
 */
#include "tests/support/GridCells.h"

#include <QLineEdit>
#include <QTest>

#include "frame/Grid.h"

int RowOf(const TsGrid *grid, int col, const QString &text)
{
    for (int r = 1; r <= grid->Rows(); ++r)
        if (grid->Cell(col, r) == text)
            return r;
    return 0;
}

void TypeInCell(TsGrid *grid, int col, int row, const QString &text)
{
    QVERIFY(grid->StartEdit(col, row));
    auto *editor = grid->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    editor->insert(text);
    grid->EndEdit();
    // Deletes the editor the grid scheduled for deletion when the edit ended, so a later findChild
    // in the same test cannot return the closed editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
