#pragma once
// Database files broken as a failing disk or a crash can leave them: a data page of one table
// damaged in the file, for the tests of what the program tells when the engine cannot read it.

#include <QList>
#include <QString>

enum class PageDamage {
    BodyGarbage, // the page's record index and records overwritten with bytes that mean nothing
    TypeChanged, // the page's header names another kind of page
};

// The data pages of `table` in the database file `file` that hold rows, by their numbers, lowest
// first. No connection may hold the file open.
QList<qint64> DataPages(const QString &file, const QString &table);

// Damages the last data page of `table` in `file` that holds rows; the table's first data page
// stays whole, so that connecting (which looks at it) goes through and the first read of the
// table's rows meets the damage. No connection may hold the file open. False when fewer than two
// data pages of the table hold rows, or the file cannot be written.
bool DamageLastDataPage(const QString &file, const QString &table, PageDamage damage);
