/*
 * Tests the save dialogs for a level, a micro level and a water analysis, all driven through one
 * set of helpers keyed by the strings "level", "micro" and "water". initTestCase builds the three
 * dialogs and the opener once, so every test shares them and the state each test leaves behind.
 * cleanup therefore closes any grid edit a failed test left open. Open re-creates how the main
 * window opens a dialog: it empties the name, resets the result, and gives the keyboard first to
 * the opener, then to the dialog. Focused turns the focus into strings such as "L_Grid 2,1", which
 * the keyboard tests compare as lists.
 */
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "frame/Grid.h"
#include "frame/MessageForm.h"
#include "refdata/SaveLevelForm.h"
#include "refdata/SaveMicroForm.h"
#include "refdata/SaveWaterForm.h"
#include "tests/support/GridCells.h"
#include "tests/support/ModalAnswers.h"

// The three save dialogs: the number rule of their value grids, the checks before OK, and the
// keyboard: where each opening starts and where Tab goes.
class TestSaveForms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    // Each *_data slot fills the table of rows that QtTest runs its namesake once per row with,
    // read there by QFETCH and QTEST.
    void valueCellsKeepNumbersInRange_data();
    void valueCellsKeepNumbersInRange();
    void longValueOpenedAndLeftStays_data();
    void longValueOpenedAndLeftStays();
    void levelDialogsNeedANameAndACulture_data();
    void levelDialogsNeedANameAndACulture();
    void waterDialogNeedsANameAndAnEc_data();
    void waterDialogNeedsANameAndAnEc();
    void cancellingChecksNothing();
    void hco3OfALevelIsNotEdited();
    void everyOpeningStartsInTheName_data();
    void everyOpeningStartsInTheName();
    void tabWalksTheValuesThenTheButtons_data();
    void tabWalksTheValuesThenTheButtons();
};

namespace {

// Any string other than "level" or "micro", not just "water", yields the water grid; Dialog and
// NameField follow the same rule.
TsGrid *Grid(const QString &dialog)
{
    if (dialog == QLatin1String("level"))
        return SaveLevelFrm->L_Grid;
    if (dialog == QLatin1String("micro"))
        return SaveMicroFrm->M_Grid;
    return SaveWaterFrm->W_Grid;
}

QDialog *Dialog(const QString &dialog)
{
    if (dialog == QLatin1String("level"))
        return SaveLevelFrm;
    if (dialog == QLatin1String("micro"))
        return SaveMicroFrm;
    return SaveWaterFrm;
}

QLineEdit *NameField(const QString &dialog)
{
    if (dialog == QLatin1String("level"))
        return SaveLevelFrm->L_Name;
    if (dialog == QLatin1String("micro"))
        return SaveMicroFrm->M_Name;
    return SaveWaterFrm->W_Name;
}

// The window the dialogs open over, with the keyboard until one opens, as the main window.
QWidget *opener = nullptr;

// Returns false when the window does not become active within the QtTest timeout, so callers wrap
// the result in QVERIFY instead of failing later on a focus check.
bool Activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Opened again as the main window opens it: the name emptied, the dialog shown over the main
// window and given the keyboard.
bool Open(const QString &dialog)
{
    // Clearing the name and setting the result to 0 make a later check read only what this opening
    // did. The opener is activated before the dialog, so the dialog takes the keyboard over
    // another active window. Because && short-circuits, the dialog is not activated when the
    // opener fails.
    QDialog *d = Dialog(dialog);
    NameField(dialog)->clear();
    d->setResult(0);
    return Activate(opener) && Activate(d);
}

// Where the keyboard is: a control by name, a cell of a grid as "name c,r".
QString Focused()
{
    // Walking up the parents makes a cell editor, which is a child of its grid, report the grid
    // and its current cell, for example "W_Grid 3,1", rather than the editor's own name.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *grid = qobject_cast<TsGrid *>(w))
            return QStringLiteral("%1 %2,%3").arg(grid->objectName()).arg(grid->CurrentCol()).arg(grid->CurrentRow());
    // Returns an empty string when no widget has the keyboard.
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

// The global message form and the dialog globals are set here once for the whole run. The dialogs
// are shown once and then reused by every test.
void TestSaveForms::initTestCase()
{
    MessageFrm = new TMessageFrm;
    opener = new QWidget;
    opener->setObjectName(QStringLiteral("MainFrm"));
    SaveLevelFrm = new TSaveLevelFrm;
    SaveMicroFrm = new TSaveMicroFrm;
    SaveWaterFrm = new TSaveWaterFrm;
    for (QDialog *dialog : std::initializer_list<QDialog *>{SaveLevelFrm, SaveMicroFrm, SaveWaterFrm})
        dialog->show();
}

void TestSaveForms::cleanupTestCase()
{
    // Deleted in the reverse of their creation order, with the message form last.
    delete SaveWaterFrm;
    delete SaveMicroFrm;
    delete SaveLevelFrm;
    delete opener;
    delete MessageFrm;
}

void TestSaveForms::cleanup()
{
    // The dialogs live through every test: an edit a failed one left open goes.
    for (const char *dialog : {"level", "micro", "water"})
        if (Grid(dialog)->Editing())
            Grid(dialog)->CancelEdit();
}

// Seven typed/kept pairs for each of the three dialogs, 21 rows in all. A point becomes the
// decimal comma ("12.5" → "12,5"), blanks around a number go, and values from 10000 up, negatives
// and words leave the cell empty.
void TestSaveForms::valueCellsKeepNumbersInRange_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    const QList<QPair<QString, QString>> cases{{"0", "0"},       {"12.5", "12,5"}, {"9999,99", "9999,99"},
                                               {"10000", ""},   {"-3", ""},       {"abc", ""},
                                               {" 12.5 ", "12,5"}};
    for (const QString dialog : {"level", "micro", "water"}) {
        for (const auto &c : cases) {
            // Zero is a value of a water analysis but no target level.
            const QString kept = c.first == "0" && dialog != "water" ? QString() : c.second;
            // Row names read like "water 12.5"; the "0" rows expect an empty cell for level and
            // micro only.
            QTest::newRow(qPrintable(dialog + ' ' + c.first)) << dialog << c.first << kept;
        }
    }
}

void TestSaveForms::valueCellsKeepNumbersInRange()
{
    QFETCH(QString, dialog);
    QFETCH(QString, typed);
    TsGrid *grid = Grid(dialog);
    // Column 2, row 3 is a value cell in all three grids; TypeInCell is expected to go through the
    // grid's own editor, so the number rule applies.
    TypeInCell(grid, 2, 3, typed);
    QTEST(grid->Cell(2, 3), "kept");
    // Row 2 holds element names, so it must stay read-only whatever was typed into row 3.
    QVERIFY(grid->CellReadOnly(2, 2)); // the names of the second row
}

// Nine rows: three long values, one in exponent form, for each dialog.
void TestSaveForms::longValueOpenedAndLeftStays_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("shown");
    for (const char *dialog : {"level", "micro", "water"})
        for (const char *shown : {"0,000487654", "14,2857142857143", "1E-7"})
            QTest::addRow("%s %s", dialog, shown) << dialog << shown;
}

