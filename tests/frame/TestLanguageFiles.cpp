#include <QtTest>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>

#include "app/Startup.h"
#include "frame/FormBase.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "mainwindow/MainForm.h"
#include "solver/DetailsForm.h"
#include "resources/BuiltinTexts.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempProgramFolder.h"

// The language files that ship with the program.
class TestLanguageFiles : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void runTimeTexts_data();
    void runTimeTexts();
    void filesFitEveryWindow_data();
    void filesFitEveryWindow();
    void russianFileKeepsTheBuiltInWindowTexts();
    void englishFileLeavesNoRussianText();
    void tanksHaveOneNameEverywhere_data();
    void tanksHaveOneNameEverywhere();
    void buildCopiesTheFilesAsTheyAre_data();
    void buildCopiesTheFilesAsTheyAre();
    void platformSpeaksTheLanguageTheWindowsShow_data();
    void platformSpeaksTheLanguageTheWindowsShow();
};

namespace {

const QStringList kWindows{"MainFrm", "TablesFrm", "SaveWaterFrm", "SaveLevelFrm", "DBConnectionFrm",
                           "HozFrm", "DetailsFrm", "ParamsFrm", "AboutFrm", "ArchFrm", "SaveMicroFrm",
                           "ConversionFrm", "HintFrm", "MessageFrm", "ManualCalcFrm"};

TSection ShippedSection(const QString &file, const QString &name)
{
    for (const TSection &section : ReadLanguageSections(ShippedLanguageFile(file)))
        if (section.Name == name)
            return section;
    return TSection();
}

// Every caption, text and hint the windows show, by window and component.
QStringList WindowTexts()
{
    QStringList texts;
    for (QWidget *form : ApplicationForms()) {
        texts << form->objectName() + QStringLiteral(" caption ") + form->windowTitle();
        for (QWidget *widget : form->findChildren<QWidget *>()) {
            QString text;
            if (auto *label = qobject_cast<QLabel *>(widget))
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                text = button->text();
            else if (auto *group = qobject_cast<QGroupBox *>(widget))
                text = group->title();
            texts << form->objectName() + QLatin1Char(' ') + widget->objectName() + QLatin1Char(' ')
                    + text + QLatin1Char(' ') + widget->toolTip();
        }
    }
    return texts;
}

// A shipped file's text without section `name` (lines from its heading to the next heading).
QString WithoutSection(const QString &text, const QString &name)
{
    QStringList kept;
    bool dropping = false;
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1Char('[')))
            dropping = line == QLatin1Char('[') + name + QLatin1Char(']');
        if (!dropping)
            kept << line;
    }
    return kept.join(QStringLiteral("\r\n"));
}

} // namespace

void TestLanguageFiles::cleanup()
{
    DestroyForms();
}

void TestLanguageFiles::runTimeTexts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("section");
    QTest::newRow("Russian DynText") << "Russian.lng" << "DynText";
    QTest::newRow("Russian Messages") << "Russian.lng" << "Messages";
    QTest::newRow("English DynText") << "English.lng" << "DynText";
    QTest::newRow("English Messages") << "English.lng" << "Messages";
}

void TestLanguageFiles::runTimeTexts()
{
    QFETCH(QString, file);
    QFETCH(QString, section);
    const QVector<TBuiltinText> &builtIn =
        section == QLatin1String("DynText") ? BuiltinDynTexts() : BuiltinMessages();
    const TSection texts = ShippedSection(file, section);
    QStringList keys;
    for (const TBuiltinText &text : builtIn)
        keys << text.Key;
    QCOMPARE(texts.Keys, keys);
    const bool russian = file == QLatin1String("Russian.lng");
    auto cyrillic = [](const QString &text) {
        return std::any_of(text.begin(), text.end(),
                           [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; });
    };
    for (int i = 0; i < builtIn.size(); ++i) {
        const QString text = HashToCr(texts.Values[i]);
        if (russian) {
            QCOMPARE(text, builtIn[i].Text);
        } else {
            QVERIFY2(!text.trimmed().isEmpty() && !cyrillic(text), qPrintable(keys[i]));
            QVERIFY2(text.count(QLatin1Char('\r')) == builtIn[i].Text.count(QLatin1Char('\r')),
                     qPrintable(keys[i]));
        }
    }
}

