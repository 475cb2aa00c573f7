/*
 * Tests how the program starts and ends: which forms are created and in what order, the warning
 * when the program folder cannot be found, the settings that InitProgram reads, how the main
 * window is fitted to a small work area, the settings written on closing, and the start in a
 * chosen language. Most tests first make a TempProgramFolder and a ModalAnswers, whose shown list
 * records each modal box with its form name, title, picture and text, and whose Queue sets the
 * answer for the next box. Then CreateForms must run before MainFrm->InitProgram. Tests that load
 * a language call the two themselves, so that LoadLanguage can run between them. cleanup destroys
 * the forms after every test.
 */
#include <QtTest>

#include <QMenuBar>
#include <QToolBar>

#include <QComboBox>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "app/Startup.h"
#include "frame/FormBase.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/SharedUtils.h"
#include "frame/params.h"
#include "mainwindow/MainForm.h"
#include "platform/FlashPlayer.h"
#include "platform/ProfileFile.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempProgramFolder.h"

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void createsTheFifteenWindowsInOrder();
    void warnsWhenTheFolderIsNotRecorded_data();
    void warnsWhenTheFolderIsNotRecorded();
    void initProgramReadsTheSettings();
    void windowIsFittedToTheWorkArea();
    void placeOfALargerScreenComesBackWhole();
    void closingWritesTheSettings();
    void exitCommand_data();
    void exitCommand();
    void closesEvenWhenTheSettingsCannotBeWritten_data();
    void closesEvenWhenTheSettingsCannotBeWritten();
    void endOnSignalClosesWithoutAsking_data();
    void endOnSignalClosesWithoutAsking();
    void startsInTheChosenLanguage();

private:
    void Start();
    // Starts with the main window remembered at (left, top) and shows it.
    void ShowRememberedAt(const TempProgramFolder &folder, int left, int top);
};

// QtTest calls this after each test function and after each data row, so forms made by one row
// never reach the next, and each CreateForms starts from nothing.
void TestStartup::cleanup()
{
    DestroyForms();
}

// The forms must exist before InitProgram reads the settings on MainFrm; this is the plain start
// with the built-in texts and no language loaded in between.
void TestStartup::Start()
{
    CreateForms();
    MainFrm->InitProgram();
}

void TestStartup::ShowRememberedAt(const TempProgramFolder &folder, int left, int top)
{
    {
        // The block ends the ProfileFile before Start reads the same file; UpdateFile writes the
        // two values out. Top is written before Left, and closingWritesTheSettings expects that
        // key order in the MainForm section.
        ProfileFile ini(folder.configFile());
        ini.WriteInteger(QStringLiteral("MainForm"), QStringLiteral("Top"), top);
        ini.WriteInteger(QStringLiteral("MainForm"), QStringLiteral("Left"), left);
        ini.UpdateFile();
    }
    Start();
    MainFrm->show();
    // Lets the show and the window's placement be handled before the caller reads its geometry.
    QCoreApplication::processEvents();
}

void TestStartup::createsTheFifteenWindowsInOrder()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    CreateForms();
    QStringList names;
    for (QWidget *form : ApplicationForms())
        names << form->objectName();
    // ApplicationForms gives the forms in creation order; all fifteen names must match in exactly
    // this sequence, with MainFrm first.
    QCOMPARE(names, (QStringList{"MainFrm", "TablesFrm", "SaveWaterFrm", "SaveLevelFrm",
                                 "DBConnectionFrm", "HozFrm", "DetailsFrm", "ParamsFrm", "AboutFrm",
                                 "ArchFrm", "SaveMicroFrm", "ConversionFrm", "HintFrm", "MessageFrm",
                                 "ManualCalcFrm"}));
    QCOMPARE(ApplicationMainForm(), static_cast<QWidget *>(MainFrm));
    // With the default TempProgramFolder the path found is the temporary folder; compare
    // warnsWhenTheFolderIsNotRecorded, where it falls back to the application's own folder.
    QCOMPARE(MainFrm->ProgramPath, folder.path());
    // Creating the forms shows no box, even when a player is missing.
    QVERIFY(answers.shown.isEmpty());
    QVERIFY(MainFrm->logo_flash->isHidden()); // no player on this system: hidden, silently
}