// A value the main window handed over, longer than what may be typed, is opened whole and kept
// by a click and Enter.
void TestSaveForms::longValueOpenedAndLeftStays()
{
    QFETCH(QString, dialog);
    QFETCH(QString, shown);
    TsGrid *grid = Grid(dialog);
    // SetCell writes the value directly, as the main window does, so the typing rule never sees
    // it; the test checks that the rule also leaves it alone when the editor opens and closes.
    grid->SetCell(2, 3, shown);
    QVERIFY(grid->StartEdit(2, 3));
    // The editor is looked up as a child of the grid; the posted-delete flush at the end removes
    // it, so the next row's lookup cannot find this one.
    auto *editor = grid->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), shown);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!grid->Editing()); // Enter closes the editor through the event loop
    QCOMPARE(grid->Cell(2, 3), shown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A culture of -1 leaves the combo with no current item. The rows show the order of the checks:
// with neither a name nor a culture, the name message comes first. Length is measured after
// trimming, so 40 characters with blanks around them pass, while 41 fail.
void TestSaveForms::levelDialogsNeedANameAndACulture_data()
{
    QTest::addColumn<bool>("micro");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("culture"); // index chosen, -1 none
    QTest::addColumn<QString>("message");
    for (bool micro : {false, true}) {
        const char *d = micro ? "micro" : "level";
        // Each message row expects exactly one box whose text equals the given message.
        QTest::addRow("%s: nothing", d) << micro << "" << -1 << "Введите название уровня";
        QTest::addRow("%s: no culture", d) << micro << "Лето" << -1 << "Выберите культуру";
        QTest::addRow("%s: name too long", d)
            << micro << QString(41, QChar(0x0416)) << 0
            << "Название не может быть длиннее 40 символов";
        QTest::addRow("%s: blanks only", d) << micro << "  " << 1 << "Введите название уровня";
        // The message names each character the database cannot store, in the order they appear,
        // each in «» quotes.
        QTest::addRow("%s: characters the database cannot hold", d)
            << micro << "Jalapeño 辣椒" << 1
            << "База данных не может хранить эти знаки, замените их: «ñ», «辣», «椒»";
        QTest::addRow("%s: a pasted line break", d)
            << micro << "Лето\n2024" << 1
            << "В названии не может быть разрывов строк, табуляций и невидимых знаков, уберите "
               "знак: U+000A";
        // QString::trimmed counts \r as white space, so this row shows the character check runs on
        // the text as typed, not on the trimmed name.
        QTest::addRow("%s: a line break at the end, not cut", d)
            << micro << "Лето \r" << 1
            << "В названии не может быть разрывов строк, табуляций и невидимых знаков, уберите "
               "знак: U+000D";
        QTest::addRow("%s: 40 characters", d) << micro << QString(40, QChar(0x0416)) << 0 << "";
        QTest::addRow("%s: blanks around 40 characters", d)
            << micro << "  " + QString(40, QChar(0x0416)) + " " << 0 << "";
    }
}

void TestSaveForms::levelDialogsNeedANameAndACulture()
{
    QFETCH(bool, micro);
    QFETCH(QString, name);
    QFETCH(int, culture);
    QFETCH(QString, message);
    // answers records every message shown while it lives; the checks below read the count, the
    // text and the title of each.
    ModalAnswers answers;
    QLineEdit *edit = micro ? SaveMicroFrm->M_Name : SaveLevelFrm->L_Name;
    QComboBox *combo = micro ? SaveMicroFrm->M_Combo : SaveLevelFrm->L_Combo;
    QDialog *dialog = micro ? static_cast<QDialog *>(SaveMicroFrm) : SaveLevelFrm;
    // The combo is refilled on every row because the dialogs are shared, so an earlier row's
    // choice must not carry over.
    combo->clear();
    combo->addItems({"Огурец", "Томат"});
    combo->setCurrentIndex(culture);
    edit->setText(name);
    // With the result reset to 0, a refusal is seen as the result staying 0 and acceptance as
    // mrOk.
    dialog->setResult(0);
    if (micro)
        SaveMicroFrm->M_SaveClick();
    else
        SaveLevelFrm->L_SaveClick();
    if (message.isEmpty()) {
        QVERIFY(answers.shown.isEmpty());
        QCOMPARE(dialog->result(), int(TDialogForm::mrOk));
        // On success the name field is replaced by its trimmed form; on refusal the typed text
        // stays untouched.
        QCOMPARE(edit->text(), name.trimmed()); // what is stored
    } else {
        QCOMPARE(answers.shown.size(), 1);
        QCOMPARE(answers.shown[0].text, message);
        QCOMPARE(answers.shown[0].title, QStringLiteral("Информация"));
        QCOMPARE(dialog->result(), 0);
        QCOMPARE(edit->text(), name); // what was typed stays
    }
}

// ecAfter is what the EC field holds after OK: an empty EC becomes "0", a point or blanks become
// "1,5", and a refused EC is emptied. The first ten rows test the name and EC formatting, and the
// EC keeps its value whenever only the name is refused.
void TestSaveForms::waterDialogNeedsANameAndAnEc_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ec");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("ecAfter");
    QTest::newRow("no name") << "" << "1,5" << "Введите название анализа воды" << "1,5";
    QTest::newRow("name too long") << QString(41, QLatin1Char('w')) << "1,5"
                                   << "Название не может быть длиннее 40 символов" << "1,5";
    QTest::newRow("empty EC is 0") << "Скважина" << "" << "" << "0";
    // As in the tables window and the input grids: a point is the decimal comma, blanks around
    // the number do not count.
    QTest::newRow("point") << "Скважина" << "1.5" << "" << "1,5";
    QTest::newRow("comma") << "Скважина" << "1,5" << "" << "1,5";
    QTest::newRow("blanks around") << "Скважина" << " 1,5 " << "" << "1,5";
    QTest::newRow("blanks only") << "   " << "1,5" << "Введите название анализа воды" << "1,5";
    QTest::newRow("characters the database cannot hold")
        << "Pozo 井" << "1,5" << "База данных не может хранить эти знаки, замените их: «井»" << "1,5";
    QTest::newRow("a tab") << "Скважина\t2" << "1,5"
                           << "В названии не может быть разрывов строк, табуляций и невидимых "
                              "знаков, уберите знак: U+0009"
                           << "1,5";
    QTest::newRow("an invisible character") << "Сква\u200Bжина" << "1,5"
                                            << "В названии не может быть разрывов строк, табуляций "
                                               "и невидимых знаков, уберите знак: U+200B"
                                            << "1,5";
    // The analyses' own EC rule: what the tables would empty is not stored.
    QTest::newRow("negative refused") << "Скважина" << "-2" << "Введите корректное значение ЕС воды" << "";
    QTest::newRow("10000 refused") << "Скважина" << "10000" << "Введите корректное значение ЕС воды" << "";
    QTest::newRow("0 passes") << "Скважина" << "0" << "" << "0";
}

