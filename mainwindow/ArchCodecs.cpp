/*
 * Packs grid rows into text with the separators "#", "@" and "$" and reads them back. Cell lists
 * carry one text per column; tank lists carry name and amount pairs, read back into rows padded to
 * the grid's size.
 */
#include "mainwindow/ArchCodecs.h"

QString WriteCellList(const QStringList &valueCells)
{
    QString packed;
    for (const QString &cell : valueCells)
        packed += QLatin1Char('#') + cell + QLatin1Char('$');
    return packed;
}

QList<TCellGroup> ReadCellList(const QString &packed, int columnCount, QString *extraCell,
                               bool *extraFound)
{
    QList<TCellGroup> groups;
    if (extraFound)
        *extraFound = false;
    // Starts at 1 so that the first "#" makes it 2, the first value column: "#a$#b$" with
    // columnCount 3 gives a to column 2 and b to column 3.
    int counter = 1;
    QString buffer;
    for (const QChar ch : packed) {
        if (ch == QLatin1Char('#')) {
            // Clearing here drops any text before the first "#", which went into the buffer under
            // counter 1.
            buffer.clear();
            ++counter;
        } else if (ch == QLatin1Char('$')) {
            if (counter >= 2 && counter <= columnCount) {
                groups.append(TCellGroup{counter, buffer});
            } else if (counter == columnCount + 1 && extraCell) {
                *extraCell = buffer;
                if (extraFound)
                    *extraFound = true;
            }
        } else {
            buffer += ch;
        }
    }
    return groups;
}

QString WithoutSeparators(const QString &text)
{
    QString clean = text;
    clean.remove(QLatin1Char('#'));
    clean.remove(QLatin1Char('@'));
    clean.remove(QLatin1Char('$'));
    return clean;
}

QString WriteTankList(const QList<TTankRow> &rows)
{
    QString packed;
    for (const TTankRow &row : rows) {
        // A row whose name is empty once cleaned is left out entirely, amount included.
        const QString name = WithoutSeparators(row.name);
        if (!name.isEmpty())
            packed += QLatin1Char('#') + name + QLatin1Char('@') + WithoutSeparators(row.amount)
                      + QLatin1Char('$');
    }
    return packed;
}

QList<TTankRow> ReadTankList(const QString &packed)
{
    QList<TTankRow> rows;
    QString name;
    QString amount;
    bool toAmount = false;
    for (const QChar ch : packed) {
        if (ch == QLatin1Char('#')) {
            // A group without "@" must not take the amount of the group before it.
            name.clear();
            amount.clear();
            toAmount = false;
        } else if (ch == QLatin1Char('@')) {
            // A second "@" in one group starts the amount afresh, keeping only what follows it.
            amount.clear();
            toAmount = true;
        } else if (ch == QLatin1Char('$')) {
            if (!name.isEmpty() && toAmount)
                rows.append(TTankRow{name, amount});
        } else {
            (toAmount ? amount : name) += ch;
        }
    }
    // Only short lists are padded; a list longer than kTankGridRows is returned whole.
    while (rows.size() < kTankGridRows)
        rows.append(TTankRow());
    return rows;
}
