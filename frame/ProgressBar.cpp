/*
 * Paints the bar as a framed row of segments and limits how often it paints. SetPercent and
 * SetBarColor go through Changed, which either repaints at once or queues an update. paintEvent
 * records the time of each painting, whichever path asked for it.
 */
#include "frame/ProgressBar.h"

#include <QElapsedTimer>
#include <QPainter>

namespace {

qint64 SteadyMs()
{
    // Started on the first call, so the values count from then; only differences between them are
    // used.
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

TProgressBar::TProgressBar(QWidget *parent) : QWidget(parent), Clock(SteadyMs)
{
    barColor_ = QColor(106, 106, 255);
    setMinimumHeight(8);
}

int TProgressBar::LitSegments() const
{
    const int percent = qBound(0, percent_, 100);
    // Rounded to the nearest segment: 50% of 17 gives (850 + 50) / 100 = 9, and 2% gives (34 + 50)
    // / 100 = 0.
    return (percent * segments_ + 50) / 100;
}

void TProgressBar::SetPercent(int percent)
{
    if (percent == percent_)
        return;
    // Taken before the new value is stored, so a step that lights no further segment, as 1% to 2%
    // of 17, paints nothing.
    const int lit = LitSegments();
    percent_ = percent;
    if (LitSegments() != lit)
        Changed();
}

void TProgressBar::SetBarColor(const QColor &color)
{
    if (color == barColor_)
        return;
    barColor_ = color;
    Changed();
}

void TProgressBar::SetSegments(int segments)
{
    segments_ = qMax(1, segments);
    update();
}

void TProgressBar::Changed()
{
    if (!isVisible())
        return;
    const qint64 now = Clock();
    if (lastPaint_ < 0 || now - lastPaint_ >= kRepaintInterval)
        repaint();
    else
        update();
}

void TProgressBar::paintEvent(QPaintEvent *)
{
    lastPaint_ = Clock();
    QPainter p(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(palette().color(QPalette::Base));
    p.drawRect(frame);

    const QRect inner = rect().adjusted(3, 3, -3, -3);
    const int gap = 2;
    const double width = (inner.width() - gap * (segments_ - 1)) / double(segments_);
    const int lit = LitSegments();
    const QColor dark = palette().color(QPalette::Button).darker(104);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < segments_; ++i) {
        const int left = inner.left() + int(i * (width + gap) + 0.5);
        const int right = inner.left() + int(i * (width + gap) + width + 0.5);
        const QRect segment(left, inner.top(), qMax(1, right - left), inner.height());
        p.setBrush(i < lit ? barColor_ : dark);
        p.drawRect(segment);
    }
}
