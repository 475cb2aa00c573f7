/*
 * Builds the settings dialog: a general group, a starting data group and a group for calculation
 * and tank distribution. FormActivate fills the controls from the settings each time, and Choice
 * reads them back as a TParamsChoice. The defaults button resets the numbers after a confirmation.
 * Each widget gets an object name and a built-in caption, and FitToTexts lines up the columns
 * again once the captions hold their final texts. The dialog only edits its own controls; taking
 * the values over is left to its caller.
 */
#include "frame/ParamsForm.h"

#include <algorithm>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "frame/ComponentKind.h"
#include "frame/DesignWidgets.h"
#include "frame/ErrorReport.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Pictures.h"
#include "frame/params.h"
#include "resources/BuiltinTexts.h"

TParamsFrm *ParamsFrm = nullptr;

QString BuiltinLanguageName()
{
    return QStringLiteral("Русский (по умолчанию)");
}

namespace {

// Every counter of the dialog lines up in this column of its group.
constexpr int kCounterLeft = 240;
// Height of every single-line row; rows are placed 21 to 26 pixels apart.
constexpr int kRowHeight = 21;

// The object name matters: TranslateForm finds a window's components by name in the language
// file's section.
QSpinBox *MakeCounter(QWidget *parent, const char *name, int min, int max, int step,
                      const QRect &place)
{
    auto *counter = new QSpinBox(parent);
    counter->setObjectName(QLatin1String(name));
    counter->setRange(min, max);
    counter->setSingleStep(step);
    counter->setAlignment(Qt::AlignRight);
    counter->setGeometry(place);
    return counter;
}

// defaultValue is not used here; SetDefaultNumbers reads it.
QSpinBox *MakeCounter(QWidget *parent, const char *name, const ParamLimits::IntRange &range,
                      int step, const QRect &place)
{
    return MakeCounter(parent, name, range.min, range.max, step, place);
}

// The whole-part and tenths counters of a one-decimal setting, with their two labels, in one row.
struct TPairRow {
    QSpinBox *&whole;
    QLabel *&wholeLabel;
    QSpinBox *&tenths;
    QLabel *&tenthsLabel;
};

// Design layout from the column: whole counter 56 wide, its label at +60, tenths counter at +106,
// unit label at +154. The whole counter runs 0 to maxWhole and the tenths counter 0 to 9, the
// ranges SplitTenths keeps to.
void MakePair(QWidget *group, int top, int maxWhole, const TPairRow &row,
              const char *wholeName, const char *wholeLabelName, const char *tenthsName,
              const char *tenthsLabelName, const QString &tenthsCaption)
{
    row.whole = MakeCounter(group, wholeName, 0, maxWhole, 1,
                            QRect(kCounterLeft, top, 56, kRowHeight));
    row.wholeLabel = DesignLabel(group, wholeLabelName, QStringLiteral("целых"),
                                 QRect(kCounterLeft + 60, top, 44, kRowHeight));
    row.tenths = MakeCounter(group, tenthsName, 0, 9, 1,
                             QRect(kCounterLeft + 106, top, 44, kRowHeight));
    row.tenthsLabel = DesignLabel(group, tenthsLabelName, tenthsCaption,
                                  QRect(kCounterLeft + 154, top, 120, kRowHeight));
}

TTenths PairValue(const QSpinBox *whole, const QSpinBox *tenths)
{
    return {whole->value(), tenths->value()};
}

// QSpinBox::setValue moves a value outside the counter's range to its nearest end.
void ShowPair(QSpinBox *whole, QSpinBox *tenths, const TTenths &value)
{
    whole->setValue(value.Whole);
    tenths->setValue(value.Tenths);
}

} // namespace

