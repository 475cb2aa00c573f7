/*
 * Builds the about dialog, a fixed-size window filled by a picture rendered from an SVG resource,
 * with three transparent labels laid over its lower band. The labels start empty, and FormActivate
 * fills them each time the dialog is shown, from the two title and year callbacks and the
 * organisation setting. Return, Enter and Escape close the dialog with mrCancel, and other keys
 * are passed on.
 */
#include "frame/AboutForm.h"

#include <QKeyEvent>
#include <QLabel>

#include "frame/ComponentKind.h"
#include "frame/DesignWidgets.h"
#include "frame/Fonts.h"
#include <QPainter>
#include <QSvgRenderer>
#include "frame/params.h"

TAboutFrm *AboutFrm = nullptr;

namespace {

constexpr int kWidth = 445;
constexpr int kHeight = 420;

QLabel *OverlayLabel(QWidget *parent, const char *name, const QRect &geometry, Qt::Alignment align)
{
    QLabel *label = DesignLabel(parent, name, QString(), geometry,
                                TLook()
                                    .Align(align | Qt::AlignVCenter)
                                    .Font(PixelFont(QStringLiteral("Arial"), 16, true, true)));
    // The translucent background lets the picture under the label show through, so only the text
    // is drawn over it.
    label->setAttribute(Qt::WA_TranslucentBackground);
    // 15659221 = RGB(213, 240, 238): a pale green-white that reads on the dark band of the picture.
    label->setStyleSheet(QStringLiteral("color: rgb(213, 240, 238); background: transparent;"));
    return label;
}

} // namespace

TAboutFrm::TAboutFrm() : TDialogForm(QStringLiteral("AboutFrm"))
{
    setWindowTitle(QStringLiteral(" О программе"));
    setFixedSize(kWidth, kHeight);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    SetComponentKind(Image1, ckImage);
    Image1->setGeometry(0, 0, kWidth, kHeight);
    QPixmap picture(kWidth, kHeight);
    // The pixmap's starting content is undefined, so it is cleared first and any area the SVG
    // leaves uncovered stays transparent.
    picture.fill(Qt::transparent);
    {
        // The painter lives in its own scope so that it ends, finishing the drawing, before the
        // pixmap is handed to the label.
        QPainter painter(&picture);
        QSvgRenderer(QStringLiteral(":/pictures/about.svg")).render(&painter);
    }
    Image1->setPixmap(picture);
    LabelVersion = OverlayLabel(this, "LabelVersion", QRect(8, 390, 300, 26), Qt::AlignLeft);
    LabelVersion->setToolTip(QStringLiteral("Версия программы"));
    LabelYear = OverlayLabel(this, "LabelYear", QRect(312, 390, 121, 26), Qt::AlignRight);
    LabelHoz = OverlayLabel(this, "LabelHoz", QRect(8, 362, 429, 24), Qt::AlignLeft);
    SetComponentKind(LabelHoz, ckNone); // shows the organisation setting, no text of its own
}

void TAboutFrm::FormActivate()
{
    // Either callback may be unset, in which case that label keeps whatever text it had, which is
    // empty at first.
    if (ProgramTitle)
        LabelVersion->setText(ProgramTitle());
    if (ProgramYear)
        LabelYear->setText(ProgramYear());
    LabelHoz->setText(Param ? Param->Hoz_Name : QString());
}

void TAboutFrm::showEvent(QShowEvent *event)
{
    // The texts are refreshed before the base class shows the dialog, so they are already current
    // when it first appears.
    FormActivate();
    TDialogForm::showEvent(event);
}

void TAboutFrm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Escape) {
        done(mrCancel);
        return;
    }
    // Ignoring the event passes every other key on to the parent widget.
    event->ignore();
}
