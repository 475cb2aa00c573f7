// The organisation window's third editor: the farm's fertilizer set, a grid of the fertilizers'
// data shown one page of columns at a time. Changed, new and deleted rows stay pending until they
// are committed together; the rules for a row are in FertSet.

#include "refdata/HozForm.h"

#include <algorithm>

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "platform/AppError.h"
#include "frame/ComponentKind.h"
#include "frame/Elements.h"
#include "frame/ErrorReport.h"
#include "frame/Fonts.h"
#include "frame/Grid.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "platform/NumText.h"
#include "frame/Pictures.h"
#include "frame/Statements.h"
#include "refdata/FertSet.h"
#include "refdata/HintForm.h"
#include "refdata/HozCommit.h"
#include "refdata/HozFormParts.h"

using namespace Hoz;

namespace {
// The designed widths of the composition page's columns (the unit, the elements) and of the
// characteristics (the mass of a millimole, the others).
constexpr int kEdinColWidth = 60;
// FitFertColumns returns the characteristics page to these widths at every layout, and the
// composition page to its own design widths unless a heading needs more.
constexpr int kMassaColWidth = 243;
constexpr int kCharacteristicColWidth = 140;
int ElementColWidth(int col)
{
    // HCO3's column is one pixel wider than the other elements' columns.
    return col == colHco3 ? 44 : 43;
}
} // namespace

