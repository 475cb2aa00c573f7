#pragma once
// The program's one connection to its database and the objects every window shares on it: the
// read-write transaction with the general dataset and statement object, and the culture list kept
// open on a transaction of its own. The program's start-up owns one and hands it to the windows
// that work on the database.

#include "frame/Database.h"

class TProgramDatabase
{
public:
    TProgramDatabase();
    TProgramDatabase(const TProgramDatabase &) = delete;
    TProgramDatabase &operator=(const TProgramDatabase &) = delete;

    // Opens LumoDB's file and checks that it is this program's database. A file that opens but is
    // not (another schema, an empty database) is closed again and MessageError
    // "UnreadableDataBase" raised; any other failure of the opening is raised as it came.
    void OpenDatabase();
    // Runs the statement held in Query and commits it (see ::ExecQuery).
    void ExecQuery(TQuery &Query);
    // The key of the culture of that name, empty when there is none.
    QString GetCultureId(const QString &Name);
    // True when the database is connected and answers; otherwise tells the grower so.
    bool CheckDBConnected();

    TDatabase LumoDB{QStringLiteral("LumoDB")};
    TTransaction TransactionRw{LumoDB};
    TTransaction TransactionConstant{LumoDB};
    TDataSet ds{TransactionRw};
    TQuery q{TransactionRw};
    TDataSet ds_culture{TransactionConstant};
    TDataSource DataSourceCulture{&ds_culture, false};
};
