#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include "app/Startup.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "mainwindow/MainForm.h"
#include "refdata/TablesForm.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempProgramFolder.h"

// The windows on a small screen: every command the grower can press is on the screen, or brought
// there by scrolling, whole, with its caption whole. Run once per work area (ctest starts it on a
// screen of 1024 x 738, a 1024 x 768 display less its panel, and of 853 x 683, a 1280 x 1024
// display at 150 %).
class TestWindowsFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void commandsCanBeReached_data();
    void commandsCanBeReached();
};

namespace {

QString NameOf(const QWidget *w)
{
    const QString name = w->objectName();
    if (!name.isEmpty())
        return name;
    return QLatin1String(w->metaObject()->className()) + QLatin1Char('/')
           + (w->parentWidget() ? NameOf(w->parentWidget()) : QString());
}

// The area `rect` (in `from`'s coordinates) can be seen whole: inside every widget it lies in,
// where a scroll area can bring it into its view, and finally inside the work area.
QString Unreachable(const QWidget *from, QRect rect, const QRect &workArea)
{
    const QWidget *w = from;
    while (!w->isWindow()) {
        const QWidget *parent = w->parentWidget();
        rect.translate(w->pos());
        auto *scroll = parent->parentWidget()
                           ? qobject_cast<const QScrollArea *>(parent->parentWidget())
                           : nullptr;
        if (scroll && scroll->viewport() == parent) {
            // The scrolled panel: the area must be on it, fit in the view and be reachable.
            rect.translate(-scroll->widget()->pos());
            if (!QRect(QPoint(0, 0), scroll->widget()->size()).contains(rect))
                return QStringLiteral("lies beyond the panel of ") + NameOf(scroll);
            const QSize view = parent->size();
            if (rect.width() > view.width() || rect.height() > view.height())
                return QStringLiteral("is larger than the view of ") + NameOf(scroll);
            if (scroll->widget()->width() > view.width()
                && !scroll->horizontalScrollBar()->isVisible())
                return QStringLiteral("needs a horizontal scroll bar in ") + NameOf(scroll);
            if (scroll->widget()->height() > view.height()
                && !scroll->verticalScrollBar()->isVisible())
                return QStringLiteral("needs a vertical scroll bar in ") + NameOf(scroll);
            // From here on, what must be seen is the view itself.
            rect = parent->rect();
            w = parent;
            continue;
        }
        if (!parent->rect().contains(rect))
            return QStringLiteral("is cut by ") + NameOf(parent);
        w = parent;
    }
    const QRect global(w->mapToGlobal(rect.topLeft()), rect.size());
    if (!workArea.contains(global))
        return QStringLiteral("lies outside the work area");
    return QString();
}

// Every enabled button of the window: reachable whole, its caption whole.
QStringList Problems(QWidget *window)
{
    QApplication::processEvents();
    const QRect workArea = window->screen()->availableGeometry();
    QStringList problems;
    if (!workArea.contains(window->frameGeometry()))
        problems << NameOf(window) + QStringLiteral(" lies outside the work area (%1,%2 %3x%4)")
                                         .arg(window->frameGeometry().x())
                                         .arg(window->frameGeometry().y())
                                         .arg(window->frameGeometry().width())
                                         .arg(window->frameGeometry().height());
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->window() != window || !button->isVisible() || !button->isEnabled())
            continue;
        const QString where = Unreachable(button, button->rect(), workArea);
        if (!where.isEmpty())
            problems << NameOf(button) + QLatin1Char(' ') + where;
        if (!button->text().isEmpty() && button->sizeHint().width() > button->width())
            problems << NameOf(button) + QStringLiteral(" cuts its caption \"") + button->text()
                            + QStringLiteral("\"");
    }
    return problems;
}

// Each page of a tab widget in turn, for the buttons each page holds.
QStringList PageProblems(QWidget *window)
{
    QStringList problems;
    auto *tabs = window->findChild<QTabWidget *>();
    if (!tabs)
        return Problems(window);
    const int shown = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i))
            continue;
        tabs->setCurrentIndex(i);
        problems << Problems(window);
    }
    tabs->setCurrentIndex(shown);
    return problems;
}

void Tick(int rows)
{
    for (int r = 1; r <= rows && r <= MainFrm->gb3_Grid->Rows(); ++r)
        MainFrm->gb3_Grid->SetChecked(1, r, true);
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("12"));
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 7, 1, QStringLiteral("6"));
}

} // namespace

void TestWindowsFit::initTestCase()
{
    qInfo("work area %dx%d", QGuiApplication::primaryScreen()->availableGeometry().width(),
          QGuiApplication::primaryScreen()->availableGeometry().height());
}

void TestWindowsFit::cleanup()
{
    DestroyForms();
}

void TestWindowsFit::commandsCanBeReached_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("window");
    for (const char *language : {"Russian.lng", "English.lng"})
        for (const char *window : {"MainFrm", "DetailsFrm", "HozFrm", "TablesFrm edit",
                                   "TablesFrm pick", "ParamsFrm", "ArchFrm"})
            QTest::addRow("%s %s", language, window) << language << window;
}

void TestWindowsFit::commandsCanBeReached()
{
    QFETCH(QString, language);
    QFETCH(QString, window);
    TempProgramFolder folder;
    InstallShippedLanguages(folder.path(), language);
    ModalAnswers answers;
    CreateForms();
    QVERIFY(LoadLanguage());
    MainFrm->InitProgram();
    MainFrm->show();
    QVERIFY(MainFrm->DatabaseConnected());

    QStringList problems;
    bool opened = window == QLatin1String("MainFrm");
    if (opened)
        problems = Problems(MainFrm);
    const QString name = window.section(QLatin1Char(' '), 0, 0);
    answers.respond = [&](QDialog &dialog) {
        if (dialog.objectName() != name)
            return 1;
        opened = true;
        dialog.show();
        problems = PageProblems(&dialog);
        dialog.hide();
        return 2;
    };
    if (window == QLatin1String("DetailsFrm")) {
        Tick(5);
        MainFrm->OnButRun();
    } else if (window == QLatin1String("HozFrm")) {
        MainFrm->OnClickMenuHoz();
    } else if (window == QLatin1String("TablesFrm edit")) {
        MainFrm->OnClickMenuTables();
    } else if (window == QLatin1String("TablesFrm pick")) {
        MainFrm->bload_levelClick();
    } else if (window == QLatin1String("ParamsFrm")) {
        MainFrm->OnClickMenuParams();
    } else if (window == QLatin1String("ArchFrm")) {
        MainFrm->OnClickMenuArch();
    }
    QVERIFY2(opened, qPrintable(window));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestWindowsFit)
#include "TestWindowsFit.moc"
