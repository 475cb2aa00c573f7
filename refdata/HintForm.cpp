/*
 * Shows the fertilizer table's built-in guide as a dialog. The constructor builds a scroll area
 * whose panel carries one word-wrapped label filled from the guide's lines, all painted in one
 * blue and made semi-transparent. PlaceText must be called once the guide has its size, as the
 * help button does before showing it modally, because only PlaceText gives the label and the panel
 * their real sizes. Any key press, or a mouse press on the dialog, the viewport, the panel or the
 * label, ends the dialog with mrOk; the event filter catches the last three so the scroll area
 * does not swallow them.
 */
#include "refdata/HintForm.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "frame/Grid.h"

// Null until a guide is created and assigned here; the help button's handler reaches the guide
// only through this pointer.
THintFrm *HintFrm = nullptr;

namespace {

// The widest the label ever gets: PlaceText takes the smaller of this and the guide's width, so on
// a wide guide the text keeps this width and is centred rather than stretched.
constexpr int kTextWidth = 943; // the text's design width

// One entry per line of the guide, in UTF-8; the empty entries become blank lines between the
// sections once BuiltinGuide joins them.
const char *const kGuideLines[] = {
    "*** Удобрения ***",
    "Внимательно прочтите данное руководство перед редактированием таблицы удобрений, поскольку данные об удобрениях являются основными параметрами расчета и распределения по бакам. Только абсолютно верные данные позволят получить корректный раствор.",
    "Для ввода данных перемещайтесь между тремя страницами:",
    "",
    "I. ОБЩИЕ ДАННЫЕ",
    "a) \"Краткое название\": обязательное поле, необходимое для идентификации удобрений (до 20 символов).",
    "б) \"Полное название\": информативное поле, любой текст (до 40 символов).",
    "в) \"Приоритет\": при прочих равных возможностях удобрение с большим значением приоритета попадет в оптимальное решение. Рекомендуется задавать в случае расчетов, в которых присутствуют конкурирующие аналоги (например, для одного из MgSO4, Mg(NO3)2 ж, Mg(NO3)2 тв. если все они включены в расчет). Не забывайте, что после расчета вы всегда можете попробовать ввести неиспользованное удобрение, кликнув по нему.",
    "г) \"Цена\": цена 1 кг (или 1 л) удобрения, будет автоматически умножаться и добавляться к общей цене раствора.",
    "д) \"Распределять в Бак\":",
    "\"Только A\": удобрение будет распределяться полностью в Бак А (задавайте для удобрений, содержащих Ca).",
    "  \"Только Б\": удобрение будет распределяться полностью в Бак Б (задавайте для сульфатов и фосфатов).",
    "\"Автоматически\": удобрение будет распределено в тот, иной или оба бака автоматически для получения одинаковой плотности растворов. Общий Алгоритм Распределения: вначале распределяются удобрения со значениями Только А и Только Б. Затем в Бак А до получения половины общей массы чистых удобрений кладутся селитры, начиная с самой меньшей по массе, а после - все оставшиеся удобрения, начиная с самых больших по массе.",
    "",
    "II. СОСТАВ",
    " Удобрение должно ОБЯЗАТЕЛЬНО иметь хотя бы одно заполненное поле на странице \"Состав\". ",
    "а) Прежде всего, необходимо выбрать в каких единицах вводить состав. Это могут быть миллимоли или проценты содержания.",
    "б) В ммолях может быть задан только состав простого удобрения с макроэлементами, в этом случае не забудьте заполнить массу 1 ммоль на странице \"Хар-ки\"",
    "в) В процентах может быть задан состав любого удобрения (простого, комплексного, значения от 1 до 100%, возможны не целые)",
    "г) Если удобрение - кислота, введите единицу (1) в поле HCO3, это будет означать нейтрализацию удобрением эквивалентного количества ионов HCO3.",
    "",
    "III. ХАРАКТЕРИСТИКИ",
    "a) \"Масса 1 ммоль удобр-я в мг\" - вводите только для простых удобрений, состав которых задан в ммолях. Для комплексных и других удобрений, состав которых задан в процентах, оставьте поле массы пустым",
    "б) \"Концентрация\": задается в процентах, если введено, то означает, что удобрение не чистое, состав задан для полезных % концентрации, остальное - вода, которая не будет влиять на распределение по бакам. .",
    "в) \"Плотность\": если введено, то означает, что удобрение жидкое и требует пересчета в литры. Плотность (d) = d удобрения / d воды.",
    "г) \"EC\": если введено, то означает, что удобрение влияет на EC раствора. Значение будет умножено на количество мг удобрения в 1 л, разделено на 1000 и добавлено к значению EС рассчитанного.",
    "",
    "Нажмите любую клавишу для возврата...",
};

} // namespace

QString THintFrm::BuiltinGuide()
{
    // Each line is decoded from UTF-8 and the lines are joined with single '\n', with no trailing
    // newline, so word wrapping breaks only inside a line.
    QStringList lines;
    for (const char *line : kGuideLines)
        lines << QString::fromUtf8(line);
    return lines.join(QLatin1Char('\n'));
}

