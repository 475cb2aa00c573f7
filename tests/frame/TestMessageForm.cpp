/*
 * Tests the message box in two ways. The pure function MsgBoxLayout is checked on given label
 * sizes, and TMessageFrm::ShowMsg is driven through ModalAnswers, which records each shown
 * dialog's title and text and answers it with a queued value or a respond callback. The checks
 * cover captions and pictures per kind, button visibility and placement, keys, multi-line growth,
 * a caller's caption, and where keyboard focus goes after a nested question. Each test builds its
 * own box, so no state carries between them.
 */
#include <QtTest>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include "frame/FormBase.h"
#include "frame/MessageForm.h"
#include "frame/MessageLayout.h"
#include "frame/Modal.h"
#include "tests/support/ModalAnswers.h"

class TestMessageForm : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void kinds_data();
    void kinds();
    void keysAndClosing_data();
    void keysAndClosing();
    void otherButtonValueKeepsButtons();
    void linesMakeATallerBox();
    void givenCaptionWins();
    void keyboardGoesBackToTheOpeningWindow();
};

void TestMessageForm::layout_data()
{
    QTest::addColumn<int>("labelWidth");
    QTest::addColumn<int>("labelHeight");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("okLeft");
    QTest::addColumn<int>("cancelLeft");
    QTest::addColumn<int>("buttonTop");
    // The label always starts at 88, and 300 wide gives a 406-wide window. With Cancel, OK sits 65
    // to its left (205 against 270, 80 against 145).
    QTest::newRow("long text, OK") << 300 << 15 << false << 406 << 126 << 326 << 0 << 45;
    // Narrow labels give a minimum window: widths 30 and 54 both give 160 wide, with OK at 80.
    QTest::newRow("one word, OK starts 8 left of the text") << 30 << 15 << false << 160 << 126 << 80 << 0 << 45;
    QTest::newRow("OK just fits") << 54 << 15 << false << 160 << 126 << 80 << 0 << 45;
    QTest::newRow("long text, OK and Cancel touch") << 300 << 15 << true << 406 << 126 << 205 << 270 << 45;
    QTest::newRow("short text, OK and Cancel") << 100 << 15 << true << 281 << 126 << 80 << 145 << 45;
    // A label 30 pixels taller (15 to 45) makes the window and the button row 30 lower: 126 to 156
    // and 45 to 75.
    QTest::newRow("three lines") << 300 << 45 << false << 406 << 156 << 326 << 0 << 75;
}

void TestMessageForm::layout()
{
    QFETCH(int, labelWidth);
    QFETCH(int, labelHeight);
    QFETCH(bool, cancel);
    TMsgLayoutInput in;
    in.labelWidth = labelWidth;
    in.labelHeight = labelHeight;
    in.cancelVisible = cancel;
    const TMsgLayout out = MsgBoxLayout(in);
    QCOMPARE(out.labelLeft, 88);
    QTEST(out.windowWidth, "width");
    QTEST(out.windowHeight, "height");
    QTEST(out.okLeft, "okLeft");
    if (cancel)
        QTEST(out.cancelLeft, "cancelLeft");
    QTEST(out.buttonTop, "buttonTop");
}

void TestMessageForm::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("randomHigh");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("picture");
    QTest::addColumn<bool>("cancelShown");
    QTest::newRow("information, first picture") << 0 << 0 << false << "Информация" << 0 << false;
    QTest::newRow("information, last picture") << 0 << 0 << true << "Информация" << 3 << false;
    QTest::newRow("congratulation") << 1 << 0 << false << "Поздравляем" << 4 << false;
    QTest::newRow("confirmation") << 2 << 1 << false << "Подтверждение" << 5 << true;
    QTest::newRow("warning") << 3 << 0 << false << "Предупреждение" << 6 << false;
    QTest::newRow("error, first picture") << 4 << 0 << false << "Ошибка" << 7 << false;
    QTest::newRow("error, last picture") << 4 << 0 << true << "Ошибка" << 9 << false;
    QTest::newRow("other kind") << 7 << 0 << false << "Сообщение" << -1 << false;
}

void TestMessageForm::kinds()
{
    QFETCH(int, kind);
    QFETCH(int, buttons);
    QFETCH(bool, randomHigh);
    QFETCH(int, picture);
    QFETCH(bool, cancelShown);
    TMessageFrm box;
    // The picture comes from Random, so returning 0 or n-1 picks the first or last picture of a
    // kind's range: information 0 to 3, error 7 to 9.
    box.Random = [randomHigh](int n) { return randomHigh ? n - 1 : 0; };
    ModalAnswers answers;
    // The scripted dialog answers 2, and ShowMsg must hand that value back unchanged.
    answers.Queue(2);
    QCOMPARE(box.ShowMsg(QStringLiteral("Текст"), kind, buttons), 2);
    QCOMPARE(answers.shown.size(), 1);
    QTEST(answers.shown[0].title, "caption");
    QCOMPARE(answers.shown[0].text, QStringLiteral("Текст"));
    QCOMPARE(box.PictureIndex(), picture);
    // A kind outside 0 to 4 has picture index -1 and shows no pixmap.
    QCOMPARE(box.MsgImage->pixmap().isNull(), picture < 0);
    QCOMPARE(!box.ButCancel->isHidden(), cancelShown);
    QVERIFY(!box.ButOk->isHidden());
    // OK ends 15 pixels inside the outer width; Cancel, when shown, touches it on the right.
    const int outerWidth = box.width() + TMessageFrm::kFrameWidth;
    const QToolButton *last = cancelShown ? box.ButCancel : box.ButOk;
    // The right edge plus one is the first pixel past the button.
    QCOMPARE(last->geometry().right() + 1, outerWidth - 15);
    if (cancelShown)
        QCOMPARE(box.ButOk->geometry().right() + 1, box.ButCancel->x());
}

