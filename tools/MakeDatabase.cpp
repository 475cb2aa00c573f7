// Builds one of the program folder's database files from the schema script and the sample-data
// script; with a name table the sample names are written in that language.
//
//   hortena_makedb OUTPUT.fdb SCHEMA.sql DATA.sql [NAMES.tsv]

#include <cstdio>

#include <QCoreApplication>

#include "platform/AppError.h"
#include "tools/DatabaseScript.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 && args.size() != 5) {
        std::fprintf(stderr, "usage: hortena_makedb OUTPUT.fdb SCHEMA.sql DATA.sql [NAMES.tsv]\n");
        return 2;
    }
    try {
        TNameTable names;
        if (args.size() == 5)
            names = ReadNameTable(ReadTextFile(args[4]));
        BuildDatabaseFile(args[1], ReadTextFile(args[2]), ReadTextFile(args[3]),
                          args.size() == 5 ? &names : nullptr);
    } catch (const AppError &e) {
        std::fprintf(stderr, "hortena_makedb: %s: %s\n", qPrintable(args[1]),
                     e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
