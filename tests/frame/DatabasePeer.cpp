// A second running program for the server tests: it opens the database name it is given through
// the program's own connection and statements, does one thing and ends.
//
//   hortena_dbpeer <database name> add-ceh <name>          prints the new key
//   hortena_dbpeer <database name> ceh                     prints the department names
//   hortena_dbpeer <database name> ceh-rows                prints key, name and row version of each
//   hortena_dbpeer <database name> rename-ceh <key> <version> <name>   as read at that version
//   hortena_dbpeer <database name> delete-ceh <key> <version>
//   hortena_dbpeer <database name> save-arch <name> <slevel>
//   hortena_dbpeer <database name> replace-arch <name> <slevel>   the old row goes, in one commit
//   hortena_dbpeer <database name> arch                    prints name and slevel of each row
//   hortena_dbpeer <database name> hold                    prints "held", keeps the database
//                                                          open until its input ends
//   hortena_dbpeer <database name> hold-update <statement> runs the update in a transaction,
//                                                          prints "held" and holds its rows until
//                                                          its input ends (at most a minute),
//                                                          then rolls it back
//
// Exit code 0: done; 3: refused with one of the program's messages, whose key is printed;
// 1: any other failure, told on the error output.

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include <QCoreApplication>
#include <QStringList>

#include "frame/Database.h"
#include "frame/Statements.h"
#include "platform/AppError.h"

namespace {

void Print(const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void PrintRows(TDataSet &ds)
{
    ds.Open();
    for (int r = 0; r < ds.RecordCount(); ++r)
        Print(ds.Record(r).join(QLatin1Char('\t')));
    ds.Close();
}

int Run(const QStringList &args)
{
    if (args.size() < 3)
        throw AppError(QStringLiteral("usage: hortena_dbpeer <database name> <command> [values]"));
    TDatabase db(QStringLiteral("peer"));
    TTransaction tr(db);
    TDataSet ds(tr);
    TQuery q(tr);
    db.SetDBName(args.at(1));
    db.Open();
    const QString command = args.at(2);
    if (command == QLatin1String("add-ceh") && args.size() == 4) {
        Sql::InsertCeh(q, args.at(3));
        ExecQuery(q);
        Print(q.Returned.value(0));
    } else if (command == QLatin1String("ceh")) {
        Sql::SelectCehNames(ds);
        PrintRows(ds);
    } else if (command == QLatin1String("ceh-rows")) {
        Sql::SelectCehRows(ds);
        PrintRows(ds);
    } else if (command == QLatin1String("rename-ceh") && args.size() == 6) {
        Sql::UpdateCeh(q, args.at(3), args.at(4), args.at(5));
        ExecQuery(q);
    } else if (command == QLatin1String("delete-ceh") && args.size() == 5) {
        Sql::DeleteCeh(q, args.at(3), args.at(4));
        ExecQuery(q);
    } else if ((command == QLatin1String("save-arch") || command == QLatin1String("replace-arch"))
               && args.size() == 5) {
        // The department, greenhouse and culture of the shared fixture.
        Sql::TArchRecord record;
        record.name = args.at(3);
        record.cehKey = record.teplicKey = record.cultureKey = QStringLiteral("1");
        record.date = QStringLiteral("01.03.2026");
        record.bak = QStringLiteral("1000");
        record.razb = QStringLiteral("100");
        record.slevel = args.at(4);
        if (command == QLatin1String("replace-arch")) {
            TQuery remove(tr);
            Sql::DeleteArchByName(remove, record.name);
            Sql::InsertArch(q, record);
            ExecQueries({&remove, &q});
        } else {
            Sql::InsertArch(q, record);
            ExecQuery(q);
        }
    } else if (command == QLatin1String("hold")) {
        Print(QStringLiteral("held"));
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    } else if (command == QLatin1String("hold-update") && args.size() == 4) {
        tr.StartTransaction();
        q.SQL = QStringList{args.at(3)};
        ExecInTransaction(q);
        Print(QStringLiteral("held"));
        std::fflush(stdout);
        // A workstation that hangs in the middle of its commit; the minute ends a test that would
        // otherwise wait for ever.
        pollfd input = {STDIN_FILENO, POLLIN, 0};
        std::string line;
        while (poll(&input, 1, 60000) > 0 && std::getline(std::cin, line)) {
        }
        tr.Rollback();
    } else if (command == QLatin1String("arch")) {
        ds.SelectSQL = QStringList{
            QStringLiteral("select name_arch, slevel from t_arch order by id_arch")};
        PrintRows(ds);
    } else {
        throw AppError(QStringLiteral("unknown command: ") + args.mid(2).join(QLatin1Char(' ')));
    }
    db.Close();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        return Run(app.arguments());
    } catch (const MessageError &e) {
        Print(e.key());
        return 3;
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
}
