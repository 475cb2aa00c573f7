/*
 * Reads /proc/<pid>/status and /proc/<pid>/stat of another process to tell which signals it
 * handles, whether it still runs and how much processor time it has used; WaitUntilIdle polls that
 * time until it stops growing.
 */
#include "tests/support/Processes.h"

#include <QFile>
#include <QElapsedTimer>
#include <QList>
#include <QTest>

quint64 CaughtSignals(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
    }
    return 0;
}

bool Catches(qint64 pid, int signalNumber)
{
    // Signal n is bit n-1: signal 15 tests 1 << 14.
    return CaughtSignals(pid) & (quint64(1) << (signalNumber - 1));
}

bool Runs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    // The state letter follows ") ", so it is read after the last closing parenthesis, even when
    // the command name holds one.
    return close > 0 && line.mid(close + 2, 1) != "Z";
}

qint64 CpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // After the name, index 0 is the state, so indices 11 and 12 are utime and stime (fields 14
    // and 15 of the whole line).
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

bool WaitUntilIdle(qint64 pid, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 before = CpuTicks(pid);
    while (clock.elapsed() < timeoutMs) {
        QTest::qWait(500);
        const qint64 now = CpuTicks(pid);
        if (now < 0)
            return false;
        // Two equal readings 500 ms apart count as idle; a process whose time keeps growing until
        // the timeout gives false.
        if (now == before)
            return true;
        before = now;
    }
    return false;
}
