#pragma once
// What the tables window and the save dialogs decide, free of widgets: the rule a typed number
// passes, the checks of a page before it is stored, and the commit of a page's pending changes as
// one transaction.

#include <QString>
#include <QStringList>

#include "frame/Database.h"
#include "platform/AppError.h"
#include "refdata/dbwork.h"

// The pages of the tables window, by their index.
enum TTablePage { tpLevels = 0, tpWater = 1, tpMicro = 2 };

// The number rule of the element cells: the typed text (read by GrowerText) as a number in its
// general form when lowest <= x < 10000 (lowest < x when `lowestIncluded` is false); else empty.
QString RangeNumberText(const QString &typed, double lowest = 0.0, bool lowestIncluded = true);

// The rows of a page as the grid holds them: column 1 the row's key (empty while not stored), the
// other columns its values as texts; a row not shown is one the grower deleted. A stored row has
// the version it was read with (see Sql's row versions), by which its update or delete finds it
// only while it is still as it was read.
class TPageRows
{
public:
    virtual ~TPageRows() = default;
    virtual int Rows() const = 0;
    virtual QString Cell(int col, int row) const = 0;
    virtual bool RowShown(int row) const = 0;
    virtual QString RowVersion(int row) const = 0;
    // The key of the culture the row's culture cell names (levels and micro levels): the one
    // picked from the list, else the one the row was read with; empty when there is none.
    virtual QString CultureKey(int row) const = 0;
};

// The row's version in a record of the page's select: its last field.
QString RecordVersion(const QStringList &record);
// The key of the row's culture in a record of the levels' or micro levels' select: the field
// before its version.
QString RecordCultureKey(const QStringList &record);

// The first shown row that fails its page's checks.
struct TValidationFailure {
    int ShownRow = 0; // counted over shown rows; 0 when every shown row passes
    int GridRow = 0;
    QString Key;      // message key; its text comes from the language
};

// Runs the page's checks over every shown row, in row order: culture, name (levels and micro
// levels); date, name, EC (water).
TValidationFailure ValidatePage(TTablePage page, const TPageRows &rows);
// The status-label text of a failure: "<message>...  (строка n)".
QString ValidationText(const TValidationFailure &failure);

// A commit the database (or a value) refused: nothing of the page was stored.
class TCommitError : public AppError
{
public:
    TCommitError(const QString &message, int gridRow, bool noCulture)
        : AppError(message), GridRow(gridRow), NoCulture(noCulture)
    {
    }
    int GridRow;    // the grid row whose statement was refused; 0 for the final commit
    bool NoCulture; // the row names a culture the database no longer has
};

// Stores the page's pending changes in one transaction: deleted stored rows are deleted, the
// changed columns of stored rows updated (each once, with its newest value), added rows inserted.
// A stored row is updated or deleted only while it is as it was read: a row another workstation
// changed or deleted since refuses the commit ("ChangedElsewhere"). A row's culture is stored
// by its key (TPageRows::CultureKey), so that two cultures of one name are told apart; a culture
// the database no longer holds (looked up through `ds`) refuses the commit ("NoCulture").
// Statements run through `q`; every value is bound. On success the change list is emptied. On failure nothing is stored, the change
// list stays as it was and TCommitError names the row (its message is ready for the grower).
void CommitPage(TTablePage page, const TPageRows &rows, TDBWork &work, TDataSet &ds, TQuery &q);

// ---- save dialogs -----------------------------------------------------------------------------

// The message of the first check a level or micro-level save dialog fails: the name (without its
// leading and trailing blanks) is empty ("InputLevelName"), longer than its column
// ("NameTooLong"), holds a character no name may hold ("NameCharNotAllowed") or characters the
// database cannot ("TextNotStorable"), or no culture is chosen ("ChooseCulture"); empty when the
// dialog may close with OK.
QString SaveLevelCheck(const QString &name, const QString &culture);
// The same for the water save dialog: the name ("InputWaterName", "NameTooLong",
// "NameCharNotAllowed", "TextNotStorable"), then the EC, which becomes "0" when empty and is
// emptied when it is not a number from 0 below 10000, as the tables keep it ("InputCorrectEc"); a
// number it keeps is put into its general form (a typed "1.5" becomes "1,5").
QString SaveWaterCheck(const QString &name, QString &ec);
