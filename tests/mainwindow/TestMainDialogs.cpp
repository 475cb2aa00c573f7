/*
 * Drives the main window's settings dialog, its language switch and the three extended-input
 * dialogs, and checks what each leaves on the screen and in Param. Each test builds a
 * TempProgramFolder and a ModalAnswers, starts the forms, seeds input cells and a marked result,
 * then calls a main-window command. Modal dialogs reach the respond callback, which edits the
 * dialog and returns its answer, or are answered from values passed to Queue; every shown dialog
 * is recorded in answers.shown. The checks then compare grid cells, Param fields and captions, and
 * whether the marked result survived. cleanup destroys the forms after every test and row.
 */
#include <QtTest>

#include <QAction>

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "app/Startup.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/ParamsForm.h"
#include "frame/params.h"
#include "mainwindow/ConversionForm.h"
#include "mainwindow/MainForm.h"
#include "platform/NumText.h"
#include "platform/ProfileFile.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/TempProgramFolder.h"

// The settings command and the extended input as the main window runs them, on the shipped
// sample database.
class TestMainDialogs : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void settingsChanges_data();
    void settingsChanges();
    void storedSettingsThroughTheDialog();
    void switchingTheLanguage_data();
    void switchingTheLanguage();
    void settingsCompleteTheOpenEdit_data();
    void settingsCompleteTheOpenEdit();
    void extendedInput_data();
    void extendedInput();
    void extendedInputKeepsTheHco3Target_data();
    void extendedInputKeepsTheHco3Target();
    void buttonsOpenTheDialogs();
    void missingTextIsReportedOncePerOpening_data();
    void missingTextIsReportedOncePerOpening();
};

namespace {

// CreateForms must run before InitProgram, which works on the forms it made. Each test constructs
// its TempProgramFolder and ModalAnswers before calling this.
void Start()
{
    CreateForms();
    MainFrm->InitProgram();
    MainFrm->show();
}

// A result as a confirmed run leaves it.
void ShowResult()
{
    // All three marks are set together so that ResultShown can tell whether a command discarded
    // the result. Clearing CalcDone, rewriting the cell or disabling ToolButton3 each counts as a
    // lost result.
    MainFrm->CalcDone = true;
    MainFrm->gb4_Grid1->SetCell(1, 1, QStringLiteral("Калийная селитра"));
    MainFrm->EnableCalcActions(true);
}

// True only while all three marks set by ShowResult still hold; losing any single one makes it
// false.
bool ResultShown()
{
    return MainFrm->CalcDone && MainFrm->gb4_Grid1->Cell(1, 1) == QStringLiteral("Калийная селитра")
           && MainFrm->ToolButton3->isEnabled();
}

// Types into a cell of a dialog's grid as the grower does, leaving the editor open.
void Type(TsGrid *grid, int col, int row, const QString &text)
{
    // The cell is made current before StartEdit. Select-all and Delete then clear the old text, so
    // the typed text replaces the cell's value instead of being added to it.
    grid->SetCurrentCell(col, row);
    QVERIFY(grid->StartEdit(col, row));
    auto *editor = grid->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
}

// Columns from and to are both included. For example, 2 to 9 gives the eight cells that
// extendedInput's mainRow lists for the macro grid, and 2 to 7 gives the six cells for the micro
// grid.
QStringList Row(TsGrid *grid, int row, int from, int to)
{
    QStringList cells;
    for (int c = from; c <= to; ++c)
        cells << grid->Cell(c, row);
    return cells;
}

// The expected GroupBox_4 caption for a tank volume; 1500 gives "… на 1500 л маточного раствора
// …".
QString TankCaption(int bak)
{
    return QStringLiteral(" Распределение по бакам (на %1 л маточного раствора, разбавление 1:100) ")
        .arg(bak);
}

} // namespace

// Runs after every test function and every data row, so the next Start builds fresh forms.
void TestMainDialogs::cleanup()
{
    DestroyForms();
}