void TestStartup::warnsWhenTheFolderIsNotRecorded_data()
{
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<QString>("language"); // the chosen file; empty: the built-in texts
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("firstLine");
    // The four rows cross the two ways of not finding the folder with the built-in texts and
    // English.lng; each row gives the caption and the first line expected.
    QTest::newRow("no record") << false << QString() << "Предупреждение"
                               << "Не удалось найти путь программы в реестре.";
    QTest::newRow("recorded folder gone") << true << QString() << "Предупреждение"
                                          << "Не удалось найти папку, в которую была установлена программа.";
    QTest::newRow("no record, English") << false << "English.lng" << "Warning"
                                        << "The program's path could not be found in the registry.";
    QTest::newRow("recorded folder gone, English")
        << true << "English.lng" << "Warning"
        << "The folder in which the program was installed could not be found.";
}

// The warning waits for the language, which is found in the very folder the search gives: it is
// told in the program's message box, in the language chosen there.
void TestStartup::warnsWhenTheFolderIsNotRecorded()
{
    QFETCH(bool, recorded);
    QFETCH(QString, language);
    // The folder is made with false here and recorded only in the second case of each pair, as a
    // subfolder that never exists, so the search fails both ways.
    TempProgramFolder folder(false);
    if (recorded)
        folder.Record(folder.path() + QStringLiteral("/moved-away"));
    if (!language.isEmpty())
        InstallShippedLanguages(folder.path(), language);
    ModalAnswers answers;
    CreateForms();
    // The failed search falls back to the application's folder and shows nothing yet; the warning
    // only comes from InitProgram.
    QCOMPARE(MainFrm->ProgramPath, QCoreApplication::applicationDirPath());
    QVERIFY(answers.shown.isEmpty());
    // The folder found is this test's own; its languages and settings are those of the temporary
    // program folder here.
    MainFrm->ProgramPath = folder.path();
    // The languages are listed from the temporary folder, and only then is the chosen one loaded,
    // so the warning is shown in that language.
    EnumLanguages(folder.path());
    if (!language.isEmpty())
        QVERIFY(LoadLanguage());
    MainFrm->InitProgram();
    // Exactly one box, the program's MessageFrm, with picture 6. Its text has three lines (two
    // line breaks), of which only the first is compared with the row.
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].objectName, QStringLiteral("MessageFrm"));
    QTEST(answers.shown[0].title, "caption");
    QCOMPARE(answers.shown[0].picture, 6);
    QTEST(answers.shown[0].text.section(QLatin1Char('\n'), 0, 0), "firstLine");
    QCOMPARE(answers.shown[0].text.count(QLatin1Char('\n')), 2);
}

void TestStartup::initProgramReadsTheSettings()
{
    TempProgramFolder folder;
    {
        ProfileFile ini(folder.configFile());
        // The written values and what the checks below expect from them: Maximized 2 gives a
        // maximized window, Menu/Settings false closes the second header while the unwritten first
        // stays opened, Diagram/Type 1 selects combo index 1, and PH "6,2", written with a decimal
        // comma, reads as 6.2.
        ini.WriteInteger(QStringLiteral("MainForm"), QStringLiteral("Maximized"), 2);
        ini.WriteBool(QStringLiteral("Menu"), QStringLiteral("Settings"), false);
        ini.WriteInteger(QStringLiteral("Diagram"), QStringLiteral("Type"), 1);
        ini.WriteString(QStringLiteral("Params"), QStringLiteral("PH"), QStringLiteral("6,2"));
        ini.UpdateFile();
    }
    ModalAnswers answers;
    Start();
    QVERIFY(answers.shown.isEmpty());
    QCOMPARE(MainFrm->TitleText, QStringLiteral("ВАМО Хортена 1.3"));
    QCOMPARE(MainFrm->YearText, QStringLiteral("2006"));
    QCOMPARE(MainFrm->ConfigFile, folder.configFile());
    QVERIFY(MainFrm->windowState() & Qt::WindowMaximized);
    QCOMPARE(MainFrm->HeaderStates[0], hsOpened);
    QCOMPARE(MainFrm->HeaderStates[1], hsClosed);
    QCOMPARE(MainFrm->gb4_combo_diagram->currentIndex(), 1);
    QCOMPARE(Param->PH, 6.2);
    // Bak is never written, so 1000 is the value InitProgram gives when the key is absent.
    QCOMPARE(Param->Bak, 1000);
    QCOMPARE(Param->LangName, QStringLiteral("Русский (по умолчанию)"));
    // With the built-in Russian texts, InitProgram opens DataBase/LumoDB_Rus.fdb under the program
    // folder and connects to it.
    QCOMPARE(MainFrm->LumoDB.DBName(), folder.path() + QStringLiteral("/DataBase/LumoDB_Rus.fdb"));
    QVERIFY(MainFrm->LumoDB.Connected());
    // After a start, CalcData is set while CalcDone is false, so no calculation is shown yet.
    QVERIFY(MainFrm->CalcData);
    QVERIFY(!MainFrm->CalcDone);

}