void THozFrm::BuildFertilizerGroup()
{
    using namespace Fert;
    gb3_fert = DesignGroup(HozPanel, "gb3_fert", QStringLiteral(" Удобрения "),
                           QRect(12, 228, 991, 468), GroupLook());
    fert_Add = DesignButton(
        gb3_fert, "fert_Add", QStringLiteral("Добавить"), QStringLiteral("Добавить удобрение"),
        QStringLiteral(":/pictures/add.svg"), QRect(13, 32, 137, 27), CommandLook());
    fert_Del = DesignButton(
        gb3_fert, "fert_Del", QStringLiteral("Удалить"), QStringLiteral("Удалить удобрение"),
        QStringLiteral(":/pictures/delete.svg"), QRect(13, 58, 137, 27), CommandLook());
    fert_Commit =
        DesignButton(gb3_fert, "fert_Commit", QStringLiteral("Подтвердить"),
                     QStringLiteral("Подтвердить изменения"), QStringLiteral(":/pictures/ok.svg"),
                     QRect(13, 84, 137, 27), CommandLook());
    fert_cancel = DesignButton(gb3_fert, "fert_cancel", QStringLiteral("Отменить все"),
                               QStringLiteral("Отменить все изменения"),
                               QStringLiteral(":/pictures/cancel.svg"), QRect(13, 110, 137, 27),
                               CommandLook());

    // The column pages: flat buttons on a cream-to-silver gradient.
    const char *pageNames[] = {"fert_page1", "fert_page2", "fert_page3"};
    // Index i of each array describes page i+1, and button i calls ShowFertPage with i+1.
    const QString pageCaptions[] = {QStringLiteral("Общие данные"), QStringLiteral("Состав"),
                                    QStringLiteral("Характеристики")};
    const int pageX[] = {401, 584, 768};
    QToolButton **pages[] = {&fert_page1, &fert_page2, &fert_page3};
    for (int i = 0; i < 3; ++i) {
        auto *page = new QToolButton(gb3_fert);
        page->setObjectName(QLatin1String(pageNames[i]));
        page->setText(pageCaptions[i]);
        page->setGeometry(pageX[i], 16, 177, 22);
        page->setFont(PixelFont(QStringLiteral("Arial"), 13, true));
        page->setStyleSheet(QStringLiteral(
            "QToolButton { border: 1px solid #b8b8b8; color: #000080;"
            " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #fff8e6, stop:1 #c8c8c8); }"
            " QToolButton:hover { border-color: #7a7a7a; }"));
        *pages[i] = page;
        EnterPresses(page);
        connect(page, &QToolButton::clicked, this,
                ReportedCommand([this, i] { ShowFertPage(i + 1); }));
    }
    ButHelp = new QToolButton(gb3_fert);
    ButHelp->setObjectName(QStringLiteral("ButHelp"));
    ButHelp->setText(QStringLiteral("Подсказка"));
    ButHelp->setToolTip(QStringLiteral("Путеводитель по окну"));
    ButHelp->setGeometry(185, 18, 102, 23);
    ButHelp->setAutoRaise(true);
    QFont helpFont(QStringLiteral("Georgia"));
    helpFont.setPixelSize(13);
    helpFont.setItalic(true);
    helpFont.setUnderline(true);
    ButHelp->setFont(helpFont);
    ButHelp->setStyleSheet(QStringLiteral("QToolButton { color: %1; }").arg(ColorFromWin(6435072).name()));
    ButHelp->setCursor(Qt::PointingHandCursor);
    EnterPresses(ButHelp);
    connect(ButHelp, &QToolButton::clicked, this, ReportedCommand([this] { ButHelpClick(); }));

    // The legend of the row colours.
    const char *swatchNames[] = {"RzBackground1", "RzBackground2", "RzBackground3", "RzBackground4"};
    // Each swatch is drawn as a left-to-right gradient between its pair of colours, with its label
    // beside it.
    const unsigned int swatchFrom[] = {14606046, 16765907, 13893587, 13882367};
    const unsigned int swatchTo[] = {16711422, 16774131, 15990771, 15987711};
    const char *labelNames[] = {"Label1", "Label3", "Label2", "Label4"};
    const QString labelTexts[] = {QStringLiteral("Кислоты"), QStringLiteral("Простые (макро)"),
                                  QStringLiteral("Комплексные"), QStringLiteral("Простые (микро)")};
    QLabel **labels[] = {&Label1, &Label3, &Label2, &Label4};
    for (int i = 0; i < 4; ++i) {
        auto *swatch = new QLabel(gb3_fert);
        swatch->setObjectName(QLatin1String(swatchNames[i]));
        SetComponentKind(swatch, ckNone);
        // Swatch i sits 22 pixels below swatch i-1, starting at 160, and its label sits one pixel
        // lower.
        swatch->setGeometry(16, 160 + 22 * i, 33, 17);
        swatch->setStyleSheet(
            QStringLiteral("QLabel { border: 1px solid #808080; background: qlineargradient(x1:0, y1:0,"
                           " x2:1, y2:0, stop:0 %1, stop:1 %2); }")
                .arg(ColorFromWin(swatchFrom[i]).name(), ColorFromWin(swatchTo[i]).name()));
        auto *label = new QLabel(labelTexts[i], gb3_fert);
        label->setObjectName(QLatin1String(labelNames[i]));
        QFont font = PixelFont(QStringLiteral("Arial"), 12);
        font.setUnderline(true);
        label->setFont(font);
        label->setGeometry(56, 161 + 22 * i, 105, 17);
        *labels[i] = label;
    }
    fert_image = new QLabel(gb3_fert);
    fert_image->setObjectName(QStringLiteral("fert_image"));
    SetComponentKind(fert_image, ckImage);
    fert_image->setGeometry(15, 255, 132, 197);
    fert_image->setAlignment(Qt::AlignCenter);
    fert_image->setPixmap(RenderPicture(QStringLiteral(":/pictures/fertilizers.svg"), 132));

    fert_Grid = new TsGrid(gb3_fert);
    fert_Grid->setObjectName(QStringLiteral("fert_Grid"));
    fert_Grid->setGeometry(162, 45, 816, 406);
    // The table's columns plus the hidden row-state column.
    fert_Grid->SetCols(kColumns);
    // headings has one entry for each column up to colEdin, read at index c-1; every later column
    // is an element or the row state.
    struct Heading {
        const char *text;
        int width;
    };
    // The columns before the elements'; the elements' are headed by their symbols.
    const Heading headings[colEdin] = {
        {"ID", 45}, {" Краткое название", 118}, {"Полное название", 243},
        {"Mасса 1 ммоль удобрения в мг (если состав задан в ммолях)", kMassaColWidth},
        {"     Концентрация       (1 - 100%)", kCharacteristicColWidth},
        {"       Плотность             (кг / 1 л)", kCharacteristicColWidth},
        {"              ЕС                   (мСм / см)", kCharacteristicColWidth},
        {"      Приоритет      (1-10 баллов)", 140}, {"           Цена             (руб за 1 кг/л)", 140},
        {"    Распределять      в Бак    ", 140}, {" Ед. изм-ия", kEdinColWidth}};
    const QColor navy(0, 0, 128);
    QFont times(QStringLiteral("Times New Roman"));
    times.setPixelSize(16);
    times.setBold(true);
    for (int c = 1; c <= kColumns; ++c) {
        fert_Grid->SetColFont(c, PixelFont(QStringLiteral("Arial"), 12));
        // Three ranges: the fixed headings, the elements headed by their symbols in their own
        // colours, and the row state.
        if (c <= colEdin) {
            fert_Grid->SetHeading(c, QString::fromUtf8(headings[c - 1].text));
            fert_Grid->SetColWidth(c, headings[c - 1].width);
            fert_Grid->SetHeadingFont(c, PixelFont(QStringLiteral("Arial"), 13, true, true));
            fert_Grid->SetHeadingTextColor(c, navy);
        } else if (c <= colLastMicro) {
            // e is the element's index in kElements, since column c is colElementBase plus e.
            const int e = c - colElementBase;
            // Fe and Mn stand a blank to the right, as the language files head them.
            const bool blank = e == kFirstMicro || e == kFirstMicro + 1;
            fert_Grid->SetHeading(c, QLatin1String(blank ? " " : "")
                                         + QLatin1String(kElements[e].symbol));
            fert_Grid->SetColWidth(c, ElementColWidth(c));
            QFont font = times;
            if (c == colHco3)
                font.setPixelSize(13);
            fert_Grid->SetHeadingFont(c, font);
            fert_Grid->SetHeadingTextColor(c, ColorFromWin(kElements[e].headingColor));
        } else {
            fert_Grid->SetHeading(c, QStringLiteral("TAG"));
            fert_Grid->SetColWidth(c, 45);
        }
        // Text columns are capped at the database widths and number columns at kTypedNumberLength;
        // the two drop-down columns get no cap.
        if (c == colName)
            fert_Grid->SetColMaxLength(c, Sql::kNameWidth);
        else if (c == colInfo)
            fert_Grid->SetColMaxLength(c, Sql::kLongNameWidth);
        else if (c != colBak && c != colEdin)
            fert_Grid->SetColMaxLength(c, kTypedNumberLength);
    }
    // This overrides the number-length cap the loop gave the mass column.
    fert_Grid->SetColMaxLength(colMassa, 0);
    // At most two digits may be typed for priority; CleanValue then caps the value at 10.
    fert_Grid->SetColMask(colPriority, QStringLiteral("\\d{0,2}"));
    fert_Grid->SetColControlType(colBak, ctCombo);
    fert_Grid->SetColControlType(colEdin, ctCombo);
    fert_Grid->SetColTextColor(colBak, Qt::black);
    fert_Grid->SetColFont(colEdin, PixelFont(QStringLiteral("Arial"), 11));
    fert_Grid->SetColTextColor(colEdin, navy);
    // The ID and the row state stay hidden on every page, because ShowFertPage never shows them.
    fert_Grid->SetColVisible(colId, false);
    fert_Grid->SetColVisible(colTag, false);
    fert_Grid->SetColReadOnly(colId, true);
    fert_Grid->SetColReadOnly(colTag, true);
    fert_Grid->SetHeadingHeight(41);
    // Headings break at their blanks into two lines.
    fert_Grid->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
    fert_Grid->SetHeadingColor(HeadingColor());
    fert_Grid->SetDefaultRowHeight(19);
    fert_Grid->SetRowBarOn(true);
    fert_Grid->SetSelectionColors(Qt::white, Qt::black);
    fert_Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // One stop of Tab, which goes on at once; the arrows walk the fertilizers and their columns.
    fert_Grid->SetTabKeys(tkLeaveGrid);
    // The four edit hooks work together: start remembers the cell's text and the commit state,
    // each keystroke compares against it, Esc restores it, and the end cleans the value and marks
    // the row.
    fert_Grid->OnStartCellEdit = [this](int c, int r, bool &) { fert_GridStartCellEdit(c, r); };
    fert_Grid->OnCellEdit = [this](int c, int r, bool) { fert_GridCellEdit(c, r); };
    fert_Grid->OnEndCellEdit = [this](int c, int r, bool &) { fert_GridEndCellEdit(c, r); };
    fert_Grid->OnDropCellEdit = [this](int, int) { fert_GridDropCellEdit(); };
    // Both the first fill and every drop-down rebuild the list from the texts as they are now.
    fert_Grid->OnComboInit = [this](int c, int r, TsComboList &l) { fert_GridComboInit(c, r, l); };
    fert_Grid->OnComboDropDown = [this](int c, int r, TsComboList &l) { fert_GridComboInit(c, r, l); };

    connect(fert_Add, &QPushButton::clicked, this, ReportedCommand([this] { fert_addClick(); }));
    connect(fert_Del, &QPushButton::clicked, this, ReportedCommand([this] { fert_delClick(); }));
    connect(fert_Commit, &QPushButton::clicked, this,
            ReportedCommand([this] { fert_commitClick(); }));
    connect(fert_cancel, &QPushButton::clicked, this,
            ReportedCommand([this] { fert_cancelClick(); }));
}

