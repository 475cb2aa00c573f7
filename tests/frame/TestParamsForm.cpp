/*
 * Tests the logic behind the settings dialog. It checks how real settings split into whole and
 * tenths counters, and which follow-up actions CompareParams derives from a changed choice. It
 * also checks how the dialog brings stored values into its counters' ranges, the defaults button
 * with its confirmation, the language list, and switching languages with a return to the language
 * in use on failure. Window tests first create a TempProgramFolder and a ModalAnswers, then call
 * Start to build the forms and the global Param. ModalAnswers records each modal message shown and
 * answers it from a queue. cleanup destroys the forms after every slot.
 */
#include <QtTest>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include "app/Startup.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/ParamsChanges.h"
#include "frame/ParamsForm.h"
#include "frame/params.h"
#include "mainwindow/MainForm.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempProgramFolder.h"

class TestParamsForm : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void tenths_data();
    void tenths();
    void eachChangeAndItsActions_data();
    void eachChangeAndItsActions();
    void opensWithTheSettingsInsideTheRanges_data();
    void opensWithTheSettingsInsideTheRanges();
    void defaultsButton_data();
    void defaultsButton();
    void languageList_data();
    void languageList();
    void changingTheLanguage_data();
    void changingTheLanguage();
};

namespace {

// Every number equals the default that TestParams expects except PH, which is 5.6 instead of 5.7,
// so a reset to defaults visibly moves pH.
TParam SomeSettings()
{
    TParam param;
    param.Bak = 1000;
    param.Razb = 100;
    param.Toch_Calc = 3;
    param.Toch_Details = 3;
    param.Toch_Raspr = 1;
    param.Toch_Raspr_Micro = 3;
    param.Toch_Conversion = 3;
    param.OEDF = 0.8;
    param.HNO3A = 3.0;
    param.HNO3B = 30.0;
    param.HCO3 = 1.0;
    param.PH = 5.6;
    param.Hoz_Name = QStringLiteral("Тепличный комбинат");
    param.LangName = QStringLiteral("Русский");
    return param;
}

// The windows and settings of a started program, over a temporary program folder.
void Start()
{
    CreateForms();
    // Param is replaced by a new record on each call; the folder must already exist, since the
    // forms are created over it.
    Param = new TParam(SomeSettings());
}

QString LangFileText(const QString &name)
{
    // A minimal language file carrying only its display name, enough to be listed.
    return QStringLiteral("[Language]\nName=") + name + QLatin1Char('\n');
}

QString ReadLangIni(const QString &folder)
{
    QFile file(folder + QStringLiteral("/Language/lang.ini"));
    // The result of open is not checked: a missing file reads as empty text, and the caller's
    // contains check then fails.
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

void TestParamsForm::cleanup()
{
    DestroyForms();
}

void TestParamsForm::tenths_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("maxWhole");
    QTest::addColumn<int>("whole");
    QTest::addColumn<int>("tenths");
    // The value is rounded to one decimal and each part is clamped on its own: whole to
    // 0..maxWhole, tenths to 0..9. For example, 2.96 rounds to 3.0, so the carry lands in the
    // whole part.
    QTest::newRow("5,6") << 5.6 << 9 << 5 << 6;
    QTest::newRow("0,8") << 0.8 << 10 << 0 << 8;
    QTest::newRow("30") << 30.0 << 50 << 30 << 0;
    QTest::newRow("rounded down") << 1.04 << 5 << 1 << 0;
    QTest::newRow("rounded up into the whole") << 2.96 << 5 << 3 << 0;
    // Each counter keeps to its own range.
    QTest::newRow("whole part above its range") << 7.5 << 5 << 5 << 5;
    QTest::newRow("far above") << 60.0 << 50 << 50 << 0;
    QTest::newRow("below the range") << -1.0 << 9 << 0 << 0;
    QTest::newRow("below, with tenths") << -1.5 << 5 << 0 << 0;
    QTest::newRow("not a number") << std::nan("") << 5 << 0 << 0;
}

void TestParamsForm::tenths()
{
    QFETCH(double, value);
    QFETCH(int, maxWhole);
    QFETCH(int, whole);
    QFETCH(int, tenths);
    const TTenths split = SplitTenths(value, maxWhole);
    QCOMPARE(split.Whole, whole);
    QCOMPARE(split.Tenths, tenths);
    // Joined again it is the number the settings file reads from the same text.
    QCOMPARE(JoinTenths(split), QStringLiteral("%1.%2").arg(whole).arg(tenths).toDouble());
}

void TestParamsForm::eachChangeAndItsActions_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("whole");
    QTest::addColumn<int>("tenths");
    QTest::addColumn<QString>("actions");
    QTest::newRow("nothing") << "" << 0 << 0 << "";
    QTest::newRow("language") << "LangName" << 0 << 0 << "language";
    QTest::newRow("organisation") << "Hoz_Name" << 0 << 0 << "hoz";
    QTest::newRow("tank volume") << "Bak" << 1500 << 0 << "caption drop";
    QTest::newRow("dilution") << "Razb" << 150 << 0 << "caption drop";
    QTest::newRow("HCO3") << "HCO3" << 1 << 5 << "toadd drop";
    QTest::newRow("HNO3 in tank A") << "HNO3A" << 2 << 5 << "drop";
    QTest::newRow("HNO3 in tank B") << "HNO3B" << 25 << 5 << "drop";
    QTest::newRow("OEDF") << "OEDF" << 1 << 0 << "drop";
    QTest::newRow("pH") << "PH" << 6 << 2 << "ph";
    // 5,6 joins to the stored 5.6, so choosing the same pH again triggers nothing.
    QTest::newRow("pH as it was") << "PH" << 5 << 6 << "";
    // A precision change triggers no action but still reaches changes.Param through expected.
    QTest::newRow("precision") << "Toch_Calc" << 5 << 0 << "";
}

