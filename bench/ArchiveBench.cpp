// Archive benchmark: the archive window over 10 000 and 100 000 saved calculations.
//
// Targets: with 10 000 rows the list opens in 300 ms, a heading click re-sorts it in 100 ms and a
// delete takes 100 ms; with 100 000 rows the list opens in 3 s; saving one calculation (lookups,
// replace and insert) and loading one take 50 ms; once the window is closed the program holds no
// more than 10 MB more than before it opened, both on its heap and in resident memory. Each step
// runs several times and its median is checked, printed beside the median an earlier run of this
// benchmark recorded for the earlier list on this machine (it read and held every column of every
// row at each opening, sort and delete); those figures are constants here, not measured again.
// Exits with 1 when a target is missed.
//
//   ArchiveBench [rows ...]     (default: 10000 100000; run from the build folder)

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QApplication>

#include "bench/BenchSupport.h"
#include "frame/Grid.h"
#include "frame/MessageForm.h"
#include "mainwindow/ArchForm.h"
#include "mainwindow/Archive.h"
#include "mainwindow/ArchSave.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempDatabase.h"

namespace {

using namespace bench;

TShownCalc Calc(int i)
{
    TShownCalc c;
    c.hoz = QStringLiteral("Тепличный комбинат");
    c.name = QStringLiteral("Сохранённый %1").arg(i);
    c.date = QStringLiteral("%1.%2.2024").arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                 .arg(1 + i % 12, 2, 10, QLatin1Char('0'));
    c.ceh = QStringLiteral("Цех 1");
    c.teplic = QStringLiteral("Теплица 11");
    c.culture = QStringLiteral("Культура 1");
    c.cehKey = QStringLiteral("1");
    c.teplicKey = QStringLiteral("11");
    c.cultureKey = QStringLiteral("1");
    c.macro = {{"0,5", "12,5", "1,5", "2", "", "8", "5", "2"},
               {"0,4", "", "0,1", "0,3", "0,02", "0,2", "1,1", "0,5"},
               {"-", "12,5", "1,4", "1,7", "", "7,8", "3,9", "1,5"}};
    c.waterEc = QStringLiteral("0,45");
    c.micro = {"15", "10", "5", "30", "0,75", "0,5"};
    c.ph = QStringLiteral("5,8");
    c.ec = QStringLiteral("2,35");
    c.price = QStringLiteral("1234,56");
    c.mistake = QStringLiteral("0,012");
    c.resultsCaption = ResultsCaption(QStringLiteral("1000"), QStringLiteral("100"));
    for (int k = 1; k <= 8; ++k) {
        c.tankA.append(TTankRow{QStringLiteral("Удобрение А%1").arg(k), QStringLiteral("%1,5 кг").arg(k)});
        c.tankB.append(TTankRow{QStringLiteral("Удобрение Б%1").arg(k), QStringLiteral("%1,25 кг").arg(k)});
    }
    c.acidName = QStringLiteral("Азотная кислота 56%");
    c.acidAmount = QStringLiteral("3,2 л");
    return c;
}

// A farm of 4 departments with 5 greenhouses each and 10 cultures, and `rows` saved calculations
// spread over them and over five years, each with full tank lists. One saved the program's way
// is copied by the database in one statement: saving them one by one would take minutes.
void FillArchive(TempDatabase &t, int rows)
{
    for (int c = 1; c <= 4; ++c) {
        t.Exec(QStringLiteral("insert into t_ceh (id_ceh, name_ceh) values (%1, 'Цех %1')").arg(c));
        for (int g = 1; g <= 5; ++g)
            t.Exec(QStringLiteral("insert into t_teplic (id_teplic, id_ceh, name_teplic) "
                                  "values (%1, %2, 'Теплица %1')").arg(c * 10 + g).arg(c));
    }
    for (int k = 1; k <= 10; ++k)
        t.Exec(QStringLiteral("insert into t_culture (id_culture, name_culture) "
                              "values (%1, 'Культура %1')").arg(k));
    TShownCalc model = Calc(0);
    model.name = QStringLiteral("образец");
    Sql::InsertArch(t.q, PackCalc(model, "1", "11", "1", 1000, 100));
    ExecQuery(t.q);

    t.Exec(QStringLiteral(
               "insert into t_arch (name_arch,id_ceh,id_teplic,id_culture,date_arch,slevel,swater,"
               "smicro,ec,price,bak_a,bak_b,bak,razb,mistake,kislota_proc,kislota_kol,ph) "
               "select 'Расчет ' || lpad(g.n, 6, '0'), mod(g.n, 4) + 1, "
               "(mod(g.n, 4) + 1) * 10 + mod(g.n / 4, 5) + 1, mod(g.n, 10) + 1, "
               "dateadd(mod(g.n * 37, 1800) day to date '2020-01-01'), a.slevel, a.swater, "
               "a.smicro, a.ec, a.price, a.bak_a, a.bak_b, a.bak, a.razb, a.mistake, "
               "a.kislota_proc, a.kislota_kol, a.ph "
               "from t_arch a, %1 g "
               "where a.name_arch = 'образец' and g.n < %2")
               .arg(NumberTable(t, rows))
               .arg(rows));
    t.Exec(QStringLiteral("delete from t_arch where name_arch = 'образец'"));
}

// The earlier list's medians on this machine, recorded by an earlier run of this benchmark (printed
// as "earlier run"): {rows, open, sort,
// delete, load (ms); memory taken by opening, held and resident after closing (MB)}.
struct Baseline {
    int rows;
    double open, sort, remove, load, openMb, held, resident;
};
const Baseline kBaselines[] = {{10000, 762.9, 809.5, 581.4, 4.0, 59.4, 59.9, 86.0},
                               {100000, 6704.6, 6803.3, 7409.4, 29.4, 589.4, 590.0, 779.0}};

const Baseline *BaselineOf(int rows)
{
    for (const Baseline &b : kBaselines)
        if (b.rows == rows && b.open > 0)
            return &b;
    return nullptr;
}

Targets targets(34);

void Run(int rows)
{
    constexpr int kCycles = 3;
    TempDatabase t;
    auto start = Clock::now();
    FillArchive(t, rows);
    std::printf("archive of %d calculations (%d stored in %.0f ms)\n", rows, t.Count("t_arch"),
                Ms(start));

    TArchive archive(t.ds, t.q);
    ArchFrm = new TArchFrm;
    ArchFrm->Archive = &archive;
    ArchFrm->CalcShown = [] { return false; };
    ModalAnswers answers; // every question answered with OK
    TsGrid &grid = *ArchFrm->CalcGrid;

    // The database engine keeps pages and sort space in the process once it has read them; list
    // the archive in each order once so that what stays after closing is the window's alone.
    for (const QString &order : Sql::ArchOrders())
        archive.List(order);
    const double before = HeapMb();
    const double residentBefore = ResidentMb();

    std::vector<double> open, sort, remove, load, close, save, saveNew, held, residentHeld;
    double openMb = 0.0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        const double beforeCycle = HeapMb();
        start = Clock::now();
        ArchFrm->FillArchGrid(kListModeArch, Sql::ArchOrders().first());
        open.push_back(Ms(start));
        if (cycle == 0)
            openMb = HeapMb() - beforeCycle;
        if (grid.Rows() != t.Count("t_arch"))
            std::printf("  unexpected list: %d rows of %d\n", grid.Rows(), t.Count("t_arch"));

        for (int heading : {2, 3, 4, 5, 6, 3}) {
            start = Clock::now();
            ArchFrm->CalcGridHeadingClick(heading);
            sort.push_back(Ms(start));
        }
        for (int row : {1, grid.Rows() / 2, grid.Rows()}) {
            grid.SetCurrentRow(row);
            start = Clock::now();
            ArchFrm->ButDelClick();
            remove.push_back(Ms(start));
        }

        grid.SetCurrentRow(grid.Rows() / 3);
        start = Clock::now();
        const TLoadedCalc loaded = DecodeArchRow(ArchFrm->CurrentRecord());
        load.push_back(Ms(start));
        if (loaded.tankA.size() != 8)
            std::printf("  unexpected load: %d rows in tank A\n", int(loaded.tankA.size()));

        // The window closes as the main window closes it.
        start = Clock::now();
        ArchFrm->hide();
        ArchFrm->ReleaseList();
        QCoreApplication::processEvents();
        close.push_back(Ms(start));
        held.push_back(HeapMb() - before);
        residentHeld.push_back(ResidentMb() - residentBefore);

        start = Clock::now();
        SaveCalc(archive, Calc(100 + cycle), 1000, 100);
        saveNew.push_back(Ms(start));
        if (cycle > 0) {
            start = Clock::now();
            SaveCalc(archive, Calc(100), 1000, 100); // saved in the first cycle: replaced
            save.push_back(Ms(start));
        }
    }
    const double peak = PeakMb();

