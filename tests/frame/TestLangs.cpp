/*
 * Drives the language machinery end to end: choosing and loading a language file, fetching
 * run-time texts, reporting missing texts through the message box and translating each kind of
 * window component. Tests build a program folder with language files, call EnumLanguages to list
 * them and set CurrentLang, then call LoadLanguage, which fills Sections and translates the
 * created forms. ModalAnswers records modal dialogs, so tests check reports through answers.shown.
 * cleanup destroys the forms and enumerates an empty folder so that no language or form carries
 * into the next test.
 */
#include <QtTest>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "app/Startup.h"
#include "frame/ComponentKind.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "mainwindow/MainForm.h"
#include "platform/NumText.h"
#include "refdata/TablesForm.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempProgramFolder.h"

namespace {

// Expected text of a language error report: a fixed preamble with the reason in quotes.
QString LangErrorText(const QString &reason)
{
    return QStringLiteral("Произошла ошибка при обращении к языковым данным.\nТип ошибки: \"")
        + reason + QStringLiteral("\".");
}

// The message box alone, for tests that need no other window.
struct OnlyMessageBox {
    // Creates only the global MessageFrm, with Random pinned to 0 so the box acts alike on every
    // run.
    OnlyMessageBox()
    {
        MessageFrm = new TMessageFrm;
        MessageFrm->Random = [](int) { return 0; };
    }
    ~OnlyMessageBox()
    {
        // The global is reset to nullptr so no later code reaches the deleted box.
        delete MessageFrm;
        MessageFrm = nullptr;
    }
};

// A navigation bar whose headers and buttons are plain string lists. Through the
// TNavigationBarTexts overrides the translator reads and sets captions by header index h and
// button index b, both counted from 0, so MenuBar.Header.0.Button.1 is buttons[0][1].
class NavigationBar : public QWidget, public TNavigationBarTexts
{
public:
    explicit NavigationBar(QWidget *parent) : QWidget(parent) {}
    int HeaderCount() const override { return headers.size(); }
    QString HeaderCaption(int h) const override { return headers[h]; }
    void SetHeaderCaption(int h, const QString &caption) override { headers[h] = caption; }
    int ButtonCount(int h) const override { return buttons[h].size(); }
    QString ButtonCaption(int h, int b) const override { return buttons[h][b]; }
    void SetButtonCaption(int h, int b, const QString &caption) override { buttons[h][b] = caption; }

    QStringList headers{"Данные", "Справка"};
    QList<QStringList> buttons{{"Организация", "Снабжение"}, {"О программе"}};
};

// A window with a component of every kind the language files address, and texts that tell what
// each key reaches.
class KindsWindow : public QDialog
{
public:
    // TestFrm is the section name the tests write. texts maps each key of that section to a getter
    // for the text it should change, so a test reads the result by key after TranslateForm.
    KindsWindow()
    {
        setObjectName(QStringLiteral("TestFrm"));
        setWindowTitle(QStringLiteral("Окно"));
        texts[QStringLiteral("Caption")] = [this] { return windowTitle(); };

        auto *label = Named(new QLabel(QStringLiteral("Надпись"), this), "Label1");
        label->setToolTip(QStringLiteral("Подсказка"));
        texts[QStringLiteral("Label1.Caption")] = [label] { return label->text(); };
        texts[QStringLiteral("Label1.Hint")] = [label] { return label->toolTip(); };
        // An unnamed panel: its label is still reached by its own name, so nesting does not hide a
        // component.
        auto *panel = new QWidget(this);
        auto *inner = Named(new QLabel(panel), "PanelLabel");
        texts[QStringLiteral("PanelLabel.Caption")] = [inner] { return inner->text(); };

        AddButton(Named(new QToolButton(this), "SpeedButton1"));
        AddButton(Named(new QPushButton(this), "BitBtn1"));
        // The same widget class as SpeedButton1, told apart only by its component kind; the tests
        // expect its caption to stay untranslated.
        auto *toolButton = Named(new QToolButton(this), "ToolButton1");
        SetComponentKind(toolButton, ckToolButton);
        AddButton(toolButton);
        AddButton(Named(new QCheckBox(this), "CheckBox1"));

        // Keys give the column first and the row second, both from 1: Grid1.Cell.2.1 is item(0,
        // 1). Cell (0, 0) holds an int with a check state, and cells (1, 0) and (1, 2) are left
        // empty.
        grid = Named(new QTableWidget(2, 3, this), "Grid1");
        grid->setHorizontalHeaderLabels({"Выбор", "Имя", "Код"});
        grid->setColumnHidden(2, true);
        SetCheckBoxColumns(grid, {1});
        auto *check = new QTableWidgetItem;
        check->setData(Qt::DisplayRole, 7);
        check->setCheckState(Qt::Checked);
        grid->setItem(0, 0, check);
        grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("а")));
        auto *number = new QTableWidgetItem;
        number->setData(Qt::DisplayRole, 1.5);
        grid->setItem(1, 1, number);
        grid->setItem(0, 2, new QTableWidgetItem(QStringLiteral("x")));
        texts[QStringLiteral("Grid1.Hint")] = [this] { return grid->toolTip(); };
        // Keys count from 1 while the table counts from 0, hence c - 1 and r - 1. A missing item
        // reads as empty text.
        for (int c = 1; c <= 3; ++c) {
            texts[QStringLiteral("Grid1.Heading.%1").arg(c)] = [this, c] {
                return grid->horizontalHeaderItem(c - 1)->text();
            };
            for (int r = 1; r <= 2; ++r)
                texts[QStringLiteral("Grid1.Cell.%1.%2").arg(c).arg(r)] = [this, c, r] {
                    return grid->item(r - 1, c - 1) ? grid->item(r - 1, c - 1)->text() : QString();
                };
        }

