#pragma once
// The widgets the windows are built of, made one way for every window: each under its component
// name (the name the language files and the tests address) at its design place. A window says
// only how its widgets differ from the plain ones (TLook); whatever it leaves unsaid stays as Qt
// and the parent widget give it.

#include <optional>

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

class TLook
{
public:
    // The text in this font.
    TLook &Font(const QFont &font);
    // The font the widget inherits, bold.
    TLook &Bold();
    // The caption's colour.
    TLook &TextColor(const QColor &color);
    // Labels: where the caption stands (left and vertically centred unless said).
    TLook &Align(Qt::Alignment alignment);
    // Buttons: the picture drawn this many pixels square (18 unless said).
    TLook &PictureSize(int size);
    // Push buttons: caption and picture at the left, `padding` pixels in from the edge, as a
    // column of commands beside a grid reads best.
    TLook &CaptionLeft(int padding);
    // Push buttons that Enter typed elsewhere never presses: Enter belongs to the grid or field
    // being typed in. With the keyboard on the button itself, Enter presses it (EnterPresses).
    TLook &NoAutoDefault();
    // Buttons that the keyboard's focus passes by.
    TLook &NoFocus();
    // Buttons that Tab reaches but a click leaves the keyboard where it was: in the grid the
    // button acts on, where the grower goes on typing.
    TLook &TabFocusOnly();
    // Speed buttons: the caption beside the picture.
    TLook &CaptionBesidePicture();
    // Speed buttons: the caption alone, on a framed button (speed buttons are flat otherwise).
    TLook &FramedCaption();
    // Speed buttons placed by a layout: at least this size.
    TLook &MinimumSize(const QSize &size);

private:
    friend class TLookApplier;

    std::optional<QFont> font_;
    bool bold_ = false;
    QColor textColor_;
    Qt::Alignment align_ = Qt::AlignLeft | Qt::AlignVCenter;
    int pictureSize_ = 18;
    int captionLeft_ = -1;
    bool noAutoDefault_ = false;
    std::optional<Qt::FocusPolicy> focusPolicy_; // none: the widget's own
    bool besidePicture_ = false;
    bool framedCaption_ = false;
    QSize minimumSize_;
};

// A widget of class W (constructed from its parent alone) at its place. An empty place leaves it
// to a layout.
template <typename W>
W *DesignWidget(QWidget *parent, const QString &name, const QRect &place);

QLabel *DesignLabel(QWidget *parent, const QString &name, const QString &caption,
                    const QRect &place, const TLook &look = TLook());

// The group's font (TLook::Font, TLook::Bold) is its children's too, unless they have their own.
QGroupBox *DesignGroup(QWidget *parent, const QString &name, const QString &caption,
                       const QRect &place, const TLook &look = TLook());

// Enter presses the button while it has the keyboard, as Space does; a tool button, or a push
// button that is no dialog's default, hears no Enter of its own otherwise, which a grower at the
// keyboard expects. The design's push and speed buttons have it from the start.
void EnterPresses(QAbstractButton *button);

// A command button with its picture (a resource of the program's pictures; none when empty) and
// its hint.
QPushButton *DesignButton(QWidget *parent, const QString &name, const QString &caption,
                          const QString &hint, const QString &picture, const QRect &place,
                          const TLook &look = TLook());

// A flat button showing its picture (a speed button), raised under the mouse; a caption only with
// TLook::CaptionBesidePicture or TLook::FramedCaption.
QToolButton *DesignSpeedButton(QWidget *parent, const QString &name, const QString &caption,
                               const QString &hint, const QString &picture, const QRect &place,
                               const TLook &look = TLook());

// ---- implementation ---------------------------------------------------------------------------

void SetDesignName(QWidget *widget, const QString &name, const QRect &place);

template <typename W>
W *DesignWidget(QWidget *parent, const QString &name, const QRect &place)
{
    auto *widget = new W(parent);
    SetDesignName(widget, name, place);
    return widget;
}
