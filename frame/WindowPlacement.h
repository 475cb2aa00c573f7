#pragma once
// A window's place when it opens: where it was asked to stand, cut to the screen's work area when
// the work area is lower or narrower than the window with its frame (scroll bars then reach the
// rest), and moved back into the work area as far as the whole window, frame included, needs.

#include <QMargins>
#include <QRect>

class QWidget;

struct TWindowPlacement {
    QRect rect; // the frame's top left corner and the size of the window's inside
    bool verticalScroll = false;
    bool horizontalScroll = false;
};

// `windowSize` is the size of the window's inside; `frame` what the window manager adds around it
// (title bar and borders), so that the whole window, frame included, stays in the work area.
TWindowPlacement FitToWorkArea(int top, int left, QSize windowSize, const QRect &workArea,
                               const QMargins &frame = QMargins());

// The frame the window system puts around `window`; for a window not shown yet, the main
// window's (none known yet: empty).
QMargins WindowFrameMargins(QWidget &window);
// The work area of the screen `window` is on (of the primary screen before it is placed).
QRect WorkAreaOf(const QWidget &window);
// Moves and sizes `window` by FitToWorkArea; gives the placement.
TWindowPlacement PlaceInWorkArea(QWidget &window, const QPoint &topLeft, const QSize &windowSize);
