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
    const QSize outer = windowSize.grownBy(frame);
    p.rect = QRect(QPoint(left, top), windowSize);
    if (workArea.height() < outer.height()) {
        p.rect.setHeight(workArea.height() - frame.top() - frame.bottom());
        p.verticalScroll = true;
    }
    if (workArea.width() < outer.width()) {
        p.rect.setWidth(workArea.width() - frame.left() - frame.right());
        p.horizontalScroll = true;
    }
    // A place remembered from a larger or a second screen must not lose the window off-screen:
    // wholly outside, it opens at the work area's corner; partly outside, it moves only as far as
    // the whole window, frame included, needs to lie inside (a cut window at the area's edge), so
    // that its commands and results can be reached.
    const QRect frameRect(p.rect.topLeft(), p.rect.size().grownBy(frame));
    if (!frameRect.intersects(workArea)) {
        p.rect.moveTopLeft(workArea.topLeft());
    } else {
        p.rect.moveLeft(std::max(workArea.left(),
                                 std::min(left, workArea.left() + workArea.width() - frameRect.width())));
        p.rect.moveTop(std::max(workArea.top(),
                                std::min(top, workArea.top() + workArea.height() - frameRect.height())));
    }
    return p;
}

QMargins WindowFrameMargins(QWidget &window)
{
    window.winId(); // the window system's window, which knows its frame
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

TWindowPlacement PlaceInWorkArea(QWidget &window, const QPoint &topLeft, const QSize &windowSize)
{
    const TWindowPlacement place = FitToWorkArea(topLeft.y(), topLeft.x(), windowSize,
                                                 WorkAreaOf(window), WindowFrameMargins(window));
    window.move(place.rect.topLeft());
    window.resize(place.rect.size());
    return place;
}