void TestLanguageFiles::filesFitEveryWindow_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("Russian") << "Russian.lng" << "Русский";
    QTest::newRow("English") << "English.lng" << "English";
}

void TestLanguageFiles::filesFitEveryWindow()
{
    QFETCH(QString, file);
    TempProgramFolder folder;
    InstallShippedLanguageFile(folder.path(), file);
    ModalAnswers answers;
    CreateForms();
    QVERIFY(LoadLanguage());
    QVERIFY(answers.shown.isEmpty());
    QTEST(CurrentLangName(), "name");

    QStringList names;
    for (const TSection &section : Sections)
        names << section.Name;
    QCOMPARE(names, (QStringList{"Language"} + kWindows + QStringList{"DynText", "Messages"}));
    // Every key of a window names that window's caption or one of its components.
    for (int w = 0; w < kWindows.size(); ++w) {
        QWidget *form = ApplicationForms()[w];
        for (const QString &key : Sections[w + 1].Keys) {
            const QString component = key.section(QLatin1Char('.'), 0, 0);
            QVERIFY2(key == QLatin1String("Caption") || form->findChild<QObject *>(component),
                     qPrintable(kWindows[w] + QLatin1Char(' ') + key));
        }
    }
}

void TestLanguageFiles::russianFileKeepsTheBuiltInWindowTexts()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    CreateForms();
    QVERIFY(!LoadLanguage()); // no file: the built-in texts, the platform's own in Russian too
    const QStringList builtIn = WindowTexts();
    DestroyForms();

    InstallShippedLanguageFile(folder.path(), QStringLiteral("Russian.lng"));
    CreateForms();
    QVERIFY(LoadLanguage());
    QCOMPARE(WindowTexts(), builtIn);
}

// What the English file translates, every text of every window, shows no Russian word when the
// windows first show (a label a calculation rewrites later shows its translated caption until then).
void TestLanguageFiles::englishFileLeavesNoRussianText()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    InstallShippedLanguageFile(folder.path(), QStringLiteral("English.lng"));
    CreateForms();
    QVERIFY(LoadLanguage());
    QStringList texts = WindowTexts();
    for (QWidget *form : ApplicationForms())
        for (const TsGrid *grid : form->findChildren<TsGrid *>())
            for (int c = 1; c <= grid->Cols(); ++c)
                texts << form->objectName() + QLatin1Char(' ') + grid->objectName()
                             + QStringLiteral(" heading ") + grid->Heading(c);
    QStringList russian;
    for (const QString &text : texts)
        if (std::any_of(text.begin(), text.end(),
                        [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; }))
            russian << text;
    QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QLatin1Char('\n'))));
}

void TestLanguageFiles::tanksHaveOneNameEverywhere_data()
{
    QTest::addColumn<QString>("file"); // empty: the built-in texts
    QTest::newRow("built-in") << QString();
    QTest::newRow("Russian") << "Russian.lng";
    QTest::newRow("English") << "English.lng";
}

// The main window (and so the printed report, which takes its captions) names the tanks as the
// calculation window heads their columns, letter for letter: a Latin "A" among Cyrillic words
// looks the same and is another text.
void TestLanguageFiles::tanksHaveOneNameEverywhere()
{
    QFETCH(QString, file);
    TempProgramFolder folder;
    ModalAnswers answers;
    if (!file.isEmpty())
        InstallShippedLanguageFile(folder.path(), file);
    CreateForms();
    if (!file.isEmpty())
        QVERIFY(LoadLanguage());
    QStringList labels;
    QStringList headings;
    const char *const tanks[] = {"gb4_tankA", "gb4_tankB", "gb4_tankC"};
    for (int t = 0; t < 3; ++t) {
        labels << MainFrm->findChild<QLabel *>(QLatin1String(tanks[t]))->text();
        headings << DetailsFrm->Details_Grid->Heading(9 + t);
    }
    QCOMPARE(labels, headings);
}

void TestLanguageFiles::buildCopiesTheFilesAsTheyAre_data()
{
    filesFitEveryWindow_data();
}

