/*
 * Holds the tables window's logic that needs no widgets: range-checked number text, row checks,
 * the commit of a page's pending changes and the save dialogs' checks. CommitPage walks the grid
 * rows. A hidden stored row becomes a delete, a shown unstored row an insert, and a stored row
 * with recorded changes an update. TStatementBuilder forms each statement in a scratch query
 * first, so a value the database cannot take refuses the commit before anything is sent. The
 * statements then run in one transaction; any failure rolls it back and keeps the change list, and
 * only success clears it.
 */
#include "refdata/TablesLogic.h"

#include <QHash>
#include <vector>

#include "frame/Elements.h"
#include "frame/LangTexts.h"
#include "frame/Statements.h"
#include "platform/NumText.h"

// Returns the number rewritten by FloatToStr, or the empty text when it cannot be parsed or is out
// of range; the top bound kMaxAmount is always excluded.
QString RangeNumberText(const QString &typed, double lowest, bool lowestIncluded)
{
    double x = 0.0;
    if (!TryGrowerStrToFloat(typed, x))
        return QString();
    // With lowest 0, "0" passes when lowestIncluded is true and is refused when it is false.
    const bool aboveLowest = lowestIncluded ? x >= lowest : x > lowest;
    return aboveLowest && x < kMaxAmount ? FloatToStr(x) : QString();
}

// ---- validation -------------------------------------------------------------------------------

TValidationFailure ValidatePage(TTablePage page, const TPageRows &rows)
{
    // Counts only visible rows, so a failure names the row number the grower sees; deleted
    // (hidden) rows are never checked.
    int shown = 0;
    for (int r = 1; r <= rows.Rows(); ++r) {
        if (!rows.RowShown(r))
            continue;
        ++shown;
        QString key;
        // Checks run in order and only the first missing cell per row is reported: for analyses
        // date, name, then EC; for levels and micro culture, then name.
        if (page == tpWater) {
            double ec = 0.0;
            if (rows.Cell(2, r).isEmpty())
                key = QStringLiteral("ChooseDate");
            else if (rows.Cell(3, r).isEmpty())
                key = QStringLiteral("InputWaterName");
            else if (!TryStrToFloat(rows.Cell(4, r), ec))
                key = QStringLiteral("InputCorrectEc");
        } else {
            if (rows.Cell(2, r).isEmpty())
                key = QStringLiteral("ChooseCulture");
            else if (rows.Cell(3, r).isEmpty())
                key = QStringLiteral("InputLevelName");
        }
        // The first failing row ends the scan; a default TValidationFailure means every shown row
        // passed.
        if (!key.isEmpty())
            return TValidationFailure{shown, r, key};
    }
    return TValidationFailure();
}

QString ValidationText(const TValidationFailure &failure)
{
    return GetMessageText(failure.Key) + QStringLiteral("...  (") + GetMessageText(QStringLiteral("Row"))
           + QLatin1Char(' ') + QString::number(failure.ShownRow) + QLatin1Char(')');
}

// ---- commit -----------------------------------------------------------------------------------

namespace {

// One prepared write: its text, parameters, the row count it must touch, and the grid row named if
// it fails.
struct TStatement {
    QStringList SQL;
    QVariantList Params;
    int ExpectedRows;
    int GridRow;
};

// How the grower finds a row again: its number among the shown rows, or the name of a deleted one.
QString RowName(const TPageRows &rows, int gridRow)
{
    const QString row = GetMessageText(QStringLiteral("Row"));
    // A deleted row has no shown number, so it is named by its name cell (column 3) instead.
    if (!rows.RowShown(gridRow))
        return row + QStringLiteral(" «") + rows.Cell(3, gridRow) + QStringLiteral("»");
    // Rows 1 to 4 with row 2 hidden give gridRow 4 the text "Row 3".
    int shown = 0;
    for (int r = 1; r <= gridRow; ++r)
        if (rows.RowShown(r))
            ++shown;
    return row + QLatin1Char(' ') + QString::number(shown);
}

[[noreturn]] void Refuse(const TPageRows &rows, int gridRow, const QString &reason,
                         bool noCulture = false)
{
    QString text = GetMessageText(QStringLiteral("CommitFailed"));
    // A gridRow of 0 (no particular row) adds no row part to the message.
    if (gridRow > 0)
        text += QStringLiteral("\r(") + RowName(rows, gridRow) + QLatin1Char(')');
    text += QLatin1Char('\r') + reason;
    throw TCommitError(text, gridRow, noCulture);
}

class TStatementBuilder
{
public:
    // The scratch query shares q's transaction but not its text, so building statements leaves q
    // untouched.
    TStatementBuilder(TTablePage page, const TPageRows &rows, TDataSet &ds, TQuery &q)
        : page_(page), rows_(rows), ds_(ds), scratch_(q.Transaction)
    {
    }

