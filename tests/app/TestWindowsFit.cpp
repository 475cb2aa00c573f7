#include <QtTest>

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

#include "app/Startup.h"
#include "frame/Database.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "mainwindow/MainForm.h"
#include "refdata/HozForm.h"
#include "refdata/TablesForm.h"
#include "solver/DetailsForm.h"
#include "tests/support/GridCells.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/TempProgramFolder.h"

// The windows on a small screen: every command the grower can press is on the screen, or brought
// there by scrolling, whole, with its caption whole; every text a window shows (captions, group
// titles, buttons, lists, grid headings and cells) is drawn whole in its place. Run once per work
// area and scale (ctest starts it on a screen of 1024 x 738, a 1024 x 768 display less its panel,
// of 853 x 683, a 1280 x 1024 display at 150 %, and on that display scaled by 1,5), each in the
// system's fonts and in the wider DejaVu fonts standing in for Arial and Times New Roman.
class TestWindowsFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void commandsCanBeReached_data();
    void commandsCanBeReached();
    void textsShowWhole_data();
    void textsShowWhole();
    void longNamesKeepEveryColumnInView_data();
    void longNamesKeepEveryColumnInView();

private:
    // Opens `window` in `language` from the main window as the grower would and returns what
    // `check` finds wrong in it (every page of a window with pages).
    void CheckWindow(const std::function<QStringList(QWidget *)> &check);
};

namespace {

QString NameOf(const QWidget *w)
{
    const QString name = w->objectName();
    if (!name.isEmpty())
        return name;
    return QLatin1String(w->metaObject()->className()) + QLatin1Char('/')
           + (w->parentWidget() ? NameOf(w->parentWidget()) : QString());
}

// The window as the grower sees it once the event loop has run: a window or grid laid out anew
// shows or hides its scroll bars a turn of the loop later.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The area `rect` (in `from`'s coordinates) can be seen whole: inside every widget it lies in,
// where a scroll area can bring it into its view, and finally inside the work area.
QString Unreachable(const QWidget *from, QRect rect, const QRect &workArea)
{
    const QWidget *w = from;
    while (!w->isWindow()) {
        const QWidget *parent = w->parentWidget();
        rect.translate(w->pos());
        auto *scroll = parent->parentWidget()
                           ? qobject_cast<const QScrollArea *>(parent->parentWidget())
                           : nullptr;
        if (scroll && scroll->viewport() == parent) {
            // The scrolled panel: the area must be on it, fit in the view and be reachable.
            rect.translate(-scroll->widget()->pos());
            if (!QRect(QPoint(0, 0), scroll->widget()->size()).contains(rect))
                return QStringLiteral("lies beyond the panel of ") + NameOf(scroll);
            const QSize view = parent->size();
            if (rect.width() > view.width() || rect.height() > view.height())
                return QStringLiteral("is larger than the view of ") + NameOf(scroll);
            if (scroll->widget()->width() > view.width()
                && !scroll->horizontalScrollBar()->isVisible())
                return QStringLiteral("needs a horizontal scroll bar in ") + NameOf(scroll);
            if (scroll->widget()->height() > view.height()
                && !scroll->verticalScrollBar()->isVisible())
                return QStringLiteral("needs a vertical scroll bar in ") + NameOf(scroll);
            // From here on, what must be seen is the view itself.
            rect = parent->rect();
            w = parent;
            continue;
        }
        if (!parent->rect().contains(rect))
            return QStringLiteral("is cut by ") + NameOf(parent);
        w = parent;
    }
    const QRect global(w->mapToGlobal(rect.topLeft()), rect.size());
    if (!workArea.contains(global))
        return QStringLiteral("lies outside the work area");
    return QString();
}

// Every enabled button of the window: reachable whole, its caption whole.
QStringList Problems(QWidget *window)
{
    Settle();
    const QRect workArea = window->screen()->availableGeometry();
    QStringList problems;
    // The window with its title bar and bottom edge on the screen; its side borders too, unless
    // the window with them is wider than the work area (its inside as wide as the area): they
    // then stand past the screen's edges, rather than the window being cut for them.
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    const QRect shown = frame.width() <= workArea.width()
                            ? frame
                            : QRect(QPoint(inside.left(), frame.top()), QPoint(inside.right(), frame.bottom()));
    if (!workArea.contains(shown))
        problems << NameOf(window) + QStringLiteral(" lies outside the work area (%1,%2 %3x%4)")
                                         .arg(window->frameGeometry().x())
                                         .arg(window->frameGeometry().y())
                                         .arg(window->frameGeometry().width())
                                         .arg(window->frameGeometry().height());
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->window() != window || !button->isVisible() || !button->isEnabled())
            continue;
        const QString where = Unreachable(button, button->rect(), workArea);
        if (!where.isEmpty())
            problems << NameOf(button) + QLatin1Char(' ') + where;
        if (!button->text().isEmpty() && button->sizeHint().width() > button->width())
            problems << NameOf(button) + QStringLiteral(" cuts its caption \"") + button->text()
                            + QStringLiteral("\"");
    }
    return problems;
}