// These forward to Fert, so the window and the row rules share one mapping between codes and shown
// texts.
QString THozFrm::BakCodeToText(const QString &code) { return Fert::BakCodeToText(code); }
QString THozFrm::BakTextToCode(const QString &text) { return Fert::BakTextToCode(text); }
QString THozFrm::EdinCodeToText(const QString &code) { return Fert::EdinCodeToText(code); }
QString THozFrm::EdinTextToCode(const QString &text) { return Fert::EdinTextToCode(text); }

QStringList THozFrm::FertRow(int row) const
{
    // Index 0 is an empty placeholder, so index c is grid column c, the shape CheckRow,
    // InsertValues and UpdateChanges expect.
    QStringList cells{QString()};
    for (int c = 1; c <= Fert::kColumns; ++c)
        cells << fert_Grid->Cell(c, row);
    return cells;
}

int THozFrm::FertTag(int row) const
{
    // The state is kept as text in the hidden column; an empty cell reads as 0, which is
    // tagStored.
    return fert_Grid->Cell(Fert::colTag, row).toInt();
}

void THozFrm::SetFertCommitEnabled(bool enabled)
{
    fert_Commit->setEnabled(enabled);
    fert_cancel->setEnabled(enabled);
}

void THozFrm::LoadFertGrid()
{
    using namespace Fert;
    fert_Grid->CancelEdit();
    // The rows come through the window's shared data set ds, which is opened here and closed
    // before the grid is left for editing.
    Sql::SelectFertEditRows(*ds);
    ds->Open();
    fert_Grid->SetRows(0);
    fert_Grid->SetRows(ds->RecordCount());
    fertVersions_.clear();
    for (int k = 1; k <= ds->RecordCount(); ++k) {
        QStringList row{QString()};
        // Data set field c-1 fills grid column c; the tank and unit codes show as their texts, and
        // the row built along the way decides the row's colour.
        for (int c = 1; c <= colLastMicro; ++c) {
            const QString value = ds->Value(k - 1, c - 1);
            row << (c == colBak ? Fert::BakCodeToText(value)
                    : c == colEdin ? Fert::EdinCodeToText(value) : value);
            fert_Grid->SetCell(c, k, row.last());
        }
        const QColor colour = KindColor(KindOf(row));
        if (colour.isValid())
            fert_Grid->SetRowColor(k, colour);
        fert_Grid->SetCell(colTag, k, QStringLiteral("0"));
        // Each stored row's version, from the data set's last field, is kept under its ID, for the
        // delete and update statements at commit.
        fertVersions_.insert(ds->Value(k - 1, 0), ds->Value(k - 1, ds->FieldCount() - 1));
    }
    ds->Close();
    // "Удалить" acts on the current row: there is one whenever there is a row.
    if (fert_Grid->Rows() > 0)
        fert_Grid->SetCurrentCell(colName, 1);
}

