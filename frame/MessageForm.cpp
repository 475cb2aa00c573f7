/*
 * Builds the program's message box once and refills it for every message. ShowMsg picks the
 * caption and a mascot for the message's kind and shows the buttons it needs. It then sets the
 * text, lets MsgBoxLayout place everything from the label's measured size, and runs the box
 * through Modal::Exec. The ten pictures are rendered once in the constructor. The Random source
 * set up in FormCreate chooses among a kind's pictures. Enter and Escape answer like OK and
 * Cancel.
 */
#include "frame/MessageForm.h"

#include <chrono>
#include <iterator>
#include <random>

#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include "frame/ComponentKind.h"
#include "frame/DesignWidgets.h"
#include "frame/ErrorReport.h"
#include "frame/Fonts.h"
#include "frame/Langs.h"
#include "frame/MessageLayout.h"
#include "frame/Modal.h"
#include "frame/Pictures.h"
#include "frame/SharedUtils.h"

TMessageFrm *MessageFrm = nullptr;

namespace {

constexpr int kPictureSize = 58;

// Caption (its language key; the built-in captions are those of the keys) and mascot of each kind
// of message; information and error pick one of a few pictures.
struct TKindLook {
    const char *captionKey;
    int firstPicture;
    int pictures;
};
// Indexed by the TMsgKind value (MesInfo 0 to MesErr 4). The pictures cover indexes 0 to 9 without
// gaps: information 0–3, congratulation 4, confirmation 5, warning 6, error 7–9.
const TKindLook kKindLooks[] = {
    {"MesInfo", 0, 4},
    {"MesCong", 4, 1},
    {"MesConf", 5, 1},
    {"MesWarn", 6, 1},
    {"MesErr", 7, 3},
};
// Used for any Kind outside 0 to 4, including negative ones; firstPicture -1 means the box shows
// no picture.
const TKindLook kOtherKindLook = {"MesMes", -1, 0};

// The answers: flat, captioned beside their pictures, out of the keyboard's way (the keys answer).
TLook ButtonLook()
{
    // A fresh look for each call, so both answer buttons get equal but separate looks.
    return TLook()
        .PictureSize(20)
        .CaptionBesidePicture()
        .NoFocus()
        .Font(PixelFont(QStringLiteral("Arial"), 13, false, true))
        .TextColor(QColor(0x00, 0x31, 0x62));
}

} // namespace

TMessageFrm::TMessageFrm() : TDialogForm(QStringLiteral("MessageFrm"))
{
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    // Only the starting size; ShowMsg sets the size again for every message from the layout.
    setFixedSize(348, 109);

    MsgImage = new QLabel(this);
    MsgImage->setObjectName(QStringLiteral("MsgImage"));
    MsgImage->setGeometry(15, 16, kPictureSize, kPictureSize);
    SetComponentKind(MsgImage, ckImage);
    // Ten pictures, mascot0 to mascot9. kKindLooks indexes up to 9, so this count must not fall
    // below the largest firstPicture + pictures.
    for (int i = 0; i < 10; ++i)
        MsgImageList << RenderPicture(QStringLiteral(":/pictures/mascot%1.svg").arg(i), kPictureSize);

    MsgLabel = new QLabel(this);
    MsgLabel->setObjectName(QStringLiteral("MsgLabel"));
    MsgLabel->setTextFormat(Qt::PlainText);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPixelSize(13);
    MsgLabel->setFont(labelFont);
    // Only its position is set here. Its size comes from adjustSize in ShowMsg, and its top (16)
    // is what the layout puts the buttons under.
    MsgLabel->move(88, 16);

    // Placed at 0,0 because ShowMsg moves both buttons for every message. The widths 65 and 121
    // are the ones TMsgLayoutInput assumes by default.
    ButOk =
        DesignSpeedButton(this, "ButOk", QStringLiteral("OK"), QStringLiteral("Подтвердить"),
                          QStringLiteral(":/pictures/ok.svg"), QRect(0, 0, 65, 40), ButtonLook());
    ButCancel = DesignSpeedButton(this, "ButCancel", QStringLiteral("Отмена"),
                                  QStringLiteral("Отмена"), QStringLiteral(":/pictures/cancel.svg"),
                                  QRect(0, 0, 121, 40), ButtonLook());
    connect(ButOk, &QToolButton::clicked, this, [this] { done(mrOk); });
    connect(ButCancel, &QToolButton::clicked, this, [this] { done(mrCancel); });

    // Tests may replace Random after construction to get a fixed picture.
    FormCreate();
}

