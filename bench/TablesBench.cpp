// Tables window benchmark over a fresh embedded database holding as many macro levels and micro
// levels as asked (10 000 and 100 000 by default) and three water analyses.
//
// Targets: a page of 100 000 levels opens (read again as "undo all" reads it: select and grid
// filled) in 1,5 s; a commit of 10 000 changed rows on it takes at most 1 s more than the reload
// that ends it; picking a water analysis (the window opened for it, the newest analysis
// preselected, pasted and the window closed) takes 100 ms while the other pages hold 100 000 rows;
// once the window is closed, the program holds no more than 10 MB more than before it opened, both
// on its heap and in resident memory. Opening the window for editing (every page read) is shown
// without a target. Every step runs several times and its median is checked, printed beside the
// figure an earlier run of this benchmark recorded for the earlier window (which scanned the whole change list for every row while
// committing, read the whole table to learn its column names, read the hidden pages in pick mode
// and kept its rows after closing). Exits with 1 when a target is missed.
//
//   TablesBench [rows ...]     (default: 10000 100000)

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>

#include "bench/BenchSupport.h"
#include "frame/MessageForm.h"
#include "frame/Statements.h"
#include "refdata/TablesForm.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempDatabase.h"

namespace {

using namespace bench;

// `rows` levels and as many micro levels over two cultures, each written by the database in one
// statement, and three water analyses.
void Fill(TempDatabase &t, int rows)
{
    t.Exec("insert into t_culture (id_culture,name_culture) values (1,'Томат')");
    t.Exec("insert into t_culture (id_culture,name_culture) values (2,'Огурец')");
    const QString numbers = NumberTable(t, rows);
    t.Exec(QStringLiteral("insert into t_level (id_culture,name_level,HCO3,NO3,P,S,NH4,K,CA,MG) "
                          "select mod(g.n + 1, 2) + 1, 'Уровень ' || (g.n + 1), 0.5, 16, 1.5, "
                          "1.5, 1.2, 9, 4.5, mod(g.n + 1, 7) from %1 g where g.n < %2 order by g.n")
               .arg(numbers)
               .arg(rows));
    t.Exec(QStringLiteral("insert into t_micro (id_culture,name_micro,FE,MN,ZN,B,CU,MO) "
                          "select mod(g.n + 1, 2) + 1, 'Микро ' || (g.n + 1), 15, 10, 5, 30, "
                          "0.75, 0.5 from %1 g where g.n < %2 order by g.n")
               .arg(numbers)
               .arg(rows));
    t.Exec("insert into t_water (date_water,name_water,ec_water,HCO3,CA) "
           "values ('2024-03-01','Скважина',0.4,4.2,1.5)");
    t.Exec("insert into t_water (date_water,name_water,ec_water,MG) "
           "values ('2024-04-01','Дождевая',0.1,0.2)");
    t.Exec("insert into t_water (date_water,name_water,ec_water,NO3) "
           "values ('2024-02-01','Пруд',0.3,0.5)");
}

// Sets the window up as the main window does for editing, or for picking from one page.
void SetMode(TTablesFrm &form, int pickPage)
{
    for (int i = 0; i < 3; ++i)
        form.PageControl->setTabVisible(i, pickPage < 0 || i == pickPage);
    form.PageControl->setCurrentIndex(pickPage < 0 ? 0 : pickPage);
    for (TsGrid *grid : {form.tl_Grid, form.ta_Grid, form.tm_Grid})
        grid->SetGridMode(pickPage < 0 ? gmEdit : gmListBox);
}

// A changed cell as typing records it.
void Edit(TTablesFrm &form, int col, int row, const QString &text)
{
    form.OnCellToChange(form.tl_Grid, col, row);
    form.tl_Grid->SetCell(col, row, text);
    form.CellInGridChanged(form.tl_Grid, col, row);
}

// The earlier window's medians on this machine, recorded by an earlier run of this benchmark
// (printed as "earlier run", not measured again): {rows; open the
// window for editing, open a page, first edit, commit beyond its reload, pick water (ms); memory
// taken by opening, held and resident after closing (MB)}.
struct Baseline {
    int rows;
    double show, open, firstEdit, commit, pick, openMb, held, resident;
};
const Baseline kBaselines[] = {
    {10000, 490.0, 274.3, 55.5, 160.9, 483.4, 51.1, 51.9, 51.8},
    {100000, 6119.1, 3199.1, 656.8, 17575.2, 7010.3, 512.4, 521.3, 513.5}};

const Baseline *BaselineOf(int rows)
{
    for (const Baseline &b : kBaselines)
        if (b.rows == rows && b.open > 0)
            return &b;
    return nullptr;
}

Targets targets(44);

void Run(int rows)
{
    constexpr int kCycles = 5;
    const int changed = rows / 10;
    TempDatabase t;
    auto start = Clock::now();
    Fill(t, rows);
    std::printf("%d levels and %d micro levels (stored in %.0f ms)\n", t.Count("t_level"),
                t.Count("t_micro"), Ms(start));
    std::fflush(stdout);

    TDataSet cultures(t.tr);
    cultures.SelectSQL = Sql::CultureListSQL();
    ModalAnswers answers; // every question answered with OK
    TTablesFrm form;
    form.SetDatabase(t.ds, t.q, cultures);
    int pastes = 0;
    QString picked;
    form.PasteWater = [&] {
        ++pastes;
        picked = form.ta_Grid->Cell(3, form.ta_Grid->CurrentRow());
        form.close();
    };

    // The database engine keeps the pages it has read in the process: read both tables once so
    // that what stays after closing is the window's alone.
    for (auto select : {Sql::SelectLevelRows, Sql::SelectMicroRows}) {
        select(t.ds);
        t.ds.Open();
        t.ds.Close();
    }
    const double before = HeapMb();
    const double residentBefore = ResidentMb();

    std::vector<double> show, open, firstEdit, commit, reload, pick, held, residentHeld;
    double openMb = 0.0;
    int stored = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SetMode(form, -1);
        const double beforeOpen = HeapMb();
        start = Clock::now();
        form.show(); // the three pages read
        show.push_back(Ms(start));
        if (cycle == 0)
            openMb = HeapMb() - beforeOpen;
        start = Clock::now();
        form.OnAllCancel(); // the levels page read again
        open.push_back(Ms(start));
        if (form.tl_Grid->Rows() != rows)
            std::printf("  unexpected page: %d rows\n", form.tl_Grid->Rows());

        start = Clock::now();
        Edit(form, 6, 1, QStringLiteral("1,%1").arg(cycle + 6)); // P of the first row
        firstEdit.push_back(Ms(start));
        // Every tenth row gets a new NO3, every hundredth a new K besides.
        const QString no3 = QStringLiteral("17,%1").arg(cycle + 1);
        for (int i = 0; i < changed; ++i) {
            const int row = 1 + i * 10;
            Edit(form, 5, row, no3);
            if (i % 10 == 0)
                Edit(form, 9, row, QStringLiteral("8,%1").arg(cycle + 1));
        }
        start = Clock::now();
        form.OnLevelCommit();
        const double total = Ms(start);
        start = Clock::now();
        form.OnAllCancel();
        reload.push_back(Ms(start));
        commit.push_back(total - reload.back());
        stored = t.Rows(QStringLiteral("select count(*) from t_level where NO3=17.%1").arg(cycle + 1))
                     .at(0).at(0).toInt();
        if (stored != changed || !answers.shown.isEmpty())
            std::printf("  unexpected commit: %d rows stored, %d messages\n", stored,
                        int(answers.shown.size()));

        // The window closes as its Close button closes it.
        form.tl_ButClose->click();

        // Picking a water analysis as the main window's command does it.
        SetMode(form, tpWater);
        start = Clock::now();
        form.show();
        form.ta_ButPaste->click();
        pick.push_back(Ms(start));
        if (form.isVisible() || pastes != cycle + 1 || picked != QStringLiteral("Дождевая"))
            std::printf("  unexpected pick: %d pastes, \"%s\"\n", pastes, qPrintable(picked));
        QCoreApplication::processEvents();
        held.push_back(HeapMb() - before);
        residentHeld.push_back(ResidentMb() - residentBefore);
    }