void TestMessageForm::keysAndClosing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter") << int(Qt::Key_Return) << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 1;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 2;
    QTest::newRow("close button") << 0 << 2;
}

void TestMessageForm::keysAndClosing()
{
    QFETCH(int, key);
    TMessageFrm box;
    ModalAnswers answers;
    answers.respond = [key](QDialog &dialog) {
        // The result is cleared first, so the value returned comes only from the key press or
        // reject.
        dialog.setResult(0);
        if (key == 0) {
            dialog.reject(); // what the title-bar close button ends in
        } else {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&dialog, &press);
        }
        return dialog.result();
    };
    // Enter and keypad Enter answer 1; Escape and the close button both answer 2.
    QTEST(box.ShowMsg(QStringLiteral("?"), MesConf, msgOkCancel), "result");
}

void TestMessageForm::otherButtonValueKeepsButtons()
{
    TMessageFrm box;
    ModalAnswers answers;
    box.ShowMsg(QStringLiteral("first"), MesConf, msgOkCancel);
    // A buttons value that is neither set leaves the buttons as the previous call left them; msgOk
    // then hides Cancel again.
    box.ShowMsg(QStringLiteral("second"), MesInfo, 5);
    QVERIFY(!box.ButOk->isHidden());
    QVERIFY(!box.ButCancel->isHidden());
    box.ShowMsg(QStringLiteral("third"), MesInfo, msgOk);
    QVERIFY(box.ButCancel->isHidden());
}

void TestMessageForm::linesMakeATallerBox()
{
    TMessageFrm box;
    ModalAnswers answers;
    box.ShowMsg(QStringLiteral("one line"), MesWarn, msgOk);
    const int oneLineHeight = box.height();
    const int oneLineLabel = box.MsgLabel->height();
    // A carriage return separates lines, and the dialog shows them with newlines.
    box.ShowMsg(QStringLiteral("one line\rtwo\rthree"), MesWarn, msgOk);
    QCOMPARE(answers.shown.last().text, QStringLiteral("one line\ntwo\nthree"));
    // The label must be about three single lines tall, with two pixels of slack.
    QVERIFY(box.MsgLabel->height() >= 3 * oneLineLabel - 2);
    // The box grows by exactly the label's growth, so nothing else in the layout moves apart.
    QCOMPARE(box.height() - oneLineHeight, box.MsgLabel->height() - oneLineLabel);
    // The buttons keep a 14-pixel gap below the label however tall it is.
    QCOMPARE(box.ButOk->y(), box.MsgLabel->y() + box.MsgLabel->height() + 14);
}

void TestMessageForm::givenCaptionWins()
{
    TMessageFrm box;
    ModalAnswers answers;
    box.ShowMsg(QStringLiteral("x"), MesErr, msgOk, QStringLiteral("Своя"));
    QCOMPARE(answers.shown[0].title, QStringLiteral("Своя"));
}

// A question whose answer closes the window that asked it (as closing over pending changes does)
// leaves the keyboard with the window that opened that one: the grower goes on by keyboard.
void TestMessageForm::keyboardGoesBackToTheOpeningWindow()
{
    QWidget main;
    main.setObjectName(QStringLiteral("MainFrm"));
    main.resize(300, 200);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    TMessageFrm box;
    TDialogForm window(QStringLiteral("HozFrm"));
    window.resize(200, 100);
    int answer = 0;
    // The outer timer runs once the window's modal loop is running. The inner timer runs inside
    // the box's loop and presses Return, so the box answers OK before the window closes with
    // Cancel.
    QTimer::singleShot(0, &window, [&] {
        QTimer::singleShot(0, &box, [&] { QTest::keyClick(&box, Qt::Key_Return); });
        answer = box.ShowMsg(QStringLiteral("?"), MesConf, msgOkCancel);
        window.done(TDialogForm::mrCancel);
    });
    QCOMPARE(Modal::Exec(window), int(TDialogForm::mrCancel));
    QCOMPARE(answer, int(TDialogForm::mrOk));
    // Activation happens asynchronously, so the check retries until the main window has the
    // keyboard.
    QTRY_COMPARE(QApplication::activeWindow(), &main);
}

QTEST_MAIN(TestMessageForm)
#include "TestMessageForm.moc"
