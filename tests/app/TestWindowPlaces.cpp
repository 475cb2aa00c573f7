// Where the windows stand under a real window manager (openbox on a virtual X server of the
// test's own), which tells a window its frame only once the window is up: the main window opens
// where the grower left it, start after start; on a screen of the design width (1024 x 768) the
// windows open whole, without scroll bars, their title bars on the screen; a dialog opens where
// it opened the first time.
//
// The test runs on a 1024 x 768 display it starts itself, before its QApplication; the program
// started as a process runs on a second one of 1280 x 1024.

#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include "app/Startup.h"
#include "frame/Grid.h"
#include "frame/LangTexts.h"
#include "frame/MessageForm.h"
#include "mainwindow/MainForm.h"
#include "refdata/TablesForm.h"
#include "platform/ProfileFile.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/Processes.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/XDisplay.h"

class TestWindowPlaces : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void mainWindowOpensWhereItWasLeft_data();
    void mainWindowOpensWhereItWasLeft();
    void windowsOpenWholeOnTheDesignWidth_data();
    void windowsOpenWholeOnTheDesignWidth();
    void dialogsOpenWhereTheirFirstOpeningDid_data();
    void dialogsOpenWhereTheirFirstOpeningDid();

private:
    std::unique_ptr<XDisplay> largeDisplay_;
};

namespace {

// The display the test runs on, started before the application.
XDisplay *testDisplay = nullptr;

const QString kMainForm = QStringLiteral("MainForm");

void Remember(const TempProgramFolder &folder, const QPoint &place)
{
    ProfileFile ini(folder.configFile());
    ini.WriteInteger(kMainForm, QStringLiteral("Left"), place.x());
    ini.WriteInteger(kMainForm, QStringLiteral("Top"), place.y());
    ini.UpdateFile();
}

QPoint Remembered(const TempProgramFolder &folder)
{
    const ProfileFile ini(folder.configFile());
    return QPoint(ini.ReadInteger(kMainForm, QStringLiteral("Left"), -12345),
                  ini.ReadInteger(kMainForm, QStringLiteral("Top"), -12345));
}

// The window has been told its frame and has stood still for a while (a window placed again
// once its frame is known moves once more).
bool Settled(QWidget &window)
{
    QRect last;
    QElapsedTimer still;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        QTest::qWait(50);
        const QWindow *handle = window.windowHandle();
        if (!handle || handle->frameMargins().isNull()) {
            still.invalidate();
            continue;
        }
        if (window.frameGeometry() != last || !still.isValid()) {
            last = window.frameGeometry();
            still.start();
        } else if (still.elapsed() > 500) {
            return true;
        }
    }
    return false;
}

// What keeps `window`, `designWidth` wide inside, from standing whole on the screen: an inside
// narrower than its design where the screen has the room (cut to the screen, its borders in
// view, where not), a part of the inside or of the title bar off the work area, a scroll bar of
// the window or a grid scrolling sideways.
QStringList Unfit(QWidget &window, int designWidth)
{
    const QRect area = window.screen()->availableGeometry();
    const QMargins frame = window.windowHandle()->frameMargins();
    const QRect inside = window.geometry();
    QStringList problems;
    const auto where = [&] {
        return QStringLiteral(" (inside %1,%2 %3x%4, frame %5,%6,%7,%8)")
            .arg(inside.x()).arg(inside.y()).arg(inside.width()).arg(inside.height())
            .arg(frame.left()).arg(frame.top()).arg(frame.right()).arg(frame.bottom());
    };
    const int width = designWidth <= area.width() ? designWidth
                                                  : area.width() - frame.left() - frame.right();
    if (inside.width() < width)
        problems << QStringLiteral("narrower than the %1 it needs").arg(width) + where();
    if (!area.contains(inside))
        problems << QStringLiteral("the inside stands off the work area") + where();
    const QRect titleBar(inside.left(), inside.top() - frame.top(), inside.width(), frame.top());
    if (!area.contains(titleBar))
        problems << QStringLiteral("the title bar stands off the work area") + where();
    const auto scrollAreas = window.findChildren<QAbstractScrollArea *>();
    for (QAbstractScrollArea *scroll : scrollAreas) {
        if (scroll->window() != &window || !scroll->isVisibleTo(&window))
            continue;
        const bool grid = qobject_cast<TsGrid *>(scroll);
        if (scroll->horizontalScrollBar()->isVisible())
            problems << scroll->objectName() + QStringLiteral(" shows a horizontal scroll bar");
        if (!grid && scroll->verticalScrollBar()->isVisible())
            problems << scroll->objectName() + QStringLiteral(" shows a vertical scroll bar");
    }
    return problems;
}

// Where the window manager shows the frame of this program's window of that title.
QRect ManagedFrame(const QString &title)
{
    for (const ManagedWindow &w : testDisplay->WindowsOf(QCoreApplication::applicationPid()))
        if (w.title == title)
            return w.frame;
    return QRect();
}

