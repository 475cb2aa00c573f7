/*
 * Tests how the main form picks, opens and reports its database at start-up, how it stores the
 * file name and connection state, and how its connection check and SQL helpers behave. Each test
 * makes a fresh TempProgramFolder and may write a [DBase] Name into its config. It records every
 * modal message in ModalAnswers and then calls Start, which can install and choose a language file
 * before CreateForms and InitProgram. Tests read the shared MainFrm and its LumoDB connection, and
 * cleanup destroys the forms and resets the global language list and index so that no choice
 * carries over to the next test.
 */
#include <QtTest>

#include "app/Startup.h"
#include "frame/DBConnectionForm.h"
#include "frame/Langs.h"
#include "frame/SharedUtils.h"
#include "frame/Statements.h"
#include "mainwindow/MainForm.h"
#include "platform/ProfileFile.h"
#include "tests/support/Environment.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TempProgramFolder.h"

class TestMainFormDatabase : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void startsOnTheFileOfTheLanguage_data();
    void startsOnTheFileOfTheLanguage();
    void storedFileThatCannotBeOpenedIsReported_data();
    void storedFileThatCannotBeOpenedIsReported();
    void storedServerWithoutThePasswordSettingIsReported_data();
    void storedServerWithoutThePasswordSettingIsReported();
    void settingsStoreTheFileAndTheConnection_data();
    void settingsStoreTheFileAndTheConnection();
    void checkDBConnected();
    void checkDBConnectedClosesAConnectionThatNoLongerAnswers();
    void sqlHelpersWorkOnTheSharedObjects();
};

namespace {

// Creates the windows and starts the program. With a language name, a language file of that
// name (holding the Russian texts) is installed and chosen first.
void Start(const TempProgramFolder &folder, const QString &language = QString())
{
    // The language file is the shipped Russian one with only its Name line replaced, so the
    // database file a row expects depends on that name alone. "Русский" and "Russian" expect the
    // Russian file, while "English" and the lower-case "русский" expect the English one.
    if (!language.isEmpty()) {
        QString text = ShippedLanguageText(QStringLiteral("Russian.lng"));
        text.replace(QStringLiteral("Name=Русский"), QStringLiteral("Name=") + language);
        WriteLanguageFile(folder.path(), QStringLiteral("Farm.lng"), text);
        ChooseLanguageFile(folder.path(), QStringLiteral("Farm.lng"));
    }
    // The language file is written and chosen before the forms exist, and LoadLanguage runs only
    // after CreateForms has built them.
    CreateForms();
    // QFAIL records the failure and returns from Start, so InitProgram is not reached for a
    // language that did not load.
    if (!language.isEmpty() && !LoadLanguage())
        QFAIL("the language file did not load");
    MainFrm->InitProgram();
}

// Puts a database name into [DBase] Name of the folder's config file before Start, so InitProgram
// finds a stored name instead of choosing the language's default file.
void WriteDatabaseName(const TempProgramFolder &folder, const QString &name)
{
    ProfileFile ini(folder.configFile());
    ini.WriteString(QStringLiteral("DBase"), QStringLiteral("Name"), name);
    ini.UpdateFile();
}

// Returns the first culture name from the shared data set ds. The rows expect "Баклажан" or
// "Aubergine", which shows whether the Russian or the English database is attached, and ds is
// closed again so later code finds it unopened.
QString FirstCulture()
{
    Sql::SelectCultureNames(MainFrm->ds);
    MainFrm->ds.Open();
    const QString name = MainFrm->ds.Value(0, 0);
    MainFrm->ds.Close();
    return name;
}

} // namespace

// Runs after every test function and every data row, so each row starts with no MainFrm, no
// language files and language index 0.
void TestMainFormDatabase::cleanup()
{
    DestroyForms();
    LangFiles.clear();
    CurrentLang = 0;
}