        auto *group = Named(new QGroupBox(QStringLiteral("Группа"), this), "GroupBox1");
        texts[QStringLiteral("GroupBox1.Caption")] = [group] { return group->title(); };
        auto *radios = Named(new QGroupBox(this), "RadioGroup1");
        // Marked as a radio group so its buttons are addressed as Items.N. The hidden second
        // button still takes an index, so Items.2 is the third button.
        SetComponentKind(radios, ckRadioGroup);
        for (const char *item : {"Точные", "Скрытый", "Приближенные"})
            radioItems << new QRadioButton(QString::fromUtf8(item), radios);
        radioItems[1]->hide();
        for (int i = 0; i < radioItems.size(); ++i)
            texts[QStringLiteral("RadioGroup1.Items.%1").arg(i)] = [this, i] {
                return radioItems[i]->text();
            };

        auto *pages = Named(new QTabWidget(this), "PageControl1");
        for (const char *page : {"Уровни", "Скрытая", "Анализы"})
            pages->addTab(new QWidget, QString::fromUtf8(page));
        // The hidden second page keeps its index too, so Pages.2 is the third tab.
        pages->setTabVisible(1, false);
        texts[QStringLiteral("PageControl1.Pages.2")] = [pages] { return pages->tabText(2); };

        image = Named(new QLabel(this), "Image1");
        // Marked as an image: the tests expect a hint but no caption, and a pixmap that survives
        // translation.
        SetComponentKind(image, ckImage);
        QPixmap picture(8, 8);
        picture.fill(Qt::red);
        image->setPixmap(picture);
        texts[QStringLiteral("Image1.Hint")] = [this] { return image->toolTip(); };
        texts[QStringLiteral("Image1.Caption")] = [this] { return image->text(); };

        auto *combo = Named(new QComboBox(this), "Combo1");
        combo->addItems({"Уровни элементов", "Уровни микроэл-в"});
        texts[QStringLiteral("Combo1.Items.1")] = [combo] { return combo->itemText(1); };

        // Menu keys index every action of a menu, separators and hidden ones included. In Данные,
        // 0 is Организация, 1 the separator, 2 the hidden Снабжение and 3 the Уровни submenu.
        // Items.0.3.0 is Макро on the third level; the action below it, on a fourth level, is out
        // of reach.
        auto *menu = Named(new QMenuBar(this), "MainMenu");
        QMenu *data = menu->addMenu(QStringLiteral("Данные"));
        data->addAction(QStringLiteral("Организация"));
        data->addSeparator();
        QAction *hidden = data->addAction(QStringLiteral("Снабжение"));
        hidden->setVisible(false);
        QMenu *levels = data->addMenu(QStringLiteral("Уровни"));
        QMenu *macro = levels->addMenu(QStringLiteral("Макро"));
        QAction *deepest = macro->addAction(QStringLiteral("Загрузить"));
        QAction *exit = menu->addAction(QStringLiteral("Выход"));
        texts[QStringLiteral("MainMenu.Items.0")] = [data] { return data->title(); };
        texts[QStringLiteral("MainMenu.Items.0.2")] = [hidden] { return hidden->text(); };
        texts[QStringLiteral("MainMenu.Items.0.3.0")] = [macro] { return macro->title(); };
        texts[QStringLiteral("MainMenu.Items.0.3.0.0")] = [deepest] { return deepest->text(); };
        texts[QStringLiteral("MainMenu.Items.1")] = [exit] { return exit->text(); };
        auto *popup = Named(new QMenu(this), "PopupMenu1");
        popup->addAction(QStringLiteral("Включить"));
        QAction *off = popup->addAction(QStringLiteral("Отключить"));
        texts[QStringLiteral("PopupMenu1.Items.1")] = [off] { return off->text(); };