// Opens the dialog `window` by `command` as the grower does, through the program's own modal
// loop, and gives where the window manager shows its frame once it has stood still; then closes
// it as Esc does.
QRect FrameOfOpening(const QString &window, const std::function<void()> &command)
{
    QRect frame;
    bool seen = false;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (seen || !dialog || dialog->objectName() != window)
            return;
        seen = true;
        watch.stop();
        if (Settled(*dialog))
            frame = ManagedFrame(dialog->windowTitle());
        dialog->reject();
    });
    watch.start();
    command();
    return frame;
}

} // namespace

void TestWindowPlaces::cleanup()
{
    DestroyForms();
}

void TestWindowPlaces::mainWindowOpensWhereItWasLeft_data()
{
    QTest::addColumn<QPoint>("place"); // Left, Top
    QTest::newRow("100, 100") << QPoint(100, 100);
    // 1024 wide with its borders, the window does not stand whole left at 300 on a screen 1280
    // wide: the first start moves it back until its right border is at the screen's edge, and
    // there it stays.
    QTest::newRow("300, 200") << QPoint(300, 200);
    QTest::newRow("0, 0") << QPoint(0, 0);
}

void TestWindowPlaces::mainWindowOpensWhereItWasLeft()
{
    QFETCH(QPoint, place);
    if (!largeDisplay_) {
        largeDisplay_ = std::make_unique<XDisplay>(QSize(1280, 1024));
        QVERIFY2(largeDisplay_->Start(), qPrintable(largeDisplay_->Problem()));
    }
    TempProgramFolder folder;
    Remember(folder, place);
    QTemporaryDir lockDir;
    QProcessEnvironment env = ProgramEnvironment(lockDir.path(), largeDisplay_->Name());
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    // Started and closed twice: the place it is left at is where it opens next time.
    for (int start = 1; start <= 2; ++start) {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QVERIFY2(StartProcess(program, env), qPrintable(program.errorString()));
        const qint64 pid = program.processId();
        // Up, with the frame the window manager put around it, and placed.
        QTRY_VERIFY_WITH_TIMEOUT(largeDisplay_->WindowsOf(pid).size() == 1
                                     && largeDisplay_->WindowsOf(pid).first().frame
                                            != largeDisplay_->WindowsOf(pid).first().inside,
                                 60000);
        QVERIFY(WaitUntilIdle(pid, 60000));
        const ManagedWindow shown = largeDisplay_->WindowsOf(pid).value(0);
        const QPoint whole(std::min(place.x(), 1280 - shown.frame.width()), place.y());
        QVERIFY2(shown.frame.topLeft() == whole,
                 qPrintable(QStringLiteral("start %1: the frame stands at %2,%3")
                                .arg(start).arg(shown.frame.x()).arg(shown.frame.y())));
        // Closed as a logout closes it: as closing its window does.
        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(Remembered(folder), whole);
    }
}

void TestWindowPlaces::windowsOpenWholeOnTheDesignWidth_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPoint>("place"); // where the main window was left (Left, Top)
    // Places left on a 1280 x 1024 screen and where an earlier placement put the window here.
    QTest::newRow("main window left at 256, 284") << "MainFrm" << QPoint(256, 284);
    QTest::newRow("main window left at 0, 3") << "MainFrm" << QPoint(0, 3);
    QTest::newRow("main window left at 0, 0") << "MainFrm" << QPoint(0, 0);
    QTest::newRow("calculation window") << "DetailsFrm" << QPoint(0, 0);
    QTest::newRow("organisation window") << "HozFrm" << QPoint(0, 0);
    QTest::newRow("tables window") << "TablesFrm" << QPoint(0, 0);
}