// What `check` finds on each page of the window in turn: the pages of a tab widget, or the
// fertilizer table's pages of the organisation window, as the grower turns to them.
QStringList EveryPage(QWidget *window, const std::function<QStringList(QWidget *)> &check)
{
    QStringList problems;
    if (auto *tabs = window->findChild<QTabWidget *>()) {
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            problems << check(window);
        }
        tabs->setCurrentIndex(shown);
    } else if (auto *hoz = qobject_cast<THozFrm *>(window)) {
        for (QToolButton *page : {hoz->fert_page2, hoz->fert_page3, hoz->fert_page1}) {
            page->click();
            problems << check(window);
        }
    } else {
        problems << check(window);
    }
    problems.removeDuplicates();
    return problems;
}

QStringList PageProblems(QWidget *window)
{
    return EveryPage(window, Problems);
}

void Tick(int rows)
{
    for (int r = 1; r <= rows && r <= MainFrm->gb3_Grid->Rows(); ++r)
        MainFrm->gb3_Grid->SetChecked(1, r, true);
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("12"));
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 7, 1, QStringLiteral("6"));
}

} // namespace

void TestWindowsFit::initTestCase()
{
    qInfo("work area %dx%d, Arial drawn in %s, Times New Roman in %s",
          QGuiApplication::primaryScreen()->availableGeometry().width(),
          QGuiApplication::primaryScreen()->availableGeometry().height(),
          qPrintable(QFontInfo(QFont(QStringLiteral("Arial"))).family()),
          qPrintable(QFontInfo(QFont(QStringLiteral("Times New Roman"))).family()));
}

void TestWindowsFit::cleanup()
{
    DestroyForms();
}

namespace {

// Every window and dialog the grower opens from the main window (the conversion dialog in each of
// its three kinds), in both languages.
void WindowTable(const QStringList &leftOut = {})
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("window");
    for (const char *language : {"Russian.lng", "English.lng"})
        for (const char *window :
             {"MainFrm", "DetailsFrm", "ManualCalcFrm", "HozFrm", "TablesFrm edit", "TablesFrm pick",
              "ParamsFrm", "ArchFrm", "ConversionFrm targets", "ConversionFrm water",
              "ConversionFrm micro", "SaveLevelFrm", "SaveWaterFrm", "SaveMicroFrm",
              "DBConnectionFrm", "AboutFrm", "MessageFrm"})
            if (!leftOut.contains(QLatin1String(window)))
                QTest::addRow("%s %s", language, window) << language << window;
}

// The text of a caption as shown: without its shortcut marks.
QString Shown(QString text)
{
    text.replace(QLatin1String("&&"), QChar(0x1));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

// Whether `text` drawn in `font` with `flags` inside `room` (as a painter draws a label's or a
// heading's text) keeps within it; `need` is what it takes.
bool FitsIn(const QFont &font, const QString &text, int flags, const QRect &room, QSizeF &need)
{
    const QRectF bounds = QFontMetricsF(font).boundingRect(
        QRectF(room.x(), room.y(), room.width(), 100000), flags | Qt::AlignTop, text);
    need = bounds.size();
    // A line's height includes the font's leading, which is blank.
    return bounds.width() <= room.width() + 0.01 && bounds.height() <= room.height() + 1;
}

QString Size(const QSizeF &need, const QSize &has)
{
    return QStringLiteral(" (needs %1x%2, has %3x%4)")
        .arg(need.width(), 0, 'f', 1)
        .arg(need.height(), 0, 'f', 1)
        .arg(has.width())
        .arg(has.height());
}

QStringList CutLabel(const QLabel *label)
{
    if (label->text().isEmpty())
        return {};
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    QSizeF need;
    bool fits;
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        if (label->wordWrap())
            document.setTextWidth(room.width());
        need = QSizeF(document.idealWidth(), document.size().height());
        fits = need.width() <= room.width() + 0.01 && need.height() <= room.height() + 1;
    } else {
        const int flags = Qt::AlignLeft | (label->wordWrap() ? Qt::TextWordWrap : 0);
        fits = FitsIn(label->font(), label->text(), flags, room, need);
    }
    if (fits)
        return {};
    return {NameOf(label) + QStringLiteral(" cuts \"") + label->text() + QLatin1Char('"')
            + Size(need, room.size())};
}