void TestParamsForm::eachChangeAndItsActions()
{
    QFETCH(QString, field);
    QFETCH(int, whole);
    QFETCH(int, tenths);
    QFETCH(QString, actions);
    const TParam current = SomeSettings();
    TParamsChoice choice = ChoiceFromParams(current);
    // With LangName set here the choice starts equal to current in every field, so only the row's
    // field differs.
    choice.LangName = current.LangName;
    TParam expected = current;
    const TTenths pair{whole, tenths};
    const double number = JoinTenths(pair);
    // Integer settings take only the whole column. Real ones store the pair in the choice and the
    // joined double in the expected record.
    if (field == QLatin1String("LangName"))
        choice.LangName = QStringLiteral("English");
    else if (field == QLatin1String("Hoz_Name"))
        choice.Hoz_Name = expected.Hoz_Name = QStringLiteral("Агрофирма");
    else if (field == QLatin1String("Bak"))
        choice.Bak = expected.Bak = whole;
    else if (field == QLatin1String("Razb"))
        choice.Razb = expected.Razb = whole;
    else if (field == QLatin1String("Toch_Calc"))
        choice.Toch_Calc = expected.Toch_Calc = whole;
    else if (field == QLatin1String("HCO3"))
        choice.HCO3 = pair, expected.HCO3 = number;
    else if (field == QLatin1String("HNO3A"))
        choice.HNO3A = pair, expected.HNO3A = number;
    else if (field == QLatin1String("HNO3B"))
        choice.HNO3B = pair, expected.HNO3B = number;
    else if (field == QLatin1String("OEDF"))
        choice.OEDF = pair, expected.OEDF = number;
    else if (field == QLatin1String("PH"))
        choice.PH = pair, expected.PH = number;

    const TParamsChanges changes = CompareParams(current, choice);
    // The flags are collected in a fixed order, so the actions column must list them in that
    // order.
    QStringList seen;
    if (changes.Language)
        seen << QStringLiteral("language");
    if (changes.HozName)
        seen << QStringLiteral("hoz");
    if (changes.TankCaption)
        seen << QStringLiteral("caption");
    if (changes.ToAdd)
        seen << QStringLiteral("toadd");
    if (changes.PHCell)
        seen << QStringLiteral("ph");
    if (changes.DropResult)
        seen << QStringLiteral("drop");
    QCOMPARE(seen.join(QLatin1Char(' ')), actions);
    // The language name is taken only once the language has loaded.
    QCOMPARE(changes.Param, expected);
}