    const Baseline *b = BaselineOf(rows);
    const bool ten = rows == 10000;
    const bool hundred = rows == 100000;
    targets.Report("open the list", Median(open), b ? b->open : 0, ten ? 300 : hundred ? 3000 : 0);
    targets.Report("sort by a heading", Median(sort), b ? b->sort : 0, ten ? 100 : 0);
    targets.Report("delete one", Median(remove), b ? b->remove : 0, ten ? 100 : 0);
    targets.Report("load one", Median(load), b ? b->load : 0, 50);
    targets.Report("close", Median(close), 0, 0);
    targets.Report("save one (new)", Median(saveNew), 0, 50);
    targets.Report("save one (replacing)", Median(save), 0, 50);
    targets.Report("memory taken by opening", openMb, b ? b->openMb : 0, 0, "MB");
    targets.Report("memory held after closing", Median(held), b ? b->held : 0, 10, "MB");
    targets.Report("resident memory after closing", Median(residentHeld), b ? b->resident : 0, 10, "MB");
    std::printf("  (resident before opening %.0f MB, at most %.0f MB)\n", residentBefore, peak);

    delete ArchFrm;
    ArchFrm = nullptr;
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
    MessageFrm = new TMessageFrm;

    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10000, 100000};
    for (int rows : sizes)
        Run(rows);

    delete MessageFrm;
    MessageFrm = nullptr;
    return targets.Missed() ? 1 : 0;
}