QStringList CutButton(const QAbstractButton *button)
{
    if (button->text().isEmpty())
        return {};
    if (auto *tool = qobject_cast<const QToolButton *>(button))
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
    if (button->sizeHint().width() <= button->width())
        return {};
    return {NameOf(button) + QStringLiteral(" cuts \"") + Shown(button->text()) + QLatin1Char('"')
            + Size(button->sizeHint(), button->size())};
}

QStringList CutGroupTitle(const QGroupBox *group)
{
    QString title = Shown(group->title());
    while (!title.isEmpty() && title.back().isSpace())
        title.chop(1); // a trailing blank shows nothing
    if (title.isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = group->alignment();
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    // The title is drawn from the label's left, clipped only by the box.
    const qreal need = QFontMetricsF(group->font()).horizontalAdvance(title);
    if (label.left() + need <= group->width() + 0.01)
        return {};
    return {NameOf(group) + QStringLiteral(" cuts its title \"") + title + QLatin1Char('"')};
}

QStringList CutCombo(const QComboBox *combo)
{
    if (combo->currentText().isEmpty())
        return {};
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    // The label is drawn one pixel inside the field at either side.
    const qreal need = QFontMetricsF(combo->font()).horizontalAdvance(combo->currentText());
    if (need <= field.width() - 2 + 0.01)
        return {};
    return {NameOf(combo) + QStringLiteral(" cuts \"") + combo->currentText() + QLatin1Char('"')};
}

bool IsNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?[\\d\\s.,]+([eE][-+]?\\d+)?\\s*%?$"));
    return number.match(text).hasMatch();
}

// The grower can read the cell's whole text in its tool tip.
bool WholeInToolTip(const TsGrid *grid, int col, int row)
{
    auto *view = const_cast<TsGrid *>(grid);
    const QModelIndex index = view->model()->index(row - 1, col - 1);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    const bool whole = QToolTip::isVisible() && QToolTip::text() == grid->Cell(col, row);
    QToolTip::hideText();
    return whole;
}

QStringList CutGridTexts(const TsGrid *grid)
{
    QStringList cut;
    const QHeaderView *header = grid->horizontalHeader();
    const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The room the style leaves an item's text: the cell less the grid line and a margin at either
    // side (the item view elides what is wider).
    const int cellMargin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    int columns = 0;
    for (int c = 1; c <= grid->Cols(); ++c) {
        if (!grid->ColVisible(c))
            continue;
        const int width = grid->columnWidth(c - 1);
        columns += width;
        const QTableWidgetItem *heading = grid->horizontalHeaderItem(c - 1);
        if (header->isVisible() && heading && !heading->text().isEmpty()) {
            const QFont font = heading->data(Qt::FontRole).isValid() ? heading->font() : header->font();
            const QVariant own = heading->data(Qt::TextAlignmentRole);
            const int alignment = own.isValid() ? own.toInt() : int(header->defaultAlignment());
            // Clipped at the section's sides less a margin each, and at its top and bottom.
            const QRect room(0, 0, width - 2 * headerMargin, header->height());
            QSizeF need;
            if (!FitsIn(font, heading->text(), alignment & Qt::TextWordWrap, room, need))
                cut << NameOf(grid) + QStringLiteral(" cuts the heading \"") + heading->text()
                           + QLatin1Char('"') + Size(need, room.size());
        }
        const int room = width - (grid->showGrid() ? 1 : 0) - 2 * cellMargin;
        for (int r = 1; r <= grid->Rows(); ++r) {
            if (!grid->RowVisible(r))
                continue;
            const QString text = grid->Cell(c, r);
            if (text.isEmpty() || grid->CellControlType(c, r) == ctCheckBox)
                continue;
            const qreal need = QFontMetricsF(grid->CellFont(c, r)).horizontalAdvance(text);
            // A name too long for its column may show cut, whole in the cell's tool tip; a
            // number always shows whole.
            if (need > room + 0.01 && (IsNumber(text) || !WholeInToolTip(grid, c, r)))
                cut << NameOf(grid) + QStringLiteral(" cuts the cell (%1, %2) \"").arg(c).arg(r) + text
                           + QStringLiteral("\" (needs %1, has %2)").arg(need, 0, 'f', 1).arg(room);
        }
    }
    // Every column in view: no grid scrolls sideways.
    if (grid->horizontalScrollBar()->isVisible() || columns > grid->viewport()->width())
        cut << NameOf(grid) + QStringLiteral(" shows %1 of its %2 px of columns")
                                  .arg(grid->viewport()->width())
                                  .arg(columns);
    return cut;
}