void TestMainFormDatabase::startsOnTheFileOfTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("culture"); // first by name
    QTest::newRow("no language file") << "" << "LumoDB_Rus.fdb" << "Баклажан";
    QTest::newRow("Русский") << "Русский" << "LumoDB_Rus.fdb" << "Баклажан";
    QTest::newRow("Russian") << "Russian" << "LumoDB_Rus.fdb" << "Баклажан";
    QTest::newRow("English") << "English" << "LumoDB_Eng.fdb" << "Aubergine";
    QTest::newRow("русский in lower case") << "русский" << "LumoDB_Eng.fdb" << "Aubergine";
}

// With no stored name, the file is expected to be databaseDir() plus the language's default file,
// attached without any message.
void TestMainFormDatabase::startsOnTheFileOfTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, file);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder, language);
    QVERIFY(answers.shown.isEmpty());
    QVERIFY(MainFrm->LumoDB.Connected());
    QCOMPARE(MainFrm->LumoDB.DBName(), folder.databaseDir() + file);
    QTEST(FirstCulture(), "culture");
}

void TestMainFormDatabase::storedFileThatCannotBeOpenedIsReported_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("missing file") << "/no/such/farm.fdb";
    QTest::newRow("Windows path") << "C:\\Program Files\\Hortena\\DataBase\\LumoDB_Rus.fdb";
}

void TestMainFormDatabase::storedFileThatCannotBeOpenedIsReported()
{
    QFETCH(QString, stored);
    TempProgramFolder folder;
    WriteDatabaseName(folder, stored);
    ModalAnswers answers;
    // The language file still holds the Russian texts, so the expected title and message are
    // Russian even though the language is named "Deutsch".
    Start(folder, QStringLiteral("Deutsch")); // its default would be the English file
    QVERIFY(!MainFrm->LumoDB.Connected());
    QCOMPARE(MainFrm->LumoDB.DBName(), stored); // the stored name wins over the default
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].objectName, QStringLiteral("MessageFrm"));
    QCOMPARE(answers.shown[0].title, QStringLiteral("Ошибка"));
    // The shown text must equal NoConnectionText after LinesForDisplay; its opening lines and the
    // part after the first empty line are also checked word for word.
    QCOMPARE(answers.shown[0].text, LinesForDisplay(NoConnectionText()));
    QVERIFY(answers.shown[0].text.startsWith(
        QStringLiteral("Не удалось подключиться к базе данных!\n"
                       "Возможно, сервер базы данных не установлен или не запущен.\n"
                       "Если вы только что установили программу")));
    // After an empty line, whom to ask.
    QVERIFY(answers.shown[0].text.section(QStringLiteral("\n\n"), 1).contains(
        QStringLiteral("отдел программирования")));
}

void TestMainFormDatabase::storedServerWithoutThePasswordSettingIsReported_data()
{
    QTest::addColumn<QString>("stored");
    // Both rows put a server name before the colon, the second with a port after a slash.
    QTest::newRow("server") << "dbserver:/var/lib/firebird/farm.fdb";
    QTest::newRow("server and port") << "dbserver/3050:/var/lib/firebird/farm.fdb";
}

void TestMainFormDatabase::storedServerWithoutThePasswordSettingIsReported()
{
    QFETCH(QString, stored);
    // The EnvironmentValue object holds HORTENA_DB_PASSWORD at an empty value for the lifetime of
    // this test.
    EnvironmentValue noPassword("HORTENA_DB_PASSWORD", QByteArray());
    TempProgramFolder folder;
    WriteDatabaseName(folder, stored);
    ModalAnswers answers;
    Start(folder);
    QVERIFY(!MainFrm->LumoDB.Connected());
    QCOMPARE(MainFrm->LumoDB.DBName(), stored);
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].title, QStringLiteral("Ошибка"));
    // Without the password no connection is tried: the stored name is kept and exactly one error
    // naming the variable is shown.
    QCOMPARE(answers.shown[0].text,
             QStringLiteral("Для подключения к серверу базы данных нужен пароль.\n"
                            "Задайте его в переменной окружения HORTENA_DB_PASSWORD и "
                            "перезапустите программу."));
}

void TestMainFormDatabase::settingsStoreTheFileAndTheConnection_data()
{
    QTest::addColumn<bool>("connected");
    QTest::newRow("connected") << true;
    QTest::newRow("disconnected") << false;
}