void TestParamsForm::opensWithTheSettingsInsideTheRanges_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("tenthsCounter");
    QTest::addColumn<int>("tenthsShown");
    QTest::addColumn<double>("takenOnOk");
    QTest::newRow("pH 5,6") << "PH" << 5.6 << "pH_cel" << 5 << "pH_drob" << 6 << 5.6;
    QTest::newRow("OEDF 0,8") << "OEDF" << 0.8 << "oedf_cel" << 0 << "oedf_drob" << 8 << 0.8;
    // Each counter of a pair keeps to its own range.
    QTest::newRow("HNO3B 60") << "HNO3B" << 60.0 << "hno3B_cel" << 50 << "hno3B_drob" << 0 << 50.0;
    QTest::newRow("pH 12") << "PH" << 12.0 << "pH_cel" << 9 << "pH_drob" << 0 << 9.0;
    QTest::newRow("OEDF 12") << "OEDF" << 12.0 << "oedf_cel" << 10 << "oedf_drob" << 0 << 10.0;
    QTest::newRow("HNO3A 31,5") << "HNO3A" << 31.5 << "hno3A_cel" << 30 << "hno3A_drob" << 5 << 30.5;
    QTest::newRow("HCO3 7,5") << "HCO3" << 7.5 << "hco3_cel" << 5 << "hco3_drob" << 5 << 5.5;
    QTest::newRow("HCO3 -1,5") << "HCO3" << -1.5 << "hco3_cel" << 0 << "hco3_drob" << 0 << 0.0;
    QTest::newRow("HNO3B below its range") << "HNO3B" << -2.0 << "hno3B_cel" << 0 << "hno3B_drob" << 0
                                          << 0.0;
    QTest::newRow("Toch_Details 2") << "Toch_Details" << 2.0 << "edit_toch_details" << 3 << "" << 0
                                    << 3.0;
    QTest::newRow("Bak 2500") << "Bak" << 2500.0 << "edit_bak" << 2000 << "" << 0 << 2000.0;
    QTest::newRow("Razb 5") << "Razb" << 5.0 << "edit_razb" << 10 << "" << 0 << 10.0;
    QTest::newRow("Toch_Raspr 0") << "Toch_Raspr" << 0.0 << "edit_toch_raspr" << 0 << "" << 0 << 0.0;
}

void TestParamsForm::opensWithTheSettingsInsideTheRanges()
{
    QFETCH(QString, field);
    QFETCH(double, stored);
    QFETCH(QString, counter);
    QFETCH(int, shown);
    QFETCH(QString, tenthsCounter);
    QFETCH(int, tenthsShown);
    QFETCH(double, takenOnOk);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    // Exactly one pointer is set per table entry, to a double member or to an int member.
    struct Field {
        double TParam::*real;
        int TParam::*whole;
    };
    const QMap<QString, Field> fields = {
        {"PH", {&TParam::PH, nullptr}},           {"OEDF", {&TParam::OEDF, nullptr}},
        {"HCO3", {&TParam::HCO3, nullptr}},       {"HNO3B", {&TParam::HNO3B, nullptr}},
        {"HNO3A", {&TParam::HNO3A, nullptr}},
        {"Toch_Details", {nullptr, &TParam::Toch_Details}},
        {"Bak", {nullptr, &TParam::Bak}},         {"Razb", {nullptr, &TParam::Razb}},
        {"Toch_Raspr", {nullptr, &TParam::Toch_Raspr}},
    };
    const Field f = fields.value(field);
    if (f.real)
        Param->*f.real = stored;
    else
        Param->*f.whole = static_cast<int>(stored);

    // FormActivate loads Param into the counters, and each counter brings its value into its own
    // range.
    ParamsFrm->FormActivate();
    QCOMPARE(ParamsFrm->findChild<QSpinBox *>(counter)->value(), shown);
    if (!tenthsCounter.isEmpty())
        QCOMPARE(ParamsFrm->findChild<QSpinBox *>(tenthsCounter)->value(), tenthsShown);
    QCOMPARE(ParamsFrm->hoz_name->text(), Param->Hoz_Name);

    // Choice reads the counters back, so CompareParams gives what OK would store. For example,
    // HNO3A 31,5 shows 30 and 5 and is taken as 30.5.
    const TParamsChanges changes = CompareParams(*Param, ParamsFrm->Choice());
    const TParam &taken = changes.Param;
    QCOMPARE(f.real ? taken.*f.real : taken.*f.whole, takenOnOk);
    // The checked field is copied back from Param, so the comparison below covers every other
    // member.
    TParam rest = taken;
    if (f.real)
        rest.*f.real = Param->*f.real;
    else
        rest.*f.whole = Param->*f.whole;
    QCOMPARE(rest, *Param); // nothing else moves
    QVERIFY(!changes.Language && !changes.HozName);
    // A pH the dialog moved into its range is a new pH for the pH cell.
    QCOMPARE(changes.PHCell, field == QLatin1String("PH") && takenOnOk != stored);
    // Opening the dialog shows no message even when values had to be moved into range.
    QVERIFY(answers.shown.isEmpty());
}

