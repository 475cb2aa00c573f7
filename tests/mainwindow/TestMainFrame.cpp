/*
 * Tests the mascot that turns toward the mouse and the grouped navigation bar. MascotLookAt is a
 * plain function that maps a mouse point and the mascot's rectangle to a left/right and up/down
 * TMascotLook. TMascot holds one QLabel per direction, named tomato_ plus l or r and u or d, at
 * its fixed position, and shows one of them at a time. Watch makes it follow mouse moves over a
 * widget, and SetFollowing turns that off and on. The navigation bar test builds a group with
 * three buttons, translates captions by key, and checks button clicks and the opening and closing
 * of the group.
 */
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
    // The mascot at (100, 136), 32 pixels square: its middle is (115, 151).
    QTest::addColumn<QPoint>("mouse");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("up");
    QTest::newRow("far left, above") << QPoint(0, 0) << true << true;
    QTest::newRow("far left, below") << QPoint(0, 700) << true << false;
    QTest::newRow("far right, above") << QPoint(1000, 0) << false << true;
    QTest::newRow("far right, below") << QPoint(1000, 700) << false << false;
    QTest::newRow("one pixel left of the middle, level") << QPoint(114, 151) << true << true;
    QTest::newRow("the middle") << QPoint(115, 151) << false << true;
    QTest::newRow("one pixel below the middle") << QPoint(115, 152) << false << false;
    QTest::newRow("on the mascot's left half, low") << QPoint(101, 167) << true << false;
}

void TestMainFrame::mascotLooksAtTheMouse()
{
    QFETCH(QPoint, mouse);
    QFETCH(bool, left);
    QFETCH(bool, up);
    // The rectangle is the same 32-pixel square at (100, 136) that the data comment describes.
    const TMascotLook look = MascotLookAt(mouse, QRect(100, 136, 32, 32));
    QCOMPARE(look.Left, left);
    QCOMPARE(look.Up, up);
}

void TestMainFrame::exactlyOnePictureShows()
{
    QWidget panel;
    TMascot mascot(&panel, QPoint(100, 136));
    panel.show();
    // All four directions are tried in turn; each must show exactly one of the panel's labels, the
    // one Picture returns for it, at the mascot's own position.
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
    mascot.Watch(&panel);
    panel.show();
    // Before any move the mascot shows tomato_ru. With following off, a move to (50, 300), left of
    // and below the mascot, must leave that picture.
    mascot.SetFollowing(false);
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 300), panel.mapToGlobal(QPointF(50, 300)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &move);
    QCOMPARE(mascot.Shown()->objectName(), QStringLiteral("tomato_ru"));
    mascot.SetFollowing(true);
    // The same event sent again after SetFollowing(true) turns the mascot to left and down.
    QCoreApplication::sendEvent(&panel, &move);
    QCOMPARE(mascot.Shown()->objectName(), QStringLiteral("tomato_ld"));
}

void TestMainFrame::mouseOverAGridTurnsTheMascot()
{
    // The mascot in the middle of a window, a grid around it: the grid's cells are watched and
    // the mascot looks from where it stands, wherever the window is on the screen.
    QWidget window;
    // The window sits at (200, 150) on the screen, so global and window coordinates differ. The
    // expected pictures hold only if the mascot compares points in its own window.
    window.setGeometry(200, 150, 600, 400);
    QTableWidget grid(3, 3, &window);
    grid.setGeometry(50, 50, 300, 100);
    TMascot mascot(&window, QPoint(150, 80));
    mascot.Watch(&grid);
    window.show();
    // Each point is given in grid coordinates, mapped into the viewport where a table widget
    // receives mouse moves, and sent there as a move event.
    const auto moveTo = [&grid](const QPoint &inGrid) {
        const QPoint inViewport = grid.viewport()->mapFrom(&grid, inGrid);
        QMouseEvent move(QEvent::MouseMove, inViewport, grid.viewport()->mapToGlobal(inViewport),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid.viewport(), &move);
    };
    // The grid point (20, 60) is (70, 110) in the window, left of and below the mascot at (150,
    // 80). The later points (300, 60) and (300, 140) are right of it, above and below.
    moveTo(QPoint(20, 60)); // left of the mascot and below it
    QCOMPARE(mascot.Shown()->objectName(), QStringLiteral("tomato_ld"));
    moveTo(QPoint(250, 10)); // right and above
    QCOMPARE(mascot.Shown()->objectName(), QStringLiteral("tomato_ru"));
    moveTo(QPoint(250, 90)); // right and below
    QCOMPARE(mascot.Shown()->objectName(), QStringLiteral("tomato_rd"));
}

void TestMainFrame::navigationBarTextsAndGroups()
{
    TNavigationBar bar;
    // AddGroup returns the group's index, and AddButton takes that index. The header and button
    // calls below use 0, which is the index of this first group.
    const int data = bar.AddGroup(QStringLiteral("hData"), QStringLiteral(" Данные"), QIcon());
    int clicks = 0;
    bar.AddButton(data, QStringLiteral("bHoz"), QStringLiteral("Организация"), QIcon(), [&clicks] { ++clicks; });
    // The trailing false leaves "Снабжение" hidden. ButtonCount still counts it, so "Уровни" stays
    // at index 2.
    bar.AddButton(data, QStringLiteral("bSuppl"), QStringLiteral("Снабжение"), QIcon(), {}, false);
    bar.AddButton(data, QStringLiteral("bTables"), QStringLiteral("Уровни"), QIcon(), {});
    bar.show();
    QCOMPARE(ComponentKindOf(&bar), ckNavigationBar);
    QCOMPARE(bar.ButtonCount(data), 3); // the hidden button keeps its index
    // The callback gets a key per caption, "MenuBar.Header.<group>" for headers and
    // "...Button.<index>" for buttons, and returns the new text. Returning the current text leaves
    // a caption as it was.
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
    // Clicking the header closes an open group: its buttons hide, and GroupToggled is emitted once
    // with false as its second argument.
    bar.Header(0)->click();
    QVERIFY(!bar.GroupOpen(0));
    QVERIFY(!bar.Button(0, 0)->isVisible());
    QCOMPARE(toggled.size(), 1);
    QCOMPARE(toggled.first().value(1).toBool(), false);
}

QTEST_MAIN(TestMainFrame)
#include "TestMainFrame.moc"
