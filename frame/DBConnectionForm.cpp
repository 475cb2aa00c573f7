/*
 * The database connection dialog: the constructor lays out fixed-geometry widgets and routes the
 * three button clicks through ReportedCommand to the click handlers. Each show and each activation
 * calls OnActivateFormDB, which sets the connected or closed look from the connection's Connected
 * flag. Connect stores the typed name in the connection, opens it and runs AfterConnect;
 * disconnect asks MayDisconnect, closes and runs AfterDisconnect; the chooser fills the path
 * field. SetDatabase must come before a connect or disconnect click, since both use the connection
 * it sets without checking for null.
 */
#include "frame/DBConnectionForm.h"

#include <algorithm>

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "frame/ComponentKind.h"
#include "frame/DesignWidgets.h"
#include "frame/ErrorReport.h"
#include "frame/Fonts.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/Pictures.h"
#include "frame/ProgramDatabase.h"
#include "platform/AppError.h"

TDBConnectionFrm *DBConnectionFrm = nullptr;

namespace {

// ShowLook colors the state word in db_label with the first color when connected and the second
// when closed.
const QColor kConnectedColor(0x00, 0x80, 0x00); // green
const QColor kClosedColor(0xFF, 0x00, 0x00);    // red

} // namespace

QString NoConnectionText()
{
    return GetMessageText(QStringLiteral("NoConnection"));
}

QString CanNotConnectText()
{
    return GetMessageText(QStringLiteral("CanNotConnect"));
}

QString NoDataBaseText()
{
    return GetMessageText(QStringLiteral("NoDataBase"));
}

QString UnreadableDataBaseText(const QString &file)
{
    // The message key's text, a space, then the file name, e.g. the text followed by "
    // /data/farm.fdb".
    return GetMessageText(QStringLiteral("UnreadableDataBase")) + QLatin1Char(' ') + file;
}

// Only a MessageError carries a key of its own, so its text comes from GetErrorText; any other
// AppError gets `general`, which db_connectClick passes as CanNotConnectText().
QString ConnectFailureText(const AppError &error, const QString &general)
{
    if (const auto *named = dynamic_cast<const MessageError *>(&error))
        return GetErrorText(*named);
    return general;
}

