/*
 * Checks that a failure thrown while a command runs reaches the grower as exactly one message box,
 * and that the program goes on afterwards. It covers a throw from a button's click handler and
 * from RunReported, which returns false when its callable throws and true when it returns. Errors
 * that name a message key show that message's text, caption and picture range, in the built-in
 * texts or in a loaded language file. This holds whether or not the program's message box existed
 * before the error. cleanup deletes the box and re-enumerates an empty folder, so each test
 * function begins from the same state.
 */
#include <QtTest>

#include <QPushButton>

#include "frame/ErrorReport.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "platform/AppError.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/ModalAnswers.h"

// QtTest runs these private slots in declaration order and calls cleanup after each one, including
// after each data row of a data-driven slot.
class TestErrorReport : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void failingHandlerIsReportedAndTheProgramGoesOn();
    void runReportedTellsFailure();
    void errorNamingAMessageShowsItsText();
    void errorIsToldInTheProgramsBox_data();
    void errorIsToldInTheProgramsBox();

private:
    // A QTemporaryDir starts empty, so enumerating it finds no language files and leaves nothing
    // to choose.
    QTemporaryDir noLanguages_;
};

void TestErrorReport::cleanup()
{
    // Deleting the box and setting the pointer to null lets a later row with windows false start,
    // as the program does, without a box.
    delete MessageFrm;
    MessageFrm = nullptr;
    EnumLanguages(noLanguages_.path()); // the built-in texts again
}

void TestErrorReport::failingHandlerIsReportedAndTheProgramGoesOn()
{
    // The box raised during the click is read back afterwards from answers.shown.
    ModalAnswers answers;
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        // Only the first click throws. The second click shows that the program carried on: the
        // handler runs again (clicks becomes 2) and no second box is added.
        if (clicks == 1)
            throw AppError(QStringLiteral("Не удалось записать файл"));
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].objectName, QStringLiteral("MessageFrm"));
    QCOMPARE(answers.shown[0].title, QStringLiteral("Ошибка"));
    QCOMPARE(answers.shown[0].text, QStringLiteral("Не удалось записать файл"));

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QCOMPARE(answers.shown.size(), 1);
}

void TestErrorReport::runReportedTellsFailure()
{
    ModalAnswers answers;
    // An empty callable gives true and shows nothing. A std::runtime_error gives false, and its
    // what() text becomes the box's text.
    QVERIFY(RunReported([] {}));
    QVERIFY(!RunReported([] { throw std::runtime_error("disk full"); }));
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].text, QStringLiteral("disk full"));
}

void TestErrorReport::errorNamingAMessageShowsItsText()
{
    ModalAnswers answers;
    QVERIFY(!RunReported([] {
        // The first argument is the message key and the second the technical cause. The expected
        // text below holds none of the cause: only the key's message is shown, split into lines.
        throw MessageError(QStringLiteral("CalcNameTaken"),
                           QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint"));
    }));
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].title, QStringLiteral("Ошибка"));
    // The grower reads the program's words, in lines, not the engine's.
    QCOMPARE(answers.shown[0].text,
             QStringLiteral("Расчет с таким названием только что сохранен на другом рабочем месте.\n"
                            "Сохраните расчет еще раз, чтобы перезаписать его, или задайте другое "
                            "название."));
}

void TestErrorReport::errorIsToldInTheProgramsBox_data()
{
    QTest::addColumn<QString>("language"); // the chosen file; empty: the built-in texts
    QTest::addColumn<bool>("windows");     // the program's message box exists already
    QTest::addColumn<QString>("key");      // the message the error names; empty: the engine's words
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("firstPicture");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QString>("text");

    // These are the same strings the test body throws, so each row's expected text can be built
    // from them.
    const QString engine = QStringLiteral("I/O error during \"write\" operation for file");
    const QString file = QStringLiteral(" /farm/config.ini");
    QTest::newRow("engine's error") << QString() << true << QString() << "Ошибка" << 7 << 3 << engine;
    QTest::newRow("engine's error, English") << "English.lng" << true << QString() << "Error" << 7
                                             << 3 << engine;
    QTest::newRow("engine's error before the windows")
        << QString() << false << QString() << "Ошибка" << 7 << 3 << engine;
    // The file name given as the third MessageError argument is appended after the message's
    // "Файл:" / "File:" line. It starts with a space, exactly as the body passes it.
    QTest::newRow("file not written")
        << QString() << true << "FileNotWritten" << "Ошибка" << 7 << 3
        << "Изменения не сохранены: диск заполнен или запись в папку запрещена.\nФайл:" + file;
    QTest::newRow("file not written, English")
        << "English.lng" << true << "FileNotWritten" << "Error" << 7 << 3
        << "The changes were not saved: the disk is full or writing to the folder is not "
           "allowed.\nFile:" + file;
    // Rows naming NoDataBase expect a warning caption and a single picture (firstPicture 6, one
    // picture), while error rows accept any of 7, 8 or 9.
    QTest::newRow("no database") << QString() << true << "NoDataBase" << "Предупреждение" << 6 << 1
                                 << "База данных не подключена";
    QTest::newRow("no database, English") << "English.lng" << true << "NoDataBase" << "Warning" << 6
                                          << 1 << "The database is not connected";
    QTest::newRow("no database before the windows, English")
        << "English.lng" << false << "NoDataBase" << "Warning" << 6 << 1
        << "The database is not connected";
}

// Whatever ends a command, the grower is told in the program's message box: the caption and
// picture of the message's kind, the text in the language chosen.
void TestErrorReport::errorIsToldInTheProgramsBox()
{
    QFETCH(QString, language);
    QFETCH(bool, windows);
    QFETCH(QString, key);
    QFETCH(int, firstPicture);
    QFETCH(int, pictures);

    QTemporaryDir program;
    // An empty language keeps the built-in texts left by cleanup. Otherwise the shipped file is
    // installed into a fresh folder, and that folder is enumerated and loaded before anything is
    // thrown.
    if (!language.isEmpty()) {
        InstallShippedLanguages(program.path(), language);
        EnumLanguages(program.path());
        QVERIFY(LoadLanguage());
    }
    // With windows false, nothing has made the box before the throw. The expected objectName below
    // is still MessageFrm, so the report must create that box itself.
    if (windows)
        MessageFrm = new TMessageFrm;
    ModalAnswers answers;
    QVERIFY(!RunReported([&] {
        if (key.isEmpty())
            throw AppError(QStringLiteral("I/O error during \"write\" operation for file"));
        // The file a message names follows it, as the settings file's name does.
        throw MessageError(key, QStringLiteral("the technical cause"),
                           key == QLatin1String("FileNotWritten") ? QStringLiteral(" /farm/config.ini")
                                                                  : QString());
    }));
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].objectName, QStringLiteral("MessageFrm"));
    QTEST(answers.shown[0].title, "caption");
    QTEST(answers.shown[0].text, "text");
    // The picture is checked only against the half-open range [firstPicture, firstPicture +
    // pictures), for example 7 to 9 for errors. On failure the picture actually shown is printed.
    QVERIFY2(answers.shown[0].picture >= firstPicture
                 && answers.shown[0].picture < firstPicture + pictures,
             qPrintable(QString::number(answers.shown[0].picture)));
}

int main(int argc, char **argv)
{
    // The program's own application object is built in place of the one QTEST_MAIN would make,
    // before the test object, so the reporting code runs under it.
    HortenaApplication app(argc, argv);
    TestErrorReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestErrorReport.moc"
