#include "frame/WindowPlacement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "frame/FormBase.h"

TWindowPlacement FitToWorkArea(int top, int left, QSize windowSize, const QRect &workArea,
                               const QMargins &frame)
{
    TWindowPlacement p;
    p.rect = QRect(QPoint(left, top), windowSize);
    if (workArea.height() < windowSize.height() + frame.top() + frame.bottom()) {
        p.rect.setHeight(workArea.height() - frame.top() - frame.bottom());
        p.verticalScroll = true;
    }
    if (workArea.width() < windowSize.width()) {
        p.rect.setWidth(workArea.width() - frame.left() - frame.right());
        p.horizontalScroll = true;
    }
    // A place remembered from a larger or a second screen must not lose the window off-screen:
    // wholly outside, it opens at the work area's corner; partly outside, it moves only as far as
    // it needs to lie inside, so that its commands and results can be reached.
    const QRect frameRect(p.rect.topLeft(), p.rect.size().grownBy(frame));
    p.rect.moveTopLeft(CornerInWorkArea(frameRect.intersects(workArea) ? p.rect.topLeft()
                                                                        : workArea.topLeft(),
                                        p.rect.size(), frame, workArea));
    return p;
}

QPoint CornerInWorkArea(const QPoint &corner, const QSize &windowSize, const QMargins &frame,
                        const QRect &workArea)
{
    const QSize outer = windowSize.grownBy(frame);
    const int areaRight = workArea.left() + workArea.width();
    int left = workArea.left();
    if (outer.width() <= workArea.width())
        left = std::clamp(corner.x(), workArea.left(), areaRight - outer.width());
    else if (windowSize.width() <= workArea.width())
        // The inside fits, its borders do not: the inside stays whole, a border goes past.
        left = std::clamp(corner.x(), workArea.left() - frame.left(),
                          areaRight - frame.left() - windowSize.width());
    // The title bar is never above the work area; the bottom edge stays in it when it can.
    const int top = std::max(workArea.top(),
                             std::min(corner.y(), workArea.top() + workArea.height() - outer.height()));
    return QPoint(left, top);
}

QMargins WindowFrameMargins(QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    const QMargins own = handle ? handle->frameMargins() : QMargins();
    if (!own.isNull() || window.isVisible())
        return own;
    // A window not shown yet has no frame to tell of: the window manager will give it one like
    // the main window's.
    QWidget *main = ApplicationMainForm();
    const QWindow *mainHandle = main && main != &window && main->isVisible() ? main->windowHandle() : nullptr;
    return mainHandle ? mainHandle->frameMargins() : own;
}

QRect WorkAreaOf(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), window.size());
}

void MoveFrameTo(QWidget &window, const QPoint &corner)
{
    window.move(corner);
    // The window system is told the frame's corner itself: told the inside's place, a platform
    // may keep the frame from standing past the screen's edge and push the inside off the
    // other side.
    if (window.isWindow() && window.testAttribute(Qt::WA_WState_Created) && window.windowHandle())
        window.windowHandle()->setFramePosition(corner);
}

TWindowPlacement PlaceInWorkArea(QWidget &window, const QPoint &topLeft, const QSize &windowSize)
{
    const TWindowPlacement place = FitToWorkArea(topLeft.y(), topLeft.x(), windowSize,
                                                 WorkAreaOf(window), WindowFrameMargins(window));
    window.resize(place.rect.size());
    MoveFrameTo(window, place.rect.topLeft());
    return place;
}