void TestMainDialogs::settingsChanges_data()
{
    // An empty control makes no change. Otherwise it names a QSpinBox in ParamsFrm, the
    // organisation field or the defaults button. In these rows answer 1 confirms the dialog and 2
    // cancels it.
    QTest::addColumn<QString>("control"); // a counter, "hoz_name", or "defaults"
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("resultKept");
    QTest::addColumn<int>("bak");
    QTest::addColumn<QString>("ph");
    QTest::addColumn<QString>("toAdd");
    QTest::addColumn<QString>("hoz");
    const QString farm = QStringLiteral("ООО «Агрокомбинат Зелёная долина»");
    // The baseline shows pH 5,7 and an HCO3 "to add" of 3,3, from the water HCO3 4,3 written in
    // the test. Setting hco3_drob to 5 lowers the "to add" by 0,5, to 2,8. Setting pH_drob to 2
    // turns 5,7 into 5,2.
    QTest::newRow("OK, nothing changed") << "" << 0 << 1 << true << 1000 << "5,7" << "3,3" << farm;
    QTest::newRow("pH") << "pH_drob" << 2 << 1 << true << 1000 << "5,2" << "3,3" << farm;
    // Only the rows that change what the calculation uses expect the result to be dropped: HNO3 in
    // tank B, the tank volume and HCO3. The pH, the organisation name and the precision keep it.
    QTest::newRow("HNO3 in tank B") << "hno3B_cel" << 25 << 1 << false << 1000 << "5,7" << "3,3"
                                    << farm;
    QTest::newRow("tank volume") << "edit_bak" << 1500 << 1 << false << 1500 << "5,7" << "3,3"
                                 << farm;
    QTest::newRow("HCO3") << "hco3_drob" << 5 << 1 << false << 1000 << "5,7" << "2,8" << farm;
    QTest::newRow("organisation") << "hoz_name" << 0 << 1 << true << 1000 << "5,7" << "3,3"
                                  << "Агрофирма";
    QTest::newRow("precision") << "edit_toch_calc" << 5 << 1 << true << 1000 << "5,7" << "3,3"
                               << farm;
    // With Cancel, Param must still equal the snapshot, even after a counter was changed or the
    // defaults button was pressed inside the dialog.
    QTest::newRow("changed, then Cancel") << "edit_bak" << 1500 << 2 << true << 1000 << "5,7"
                                          << "3,3" << farm;
    QTest::newRow("defaults, then Cancel") << "defaults" << 0 << 2 << true << 1000 << "5,7"
                                           << "3,3" << farm;
}

void TestMainDialogs::settingsChanges()
{
    QFETCH(QString, control);
    QFETCH(int, value);
    QFETCH(int, answer);
    QFETCH(bool, resultKept);
    QFETCH(int, bak);
    QFETCH(QString, ph);
    QFETCH(QString, toAdd);
    QFETCH(QString, hoz);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    // The snapshot taken below includes this value, so a cancelled defaults press must leave OEDF
    // at 1.3.
    Param->OEDF = 1.3; // something for the defaults button to change
    // The water HCO3 of 4,3 feeds the "to add" cell checked later. The NO3 target of 12 must
    // survive in every row.
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 2, 2, QStringLiteral("4,3"));
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("12"));
    ShowResult();
    const QString captionBefore = MainFrm->GroupBox_4->title();
    const TParam before = *Param;

    // Captures by reference so that it can read the current row's values. The change is made while
    // the dialog is still open, before it returns its answer, so that OK applies the change and
    // Cancel has something to throw away.
    answers.respond = [&](QDialog &dialog) {
        if (dialog.objectName() != QLatin1String("ParamsFrm"))
            return 1; // the defaults question
        if (control == QLatin1String("hoz_name"))
            ParamsFrm->hoz_name->setText(hoz);
        else if (control == QLatin1String("defaults"))
            ParamsFrm->ButDefaults->click();
        else if (!control.isEmpty())
            ParamsFrm->findChild<QSpinBox *>(control)->setValue(value);
        return answer;
    };
    MainFrm->OnClickMenuParams();

    QCOMPARE(ResultShown(), resultKept);
    QCOMPARE(Param->Bak, bak);
    // The caption is only rebuilt when the tank volume changes. At 1000 it must match the caption
    // from before the dialog.
    QCOMPARE(MainFrm->GroupBox_4->title(), bak == 1000 ? captionBefore : TankCaption(bak));
    QCOMPARE(MainFrm->gb2_Grid4->Cell(1, 1), ph);
    QCOMPARE(MainFrm->gb2_Grid1->Cell(2, 3), toAdd);
    QCOMPARE(MainFrm->label_hoz->text(), hoz);
    QCOMPARE(MainFrm->gb2_Grid1->Cell(3, 1), QStringLiteral("12")); // the inputs stay
    // Relies on TParam's operator==. A cancelled dialog, or an OK with nothing touched, must leave
    // every field as it was.
    if (answer != 1 || control.isEmpty())
        QCOMPARE(*Param, before);
    // The precision row keeps the result but still stores the new value.
    if (control == QLatin1String("edit_toch_calc"))
        QCOMPARE(Param->Toch_Calc, 5);
}

