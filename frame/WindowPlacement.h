#pragma once
// A window's place when it opens: where it was asked to stand, cut to the screen's work area when
// the work area is lower or narrower than the window (scroll bars then reach the rest), and moved
// back into the work area: its title bar and bottom always, its sides with their borders where
// the room allows, else the inside alone (a side border may then stand past the screen's edge,
// rather than cutting a window whose inside fits the screen's width).

#include <QMargins>
#include <QRect>

class QWidget;

struct TWindowPlacement {
    QRect rect; // the frame's top left corner and the size of the window's inside
    bool verticalScroll = false;
    bool horizontalScroll = false;
};

// `windowSize` is the size of the window's inside; `frame` what the window manager adds around it
// (title bar and borders). The height is cut when the window with its title bar and bottom edge
// is higher than the work area; the width only when the inside is wider than the work area, and
// then with both side borders in the work area.
TWindowPlacement FitToWorkArea(int top, int left, QSize windowSize, const QRect &workArea,
                               const QMargins &frame = QMargins());

// Where the frame's corner of a window of that inside and frame, asked to stand at `corner`,
// comes to lie in the work area (as FitToWorkArea places a window it has cut or not).
QPoint CornerInWorkArea(const QPoint &corner, const QSize &windowSize, const QMargins &frame,
                        const QRect &workArea);

// The frame the window system puts around `window`; for a window not shown yet, the main
// window's (none known yet: empty). Asking never makes the window system's window: a window
// made before it is first shown would take a later move for the place of its inside, not of
// its frame.
QMargins WindowFrameMargins(QWidget &window);
// The work area of the screen `window` is on (of the primary screen before it is placed).
QRect WorkAreaOf(const QWidget &window);
// Moves `window` so that its frame's corner stands at `corner`.
void MoveFrameTo(QWidget &window, const QPoint &corner);
// Moves and sizes `window` by FitToWorkArea; gives the placement.
TWindowPlacement PlaceInWorkArea(QWidget &window, const QPoint &topLeft, const QSize &windowSize);