void TestStartup::windowIsFittedToTheWorkArea()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    ShowRememberedAt(folder, 30, 20);
    // The offscreen screen (800 x 800) is narrower than the window's design size, 1024 x 740 with
    // the menu and the tool bar: the whole window, frame included, is cut to the work area's
    // width at its left edge, keeps its remembered top and its height, and its panel scrolls
    // sideways.
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    // Guards the premise: if the offscreen work area were as wide as the design, the fitting below
    // would not be exercised.
    QVERIFY(workArea.width() < TMainFrm::kDesignWidth);
    QVERIFY(!MainFrm->isMaximized());
    QCOMPARE(MainFrm->frameGeometry().left(), workArea.left());
    QCOMPARE(MainFrm->frameGeometry().width(), workArea.width());
    QCOMPARE(MainFrm->pos().y(), 20);
    QCOMPARE(MainFrm->height(), TMainFrm::kDesignHeight);
    QVERIFY(workArea.contains(MainFrm->frameGeometry()));
    QVERIFY(MainFrm->MainScroll->horizontalScrollBar()->isVisible());
}

void TestStartup::placeOfALargerScreenComesBackWhole()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    // Where the window stood on a 1280 x 1024 display.
    ShowRememberedAt(folder, 256, 284);
    // The whole window lies on the smaller screen, its bottom at the work area's bottom.
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    // Guards the premise: left at 284, the frame would run past the work area. QRect::bottom() is
    // top + height - 1, hence the + 1. The window must be moved, not merely kept.
    QVERIFY(284 + MainFrm->frameGeometry().height() > workArea.bottom() + 1);
    // On failure, the message gives the frame's left and top.
    QVERIFY2(workArea.contains(MainFrm->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2").arg(MainFrm->frameGeometry().left())
                            .arg(MainFrm->frameGeometry().top())));
    // The window is moved up only as far as needed: its frame's bottom ends on the work area's
    // bottom.
    QCOMPARE(MainFrm->frameGeometry().bottom(), workArea.bottom());
}

void TestStartup::closingWritesTheSettings()
{
    TempProgramFolder folder;
    {
        ProfileFile ini(folder.configFile());
        ini.WriteBool(QStringLiteral("MainForm"), QStringLiteral("MoveTomat"), false);
        ini.WriteString(QStringLiteral("DBase"), QStringLiteral("Name"), QStringLiteral("/data/farm.fdb"));
        ini.WriteString(QStringLiteral("Hoz"), QStringLiteral("Ceh"), QStringLiteral("Цех 1"));
        // Ferts/12 and Hoz/Ceh stand for choices the program must keep untouched when the database
        // is not connected.
        ini.WriteInteger(QStringLiteral("Ferts"), QStringLiteral("12"), 1);
        ini.UpdateFile();
    }
    ModalAnswers answers;
    Start();
    MainFrm->show();
    // Closing the main window is what writes the settings to the file.
    MainFrm->close();

    // A fresh ProfileFile reads what close wrote. Sections and keys already in the file keep their
    // place, and new ones follow: Menu, Diagram and Params come after the four written above, and
    // Top, Left and Maximized come after MoveTomat.
    ProfileFile ini(folder.configFile());
    // The database was never connected: the last choice and the ticks stay as they were found.
    QCOMPARE(ini.ReadSections(),
             (QStringList{"MainForm", "DBase", "Hoz", "Ferts", "Menu", "Diagram", "Params"}));
    QCOMPARE(ini.ReadString(QStringLiteral("Hoz"), QStringLiteral("Ceh"), QString()),
             QStringLiteral("Цех 1"));
    QCOMPARE(ini.ReadSection(QStringLiteral("Ferts")), QStringList{QStringLiteral("12")});
    QCOMPARE(ini.ReadInteger(QStringLiteral("Ferts"), QStringLiteral("12"), -1), 1);
    QCOMPARE(ini.ReadSection(QStringLiteral("MainForm")),
             (QStringList{"MoveTomat", "Top", "Left", "Maximized"}));
    QCOMPARE(ini.ReadString(QStringLiteral("MainForm"), QStringLiteral("MoveTomat"), QString()),
             QStringLiteral("0"));
    QCOMPARE(ini.ReadSection(QStringLiteral("Menu")), (QStringList{"Data", "Settings", "Help"}));
    QCOMPARE(ini.ReadString(QStringLiteral("DBase"), QStringLiteral("Name"), QString()),
             QStringLiteral("/data/farm.fdb"));
    QCOMPARE(ini.ReadString(QStringLiteral("DBase"), QStringLiteral("Connected"), QString()),
             QStringLiteral("0"));
    QCOMPARE(ini.ReadSection(QStringLiteral("Params")),
             (QStringList{"Hoz_Name", "HCO3", "Toch_Conversion", "Bak", "Razb", "Toch_Calc",
                          "Toch_Details", "Toch_Raspr", "Toch_Raspr_Micro", "HNO3A", "HNO3B",
                          "OEDF", "pH"}));
    // The decimal value is written with a comma, as read in initProgramReadsTheSettings.
    QCOMPARE(ini.ReadString(QStringLiteral("Params"), QStringLiteral("pH"), QString()),
             QStringLiteral("5,7"));
    // The stored file does not exist here: the start said so, once.
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].title, QStringLiteral("Ошибка"));
    QVERIFY(answers.shown[0].text.startsWith(QStringLiteral("Не удалось подключиться к базе данных!")));
}