void THozFrm::LoadFertSet()
{
    // Reloads from the database, so nothing is pending afterwards.
    LoadFertGrid();
    fert_Del->setEnabled(fert_Grid->Rows() > 0);
    SetFertCommitEnabled(false);
}

void THozFrm::FitFertColumns()
{
    using namespace Fert;
    // The short name as wide as a name of the longest length stored, in the font at hand.
    // (The widths are counted as set: a column of another page shows none.)
    int others = std::max(fert_Grid->ColWidthForName(colName, Sql::kNameWidth),
                          fert_Grid->ColWidthForHeading(colName));
    // others starts with the short name's width and adds the other page-1 columns' widths, so the
    // full name gets what is left.
    fert_Grid->SetColWidth(colName, others);
    // For example, a room of 800, a name of 120 and three columns of 140 leave 800-540=260 for the
    // full name, unless its heading needs more.
    for (int c = colPriority; c <= colBak; ++c) {
        const int width = std::max(fert_Grid->ColWidthForHeading(c), fert_Grid->ColWidthForContent(c));
        fert_Grid->SetColWidth(c, width);
        others += width;
    }
    // The full name takes the room left on its page.
    fert_Grid->SetColWidth(colInfo, std::max(fert_Grid->CellsRoom() - others,
                                             fert_Grid->ColWidthForHeading(colInfo)));
    // The composition page's columns as designed, wider where the font drawn needs it for a
    // heading (an element's symbol is one word).
    for (int c = colEdin; c <= colLastMicro; ++c)
        fert_Grid->SetColWidth(c, std::max(c == colEdin ? kEdinColWidth : ElementColWidth(c),
                                           fert_Grid->ColWidthForHeading(c)));
    // The characteristics go back to their design widths at every layout.
    for (int c = colMassa; c <= colSiemens; ++c)
        fert_Grid->SetColWidth(c, c == colMassa ? kMassaColWidth : kCharacteristicColWidth);
    // Every column of the page shown stays in view: where the page's columns need more than the
    // grid's width, they give up what they have beyond their headings (and the values they show;
    // a name shows cut then, whole in its tool tip).
    QHash<int, int> least;
    // least holds only the columns of the page shown: the two names may shrink to their headings,
    // the other columns not below their heading or their content.
    for (int c = colName; c <= colLastMicro; ++c)
        if (fert_Grid->ColVisible(c))
            least.insert(c, c == colName || c == colInfo
                                ? fert_Grid->ColWidthForHeading(c)
                                : std::max(fert_Grid->ColWidthForHeading(c), fert_Grid->ColWidthForContent(c)));
    fert_Grid->FitColsToRoom(least);
    // A heading that needs more lines than the heading row was designed for makes the row taller.
    fert_Grid->FitHeadingHeight();
}