void TestSaveForms::waterDialogNeedsANameAndAnEc()
{
    QFETCH(QString, name);
    QFETCH(QString, ec);
    QFETCH(QString, message);
    ModalAnswers answers;
    SaveWaterFrm->W_Name->setText(name);
    SaveWaterFrm->W_EC->setText(ec);
    SaveWaterFrm->setResult(0);
    SaveWaterFrm->W_SaveClick();
    // Checked on every row, whether the save was accepted or refused.
    QTEST(SaveWaterFrm->W_EC->text(), "ecAfter");
    if (message.isEmpty()) {
        QVERIFY(answers.shown.isEmpty());
        QCOMPARE(SaveWaterFrm->result(), int(TDialogForm::mrOk));
    } else {
        QCOMPARE(answers.shown.size(), 1);
        QCOMPARE(answers.shown[0].text, message);
        QCOMPARE(SaveWaterFrm->result(), 0);
    }
}

// Escape, and then the level dialog's Cancel button, must each close with mrCancel. The level and
// water names are emptied first, so a save check, had one run, would have shown a message; the
// empty answers list at the end proves none did.
void TestSaveForms::cancellingChecksNothing()
{
    ModalAnswers answers;
    for (QDialog *dialog : std::initializer_list<QDialog *>{SaveLevelFrm, SaveMicroFrm, SaveWaterFrm}) {
        dialog->show();
        dialog->setResult(0);
        SaveLevelFrm->L_Name->clear();
        SaveWaterFrm->W_Name->clear();
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCOMPARE(dialog->result(), int(TDialogForm::mrCancel));
    }
    SaveLevelFrm->show();
    SaveLevelFrm->setResult(0);
    SaveLevelFrm->L_Cancel->click();
    QCOMPARE(SaveLevelFrm->result(), int(TDialogForm::mrCancel));
    QVERIFY(answers.shown.isEmpty());
}