// Every text the window shows now, drawn whole.
QStringList CutTexts(QWidget *window)
{
    Settle();
    QStringList cut;
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            cut << CutLabel(label);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            cut << CutButton(button);
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            cut << CutGroupTitle(group);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            cut << CutCombo(combo);
        else if (auto *grid = qobject_cast<TsGrid *>(w))
            cut << CutGridTexts(grid);
    }
    return cut;
}

// The same, page by page.
QStringList PageCutTexts(QWidget *window)
{
    return EveryPage(window, CutTexts);
}

// The main window started from `folder` in the language of the table's row, on the folder's
// database.
bool StartInRowLanguage(const TempProgramFolder &folder)
{
    QFETCH(QString, language);
    return StartMainWindow(folder.path(), language) && MainFrm->DatabaseConnected();
}

} // namespace

void TestWindowsFit::CheckWindow(const std::function<QStringList(QWidget *)> &check)
{
    QFETCH(QString, window);
    TempProgramFolder folder;
    ModalAnswers answers;
    QVERIFY(StartInRowLanguage(folder));
    Tick(5);

    QStringList problems;
    bool opened = window == QLatin1String("MainFrm");
    if (opened)
        problems = check(MainFrm);
    const QString name = window.section(QLatin1Char(' '), 0, 0);
    answers.respond = [&](QDialog &dialog) {
        if (window == QLatin1String("ManualCalcFrm") && &dialog == DetailsFrm) {
            // The hand-set doses are set from the calculation window, once it has solved.
            dialog.show();
            QApplication::processEvents();
            DetailsFrm->EditManualFerts();
            dialog.hide();
            return 2;
        }
        if (dialog.objectName() != name)
            return 1;
        opened = true;
        dialog.show();
        problems = check(&dialog);
        dialog.hide();
        return 2;
    };
    if (window == QLatin1String("DetailsFrm") || window == QLatin1String("ManualCalcFrm"))
        MainFrm->OnButRun();
    else if (window == QLatin1String("HozFrm"))
        MainFrm->OnClickMenuHoz();
    else if (window == QLatin1String("TablesFrm edit"))
        MainFrm->OnClickMenuTables();
    else if (window == QLatin1String("TablesFrm pick"))
        MainFrm->bload_levelClick();
    else if (window == QLatin1String("ParamsFrm"))
        MainFrm->OnClickMenuParams();
    else if (window == QLatin1String("ArchFrm"))
        MainFrm->OnClickMenuArch();
    else if (window == QLatin1String("ConversionFrm targets"))
        MainFrm->bfill_levelClick();
    else if (window == QLatin1String("ConversionFrm water"))
        MainFrm->bfill_analysClick();
    else if (window == QLatin1String("ConversionFrm micro"))
        MainFrm->bfill_microClick();
    else if (window == QLatin1String("SaveLevelFrm"))
        MainFrm->bsave_levelClick();
    else if (window == QLatin1String("SaveWaterFrm"))
        MainFrm->bsave_analysClick();
    else if (window == QLatin1String("SaveMicroFrm"))
        MainFrm->bsave_microClick();
    else if (window == QLatin1String("DBConnectionFrm"))
        MainFrm->OnClickMenuDataBase();
    else if (window == QLatin1String("AboutFrm"))
        MainFrm->OnClickMenuAbout();
    else if (window == QLatin1String("MessageFrm"))
        MessageFrm->ShowMsg(GetMessageText(QStringLiteral("DefParamsQuery")), MesConf, msgOkCancel);
    QVERIFY2(opened, qPrintable(window));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestWindowsFit::commandsCanBeReached_data()
{
    WindowTable();
}

void TestWindowsFit::commandsCanBeReached()
{
    CheckWindow(PageProblems);
}

void TestWindowsFit::textsShowWhole_data()
{
    WindowTable();
}

void TestWindowsFit::textsShowWhole()
{
    CheckWindow(PageCutTexts);
}

namespace {

// Names as long as the database takes them, in the widest letters: twenty for a department, a
// greenhouse, a culture and a fertilizer's short name, forty for a full name, a level and an
// analysis.
const QString kWide20 = QString(20, QLatin1Char('W'));
const QString kWide40 = QString(40, QLatin1Char('W'));

void StoreWideNames()
{
    const QStringList statements = {
        "insert into t_ceh (name_ceh) values ('%1')",
        "insert into t_teplic (id_ceh, name_teplic) select id_ceh, '%1' from t_ceh where name_ceh = '%1'",
        "insert into t_culture (name_culture) values ('%1')",
        "insert into t_tepl_cult (id_teplic, id_culture) select t.id_teplic, c.id_culture"
        " from t_teplic t, t_culture c where t.name_teplic = '%1' and c.name_culture = '%1'",
        "insert into t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak,"
        " edin, no3, k, mo) values ('%1', '%2', 101.1, 100, 1.5, 0.8, 5, 1200, 0, 2, 1, 1, 0.5)",
        "insert into t_level (id_culture, name_level, no3, k) select id_culture, '%2', 16, 9"
        " from t_culture where name_culture = '%1'",
        "insert into t_micro (id_culture, name_micro, fe, mo) select id_culture, '%2', 15, 0.5"
        " from t_culture where name_culture = '%1'",
        "insert into t_water (date_water, name_water, ec_water, ca) values ('2024-03-01', '%2', 0.4, 1.5)"};
    for (const QString &statement : statements) {
        TQuery query(MainFrm->TransactionRw);
        query.SQL = QStringList{statement.arg(kWide20, kWide40)};
        MainFrm->ExecQuery(query);
    }
}

// What the grids of the window show cut or out of view, page by page.
QStringList GridProblems(QWidget *window)
{
    Settle();
    QStringList problems;
    const auto grids = window->findChildren<TsGrid *>();
    for (TsGrid *grid : grids)
        if (grid->window() == window && grid->isVisibleTo(window))
            problems << CutGridTexts(grid);
    return problems;
}

// The width the window's content asks: its scrolled panel's, or the window's own.
int ContentWidth(QWidget &window)
{
    auto *scroll = window.findChild<QScrollArea *>();
    return scroll ? scroll->widget()->minimumWidth() : window.width();
}

} // namespace

void TestWindowsFit::longNamesKeepEveryColumnInView_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("window");
    for (const char *language : {"Russian.lng", "English.lng"})
        for (const char *window : {"HozFrm", "TablesFrm"})
            QTest::addRow("%s %s", language, window) << language << window;
}