        auto *bar = Named(new NavigationBar(this), "MenuBar");
        texts[QStringLiteral("MenuBar.Header.1")] = [bar] { return bar->headers[1]; };
        texts[QStringLiteral("MenuBar.Header.0.Button.1")] = [bar] { return bar->buttons[0][1]; };

        // A child dialog with a name of its own: its label must not take texts from the TestFrm
        // section.
        auto *other = Named(new QDialog(this), "OtherFrm");
        auto *foreign = Named(new QLabel(QStringLiteral("Чужая"), other), "OtherLabel");
        texts[QStringLiteral("OtherLabel.Caption")] = [foreign] { return foreign->text(); };
    }

    // Maps a key, as written in the language file, to a getter for the text that key should reach.
    QHash<QString, std::function<QString()>> texts;
    QTableWidget *grid;
    QLabel *image;
    QList<QRadioButton *> radioItems;

private:
    template <typename Widget>
    Widget *Named(Widget *widget, const char *name)
    {
        widget->setObjectName(QLatin1String(name));
        return widget;
    }

    // Every button gets the same caption and hint, so an untranslated one still reads Кнопка. Keys
    // come from objectName, so a button must be named before this call.
    void AddButton(QAbstractButton *button)
    {
        button->setText(QStringLiteral("Кнопка"));
        button->setToolTip(QStringLiteral("Нажать"));
        const QString name = button->objectName();
        texts[name + QStringLiteral(".Caption")] = [button] { return button->text(); };
        texts[name + QStringLiteral(".Hint")] = [button] { return button->toolTip(); };
    }
};

} // namespace

class TestLangs : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void choosesTheLanguageFile_data();
    void choosesTheLanguageFile();
    void noLanguageKeepsTheBuiltInTexts();
    void runTimeTextsComeFromTheFile();
    void missingTextsAreReportedEachTime_data();
    void missingTextsAreReportedEachTime();
    void missingCaptionOfTheReportEnds_data();
    void missingCaptionOfTheReportEnds();
    void translatesEveryKind_data();
    void translatesEveryKind();
    void gridCellsBecomeText();
    void comboItemsChangeOnlyWhenTheTextDiffers();
    void loadStopsAtAWindowWithoutSection_data();
    void loadStopsAtAWindowWithoutSection();
    void switchingToEnglish();
    void platformTextsAndCalendarsFollowTheLanguage();
    void nameChangedSinceListingLoadsNothing();
    void choiceThatCannotBeRememberedIsReported();

private:
    // Makes `text` the only language file of a fresh program folder and loads it.
    void Load(const QString &text);

    // Stays empty for the whole run; enumerating it in cleanup leaves no language file listed.
    QTemporaryDir empty_;
    // Recreated by each Load, which deletes the previous folder; cleanup deletes the last one.
    std::unique_ptr<QTemporaryDir> program_;
};

void TestLangs::cleanup()
{
    // Forms go first, then the language list is emptied, then the folder of the last Load is
    // removed.
    DestroyForms();
    EnumLanguages(empty_.path());
    program_.reset();
}

void TestLangs::Load(const QString &text)
{
    // Every file starts with a Language section holding Name=Test, so it is listed with a name;
    // the load must succeed.
    program_ = std::make_unique<QTemporaryDir>();
    WriteLanguageFile(program_->path(), QStringLiteral("Test.lng"),
                      QStringLiteral("[Language]\nName=Test\n") + text);
    EnumLanguages(program_->path());
    QVERIFY(LoadLanguage());
}

