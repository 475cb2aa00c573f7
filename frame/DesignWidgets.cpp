/*
 * Builds labels, group boxes, push buttons and speed buttons the same way: each builder makes the
 * widget under its parent, gives it its name and place, then hands it to TLookApplier, which
 * copies onto it only those parts of a TLook that this widget kind has. Each TLook setter records
 * one difference and returns the look, so that a window can chain them in one expression. Push and
 * speed buttons also get an event filter that turns Return or Enter into a click.
 */
#include "frame/DesignWidgets.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "frame/Pictures.h"

TLook &TLook::Font(const QFont &font)
{
    font_ = font;
    return *this;
}

TLook &TLook::Bold()
{
    bold_ = true;
    return *this;
}

TLook &TLook::TextColor(const QColor &color)
{
    textColor_ = color;
    return *this;
}

TLook &TLook::Align(Qt::Alignment alignment)
{
    align_ = alignment;
    return *this;
}

TLook &TLook::PictureSize(int size)
{
    pictureSize_ = size;
    return *this;
}

TLook &TLook::CaptionLeft(int padding)
{
    captionLeft_ = padding;
    return *this;
}

TLook &TLook::NoAutoDefault()
{
    noAutoDefault_ = true;
    return *this;
}

TLook &TLook::NoFocus()
{
    focusPolicy_ = Qt::NoFocus;
    return *this;
}

TLook &TLook::TabFocusOnly()
{
    focusPolicy_ = Qt::TabFocus;
    return *this;
}

TLook &TLook::CaptionBesidePicture()
{
    besidePicture_ = true;
    return *this;
}

TLook &TLook::FramedCaption()
{
    framedCaption_ = true;
    return *this;
}

TLook &TLook::MinimumSize(const QSize &size)
{
    minimumSize_ = size;
    return *this;
}

// Gives a made widget the parts of a look that widget kind has.
class TLookApplier
{
public:
    // Holds a reference to the look, so an applier is used only within the builder call that
    // receives that look.
    explicit TLookApplier(const TLook &look) : look_(look) {}

    void Text(QWidget *widget, QPalette::ColorRole role) const
    {
        // A font given with Font wins over Bold; Bold alone keeps the widget's inherited family
        // and size and changes its weight only.
        if (look_.font_) {
            widget->setFont(*look_.font_);
        } else if (look_.bold_) {
            QFont font = widget->font();
            font.setBold(true);
            widget->setFont(font);
        }
        // The default QColor is invalid, so without TextColor the palette stays as the widget
        // inherited it.
        if (look_.textColor_.isValid()) {
            QPalette palette = widget->palette();
            palette.setColor(role, look_.textColor_);
            widget->setPalette(palette);
        }
    }

    void Picture(QAbstractButton *button, const QString &picture) const
    {
        // An empty picture name leaves the button without an icon and does not touch its icon
        // size.
        if (picture.isEmpty())
            return;
        button->setIcon(QIcon(RenderPicture(picture, look_.pictureSize_)));
        button->setIconSize(QSize(look_.pictureSize_, look_.pictureSize_));
    }

    void Label(QLabel *label) const
    {
        label->setAlignment(look_.align_);
        Text(label, QPalette::WindowText);
    }

    void PushButton(QPushButton *button) const
    {
        Text(button, QPalette::ButtonText);
        // The default of -1 sets no style sheet; a padding of 0 still sets one, which puts the
        // caption at the left edge.
        if (look_.captionLeft_ >= 0)
            button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: %1px; }")
                                      .arg(look_.captionLeft_));
        if (look_.noAutoDefault_)
            button->setAutoDefault(false);
        EnterPresses(button);
        Focus(button);
    }

    void SpeedButton(QToolButton *button) const
    {
        // A framed caption is raised; otherwise the button is flat until the mouse is over it.
        // When both caption options are set, the caption stands beside the picture because that
        // case is tested first.
        button->setAutoRaise(!look_.framedCaption_);
        if (look_.besidePicture_)
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        else if (look_.framedCaption_)
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (look_.minimumSize_.isValid())
            button->setMinimumSize(look_.minimumSize_);
        Text(button, QPalette::ButtonText);
        EnterPresses(button);
        Focus(button);
    }

private:
    void Focus(QWidget *widget) const
    {
        if (look_.focusPolicy_)
            widget->setFocusPolicy(*look_.focusPolicy_);
    }

    const TLook &look_;
};

namespace {

class TEnterPresses : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses are looked at; every other event goes on to the button unchanged.
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *button = qobject_cast<QAbstractButton *>(watched);
        // Keypad Enter carries KeypadModifier, which is masked off so that it still counts.
        // Shift+Return, other keys and a disabled button pass the key on to the usual handling.
        if (!button || !button->isEnabled()
            || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        button->click();
        // Returning true consumes the key, so the same Enter does not also reach the window's
        // default button.
        return true;
    }
};

} // namespace

void EnterPresses(QAbstractButton *button)
{
    // The filter is a child of the button and is destroyed with it.
    button->installEventFilter(new TEnterPresses(button));
}

void SetDesignName(QWidget *widget, const QString &name, const QRect &place)
{
    widget->setObjectName(name);
    // A null rectangle, such as the default QRect, leaves the geometry to a layout.
    if (!place.isNull())
        widget->setGeometry(place);
}

QLabel *DesignLabel(QWidget *parent, const QString &name, const QString &caption,
                    const QRect &place, const TLook &look)
{
    auto *label = DesignWidget<QLabel>(parent, name, place);
    label->setText(caption);
    TLookApplier(look).Label(label);
    return label;
}

QGroupBox *DesignGroup(QWidget *parent, const QString &name, const QString &caption,
                       const QRect &place, const TLook &look)
{
    auto *group = DesignWidget<QGroupBox>(parent, name, place);
    group->setTitle(caption);
    // Only the WindowText role is coloured, which is the role used for the group's title.
    TLookApplier(look).Text(group, QPalette::WindowText);
    return group;
}

QPushButton *DesignButton(QWidget *parent, const QString &name, const QString &caption,
                          const QString &hint, const QString &picture, const QRect &place,
                          const TLook &look)
{
    auto *button = DesignWidget<QPushButton>(parent, name, place);
    button->setText(caption);
    button->setToolTip(hint);
    const TLookApplier applier(look);
    applier.Picture(button, picture);
    applier.PushButton(button);
    return button;
}

QToolButton *DesignSpeedButton(QWidget *parent, const QString &name, const QString &caption,
                               const QString &hint, const QString &picture, const QRect &place,
                               const TLook &look)
{
    auto *button = DesignWidget<QToolButton>(parent, name, place);
    button->setText(caption);
    button->setToolTip(hint);
    const TLookApplier applier(look);
    applier.Picture(button, picture);
    applier.SpeedButton(button);
    return button;
}
