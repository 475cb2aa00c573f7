#include <QtTest>

#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

#include "frame/ComponentKind.h"
#include "mainwindow/Mascot.h"
#include "mainwindow/NavigationBar.h"

class TestMainFrame : public QObject
{
    Q_OBJECT
private slots:
    void mascotLooksAtTheMouse_data();
    void mascotLooksAtTheMouse();
    void exactlyOnePictureShows();
    void stillMascotIgnoresTheMouse();
    void mouseOverAGridTurnsTheMascot();
    void navigationBarTextsAndGroups();
};

void TestMainFrame::mascotLooksAtTheMouse_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("up");
    QTest::newRow("window at the corner of left-up") << int(maWindow) << 300 << 306 << true << true;
    QTest::newRow("window one pixel right") << int(maWindow) << 301 << 306 << false << true;
    QTest::newRow("window below") << int(maWindow) << 10 << 307 << true << false;
    QTest::newRow("navigation bar high") << int(maMenuBar) << 900 << 0 << true << true;
    QTest::newRow("navigation bar low") << int(maMenuBar) << 0 << 500 << true << false;
    QTest::newRow("input group left") << int(maGroupBoxUp) << 116 << 900 << true << true;
    QTest::newRow("input group right") << int(maGroupBoxUp) << 117 << 0 << false << true;
    QTest::newRow("fertilizer group left") << int(maGroupBoxDown) << 0 << 0 << true << false;
    QTest::newRow("macro grid label column") << int(maTableUp) << 98 << 50 << true << true;
    QTest::newRow("macro grid values") << int(maTableUp) << 99 << 50 << false << true;
    QTest::newRow("fertilizer list ticks") << int(maTableDown) << 20 << 5 << true << false;
    QTest::newRow("sums grid") << int(maRightUp) << 0 << 999 << false << true;
    QTest::newRow("chart") << int(maRightDown) << 0 << 0 << false << false;
}

void TestMainFrame::mascotLooksAtTheMouse()
{
    QFETCH(int, area);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, left);
    QFETCH(bool, up);
    const TMascotLook look = MascotLookFor(TMascotArea(area), x, y);
    QCOMPARE(look.Left, left);
    QCOMPARE(look.Up, up);
}

void TestMainFrame::exactlyOnePictureShows()
{
    QWidget panel;
    TMascot mascot(&panel, QPoint(100, 136));
    panel.show();
    for (const bool left : {true, false})
        for (const bool up : {true, false}) {
            mascot.PlaceMascot(left, up);
            int shown = 0;
            for (QLabel *label : panel.findChildren<QLabel *>())
                shown += label->isVisible();
            QCOMPARE(shown, 1);
            QVERIFY(mascot.Picture(left, up)->isVisible());
            QCOMPARE(mascot.Shown()->objectName(),
                     QStringLiteral("tomato_%1%2").arg(left ? 'l' : 'r').arg(up ? 'u' : 'd'));
            QCOMPARE(mascot.Shown()->pos(), QPoint(100, 136));
        }
}

void TestMainFrame::stillMascotIgnoresTheMouse()
{
    QWidget panel;
    panel.resize(400, 400);
    TMascot mascot(&panel, QPoint(100, 136));
    mascot.Watch(&panel, maRightDown);
    panel.show();
    mascot.SetFollowing(false);
    QTest::mouseMove(&panel, QPoint(50, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), QPointF(50, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &move);
    QCOMPARE(mascot.Shown()->objectName(), QStringLiteral("tomato_ru"));
    mascot.SetFollowing(true);
    QCoreApplication::sendEvent(&panel, &move);
    QCOMPARE(mascot.Shown()->objectName(), QStringLiteral("tomato_rd"));
}

void TestMainFrame::mouseOverAGridTurnsTheMascot()
{
    QWidget window;
    window.resize(600, 400);
    QTableWidget grid(3, 3, &window);
    grid.setGeometry(50, 50, 300, 100);
    TMascot mascot(&window, QPoint(10, 10));
    mascot.Watch(&grid, maTableUp);
    window.show();
    // Positions are taken inside the grid itself, not its viewport.
    const QPoint inViewport = grid.viewport()->mapFrom(&grid, QPoint(20, 60));
    QMouseEvent move(QEvent::MouseMove, inViewport, grid.viewport()->mapToGlobal(inViewport),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.viewport(), &move);
    QCOMPARE(mascot.Shown()->objectName(), QStringLiteral("tomato_lu"));
    const QPoint right = grid.viewport()->mapFrom(&grid, QPoint(150, 60));
    QMouseEvent moveRight(QEvent::MouseMove, right, grid.viewport()->mapToGlobal(right),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.viewport(), &moveRight);
    QCOMPARE(mascot.Shown()->objectName(), QStringLiteral("tomato_ru"));
}

void TestMainFrame::navigationBarTextsAndGroups()
{
    TNavigationBar bar;
    const int data = bar.AddGroup(QStringLiteral("hData"), QStringLiteral(" Данные"), QIcon());
    int clicks = 0;
    bar.AddButton(data, QStringLiteral("bHoz"), QStringLiteral("Организация"), QIcon(), [&clicks] { ++clicks; });
    bar.AddButton(data, QStringLiteral("bSuppl"), QStringLiteral("Снабжение"), QIcon(), {}, false);
    bar.AddButton(data, QStringLiteral("bTables"), QStringLiteral("Уровни"), QIcon(), {});
    bar.show();
    QCOMPARE(ComponentKindOf(&bar), ckNavigationBar);
    QCOMPARE(bar.ButtonCount(data), 3); // the hidden button keeps its index
    TranslateComponent(&bar, [](const QString &key, const QString &current) {
        if (key == QLatin1String("MenuBar.Header.0"))
            return QStringLiteral(" Data");
        if (key == QLatin1String("MenuBar.Header.0.Button.2"))
            return QStringLiteral("Levels");
        return current;
    });
    QCOMPARE(bar.HeaderCaption(0), QStringLiteral(" Data"));
    QCOMPARE(bar.ButtonCaption(0, 2), QStringLiteral("Levels"));
    QCOMPARE(bar.ButtonCaption(0, 0), QStringLiteral("Организация"));
    bar.Button(0, 0)->click();
    QCOMPARE(clicks, 1);
    QSignalSpy toggled(&bar, &TNavigationBar::GroupToggled);
    bar.Header(0)->click();
    QVERIFY(!bar.GroupOpen(0));
    QVERIFY(!bar.Button(0, 0)->isVisible());
    QCOMPARE(toggled.size(), 1);
    QCOMPARE(toggled.first().value(1).toBool(), false);
}

QTEST_MAIN(TestMainFrame)
#include "TestMainFrame.moc"
