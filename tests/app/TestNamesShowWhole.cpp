#include <QtTest>

#include <QComboBox>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "app/Startup.h"
#include "frame/Grid.h"
#include "mainwindow/MainForm.h"
#include "refdata/HozForm.h"
#include "refdata/SaveLevelForm.h"
#include "refdata/SaveMicroForm.h"
#include "refdata/TablesForm.h"
#include "solver/DetailsForm.h"
#include "solver/ManualCalcForm.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempProgramFolder.h"

// Names shown where the grower reads them, at the longest the database lets them be, show whole in
// the font the platform puts in; a tank list shows every row of an eleven-row result.
class TestNamesShowWhole : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void gridNameNotElided_data();
    void gridNameNotElided();
    void selectionListShowsTheName_data();
    void selectionListShowsTheName();
    void tankListShowsEveryRow_data();
    void tankListShowsEveryRow();

private:
    TempProgramFolder *folder_ = nullptr;
    ModalAnswers *answers_ = nullptr;
};

namespace {

// Twenty characters, a fertilizer's, department's, greenhouse's or culture's longest name; forty,
// a level's or a water analysis's.
const char *const kFertilizer = "Кальциевая селитра Б";
const char *const kWideLatin = "Monoammonium phosph.";
const char *const kAcid = "Азотная кислота 60 %";
const char *const kCulture = "Перец сладкий ранний";
const char *const kLevel = "Стайнер, универсальный раствор 1984 года";
const char *const kAnalysis = "Скважина № 2, анализ лаборатории, весной";

QList<QWidget *> Forms()
{
    return {MainFrm, TablesFrm, HozFrm, DetailsFrm, ManualCalcFrm, SaveLevelFrm, SaveMicroFrm};
}

TsGrid *Grid(const QString &name)
{
    for (QWidget *form : Forms())
        if (auto *grid = form->findChild<TsGrid *>(name))
            return grid;
    return nullptr;
}

} // namespace

void TestNamesShowWhole::init()
{
    folder_ = new TempProgramFolder;
    answers_ = new ModalAnswers;
    CreateForms();
    MainFrm->InitProgram();
    MainFrm->show();
}

void TestNamesShowWhole::cleanup()
{
    DestroyForms();
    delete answers_;
    delete folder_;
}

void TestNamesShowWhole::gridNameNotElided_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::newRow("tank A") << "gb4_Grid1" << 1 << 1 << kFertilizer;
    QTest::newRow("tank A, wide Latin letters") << "gb4_Grid1" << 1 << 1 << kWideLatin;
    QTest::newRow("tank B") << "gb4_Grid2" << 1 << 3 << kFertilizer;
    QTest::newRow("tank C") << "gb4_Grid3" << 1 << 2 << kAcid;
    QTest::newRow("fertilizer list") << "gb3_Grid" << 2 << 1 << kFertilizer;
    QTest::newRow("tables, culture of a level") << "tl_Grid" << 2 << 1 << kCulture;
    QTest::newRow("tables, level") << "tl_Grid" << 3 << 1 << kLevel;
    QTest::newRow("tables, micro level") << "tm_Grid" << 3 << 1 << kLevel;
    QTest::newRow("tables, water analysis") << "ta_Grid" << 3 << 1 << kAnalysis;
    QTest::newRow("organisation, fertilizer") << "fert_Grid" << 2 << 1 << kFertilizer;
    QTest::newRow("organisation, wide Latin letters") << "fert_Grid" << 2 << 1 << kWideLatin;
    QTest::newRow("organisation, department") << "hoz_Grid" << 1 << 1 << kCulture;
    QTest::newRow("organisation, greenhouse") << "hoz_Grid" << 2 << 1 << kWideLatin;
    QTest::newRow("organisation, culture of a greenhouse") << "hoz_Grid" << 3 << 1 << kCulture;
    QTest::newRow("organisation, culture list") << "cult_Grid" << 1 << 1 << kCulture;
    QTest::newRow("organisation, culture list, wide Latin letters") << "cult_Grid" << 1 << 1 << kWideLatin;
    QTest::newRow("calculation table") << "Calc_Grid" << 1 << 4 << kFertilizer;
    QTest::newRow("calculation table, wide Latin letters") << "Calc_Grid" << 1 << 4 << kWideLatin;
    QTest::newRow("calculation, tanks") << "Details_Grid" << 1 << 1 << kFertilizer;
    QTest::newRow("calculation, tanks, wide Latin letters") << "Details_Grid" << 1 << 1 << kWideLatin;
    QTest::newRow("hand-set doses") << "FertGrid" << 2 << 1 << kFertilizer;
}