void TestMainDialogs::storedSettingsThroughTheDialog()
{
    // The inner scope writes config.ini and destroys the ProfileFile before Start reads the file.
    TempProgramFolder folder;
    {
        ProfileFile ini(folder.configFile());
        ini.WriteString(QStringLiteral("Params"), QStringLiteral("pH"), QStringLiteral("5,6"));
        ini.WriteString(QStringLiteral("Params"), QStringLiteral("Toch_Details"), QStringLiteral("2"));
        ini.UpdateFile();
    }
    ModalAnswers answers;
    Start();
    // The stored 2 is accepted at start. Confirming the dialog then raises it to 3, while pH 5,6
    // is split over two spin boxes, 5 and 6, and joined back as exactly 5.6.
    QCOMPARE(Param->Toch_Details, 2); // taken as it stands
    QCOMPARE(MainFrm->gb2_Grid4->Cell(1, 1), QStringLiteral("5,6"));
    ShowResult();
    MainFrm->OnClickMenuParams(); // opened and confirmed untouched
    QCOMPARE(ParamsFrm->pH_cel->value(), 5);
    QCOMPARE(ParamsFrm->pH_drob->value(), 6);
    QCOMPARE(Param->PH, 5.6);
    QCOMPARE(Param->Toch_Details, 3); // the dialog's range
    QVERIFY(ResultShown());
    // After the window closes, the file holds the value the dialog set, 3, and the unchanged pH.
    MainFrm->close();
    const ProfileFile ini(folder.configFile());
    QCOMPARE(ini.ReadString(QStringLiteral("Params"), QStringLiteral("pH"), QString()),
             QStringLiteral("5,6"));
    QCOMPARE(ini.ReadString(QStringLiteral("Params"), QStringLiteral("Toch_Details"), QString()),
             QStringLiteral("3"));
}

void TestMainDialogs::switchingTheLanguage_data()
{
    QTest::addColumn<QString>("englishText");
    QTest::addColumn<bool>("switches");
    // The second row renames the [ManualCalcFrm] section, which is enough to make the English file
    // fail to load.
    const QString english = ShippedLanguageText(QStringLiteral("English.lng"));
    QTest::newRow("to English") << english << true;
    QString lacking = english;
    lacking.replace(QStringLiteral("[ManualCalcFrm]"), QStringLiteral("[Other]"));
    QTest::newRow("a file that does not load") << lacking << false;
}