// Names of the longest length in wide letters neither widen a window nor push a column out of
// view: every column of every grid and page stays in view, a name cut shows whole in its tool tip,
// and a screen of the window's design width shows the whole window without sideways scrolling.
void TestWindowsFit::longNamesKeepEveryColumnInView()
{
    QFETCH(QString, window);
    TempProgramFolder folder;
    ModalAnswers answers;
    QVERIFY(StartInRowLanguage(folder));

    QList<int> widths;
    QStringList problems;
    QStringList sideways;
    answers.respond = [&](QDialog &dialog) {
        if (dialog.objectName() != window)
            return 1;
        dialog.show();
        Settle();
        if (auto *hoz = qobject_cast<THozFrm *>(&dialog)) {
            // The department's greenhouses and the greenhouse's cultures shown.
            if (const int department = RowOf(hoz->hoz_Grid, 1, kWide20)) {
                hoz->OnCellClicked(1, department);
                if (const int greenhouse = RowOf(hoz->hoz_Grid, 2, kWide20))
                    hoz->OnCellClicked(2, greenhouse);
            }
        }
        widths << ContentWidth(dialog);
        // On a screen of the window's design width (1024) the window needs no sideways scrolling.
        auto *scroll = dialog.findChild<QScrollArea *>();
        if (scroll && dialog.screen()->availableGeometry().width() >= 1024
            && scroll->horizontalScrollBar()->isVisible())
            sideways << NameOf(scroll) + QStringLiteral(" scrolls sideways: %1 px in a view of %2")
                                             .arg(scroll->widget()->width())
                                             .arg(scroll->viewport()->width());
        problems = EveryPage(&dialog, GridProblems);
        dialog.hide();
        return 2;
    };
    const auto open = [&] {
        if (window == QLatin1String("HozFrm"))
            MainFrm->OnClickMenuHoz();
        else
            MainFrm->OnClickMenuTables();
    };
    open();
    StoreWideNames();
    open();
    QCOMPARE(widths.size(), 2);
    QCOMPARE(widths.last(), widths.first());
    QVERIFY2(sideways.isEmpty(), qPrintable(sideways.join(QLatin1Char('\n'))));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestWindowsFit)
#include "TestWindowsFit.moc"