    const Baseline *b = BaselineOf(rows);
    const bool hundred = rows == 100000;
    targets.Report("open the window for editing", Median(show), b ? b->show : 0, 0);
    targets.Report("open a page", Median(open), b ? b->open : 0, hundred ? 1500 : 0);
    targets.Report("first edit on a page", Median(firstEdit), b ? b->firstEdit : 0, 0);
    char line[64];
    std::snprintf(line, sizeof line, "commit %d changed rows beyond the reload", changed);
    targets.Report(line, Median(commit), b ? b->commit : 0, hundred ? 1000 : 0);
    std::printf("  (the reload that ends the commit: %.1f ms)\n", Median(reload));
    targets.Report("pick a water analysis", Median(pick), b ? b->pick : 0, hundred ? 100 : 0);
    targets.Report("memory taken by opening the window", openMb, b ? b->openMb : 0, 0, "MB");
    targets.Report("memory held after closing", Median(held), b ? b->held : 0, 10, "MB");
    targets.Report("resident memory after closing", Median(residentHeld), b ? b->resident : 0, 10,
                   "MB");
    std::printf("  (resident before opening %.0f MB, at most %.0f MB)\n", residentBefore, PeakMb());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("HORTENA_SOURCE_DIR"))
        qputenv("HORTENA_SOURCE_DIR", HORTENA_SOURCE_DIR);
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