void TestMainFormDatabase::settingsStoreTheFileAndTheConnection()
{
    QFETCH(bool, connected);
    TempProgramFolder folder;
    const QString english = folder.databaseDir() + QStringLiteral("LumoDB_Eng.fdb");
    WriteDatabaseName(folder, english);
    ModalAnswers answers;
    Start(folder);
    QVERIFY(MainFrm->LumoDB.Connected());
    // In the disconnected row, the name is still expected in [DBase] Name, while Connected is
    // written as "0" instead of "1".
    if (!connected)
        MainFrm->LumoDB.Close();
    MainFrm->SaveSettings();
    ProfileFile ini(folder.configFile());
    QCOMPARE(ini.ReadString(QStringLiteral("DBase"), QStringLiteral("Name"), QString()), english);
    QCOMPARE(ini.ReadString(QStringLiteral("DBase"), QStringLiteral("Connected"), QString()),
             connected ? QStringLiteral("1") : QStringLiteral("0"));
}

void TestMainFormDatabase::checkDBConnected()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder);
    // While connected, CheckDBConnected returns true and shows nothing; once LumoDB is closed it
    // returns false and shows one warning.
    QVERIFY(MainFrm->CheckDBConnected());
    QVERIFY(answers.shown.isEmpty());
    MainFrm->LumoDB.Close();
    QVERIFY(!MainFrm->CheckDBConnected());
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].title, QStringLiteral("Предупреждение"));
    QCOMPARE(answers.shown[0].text, QStringLiteral("База данных не подключена"));
}

void TestMainFormDatabase::checkDBConnectedClosesAConnectionThatNoLongerAnswers()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder);
    // Runs EndOtherAttachments on the attached file name while LumoDB still reports a connection.
    EndOtherAttachments(MainFrm->LumoDB.DBName());

    // CheckDBConnected is expected to see that the connection no longer answers, close LumoDB and
    // show the same single warning.
    QVERIFY(!MainFrm->CheckDBConnected());
    QVERIFY(!MainFrm->LumoDB.Connected());
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].text, QStringLiteral("База данных не подключена"));
}

void TestMainFormDatabase::sqlHelpersWorkOnTheSharedObjects()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder);
    // GetCultureId returns the key as text for a known culture name and an empty string for an
    // unknown one.
    const QString tomato = MainFrm->GetCultureId(QStringLiteral("Томат"));
    QVERIFY(!tomato.isEmpty());
    QCOMPARE(MainFrm->GetCultureId(QStringLiteral("Ананас")), QString());

    // InsertCulture only fills the shared query q; ExecQuery runs it, empties q.SQL, and leaves
    // the new key in Returned, which must match GetCultureId.
    Sql::InsertCulture(MainFrm->q, QStringLiteral("Ананас"));
    MainFrm->ExecQuery(MainFrm->q);
    QVERIFY(MainFrm->q.SQL.isEmpty());
    QCOMPARE(MainFrm->GetCultureId(QStringLiteral("Ананас")), MainFrm->q.Returned.value(0));

    // The culture list sees the new culture when it is opened again.
    MainFrm->ds_culture.Open();
    // The columns come in the order NAME_CULTURE then ID_CULTURE, and the new "Ананас" comes first
    // in the name order.
    QCOMPARE(MainFrm->ds_culture.FieldNames(),
             (QStringList{QStringLiteral("NAME_CULTURE"), QStringLiteral("ID_CULTURE")}));
    QCOMPARE(MainFrm->ds_culture.Value(0, 0), QStringLiteral("Ананас"));
    MainFrm->ds_culture.Close();
    QCOMPARE(MainFrm->DataSourceCulture.DataSet, &MainFrm->ds_culture);
    QVERIFY(!MainFrm->DataSourceCulture.AutoEdit);
    // VarToSqlFloat turns a decimal comma into the point SQL expects: "1,25" becomes "1.25".
    QCOMPARE(TMainFrm::VarToSqlFloat(QStringLiteral("1,25")), QStringLiteral("1.25"));
}

QTEST_MAIN(TestMainFormDatabase)
#include "TestMainFormDatabase.moc"
