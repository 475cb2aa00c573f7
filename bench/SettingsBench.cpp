// The settings file on a large farm: config.ini with one tick per fertilizer in [Ferts], read at
// start (one lookup per fertilizer of the list) and written at exit (the section erased and one key
// written per fertilizer, then the file). Each lookup by key must cost the same however many keys
// the section holds, so that the time grows with the farm linearly, not with its square.
//
// Targets, for 10 000 fertilizers: reading the ticks under 30 ms; writing them, the file put safely
// on the disk included (about 10 ms of it here), under 50 ms. The earlier code, a scan of the
// section per key, took 420 ms to read and 440 ms to write on this machine (medians of three
// earlier runs; printed as the earlier run's figures, not measured again). The
// 1000-fertilizer figures are printed to show the growth: ten times the keys should cost about ten
// times, not a hundred. Each figure is the median of several rounds. Exit code 1 when a target is
// missed.

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "frame/params.h"
#include "platform/ProfileFile.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;
constexpr double kReadTargetMs = 30.0;
constexpr double kWriteTargetMs = 50.0;
constexpr double kReadEarlierRunMs = 420.0;
constexpr double kWriteEarlierRunMs = 440.0;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString FertKey(int i)
{
    return QString::number(1000 + i);
}

// A config.ini as the program leaves it at exit, with `ferts` fertilizers in [Ferts].
void WriteConfig(const QString &file, int ferts)
{
    ProfileFile ini(file);
    ini.WriteInteger(QStringLiteral("MainForm"), QStringLiteral("Top"), 10);
    ini.WriteInteger(QStringLiteral("MainForm"), QStringLiteral("Left"), 10);
    ini.WriteString(QStringLiteral("DBase"), QStringLiteral("Name"), QStringLiteral("/farm/LumoDB.fdb"));
    ini.WriteString(QStringLiteral("Hoz"), QStringLiteral("Ceh"), QStringLiteral("Цех 1"));
    for (int i = 0; i < ferts; ++i)
        ini.WriteInteger(QStringLiteral("Ferts"), FertKey(i), i % 7 == 0 ? 1 : 0);
    WriteParams(ini, TParam());
    ini.UpdateFile();
}

// The start: the file opened once, one tick looked up per fertilizer of the list.
double ReadTicks(const QString &file, int ferts, int *ticked)
{
    const Clock::time_point start = Clock::now();
    const ProfileFile ini(file);
    int count = 0;
    for (int i = 0; i < ferts; ++i)
        count += ini.ReadInteger(QStringLiteral("Ferts"), FertKey(i), -1) == 1 ? 1 : 0;
    const double ms = Ms(start, Clock::now());
    *ticked = count;
    return ms;
}

// The exit: the section erased, every tick written again, the file written.
double WriteTicks(const QString &file, int ferts)
{
    const Clock::time_point start = Clock::now();
    ProfileFile ini(file);
    ini.EraseSection(QStringLiteral("Ferts"));
    for (int i = 0; i < ferts; ++i)
        ini.WriteInteger(QStringLiteral("Ferts"), FertKey(i), i % 7 == 0 ? 1 : 0);
    WriteParams(ini, TParam());
    ini.UpdateFile();
    return Ms(start, Clock::now());
}

struct Figures {
    double read = 0;
    double write = 0;
    bool sound = true; // every tick read back
};

Figures Measure(const QString &folder, int ferts)
{
    const QString file = folder + QStringLiteral("/config-%1.ini").arg(ferts);
    WriteConfig(file, ferts);
    QVector<double> reads, writes;
    Figures figures;
    for (int round = 0; round < kRounds; ++round) {
        int ticked = 0;
        reads << ReadTicks(file, ferts, &ticked);
        figures.sound = figures.sound && ticked == (ferts + 6) / 7;
        writes << WriteTicks(file, ferts);
    }
    figures.read = Median(reads);
    figures.write = Median(writes);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::printf("no temporary folder\n");
        return 2;
    }
    const Figures small = Measure(folder.path(), 1000);
    const Figures large = Measure(folder.path(), 10000);
    std::printf("%-44s %8.1f ms\n", "1000 fertilizers, ticks read at start", small.read);
    std::printf("%-44s %8.1f ms\n", "1000 fertilizers, ticks written at exit", small.write);
    bool ok = small.sound && large.sound;
    struct Row {
        const char *what;
        double ms, target, earlierRun;
    };
    for (const Row &row : {Row{"10000 fertilizers, ticks read at start", large.read, kReadTargetMs,
                               kReadEarlierRunMs},
                           Row{"10000 fertilizers, ticks written at exit", large.write,
                               kWriteTargetMs, kWriteEarlierRunMs}}) {
        const bool met = row.ms < row.target;
        std::printf("%-44s %8.1f ms  (target < %.0f ms; earlier run, scanning code: %.0f ms) %s\n",
                    row.what, row.ms, row.target, row.earlierRun, met ? "ok" : "MISSED");
        ok = ok && met;
    }
    if (!small.sound || !large.sound)
        std::printf("ticks read back wrong\n");
    return ok ? 0 : 1;
}