void TestStartup::exitCommand_data()
{
    QTest::addColumn<bool>("calcDone");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    // The row names give answer 2 as Cancel and 1 as OK. The question only comes when a
    // calculation is shown, and only Cancel keeps the window open.
    QTest::newRow("no calculation shown") << false << 2 << false << true;
    QTest::newRow("calculation shown, Cancel") << true << 2 << true << false;
    QTest::newRow("calculation shown, OK") << true << 1 << true << true;
}

void TestStartup::exitCommand()
{
    QFETCH(bool, calcDone);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    MainFrm->show();
    MainFrm->CalcDone = calcDone;
    // The answer is queued even for the row where no box comes, so an unexpected question would
    // still be answered and counted in shown.
    answers.Queue(answer);
    MainFrm->MExitClick();
    QTEST(!answers.shown.isEmpty(), "asked");
    if (!answers.shown.isEmpty()) {
        QCOMPARE(answers.shown[0].objectName, QStringLiteral("MessageFrm"));
        QCOMPARE(answers.shown[0].title, QStringLiteral("Подтверждение"));
        QCOMPARE(answers.shown[0].text,
                 QStringLiteral("Текущий расчет будет закрыт.\nВы действительно хотите выйти?"));
    }
    QCOMPARE(MainFrm->isVisible(), !closed);
    // The temporary folder starts with no settings file here, so the file existing shows that
    // closing wrote the settings, and only then.
    QCOMPARE(QFile::exists(folder.configFile()), closed);
}

void TestStartup::closesEvenWhenTheSettingsCannotBeWritten_data()
{
    QTest::addColumn<QString>("language"); // the chosen file; empty: the built-in texts
    QTest::addColumn<QString>("told");     // how the message begins
    QTest::addColumn<QString>("caption");
    // Each row gives a language, the start of the message and its caption; an empty language keeps
    // the built-in texts.
    QTest::newRow("built-in texts") << QString() << "Изменения не сохранены" << "Ошибка";
    QTest::newRow("English file") << "English.lng" << "The changes were not saved" << "Error";
}

// The grower is told in the program's language, and which file it is.
void TestStartup::closesEvenWhenTheSettingsCannotBeWritten()
{
    QFETCH(QString, language);
    QFETCH(QString, told);
    TempProgramFolder folder;
    if (!language.isEmpty())
        InstallShippedLanguages(folder.path(), language);
    ModalAnswers answers;
    CreateForms();
    if (!language.isEmpty())
        QVERIFY(LoadLanguage());
    MainFrm->InitProgram();
    // Points the settings at a folder that does not exist, so writing them on close fails.
    MainFrm->ConfigFile = folder.path() + QStringLiteral("/no-such-folder/config.ini");
    // The expected text is the FileNotWritten message, a space and the file's path, passed through
    // LinesForDisplay.
    const QString text = LinesForDisplay(GetMessageText(QStringLiteral("FileNotWritten"))
                                         + QLatin1Char(' ') + MainFrm->ConfigFile);
    MainFrm->show();
    // close still succeeds and hides the window after telling of the failure in one box.
    QVERIFY(MainFrm->close());
    QVERIFY(!MainFrm->isVisible());
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].objectName, QStringLiteral("MessageFrm"));
    QTEST(answers.shown[0].title, "caption");
    QVERIFY2(answers.shown[0].text.startsWith(told), qPrintable(answers.shown[0].text));
    QCOMPARE(answers.shown[0].text, text);
}

