#include <QtTest>

#include "frame/ProgressBar.h"

// Counts the paintings of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class TestProgressBar : public QObject
{
    Q_OBJECT
private slots:
    void segmentsFollowThePercentage_data();
    void segmentsFollowThePercentage();
    void paintsAtMostOncePerInterval();
};

void TestProgressBar::segmentsFollowThePercentage_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("lit");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("first segment from 3 %") << 3 << 1;
    QTest::newRow("half") << 50 << 9;
    QTest::newRow("full") << 100 << 17;
    QTest::newRow("past the end: full") << 140 << 17;
    QTest::newRow("below 0: empty") << -5 << 0;
}

void TestProgressBar::segmentsFollowThePercentage()
{
    QFETCH(int, percent);
    TProgressBar bar;
    bar.SetPercent(percent);
    QTEST(bar.LitSegments(), "lit");
}

// A calculation on the GUI thread moves the bar thousands of times: while the clock stands still
// the bar paints once at the first change and leaves the rest to the event loop; once the
// interval has passed, the next change paints at once again.
void TestProgressBar::paintsAtMostOncePerInterval()
{
    TProgressBar bar;
    qint64 now = 1000;
    bar.Clock = [&now] { return now; };
    bar.resize(180, 16);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QCoreApplication::processEvents();
    PaintCounter counter;
    bar.installEventFilter(&counter);
    now += TProgressBar::kRepaintInterval;

    bar.SetPercent(0);
    for (int step = 0; step <= 1000; ++step)
        bar.SetPercent(step / 10);
    QCOMPARE(counter.paints, 1);
    now += TProgressBar::kRepaintInterval - 1;
    bar.SetPercent(40);
    QCOMPARE(counter.paints, 1);
    now += 1;
    bar.SetPercent(80);
    QCOMPARE(counter.paints, 2);
    bar.SetBarColor(QColor(208, 208, 208));
    QCoreApplication::processEvents(); // what was left to the event loop
    QCOMPARE(counter.paints, 3);
    QCOMPARE(bar.Percent(), 80);
}

QTEST_MAIN(TestProgressBar)
#include "TestProgressBar.moc"