void THozFrm::ShowFertPage(int Page)
{
    using namespace Fert;
    QToolButton *pages[] = {fert_page1, fert_page2, fert_page3};
    for (int i = 0; i < 3; ++i) {
        QFont font = pages[i]->font();
        // The current page's button is the one underlined.
        font.setUnderline(i + 1 == Page);
        pages[i]->setFont(font);
    }
    // By page: the short name on every page; page 1 the full name and priority to tank; page 2 the
    // unit and the elements; page 3 mass to EC; the ID and the state on none.
    for (int c = 1; c <= kColumns; ++c) {
        bool visible = false;
        if (c == colName)
            visible = true;
        else if (c == colInfo || (c >= colPriority && c <= colBak))
            visible = Page == 1;
        else if (c >= colEdin && c <= colLastMicro)
            visible = Page == 2;
        else if (c >= colMassa && c <= colSiemens)
            visible = Page == 3;
        fert_Grid->SetColVisible(c, visible);
    }
    FitFertColumns(); // the columns of this page share the grid's width
}

void THozFrm::fert_GridStartCellEdit(int col, int row)
{
    // Remembered for each edit: the text before typing and whether commit was on, so both can be
    // restored when the edit ends at the same value.
    EditStartText = fert_Grid->Cell(col, row);
    EditStartCommitEnabled = fert_Commit->isEnabled();
}

void THozFrm::fert_GridCellEdit(int, int)
{
    // Typing back to the starting value, or to the same number such as '02' against '2', restores
    // the buttons instead of leaving them on.
    if (Fert::SameValue(fert_Grid->EditText(), EditStartText))
        SetFertCommitEnabled(EditStartCommitEnabled);
    else
        SetFertCommitEnabled(true);
}

