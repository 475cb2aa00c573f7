#include <QtTest>

#include <QPushButton>

#include "frame/ErrorReport.h"
#include "platform/AppError.h"
#include "tests/support/ModalAnswers.h"

class TestErrorReport : public QObject
{
    Q_OBJECT
private slots:
    void failingHandlerIsReportedAndTheProgramGoesOn();
    void runReportedTellsFailure();
    void errorNamingAMessageShowsItsText();
};

void TestErrorReport::failingHandlerIsReportedAndTheProgramGoesOn()
{
    ModalAnswers answers;
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        if (clicks == 1)
            throw AppError(QStringLiteral("Не удалось записать файл"));
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].objectName, QStringLiteral("ErrorReport"));
    QCOMPARE(answers.shown[0].title, QStringLiteral("Hortena"));
    QCOMPARE(answers.shown[0].text, QStringLiteral("Не удалось записать файл"));

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QCOMPARE(answers.shown.size(), 1);
}

void TestErrorReport::runReportedTellsFailure()
{
    ModalAnswers answers;
    QVERIFY(RunReported([] {}));
    QVERIFY(!RunReported([] { throw std::runtime_error("disk full"); }));
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].text, QStringLiteral("disk full"));
}

void TestErrorReport::errorNamingAMessageShowsItsText()
{
    ModalAnswers answers;
    QVERIFY(!RunReported([] {
        throw MessageError(QStringLiteral("CalcNameTaken"),
                           QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint"));
    }));
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].title, QStringLiteral("Hortena"));
    // The grower reads the program's words, in lines, not the engine's.
    QCOMPARE(answers.shown[0].text,
             QStringLiteral("Расчет с таким названием только что сохранен на другом рабочем месте.\n"
                            "Сохраните расчет еще раз, чтобы перезаписать его, или задайте другое "
                            "название."));
}

int main(int argc, char **argv)
{
    HortenaApplication app(argc, argv);
    TestErrorReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestErrorReport.moc"
