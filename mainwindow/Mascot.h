#pragma once
// The mascot: a little tomato on the input panel that turns to look at the mouse. Four pictures
// stand at one place and exactly one of them shows; which one follows from where the mouse moves.

#include <QHash>
#include <QObject>

class QLabel;
class QWidget;

// The parts of the main window over which the mascot follows the mouse. Each says, from the mouse
// position inside it, whether the mouse is to the mascot's left and above it.
enum TMascotArea {
    maWindow,       // the main window's own background
    maMenuBar,      // the navigation bar, always on the left
    maGroupBoxUp,   // the selection and input group boxes, above
    maGroupBoxDown, // the fertilizer group box, below
    maTableUp,      // the macro grid, above
    maTableDown,    // the fertilizer list, below
    maRightUp,      // the sums and micro grids
    maRightDown,    // the results group, its grids, run button and chart
};

struct TMascotLook {
    bool Left;
    bool Up;
    bool operator==(const TMascotLook &other) const { return Left == other.Left && Up == other.Up; }
};

TMascotLook MascotLookFor(TMascotArea area, int x, int y);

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

    // Mouse moves over `widget` (for a grid: over its cells) turn the mascot as `area` says.
    void Watch(QWidget *widget, TMascotArea area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_pictures[4];
    TMascotLook m_look{false, true};
    bool m_following = true;
    struct Watched {
        QWidget *area;
        TMascotArea kind;
        bool onlyForMascot; // the widget follows the mouse only for the mascot
    };
    QHash<QObject *, Watched> m_watched;
};
