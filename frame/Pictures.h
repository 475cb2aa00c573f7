#pragma once
// The program's pictures: SVG drawings from the resources, rendered at the size a window shows
// them, and a picture that animates through a row of frames.

#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVector>

// The SVG resource drawn into a transparent square of `size` pixels.
QPixmap RenderPicture(const QString &resource, int size);

// A picture that steps through its frames while it animates and stands still on its first frame
// otherwise.
class TAnimatedImage : public QLabel
{
    Q_OBJECT
public:
    explicit TAnimatedImage(QWidget *parent = nullptr);

    void SetFrames(const QVector<QPixmap> &frames, int interval);
    void SetAnimate(bool animate);
    bool Animate() const { return timer_.isActive(); }
    int Frame() const { return frame_; }

private:
    void ShowFrame(int frame);

    QVector<QPixmap> frames_;
    QTimer timer_;
    int frame_ = 0;
};
