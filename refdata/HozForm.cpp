// The organisation window: it lays out its three editors (the organisation grid in HozOrganisation,
// the culture list in HozCultures, the fertilizer set in HozFertilizers), loads them each time it
// is shown, asks before it closes over pending edits, and tells afterwards what was committed.

#include "refdata/HozForm.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/ErrorReport.h"
#include "frame/Fonts.h"
#include "frame/Grid.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/ProgramDatabase.h"
#include "frame/Statements.h"
#include "frame/WindowPlacement.h"
#include "refdata/HozFormParts.h"

using namespace Hoz;

THozFrm *HozFrm = nullptr;

namespace {
// The panel's designed width: the window's design width less the scroll area's vertical bar; the
// groups keep a margin at its right.
constexpr int kPanelWidth = 1010;
constexpr int kPanelRight = 7;
} // namespace

std::function<void(bool, bool, bool)> THozFrm::ReloadMainLists;

TLook Hoz::CommandLook()
{
    return TLook()
        .Font(PixelFont(QStringLiteral("Arial"), 12, true, true))
        .CaptionLeft(6)
        .NoAutoDefault();
}

TLook Hoz::GroupLook()
{
    return TLook().Font(PixelFont(QStringLiteral("Arial"), 13, true));
}

THozFrm::THozFrm() : TDialogForm(QStringLiteral("HozFrm"))
{
    setWindowTitle(QStringLiteral(" Организация и набор удобрений"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(1024, 740);
    // The content keeps its design size; a window cut to a small screen scrolls.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("HozScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The scrolling is the mouse's and the scroll bars'; Tab passes the frame by.
    scroll->setFocusPolicy(Qt::NoFocus);
    HozPanel = new QWidget;
    HozPanel->setObjectName(QStringLiteral("HozPanel"));
    HozPanel->setMinimumSize(kPanelWidth, 705);
    scroll->setWidget(HozPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    BuildOrganisationGroup();
    BuildCultureGroup();
    BuildFertilizerGroup();
    ShowFertPage(1); // the page each showing starts on, whose columns share the grid's width
    // Laid out for the built-in texts; again for the language in use each time it is shown.
    FitToTexts();
}

void THozFrm::SetDatabase(TProgramDatabase &database)
{
    database_ = &database;
    q = &database.q;
    ds = &database.ds;
    cultures_ = &database.ds_culture;
}

void THozFrm::SetMainWindow(const QWidget *window)
{
    mainWindow_ = window;
}

void THozFrm::showEvent(QShowEvent *event)
{
    TDialogForm::showEvent(event);
    if (!event->spontaneous())
        RunReported([this] { OnActivateHozForm(); });
}

void THozFrm::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void THozFrm::reject()
{
    if (FormCloseQuery())
        TDialogForm::reject();
}

void THozFrm::OnActivateHozForm()
{
    HozCommitted = false;
    CultureCommitted = false;
    FertCommitted = false;
    cultures_->Open();
    FillHozForm(0);
}

bool THozFrm::FormCloseQuery()
{
    if (ChangedHozCol == 0 && !cult_commit->isEnabled() && !fert_Commit->isEnabled())
        return true;
    return MessageFrm->ShowMsg(Msg("CloseWarning"), MesConf, msgOkCancel) == mrOk;
}

void THozFrm::FillHozForm(int What)
{
    if (What == 0 || What == 1)
        LoadHozGrid();
    if (What == 0 || What == 2)
        LoadCultureList();
    if (What == 0 || What == 3) {
        LoadFertSet();
        ShowFertPage(1);
    }
    // Laid out for the names it shows when it is shown; a reload after a commit or "Отменить все"
    // keeps that layout (a wider name elides rather than move the groups under the grower's hand).
    if (What == 0)
        FitToTexts();
}

namespace {
// What a grid takes from its width besides its columns: frame, row bar, vertical scroll bar.
int GridOverhead(const TsGrid &grid)
{
    return grid.width() - grid.CellsRoom();
}
} // namespace

void THozFrm::FitToTexts()
{
    // The groups keep their heights and rows; their widths follow from the captions of the
    // language in use. Buttons one width, as wide as the widest caption; each grid right of its
    // buttons; name columns hold a name of the longest length stored and their heading.
    constexpr int kLeft = 13;      // the buttons' left inside a group
    constexpr int kGap = 12;       // between the buttons and a grid
    constexpr int kRight = 14;     // right of a grid inside its group
    constexpr int kGroupGap = 15;  // between the two upper groups
    QPushButton *const buttons[] = {hoz_add,  hoz_del,  hoz_rename,  hoz_commit, hoz_cancel,
                                    cult_add, cult_del, cult_commit, cult_cancel, fert_Add,
                                    fert_Del, fert_Commit, fert_cancel};
    int button = 137;
    for (const QPushButton *b : buttons)
        button = std::max(button, b->sizeHint().width());
    for (QPushButton *b : buttons)
        b->resize(button, b->height());
    const int gridX = kLeft + button + kGap;

    // Room for all three name columns, also while the greenhouses and cultures are hidden: a
    // name of the longest length stored in the font's usual letters and the heading. A name of
    // wider letters shows cut, whole in its tool tip, rather than widening the window past the
    // screen.
    QList<int> widths, headings;
    for (int c = 1; c <= 3; ++c) {
        headings << hoz_Grid->ColWidthForHeading(c);
        widths << std::max(hoz_Grid->ColWidthForName(c, Sql::kNameWidth), headings.back());
    }
    cult_Grid->SetColWidth(1, cult_Grid->ColWidthForName(1, Sql::kNameWidth));
    // Both groups side by side within the panel's designed width, so that the window needs no
    // sideways scrolling on a screen of its width: where a wide font or long captions want more,
    // the three name columns give it up, down to their headings (a name shows cut then, whole in
    // its tool tip).
    const int cultGroup = gridX + cult_Grid->ColsWidth() + GridOverhead(*cult_Grid) + kRight;
    const int upper = gb1_hoz->x() + gridX + GridOverhead(*hoz_Grid) + kRight + kGroupGap + cultGroup
                      + kPanelRight;
    widths = NarrowedWidths(widths, headings,
                            upper + widths[0] + widths[1] + widths[2] - kPanelWidth);
    int names = 0;
    for (int c = 1; c <= 3; ++c) {
        // (A hidden column tells its width as 0: the width set is counted.)
        hoz_Grid->SetColWidth(c, widths[c - 1]);
        names += widths[c - 1];
    }
    hoz_Grid->setGeometry(gridX, hoz_Grid->y(), names + GridOverhead(*hoz_Grid), hoz_Grid->height());
    gb1_hoz->resize(hoz_Grid->geometry().right() + 1 + kRight, gb1_hoz->height());

    cult_Grid->setGeometry(gridX, cult_Grid->y(), cult_Grid->ColsWidth() + GridOverhead(*cult_Grid),
                           cult_Grid->height());
    cult_image->move(kLeft + (button - cult_image->width()) / 2, cult_image->y());
    gb2_cult->setGeometry(gb1_hoz->geometry().right() + 1 + kGroupGap, gb2_cult->y(),
                          cult_Grid->geometry().right() + 1 + kRight, gb2_cult->height());

    // The colour legend beside the swatches; the fertilizer grid right of it and of the buttons,
    // the group as wide as the two groups above it (at least its own design width).
    int legend = 105;
    QLabel *const labels[] = {Label1, Label2, Label3, Label4};
    for (const QLabel *label : labels)
        legend = std::max(legend, TextWidth(label->font(), label->text()));
    for (QLabel *label : labels)
        label->resize(legend, label->height());
    const int fertX = std::max(gridX, Label1->x() + legend + 1);
    fert_image->move(kLeft + (button - fert_image->width()) / 2, fert_image->y());
    const int fertWidth = std::max(991, gb2_cult->geometry().right() + 1 - gb3_fert->x());
    gb3_fert->resize(fertWidth, gb3_fert->height());
    fert_Grid->setGeometry(fertX, fert_Grid->y(), fertWidth - fertX - 13, fert_Grid->height());
    // The page buttons stand at the grid's right, the guide at its left.
    const int gridRight = fert_Grid->geometry().right() + 1;
    QToolButton *const pages[] = {fert_page1, fert_page2, fert_page3};
    const int pageFromRight[] = {577, 394, 210};
    for (int i = 0; i < 3; ++i)
        pages[i]->move(gridRight - pageFromRight[i], pages[i]->y());
    ButHelp->move(fertX + 23, ButHelp->y());
    FitFertColumns();

    HozPanel->setMinimumSize(std::max(kPanelWidth, gb3_fert->geometry().right() + 1 + kPanelRight), 705);
}

void THozFrm::ShowOverMainWindow()
{
    if (!database_->CheckDBConnected())
        return;
    // Over the main window; the whole window, frame included, stays in the work area.
    // Wider where long names widen the groups and the screen has the room; a smaller screen scrolls.
    PlaceInWorkArea(*this, mainWindow_->pos(), QSize(std::max(1024, HozPanel->minimumWidth() + 14), 740));
    setWindowState(mainWindow_->isMaximized() ? Qt::WindowMaximized : Qt::WindowNoState);
    Modal::Exec(*this);
    if ((HozCommitted || CultureCommitted || FertCommitted) && ReloadMainLists)
        ReloadMainLists(HozCommitted, CultureCommitted, FertCommitted);
}

void THozFrm::ShowInfo(const QString &text)
{
    MessageFrm->ShowMsg(text, MesInfo, msgOk);
}