TDBConnectionFrm::TDBConnectionFrm() : TDialogForm(QStringLiteral("DBConnectionFrm"))
{
    setWindowTitle(QStringLiteral(" Смена Базы Данных"));
    // 290 x 178 is the design size; FitToTexts keeps the height and only widens the dialog, never
    // below 290.
    setFixedSize(290, 178);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    setFont(windowFont);

    db_label1 = new QLabel(QStringLiteral("Состояние подключения:"), this);
    db_label1->setObjectName(QStringLiteral("db_label1"));
    db_label1->setFont(PixelFont(QStringLiteral("Arial"), 12, true));
    db_label1->setGeometry(12, 24, 164, 18);

    db_label = new QLabel(this);
    db_label->setObjectName(QStringLiteral("db_label"));
    db_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont stateFont(QStringLiteral("Georgia"));
    stateFont.setPixelSize(17);
    stateFont.setBold(true);
    stateFont.setItalic(true);
    stateFont.setUnderline(true);
    db_label->setFont(stateFont);
    db_label->setGeometry(174, 20, 44, 24);

    db_gif = new TAnimatedImage(this);
    db_gif->setObjectName(QStringLiteral("db_gif"));
    // Marked as an image so that the language files replace only its hint.
    SetComponentKind(db_gif, ckImage);
    db_gif->setGeometry(222, 6, 56, 56);
    // Eight frames rendered at the picture's 56-pixel size; ShowLook animates them only while
    // connected.
    QVector<QPixmap> frames;
    for (int i = 0; i < 8; ++i)
        frames << RenderPicture(QStringLiteral(":/pictures/dbanim%1.svg").arg(i), 56);
    db_gif->SetFrames(frames, 110);

    const TLook buttonLook =
        TLook().PictureSize(20).Font(PixelFont(QStringLiteral("Arial"), 13, true, true));
    db_connect = DesignButton(this, "db_connect", QStringLiteral("&Подключиться"),
                              QStringLiteral("Подключиться к базе данных"),
                              QStringLiteral(":/pictures/db_connect.svg"), QRect(12, 72, 130, 30),
                              buttonLook);
    db_disconnect = DesignButton(this, "db_disconnect", QStringLiteral("&Отключиться"),
                                 QStringLiteral("Отключиться от базы данных"),
                                 QStringLiteral(":/pictures/db_disconnect.svg"),
                                 QRect(148, 72, 130, 30), buttonLook);

    db_label2 = new QLabel(QStringLiteral("Путь:"), this);
    db_label2->setObjectName(QStringLiteral("db_label2"));
    db_label2->setFont(PixelFont(QStringLiteral("Arial"), 13));
    db_label2->setGeometry(12, 118, 100, 16);

    db_edit = new QLineEdit(this);
    db_edit->setObjectName(QStringLiteral("db_edit"));
    db_edit->setGeometry(12, 138, 240, 22);

    db_opendialog = new QToolButton(this);
    db_opendialog->setObjectName(QStringLiteral("db_opendialog"));
    db_opendialog->setAutoRaise(true);
    db_opendialog->setToolTip(QStringLiteral("Выбрать файл базы данных"));
    db_opendialog->setIcon(QIcon(RenderPicture(QStringLiteral(":/pictures/db_open.svg"), 18)));
    db_opendialog->setGeometry(256, 138, 22, 22);
    EnterPresses(db_opendialog);

    // One chooser object, reused on each click; ExistingFile accepts only a file that exists, and
    // its name filter is set anew in db_opendialogClick so that it follows the current language.
    db_shell = new QFileDialog(this);
    db_shell->setObjectName(QStringLiteral("db_shell"));
    db_shell->setAcceptMode(QFileDialog::AcceptOpen);
    db_shell->setFileMode(QFileDialog::ExistingFile);
    db_shell->setOption(QFileDialog::ReadOnly);
    db_shell->setOption(QFileDialog::DontUseNativeDialog);
    db_shell->setSizeGripEnabled(true);

    connect(db_connect, &QPushButton::clicked, this,
            ReportedCommand([this] { db_connectClick(); }));
    connect(db_disconnect, &QPushButton::clicked, this,
            ReportedCommand([this] { db_disconnectClick(); }));
    connect(db_opendialog, &QToolButton::clicked, this,
            ReportedCommand([this] { db_opendialogClick(); }));
    // The look follows the connection each time the dialog is shown; texts are looked up then,
    // once the language is loaded.
}

void TDBConnectionFrm::showEvent(QShowEvent *event)
{
    // The look is refreshed before the base class shows the dialog.
    OnActivateFormDB();
    TDialogForm::showEvent(event);
}

void TDBConnectionFrm::FitToTexts()
{
    // The state's caption, then the state (either word of the language, as it changes while the
    // dialog is open), then the picture; the two buttons side by side, each as wide as the wider
    // one needs; the dialog as wide as those rows, at least its own design width.
    constexpr int kMargin = 12;
    constexpr int kGap = 6;
    db_label1->resize(db_label1->sizeHint().width(), db_label1->height());
    // The state column starts at its design width, 44, and grows to the wider of the two words
    // plus 2 pixels.
    int state = 44;
    for (const QString &text : {GetDynText(QStringLiteral("ConnectionStateYes"), QStringLiteral("да")),
                                GetDynText(QStringLiteral("ConnectionStateNo"), QStringLiteral("нет"))})
        state = std::max(state, TextWidth(db_label->font(), text) + 2);
    const int button = std::max({130, db_connect->sizeHint().width(), db_disconnect->sizeHint().width()});
    // With design values, a label1 hint of 150, 44 for the state and two 130-pixel buttons give
    // max(290, 12+150+6+44+4+56+12 = 284, 12+260+6+12 = 290) = 290, so the picture lands at x =
    // 222 and the state at x = 174, as designed.
    const int width = std::max({290, kMargin + db_label1->width() + kGap + state + 4 + db_gif->width() + kMargin,
                                kMargin + 2 * button + kGap + kMargin});
    setFixedSize(width, height());
    db_gif->move(width - kMargin - db_gif->width(), db_gif->y());
    db_label->setGeometry(db_gif->x() - 4 - state, db_label->y(), state, db_label->height());
    db_connect->setGeometry(kMargin, db_connect->y(), button, db_connect->height());
    db_disconnect->setGeometry(width - kMargin - button, db_disconnect->y(), button, db_disconnect->height());
    // The "Path" label only grows and never shrinks below its design width.
    db_label2->resize(std::max(db_label2->width(), db_label2->sizeHint().width()), db_label2->height());
    db_opendialog->move(width - kMargin - db_opendialog->width(), db_opendialog->y());
    // The field ends 4 pixels before the chooser button; at width 290 the button sits at 256,
    // which gives the field its design width of 240.
    db_edit->resize(db_opendialog->x() - 4 - kMargin, db_edit->height());
}