void TestParamsForm::defaultsButton_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("confirmed") << int(TDialogForm::mrOk);
    QTest::newRow("not confirmed") << int(TDialogForm::mrCancel);
}

void TestParamsForm::defaultsButton()
{
    QFETCH(int, answer);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    // Several counters and the name are moved away from the defaults, so both answers give visibly
    // different counters.
    Param->Bak = 1500;
    Param->PH = 6.2;
    Param->OEDF = 1.3;
    Param->Toch_Raspr = 3;
    Param->Hoz_Name = QStringLiteral("Агрофирма");
    const TParam before = *Param;
    ParamsFrm->FormActivate();
    // The answer must be queued before the click, since the button opens a modal confirmation that
    // ModalAnswers answers from its queue.
    answers.Queue(answer);
    ParamsFrm->ButDefaultsClick();
    QCOMPARE(answers.shown.size(), 1);
    // These are the texts of the language in use after Start, which loads no language file here.
    QCOMPARE(answers.shown[0].text, QStringLiteral("Восстановить параметры по умолчанию?"));
    QCOMPARE(answers.shown[0].title, QStringLiteral("Подтверждение"));

    // Choice reflects the counters, not Param, which is checked separately at the end.
    const TParamsChoice shown = ParamsFrm->Choice();
    TParamsChoice expected = ChoiceFromParams(before);
    // On OK the counters show the defaults in whole and tenths form, for example OEDF 0.8 as 0 and
    // 8.
    if (answer == TDialogForm::mrOk) {
        QCOMPARE(shown.Bak, 1000);
        QCOMPARE(shown.Razb, 100);
        QCOMPARE(shown.Toch_Conversion, 3);
        QCOMPARE(shown.Toch_Calc, 3);
        QCOMPARE(shown.Toch_Details, 3);
        QCOMPARE(shown.Toch_Raspr, 1);
        QCOMPARE(shown.Toch_Raspr_Micro, 3);
        QCOMPARE(shown.HCO3, (TTenths{1, 0}));
        QCOMPARE(shown.HNO3A, (TTenths{3, 0}));
        QCOMPARE(shown.HNO3B, (TTenths{30, 0}));
        QCOMPARE(shown.OEDF, (TTenths{0, 8}));
        QCOMPARE(shown.PH, (TTenths{5, 7}));
    } else {
        QCOMPARE(shown.Bak, expected.Bak);
        QCOMPARE(shown.PH, expected.PH);
        QCOMPARE(shown.OEDF, expected.OEDF);
        QCOMPARE(shown.Toch_Raspr, expected.Toch_Raspr);
    }
    // Restoring the defaults leaves the organisation name and the language as they were in the
    // dialog.
    QCOMPARE(shown.Hoz_Name, QStringLiteral("Агрофирма"));
    QCOMPARE(shown.LangName, before.LangName);
    QCOMPARE(*Param, before); // nothing reaches the settings before OK
}

void TestParamsForm::languageList_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("langName");
    QTest::addColumn<int>("selected");
    // Without language files the list holds only the built-in language name.
    QTest::newRow("no language file") << QStringList() << BuiltinLanguageName() << 0;
    QTest::newRow("two files") << QStringList{"English", "Русский"} << "Русский" << 1;
    // Of two items with the name in use, the row expects the second to be selected.
    QTest::newRow("two files with one name") << QStringList{"Русский", "Русский"} << "Русский" << 1;
}

void TestParamsForm::languageList()
{
    QFETCH(QStringList, names);
    QFETCH(QString, langName);
    QFETCH(int, selected);
    TempProgramFolder folder;
    // The files are written before Start, in list order as L0.lng, L1.lng, so the program lists
    // them.
    for (int i = 0; i < names.size(); ++i)
        WriteLanguageFile(folder.path(), QStringLiteral("L%1.lng").arg(i), LangFileText(names[i]));
    ModalAnswers answers;
    Start();
    Param->LangName = langName;
    ParamsFrm->FormActivate();
    QComboBox *combo = ParamsFrm->combo_lang;
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items, names.isEmpty() ? QStringList{BuiltinLanguageName()} : names);
    QCOMPARE(combo->currentIndex(), selected);
    QCOMPARE(ParamsFrm->NoLanguageFiles(), names.isEmpty());
    const QPalette palette = combo->palette();
    // The combo's button colour matches the window colour when there are no files and the base
    // colour otherwise.
    QCOMPARE(palette.color(QPalette::Button),
             palette.color(names.isEmpty() ? QPalette::Window : QPalette::Base));

    // Every item of the name in use, also another file of that name, is no change of language.
    for (int i = 0; i < combo->count(); ++i) {
        combo->setCurrentIndex(i);
        const TParamsChoice choice = ParamsFrm->Choice();
        // LangIndex counts the files from 1, so it is i + 1 when files exist and 0 for the
        // built-in entry alone.
        QCOMPARE(choice.LangIndex, names.isEmpty() ? 0 : i + 1);
        // Only a differing name counts as a change of language.
        QCOMPARE(CompareParams(*Param, choice).Language, items[i] != langName);
    }
}