THintFrm::THintFrm() : TDialogForm(QStringLiteral("HintFrm"))
{
    setWindowTitle(QStringLiteral("Справка"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Only the design position and size; the help button sets the geometry again before every
    // showing.
    setGeometry(216, 191, 972, 620);
    // 220 of 255, about 86 percent opaque, so the window beneath shows faintly through the guide.
    setWindowOpacity(220.0 / 255.0);
    // The blue goes on the palette and again in a style sheet matched by this dialog's object
    // name, so the background is the same blue whether the palette or styling paints it.
    const QColor blue = ColorFromWin(15890688);
    QPalette p = palette();
    p.setColor(QPalette::Window, blue);
    setPalette(p);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QDialog#HintFrm { background-color: %1; }").arg(blue.name()));

    // The text lies on a panel that scrolls when the guide is lower than the text; a click on
    // it closes the guide as a click on the window does, the wheel scrolls it, every key
    // reaches the window.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("HintScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Not resizable: PlaceText sizes the panel itself, to the room beside the scroll bar and to at
    // least the view's height, so the scroll range follows the label's wrapped height.
    scroll_->setWidgetResizable(false);
    scroll_->viewport()->setPalette(p);
    scroll_->viewport()->setAutoFillBackground(true);
    panel_ = new QWidget;
    panel_->setObjectName(QStringLiteral("HintPanel"));
    panel_->setPalette(p);
    panel_->setAutoFillBackground(true);
    scroll_->setWidget(panel_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    // The filter goes on the viewport, the panel and, below, the label, because a press on any of
    // them would not reach the dialog's own mousePressEvent.
    scroll_->viewport()->installEventFilter(this);
    panel_->installEventFilter(this);

    HintText = new QLabel(panel_);
    HintText->setObjectName(QStringLiteral("HintText"));
    HintText->setText(BuiltinGuide());
    HintText->setTextFormat(Qt::PlainText);
    HintText->setWordWrap(true);
    HintText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    font.setItalic(true);
    HintText->setFont(font);
    QPalette lp = HintText->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    lp.setColor(QPalette::Window, blue);
    HintText->setPalette(lp);
    HintText->setAutoFillBackground(true);
    // A provisional size only; PlaceText replaces it once the guide's size is known.
    HintText->setGeometry(0, 0, kTextWidth, 640);
    HintText->installEventFilter(this);
    FormCreate();
}

void THintFrm::FormCreate()
{
}

// Example with a 952 by 600 guide, a frame of 16 by 39 and a 17-wide scroll bar: a text 500 high
// fits, keeps width 943, and sits at left min((952+16-943)/2=12, 952-943=9)=9 and top
// (600+39-500)/2=69; a text 700 high scrolls, narrows to min(943, 935)=935, fills the room of 935,
// so its left is 0 and its top 0.
void THintFrm::PlaceText(const QSize &frame)
{
    const QSize view = size(); // the scrolled view fills the guide, without a frame of its own
    // heightForWidth gives a real answer here because the label wraps words.
    int width = std::min(kTextWidth, view.width());
    int height = HintText->heightForWidth(width);
    const bool scrolls = height > view.height();
    if (scrolls) {
        // The scroll bar takes its room from the text's.
        width = std::min(kTextWidth, view.width() - scroll_->verticalScrollBar()->sizeHint().width());
        height = HintText->heightForWidth(width);
    }
    // The width the panel may use: the whole view, or the view less the scroll bar when the text
    // scrolls.
    const int room = scrolls ? view.width() - scroll_->verticalScrollBar()->sizeHint().width() : view.width();
    HintText->resize(width, height);
    // Centred against the guide's outer size, as far as the guide lets it be.
    const int left = std::clamp((view.width() + frame.width() - width) / 2, 0, room - width);
    // A scrolling text starts at the top; the clamp keeps a text that fits wholly inside the view.
    const int top = scrolls ? 0 : std::clamp((view.height() + frame.height() - height) / 2, 0, view.height() - height);
    HintText->move(left, top);
    // At least the view's height, so that a short text's panel still fills the view in the guide's
    // colour.
    panel_->resize(room, std::max(view.height(), height));
    // Every placing shows the guide from its first line, even if it was scrolled at an earlier
    // showing.
    scroll_->verticalScrollBar()->setValue(0);
}

void THintFrm::OnAnyClick()
{
    done(mrOk);
}

void THintFrm::keyPressEvent(QKeyEvent *event)
{
    // Every key closes the guide, a shift key alone included.
    event->accept();
    done(mrOk);
}

void THintFrm::mousePressEvent(QMouseEvent *event)
{
    // Only presses that reach the dialog itself arrive here; those on the scroll area's parts come
    // through eventFilter.
    event->accept();
    OnAnyClick();
}

bool THintFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Only mouse presses on the three watched widgets are taken and consumed; wheel events and
    // everything else pass on, so the wheel still scrolls the text.
    if ((watched == HintText || watched == panel_ || watched == scroll_->viewport())
        && event->type() == QEvent::MouseButtonPress) {
        OnAnyClick();
        return true;
    }
    return TDialogForm::eventFilter(watched, event);
}