void TestLanguageFiles::buildCopiesTheFilesAsTheyAre()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFile source(ShippedLanguageFile(file));
    QFile copy(QString::fromLocal8Bit(qgetenv("HORTENA_PROGRAM_DIR")) + QStringLiteral("/Language/")
               + file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    QCOMPARE(copy.readAll(), bytes);
    // Windows-1251 with Windows line ends.
    QStringEncoder cp1251("windows-1251");
    const QByteArray head = cp1251.encode(QStringLiteral("[Language]\r\nName=") + name + "\r\n");
    QVERIFY(bytes.startsWith(head));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
}

void TestLanguageFiles::platformSpeaksTheLanguageTheWindowsShow_data()
{
    QTest::addColumn<QString>("file");   // the file chosen; empty: no language file
    QTest::addColumn<QString>("change"); // "-X": without section X; "renamed": Name changed since listed
    QTest::addColumn<bool>("switching"); // chosen by a switch from the other file, loaded first
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("language");   // of the platform's texts afterwards
    QTest::newRow("Russian file loads") << "Russian.lng" << "" << false << true << int(QLocale::Russian);
    QTest::newRow("no file") << "" << "" << false << false << int(QLocale::Russian);
    QTest::newRow("Russian file missing a section")
        << "Russian.lng" << "-ManualCalcFrm" << false << false << int(QLocale::Russian);
    QTest::newRow("Russian file renamed since listed")
        << "Russian.lng" << "renamed" << false << false << int(QLocale::Russian);
    QTest::newRow("English file loads") << "English.lng" << "" << false << true << int(QLocale::English);
    QTest::newRow("English file missing a later window's section")
        << "English.lng" << "-ManualCalcFrm" << false << false << int(QLocale::English);
    QTest::newRow("English file missing the main window's section")
        << "English.lng" << "-MainFrm" << false << false << int(QLocale::Russian);
    QTest::newRow("a switch that fails")
        << "English.lng" << "-ManualCalcFrm" << true << false << int(QLocale::Russian);
}

// The platform's own texts (a text field's menu, the file chooser) and the calendars speak the
// language of the texts the windows show, also when the file did not load.
void TestLanguageFiles::platformSpeaksTheLanguageTheWindowsShow()
{
    QFETCH(QString, file);
    QFETCH(QString, change);
    QFETCH(bool, switching);
    QFETCH(int, language);
    TempProgramFolder folder;
    const QString other = file == QLatin1String("English.lng") ? QStringLiteral("Russian.lng")
                                                                : QStringLiteral("English.lng");
    if (!file.isEmpty())
        InstallShippedLanguages(folder.path(), switching ? other : file);
    if (change.startsWith(QLatin1Char('-')))
        WriteLanguageFile(folder.path(), file, WithoutSection(ShippedLanguageText(file), change.mid(1)));
    ModalAnswers answers;
    CreateForms();
    if (switching)
        QVERIFY(LoadLanguage());
    if (change == QLatin1String("renamed")) {
        QString text = ShippedLanguageText(file);
        text.insert(text.indexOf(QStringLiteral("\r\nName=")) + 7, QStringLiteral("Renamed "));
        WriteLanguageFile(folder.path(), file, text);
    }
    // The platform spoke another language before (at start-up its own, English).
    ApplyPlatformLanguage(language == QLocale::English ? QLocale::Russian : QLocale::English);

    int index = 0;
    for (int i = 0; i < LangFiles.size(); ++i)
        if (LangFiles[i].FileName.endsWith(file))
            index = i + 1;
    QTEST(switching ? ChangeLanguage(index) : LoadLanguage(), "loads");

    QCOMPARE(int(QLocale().language()), language);
    QCOMPARE(int(MainFrm->gb1_date->calendarWidget()->locale().language()), language);
    // The week starts on Monday whatever the language (an English locale would start it on Sunday).
    QCOMPARE(MainFrm->gb1_date->calendarWidget()->firstDayOfWeek(), Qt::Monday);
    const QString undo = QCoreApplication::translate("QLineEdit", "&Undo");
    QVERIFY2((undo == QLatin1String("&Undo")) == (language == QLocale::English), qPrintable(undo));
    // The main window shows that language too.
    QCOMPARE(MainFrm->windowTitle(), language == QLocale::English ? QStringLiteral("VAMO Hortena")
                                                                  : QStringLiteral("ВАМО Хортена"));
}

QTEST_MAIN(TestLanguageFiles)
#include "TestLanguageFiles.moc"
