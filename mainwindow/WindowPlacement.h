#pragma once
// The main window's place at start-up: where it was last time, cut to the screen's work area when
// the work area is lower or narrower than the window (scroll bars then reach the rest).

#include <QRect>

struct TWindowPlacement {
    QRect rect;
    bool verticalScroll = false;
    bool horizontalScroll = false;
};

TWindowPlacement FitToWorkArea(int top, int left, QSize windowSize, const QRect &workArea);