TParamsFrm::TParamsFrm() : TDialogForm(QStringLiteral("ParamsFrm"))
{
    setWindowTitle(QStringLiteral(" Индивидуальные параметры"));
    setFixedSize(570, 505);
    QFont windowFont(QStringLiteral("Arial"));
    windowFont.setPixelSize(12);
    setFont(windowFont);

    GB0 = DesignGroup(this, "GB0", QStringLiteral(" Общие "), QRect(8, 4, 554, 74));
    label_lang = DesignLabel(GB0, "label_lang", QStringLiteral("Выбранный язык:"),
                             QRect(12, 20, 224, kRowHeight));
    combo_lang = new QComboBox(GB0);
    combo_lang->setObjectName(QStringLiteral("combo_lang"));
    combo_lang->setEditable(false);
    combo_lang->setGeometry(kCounterLeft, 20, 230, kRowHeight);
    label_hoz_name = DesignLabel(GB0, "label_hoz_name", QStringLiteral("Название организации:"),
                                 QRect(12, 46, 224, kRowHeight));
    hoz_name = new QLineEdit(GB0);
    hoz_name->setObjectName(QStringLiteral("hoz_name"));
    // Only a starting text; FormActivate replaces it with the organisation name from the settings.
    hoz_name->setText(BuiltinDynText(QStringLiteral("DefaultHozName")));
    hoz_name->setGeometry(kCounterLeft, 46, 302, kRowHeight);

    GB1 = DesignGroup(this, "GB1", QStringLiteral(" Начальные данные "), QRect(8, 84, 554, 86));
    label_hco3 = DesignLabel(GB1, "label_hco3", QStringLiteral("Вычитать HCO3 из анализа воды "),
                             QRect(12, 20, 224, kRowHeight));
    // The members are still unset pointers here; the references only bind to them, and MakePair
    // fills them.
    MakePair(GB1, 20, ParamLimits::HCO3_MaxWhole,
             {hco3_cel, label_hco3_cel, hco3_drob, label_hco3_drob}, "hco3_cel", "label_hco3_cel",
             "hco3_drob", "label_hco3_drob", QStringLiteral("десятых ммоль"));
    label_toch_conversion = DesignLabel(
        GB1, "label_toch_conversion",
        QStringLiteral("Точность преобразования единиц измерения в режиме расширенного ввода"),
        QRect(12, 46, 330, 34));
    // With word wrap and a height of 34 the long caption can take two lines. Its counter sits at
    // its right, outside the common column, and FitToTexts leaves that counter where it is.
    label_toch_conversion->setWordWrap(true);
    edit_toch_conversion = MakeCounter(GB1, "edit_toch_conversion", ParamLimits::Toch_Conversion,
                                       1, QRect(346, 52, 44, kRowHeight));
    label_toch_conversion2 =
        DesignLabel(GB1, "label_toch_conversion2", QStringLiteral("(знаков после запятой)"),
                    QRect(394, 52, 156, kRowHeight));

    GB2 = DesignGroup(this, "GB2", QStringLiteral(" Параметры расчета и распределения по бакам "),
                      QRect(8, 176, 554, 282));
    label_bak = DesignLabel(GB2, "label_bak", QStringLiteral("Объем одного бака"),
                            QRect(12, 20, 224, kRowHeight));
    // Arrow steps are 50 for the tank volume and 5 for the dilution; the other counters step by 1.
    edit_bak = MakeCounter(GB2, "edit_bak", ParamLimits::Bak, 50,
                           QRect(kCounterLeft, 20, 64, kRowHeight));
    label_bak2 = DesignLabel(GB2, "label_bak2", QStringLiteral("литров"),
                             QRect(kCounterLeft + 68, 20, 60, kRowHeight));
    label_razb = DesignLabel(GB2, "label_razb", QStringLiteral("Разбавление 1 : "),
                             QRect(12, 44, 224, kRowHeight));
    edit_razb = MakeCounter(GB2, "edit_razb", ParamLimits::Razb, 5,
                            QRect(kCounterLeft, 44, 64, kRowHeight));
    // A heading, not one of the captions FitToTexts aligns; it keeps its left and only widens.
    label_toch = DesignLabel(GB2, "label_toch",
                             QStringLiteral("Точность вывода результатов (знаков после запятой)"),
                             QRect(12, 70, 380, kRowHeight));
    label_toch_calc = DesignLabel(GB2, "label_toch_calc", QStringLiteral("- расчетной таблицы"),
                                  QRect(28, 92, 208, kRowHeight));
    edit_toch_calc = MakeCounter(GB2, "edit_toch_calc", ParamLimits::Toch_Calc, 1,
                                 QRect(kCounterLeft, 92, 56, kRowHeight));
    label_toch_details =
        DesignLabel(GB2, "label_toch_details", QStringLiteral("- таблицы подробностей"),
                    QRect(28, 114, 208, kRowHeight));
    edit_toch_details = MakeCounter(GB2, "edit_toch_details", ParamLimits::Toch_Details, 1,
                                    QRect(kCounterLeft, 114, 56, kRowHeight));
    label_toch_raspr =
        DesignLabel(GB2, "label_toch_raspr", QStringLiteral("- распределения по бакам"),
                    QRect(28, 136, 208, kRowHeight));
    edit_toch_raspr = MakeCounter(GB2, "edit_toch_raspr", ParamLimits::Toch_Raspr, 1,
                                  QRect(kCounterLeft, 136, 56, kRowHeight));
    label_toch_raspr_micro =
        DesignLabel(GB2, "label_toch_raspr_micro", QStringLiteral("- распределения микроэлементов"),
                    QRect(28, 158, 208, kRowHeight));
    edit_toch_raspr_micro = MakeCounter(GB2, "edit_toch_raspr_micro",
                                        ParamLimits::Toch_Raspr_Micro, 1,
                                        QRect(kCounterLeft, 158, 56, kRowHeight));

    label_hno3A = DesignLabel(GB2, "label_hno3A", QStringLiteral("Оставлять HNO3 в Баке А"),
                              QRect(12, 186, 224, kRowHeight));
    MakePair(GB2, 186, ParamLimits::HNO3A_MaxWhole,
             {hno3A_cel, label_hno3A_cel, hno3A_drob, label_hno3A_drob}, "hno3A_cel",
             "label_hno3A_cel", "hno3A_drob", "label_hno3A_drob", QStringLiteral("десятых литра"));
    label_hno3B = DesignLabel(GB2, "label_hno3B", QStringLiteral("Максимум HNO3 в Баке Б"),
                              QRect(12, 209, 224, kRowHeight));
    MakePair(GB2, 209, ParamLimits::HNO3B_MaxWhole,
             {hno3B_cel, label_hno3B_cel, hno3B_drob, label_hno3B_drob}, "hno3B_cel",
             "label_hno3B_cel", "hno3B_drob", "label_hno3B_drob", QStringLiteral("десятых литра"));
    label_pH = DesignLabel(GB2, "label_pH", QStringLiteral("pH по умолчанию"),
                           QRect(12, 232, 224, kRowHeight));
    MakePair(GB2, 232, ParamLimits::PH_MaxWhole, {pH_cel, label_pH_cel, pH_drob, label_pH_drob},
             "pH_cel", "label_pH_cel", "pH_drob", "label_pH_drob", QStringLiteral("десятых"));
    label_oedf = DesignLabel(GB2, "label_oedf", QStringLiteral("ОЭДФ в Баке Б "),
                             QRect(12, 255, 224, kRowHeight));
    MakePair(GB2, 255, ParamLimits::OEDF_MaxWhole,
             {oedf_cel, label_oedf_cel, oedf_drob, label_oedf_drob}, "oedf_cel", "label_oedf_cel",
             "oedf_drob", "label_oedf_drob", QStringLiteral("десятых кг"));

    Image1 = new QLabel(GB2);
    Image1->setObjectName(QStringLiteral("Image1"));
    SetComponentKind(Image1, ckImage);
    Image1->setPixmap(RenderPicture(QStringLiteral(":/pictures/stock_tanks.svg"), 120));
    // Right side of GB2; FitToTexts moves it to 144 pixels left of the group's right edge, which
    // is 410 at the design width of 554.
    Image1->setGeometry(410, 24, 120, 120);

    ButDefaults = DesignButton(this, "ButDefaults", QStringLiteral("Восстановить"), QString(),
                               QStringLiteral(":/pictures/defaults.svg"), QRect(8, 466, 130, 30));
    ButOk = DesignButton(this, "ButOk", QStringLiteral("OK"), QString(),
                         QStringLiteral(":/pictures/ok.svg"), QRect(344, 466, 100, 30));
    // Makes Enter in the dialog press OK.
    ButOk->setDefault(true);
    ButCancel = DesignButton(this, "ButCancel", QStringLiteral("&Отмена"), QString(),
                             QStringLiteral(":/pictures/cancel.svg"), QRect(452, 466, 110, 30));
    ButCancel->setToolTip(QStringLiteral("Не сохранять"));

    connect(ButOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(ButCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Unlike OK and Cancel, the defaults button runs its handler through ReportedCommand.
    connect(ButDefaults, &QPushButton::clicked, this,
            ReportedCommand([this] { ButDefaultsClick(); }));
    FormCreate();
}

void TParamsFrm::FitToTexts()
{
    // The counters' column starts right of the widest caption of a row (at the design's column
    // at least); units follow their counters, each as wide as its text; the groups and the
    // dialog widen when a row reaches past them.
    const QList<QLabel *> captions{label_lang, label_hoz_name, label_hco3, label_bak, label_razb,
                                   label_toch_calc, label_toch_details, label_toch_raspr,
                                   label_toch_raspr_micro, label_hno3A, label_hno3B, label_pH,
                                   label_oedf};
    constexpr int kGap = 4;
    int column = kCounterLeft;
    // A caption at x 12 whose text needs 250 pixels gives 12 + 250 + 4 = 266, so the column moves
    // from 240 to 266.
    for (const QLabel *caption : captions)
        column = std::max(column, caption->x() + caption->sizeHint().width() + kGap);
    // Every caption then ends 4 pixels before the column, whatever its own text needs.
    for (QLabel *caption : captions)
        caption->resize(column - kGap - caption->x(), caption->height());

    // Measured in group coordinates, as every widget placed below lies in a group.
    int right = 0; // where the widest row ends
    // Keeps the widget's top and height and returns its right edge, so calls can be chained along
    // a row.
    auto place = [&right](QWidget *w, int left, int width) {
        w->setGeometry(left, w->y(), width, w->height());
        right = std::max(right, left + width);
        return left + width;
    };
    // A unit label gets at least its design width, or more when its text needs it.
    auto unit = [&place](QLabel *label, int left, int least) {
        return place(label, left, std::max(least, label->sizeHint().width()));
    };
    place(combo_lang, column, 230);
    const TPairRow pairs[] = {{hco3_cel, label_hco3_cel, hco3_drob, label_hco3_drob},
                              {hno3A_cel, label_hno3A_cel, hno3A_drob, label_hno3A_drob},
                              {hno3B_cel, label_hno3B_cel, hno3B_drob, label_hno3B_drob},
                              {pH_cel, label_pH_cel, pH_drob, label_pH_drob},
                              {oedf_cel, label_oedf_cel, oedf_drob, label_oedf_drob}};
    for (const TPairRow &pair : pairs) {
        // With column 240 and short texts, this reproduces the design: whole 240–296, its label
        // 300–344, tenths 346–390, unit from 394.
        int x = place(pair.whole, column, 56);
        x = unit(pair.wholeLabel, x + kGap, 44);
        x = place(pair.tenths, x + 2, 44);
        unit(pair.tenthsLabel, x + kGap, 120);
    }
    // At column 240 the counter ends at 304 and the unit starts at 308, as in the design.
    unit(label_bak2, place(edit_bak, column, 64) + kGap, 60);
    place(edit_razb, column, 64);
    for (QSpinBox *counter : {edit_toch_calc, edit_toch_details, edit_toch_raspr, edit_toch_raspr_micro})
        place(counter, column, 56);
    unit(label_toch, label_toch->x(), 380);
    // geometry().right() is the last pixel column, so + 1 is the counter's edge.
    unit(label_toch_conversion2, edit_toch_conversion->geometry().right() + 1 + kGap, 156);

    constexpr int kGroupMargin = 12;
    // Never narrower than the design's 554. A widest row ending at 600 gives 612.
    const int groupWidth = std::max(554, right + kGroupMargin);
    // Placed after the group width is known, so the name field fills to the group's inner margin:
    // 554 - 12 - 240 = 302 at the design sizes.
    place(hoz_name, column, groupWidth - kGroupMargin - column);
    for (QGroupBox *group : {GB0, GB1, GB2})
        group->resize(groupWidth, group->height());
    Image1->move(groupWidth - 144, Image1->y());
    // The groups sit 8 pixels from each side of the dialog.
    const int width = groupWidth + 16;
    setFixedSize(width, height());
    // Both buttons are right-aligned, 8 pixels apart, and never narrower than their design widths.
    // At a width of 570 this gives Cancel 452–562 and OK 344–444.
    const int cancel = std::max(110, ButCancel->sizeHint().width());
    const int ok = std::max(100, ButOk->sizeHint().width());
    ButCancel->setGeometry(width - 8 - cancel, ButCancel->y(), cancel, ButCancel->height());
    ButOk->setGeometry(ButCancel->x() - 8 - ok, ButOk->y(), ok, ButOk->height());
    // The defaults button keeps its left position and may only widen.
    ButDefaults->resize(std::max(130, ButDefaults->sizeHint().width()), ButDefaults->height());
}

void TParamsFrm::FormActivate()
{
    // The list is rebuilt each time from LangFiles, so its positions match that list's order.
    combo_lang->clear();
    noLanguageFiles_ = LangFiles.isEmpty();
    if (noLanguageFiles_) {
        // With no language files the list holds only the current language's name, and Choice
        // reports LangIndex 0.
        combo_lang->addItem(Param->LangName);
        combo_lang->setCurrentIndex(0);
    } else {
        // Adding the first item to an empty list selects it. When no file has the current name,
        // the first file stays selected.
        for (int i = 0; i < LangFiles.size(); ++i) {
            combo_lang->addItem(LangFiles[i].Name);
            // With equal names the last one stays selected.
            if (LangFiles[i].Name == Param->LangName)
                combo_lang->setCurrentIndex(i);
        }
    }
    // The list's button colour follows whether there is a language to choose: the window colour
    // with no files, the base colour otherwise.
    QPalette palette = combo_lang->palette();
    palette.setColor(QPalette::Button, noLanguageFiles_ ? palette.color(QPalette::Window)
                                                        : palette.color(QPalette::Base));
    combo_lang->setPalette(palette);

    // Settings outside a counter's range show at the nearest end of that range. ShowChoice does
    // not touch the language list.
    TParamsChoice choice = ChoiceFromParams(*Param);
    ShowChoice(choice);
}

void TParamsFrm::ButDefaultsClick()
{
    const int answer = MessageFrm->ShowMsg(GetMessageText(QStringLiteral("DefParamsQuery")),
                                           MesConf, msgOkCancel);
    // Cancel, or any answer other than OK, leaves every control as it was.
    if (answer != mrOk)
        return;
    // Read first, so the language and organisation name as currently edited stay. Only the numbers
    // become defaults, and none of it is taken over before OK.
    TParamsChoice choice = Choice();
    SetDefaultNumbers(choice);
    ShowChoice(choice);
}

TParamsChoice TParamsFrm::Choice() const
{
    TParamsChoice choice;
    choice.LangName = combo_lang->currentText();
    // With files, the second entry gives 2; without files it is 0, as TParamsChoice defines.
    choice.LangIndex = noLanguageFiles_ ? 0 : combo_lang->currentIndex() + 1;
    choice.Hoz_Name = hoz_name->text();
    choice.Bak = edit_bak->value();
    choice.Razb = edit_razb->value();
    choice.Toch_Conversion = edit_toch_conversion->value();
    choice.Toch_Calc = edit_toch_calc->value();
    choice.Toch_Details = edit_toch_details->value();
    choice.Toch_Raspr = edit_toch_raspr->value();
    choice.Toch_Raspr_Micro = edit_toch_raspr_micro->value();
    choice.HCO3 = PairValue(hco3_cel, hco3_drob);
    choice.HNO3A = PairValue(hno3A_cel, hno3A_drob);
    choice.HNO3B = PairValue(hno3B_cel, hno3B_drob);
    choice.OEDF = PairValue(oedf_cel, oedf_drob);
    choice.PH = PairValue(pH_cel, pH_drob);
    return choice;
}

// The language list is left as FormActivate set it; only the name field and the counters are
// written.
void TParamsFrm::ShowChoice(const TParamsChoice &choice)
{
    hoz_name->setText(choice.Hoz_Name);
    edit_bak->setValue(choice.Bak);
    edit_razb->setValue(choice.Razb);
    edit_toch_conversion->setValue(choice.Toch_Conversion);
    edit_toch_calc->setValue(choice.Toch_Calc);
    edit_toch_details->setValue(choice.Toch_Details);
    edit_toch_raspr->setValue(choice.Toch_Raspr);
    edit_toch_raspr_micro->setValue(choice.Toch_Raspr_Micro);
    ShowPair(hco3_cel, hco3_drob, choice.HCO3);
    ShowPair(hno3A_cel, hno3A_drob, choice.HNO3A);
    ShowPair(hno3B_cel, hno3B_drob, choice.HNO3B);
    ShowPair(oedf_cel, oedf_drob, choice.OEDF);
    ShowPair(pH_cel, pH_drob, choice.PH);
}