    // The row as it was read goes; one changed or deleted elsewhere meanwhile refuses the commit.
    void Delete(int row)
    {
        // Column 1 holds the stored key; the version lets the database refuse a row changed by
        // someone else since loading.
        const QString key = rows_.Cell(1, row);
        const QString version = rows_.RowVersion(row);
        Build(row, [&] {
            if (page_ == tpLevels)
                Sql::DeleteLevel(scratch_, key, version);
            else if (page_ == tpMicro)
                Sql::DeleteMicro(scratch_, key, version);
            else
                Sql::DeleteWater(scratch_, key, version);
        });
    }

    void Update(int row, const Sql::TChanges &changes)
    {
        const QString key = rows_.Cell(1, row);
        const QString version = rows_.RowVersion(row);
        Build(row, [&] {
            if (page_ == tpLevels)
                Sql::UpdateLevel(scratch_, key, version, changes);
            else if (page_ == tpMicro)
                Sql::UpdateMicro(scratch_, key, version, changes);
            else
                Sql::UpdateWater(scratch_, key, version, changes);
        });
    }

    void Insert(int row)
    {
        // Collects the row's cells from column `from` to `to`, both included.
        auto cells = [&](int from, int to) {
            QStringList values;
            for (int c = from; c <= to; ++c)
                values << rows_.Cell(c, row);
            return values;
        };
        Build(row, [&] {
            // Levels send culture key, name and columns 4–11; micro sends columns 4–9; analyses
            // send date, name, EC and columns 5–12.
            if (page_ == tpLevels)
                Sql::InsertLevel(scratch_, CultureKey(row), rows_.Cell(3, row), cells(4, 11));
            else if (page_ == tpMicro)
                Sql::InsertMicro(scratch_, CultureKey(row), rows_.Cell(3, row), cells(4, 9));
            else
                Sql::InsertWater(scratch_, rows_.Cell(2, row), rows_.Cell(3, row),
                                 rows_.Cell(4, row), cells(5, 12));
        });
    }

    // The key of the culture the row's culture cell names, while the database holds it.
    QString CultureKey(int row)
    {
        const QString key = rows_.CultureKey(row);
        // Each culture key is looked up in the database once per commit and the answer is kept.
        auto found = cultureThere_.constFind(key);
        if (found == cultureThere_.constEnd())
            found = cultureThere_.insert(key, CultureExists(ds_, key));
        // The refusal carries noCulture = true so the caller can tell a missing culture apart.
        if (!*found)
            Refuse(rows_, row, GetMessageText(QStringLiteral("NoCulture")), true);
        return key;
    }

    std::vector<TStatement> Statements;

private:
    // A value its column cannot take is refused here, before anything is sent.
    template <typename Fill>
    void Build(int row, Fill fill)
    {
        // A TCommitError (a missing culture) passes through unchanged; any other AppError becomes
        // a refusal naming this row.
        try {
            fill();
        } catch (const TCommitError &) {
            throw;
        } catch (const AppError &e) {
            Refuse(rows_, row, GetErrorText(e));
        }
        // The finished statement is copied out and the scratch query reset, so the next one starts
        // empty.
        Statements.push_back(TStatement{scratch_.SQL, scratch_.Params, scratch_.ExpectedRows, row});
        scratch_.SQL.clear();
        scratch_.Params.clear();
        scratch_.ExpectedRows = -1;
    }

    TTablePage page_;
    const TPageRows &rows_;
    TDataSet &ds_;
    TQuery scratch_;
    QHash<QString, bool> cultureThere_; // by key: the database holds the culture
};

} // namespace

