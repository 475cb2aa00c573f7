#include "frame/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

TWindowPlacement FitToWorkArea(int top, int left, QSize windowSize, const QRect &workArea,
                               const QMargins &frame)
{
    TWindowPlacement p;
    const QSize outer = windowSize.grownBy(frame);
    p.rect = QRect(QPoint(left, top), windowSize);
    if (workArea.height() < outer.height()) {
        p.rect.moveTop(workArea.top());
        p.rect.setHeight(workArea.height() - frame.top() - frame.bottom());
        p.verticalScroll = true;
    }
    if (workArea.width() < outer.width()) {
        p.rect.moveLeft(workArea.left());
        p.rect.setWidth(workArea.width() - frame.left() - frame.right());
        p.horizontalScroll = true;
    }
    // A place remembered from a larger or a second screen must not lose the window off-screen.
    if (!p.rect.intersects(workArea))
        p.rect.moveTopLeft(workArea.topLeft());
    return p;
}

QMargins WindowFrameMargins(QWidget &window)
{
    window.winId(); // the window system's window, which knows its frame
    const QWindow *handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QRect WorkAreaOf(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), window.size());
}

TWindowPlacement PlaceInWorkArea(QWidget &window, const QPoint &topLeft, const QSize &windowSize)
{
    const TWindowPlacement place = FitToWorkArea(topLeft.y(), topLeft.x(), windowSize,
                                                 WorkAreaOf(window), WindowFrameMargins(window));
    window.move(place.rect.topLeft());
    window.resize(place.rect.size());
    return place;
}