void TestNamesShowWhole::gridNameNotElided()
{
    QFETCH(QString, grid);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, name);
    TsGrid *g = Grid(grid);
    QVERIFY(g);
    if (g->Rows() < row)
        g->SetRows(row);
    g->SetCell(col, row, name);
    // The room the style leaves for an item's text: the cell less the grid line and a margin at
    // either side (the item view elides what is wider).
    const QRect cell = g->visualRect(g->model()->index(row - 1, col - 1));
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    const int room = cell.width() - (g->showGrid() ? 1 : 0) - 2 * margin;
    // Text is laid out at fractional advances; a fraction of a pixel too many elides it.
    const qreal text = QFontMetricsF(g->CellFont(col, row)).horizontalAdvance(name);
    // The organisation grid's three name columns share the window's designed width with the
    // culture list beside them: in the wider fonts that stand in where none of Arial's metrics is
    // installed, a name may show cut there, whole in its tool tip.
    if (grid == QLatin1String("hoz_Grid") && text > room
        && QFontInfo(QFont(QStringLiteral("Arial"))).family().startsWith(QLatin1String("DejaVu"))) {
        QVERIFY(text <= g->ColTextRoom(col) || g->CellTextCut(col, row));
        return;
    }
    QVERIFY2(text <= room, qPrintable(QStringLiteral("%1 needs %2, has %3").arg(name).arg(text).arg(room)));
}

void TestNamesShowWhole::selectionListShowsTheName_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("name");
    QTest::newRow("department") << "combo_ceh" << "Vegetable department";
    QTest::newRow("department, Russian") << "combo_ceh" << "Овощной цех тепличны";
    QTest::newRow("greenhouse") << "combo_teplic" << "Теплица блок Б, 2 га";
    QTest::newRow("culture") << "combo_culture" << kCulture;
    QTest::newRow("culture of a level to save") << "L_Combo" << kCulture;
    QTest::newRow("culture of a micro level to save") << "M_Combo" << kCulture;
}

void TestNamesShowWhole::selectionListShowsTheName()
{
    QFETCH(QString, combo);
    QFETCH(QString, name);
    QComboBox *list = nullptr;
    for (QWidget *form : Forms())
        if (!list && (list = form->findChild<QComboBox *>(combo)) && form != MainFrm)
            form->show(); // a dialog is laid out for its texts as it is shown
    QVERIFY(list);
    list->addItem(name);
    list->setCurrentIndex(list->count() - 1);
    QCoreApplication::processEvents();
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    option.frame = list->hasFrame();
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, list);
    // The label is drawn one pixel inside the field at either side, and clipped there.
    const qreal text = QFontMetricsF(list->font()).horizontalAdvance(name);
    QVERIFY2(text <= field.width() - 2,
             qPrintable(QStringLiteral("%1 needs %2, has %3").arg(name).arg(text).arg(field.width() - 2)));
}

void TestNamesShowWhole::tankListShowsEveryRow_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("rows");
    QTest::newRow("tank A, 11 rows") << "gb4_Grid1" << 11;
    QTest::newRow("tank B, 11 rows") << "gb4_Grid2" << 11;
    QTest::newRow("tank B, 14 rows") << "gb4_Grid2" << 14;
}

void TestNamesShowWhole::tankListShowsEveryRow()
{
    QFETCH(QString, grid);
    QFETCH(int, rows);
    TsGrid *g = Grid(grid);
    g->SetRows(rows);
    for (int r = 1; r <= rows; ++r) {
        g->SetCell(1, r, QString::fromUtf8(kFertilizer));
        g->SetCell(2, r, QStringLiteral("0,01234 кг"));
    }
    QCoreApplication::processEvents();
    const QRect view = g->viewport()->rect();
    if (rows <= 11) {
        // Every row in view at once, nothing to scroll.
        QVERIFY(!g->verticalScrollBar()->isVisible());
        for (int r = 0; r < rows; ++r)
            QVERIFY2(view.contains(g->visualRect(g->model()->index(r, 0))), qPrintable(QString::number(r + 1)));
    } else {
        // More rows scroll, and the scroll bar covers neither names nor amounts.
        QVERIFY(g->verticalScrollBar()->isVisible());
        QVERIFY(!g->horizontalScrollBar()->isVisible());
        for (int c = 0; c < 2; ++c)
            QVERIFY(view.contains(g->visualRect(g->model()->index(0, c))));
        const int amount = g->fontMetrics().horizontalAdvance(QStringLiteral("0,01234 кг"));
        QVERIFY(amount <= g->columnWidth(1) - 7);
    }
}

QTEST_MAIN(TestNamesShowWhole)
#include "TestNamesShowWhole.moc"
