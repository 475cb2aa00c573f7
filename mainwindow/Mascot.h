#pragma once
// The mascot: a little tomato on the input panel that turns to look at the mouse. Four pictures
// stand at one place and exactly one of them shows; which one follows from where the mouse moves.

#include <QHash>
#include <QObject>
#include <QRect>

class QLabel;
class QWidget;

struct TMascotLook {
    bool Left;
    bool Up;
    bool operator==(const TMascotLook &other) const { return Left == other.Left && Up == other.Up; }
};

// Where the mascot standing at `mascot` looks for the mouse at `mouse` (both in one coordinate
// system): left when the mouse is left of its middle, up when the mouse is above its middle or
// level with it.
TMascotLook MascotLookAt(const QPoint &mouse, const QRect &mascot);

class TMascot : public QObject
{
    Q_OBJECT
public:
    // Creates the four pictures inside `parent` at `position`, looking right-up.
    TMascot(QWidget *parent, const QPoint &position);

    // Shows the picture for that direction (and only repaints when it changes).
    void PlaceMascot(bool Left, bool Up);
    TMascotLook Look() const { return m_look; }
    // The picture that shows.
    QLabel *Shown() const;
    QLabel *Picture(bool Left, bool Up) const;

    // The mascot follows the mouse only while this is on.
    void SetFollowing(bool following) { m_following = following; }
    bool Following() const { return m_following; }

    // Mouse moves over `widget` (for a grid: over its cells) turn the mascot towards the mouse.
    void Watch(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_pictures[4];
    TMascotLook m_look{false, true};
    bool m_following = true;
    struct Watched {
        QWidget *area;
        bool onlyForMascot; // the widget follows the mouse only for the mascot
    };
    QHash<QObject *, Watched> m_watched;
};
