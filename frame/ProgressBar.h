#pragma once
// A progress bar of lit segments (LED style). It may be told its percentage thousands of times a
// second while a calculation runs on the GUI thread; it paints at once only when a segment has
// changed and the last painting is at least RepaintInterval ms ago, and otherwise leaves the
// painting to the event loop, so that painting never slows the calculation down.

#include <functional>

#include <QColor>
#include <QWidget>

class TProgressBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRepaintInterval = 40; // ms

    explicit TProgressBar(QWidget *parent = nullptr);

    int Percent() const { return percent_; }
    // A percentage above 100 shows a full bar.
    void SetPercent(int percent);
    QColor BarColor() const { return barColor_; }
    void SetBarColor(const QColor &color);
    int Segments() const { return segments_; }
    void SetSegments(int segments);
    // Segments lit for the percentage shown.
    int LitSegments() const;

    // Milliseconds of a steady clock; tests put a clock of their own here.
    std::function<qint64()> Clock;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Changed();

    int percent_ = 100;
    int segments_ = 17;
    QColor barColor_;
    qint64 lastPaint_ = -1;
};
