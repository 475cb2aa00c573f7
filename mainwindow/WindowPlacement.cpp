#include "mainwindow/WindowPlacement.h"

TWindowPlacement FitToWorkArea(int top, int left, QSize windowSize, const QRect &workArea)
{
    TWindowPlacement p;
    p.rect = QRect(QPoint(left, top), windowSize);
    if (workArea.height() < p.rect.height()) {
        p.rect.moveTop(workArea.top());
        p.rect.setHeight(workArea.height());
        p.verticalScroll = true;
    }
    if (workArea.width() < p.rect.width()) {
        p.rect.moveLeft(workArea.left());
        p.rect.setWidth(workArea.width());
        p.horizontalScroll = true;
    }
    // A place remembered from a larger or a second screen must not lose the window off-screen.
    if (!p.rect.intersects(workArea))
        p.rect.moveTopLeft(workArea.topLeft());
    return p;
}