void TestStartup::endOnSignalClosesWithoutAsking_data()
{
    // The ending must work both from the program's MessageFrm loop and from a plain QMessageBox
    // run through Modal::Exec.
    QTest::addColumn<bool>("ownBox");
    QTest::newRow("the program's message box") << true;
    QTest::newRow("the platform's warning box") << false;
}

void TestStartup::endOnSignalClosesWithoutAsking()
{
    QFETCH(bool, ownBox);
    // No ModalAnswers here: the boxes run their real modal loops, which the two timers below end.
    TempProgramFolder folder;
    Start();
    MainFrm->show();
    MainFrm->CalcDone = true; // the exit command would ask first; a logout must not
    // The request arrives while a box waits for the grower, in its own modal loop.
    QMessageBox platformBox(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("x"),
                            QMessageBox::Ok);
    QDialog *box = ownBox ? static_cast<QDialog *>(MessageFrm) : &platformBox;
    // A zero-delay timer fires inside the modal loop started below, so EndOnSignal arrives while
    // the box is waiting.
    QTimer::singleShot(0, [] { EndOnSignal(); });
    // A fallback after 5000 ms, tied to the box as its context: if EndOnSignal leaves the box
    // open, the box returns mrOk and the check below fails instead of hanging.
    QTimer::singleShot(5000, box, [box] { box->done(TDialogForm::mrOk); }); // no hang
    int answer = 0;
    if (ownBox)
        answer = MessageFrm->ShowMsg(GetMessageText(QStringLiteral("ExitWarning")), MesConf,
                                     msgOkCancel);
    else
        answer = Modal::Exec(platformBox);
    // Any answer but mrOk shows that the box was ended by the signal, not by the fallback timer.
    QVERIFY(answer != TDialogForm::mrOk);
    QVERIFY(!box->isVisible());
    // The main window closes after the box's loop has returned, so the check is retried until it
    // does.
    QTRY_VERIFY(!MainFrm->isVisible());
    ProfileFile ini(folder.configFile());
    // Connected "1" and pH "5,7" show that the settings were written on this path, without the
    // exit question that CalcDone would bring.
    QCOMPARE(ini.ReadString(QStringLiteral("DBase"), QStringLiteral("Connected"), QString()),
             QStringLiteral("1"));
    QCOMPARE(ini.ReadString(QStringLiteral("Params"), QStringLiteral("pH"), QString()),
             QStringLiteral("5,7"));
}

void TestStartup::startsInTheChosenLanguage()
{
    TempProgramFolder folder;
    InstallShippedLanguages(folder.path(), QStringLiteral("English.lng"));
    ModalAnswers answers;
    CreateForms();
    // Loaded after CreateForms and before InitProgram. That gives English texts on the main window
    // and on MessageFrm, the English organisation name, and LumoDB_Eng.fdb instead of the Russian
    // database.
    QVERIFY(LoadLanguage());
    MainFrm->InitProgram();
    QVERIFY(answers.shown.isEmpty());
    QCOMPARE(MainFrm->windowTitle(), QStringLiteral("VAMO Hortena"));
    QCOMPARE(MainFrm->TitleText, QStringLiteral("VAMO Hortena 1.3"));
    QCOMPARE(MessageFrm->ButCancel->text(), QStringLiteral("Cancel"));
    QCOMPARE(Param->LangName, QStringLiteral("English"));
    QCOMPARE(Param->Hoz_Name, QStringLiteral("Green Valley Agricultural Complex Ltd"));
    QCOMPARE(MainFrm->LumoDB.DBName(), folder.path() + QStringLiteral("/DataBase/LumoDB_Eng.fdb"));
}

// QTEST_MAIN makes main with the application object and runs every private slot. The .moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStartup)
#include "TestStartup.moc"