// An edit dropped by Esc leaves the cell as it was: the buttons that followed the typing go back
// to what they said before the edit, as after an edit that changed nothing.
void THozFrm::fert_GridDropCellEdit()
{
    // Esc leaves the cell unchanged, so only the buttons need restoring.
    SetFertCommitEnabled(EditStartCommitEnabled);
}

void THozFrm::fert_GridEndCellEdit(int col, int row)
{
    const QString typed = fert_Grid->Cell(col, row);
    // The cell keeps the cleaned text: a number not above 0 is emptied, and a typed priority of 15
    // becomes 10.
    const QString cleaned = Fert::CleanCell(col, typed);
    if (cleaned != typed)
        fert_Grid->SetCell(col, row, cleaned);
    // The row bar mark is cleared at the end of every edit.
    fert_Grid->SetRowBarMark(row, QString());
    // These page-1 columns are sized to their content, so a changed value refits the page.
    if (col == colInfo || (col >= colPriority && col <= colBak))
        FitFertColumns(); // a longer value shows whole, the full name takes what is left
    // Compared after cleaning: typing 15 over a stored priority of 10 cleans back to 10 and counts
    // as no change.
    if (Fert::SameValue(cleaned, EditStartText)) {
        SetFertCommitEnabled(EditStartCommitEnabled);
        return;
    }
    SetFertCommitEnabled(true);
    // A new row stays new and is inserted whole; a stored row becomes changed, and the cell tag 1
    // marks this column for the update.
    if (FertTag(row) != Fert::tagNew) {
        fert_Grid->SetCell(Fert::colTag, row, QString::number(Fert::tagChanged));
        fert_Grid->SetCellTag(col, row, 1);
    }
}

void THozFrm::fert_GridComboInit(int col, int, TsComboList &list)
{
    // The tank list offers the two tanks and automatic; the unit list offers millimoles and
    // percent.
    list.Clear();
    list.Background = ColorFromWin(16772846);
    if (col == colBak) {
        const QString only = Dyn("Only") + QLatin1Char(' ');
        list.Add(only + Fert::BakAText(), Fert::BakAText());
        list.Add(only + Fert::BakBText(), Fert::BakBText());
        list.Add(Dyn("AutoChoice"), Fert::AutoText());
        list.VisibleRows = 3;
    } else if (col == colEdin) {
        list.Add(Fert::MmoliText());
        list.Add(Fert::PercentText());
        list.VisibleRows = 2;
    }
}

void THozFrm::fert_addClick()
{
    fert_Grid->EndEdit();
    const int row = fert_Grid->Rows() + 1;
    fert_Grid->SetRows(row);
    // A new row starts with the automatic tank, percent as its unit and the state new; its other
    // cells are empty until typed.
    fert_Grid->SetCell(colBak, row, Fert::AutoText());
    fert_Grid->SetCell(colEdin, row, Fert::PercentText());
    fert_Grid->SetCell(Fert::colTag, row, QString::number(Fert::tagNew));
    fert_Grid->SetCurrentCell(colName, row);
    // The new row is the last one, so the grid scrolls to show it.
    fert_Grid->scrollToBottom();
    fert_Del->setEnabled(true);
    SetFertCommitEnabled(true);
}

void THozFrm::UpdateFertButtons()
{
    bool visible = false, pending = false;
    for (int r = 1; r <= fert_Grid->Rows(); ++r) {
        visible = visible || fert_Grid->RowVisible(r);
        // Pending means any row not in its stored state: new, changed or marked deleted.
        pending = pending || FertTag(r) != Fert::tagStored;
    }
    fert_Del->setEnabled(visible);
    SetFertCommitEnabled(pending);
}

void THozFrm::fert_delClick()
{
    fert_Grid->EndEdit();
    const int row = fert_Grid->CurrentRow();
    if (row < 1 || row > fert_Grid->Rows() || !fert_Grid->RowVisible(row))
        return;
    // A new row leaves the grid at once; a stored one is hidden and marked deleted, with no
    // question, until commit deletes it by ID and version.
    if (FertTag(row) == Fert::tagNew) {
        fert_Grid->DeleteRow(row);
    } else {
        fert_Grid->SetRowVisible(row, false);
        fert_Grid->SetCell(Fert::colTag, row, QString::number(Fert::tagDeleted));
    }
    // The next row still shown (else the one before) becomes the current one.
    if (const int next = fert_Grid->ShownRowNear(row))
        fert_Grid->SetCurrentRow(next);
    UpdateFertButtons();
}

