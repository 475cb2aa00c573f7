#include "mainwindow/ArchForm.h"

#include <algorithm>

#include <QHeaderView>
#include <QPushButton>

#include "frame/DesignWidgets.h"
#include "frame/ErrorReport.h"
#include "frame/Fonts.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Statements.h"
#include "mainwindow/Archive.h"

TArchFrm *ArchFrm = nullptr;

namespace {

struct Column {
    const char *heading;
    int width;
    bool shown;
};

// The list's columns in the order of the list query.
const Column kColumns[kArchColumnCount] = {
    {"ID", 50, false},        {"Название", 150, true}, {"Подразделение", 110, true},
    {"Теплица", 110, true},   {"Культура", 110, true}, {"Дата", 110, true},
    {"SLEVEL", 50, false},    {"SWATER", 50, false},   {"SMICRO", 50, false},
    {"EC", 50, false},        {"PRICE", 50, false},    {"BAK_A", 50, false},
    {"BAK_B", 50, false},     {"BAK", 50, false},      {"Razb", 50, false},
    {"Mistake", 50, false},   {"KISLOTA_PROC", 110, false}, {"KISLOTA_KOL", 110, false},
    {"PH", 110, false}};

// The sort order of each heading that sorts (columns 2..6).
int OrderOfHeading(int DataCol)
{
    switch (DataCol) {
    case 2: return 1; // name first
    case 3: return 0; // department first
    case 4: return 2; // greenhouse first
    case 5: return 3; // culture first
    case 6: return 4; // date first
    default: return -1;
    }
}

// Enter loads the calculation of the selected row; it never presses a button.
TLook ButtonLook()
{
    return TLook()
        .PictureSize(20)
        .Font(PixelFont(QStringLiteral("Arial"), 13, true, true))
        .NoAutoDefault();
}

} // namespace