void TestParamsForm::changingTheLanguage_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("targetText");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QStringList>("reports");
    const QString english = ShippedLanguageText(QStringLiteral("English.lng"));
    QTest::newRow("English") << "English.lng" << english << true << QStringList();
    QString lacking = english;
    // Renaming the section header takes one window's section out of the file, so loading it must
    // fail.
    lacking.replace(QStringLiteral("[ManualCalcFrm]"), QStringLiteral("[Other]"));
    QTest::newRow("a window missing")
        << "Lacking.lng" << lacking << false
        << QStringList{"Произошла ошибка при обращении к языковым данным.\nТип ошибки: "
                       "\"Некорректная загрузка языка\"."};
    // An empty text makes the test write a name-only file so that it gets listed, then delete it
    // before the switch.
    QTest::newRow("gone since listed") << "Gone.lng" << QString() << false << QStringList();
}

void TestParamsForm::changingTheLanguage()
{
    QFETCH(QString, target);
    QFETCH(QString, targetText);
    QFETCH(bool, loads);
    QFETCH(QStringList, reports);
    TempProgramFolder folder;
    InstallShippedLanguageFile(folder.path(), QStringLiteral("Russian.lng"));
    WriteLanguageFile(folder.path(), target,
                      targetText.isEmpty() ? LangFileText(QStringLiteral("Gone")) : targetText);
    // Russian.lng is recorded as the chosen file, which the final lang.ini check expects to remain
    // after a failed switch.
    ChooseLanguageFile(folder.path(), QStringLiteral("Russian.lng"));
    ModalAnswers answers;
    Start();
    QVERIFY(LoadLanguage());
    // The index of the loaded language, needed to check the return to it after a failure.
    const int russian = CurrentLang;
    QCOMPARE(CurrentLangName(), QStringLiteral("Русский"));
    int targetIndex = 0;
    // Finds the 1-based position of the target among the listed files by the end of its path. It
    // stays 0 if the target is not listed.
    for (int i = 0; i < LangFiles.size(); ++i)
        if (LangFiles[i].FileName.endsWith(target))
            targetIndex = i + 1;
    if (targetText.isEmpty())
        QFile::remove(LangFiles[targetIndex - 1].FileName);

    // A missing window section shows one error message, while a vanished file fails without any
    // message.
    QCOMPARE(ChangeLanguage(targetIndex), loads);
    QStringList shown;
    for (const ShownDialog &dialog : answers.shown)
        shown << dialog.text;
    QCOMPARE(shown, reports);
    if (loads) {
        QCOMPARE(CurrentLang, targetIndex);
        // The new texts reach window titles, the message form's buttons and the message table, and
        // lang.ini records the new file.
        QCOMPARE(ParamsFrm->windowTitle(), QStringLiteral(" Individual settings"));
        QCOMPARE(MessageFrm->ButCancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(GetMessageText(QStringLiteral("DefParamsQuery")),
                 QStringLiteral("Restore the default settings?"));
        QVERIFY(ReadLangIni(folder.path()).contains(target));
    } else {
        // Every window, also those the failed file reached first, speaks the language in use.
        QCOMPARE(CurrentLang, russian);
        QCOMPARE(ParamsFrm->windowTitle(), QStringLiteral(" Индивидуальные параметры"));
        QCOMPARE(ParamsFrm->label_bak->text(), QStringLiteral("Объем одного бака"));
        QCOMPARE(GetMessageText(QStringLiteral("DefParamsQuery")),
                 QStringLiteral("Восстановить параметры по умолчанию?"));
        QVERIFY(ReadLangIni(folder.path()).contains(QStringLiteral("Russian.lng")));
    }
}

QTEST_MAIN(TestParamsForm)
#include "TestParamsForm.moc"