void THozFrm::fert_cancelClick()
{
    LoadFertSet();
}

bool THozFrm::ValidateFertGrid()
{
    for (int r = 1; r <= fert_Grid->Rows(); ++r) {
        // Only rows the commit would write are checked, so hidden deleted rows and stored rows are
        // skipped; the first failing row stops the commit before the transaction starts.
        if (!fert_Grid->RowVisible(r) || FertTag(r) == Fert::tagStored)
            continue;
        // r is the grid row number, hidden rows counted, and that is the number the message names.
        const QString message = Fert::CheckRow(FertRow(r), r);
        if (!message.isEmpty()) {
            MessageFrm->ShowMsg(message, MesInfo, msgOk);
            return false;
        }
    }
    return true;
}

void THozFrm::fert_commitClick()
{
    using namespace Fert;
    fert_Grid->EndEdit();
    if (!ValidateFertGrid())
        return;
    // The shared query is emptied so that nothing left from earlier work runs with the first
    // statement.
    q->SQL.clear();
    q->Params.clear();
    // One transaction: every pending row is stored, or none is and the grid stays as it is.
    int failedRow = 0;
    try {
        q->Transaction.StartTransaction();
        for (int r = 1; r <= fert_Grid->Rows(); ++r) {
            const QStringList row = FertRow(r);
            // The grid row, hidden rows counted, so a refusal names the row being written.
            failedRow = r;
            switch (FertTag(r)) {
            case tagNew:
                Sql::InsertFert(*q, row[colName], row[colInfo], InsertValues(row));
                break;
            case tagDeleted:
                // Deletes and updates name the version read at load, taken from fertVersions_ by
                // ID.
                Sql::DeleteFert(*q, row[colId], fertVersions_.value(row[colId]));
                break;
            case tagChanged: {
                // marks is indexed as the row is; the cell tags from the short name to the last
                // micro element say which columns changed.
                QVector<int> marks(kColumns + 1, 0);
                for (int c = colName; c <= colLastMicro; ++c)
                    marks[c] = fert_Grid->CellTag(c, r);
                const Sql::TChanges changes = UpdateChanges(row, marks);
                // A changed row whose marks yield no change issues no statement.
                if (changes.isEmpty())
                    continue;
                Sql::UpdateFert(*q, row[colId], fertVersions_.value(row[colId]), changes);
                break;
            }
            default:
                continue;
            }
            ExecInTransaction(*q);
        }
        // Zeroed before Commit, so a failure of the commit itself names no row.
        failedRow = 0;
        q->Transaction.Commit();
    } catch (const AppError &error) {
        // All rows are rolled back and the query emptied; the grid keeps its pending edits for
        // another try.
        q->Transaction.Rollback();
        q->SQL.clear();
        q->Params.clear();
        MessageFrm->ShowMsg(CommitFailedText(failedRow ? fert_Grid->Cell(colName, failedRow)
                                                        : QString(),
                                              failedRow, GetErrorText(error)),
                            MesErr, msgOk);
        return;
    }
    // Reloaded, so the grid holds the values and versions as stored and nothing is pending.
    LoadFertSet();
    // Set only after a commit that succeeded.
    FertCommitted = true;
}

void THozFrm::ButHelpClick()
{
    // The guide lies 10 pixels inside every edge of this window (its frame is this window's
    // kind of frame), its text centred against its outer size, wrapped to it where it is narrow.
    HintFrm->setGeometry(geometry().adjusted(10, 10, -10, -10));
    // The frame size is the outer size less the inner one; for example, this window at 1000 by 700
    // gives a guide of 980 by 680 placed with that frame.
    HintFrm->PlaceText(frameGeometry().size() - geometry().size());
    // Shown modally, and closed by any key or click.
    Modal::Exec(*HintFrm);
}