// current counts from 1: with English.lng and Russian.lng listed, 1 is English, 2 is Russian and 0
// means nothing was listed. The chosen name is matched with case, so russian.lng falls back to the
// first file, as does a name that is not in the folder.
void TestLangs::choosesTheLanguageFile_data()
{
    QTest::addColumn<bool>("files");
    QTest::addColumn<QString>("choice"); // lang.ini's file name; empty: no lang.ini
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("name");
    QTest::newRow("no lang.ini: the first file") << true << "" << 1 << "English";
    QTest::newRow("the named file") << true << "Russian.lng" << 2 << "Русский";
    QTest::newRow("a name in other case: the first file") << true << "russian.lng" << 1 << "English";
    QTest::newRow("a file that is gone: the first file") << true << "Deutsch.lng" << 1 << "English";
    QTest::newRow("no language folder") << false << "Russian.lng" << 0 << "";
}

void TestLangs::choosesTheLanguageFile()
{
    QFETCH(bool, files);
    QFETCH(QString, choice);
    QTemporaryDir program;
    if (files) {
        WriteLanguageFile(program.path(), QStringLiteral("Russian.lng"),
                          QStringLiteral("[Language]\nName=Русский\n"));
        WriteLanguageFile(program.path(), QStringLiteral("English.lng"),
                          QStringLiteral("[Language]\nName=English\n"));
    }
    // lang.ini is written before EnumLanguages, which reads the choice from it.
    if (!choice.isEmpty())
        ChooseLanguageFile(program.path(), choice);
    EnumLanguages(program.path());
    QTEST(CurrentLang, "current");
    QTEST(CurrentLangName(), "name");
}

// With no language, defaults come back as given with their ## untouched, and a message without a
// default gives its built-in text; nothing is reported.
void TestLangs::noLanguageKeepsTheBuiltInTexts()
{
    OnlyMessageBox box;
    ModalAnswers answers;
    EnumLanguages(empty_.path());
    QVERIFY(!LoadLanguage());
    QCOMPARE(GetDynText(QStringLiteral("Kg"), QStringLiteral("к##г")), QStringLiteral("к##г"));
    QCOMPARE(GetMessageText(QStringLiteral("NoCalc"), QStringLiteral("a##b")), QStringLiteral("a##b"));
    QCOMPARE(GetMessageText(QStringLiteral("ExitWarning")),
             QStringLiteral("Текущий расчет будет закрыт.\rВы действительно хотите выйти?"));
    QVERIFY(answers.shown.isEmpty());
}

// KG is found for Kg since keys ignore case. Quotes around a value are removed but the blanks
// inside them stay, and ## becomes \r.
void TestLangs::runTimeTextsComeFromTheFile()
{
    OnlyMessageBox box;
    ModalAnswers answers;
    Load(QStringLiteral("[DynText]\nKG=кило##грамм\n[Messages]\nNoCalc=\"  Нет##расчета \"\n"));
    QCOMPARE(GetDynText(QStringLiteral("Kg"), QStringLiteral("кг")), QStringLiteral("кило\rграмм"));
    QCOMPARE(GetMessageText(QStringLiteral("NoCalc")), QStringLiteral("  Нет\rрасчета "));
    QVERIFY(answers.shown.isEmpty());
}

// Every call for a missing text raises its own report. A missing key returns the default with ##
// turned into \r; a missing section returns it unchanged. The report's title is the file's MesErr
// when DynText holds it, and the built-in Ошибка when the DynText section is absent.
void TestLangs::missingTextsAreReportedEachTime_data()
{
    QTest::addColumn<QString>("sections");
    QTest::addColumn<bool>("dynText"); // GetDynText, else GetMessageText
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("result"); // of the default "умолч##ание"
    const QString both = QStringLiteral("[DynText]\nMesErr=Fehler\n[Messages]\nNoCalc=x\n");
    QTest::newRow("DynText key") << both << true << "Fehler" << "Не найден элемент Zz"
                                 << "умолч\rание";
    QTest::newRow("Messages key") << both << false << "Fehler" << "Не найден элемент Zz"
                                  << "умолч\rание";
    QTest::newRow("DynText section") << "[Messages]\nNoCalc=x\n" << true << "Ошибка"
                                     << "Не найдена языковая секция - DynText" << "умолч##ание";
    QTest::newRow("Messages section") << "[DynText]\nMesErr=Fehler\n" << false << "Fehler"
                                      << "Не найдена языковая секция - Messages" << "умолч##ание";
}

