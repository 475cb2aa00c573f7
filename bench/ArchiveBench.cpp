// Archive benchmark. Targets: an archive of 10 000 calculations read and shown in the archive list
// under 500 ms; saving one (lookups, replace and insert) and loading one under 50 ms each. The
// printed report has a benchmark of its own (ReportBench). Exits with 1 when a target is missed.
//
//   ArchiveBench [rows]     (run from the build folder; needs the built program folder)

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <QApplication>

#include "frame/Grid.h"
#include "frame/MessageForm.h"
#include "mainwindow/ArchForm.h"
#include "mainwindow/Archive.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempDatabase.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

TShownCalc Calc(int i)
{
    TShownCalc c;
    c.hoz = QStringLiteral("Тепличный комбинат");
    c.name = QStringLiteral("Расчет %1").arg(i, 5, 10, QLatin1Char('0'));
    c.date = QStringLiteral("%1.%2.2024").arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                 .arg(1 + i % 12, 2, 10, QLatin1Char('0'));
    c.ceh = QStringLiteral("Цех 1");
    c.teplic = QStringLiteral("Теплица 1");
    c.culture = QStringLiteral("Томат");
    c.cehKey = c.teplicKey = c.cultureKey = QStringLiteral("1");
    c.labelTeplic = QStringLiteral("Теплица");
    c.labelCulture = QStringLiteral("Культура");
    c.labelDate = QStringLiteral("Дата");
    c.macroHeading = QStringLiteral("( ммоль/л )");
    c.macroLabels = {QStringLiteral("Уровни"), QStringLiteral("Анализ воды"), QStringLiteral("Раствор")};
    c.macro = {{"0,5", "12,5", "1,5", "2", "", "8", "5", "2"},
               {"0,4", "", "0,1", "0,3", "0,02", "0,2", "1,1", "0,5"},
               {"-", "12,5", "1,4", "1,7", "", "7,8", "3,9", "1,5"}};
    c.anionSum = QStringLiteral("17,6");
    c.cationSum = QStringLiteral("17,4");
    c.waterEc = QStringLiteral("0,45");
    c.microHeading = QStringLiteral("( мг/л )");
    c.microLabel = QStringLiteral("Уровни ");
    c.micro = {"15", "10", "5", "30", "0,75", "0,5"};
    c.ph = QStringLiteral("5,8");
    c.ec = QStringLiteral("2,35");
    c.price = QStringLiteral("1234,56");
    c.mistake = QStringLiteral("0,012");
    c.resultsCaption = ResultsCaption(QStringLiteral("1000"), QStringLiteral("100"));
    c.tankALabel = QStringLiteral("Бак А");
    c.tankBLabel = QStringLiteral("Бак Б");
    c.tankCLabel = QStringLiteral("Бак С");
    for (int k = 1; k <= 8; ++k) {
        c.tankA.append(TTankRow{QStringLiteral("Удобрение А%1").arg(k), QStringLiteral("%1,5 кг").arg(k)});
        c.tankB.append(TTankRow{QStringLiteral("Удобрение Б%1").arg(k), QStringLiteral("%1,25 кг").arg(k)});
    }
    c.acidName = QStringLiteral("Азотная кислота 56%");
    c.acidAmount = QStringLiteral("3,2 л");
    return c;
}

int missed = 0; // targets missed: the exit code says whether there were any

void Report(const char *what, double ms, double target)
{
    std::printf("%-44s %9.1f ms  (target %6.0f ms)  %s\n", what, ms, target,
                ms < target ? "ok" : "TOO SLOW");
    missed += ms < target ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("HORTENA_SOURCE_DIR"))
        qputenv("HORTENA_SOURCE_DIR", HORTENA_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("HORTENA_PROGRAM_DIR"))
        qputenv("HORTENA_PROGRAM_DIR", HORTENA_PROGRAM_DIR);
    EnsureFirebirdLockFolder();
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;

    MessageFrm = new TMessageFrm;
    ModalAnswers answers; // every message answered with OK

    TempDatabase t;
    t.Exec(QStringLiteral("insert into t_ceh (id_ceh, name_ceh) values (1, 'Цех 1')"));
    t.Exec(QStringLiteral("insert into t_teplic (id_teplic, id_ceh, name_teplic) values (1, 1, 'Теплица 1')"));
    t.Exec(QStringLiteral("insert into t_culture (id_culture, name_culture) values (1, 'Томат')"));

    // The archive, stored in batches.
    auto start = Clock::now();
    for (int first = 0; first < rows; first += 500) {
        std::vector<std::unique_ptr<TQuery>> batch;
        QList<TQuery *> statements;
        for (int i = first; i < qMin(rows, first + 500); ++i) {
            batch.push_back(std::make_unique<TQuery>(t.tr));
            Sql::InsertArch(*batch.back(), PackCalc(Calc(i), "1", "1", "1", 1000, 100));
            statements << batch.back().get();
        }
        ExecQueries(statements);
    }
    std::printf("archive of %d calculations stored in %.0f ms\n", rows, Ms(start));

    TArchive archive(t.ds, t.q);
    ArchFrm = new TArchFrm;
    ArchFrm->Archive = &archive;

    start = Clock::now();
    const QList<QStringList> list = archive.List(Sql::ArchOrders().first());
    const double query = Ms(start);
    start = Clock::now();
    ArchFrm->FillArchGrid(kListModeArch, Sql::ArchOrders().first());
    const double fill = Ms(start);
    std::printf("  list query %.1f ms, list query and grid fill %.1f ms\n", query, fill);
    Report("archive list of all rows, shown", fill, 500);
    start = Clock::now();
    ArchFrm->CalcGridHeadingClick(6);
    Report("archive list sorted by date", Ms(start), 500);

    start = Clock::now();
    TShownCalc again = Calc(rows / 2); // an existing name: replaced
    archive.Save(again, 1000, 100);
    Report("save one (replacing)", Ms(start), 50);
    start = Clock::now();
    archive.Save(Calc(rows + 1), 1000, 100);
    Report("save one (new)", Ms(start), 50);

    ArchFrm->CalcGrid->SetCurrentRow(ArchFrm->CalcGrid->Rows() / 2);
    start = Clock::now();
    const TLoadedCalc loaded = DecodeArchRow(ArchFrm->CurrentRecord());
    Report("load one (decode the current row)", Ms(start), 50);
    if (loaded.tankA.size() != 8)
        std::printf("  unexpected load: %d rows in tank A\n", int(loaded.tankA.size()));

    delete ArchFrm;
    ArchFrm = nullptr;
    delete MessageFrm;
    MessageFrm = nullptr;
    return missed > 0 ? 1 : 0;
}