void TMessageFrm::FormCreate()
{
    // The engine is held through a shared pointer, so the lambda, which is not mutable, can still
    // advance it; every copy of Random shares one state. The clock count is cut down to unsigned
    // for the seed.
    auto engine = std::make_shared<std::mt19937>(
        unsigned(std::chrono::system_clock::now().time_since_epoch().count()));
    // Gives 0 to n - 1; here it is only called when a kind has more than one picture.
    Random = [engine](int n) { return std::uniform_int_distribution<int>(0, n - 1)(*engine); };
}

int TMessageFrm::ShowMsg(const QString &Msg, int Kind, int Buttons, const QString &Caption)
{
    if (Modal::EndingWithoutQuestions()) {
        // Ending on a termination signal: nobody reads or answers the box.
        ReportOnErrorOutput(LinesForDisplay(Msg));
        // The same result Modal::CancelResult gives for the program's own windows.
        return mrCancel;
    }
    // The cast to int keeps the comparison signed, so a negative Kind also falls to
    // kOtherKindLook.
    const TKindLook &look = Kind >= 0 && Kind < int(std::size(kKindLooks)) ? kKindLooks[Kind]
                                                                          : kOtherKindLook;
    // The caption is looked up before the box is filled: a missing caption text is reported
    // through this very box, which must not leave the report's text in place of this message.
    const QString windowCaption =
        Caption.isEmpty() ? GetDynText(QLatin1String(look.captionKey)) : Caption;

    // Error, for example: firstPicture 7 and 3 pictures, so Random(3) returning 2 gives index 9.
    // Congratulation has a single picture and draws no random number.
    pictureIndex_ = look.firstPicture;
    if (look.pictures > 1)
        pictureIndex_ += Random(look.pictures);
    if (pictureIndex_ >= 0)
        MsgImage->setPixmap(MsgImageList[pictureIndex_]);
    else
        MsgImage->clear();

    // Any other Buttons value leaves both buttons as the previous message left them.
    if (Buttons == msgOk) {
        ButOk->setVisible(true);
        ButCancel->setVisible(false);
    } else if (Buttons == msgOkCancel) {
        ButOk->setVisible(true);
        ButCancel->setVisible(true);
    }

    MsgLabel->setText(LinesForDisplay(Msg));
    // The label has to take its text's size now, because the layout is computed from its width and
    // height.
    MsgLabel->adjustSize();

    setWindowTitle(windowCaption);

    TMsgLayoutInput in;
    in.imageWidth = MsgImage->width();
    in.labelTop = MsgLabel->y();
    in.labelWidth = MsgLabel->width();
    in.labelHeight = MsgLabel->height();
    in.okWidth = ButOk->width();
    in.okHeight = ButOk->height();
    in.cancelWidth = ButCancel->width();
    // isHidden rather than isVisible: the box is not shown yet, so isVisible would be false for
    // every child.
    in.cancelVisible = !ButCancel->isHidden();
    const TMsgLayout layout = MsgBoxLayout(in);
    MsgImage->move(layout.imageLeft, layout.imageTop);
    MsgLabel->move(layout.labelLeft, MsgLabel->y());
    ButOk->move(layout.okLeft, layout.buttonTop);
    ButCancel->move(layout.cancelLeft, layout.buttonTop);
    // The layout's sizes include the frame. With a label 200 wide: labelLeft 15 + 58 + 15 = 88,
    // window width 88 + 200 + 18 = 306, inner width 300.
    setFixedSize(layout.windowWidth - kFrameWidth, layout.windowHeight - kFrameHeight);

    CenterOnMainForm(*this);
    return Modal::Exec(*this);
}

void TMessageFrm::keyPressEvent(QKeyEvent *event)
{
    // Enter answers OK and Escape answers Cancel, even when Cancel is hidden. No key is passed on
    // to the base class, so QDialog's own key handling never runs here.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        done(mrOk);
        break;
    case Qt::Key_Escape:
        done(mrCancel);
        break;
    default:
        break;
    }
}
