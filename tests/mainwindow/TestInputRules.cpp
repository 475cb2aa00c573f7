/*
 * Checks the InputRules functions with table-driven QtTest cases and no window. The cases cover
 * ion sums and the balance verdict over the eight macro targets, and the amount still to add above
 * the water. They also cover whether two texts hold different values, acceptance and display of a
 * typed amount, the tank C amount text, and the chart's bars and percentage marks. Inputs are
 * strings with comma decimals, and each result is compared with its expected column through QTEST.
 */
#include <QtTest>

#include "mainwindow/InputRules.h"

using namespace InputRules;

// The input rules of the main window, without the window.
class TestInputRules : public QObject
{
    Q_OBJECT
private slots:
    void ionSumsAndBalance_data();
    void ionSumsAndBalance();
    void toAdd_data();
    void toAdd();
    void valueDiffers_data();
    void valueDiffers();
    void typedValue_data();
    void typedValue();
    void tankCAmount_data();
    void tankCAmount();
    void chartBarsAndMarks();
};

void TestInputRules::ionSumsAndBalance_data()
{
    QTest::addColumn<QStringList>("targets"); // HCO3 NO3 P S NH4 K Ca Mg
    QTest::addColumn<double>("anion");
    QTest::addColumn<double>("cation");
    QTest::addColumn<bool>("balanced");
    // Only anions here: 10 + 1 + 2×1,5 = 14, with S counting twice.
    QTest::newRow("anions only") << QStringList{"", "10", "1", "1,5", "", "", "", ""} << 14.0 << 0.0
                                 << false;
    // S, Ca and Mg count twice: 12 + 1,5 + 2×1,5 = 16,5 anions against 1 + 6 + 2×4 + 2×1,5 = 18
    // cations, a difference of 1,5.
    QTest::newRow("difference 1,5")
        << QStringList{"", "12", "1,5", "1,5", "1", "6", "4", "1,5"} << 16.5 << 18.0 << false;
    QTest::newRow("difference exactly 0,5")
        << QStringList{"", "12", "1,5", "1,5", "1", "6", "4", "1"} << 16.5 << 17.0 << true;
    // In binary 1,1 - (0,1 + 0,5) comes out a little above 0,5; as shown it is 0,5.
    QTest::newRow("binary rest above 0,5")
        << QStringList{"0,1", "0,5", "", "", "1,1", "", "", ""} << 0.6 << 1.1 << true;
    // 0,51 apart is unbalanced while exactly 0,5 is balanced, so the limit includes 0,5.
    QTest::newRow("0,51 apart") << QStringList{"", "1", "", "", "1,51", "", "", ""} << 1.0 << 1.51
                                << false;
    QTest::newRow("whole sums 1 apart") << QStringList{"", "3", "", "", "4", "", "", ""} << 3.0
                                        << 4.0 << false;
    // Texts that are not numbers, such as abc, - and ~, count as 0, and two zero sums are
    // balanced.
    QTest::newRow("texts add nothing") << QStringList{"abc", "", "-", "~", "", "", "", ""} << 0.0
                                       << 0.0 << true;
}

void TestInputRules::ionSumsAndBalance()
{
    QFETCH(QStringList, targets);
    const TIonSums sums = IonSums(targets);
    QTEST(sums.anion, "anion");
    QTEST(sums.cation, "cation");
    QTEST(IonBalanced(sums), "balanced");
}

void TestInputRules::toAdd_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("water");
    QTest::addColumn<QString>("toAdd");
    // The result is target minus water, floored at 0. It is 0 without a target, and the whole
    // target when there is no water.
    QTest::newRow("NO3 12 less water 2") << 1 << "12" << "2" << "10";
    QTest::newRow("water above target") << 1 << "1" << "2" << "0";
    QTest::newRow("no target") << 2 << "" << "2" << "0";
    QTest::newRow("no water") << 7 << "3" << "" << "3";
    QTest::newRow("equal") << 5 << "0,4" << "0,4" << "0";
    // HCO3 (element 0) ignores the target and works from the water against the setting 1.0 passed
    // in: 4,3 gives 3,3, 0,5 gives 0, and no water gives 0 even with a target of 7.
    QTest::newRow("HCO3 4,3 less 1") << 0 << "" << "4,3" << "3,3";
    QTest::newRow("HCO3 0,5 below the setting") << 0 << "" << "0,5" << "0";
    QTest::newRow("HCO3 without water") << 0 << "7" << "" << "0";
}