void TestMainDialogs::switchingTheLanguage()
{
    QFETCH(QString, englishText);
    QFETCH(bool, switches);
    TempProgramFolder folder;
    // Russian is installed and chosen, and English is written from the row's text, so the dialog's
    // language combo can offer English.
    InstallShippedLanguageFile(folder.path(), QStringLiteral("Russian.lng"));
    WriteLanguageFile(folder.path(), QStringLiteral("English.lng"), englishText);
    ChooseLanguageFile(folder.path(), QStringLiteral("Russian.lng"));
    ModalAnswers answers;
    QVERIFY(StartMainWindow());
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("12"));
    ShowResult();
    // A department, greenhouse and culture chosen now; config.ini holds none of them.
    MainFrm->combo_ceh->setCurrentIndex(MainFrm->combo_ceh->count() - 1);
    MainFrm->OnClickCeh();
    MainFrm->combo_teplic->setCurrentIndex(MainFrm->combo_teplic->count() - 1);
    MainFrm->OnClickTeplic();
    MainFrm->combo_culture->setCurrentIndex(MainFrm->combo_culture->count() - 1);
    const QStringList chosen{MainFrm->CehKey(), MainFrm->TeplicKey(), MainFrm->CultureKey()};
    // None of the keys may be empty; otherwise the comparison after the switch would prove
    // nothing.
    QVERIFY(!chosen.contains(QString()));

    answers.respond = [](QDialog &dialog) {
        if (dialog.objectName() == QLatin1String("ParamsFrm"))
            ParamsFrm->combo_lang->setCurrentIndex(
                ParamsFrm->combo_lang->findText(QStringLiteral("English")));
        return 1;
    };
    MainFrm->OnClickMenuParams();

    // Only the text of each recorded dialog is kept. A clean switch records just the settings
    // dialog, which has empty text. A failed load records that dialog, a load error and the
    // fall-back notice.
    QStringList shown;
    for (const ShownDialog &dialog : answers.shown)
        shown << dialog.text;
    QVERIFY(MainFrm->isVisible());
    // The choice made now stays, in the new language as in the old.
    QCOMPARE((QStringList{MainFrm->CehKey(), MainFrm->TeplicKey(), MainFrm->CultureKey()}), chosen);
    if (switches) {
        QCOMPARE(shown, QStringList{QString()});
        QCOMPARE(Param->LangName, QStringLiteral("English"));
        QCOMPARE(MainFrm->windowTitle(), QStringLiteral("VAMO Hortena"));
        QCOMPARE(MainFrm->TitleText, QStringLiteral("VAMO Hortena 1.3")); // the about box's title
        QVERIFY(MainFrm->GroupBox_4->title().startsWith(QStringLiteral(" Distribution over the tanks")));
        // Unlike a failed switch, a successful switch drops the shown result and leaves no
        // CalcDone behind.
        QVERIFY(!MainFrm->CalcDone); // a new calculation in the new language
    } else {
        // The first entry is the settings dialog itself, so the two reports are at indexes 1 and
        // 2.
        QCOMPARE(shown.size(), 3);
        QVERIFY(shown[1].contains(QStringLiteral("Некорректная загрузка языка")));
        QCOMPARE(shown[2], QStringLiteral("Произошла ошибка при смене языка.\n"
                                          "Программа продолжит работу на прежнем языке."));
        QCOMPARE(Param->LangName, QStringLiteral("Русский"));
        QCOMPARE(MainFrm->windowTitle(), QStringLiteral("ВАМО Хортена"));
        QCOMPARE(MainFrm->TitleText, QStringLiteral("ВАМО Хортена 1.3"));
        QCOMPARE(ParamsFrm->windowTitle(), QStringLiteral(" Индивидуальные параметры"));
        // Nothing the grower had on the screen is lost.
        QVERIFY(ResultShown());
        QCOMPARE(MainFrm->gb2_Grid1->Cell(3, 1), QStringLiteral("12"));
    }
}

void TestMainDialogs::settingsCompleteTheOpenEdit_data()
{
    // With the switch, the typed 77 is dropped along with the old calculation. Without it, 77 is
    // committed as the target.
    QTest::addColumn<bool>("switchLanguage");
    QTest::addColumn<QString>("no3"); // the NO3 target once the grower has left the cell
    QTest::newRow("language switched: a new calculation") << true << "";
    QTest::newRow("nothing changed: the typed target stays") << false << "77";
}

// A NO3 target still being typed when the settings command starts belongs to the calculation
// shown then, not to the new one a language switch starts.
void TestMainDialogs::settingsCompleteTheOpenEdit()
{
    QFETCH(bool, switchLanguage);
    QFETCH(QString, no3);
    TempProgramFolder folder;
    ModalAnswers answers;
    QVERIFY(StartMainWindow(folder.path(), QStringLiteral("Russian.lng")));
    TsGrid *macro = MainFrm->gb2_Grid1;
    // The editor is left open with "77" uncommitted when the settings command starts.
    QVERIFY(macro->StartEdit(3, 1));
    QTest::keyClicks(macro->findChild<QLineEdit *>(), QStringLiteral("77"));

    answers.respond = [switchLanguage](QDialog &dialog) {
        if (switchLanguage && dialog.objectName() == QLatin1String("ParamsFrm"))
            ParamsFrm->combo_lang->setCurrentIndex(
                ParamsFrm->combo_lang->findText(QStringLiteral("English")));
        return 1;
    };
    MainFrm->OnClickMenuParams();
    QCOMPARE(Param->LangName, switchLanguage ? QStringLiteral("English") : QStringLiteral("Русский"));
    // The grower leaves the cell.
    if (macro->Editing())
        macro->EndEdit();
    // No other anion target is entered, so the row-3 total and the anion sum equal the NO3 target
    // alone; an empty target gives 0.
    const QString sum = no3.isEmpty() ? QStringLiteral("0") : no3;
    QCOMPARE(macro->Cell(3, 1), no3);
    QCOMPARE(macro->Cell(3, 3), sum);
    QCOMPARE(MainFrm->gb2_Grid2->Cell(1, 1), sum);
}

