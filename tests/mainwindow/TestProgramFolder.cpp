/*
 * Checks against tables of cases how the program folder is chosen from a recorded path, the
 * executable's path and the current folder, and which warning key comes with it. It also checks
 * that the local-machine store is found through the folders listed in XDG_CONFIG_DIRS, and how a
 * remembered window place is fitted to a screen's work area. Each _data slot fills rows that the
 * slot of the same name reads back with QFETCH and QTEST.
 */
#include <QtTest>

#include "frame/WindowPlacement.h"
#include "mainwindow/ProgramFolder.h"
#include "platform/Registry.h"
#include "tests/support/TempProgramFolder.h"

class TestProgramFolder : public QObject
{
    Q_OBJECT
private slots:
    void resolve_data();
    void resolve();
    void storeIsFoundThroughXdgFolders();
    void fitToWorkArea_data();
    void fitToWorkArea();
};

void TestProgramFolder::resolve_data()
{
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("warning");
    // "@" stands for the temporary folder of the test.
    QTest::newRow("recorded folder used unchanged") << "@/other" << "@/prog/app" << "@/other" << "";
    QTest::newRow("recorded with trailing slash kept") << "@/other/" << "@/prog/app" << "@/other/" << "";
    // A recorded folder that does not exist falls back to the executable's folder and reports
    // PathNotFound.
    QTest::newRow("recorded folder missing") << "@/gone" << "@/prog/app" << "@/prog" << "PathNotFound";
    // An empty recorded path gives the executable's folder with NoRegistryPath instead.
    QTest::newRow("nothing recorded") << "" << "@/prog/app" << "@/prog" << "NoRegistryPath";
    // "nowhere" is never created, so the executable's folder is missing as well and the third
    // argument, the current folder, is taken.
    QTest::newRow("executable folder missing too") << "" << "@/nowhere/app" << "@/current" << "NoRegistryPath";
    // This executable has no "@", so it stays at the file system root, and the expected path is
    // empty rather than the current folder.
    QTest::newRow("executable in the root") << "" << "/app" << "" << "NoRegistryPath";
}

void TestProgramFolder::resolve()
{
    QFETCH(QString, recorded);
    QFETCH(QString, executable);
    QFETCH(QString, expected);
    // Only other, prog and current are made; "gone" and "nowhere" stay absent, so the rows that
    // name them see missing folders.
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath(QStringLiteral("other"));
    QDir(tmp.path()).mkpath(QStringLiteral("prog"));
    QDir(tmp.path()).mkpath(QStringLiteral("current"));
    // The lambda takes its argument by value and replaces every "@", so the fetched strings stay
    // unchanged and an empty string stays empty.
    auto at = [&](QString s) { return s.replace(QLatin1Char('@'), tmp.path()); };
    const TProgramFolder folder =
        ResolveProgramFolder(at(recorded), at(executable), at(QStringLiteral("@/current")));
    QCOMPARE(folder.path, at(expected));
    // QTEST reads the "warning" column by itself, so that column needs no QFETCH.
    QTEST(folder.warningKey, "warning");
}

void TestProgramFolder::storeIsFoundThroughXdgFolders()
{
    // Before XDG_CONFIG_DIRS is set here, neither the store path nor the value under the key can
    // be found, and both come back as a null QString.
    TempProgramFolder missing(false);
    QCOMPARE(Registry::LocalMachineStorePath(), QString());
    QCOMPARE(Registry::ReadLocalMachineString(QStringLiteral("Software\\Vamo\\Hortena"),
                                              QStringLiteral("Path")), QString());

    TempProgramFolder recorded;
    // The folder without a store is listed first, so the lookup must go on to the second folder to
    // succeed.
    qputenv("XDG_CONFIG_DIRS", (missing.storeDir() + QLatin1Char(':') + recorded.storeDir()).toLocal8Bit());
    // The key and value name differ in letter case from the read above, so the lookup is expected
    // to ignore case.
    QCOMPARE(Registry::ReadLocalMachineString(QStringLiteral("software\\vamo\\hortena"),
                                              QStringLiteral("PATH")), recorded.path());
}

