// Main window benchmark on a large farm: 1000 fertilizers (70 of them ticked, about as many as the
// solver takes automatically) and 200 greenhouses in one department. Targets:
//   - start (windows created, settings read, database connected, lists filled) to the main
//     window's first paint: under 400 ms;
//   - choosing a department or a greenhouse: under 50 ms;
//   - the run command to the calculation window's first paint: under 150 ms.
// Each figure is the median of several rounds. Exit code 1 when a target is missed.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QPointer>

#include "app/Startup.h"
#include "frame/Database.h"
#include "frame/Grid.h"
#include "frame/Modal.h"
#include "frame/Statements.h"
#include "mainwindow/MainForm.h"
#include "platform/ProfileFile.h"
#include "solver/DetailsForm.h"
#include "solver/calc.h"
#include "tests/support/TempProgramFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Notes the time of a widget's first paint.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget) : widget_(widget) { widget->installEventFilter(this); }
    ~PaintWatch() override
    {
        if (widget_)
            widget_->removeEventFilter(this);
    }
    bool painted = false;
    Clock::time_point at;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            at = Clock::now();
        }
        return false;
    }

private:
    QPointer<QWidget> widget_;
};

void WaitForPaint(const PaintWatch &watch)
{
    const auto limit = Clock::now() + std::chrono::seconds(5);
    while (!watch.painted && Clock::now() < limit)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The large farm in the database file of the program folder; its choice and ticks in config.ini.
void MakeLargeFarm(const TempProgramFolder &folder)
{
    TDatabase db(QStringLiteral("Bench"));
    db.SetDBName(folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb"));
    db.Open();
    TTransaction tr(db);
    TDataSet ds(tr);
    TQuery q(tr);
    tr.StartTransaction();
    Sql::InsertCeh(q, QStringLiteral("Большой цех"));
    ExecInTransaction(q);
    const QString ceh = q.Returned.value(0);
    QString lastTeplic;
    for (int i = 1; i <= 200; ++i) {
        Sql::InsertTeplic(q, ceh, QStringLiteral("Блок %1").arg(i));
        ExecInTransaction(q);
        lastTeplic = q.Returned.value(0);
    }
    Sql::InsertTeplicCulture(q, lastTeplic, QStringLiteral("1"));
    ExecInTransaction(q);
    // massa .. price, bak, edin, then the fourteen elements.
    for (int i = 1; i <= 1000; ++i) {
        QStringList values{QString::number(80 + i % 200), QString(), QString(), QStringLiteral("1,1"),
                           QString::number(i % 5), QString::number(20 + i % 90),
                           QString::number(i % 3), QStringLiteral("1")};
        for (int e = 0; e < 14; ++e)
            values << (e == i % 8 || e == (i + 3) % 8 ? QStringLiteral("1") : QString());
        Sql::InsertFert(q, QStringLiteral("Удобрение %1").arg(i), QString(), values);
        ExecInTransaction(q);
    }
    tr.Commit();

    Sql::SelectFertList(ds);
    ds.Open();
    ProfileFile ini(folder.configFile());
    for (int r = 0; r < ds.RecordCount(); ++r)
        ini.WriteInteger(QStringLiteral("Ferts"), ds.Value(r, 0), r % 14 == 0 && r < 980 ? 1 : 0);
    ds.Close();
    ini.WriteString(QStringLiteral("Hoz"), QStringLiteral("Ceh"), QStringLiteral("Большой цех"));
    ini.WriteString(QStringLiteral("Hoz"), QStringLiteral("Teplic"), QStringLiteral("Блок 200"));
    ini.UpdateFile();
    db.Close();
}

bool Report(const char *what, double ms, double target)
{
    const bool ok = ms < target;
    std::printf("%-52s %8.1f ms  (target < %.0f ms) %s\n", what, ms, target, ok ? "ok" : "MISSED");
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The built program folder, with the shipped database files, beside this program's folder.
    if (qEnvironmentVariableIsEmpty("HORTENA_PROGRAM_DIR"))
        qputenv("HORTENA_PROGRAM_DIR",
                (QCoreApplication::applicationDirPath() + QStringLiteral("/../Hortena")).toLocal8Bit());
    EnsureFirebirdLockFolder();
    TempProgramFolder folder;
    MakeLargeFarm(folder);
    constexpr int rounds = 5;

    QVector<double> start, ceh, teplic, run;
    for (int round = 0; round < rounds; ++round) {
        const auto t0 = Clock::now();
        CreateForms();
        MainFrm->InitProgram();
        PaintWatch shown(MainFrm->MainPanel);
        MainFrm->show();
        WaitForPaint(shown);
        start << Ms(t0, shown.at);
        if (MainFrm->gb3_Grid->Rows() != 1021 || MainFrm->combo_teplic->count() != 200) {
            std::fprintf(stderr, "the large farm was not listed\n");
            return 2;
        }

        // Department and greenhouse, back and forth.
        for (int i = 0; i < 4; ++i) {
            // Every other time the department of 200 greenhouses (first by name).
            const bool large = i % 2 == 1;
            MainFrm->combo_ceh->setCurrentIndex(large ? 0 : 1);
            auto t = Clock::now();
            MainFrm->OnClickCeh();
            if (large)
                ceh << Ms(t, Clock::now());
            MainFrm->combo_teplic->setCurrentIndex(MainFrm->combo_teplic->count() - 1);
            t = Clock::now();
            MainFrm->OnClickTeplic();
            teplic << Ms(t, Clock::now());
        }

        // The run to the calculation window's first paint; the grower then cancels.
        for (int c = 3; c <= 9; ++c)
            MainFrm->WriteInputCell(MainFrm->gb2_Grid1, c, 1, QStringLiteral("3"));
        Clock::time_point painted;
        Modal::SetResponder([&](QDialog &dialog) {
            if (&dialog != DetailsFrm)
                return 1; // a message on the way: OK
            PaintWatch watch(&dialog);
            dialog.show();
            WaitForPaint(watch);
            painted = watch.at;
            dialog.hide();
            return 2;
        });
        const auto t = Clock::now();
        MainFrm->OnButRun();
        run << Ms(t, painted);
        Modal::SetResponder({});
        if (MainFrm->CalcData->Count != 70) {
            std::fprintf(stderr, "the run did not take the 70 ticked fertilizers\n");
            return 2;
        }
        MainFrm->hide();
        DestroyForms();
    }

    std::printf("Main window, 1000 fertilizers and 200 greenhouses (median of %d rounds)\n", rounds);
    bool ok = Report("start to the main window shown and filled", Median(start), 400);
    ok = Report("choosing the department of 200 greenhouses", Median(ceh), 50) && ok;
    ok = Report("choosing a greenhouse", Median(teplic), 50) && ok;
    ok = Report("run command to the calculation window's first paint", Median(run), 150) && ok;
    return ok ? 0 : 1;
}