void TestMainDialogs::extendedInput_data()
{
    // opener selects which button opens the extended input. col and row address the conversion
    // grid, and mainRow lists the main grid row after the dialog closes.
    QTest::addColumn<QString>("opener");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("mainRow");
    QTest::addColumn<bool>("resultKept");
    QTest::addColumn<QString>("anions");
    // Before: targets HCO3 2 (pasted), NO3 12, Ca 4; water HCO3 4,3; Fe 2 mg/l.
    QTest::newRow("targets, S in mg/l")
        << "level" << 5 << 3 << "48.1332" << 1
        << QStringList{"2", "12", "", "1,501", "", "", "4", ""} << false << "17,002";
    QTest::newRow("targets, cancelled")
        << "level" << 5 << 3 << "48.1332" << 2
        << QStringList{"2", "12", "", "", "", "", "4", ""} << true << "14";
    // The pasted HCO3 target stays, though the grower cannot enter one here.
    QTest::newRow("targets, nothing typed") << "level" << 3 << 1 << "12" << 1
        << QStringList{"2", "12", "", "", "", "", "4", ""} << true << "14";
    // 183,052 mg/l of HCO3 becomes 3 in the water row. The targets are untouched, so the anions
    // stay at 2 + 12 = 14.
    QTest::newRow("water, HCO3 in mg/l")
        << "analys" << 2 << 3 << "183,052" << 1
        << QStringList{"3", "", "", "", "", "", "", ""} << false << "14";
    // The micro grid has six columns. Fe 2 stays and 10,011 µmol/l of Mn becomes 0,55.
    QTest::newRow("micro, Mn in µmol/l")
        << "micro" << 3 << 3 << "10,011" << 1 << QStringList{"2", "0,55", "", "", "", ""} << false
        << "14";
}

void TestMainDialogs::extendedInput()
{
    QFETCH(QString, opener);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QStringList, mainRow);
    QFETCH(bool, resultKept);
    QFETCH(QString, anions);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    TsGrid *macro = MainFrm->gb2_Grid1;
    // A level pasted from the tables brings a HCO3 target, which the grower cannot type.
    macro->SetCell(2, 1, QStringLiteral("2"));
    // The input cells use WriteInputCell, so that the grid's rules update the sums, unlike the raw
    // SetCell above. Column 8 holds the Ca target.
    MainFrm->WriteInputCell(macro, 3, 1, QStringLiteral("12"));
    MainFrm->WriteInputCell(macro, 8, 1, QStringLiteral("4"));
    MainFrm->WriteInputCell(macro, 2, 2, QStringLiteral("4,3"));
    MainFrm->WriteInputCell(MainFrm->gb2_Grid3, 2, 1, QStringLiteral("2"));
    ShowResult();

    // The dialog argument is ignored; the form is driven through ConversionFrm. Returning its
    // result() gives the caller the same outcome as a real OK or Cancel click.
    answers.respond = [&](QDialog &) {
        ConversionFrm->show();
        Type(ConversionFrm->ActiveGrid, col, row, typed);
        if (answer == 1)
            ConversionFrm->ButOK->click();
        else
            ConversionFrm->ButCancel->click();
        return ConversionFrm->result();
    };
    if (opener == QLatin1String("level"))
        MainFrm->bfill_levelClick();
    else if (opener == QLatin1String("analys"))
        MainFrm->bfill_analysClick();
    else
        MainFrm->bfill_microClick();

    // Only the conversion dialog may appear; no confirmation follows it.
    QCOMPARE(answers.shown.size(), 1);
    if (opener == QLatin1String("micro"))
        QCOMPARE(Row(MainFrm->gb2_Grid3, 1, 2, 7), mainRow);
    else
        QCOMPARE(Row(macro, opener == QLatin1String("level") ? 1 : 2, 2, 9), mainRow);
    QCOMPARE(ResultShown(), resultKept);
    // The grid's own rules followed the write: sums and "to add".
    QCOMPARE(MainFrm->gb2_Grid2->Cell(1, 1), anions);
    // Row 3 of column 5 mirrors the S target, with an empty target shown as 0. For the water row,
    // the HCO3 "to add" follows the converted value 3.
    if (opener == QLatin1String("level"))
        QCOMPARE(macro->Cell(5, 3), mainRow[3].isEmpty() ? QStringLiteral("0") : mainRow[3]);
    else if (opener == QLatin1String("analys"))
        QCOMPARE(macro->Cell(2, 3), QStringLiteral("2"));
}