void TestProgramFolder::fitToWorkArea_data()
{
    QTest::addColumn<QPoint>("topLeft"); // (left, top) from the settings file
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QMargins>("frame"); // title bar and borders around the window's inside
    // The expected rect's top-left is the outer corner of the frame, and its size is the inside of
    // the window, at most 1024 x 740.
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("large screen") << QPoint(40, 30) << QRect(0, 0, 1920, 1050) << QMargins()
                                  << QRect(40, 30, 1024, 740) << false << false;
    // The inside is cut to the work area's 700 and moved to its top, which turns on vertical
    // scrolling only.
    QTest::newRow("low screen") << QPoint(40, 30) << QRect(0, 0, 1280, 700) << QMargins()
                                << QRect(40, 0, 1024, 700) << true << false;
    QTest::newRow("small screen") << QPoint(40, 30) << QRect(0, 0, 800, 600) << QMargins()
                                  << QRect(0, 0, 800, 600) << true << true;
    // A place that lies wholly outside the work area goes to the area's origin, not to the nearest
    // edge.
    QTest::newRow("remembered on a second screen") << QPoint(2500, 100) << QRect(0, 0, 1920, 1050)
                                                   << QMargins() << QRect(0, 0, 1024, 740) << false
                                                   << false;
    // 1024 x 768 less a panel of 30: the title bar and bottom edge must fit as well; the inside
    // has the screen's width, so the side borders stand past its edges rather than cut it.
    QTest::newRow("frame on a screen of the design width")
        << QPoint(0, 0) << QRect(0, 0, 1024, 738) << QMargins(4, 24, 4, 4)
        << QRect(-4, 0, 1024, 710) << true << false;
    // 1024 x 768 without a panel: the window stands whole but for its side borders.
    QTest::newRow("frame on a screen of the design size")
        << QPoint(0, 0) << QRect(0, 0, 1024, 768) << QMargins(1, 20, 1, 5)
        << QRect(-1, 0, 1024, 740) << false << false;
    // The outer height is 740 + 20 + 5 = 765, so the top moves from 284 to 768 - 765 = 3. The left
    // is -1, which keeps the inside at the screen's left edge.
    QTest::newRow("1280x1024 place on 1024x768, frame")
        << QPoint(256, 284) << QRect(0, 0, 1024, 768) << QMargins(1, 20, 1, 5)
        << QRect(-1, 3, 1024, 740) << false << false;
    // Cut to a narrower screen, the window keeps its borders in view.
    QTest::newRow("frame on a narrow screen") << QPoint(40, 30) << QRect(0, 0, 800, 1050)
                                              << QMargins(4, 24, 4, 4) << QRect(0, 30, 792, 740)
                                              << false << true;
    QTest::newRow("frame on a large screen") << QPoint(40, 30) << QRect(0, 0, 1920, 1050)
                                             << QMargins(4, 24, 4, 4) << QRect(40, 30, 1024, 740)
                                             << false << false;
    // Places remembered on a larger screen that leave the window partly off this one: it moves
    // back just far enough for the whole frame to lie in the work area.
    QTest::newRow("1280x1024 place on 1024x768") << QPoint(256, 284) << QRect(0, 0, 1024, 768)
                                                 << QMargins() << QRect(0, 28, 1024, 740) << false
                                                 << false;
    // The window is shifted left just enough: 1920 - 1024 = 896.
    QTest::newRow("past the right edge") << QPoint(1500, 30) << QRect(0, 0, 1920, 1050)
                                         << QMargins() << QRect(896, 30, 1024, 740) << false
                                         << false;
    // The outer height is 740 + 28 = 768; 286 + 768 would pass 1050, so the top becomes 1050 - 768
    // = 282.
    QTest::newRow("frame past the bottom") << QPoint(40, 286) << QRect(0, 0, 1920, 1050)
                                           << QMargins(4, 24, 4, 4) << QRect(40, 282, 1024, 740)
                                           << false << false;
    QTest::newRow("above and left of the area") << QPoint(-200, -50) << QRect(0, 0, 1920, 1050)
                                                << QMargins() << QRect(0, 0, 1024, 740) << false
                                                << false;
    // The area ends at 60 + 1860 = 1920 and 30 + 1020 = 1050. The 1032-wide outer frame therefore
    // starts at 888, and the 768-high one at 282.
    QTest::newRow("panels at the left and top") << QPoint(1000, 400) << QRect(60, 30, 1860, 1020)
                                                << QMargins(4, 24, 4, 4)
                                                << QRect(888, 282, 1024, 740) << false << false;
    // The left becomes 1280 - 1024 = 256, the height is cut to 700 at the top, and only vertical
    // scrolling is set.
    QTest::newRow("low screen, remembered far right") << QPoint(900, 30) << QRect(0, 0, 1280, 700)
                                                      << QMargins() << QRect(256, 0, 1024, 700)
                                                      << true << false;
}

void TestProgramFolder::fitToWorkArea()
{
    QFETCH(QPoint, topLeft);
    QFETCH(QRect, workArea);
    QFETCH(QMargins, frame);
    const TWindowPlacement p =
        FitToWorkArea(topLeft.y(), topLeft.x(), QSize(1024, 740), workArea, frame);
    QTEST(p.rect, "expected");
    QTEST(p.verticalScroll, "vertical");
    QTEST(p.horizontalScroll, "horizontal");
}

QTEST_APPLESS_MAIN(TestProgramFolder)
#include "TestProgramFolder.moc"