void TestWindowPlaces::windowsOpenWholeOnTheDesignWidth()
{
    QFETCH(QString, window);
    QFETCH(QPoint, place);
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 768));
    TempProgramFolder folder;
    Remember(folder, place);
    ModalAnswers answers;
    QVERIFY(StartMainWindow(folder.path(), QStringLiteral("Russian.lng")));
    QVERIFY(QTest::qWaitForWindowActive(MainFrm));
    QVERIFY(Settled(*MainFrm));
    QVERIFY(MainFrm->DatabaseConnected());

    QStringList problems;
    bool opened = window == QLatin1String("MainFrm");
    if (opened)
        problems = Unfit(*MainFrm, TMainFrm::kDesignWidth);
    answers.respond = [&](QDialog &dialog) {
        if (dialog.objectName() != window)
            return 1;
        opened = true;
        dialog.show();
        if (!QTest::qWaitForWindowActive(&dialog) || !Settled(dialog))
            problems << QStringLiteral("never came up with its frame");
        else
            problems = Unfit(dialog, &dialog == TablesFrm ? TablesFrm->DesignWidth() : 1024);
        dialog.hide();
        return 2;
    };
    if (window == QLatin1String("DetailsFrm")) {
        for (int r = 1; r <= 5 && r <= MainFrm->gb3_Grid->Rows(); ++r)
            MainFrm->gb3_Grid->SetChecked(1, r, true);
        MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("12"));
        MainFrm->OnButRun();
    } else if (window == QLatin1String("HozFrm")) {
        MainFrm->OnClickMenuHoz();
    } else if (window == QLatin1String("TablesFrm")) {
        MainFrm->OnClickMenuTables();
    }
    QVERIFY2(opened, qPrintable(window));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestWindowPlaces::dialogsOpenWhereTheirFirstOpeningDid_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("besideMain"); // placed at a distance from the main window's frame
    QTest::addColumn<QPoint>("distance");
    // Windows that fit their texts as they open.
    QTest::newRow("water save dialog") << "SaveWaterFrm" << true << QPoint(524, 110);
    QTest::newRow("level save dialog") << "SaveLevelFrm" << true << QPoint(526, 136);
    QTest::newRow("micro save dialog") << "SaveMicroFrm" << true << QPoint(526, 136);
    QTest::newRow("settings") << "ParamsFrm" << true << QPoint(196, 99);
    QTest::newRow("connection dialog") << "DBConnectionFrm" << true << QPoint(187, 177);
    // Windows laid out before they open, placed beside the main window, over it or centred.
    QTest::newRow("conversion dialog") << "ConversionFrm" << true << QPoint(223, 119);
    QTest::newRow("calculation window") << "DetailsFrm" << true << QPoint(0, 0);
    QTest::newRow("archive") << "ArchFrm" << false << QPoint();
    QTest::newRow("message box") << "MessageFrm" << false << QPoint();
}

// A window opened again stands where it stood the first time, which is where it was placed:
// its frame's corner at its distance from the main window's.
void TestWindowPlaces::dialogsOpenWhereTheirFirstOpeningDid()
{
    QFETCH(QString, window);
    QFETCH(bool, besideMain);
    QFETCH(QPoint, distance);
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 768));
    TempProgramFolder folder;
    Remember(folder, QPoint(0, 0));
    QVERIFY(StartMainWindow(folder.path(), QStringLiteral("Russian.lng")));
    QVERIFY(QTest::qWaitForWindowActive(MainFrm));
    QVERIFY(Settled(*MainFrm));
    QVERIFY(MainFrm->DatabaseConnected());
    if (window == QLatin1String("DetailsFrm")) {
        for (int r = 1; r <= 5 && r <= MainFrm->gb3_Grid->Rows(); ++r)
            MainFrm->gb3_Grid->SetChecked(1, r, true);
        MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("12"));
    }
    const std::function<void()> open = [&window] {
        if (window == QLatin1String("SaveWaterFrm"))
            MainFrm->bsave_analysClick();
        else if (window == QLatin1String("SaveLevelFrm"))
            MainFrm->bsave_levelClick();
        else if (window == QLatin1String("SaveMicroFrm"))
            MainFrm->bsave_microClick();
        else if (window == QLatin1String("ParamsFrm"))
            MainFrm->OnClickMenuParams();
        else if (window == QLatin1String("DBConnectionFrm"))
            MainFrm->OnClickMenuDataBase();
        else if (window == QLatin1String("ConversionFrm"))
            MainFrm->bfill_levelClick();
        else if (window == QLatin1String("DetailsFrm"))
            MainFrm->OnButRun();
        else if (window == QLatin1String("ArchFrm"))
            MainFrm->OnClickMenuArch();
        else if (window == QLatin1String("MessageFrm"))
            MessageFrm->ShowMsg(GetMessageText(QStringLiteral("DefParamsQuery")), MesConf, msgOkCancel);
    };
    const QRect main = ManagedFrame(MainFrm->windowTitle());
    QVERIFY(!main.isNull());
    const QRect first = FrameOfOpening(window, open);
    QVERIFY2(!first.isNull(), "the first opening never came up with its frame");
    const QRect second = FrameOfOpening(window, open);
    QVERIFY2(!second.isNull(), "the second opening never came up with its frame");
    QCOMPARE(second, first);
    if (besideMain)
        QCOMPARE(first.topLeft(), main.topLeft() + distance);
}

// The test's own display comes first: QApplication connects to it.
int main(int argc, char **argv)
{
    XDisplay display(QSize(1024, 768));
    testDisplay = &display;
    if (!display.Start()) {
        fprintf(stderr, "FAIL: no display with a window manager: %s\n", qPrintable(display.Problem()));
        return 1;
    }
    qputenv("DISPLAY", display.Name());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestWindowPlaces test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestWindowPlaces.moc"
