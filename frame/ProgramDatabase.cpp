/*
 * Thin wrappers that give the windows the shared connection: opening with a schema check, running
 * queries, culture lookups and a connection probe.
 */
#include "frame/ProgramDatabase.h"

#include "frame/DBConnectionForm.h"
#include "frame/MessageForm.h"
#include "frame/Statements.h"

TProgramDatabase::TProgramDatabase()
{
    ds_culture.SelectSQL = Sql::CultureListSQL();
}

void TProgramDatabase::OpenDatabase()
{
    LumoDB.Open();
    try {
        Sql::CheckSchema(ds);
    } catch (...) {
        LumoDB.Close();
        throw;
    }
}

void TProgramDatabase::ExecQuery(TQuery &Query)
{
    ::ExecQuery(Query);
}

QString TProgramDatabase::GetCultureId(const QString &Name)
{
    return ::GetCultureId(ds, Name);
}

bool TProgramDatabase::CheckDBConnected()
{
    if (LumoDB.Probe())
        return true;
    MessageFrm->ShowMsg(NoDataBaseText(), MesWarn, msgOk);
    return false;
}
