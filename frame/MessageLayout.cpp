#include "frame/MessageLayout.h"

TMsgLayout MsgBoxLayout(const TMsgLayoutInput &in)
{
    TMsgLayout out;
    out.imageLeft = 15;
    out.imageTop = 16;
    out.labelLeft = out.imageLeft + in.imageWidth + 15;
    out.windowWidth = out.labelLeft + in.labelWidth + 18;
    out.buttonTop = in.labelTop + in.labelHeight + 14;
    if (in.cancelVisible) {
        out.cancelLeft = out.windowWidth - in.cancelWidth - 15;
        out.okLeft = out.cancelLeft - in.okWidth; // the two buttons touch
    } else {
        out.okLeft = out.windowWidth - in.okWidth - 15;
    }
    // A short text: the buttons never start more than 8 pixels left of the text, so the box
    // widens and the buttons keep their distance from its right edge.
    const int minOkLeft = out.labelLeft - 8;
    if (out.okLeft < minOkLeft) {
        const int d = minOkLeft - out.okLeft;
        out.windowWidth += d;
        if (in.cancelVisible)
            out.cancelLeft += d;
        out.okLeft = minOkLeft;
    }
    out.windowHeight = out.buttonTop + in.okHeight + 41;
    return out;
}
