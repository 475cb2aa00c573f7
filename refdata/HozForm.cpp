// The organisation window: it lays out its three editors (the organisation grid in HozOrganisation,
// the culture list in HozCultures, the fertilizer set in HozFertilizers), loads them each time it
// is shown, asks before it closes over pending edits, and tells afterwards what was committed.

#include "refdata/HozForm.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "frame/ErrorReport.h"
#include "frame/Fonts.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/ProgramDatabase.h"
#include "frame/WindowPlacement.h"
#include "refdata/HozFormParts.h"

using namespace Hoz;

THozFrm *HozFrm = nullptr;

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
    HozPanel = new QWidget;
    HozPanel->setObjectName(QStringLiteral("HozPanel"));
    HozPanel->setMinimumSize(1010, 705);
    scroll->setWidget(HozPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    BuildOrganisationGroup();
    BuildCultureGroup();
    BuildFertilizerGroup();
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
}

void THozFrm::ShowOverMainWindow()
{
    if (!database_->CheckDBConnected())
        return;
    // Over the main window; the whole window, frame included, stays in the work area.
    PlaceInWorkArea(*this, mainWindow_->pos(), QSize(1024, 740));
    setWindowState(mainWindow_->isMaximized() ? Qt::WindowMaximized : Qt::WindowNoState);
    Modal::Exec(*this);
    if ((HozCommitted || CultureCommitted || FertCommitted) && ReloadMainLists)
        ReloadMainLists(HozCommitted, CultureCommitted, FertCommitted);
}

void THozFrm::ShowInfo(const QString &text)
{
    MessageFrm->ShowMsg(text, MesInfo, msgOk);
}
