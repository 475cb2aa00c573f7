/*
 * Every method answers as if no player were present: version -1, loads fail, nothing plays, zero
 * frames, and Stop does nothing.
 */
#include "platform/FlashPlayer.h"

TShockwaveFlash::TShockwaveFlash(QWidget *parent) : QWidget(parent) {}

int TShockwaveFlash::FlashVersion() const
{
    return -1;
}

bool TShockwaveFlash::LoadMovie(const QString &)
{
    return false;
}

bool TShockwaveFlash::IsPlaying() const
{
    return false;
}

int TShockwaveFlash::TotalFrames() const
{
    return 0;
}

void TShockwaveFlash::Stop() {}