void TDBConnectionFrm::changeEvent(QEvent *event)
{
    // Activation arrives as a change event, so the look is also refreshed each time the dialog
    // regains focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        OnActivateFormDB();
    TDialogForm::changeEvent(event);
}

void TDBConnectionFrm::SetDatabase(TProgramDatabase &database)
{
    database_ = &database;
}

void TDBConnectionFrm::SetDatabaseFolder(const QString &folder)
{
    databaseFolder_ = folder;
}

void TDBConnectionFrm::OnActivateFormDB()
{
    // With no database set, the closed look is shown.
    ShowLook(database_ && database_->LumoDB.Connected());
}

void TDBConnectionFrm::ShowLook(bool connected)
{
    // Connect, the path field and the chooser work only while closed; disconnect works only while
    // connected.
    db_connect->setEnabled(!connected);
    db_disconnect->setEnabled(connected);
    db_label->setText(connected ? GetDynText(QStringLiteral("ConnectionStateYes"), QStringLiteral("да"))
                                : GetDynText(QStringLiteral("ConnectionStateNo"), QStringLiteral("нет")));
    QPalette palette = db_label->palette();
    palette.setColor(QPalette::WindowText, connected ? kConnectedColor : kClosedColor);
    db_label->setPalette(palette);
    db_gif->SetAnimate(connected);
    db_edit->setEnabled(!connected);
    db_opendialog->setEnabled(!connected);
}

void TDBConnectionFrm::db_connectClick()
{
    // With an empty field, only a notice appears and the connection's name stays as it was.
    if (db_edit->text().isEmpty()) {
        MessageFrm->ShowMsg(GetMessageText(QStringLiteral("ChooseDataBase"),
                                           QStringLiteral("Выберите файл базы данных")),
                            MesInfo, msgOk);
        return;
    }
    // The connection keeps the new name even when it cannot open it: the settings store it.
    database_->LumoDB.SetDBName(db_edit->text());
    // Only AppError is caught and shown here, with the closed look; any other exception leaves
    // this handler.
    try {
        database_->OpenDatabase();
    } catch (const AppError &e) {
        MessageFrm->ShowMsg(ConnectFailureText(e, CanNotConnectText()), MesErr, msgOk);
        ShowLook(false);
        return;
    }
    // AfterConnect runs before the look is set, and the look then follows the flag as it stands
    // afterwards rather than assuming success.
    if (AfterConnect)
        AfterConnect();
    ShowLook(database_->LumoDB.Connected());
}

void TDBConnectionFrm::db_disconnectClick()
{
    // An unset MayDisconnect never blocks; a false answer leaves the connection and the look
    // untouched.
    if (MayDisconnect && !MayDisconnect())
        return;
    database_->LumoDB.Close();
    if (AfterDisconnect)
        AfterDisconnect();
    // The closed look is set after AfterDisconnect has run.
    ShowLook(false);
}

void TDBConnectionFrm::db_opendialogClick()
{
    db_shell->setNameFilter(GetDynText(QStringLiteral("DataBaseFiles"),
                                       QStringLiteral("Файлы базы данных"))
                            + QStringLiteral(" (*.FDB)"));
    // The chooser opens where the database named in the field lies, with that file chosen; for a
    // name it cannot find on this computer (a server's, or none), in the program's database folder.
    const QFileInfo current(db_edit->text());
    // A server name such as host:path is no file here, so isFile is false and the chooser falls
    // back to the database folder.
    if (!db_edit->text().isEmpty() && current.isFile()) {
        db_shell->setDirectory(current.absolutePath());
        db_shell->selectFile(current.absoluteFilePath());
    } else if (!databaseFolder_.isEmpty()) {
        db_shell->setDirectory(databaseFolder_);
    }
    if (Modal::Exec(*db_shell) != QDialog::Accepted)
        return;
    const QStringList files = db_shell->selectedFiles();
    // Cancelling, or accepting with no file selected, leaves the field unchanged.
    if (!files.isEmpty())
        db_edit->setText(files.first());
}