void TestMainDialogs::extendedInputKeepsTheHco3Target_data()
{
    QTest::addColumn<QString>("hco3"); // the HCO3 target a level brought
    QTest::addColumn<QString>("opener");
    QTest::addColumn<bool>("changed"); // S typed in mg/l, else OK with nothing changed
    QTest::addColumn<QString>("anions");
    // Two HCO3 targets times two openers times two answers give eight rows. Typed S adds 2 × 1,501
    // to the anions only in targets mode; for example, 1.5 + 12 + 3.002 = 16.502. In water mode, S
    // lands in the water row and the anion sum of the targets stays at h + 12.
    for (const char *hco3 : {"", "1,5"}) {
        const double h = hco3[0] ? 1.5 : 0.0;
        for (const char *opener : {"level", "analys"}) {
            const bool targets = QByteArray(opener) == "level";
            const char *mode = targets ? "targets" : "water";
            const char *shown = hco3[0] ? hco3 : "no";
            QTest::addRow("%s HCO3 target, %s, OK unchanged", shown, mode)
                << hco3 << opener << false << FloatToStr(h + 12);
            QTest::addRow("%s HCO3 target, %s, S changed", shown, mode)
                << hco3 << opener << true << FloatToStr(h + 12 + (targets ? 2 * 1.501 : 0.0));
        }
    }
}

// The extended input hands back only what it converts: the HCO3 target, which the targets mode
// only shows as "-", stays as the level brought it, and OK with nothing changed keeps the result.
void TestMainDialogs::extendedInputKeepsTheHco3Target()
{
    QFETCH(QString, hco3);
    QFETCH(QString, opener);
    QFETCH(bool, changed);
    QFETCH(QString, anions);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    TsGrid *macro = MainFrm->gb2_Grid1;
    // The HCO3 target may be empty. NO3 has a target of 12 in row 1 and a water value of 0,5 in
    // row 2, so each opener has a known value in column 3.
    MainFrm->WriteInputCell(macro, 2, 1, hco3);
    MainFrm->WriteInputCell(macro, 3, 1, QStringLiteral("12"));
    MainFrm->WriteInputCell(macro, 3, 2, QStringLiteral("0,5"));
    ShowResult();

    answers.respond = [changed](QDialog &) {
        ConversionFrm->show();
        if (changed)
            Type(ConversionFrm->ActiveGrid, 5, 3, QStringLiteral("48.1332"));
        ConversionFrm->ButOK->click();
        return ConversionFrm->result();
    };
    if (opener == QLatin1String("level"))
        MainFrm->bfill_levelClick();
    else
        MainFrm->bfill_analysClick();

    QCOMPARE(answers.shown.size(), 1);
    // The HCO3 target must match what was written in every row, whether empty or 1,5.
    QCOMPARE(macro->Cell(2, 1), hco3);
    const int row = opener == QLatin1String("level") ? 1 : 2;
    QCOMPARE(macro->Cell(3, row), row == 1 ? QStringLiteral("12") : QStringLiteral("0,5"));
    // S only appears in the edited row when it was typed in the dialog.
    QCOMPARE(macro->Cell(5, row), changed ? QStringLiteral("1,501") : QString());
    QCOMPARE(MainFrm->gb2_Grid2->Cell(1, 1), anions);
    // A real change drops the result and disables ToolButton4. OK with nothing changed keeps both.
    QCOMPARE(ResultShown(), !changed);
    QCOMPARE(MainFrm->ToolButton4->isEnabled(), !changed);
}

