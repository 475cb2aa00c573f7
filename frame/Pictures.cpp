/*
 * Renders SVG resources into square pixmaps and drives a label that steps through a list of frames
 * on a QTimer. SetFrames loads the frames and shows the first; SetAnimate starts or stops the
 * timer.
 */
#include "frame/Pictures.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap RenderPicture(const QString &resource, int size)
{
    QPixmap pixmap(size, size);
    // A new QPixmap holds undefined pixels, so the parts the drawing leaves empty would show them.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

TAnimatedImage::TAnimatedImage(QWidget *parent) : QLabel(parent)
{
    // Wraps to frame 0 after the last: with 4 frames, frame 3 is followed by 0.
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!frames_.isEmpty())
            ShowFrame((frame_ + 1) % frames_.size());
    });
}

void TAnimatedImage::SetFrames(const QVector<QPixmap> &frames, int interval)
{
    frames_ = frames;
    timer_.setInterval(interval);
    ShowFrame(0);
}

void TAnimatedImage::SetAnimate(bool animate)
{
    if (animate == Animate())
        return;
    if (animate) {
        timer_.start();
    } else {
        timer_.stop();
        ShowFrame(0);
    }
}

void TAnimatedImage::ShowFrame(int frame)
{
    frame_ = frame;
    if (frame_ < frames_.size())
        setPixmap(frames_.at(frame_));
}