void TestLangs::missingTextsAreReportedEachTime()
{
    QFETCH(QString, sections);
    QFETCH(bool, dynText);
    QFETCH(QString, title);
    QFETCH(QString, reason);
    OnlyMessageBox box;
    ModalAnswers answers;
    Load(sections);
    // Two calls, so a report shown only on the first call would fail the count of 2.
    for (int call = 0; call < 2; ++call) {
        const QString text = dynText ? GetDynText(QStringLiteral("Zz"), QStringLiteral("умолч##ание"))
                                     : GetMessageText(QStringLiteral("Zz"), QStringLiteral("умолч##ание"));
        QTEST(text, "result");
    }
    QCOMPARE(answers.shown.size(), 2);
    for (const ShownDialog &shown : answers.shown) {
        QCOMPARE(shown.objectName, QStringLiteral("MessageFrm"));
        QCOMPARE(shown.title, title);
        QCOMPARE(shown.text, LangErrorText(reason));
    }
}

void TestLangs::missingCaptionOfTheReportEnds_data()
{
    QTest::addColumn<QString>("sections");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reportTitle");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("messageTitle");
    QTest::newRow("information caption missing")
        << "[DynText]\nMesErr=Fehler\n" << int(MesInfo) << "Fehler" << "Не найден элемент MesInfo"
        << "Информация";
    QTest::newRow("error caption missing") << "[DynText]\nMesInfo=Info\n" << int(MesErr) << "Ошибка"
                                           << "Не найден элемент MesErr" << "Ошибка";
    QTest::newRow("no DynText section") << "[Messages]\n" << int(MesErr) << "Ошибка"
                                        << "Не найдена языковая секция - DynText" << "Ошибка";
}

// Showing a message looks up its caption in DynText. When that lookup fails, the error report
// comes first and only once, titled with MesErr or, if that is missing too, with the built-in
// caption. Then the message shows with its built-in caption, and the call still returns 1 for
// msgOk.
void TestLangs::missingCaptionOfTheReportEnds()
{
    QFETCH(QString, sections);
    QFETCH(int, kind);
    QFETCH(QString, reason);
    OnlyMessageBox box;
    ModalAnswers answers;
    Load(sections);
    QCOMPARE(MessageFrm->ShowMsg(QStringLiteral("Текст"), kind, msgOk), 1);
    // The report comes first and once; the message itself still shows its own text.
    QCOMPARE(answers.shown.size(), 2);
    QTEST(answers.shown[0].title, "reportTitle");
    QCOMPARE(answers.shown[0].text, LangErrorText(reason));
    QCOMPARE(answers.shown[1].text, QStringLiteral("Текст"));
    QTEST(answers.shown[1].title, "messageTitle");
}