// Column 1 of row 1 is HCO3; only the level grid locks it, and its neighbour stays editable.
void TestSaveForms::hco3OfALevelIsNotEdited()
{
    QVERIFY(SaveLevelFrm->L_Grid->CellReadOnly(1, 1));
    QVERIFY(!SaveLevelFrm->L_Grid->CellReadOnly(2, 1));
    QVERIFY(!SaveWaterFrm->W_Grid->CellReadOnly(1, 1));
    QVERIFY(!SaveMicroFrm->M_Grid->CellReadOnly(1, 1));
}

// Nine rows: each dialog closed by Save, by Cancel, or by Escape from inside a grid edit.
void TestSaveForms::everyOpeningStartsInTheName_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("closedBy");
    for (const char *dialog : {"level", "micro", "water"})
        for (const char *closedBy : {"Сохранить", "Отмена", "Esc in the grid"})
            QTest::addRow("%s, last closed by %s", dialog, closedBy) << dialog << closedBy;
}

// However the dialog was closed last, the next opening has the keyboard in the name field: a name
// typed at once, blanks and all, stands there whole and the dialog stays open.
void TestSaveForms::everyOpeningStartsInTheName()
{
    QFETCH(QString, dialog);
    QFETCH(QString, closedBy);
    ModalAnswers answers;
    QDialog *d = Dialog(dialog);
    QVERIFY(Open(dialog));
    if (closedBy == QLatin1String("Сохранить")) {
        // Every field a Save check needs is filled in all the dialogs, not only the tested one.
        // addItem on an empty combo makes that item current, so a culture is chosen.
        NameField(dialog)->setText(QStringLiteral("Лето"));
        SaveLevelFrm->L_Combo->clear();
        SaveLevelFrm->L_Combo->addItem(QStringLiteral("Томат"));
        SaveMicroFrm->M_Combo->clear();
        SaveMicroFrm->M_Combo->addItem(QStringLiteral("Томат"));
        SaveWaterFrm->W_EC->setText(QStringLiteral("0,5"));
        QPushButton *save = dialog == QLatin1String("level")   ? SaveLevelFrm->L_Save
                            : dialog == QLatin1String("micro") ? SaveMicroFrm->M_Save
                                                               : SaveWaterFrm->W_Save;
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(d->result(), int(TDialogForm::mrOk));
    } else if (closedBy == QLatin1String("Отмена")) {
        QPushButton *cancel = dialog == QLatin1String("level")   ? SaveLevelFrm->L_Cancel
                              : dialog == QLatin1String("micro") ? SaveMicroFrm->M_Cancel
                                                                 : SaveWaterFrm->W_Cancel;
        QTest::mouseClick(cancel, Qt::LeftButton);
    } else {
        TsGrid *grid = Grid(dialog);
        // Model index (2,1) is grid cell column 2, row 3, a value cell, because the grid's 1-based
        // (col,row) maps to the model's (row-1, col-1).
        const QRect cell = grid->visualRect(grid->model()->index(2, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(grid->Editing());
        // The first Escape drops the edit, the next closes the dialog.
        for (int i = 0; i < 2 && d->isVisible(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(d->result(), int(TDialogForm::mrCancel));
    }
    QVERIFY(!d->isVisible());
    QVERIFY(answers.shown.isEmpty());

    // Reopened exactly as before, so the focus check sees only where the dialog puts the keyboard
    // on opening.
    QVERIFY(Open(dialog));
    QCOMPARE(QApplication::focusWidget(), NameField(dialog));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A b"));
    QCOMPARE(NameField(dialog)->text(), QStringLiteral("A b"));
    QVERIFY(d->isVisible());
    QVERIFY(answers.shown.isEmpty());
    // Hidden, so the next row starts from a closed dialog as Open expects.
    d->hide();
}

void TestSaveForms::tabWalksTheValuesThenTheButtons_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("stops");
    // From the name field round to it again. Row 2 names the second half of the elements; a
    // level's HCO3 (column 1 of row 1) is not set by hand.
    const QMap<QString, QStringList> stops{
        {"level",
         {"L_Name", "L_Combo", "L_Grid 2,1", "L_Grid 3,1", "L_Grid 4,1", "L_Grid 1,3", "L_Grid 2,3",
          "L_Grid 3,3", "L_Grid 4,3", "L_Save", "L_Cancel", "L_Name"}},
        {"micro",
         {"M_Name", "M_Combo", "M_Grid 1,1", "M_Grid 2,1", "M_Grid 3,1", "M_Grid 1,3", "M_Grid 2,3",
          "M_Grid 3,3", "M_Save", "M_Cancel", "M_Name"}},
        {"water",
         {"W_Name", "W_EC", "W_Grid 1,1", "W_Grid 2,1", "W_Grid 3,1", "W_Grid 4,1", "W_Grid 1,3",
          "W_Grid 2,3", "W_Grid 3,3", "W_Grid 4,3", "W_Save", "W_Cancel", "W_Name"}}};
    // Each list begins and ends at the name field, so its reverse also begins there, matching
    // where Open leaves the keyboard; every dialog gets a Tab row and a Shift+Tab row.
    for (auto it = stops.cbegin(); it != stops.cend(); ++it) {
        QTest::addRow("%s, Tab", qPrintable(it.key())) << it.key() << false << it.value();
        QStringList back = it.value();
        std::reverse(back.begin(), back.end());
        QTest::addRow("%s, Shift+Tab", qPrintable(it.key())) << it.key() << true << back;
    }
}

// Tab walks the values that can be typed, from the first (Shift+Tab from the last), past the
// names of the second half, and goes on to the buttons and round.
void TestSaveForms::tabWalksTheValuesThenTheButtons()
{
    QFETCH(QString, dialog);
    QFETCH(bool, backwards);
    QFETCH(QStringList, stops);
    // Open leaves the keyboard in the name field, the first entry of stops.
    QVERIFY(Open(dialog));
    // The grid's keyboard left elsewhere by an earlier use.
    Grid(dialog)->SetCurrentCell(2, 2);
    // The starting focus is recorded before any key, so stops.size()-1 key presses fill the list.
    QStringList seen{Focused()};
    for (int i = 1; i < stops.size(); ++i) {
        // Each key goes to whatever holds the keyboard at that moment, which may be the grid or
        // one of its cell editors.
        QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        seen << Focused();
    }
    QCOMPARE(seen, stops);
    Dialog(dialog)->hide();
}

QTEST_MAIN(TestSaveForms)
#include "TestSaveForms.moc"
