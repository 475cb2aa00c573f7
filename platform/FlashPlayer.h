#pragma once
// The logo movie player. No Flash player exists on this system, so the control answers every
// question the way a machine without the player does: no version, nothing loaded, not playing.
// The main window then keeps its logo hidden, silently.

#include <QWidget>

class TShockwaveFlash : public QWidget
{
    Q_OBJECT
public:
    explicit TShockwaveFlash(QWidget *parent = nullptr);

    // Major version in the upper 16 bits; -1 when no player answers.
    int FlashVersion() const;
    // Loads a movie and starts it; false when the player cannot.
    bool LoadMovie(const QString &fileName);
    bool IsPlaying() const;
    int TotalFrames() const;
    void Stop();
};
