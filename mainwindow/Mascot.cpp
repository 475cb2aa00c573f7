#include "mainwindow/Mascot.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QMouseEvent>

#include "frame/ComponentKind.h"
#include "frame/Pictures.h"

namespace {

constexpr int kMascotSize = 32;

// Index of a direction in the picture table: lu, ld, ru, rd.
int PictureIndex(bool left, bool up)
{
    return (left ? 0 : 2) + (up ? 0 : 1);
}

const char *const kPictureNames[4] = {"tomato_lu", "tomato_ld", "tomato_ru", "tomato_rd"};

} // namespace

TMascotLook MascotLookAt(const QPoint &mouse, const QRect &mascot)
{
    const QPoint middle = mascot.center();
    return {mouse.x() < middle.x(), mouse.y() <= middle.y()};
}

TMascot::TMascot(QWidget *parent, const QPoint &position) : QObject(parent)
{
    for (int i = 0; i < 4; ++i) {
        auto *picture = new QLabel(parent);
        picture->setObjectName(QLatin1String(kPictureNames[i]));
        SetComponentKind(picture, ckImage);
        picture->setAttribute(Qt::WA_TranslucentBackground);
        picture->setPixmap(RenderPicture(
            QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(kPictureNames[i])), kMascotSize));
        picture->setGeometry(QRect(position, QSize(kMascotSize, kMascotSize)));
        picture->setToolTip(QStringLiteral("Удачного расчета"));
        picture->setVisible(i == PictureIndex(false, true));
        m_pictures[i] = picture;
    }
}

QLabel *TMascot::Picture(bool Left, bool Up) const
{
    return m_pictures[PictureIndex(Left, Up)];
}

QLabel *TMascot::Shown() const
{
    return Picture(m_look.Left, m_look.Up);
}

void TMascot::PlaceMascot(bool Left, bool Up)
{
    const TMascotLook look{Left, Up};
    if (look == m_look && Shown()->isVisible())
        return;
    // Show the new picture before hiding the old so the place never flickers empty.
    Picture(Left, Up)->setVisible(true);
    for (int i = 0; i < 4; ++i)
        if (i != PictureIndex(Left, Up))
            m_pictures[i]->setVisible(false);
    m_look = look;
}

void TMascot::Watch(QWidget *widget)
{
    QWidget *target = widget;
    if (auto *scroll = qobject_cast<QAbstractScrollArea *>(widget))
        target = scroll->viewport();
    // A widget that did not follow the mouse before gets its moves without a button only for the
    // mascot: a grid would otherwise repaint its cells for hovering.
    const bool ownTracking = target->hasMouseTracking();
    target->setMouseTracking(true);
    target->installEventFilter(this);
    m_watched.insert(target, {widget, !ownTracking});
}

bool TMascot::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && m_following) {
        const auto it = m_watched.constFind(watched);
        if (it != m_watched.constEnd()) {
            // Where the mouse is against where the mascot stands now, both on the screen.
            const QPoint mouse = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            const QLabel *shown = Shown();
            const QRect place(shown->mapToGlobal(QPoint(0, 0)), shown->size());
            const TMascotLook look = MascotLookAt(mouse, place);
            PlaceMascot(look.Left, look.Up);
        }
    }
    if (event->type() == QEvent::MouseMove
        && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton) {
        const auto it = m_watched.constFind(watched);
        if (it != m_watched.constEnd() && it->onlyForMascot)
            return qobject_cast<QAbstractScrollArea *>(it->area) != nullptr;
    }
    return QObject::eventFilter(watched, event);
}