void CommitPage(TTablePage page, const TPageRows &rows, TDBWork &work, TDataSet &ds, TQuery &q)
{
    // The list is only read, so that a refused commit leaves every pending change in place.
    const QHash<int, QList<const TDBWorkItem *>> changesByRow = work.RowChanges();
    TStatementBuilder builder(page, rows, ds, q);
    for (int r = 1; r <= rows.Rows(); ++r) {
        // A row counts as stored when its key cell (column 1) is not empty.
        const bool stored = !rows.Cell(1, r).isEmpty();
        if (!rows.RowShown(r)) {
            if (stored)
                builder.Delete(r); // an added row deleted again writes nothing
            continue;
        }
        if (!stored) {
            builder.Insert(r);
            continue;
        }
        Sql::TChanges changes;
        const auto rowChanges = changesByRow.constFind(r);
        if (rowChanges != changesByRow.constEnd())
            for (const TDBWorkItem *item : *rowChanges) {
                // The key column is never written by an update.
                if (item->GridCol <= 1)
                    continue;
                // The culture column stores the key of the culture the cell names now.
                const QString value = item->GridCol == 2 && page != tpWater
                                          ? builder.CultureKey(r)
                                          : item->NewValue;
                changes.append({item->FieldName, value});
            }
        if (!changes.isEmpty())
            builder.Update(r, changes);
    }

    // q is emptied so no earlier statement text is run inside this transaction.
    TTransaction &transaction = q.Transaction;
    q.SQL.clear();
    q.Params.clear();
    transaction.StartTransaction();
    // row tracks the statement being run so a failure names its grid row.
    int row = 0;
    try {
        {
            // Rows changed alike share one prepared statement.
            TStatementBatch batch(transaction);
            for (const TStatement &statement : builder.Statements) {
                row = statement.GridRow;
                q.SQL = statement.SQL;
                q.Params = statement.Params;
                q.ExpectedRows = statement.ExpectedRows;
                batch.Exec(q);
            }
        }
        // Reset so a failure of the commit itself names no single row.
        row = 0;
        transaction.Commit();
    } catch (const AppError &e) {
        // Rollback comes first, then Refuse throws, so the change list is cleared below only after
        // a successful commit.
        transaction.Rollback();
        q.SQL.clear();
        q.Params.clear();
        q.ExpectedRows = -1;
        // A row another workstation has changed is told in the program's own words.
        Refuse(rows, row, GetErrorText(e));
    }
    // Reached only on success: every pending change of the page is now stored.
    work.ClearList(0);
}

// ---- save dialogs -----------------------------------------------------------------------------

namespace {

// The message refusing a save dialog's name, or the empty text.
QString SaveNameCheck(const QString &name, const char *emptyKey)
{
    // Checked in order: empty after trimming, longer than kLongNameWidth, then any other refusal
    // of the name.
    const QString trimmed = Sql::TrimName(name);
    if (trimmed.isEmpty())
        return GetMessageText(QLatin1String(emptyKey));
    if (trimmed.size() > Sql::kLongNameWidth)
        return GetMessageText(QStringLiteral("NameTooLong"));
    if (const std::optional<MessageError> refusal = Sql::NameRefusal(trimmed, Sql::kLongNameWidth))
        return GetErrorText(*refusal);
    return QString();
}

} // namespace

QString RecordVersion(const QStringList &record)
{
    // A record's version is its last field; an empty record has none.
    return record.isEmpty() ? QString() : record.last();
}

QString RecordCultureKey(const QStringList &record)
{
    // The culture key is the next-to-last field; a record of one field asks for index -1, for
    // which value() gives the empty text.
    return record.value(record.size() - 2);
}

QString SaveLevelCheck(const QString &name, const QString &culture)
{
    const QString refused = SaveNameCheck(name, "InputLevelName");
    if (!refused.isEmpty())
        return refused;
    if (culture.isEmpty())
        return GetMessageText(QStringLiteral("ChooseCulture"));
    return QString();
}

QString SaveWaterCheck(const QString &name, QString &ec)
{
    const QString refused = SaveNameCheck(name, "InputWaterName");
    if (!refused.isEmpty())
        return refused;
    // An empty EC is saved as 0.
    if (ec.isEmpty())
        ec = QStringLiteral("0");
    // Read as the analyses' EC cells read it (a point as the decimal comma, blanks around
    // ignored), and in their range: a value the tables would empty is not stored.
    const QString value = RangeNumberText(ec);
    if (value.isEmpty()) {
        // On refusal the EC is emptied; on success it is replaced by the range-checked text.
        ec.clear();
        return GetMessageText(QStringLiteral("InputCorrectEc"));
    }
    ec = value;
    return QString();
}