// Each row writes one key with the value one##two into the TestFrm section and names the text to
// read afterwards. In lines, ## has become a newline, as for labels, label hints and grid
// headings; in hashes, the value was set as written. A row that expects the original text shows
// that the key reached nothing.
void TestLangs::translatesEveryKind_data()
{
    QTest::addColumn<QString>("key");    // the key in the file, whose value is "one##two"
    QTest::addColumn<QString>("target"); // the text looked at afterwards
    QTest::addColumn<QString>("shown");
    const QString lines = QStringLiteral("one\ntwo");
    const QString hashes = QStringLiteral("one##two");
    // Most keys are looked at as they are written.
    auto row = [](const char *tag, const QString &key, const QString &shown) {
        QTest::newRow(tag) << key << key << shown;
    };
    row("window caption", "Caption", hashes);
    row("label caption", "Label1.Caption", lines);
    row("label hint", "Label1.Hint", lines);
    QTest::newRow("key in other case")
        << QStringLiteral("label1.CAPTION") << QStringLiteral("Label1.Caption") << lines;
    row("label inside a panel", "PanelLabel.Caption", lines);
    row("speed button caption", "SpeedButton1.Caption", hashes);
    row("speed button hint", "SpeedButton1.Hint", hashes);
    row("bitmap button caption", "BitBtn1.Caption", hashes);
    row("bitmap button hint", "BitBtn1.Hint", hashes);
    row("tool button hint", "ToolButton1.Hint", hashes);
    row("tool button has no caption", "ToolButton1.Caption", "Кнопка");
    row("grid hint", "Grid1.Hint", hashes);
    row("grid heading", "Grid1.Heading.2", lines);
    row("heading of a hidden column", "Grid1.Heading.3", lines);
    row("grid cell", "Grid1.Cell.2.1", hashes);
    row("empty cell of a hidden column", "Grid1.Cell.3.2", hashes);
    row("check-box cell is skipped", "Grid1.Cell.1.1", "7");
    row("group box caption", "GroupBox1.Caption", hashes);
    row("radio item", "RadioGroup1.Items.0", hashes);
    row("radio item after a hidden one", "RadioGroup1.Items.2", hashes);
    row("page after a hidden one", "PageControl1.Pages.2", hashes);
    row("image hint", "Image1.Hint", hashes);
    row("image has no caption", "Image1.Caption", "");
    row("combo item", "Combo1.Items.1", hashes);
    row("main menu item", "MainMenu.Items.0", hashes);
    row("hidden item after a separator", "MainMenu.Items.0.2", hashes);
    row("third menu level", "MainMenu.Items.0.3.0", hashes);
    row("no fourth menu level", "MainMenu.Items.0.3.0.0", "Загрузить");
    row("menu bar action", "MainMenu.Items.1", hashes);
    row("pop-up menu item", "PopupMenu1.Items.1", hashes);
    row("navigation header", "MenuBar.Header.1", hashes);
    row("navigation button", "MenuBar.Header.0.Button.1", hashes);
    row("check box is no kind of the files", "CheckBox1.Caption", "Кнопка");
    row("another window's component", "OtherLabel.Caption", "Чужая");
}

void TestLangs::translatesEveryKind()
{
    QFETCH(QString, key);
    QFETCH(QString, target);
    Load(QStringLiteral("[TestFrm]\n") + key + QStringLiteral("=one##two\n"));
    KindsWindow window;
    // The target must be among texts, or the row would check nothing.
    QVERIFY(window.texts.contains(target));
    QVERIFY(TranslateForm(&window));
    QTEST(window.texts[target](), "shown");
    // The image's pixmap must outlive every translation, whatever key was written.
    QVERIFY(!window.image->pixmap().isNull());
}

void TestLangs::gridCellsBecomeText()
{
    // An empty section still lets TranslateForm succeed. Every non-check cell is rewritten as text
    // with the program's decimal comma, so 1.5 becomes the string 1,5. The check cell keeps its
    // int, and item (1, 0) stays absent.
    Load(QStringLiteral("[TestFrm]\n"));
    KindsWindow window;
    QVERIFY(TranslateForm(&window));
    // A missing key leaves the text, but every cell now holds text: 1.5 became "1,5".
    const QVariant number = window.grid->item(1, 1)->data(Qt::DisplayRole);
    QCOMPARE(number.typeId(), int(QMetaType::QString));
    QCOMPARE(number.toString(), QStringLiteral("1,5"));
    QCOMPARE(window.grid->item(0, 1)->text(), QStringLiteral("а"));
    QCOMPARE(window.grid->item(0, 0)->data(Qt::DisplayRole).typeId(), int(QMetaType::Int));
    QVERIFY(!window.grid->item(1, 0));
    QCOMPARE(window.texts[QStringLiteral("Label1.Caption")](), QStringLiteral("Надпись"));
    QCOMPARE(window.texts[QStringLiteral("Caption")](), QStringLiteral("Окно"));

    // TranslateForm fails on null and on a window whose name matches no section exactly.
    QVERIFY(!TranslateForm(nullptr));
    window.setObjectName(QStringLiteral("testFrm")); // window sections are matched with case
    QVERIFY(!TranslateForm(&window));
}

void TestLangs::comboItemsChangeOnlyWhenTheTextDiffers()
{
    // Items.0 repeats the current text, so only row 1 is written, and dataChanged fires exactly
    // once, for row 1.
    Load(QStringLiteral("[TestFrm]\nCombo1.Items.0=Уровни элементов\nCombo1.Items.1=Micro levels\n"));
    KindsWindow window;
    auto *combo = window.findChild<QComboBox *>(QStringLiteral("Combo1"));
    QSignalSpy changes(combo->model(), &QAbstractItemModel::dataChanged);
    QVERIFY(TranslateForm(&window));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes[0][0].value<QModelIndex>().row(), 1);
    QCOMPARE(combo->itemText(1), QStringLiteral("Micro levels"));
}