void TestInputRules::toAdd()
{
    QFETCH(int, element);
    QFETCH(QString, target);
    QFETCH(QString, water);
    QTEST(ToAddText(element, target, water, 1.0), "toAdd");
}

void TestInputRules::valueDiffers_data()
{
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<bool>("differs");
    // Texts are compared as values, so 2 and 2,0 are equal, but empty differs from 0, while two
    // empties do not differ.
    QTest::newRow("2 and 2,0") << "2" << "2,0" << false;
    QTest::newRow("2 and 3") << "2" << "3" << true;
    QTest::newRow("empty and 0") << "" << "0" << true;
    QTest::newRow("empty and empty") << "" << "" << false;
}

void TestInputRules::valueDiffers()
{
    QFETCH(QString, oldText);
    QFETCH(QString, newText);
    QTEST(ValueDiffers(oldText, newText), "differs");
}

void TestInputRules::typedValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown");
    // Empty is accepted as 0 and 1,50 is shown as 1,5. A trailing point, 0 and 10000 are refused,
    // and 9999,9 under the kMaxAmount limit is accepted.
    QTest::newRow("empty counts as 0") << "" << true << "0";
    QTest::newRow("1,50") << "1,50" << true << "1,5";
    QTest::newRow("point not yet turned") << "1." << false << "";
    QTest::newRow("0") << "0" << false << "";
    QTest::newRow("10000") << "10000" << false << "";
    QTest::newRow("9999,9") << "9999,9" << true << "9999,9";
}

void TestInputRules::typedValue()
{
    QFETCH(QString, typed);
    QString shown;
    // The flag is checked first; shown is only compared when accepted, since refused rows give no
    // text to check.
    QTEST(TypedValue(typed, kMaxAmount, shown), "accepted");
    QFETCH(bool, accepted);
    if (accepted)
        QTEST(shown, "shown");
}

void TestInputRules::tankCAmount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("amount");
    // Blanks around the number are ignored, 12,5 gives 12 and 0 to 100 pass. Values above 100,
    // negatives, letters, empty input and overlong numbers give an empty text.
    QTest::newRow("7") << "7" << "7 л";
    QTest::newRow("blanks around") << " 7 " << "7 л";
    QTest::newRow("12,5 л") << "12,5 л" << "12 л";
    QTest::newRow("0") << "0" << "0 л";
    QTest::newRow("100") << "100" << "100 л";
    QTest::newRow("150") << "150" << "";
    QTest::newRow("-1") << "-1" << "";
    QTest::newRow("letters") << "abc" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("too long a number") << "99999999999" << "";
}

void TestInputRules::tankCAmount()
{
    QFETCH(QString, typed);
    QTEST(TankCAmountText(typed, QStringLiteral("л")), "amount");
}

void TestInputRules::chartBarsAndMarks()
{
    // Micro: only Fe 2 and Mn 1.
    const QVector<TChartBar> micro = ChartBars(1, {"2", "1", "", "abc", "-3", "0"});
    // All six bars exist even for empty, non-numeric, negative and zero texts, which get the value
    // 0. The marks split 100 % over 2 + 1 = 3: 66,7 % and 33,3 %.
    QCOMPARE(micro.size(), 6);
    QCOMPARE(micro[0].label, QStringLiteral("Fe"));
    QCOMPARE(micro[0].color, 0x00FFFFu);
    QCOMPARE(micro[4].color, 0xFFFFFFu);
    QCOMPARE(micro[3].value, 0.0);
    QCOMPARE(micro[4].value, 0.0);
    QCOMPARE(ChartMarks(micro),
             (QStringList{"66,7 %", "33,3 %", "0 %", "0 %", "0 %", "0 %"}));

    // Mg's 4 out of 1 + 3 + 4 = 8 is marked 50 %.
    const QVector<TChartBar> macro = ChartBars(0, {"1", "3", "", "", "", "", "", "4"});
    QCOMPARE(macro.size(), 8);
    QCOMPARE(macro[0].label, QStringLiteral("HCO3"));
    QCOMPARE(macro[0].color, 0x4488FFu);
    QCOMPARE(macro[7].label, QStringLiteral("Mg"));
    QCOMPARE(ChartMarks(macro).at(7), QStringLiteral("50 %"));

    // Nothing above 0: no bars at all.
    QVERIFY(ChartBars(0, {"0", "", "", "", "", "", "", ""}).isEmpty());
    // Bars for zero or bad texts only appear while some value is above 0; an empty list also gives
    // none.
    QVERIFY(ChartBars(1, {}).isEmpty());
}

QTEST_MAIN(TestInputRules)
#include "TestInputRules.moc"
