#pragma once
// The program's own message box: a text beside one of ten mascot pictures, OK or OK and Cancel,
// sized to the text, with the caption of its kind in the grower's language.

#include <functional>

#include <QPixmap>
#include <QVector>

#include "frame/FormBase.h"

class QLabel;
class QToolButton;

enum TMsgKind { MesInfo = 0, MesCong = 1, MesConf = 2, MesWarn = 3, MesErr = 4 };
enum TMsgButtons { msgOk = 0, msgOkCancel = 1 };

class TMessageFrm : public TDialogForm
{
    Q_OBJECT
public:
    // Window frame the layout's outer sizes include: borders left and right, caption and borders.
    static constexpr int kFrameWidth = 6;
    static constexpr int kFrameHeight = 25;

    TMessageFrm();

    // Shows Msg modally; returns 1 for OK, 2 for Cancel. An empty Caption means the kind's.
    int ShowMsg(const QString &Msg, int Kind, int Buttons, const QString &Caption = QString());

    // The picture the box shows now: an index into MsgImageList, or -1 for none.
    int PictureIndex() const { return pictureIndex_; }

    // Random numbers below n for the picture choice; seeded from the clock once per run.
    // Tests put a predictable source here.
    std::function<int(int)> Random;

    QLabel *MsgImage;
    QVector<QPixmap> MsgImageList;
    QLabel *MsgLabel;
    QToolButton *ButOk;
    QToolButton *ButCancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    int pictureIndex_ = -1;
};

extern TMessageFrm *MessageFrm;
