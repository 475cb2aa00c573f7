// The organisation window: it lays out its three editors (the organisation grid in HozOrganisation,
// the culture list in HozCultures, the fertilizer set in HozFertilizers), loads them each time it
// is shown, asks before it closes over pending edits, and has the main window read again what was
// committed.

#include "refdata/HozForm.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "frame/ErrorReport.h"
#include "frame/Fonts.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/WindowPlacement.h"
#include "refdata/HozFormParts.h"

using namespace Hoz;

THozFrm *HozFrm = nullptr;

std::function<void(bool, bool, bool)> THozFrm::ReloadMainLists = [](bool hoz, bool culture, bool fert) {
    if (MainFrm)
        MainFrm->ReloadAfterHoz(hoz, culture, fert);
};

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
    OnFormCreate();
}

void THozFrm::OnFormCreate()
{
    // The main window exists before this one and owns the statement object and the datasets.
    q = &MainFrm->q;
    ds = &MainFrm->ds;
    cultures_ = &MainFrm->ds_culture;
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
    if (!MainFrm->CheckDBConnected())
        return;
    // Over the main window; the whole window, frame included, stays in the work area.
    PlaceInWorkArea(*this, MainFrm->pos(), QSize(1024, 740));
    setWindowState(MainFrm->isMaximized() ? Qt::WindowMaximized : Qt::WindowNoState);
    Modal::Exec(*this);
    if ((HozCommitted || CultureCommitted || FertCommitted) && ReloadMainLists)
        ReloadMainLists(HozCommitted, CultureCommitted, FertCommitted);
}

void THozFrm::ShowInfo(const QString &text)
{
    MessageFrm->ShowMsg(text, MesInfo, msgOk);
}