void TestMainDialogs::buttonsOpenTheDialogs()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    // One Cancel is queued for each of the four dialogs, in the order the commands below open
    // them.
    answers.Queue(2);
    answers.Queue(2);
    answers.Queue(2);
    answers.Queue(2);
    // The settings command is reached through its QAction, found by object name, as the menu would
    // fire it.
    MainFrm->findChild<QAction *>(QStringLiteral("SSettings"))->trigger();
    MainFrm->bfill_level->click();
    MainFrm->bfill_analys->click();
    MainFrm->bfill_micro->click();
    QStringList shown;
    for (const ShownDialog &dialog : answers.shown)
        shown << dialog.objectName + QLatin1Char(' ') + dialog.title;
    // The settings title itself starts with a space, hence the two spaces after ParamsFrm.
    QCOMPARE(shown, (QStringList{"ParamsFrm  Индивидуальные параметры",
                                 "ConversionFrm Расширенный ввод уровней макроэлементов",
                                 "ConversionFrm Расширенный ввод анализов воды",
                                 "ConversionFrm Расширенный ввод уровней микроэлементов"}));
    for (QToolButton *button : {MainFrm->bfill_level, MainFrm->bfill_analys, MainFrm->bfill_micro})
        QVERIFY(!button->toolTip().isEmpty());
}

void TestMainDialogs::missingTextIsReportedOncePerOpening_data()
{
    QTest::addColumn<QString>("window");
    // (The settings dialog and the save dialogs look up no run-time text when they open, the
    // extended input its caption alone.)
    QTest::newRow("connection") << "DBConnectionFrm";
    QTest::newRow("organisation") << "HozFrm";
}

// A language file without any run-time text: laying a window out, showing it and activating it
// may each look the same text up, and each missing one is reported once per opening.
void TestMainDialogs::missingTextIsReportedOncePerOpening()
{
    QFETCH(QString, window);
    TempProgramFolder folder;
    // Copies Russian.lng but drops every line under [DynText] and [Messages], keeping the section
    // headers. Each header resets runTime, so later sections are copied again. Lines are split and
    // joined on CRLF.
    QStringList lines;
    bool runTime = false;
    for (const QString &line : ShippedLanguageText(QStringLiteral("Russian.lng")).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1Char('[')))
            runTime = line == QLatin1String("[DynText]") || line == QLatin1String("[Messages]");
        else if (runTime)
            continue;
        lines << line;
    }
    WriteLanguageFile(folder.path(), QStringLiteral("Russian.lng"), lines.join(QStringLiteral("\r\n")));
    ChooseLanguageFile(folder.path(), QStringLiteral("Russian.lng"));
    ModalAnswers answers;
    QVERIFY(StartMainWindow());
    // Dialogs recorded during start-up are dropped, so only reports raised by this opening are
    // counted.
    answers.shown.clear();

    bool opened = false;
    // Reports are answered with 1. The target window is shown, activated twice with the main
    // window activated in between, and has events processed after each step so its handlers run.
    // It is then hidden and cancelled.
    answers.respond = [&opened, window](QDialog &dialog) {
        if (dialog.objectName() != window)
            return 1; // a report
        opened = true;
        // Shown, activated, and activated again when the focus comes back to it.
        dialog.show();
        QApplication::processEvents();
        for (int i = 0; i < 2; ++i) {
            MainFrm->activateWindow();
            QApplication::processEvents();
            dialog.activateWindow();
            QApplication::processEvents();
        }
        dialog.hide();
        return 2;
    };
    if (window == QLatin1String("DBConnectionFrm"))
        MainFrm->OnClickMenuDataBase();
    else
        MainFrm->OnClickMenuHoz();
    QVERIFY(opened);

    // Only MessageFrm entries are reports. At least one must appear, and no report text may occur
    // twice.
    QStringList reports;
    for (const ShownDialog &shown : answers.shown)
        if (shown.objectName == QLatin1String("MessageFrm"))
            reports << shown.text;
    QVERIFY(!reports.isEmpty());
    QStringList repeated;
    for (const QString &report : reports)
        if (reports.count(report) > 1 && !repeated.contains(report))
            repeated << report;
    QCOMPARE(repeated, QStringList());
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this file.
QTEST_MAIN(TestMainDialogs)
#include "TestMainDialogs.moc"