// Windows are translated in a fixed order, and loading stops at the first window without a
// section. Removing MainFrm stops the load before anything is translated. Removing HozFrm leaves
// the main window translated but not the message box. Removing ManualCalcFrm leaves both
// translated.
void TestLangs::loadStopsAtAWindowWithoutSection_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<bool>("mainTranslated");
    QTest::addColumn<bool>("messageBoxTranslated");
    QTest::newRow("the last window") << "ManualCalcFrm" << true << true;
    QTest::newRow("a window in the middle") << "HozFrm" << true << false;
    QTest::newRow("the first window") << "MainFrm" << false << false;
}

void TestLangs::loadStopsAtAWindowWithoutSection()
{
    QFETCH(QString, missing);
    QFETCH(bool, mainTranslated);
    QFETCH(bool, messageBoxTranslated);
    TempProgramFolder folder;
    // The shipped file has CRLF lines. The header and every line after it up to the next header
    // are removed, which deletes the whole section.
    QStringList lines = ShippedLanguageText(QStringLiteral("English.lng")).split(QStringLiteral("\r\n"));
    const int start = lines.indexOf(QLatin1Char('[') + missing + QLatin1Char(']'));
    QVERIFY(start >= 0);
    do
        lines.removeAt(start);
    while (start < lines.size() && !lines[start].startsWith(QLatin1Char('[')));
    WriteLanguageFile(folder.path(), QStringLiteral("English.lng"), lines.join(QLatin1Char('\n')));
    // Names a file that is not in the folder, so the first listed file, English.lng, becomes
    // current: CurrentLang 1.
    ChooseLanguageFile(folder.path(), QStringLiteral("Other.lng"));
    ModalAnswers answers;
    CreateForms();
    QCOMPARE(CurrentLang, 1);

    // The failure report takes the title Error from the English DynText already loaded. lang.ini
    // keeps Other.lng, since the failed load saves no choice, and the texts loaded so far stay in
    // use.
    QVERIFY(!LoadLanguage());
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].title, QStringLiteral("Error"));
    QCOMPARE(answers.shown[0].text, LangErrorText(QStringLiteral("Некорректная загрузка языка")));
    QCOMPARE(MainFrm->windowTitle(),
             mainTranslated ? QStringLiteral("VAMO Hortena") : QStringLiteral("ВАМО Хортена"));
    QCOMPARE(MessageFrm->ButCancel->text(),
             messageBoxTranslated ? QStringLiteral("Cancel") : QStringLiteral("Отмена"));
    QCOMPARE(ReadChosenLangFile(folder.path()), QStringLiteral("Other.lng"));
    // What was loaded stays in use.
    QCOMPARE(GetDynText(QStringLiteral("Kg")), QStringLiteral("kg"));
}

void TestLangs::switchingToEnglish()
{
    TempProgramFolder folder;
    InstallShippedLanguages(folder.path(), QStringLiteral("Russian.lng"));
    ModalAnswers answers;
    CreateForms();
    QVERIFY(LoadLanguage());
    QCOMPARE(MainFrm->windowTitle(), QStringLiteral("ВАМО Хортена"));
    QCOMPARE(GetDynText(QStringLiteral("Kg")), QStringLiteral("кг"));

    // LangFiles counts from 0 and CurrentLang from 1, so setting CurrentLang to 1 picks
    // LangFiles[0], English. The successful load then writes English.lng to lang.ini.
    QCOMPARE(LangFiles[0].Name, QStringLiteral("English"));
    CurrentLang = 1;
    QVERIFY(LoadLanguage());
    QCOMPARE(MainFrm->windowTitle(), QStringLiteral("VAMO Hortena"));
    QCOMPARE(GetDynText(QStringLiteral("Kg")), QStringLiteral("kg"));
    QCOMPARE(GetMessageText(QStringLiteral("ExitWarning")),
             QStringLiteral("The current calculation will be closed.\rDo you really want to exit?"));
    QCOMPARE(ReadChosenLangFile(folder.path()), QStringLiteral("English.lng"));
    QVERIFY(answers.shown.isEmpty());
}