TArchFrm::TArchFrm() : TDialogForm(QStringLiteral("ArchFrm"))
{
    setWindowTitle(QStringLiteral(" Проведенные расчеты"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    ListOrder = Sql::ArchOrders().first();

    CalcGrid = new TsGrid(this);
    CalcGrid->setObjectName(QStringLiteral("CalcGrid"));
    CalcGrid->setGeometry(13, 12, 625, 264);
    CalcGrid->SetCols(kArchColumnCount);
    CalcGrid->SetGridMode(gmListBox);
    CalcGrid->SetReadOnly(true);
    // A stop of Tab like the buttons: the list is left at once, its rows are walked by the arrows.
    CalcGrid->setFocusPolicy(Qt::StrongFocus);
    CalcGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CalcGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    CalcGrid->SetHeadingOn(true);
    CalcGrid->SetHeadingHeight(20);
    CalcGrid->SetHeadingColor(palette().color(QPalette::ToolTipBase));
    CalcGrid->horizontalHeader()->setSectionsClickable(true);
    CalcGrid->SetDefaultRowHeight(20);
    CalcGrid->SetDefaultAlignment(Qt::AlignCenter);
    CalcGrid->setFont(PixelFont(QStringLiteral("Arial"), 12, false, false));
    // The selected row in the colours of an inactive caption's text, as the list always showed.
    CalcGrid->SetSelectionColors(QColor(0xD4, 0xD0, 0xC8), QColor(Qt::black));
    const QFont headingFont = PixelFont(QStringLiteral("Arial"), 13, true, true);
    for (int c = 1; c <= kArchColumnCount; ++c) {
        const Column &column = kColumns[c - 1];
        CalcGrid->SetHeading(c, QString::fromUtf8(column.heading));
        CalcGrid->SetHeadingFont(c, headingFont);
        CalcGrid->SetHeadingTextColor(c, QColor(0x00, 0x00, 0x80)); // navy
        CalcGrid->SetColWidth(c, column.width);
        CalcGrid->SetColVisible(c, column.shown);
        CalcGrid->SetColReadOnly(c, true);
    }
    CalcGrid->SetColMaxLength(2, 40);
    CalcGrid->SetColMaxLength(3, 20);
    CalcGrid->SetColMaxLength(4, 20);
    CalcGrid->OnHeadingClick = [this](int col) { CalcGridHeadingClick(col); };
    CalcGrid->OnDblClickCell = [this](int col, int row) { CalcGridDblClickCell(col, row); };
    CalcGrid->OnKeyDown = [this](int &key, Qt::KeyboardModifiers) { KeyDown(key); };

    ButLoad = DesignButton(
        this, "ButLoad", QStringLiteral("Загрузить"), QStringLiteral("Загрузить расчет"),
        QStringLiteral(":/pictures/arch_load.svg"), QRect(13, 279, 124, 27), ButtonLook());
    ButDel = DesignButton(
        this, "ButDel", QStringLiteral("Удалить"), QStringLiteral("Удалить расчет"),
        QStringLiteral(":/pictures/arch_delete.svg"), QRect(143, 279, 124, 27), ButtonLook());
    ButCancel = DesignButton(
        this, "ButCancel", QStringLiteral("&Отмена"), QStringLiteral("Не сохранять"),
        QStringLiteral(":/pictures/cancel.svg"), QRect(513, 279, 124, 27), ButtonLook());
    connect(ButLoad, &QPushButton::clicked, this, ReportedCommand([this] { ButLoadClick(); }));
    connect(ButDel, &QPushButton::clicked, this, ReportedCommand([this] { ButDelClick(); }));
    connect(ButCancel, &QPushButton::clicked, this, &TArchFrm::reject);
}

void TArchFrm::FillArchGrid(const QString &mode, const QString &order)
{
    const int before = CalcGrid->Rows() > 0 ? CalcGrid->CurrentRow() : 0;
    CalcGrid->FillRows(Archive->List(order, &m_ranks));
    SizeColumns();
    ShowListState(mode, before);
}

void TArchFrm::SizeColumns()
{
    constexpr int kName = 2;
    constexpr int kDate = 6;
    int others = 0;
    for (int c = kName + 1; c <= kDate; ++c) {
        int width = std::max({kColumns[c - 1].width, CalcGrid->ColWidthForHeading(c),
                              CalcGrid->ColWidthForContent(c)});
        if (c == kDate)
            width = std::max(CalcGrid->ColWidthForHeading(c),
                             CalcGrid->ColWidthForText(CalcGrid->font(), QStringLiteral("00.00.0000")));
        CalcGrid->SetColWidth(c, width);
        others += width;
    }
    CalcGrid->SetColWidth(kName, std::max({kColumns[kName - 1].width, CalcGrid->ColWidthForHeading(kName),
                                           CalcGrid->CellsRoom() - others}));
}

void TArchFrm::SortArchGrid(const QString &mode, const QString &order)
{
    const int count = CalcGrid->Rows();
    QList<QStringList> rows;
    rows.reserve(count);
    for (int r = 1; r <= count; ++r) {
        QStringList row;
        row.reserve(kArchListColumnCount);
        for (int c = 1; c <= kArchListColumnCount; ++c)
            row << CalcGrid->Cell(c, r);
        rows << row;
    }
    const QList<int> sorted = ArchListOrder(rows, order, m_ranks);
    QList<int> gridOrder; // rows from 1
    gridOrder.reserve(sorted.size());
    for (int at : sorted)
        gridOrder << at + 1;
    // The ranks came with the list, so every row held has them; should one lack them, the list
    // is read afresh in the new order.
    if (sorted.size() != count || !CalcGrid->ReorderRows(gridOrder)) {
        FillArchGrid(mode, order);
        return;
    }
    ShowListState(mode, CalcGrid->CurrentRow());
}

void TArchFrm::ShowListState(const QString &mode, int before)
{
    const int rows = CalcGrid->Rows();
    ButLoad->setEnabled(rows > 0);
    ButDel->setEnabled(rows > 0);
    if (mode == kListModeLoad)
        ButDel->setVisible(false);
    else if (mode == kListModeArch)
        ButDel->setVisible(true);

    const int k = ArchListCurrentRow(mode, before, rows);
    if (k > 0)
        CalcGrid->SetCurrentRow(k);
    else
        CalcGrid->setCurrentCell(-1, -1);
}

QString TArchFrm::CurrentKey() const
{
    const int row = CalcGrid->CurrentRow();
    return row >= 1 && row <= CalcGrid->Rows() ? CalcGrid->Cell(acId + 1, row) : QString();
}

QStringList TArchFrm::CurrentRecord() const
{
    const QString key = CurrentKey();
    return key.isEmpty() || !Archive ? QStringList() : Archive->Record(key);
}

void TArchFrm::DeleteSavedCalc()
{
    const QString key = CurrentKey();
    if (!key.isEmpty())
        Archive->Delete(key);
}

void TArchFrm::ReleaseList()
{
    CalcGrid->FreeRows();
    m_ranks = TArchRanks();
    m_chosen.clear();
}

void TArchFrm::PlaceOver(const QRect &mainFrame, int topOffset, int screenWidth)
{
    int left = mainFrame.left() + 188;
    if (screenWidth < left + frameGeometry().width())
        left = 0;
    move(left, mainFrame.top() + topOffset);
}

bool TArchFrm::TakeCurrentRecord()
{
    m_chosen = CurrentRecord();
    if (!m_chosen.isEmpty())
        return true;
    // Deleted at another workstation since the list was read, or saved again under its name
    // there (which gave it a new key): the grower keeps the calculation shown and picks again
    // from the list as the archive holds it now, at the same place.
    MessageFrm->ShowMsg(GetMessageText(QStringLiteral("CalcGoneElsewhere")), MesErr, msgOk);
    FillArchGrid(kListModeArchRefresh, ListOrder);
    return false;
}

void TArchFrm::RequestLoad()
{
    m_chosen.clear();
    if (CurrentKey().isEmpty())
        return;
    // Read first, so that nothing is asked about a calculation that is gone.
    if (!TakeCurrentRecord())
        return;
    if (CalcShown && CalcShown()) {
        if (MessageFrm->ShowMsg(GetMessageText(QStringLiteral("CloseCalc")), MesConf,
                                msgOkCancel) != 1) {
            m_chosen.clear();
            return;
        }
        // It may have gone while the question was open.
        if (!TakeCurrentRecord())
            return;
    }
    done(mrOk);
}

void TArchFrm::ButLoadClick()
{
    RequestLoad();
}

void TArchFrm::ButDelClick()
{
    if (MessageFrm->ShowMsg(GetMessageText(QStringLiteral("DeleteCalc")), MesConf, msgOkCancel)
        != 1)
        return;
    const int row = CalcGrid->CurrentRow();
    if (row < 1)
        return;
    DeleteSavedCalc();
    // The rest of the list is as it was: only the deleted row goes, and the row now at its
    // place becomes current.
    ListMode = kListModeArchRefresh;
    CalcGrid->DeleteRow(row);
    ShowListState(ListMode, row);
}

void TArchFrm::CalcGridHeadingClick(int DataCol)
{
    const int order = OrderOfHeading(DataCol);
    if (order < 0)
        return;
    ListOrder = Sql::ArchOrders().at(order);
    if (ListMode == kListModeArchRefresh)
        ListMode = kListModeArch;
    SortArchGrid(ListMode, ListOrder);
}

void TArchFrm::CalcGridDblClickCell(int DataCol, int DataRow)
{
    Q_UNUSED(DataCol);
    if (DataRow >= 1 && DataRow == CalcGrid->CurrentRow())
        RequestLoad();
}

void TArchFrm::KeyDown(int &Key)
{
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && CalcGrid->Rows() > 0) {
        Key = 0; // handled here; the dialog must not take it as well
        RequestLoad();
    }
}
