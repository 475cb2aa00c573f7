/*
 * Holds the built-in Russian texts as two static arrays of key and UTF-8 text pairs, and turns
 * each array into a QVector of QString pairs the first time its accessor is called.
 * BuiltinDynTexts and BuiltinMessages hand out those vectors by reference. BuiltinDynText and
 * BuiltinMessageText look a key up with a linear scan and return an empty string when no row
 * matches. A key such as "Culture" appears in both arrays with different texts, so each lookup
 * reads only its own table.
 */
#include "resources/BuiltinTexts.h"

namespace {

// One row of a text table; both pointers refer to string literals with static storage, so the
// arrays need no setup or cleanup of their own.
struct TTextRow {
    // Read as Latin-1 by MakeTable, which maps each byte to one character; the keys here are plain
    // ASCII identifiers.
    const char *Key;
    // Multi-line texts put \r between lines, and adjacent literals are joined by the compiler into
    // one text.
    const char *Text; // UTF-8
};

// Texts built at run time: captions, units, row labels and report texts.
const TTextRow kDynTextRows[] = {
    {"AddingCehTitle", "Добавление подразделения"},
    {"AddingNewCeh", "нового подразделения"},
    {"AddingNewTeplic", "новой теплицы"},
    {"AddingTeplicTo", "Добавление теплицы в"},
    {"Auto", "авто"},
    {"AutoChoice", "Автоматический выбор"},
    {"BakA", "A"},
    {"BakB", "Б"},
    {"ButtonAdd", "Добавить"},
    {"ButtonDelete", "Удалить"},
    {"ButtonRename", "Переименовать"},
    {"CalcAutoLevel1", "Раствор"},
    {"CalcDopusk", "Допуски"},
    {"CalcLevel2", "Раствор с выч."},
    {"CalcManLevel1", "Раствор нач."},
    {"CalcMistake", "Погрешность"},
    {"Ceh", "подразделение"},
    {"ConFrmCaption1", "Расширенный ввод уровней микроэлементов"},
    {"ConFrmCaption2", "Расширенный ввод уровней макроэлементов"},
    {"ConFrmCaption3", "Расширенный ввод анализов воды"},
    {"ConnectionStateNo", "нет"},
    {"ConnectionStateYes", "да"},
    {"Culture", "культуру"},
    {"Curator", "Расчет произвел"},
    {"DataBaseFiles", "Файлы базы данных"},
    {"DefaultHozName", "ООО «Агрокомбинат Зелёная долина»"},
    {"Equal", "строго"},
    {"FeedSolutionCalc", "Расчет питательного раствора"},
    {"Kg", "кг"},
    {"Litr", "л"},
    {"MacroElements", "Макроэлементы"},
    {"MesConf", "Подтверждение"},
    {"MesCong", "Поздравляем"},
    {"MesErr", "Ошибка"},
    {"MesInfo", "Информация"},
    {"MesMes", "Сообщение"},
    {"MesWarn", "Предупреждение"},
    {"Mg", "мг"},
    {"MicroElements", "Микроэлементы"},
    {"Minimum", "минимум"},
    {"Mmoli", "ммоли"},
    {"Name", "Название"},
    {"NoVariants", "Вариантов нет"},
    {"Oedf", "ОЭДФ"},
    {"Only", "Только"},
    {"PrintAnion", "Анионы"},
    {"PrintEc1", "ЕС"},
    {"PrintEc2", "мСм/см"},
    {"PrintKation", "Катионы"},
    {"PrintMmol", "ммоль"},
    {"PrintPh", "pH"},
    {"PrintPrice1", "Цена"},
    {"PrintPrice2", "руб"},
    {"PrintRazbav", "Распределение удобрений по бакам"},
    {"ProgramTitle", "ВАМО Хортена"},
    {"Razbav1", " Распределение по бакам (на"},
    {"Razbav2", "л маточного раствора, разбавление 1:"},
    {"ShortCeh", "Подр-ие"},
    {"Sign", "Подпись"},
    {"TabFrmCaption1", "Уровни и анализы воды"},
    {"TabFrmCaption2", "Загрузка уровня макроэлементов"},
    {"TabFrmCaption3", "Загрузка уровня микроэлементов"},
    {"TabFrmCaption4", "Загрузка анализа воды"},
    {"Teplic", "теплицу"},
    {"Variant", "Вариант"},
    {"VariantOf", "из"},
    {"Variants", "Варианты"},
};

// Message texts. "ChooseCulture" and "NoCulture" have a second wording in some windows
// ("Выберите культуру." in the archive, "Произошла ошибка. Культура не найдена в базе данных." in
// the organisation window), which those windows pass as their own default.
const TTextRow kMessageRows[] = {
    {"20Chars", "(не более 20 символов)"},
    {"AllCulturesAdded", "Уже добавлены все имеющиеся культуры."},
    {"AlreadyExists", "уже существует"},
    {"CalcExist", "Расчет с таким названием уже существует.\rПерезаписать его?"},
    {"CalcSaved", "Расчет успешно сохранен."},
    {"CanNotConnect",
     "Не удалось подключиться к базе данных!\r"
     "Возможно, сервер базы данных не установлен или не запущен.\r"
     "Если приложение ранее работало, то проверьте правильность пути базы данных или попробуйте переустановить программу.\r"
     "\r"
     "По всем вопросам обращайтесь в отдел программирования компании ВАМО."},
    {"CehRename", "Переименование подразделения"},
    {"ChooseCeh", "Выберите подразделение."},
    {"ChooseCulture", "Выберите культуру"},
    {"ChooseDataBase", "Выберите файл базы данных"},
    {"ChooseDate", "Задайте дату"},
    {"ChooseFert", "Необходимо выбрать удобрения."},
    {"ChooseTeplic", "Выберите теплицу."},
    {"CloseCalc", "Текущий расчет будет закрыт.\rВы действительно хотите продолжить?"},
    {"CloseWarning",
     "Все неподтвержденные изменения будут потеряны.\r"
     "Вы уверены, что хотите закрыть окно?"},
    {"Column", "Столбец"},
    {"ColumnCeh", "\"Подразделения\""},
    {"ColumnCultures", "\"Культуры\""},
    {"ColumnTeplics", "\"Теплицы\""},
    {"CommitOrCancel",
     "имеются несохраненные изменения.\r"
     "\r"
     "Нажмите 'Подтвердить' для сохранения изменений.\r"
     "Нажмите 'Отменить все' для возврата к старому варианту."},
    {"Culture", "Культура"},
    {"DefParamsQuery", "Восстановить параметры по умолчанию?"},
    {"DeleteCalc", "Вы действительно хотите удалить расчет?"},
    {"DeleteCulture1", "После удаления культуры"},
    {"DeleteCulture2",
     "и нажатия кнопки \"Подтвердить\"\r"
     "будут удалены все зависимые от данной культуры уровни, анализы воды и расчеты.\r"
     "Вы уверены, что хотите продолжить?"},
    {"DeleteHoz1", "После удаления"},
    {"DeleteHoz2",
     "и нажатия кнопки \"Подтвердить\"\r"
     "будут удалены все зависимые расчеты, уровни и анализы воды.\r"
     "Вы уверены, что хотите продолжить?"},
    {"ExcelError",
     "Не удалось запустить Microsoft Excel.\r"
     "Проверьте, установлено ли это приложение на компьютер."},
    {"ExitWarning", "Текущий расчет будет закрыт.\rВы действительно хотите выйти?"},
    {"FertElementsPage", "\"Состав\""},
    {"FertFeaturesPage", "\"Характеристики\""},
    {"FertGeneralPage", "\"Общие данные\""},
    {"FertInputElements", "Задайте состав удобрения"},
    {"FertInputMassa", "Введите массу 1 ммоль удобрения"},
    {"FertInputShortName", "Введите краткое название удобрения"},
    {"FertWrongComplex",
     "Удобрение содержит микроэлементы, а потому не может быть введено в ммолях"},
    {"FertWrongElements", "Cостав задан неверно"},
    {"FertWrongMassa",
     "Состав удобрения введен в процентах, характеристика \"Масса\" не требуется."},
    {"FillPrintError", "Не удалось вывести расчет на печать.\rОшибка заполнения данными."},
    {"HozCommit1",
     "Имеются несохраненные изменения в столбце \"Теплицы\".\r"
     "\r"
     "Нажмите 'Подтвердить' для сохранения изменений.\r"
     "Нажмите 'Отменить все' для возврата к старому варианту."},
    {"HozCommit2",
     "Имеются несохраненные изменения в столбце \"Культуры\".\r"
     "\r"
     "Нажмите 'Подтвердить' для сохранения изменений.\r"
     "Нажмите 'Отменить все' для возврата к старому варианту."},
    {"InputCalcName", "Введите название расчета."},
    {"InputCorrectEc", "Введите корректное значение ЕС воды"},
    {"InputCultureName", "Введите название культуры"},
    {"InputLevelName", "Введите название уровня"},
    {"InputName", "Введите название"},
    {"InputNewName", "Введите новое название:"},
    {"InputWaterName", "Введите название анализа воды"},
    {"LangLoadError", "Произошла критическая ошибка при смене языка.\rПрограмма будет закрыта."},
    {"ManualWarning1", "Внимание! Ручное добавление удобрений привело\rк превышению по элементам:"},
    {"ManualWarning2",
     "Автоматический расчет будет запущен с изначально\r"
     "неверными уровнями. Значение условной погрешности\r"
     "увеличено."},
    {"NoAutoFerts", "Хотя бы одно удобрение должно распределяться в автоматическом режиме."},
    {"NoCalc", "Расчет не проведен."},
    {"NoCeh", "Не удается найти подразделение в базе данных."},
    {"NoConnection",
     "Не удалось подключиться к базе данных!\r"
     "Возможно, сервер базы данных не установлен или не запущен.\r"
     "Если вы только что установили программу и не перезагрузились, то перезагрузите компьютер.\r"
     "Если программа ранее работала, то проверьте правильность пути в меню \"База Данных\" или переустановите программу.\r"
     "\r"
     "По всем вопросам обращайтесь в отдел программирования компании ВАМО."},
    {"NoCulture", "Не удается найти культуру в базе данных."},
    {"NoDataBase", "База данных не подключена"},
    {"NoRegistryPath",
     "Не удалось найти путь программы в реестре.\r"
     "Возможно, программа была некорректно уcтановлена или удалена.\r"
     "Вероятно появление ошибок функционирования."},
    {"NoSolution", "Задача не имеет конечного решения"},
    {"NoTeplic", "Не удается найти теплицу в базе данных."},
    {"PathNotFound",
     "Не удалось найти папку, в которую была установлена программа.\r"
     "Возможно, программа была некорректно перемещена.\r"
     "Вероятно появление ошибок функционирования."},
    {"Row", "строка"},
    {"TemplateError1", "Не удалось открыть шаблон"},
    {"TemplateError2", "Файл не существует или произошла ошибка вызова Excel."},
    {"TeplicRename", "Переименование теплицы"},
    {"TooManyFerts",
     "Шаблонный документ не предназначен для такого большого количества удобрений.\r"
     "Допишите не поместившиеся удобрения самостоятельно."},
    {"WinPrintError", "Не удалось отобразить окно печати."},
};

// Builds a table from a fixed array; N is the array's length taken from its type, so adding a row
// needs no count to be changed anywhere, and the rows keep the array's order.
template <size_t N>
QVector<TBuiltinText> MakeTable(const TTextRow (&rows)[N])
{
    QVector<TBuiltinText> table;
    // Reserving N up front means the appends below never have to grow the vector.
    table.reserve(int(N));
    for (const TTextRow &row : rows)
        table.append({QString::fromLatin1(row.Key), QString::fromUtf8(row.Text)});
    return table;
}

// Linear scan in table order, so with a duplicate key the first row wins; an unknown key gives an
// empty string, which a caller cannot tell from an empty text.
QString Find(const QVector<TBuiltinText> &table, const QString &key)
{
    for (const TBuiltinText &text : table)
        if (text.Key == key)
            return text.Text;
    return QString();
}

} // namespace

// The function-local static is built on the first call, and C++11 guarantees a single
// initialisation even when first calls race; later calls return the same vector, so the reference
// stays valid for the rest of the program.
const QVector<TBuiltinText> &BuiltinDynTexts()
{
    static const QVector<TBuiltinText> table = MakeTable(kDynTextRows);
    return table;
}

// Same pattern over the message rows; this table is separate from the dynamic-text one and is
// built only when first asked for.
const QVector<TBuiltinText> &BuiltinMessages()
{
    static const QVector<TBuiltinText> table = MakeTable(kMessageRows);
    return table;
}

// Goes through BuiltinDynTexts, so the first lookup also builds that table; each call then scans
// it from the start.
QString BuiltinDynText(const QString &key)
{
    return Find(BuiltinDynTexts(), key);
}

// Looks only in the message table: "Culture" here gives the message wording, and a key that only
// the DynText table holds yields an empty string.
QString BuiltinMessageText(const QString &key)
{
    return Find(BuiltinMessages(), key);
}