void TestLangs::platformTextsAndCalendarsFollowTheLanguage()
{
    TempProgramFolder folder;
    InstallShippedLanguages(folder.path(), QStringLiteral("Russian.lng"));
    ModalAnswers answers;
    CreateForms();
    // The calendars of the main window's date and of a date cell of the tables window.
    const auto calendars = [] {
        QList<QLocale::Language> languages{MainFrm->gb1_date->calendarWidget()->locale().language()};
        TsGrid *dates = TablesFrm->ta_Grid;
        dates->SetRows(1);
        dates->SetGridMode(gmEdit);
        if (dates->StartEdit(2, 1))
            if (auto *calendar = dates->findChild<QCalendarWidget *>())
                languages << calendar->locale().language();
        dates->CancelEdit();
        return languages;
    };
    const QString undo = QStringLiteral("&Undo");

    // Qt's own translations must switch too: the Russian &Undo must differ from the English one
    // and hold a Cyrillic letter.
    QVERIFY(LoadLanguage());
    QCOMPARE(CurrentPlatformLanguage(), QLocale::Russian);
    // A text field's menu, the file and print dialogs: the platform's own texts, in Russian.
    const QString russianUndo = QCoreApplication::translate("QLineEdit", "&Undo");
    QVERIFY2(russianUndo != undo && russianUndo.contains(QRegularExpression(QStringLiteral("[а-я]"))),
             qPrintable(russianUndo));
    QVERIFY(QCoreApplication::translate("QFileDialog", "Open") != QStringLiteral("Open"));
    QCOMPARE(calendars(), (QList<QLocale::Language>{QLocale::Russian, QLocale::Russian}));
    QCOMPARE(MainFrm->gb1_date->calendarWidget()->locale().standaloneMonthName(12),
             QStringLiteral("декабрь"));

    CurrentLang = 1; // English
    QVERIFY(LoadLanguage());
    QCOMPARE(CurrentPlatformLanguage(), QLocale::English);
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), undo);
    QCOMPARE(calendars(), (QList<QLocale::Language>{QLocale::English, QLocale::English}));
    // Numbers keep the program's decimal comma in every language.
    QCOMPARE(FloatToStr(1.5), QStringLiteral("1,5"));
    QVERIFY(answers.shown.isEmpty());
}

// After listing, the file is rewritten with a new Name. LoadLanguage then refuses it, leaves
// Sections empty and reports nothing. lang.ini still holds Test.lng from the first Load.
void TestLangs::nameChangedSinceListingLoadsNothing()
{
    OnlyMessageBox box;
    ModalAnswers answers;
    Load(QStringLiteral("[DynText]\nKg=kg\n"));
    WriteLanguageFile(program_->path(), QStringLiteral("Test.lng"),
                      QStringLiteral("[Language]\nName=Renamed\n[DynText]\nKg=kg\n"));
    QVERIFY(!LoadLanguage());
    QVERIFY(Sections.isEmpty());
    QVERIFY(answers.shown.isEmpty());
    QCOMPARE(ReadChosenLangFile(program_->path()), QStringLiteral("Test.lng"));
}

// A folder named lang.ini blocks writing the choice. The report's text is the Messages entry
// FileNotWritten, a blank and the path of lang.ini, and its title is MesErr.
void TestLangs::choiceThatCannotBeRememberedIsReported()
{
    OnlyMessageBox box;
    ModalAnswers answers;
    QTemporaryDir program;
    // The file holds the text of the report and its caption, as every language file of the
    // program does.
    WriteLanguageFile(program.path(), QStringLiteral("Test.lng"),
                      QStringLiteral("[Language]\nName=Test\n[DynText]\nKg=kg\nMesErr=Error\n"
                                     "[Messages]\nFileNotWritten=Not saved:\n"));
    QVERIFY(QDir(LanguageFolder(program.path())).mkdir(QStringLiteral("lang.ini")));
    EnumLanguages(program.path());
    // The language is loaded all the same; the grower learns that the choice was not kept.
    QVERIFY(LoadLanguage());
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].objectName, QStringLiteral("MessageFrm"));
    QCOMPARE(answers.shown[0].title, QStringLiteral("Error"));
    QCOMPARE(answers.shown[0].text,
             QStringLiteral("Not saved: ") + LangChoiceFile(program.path()));
    QCOMPARE(GetDynText(QStringLiteral("Kg")), QStringLiteral("kg"));
}

QTEST_MAIN(TestLangs)
#include "TestLangs.moc"
