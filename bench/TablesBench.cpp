// Tables window benchmark over a fresh embedded database: opening a page of 10 000 macro levels
// (the select, the grid filled) must take under 500 ms, and committing 1000 changed rows of it in
// one transaction under 2 s. Prints each time and exits with 1 when a target is missed.

#include <chrono>
#include <cstdio>

#include <QApplication>
#include <QTabWidget>

#include "frame/MessageForm.h"
#include "frame/Statements.h"
#include "refdata/TablesForm.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempDatabase.h"

namespace {

constexpr int kRows = 10000;
constexpr int kChanged = 1000;
constexpr double kOpenTarget = 500.0;
constexpr double kCommitTarget = 2000.0;

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void FillLevels(TempDatabase &t)
{
    t.Exec("insert into t_culture (id_culture,name_culture) values (1,'Томат')");
    t.Exec("insert into t_culture (id_culture,name_culture) values (2,'Огурец')");
    t.tr.StartTransaction();
    for (int i = 1; i <= kRows; ++i) {
        Sql::InsertLevel(t.q, i % 2 ? QStringLiteral("1") : QStringLiteral("2"),
                         QStringLiteral("Уровень %1").arg(i),
                         {"0,5", "16", "1,5", "1,5", "1,2", "9", "4,5", QString::number(i % 7)});
        ExecInTransaction(t.q);
    }
    t.tr.Commit();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("HORTENA_SOURCE_DIR"))
        qputenv("HORTENA_SOURCE_DIR", HORTENA_SOURCE_DIR);
    QApplication app(argc, argv);
    TempDatabase t;
    FillLevels(t);
    TDataSet cultures(t.tr);
    cultures.SelectSQL = Sql::CultureListSQL();
    ModalAnswers answers;
    MessageFrm = new TMessageFrm;
    TTablesFrm form;
    form.SetDatabase(t.ds, t.q, cultures);
    form.show();

    auto start = std::chrono::steady_clock::now();
    form.OnAllCancel(); // the levels page: select, grid, fresh change list
    const double open = Since(start);
    std::printf("open a page of %d rows: %.0f ms (target %.0f)\n", form.tl_Grid->Rows(), open,
                kOpenTarget);

    // Every tenth row gets a new NO3, as typing would record it.
    for (int i = 0; i < kChanged; ++i) {
        const int row = 1 + i * (kRows / kChanged);
        form.OnCellToChange(form.tl_Grid, 5, row);
        form.tl_Grid->SetCell(5, row, QStringLiteral("17,5"));
        form.CellInGridChanged(form.tl_Grid, 5, row);
    }
    start = std::chrono::steady_clock::now();
    form.OnLevelCommit();
    const double commit = Since(start);
    const int stored =
        t.Rows(QStringLiteral("select count(*) from t_level where NO3=17.5")).at(0).at(0).toInt();
    std::printf("commit %d changed rows (and reload): %.0f ms (target %.0f), %d stored\n", kChanged,
                commit, kCommitTarget, stored);

    delete MessageFrm;
    MessageFrm = nullptr;
    const bool ok = open < kOpenTarget && commit < kCommitTarget && stored == kChanged
                    && answers.shown.isEmpty();
    return ok ? 0 : 1;
}
