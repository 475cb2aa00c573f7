#pragma once
// What the farm-scale benchmarks share: timing, medians, the memory the process holds, a table of
// numbers for filling a database with many rows at once, and the report line that counts missed
// targets.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <malloc.h>

#include <QFile>
#include <QStringList>

#include "tests/support/TempDatabase.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The memory the process holds (resident set), in MB.
inline double ResidentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096.0 / (1024.0 * 1024.0) : 0.0;
}

// The memory the program has taken from the heap and not given back, in MB: what it holds,
// whether or not the allocator has returned freed pages to the system yet.
inline double HeapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The most the process has held so far, in MB.
inline double PeakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').at(0).toDouble() / 1024.0;
    return 0.0;
}

// A derived table `(select ... n from ...)` whose column n runs from 0 to at least count - 1, made
// by the database from a table of digits: a benchmark selects its rows from it in one statement
// (inserted one by one they would take minutes). The caller limits n as it needs.
inline QString NumberTable(TempDatabase &t, int count)
{
    t.Exec(QStringLiteral("recreate table bench_digits (n integer)"));
    for (int d = 0; d <= 9; ++d)
        t.Exec(QStringLiteral("insert into bench_digits (n) values (%1)").arg(d));
    QStringList digits;
    QStringList number;
    for (int place = 0, scale = 1; place == 0 || scale < count; ++place, scale *= 10) {
        digits << QStringLiteral("bench_digits d%1").arg(place);
        number << QStringLiteral("%1*d%2.n").arg(scale).arg(place);
    }
    return QStringLiteral("(select %1 n from %2)")
        .arg(number.join(QLatin1Char('+')), digits.join(QLatin1Char(',')));
}

// Report lines, each a figure measured now beside the figure an earlier run recorded for the
// earlier code (a constant of the benchmark, not measured again) and its target; counts the
// targets missed, which the benchmark's exit code tells.
class Targets
{
public:
    // `width`: of the step's name column.
    explicit Targets(int width) : width_(width) {}

    // One line: the figure, the one recorded earlier (none when earlier <= 0), the target (none
    // when target <= 0).
    void Report(const char *what, double now, double earlier, double target, const char *unit = "ms")
    {
        char was[32] = "-";
        if (earlier > 0)
            std::snprintf(was, sizeof was, "%.1f %s", earlier, unit);
        if (target > 0) {
            const bool ok = now <= target;
            missed_ += ok ? 0 : 1;
            std::printf("  %-*s %9.1f %s   earlier run %12s   target %6.0f %s  %s\n", width_, what,
                        now, unit, was, target, unit, ok ? "ok" : "MISSED");
        } else {
            std::printf("  %-*s %9.1f %s   earlier run %12s\n", width_, what, now, unit, was);
        }
        std::fflush(stdout);
    }

    bool Missed() const { return missed_ > 0; }

private:
    int width_;
    int missed_ = 0;
};

} // namespace bench
