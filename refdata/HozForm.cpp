#include "refdata/HozForm.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QToolButton>

#include "frame/ComponentKind.h"
#include "frame/Fonts.h"
#include "frame/Grid.h"
#include "frame/InputBox.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/Pictures.h"
#include "frame/Statements.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/WindowPlacement.h"
#include "platform/AppError.h"
#include "refdata/FertSet.h"
#include "refdata/HintForm.h"
#include "refdata/HozCommit.h"

THozFrm *HozFrm = nullptr;

std::function<void(bool, bool, bool)> THozFrm::ReloadMainLists = [](bool hoz, bool culture, bool fert) {
    if (MainFrm)
        MainFrm->ReloadAfterHoz(hoz, culture, fert);
};

namespace {

constexpr int kNameLength = 20;
const QColor kCultureComboColor(238, 255, 238);

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption,
                        const QString &hint, const QString &glyph, const QRect &place)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(QIcon(RenderPicture(glyph, 18)));
    button->setIconSize(QSize(18, 18));
    button->setFont(PixelFont(QStringLiteral("Arial"), 12, true, true));
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 6px; }"));
    button->setGeometry(place);
    // No button of this window is its default: Enter in a grid must not add or delete anything.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QGroupBox *MakeGroup(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    auto *group = new QGroupBox(caption, parent);
    group->setObjectName(QLatin1String(name));
    group->setFont(PixelFont(QStringLiteral("Arial"), 13, true));
    group->setGeometry(place);
    return group;
}

QString Msg(const char *key)
{
    return GetMessageText(QLatin1String(key));
}

QString Dyn(const char *key)
{
    return GetDynText(QLatin1String(key));
}

// The platform's input box with the buttons of the program's own message box, in the grower's
// language.
QString AskName(const QString &caption, const QString &prompt, const QString &defaultText)
{
    return InputBox(caption, prompt, defaultText, MessageFrm->ButOk->text(),
                    MessageFrm->ButCancel->text());
}

} // namespace

QColor THozFrm::SelectedColor()
{
    return QColor(216, 228, 248); // the platform's inactive caption text colour
}

QColor THozFrm::ActiveHeadingColor()
{
    return QColor(255, 255, 153);
}

QColor THozFrm::HeadingColor()
{
    return QColor(255, 255, 225); // the tooltip background
}

QColor THozFrm::DeletedTextColor()
{
    return ColorFromWin(221);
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

void THozFrm::BuildOrganisationGroup()
{
    gb1_hoz = MakeGroup(HozPanel, "gb1_hoz", QStringLiteral(" Структура и состав организации "),
                        QRect(12, 12, 629, 205));
    hoz_add = MakeButton(gb1_hoz, "hoz_add", QStringLiteral("Добавить"), QStringLiteral("Добавить"),
                         QStringLiteral(":/pictures/add.svg"), QRect(13, 28, 137, 27));
    hoz_del = MakeButton(gb1_hoz, "hoz_del", QStringLiteral("Удалить"), QStringLiteral("Удалить"),
                         QStringLiteral(":/pictures/delete.svg"), QRect(13, 54, 137, 27));
    hoz_rename = MakeButton(gb1_hoz, "hoz_rename", QStringLiteral("Переименовать"),
                            QStringLiteral("Переименовать"), QStringLiteral(":/pictures/rename.svg"),
                            QRect(13, 80, 137, 27));
    hoz_commit = MakeButton(gb1_hoz, "hoz_commit", QStringLiteral("Подтвердить"),
                            QStringLiteral("Подтвердить изменения"),
                            QStringLiteral(":/pictures/ok.svg"), QRect(13, 137, 137, 27));
    hoz_cancel = MakeButton(gb1_hoz, "hoz_cancel", QStringLiteral("Отменить все"),
                            QStringLiteral("Отменить все изменения"),
                            QStringLiteral(":/pictures/cancel.svg"), QRect(13, 163, 137, 27));

    hoz_Grid = new TsGrid(gb1_hoz);
    hoz_Grid->setObjectName(QStringLiteral("hoz_Grid"));
    hoz_Grid->setGeometry(162, 28, 453, 159);
    hoz_Grid->SetCols(6);
    const QStringList headings{QStringLiteral(" Подразделения"), QStringLiteral(" Теплицы"),
                               QStringLiteral(" Культуры"), QStringLiteral("Ceh_Id"),
                               QStringLiteral("Tepl_Id"), QStringLiteral("Cult_Id")};
    for (int c = 1; c <= 6; ++c) {
        hoz_Grid->SetHeading(c, headings[c - 1]);
        hoz_Grid->SetHeadingFont(c, PixelFont(QStringLiteral("Arial"), 13, true, true));
        hoz_Grid->SetHeadingTextColor(c, QColor(0, 0, 128));
        hoz_Grid->SetColReadOnly(c, true);
        hoz_Grid->SetColFont(c, PixelFont(QStringLiteral("Arial"), 12));
        if (c <= 3) {
            hoz_Grid->SetColWidth(c, 144);
            hoz_Grid->SetColMaxLength(c, kNameLength);
        } else {
            hoz_Grid->SetColVisible(c, false);
        }
    }
    hoz_Grid->SetHeadingColor(HeadingColor());
    hoz_Grid->SetColControlType(3, ctCombo);
    hoz_Grid->SetDefaultRowHeight(19);
    hoz_Grid->SetHeadingHeight(23);
    hoz_Grid->SetDefaultAlignment(Qt::AlignCenter);
    hoz_Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    hoz_Grid->SetSelectionColors(SelectedColor(), Qt::black);
    hoz_Grid->OnClickCell = [this](int c, int r) { OnCellClicked(c, r); };
    hoz_Grid->OnComboInit = [this](int c, int r, TsComboList &l) { OnComboCultureInit(c, r, l); };
    hoz_Grid->OnComboDropDown = [this](int c, int r, TsComboList &l) {
        OnComboCultureDropDown(c, r, l);
    };
    hoz_Grid->OnComboRollUp = [this](int c, int r) { hoz_GridComboRollUp(c, r); };
    hoz_Grid->OnEndCellEdit = [this](int c, int r, bool &) { CellInHozGridChanged(c, r); };

    connect(hoz_add, &QPushButton::clicked, this, [this] { OnClickAddHoz(); });
    connect(hoz_del, &QPushButton::clicked, this, [this] { OnClickDelHoz(); });
    connect(hoz_rename, &QPushButton::clicked, this, [this] { OnClickRenameHoz(); });
    connect(hoz_commit, &QPushButton::clicked, this, [this] { OnClickCommitHoz(); });
    connect(hoz_cancel, &QPushButton::clicked, this, [this] { OnClickCancelAllHoz(); });
}

void THozFrm::BuildCultureGroup()
{
    gb2_cult = MakeGroup(HozPanel, "gb2_cult", QStringLiteral(" Культуры "), QRect(656, 12, 315, 205));
    cult_add = MakeButton(gb2_cult, "cult_add", QStringLiteral("Добавить"), QStringLiteral("Добавить"),
                          QStringLiteral(":/pictures/add.svg"), QRect(13, 28, 137, 27));
    cult_del = MakeButton(gb2_cult, "cult_del", QStringLiteral("Удалить"), QStringLiteral("Удалить"),
                          QStringLiteral(":/pictures/delete.svg"), QRect(13, 54, 137, 27));
    cult_commit = MakeButton(gb2_cult, "cult_commit", QStringLiteral("Подтвердить"),
                             QStringLiteral("Подтвердить изменения"),
                             QStringLiteral(":/pictures/ok.svg"), QRect(13, 137, 137, 27));
    cult_cancel = MakeButton(gb2_cult, "cult_cancel", QStringLiteral("Отменить все"),
                             QStringLiteral("Отменить все изменения"),
                             QStringLiteral(":/pictures/cancel.svg"), QRect(13, 163, 137, 27));
    cult_image = new QLabel(gb2_cult);
    cult_image->setObjectName(QStringLiteral("cult_image"));
    SetComponentKind(cult_image, ckImage);
    cult_image->setGeometry(41, 90, 81, 36);
    cult_image->setAlignment(Qt::AlignCenter);
    cult_image->setPixmap(RenderPicture(QStringLiteral(":/pictures/cultures.svg"), 36));

    cult_Grid = new TsGrid(gb2_cult);
    cult_Grid->setObjectName(QStringLiteral("cult_Grid"));
    cult_Grid->setGeometry(165, 28, 137, 164);
    cult_Grid->SetCols(2);
    cult_Grid->SetHeadingOn(false);
    cult_Grid->SetDefaultRowHeight(20);
    cult_Grid->SetColWidth(1, 118); // the whole width beside the scroll bar
    cult_Grid->SetColReadOnly(1, true);
    cult_Grid->SetColMaxLength(1, kNameLength);
    cult_Grid->SetColFont(1, PixelFont(QStringLiteral("Arial"), 12));
    cult_Grid->SetColVisible(2, false);
    cult_Grid->SetColReadOnly(2, true);
    cult_Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cult_Grid->SetSelectionColors(Qt::white, Qt::black);
    cult_Grid->OnEndCellEdit = [this](int c, int r, bool &) { CellICultGridChanged(c, r); };

    connect(cult_add, &QPushButton::clicked, this, [this] { OnAddCulture(); });
    connect(cult_del, &QPushButton::clicked, this, [this] { OnDeleteCulture(); });
    connect(cult_commit, &QPushButton::clicked, this, [this] { OnCommitCulture(); });
    connect(cult_cancel, &QPushButton::clicked, this, [this] { OnCancelCulture(); });
}

void THozFrm::BuildFertilizerGroup()
{
    using namespace Fert;
    gb3_fert = MakeGroup(HozPanel, "gb3_fert", QStringLiteral(" Удобрения "), QRect(12, 228, 991, 468));
    fert_Add = MakeButton(gb3_fert, "fert_Add", QStringLiteral("Добавить"),
                          QStringLiteral("Добавить удобрение"), QStringLiteral(":/pictures/add.svg"),
                          QRect(13, 32, 137, 27));
    fert_Del = MakeButton(gb3_fert, "fert_Del", QStringLiteral("Удалить"),
                          QStringLiteral("Удалить удобрение"), QStringLiteral(":/pictures/delete.svg"),
                          QRect(13, 58, 137, 27));
    fert_Commit = MakeButton(gb3_fert, "fert_Commit", QStringLiteral("Подтвердить"),
                             QStringLiteral("Подтвердить изменения"),
                             QStringLiteral(":/pictures/ok.svg"), QRect(13, 84, 137, 27));
    fert_cancel = MakeButton(gb3_fert, "fert_cancel", QStringLiteral("Отменить все"),
                             QStringLiteral("Отменить все изменения"),
                             QStringLiteral(":/pictures/cancel.svg"), QRect(13, 110, 137, 27));

    // The column pages: flat buttons on a cream-to-silver gradient.
    const char *pageNames[] = {"fert_page1", "fert_page2", "fert_page3"};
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
        connect(page, &QToolButton::clicked, this, [this, i] { ShowFertPage(i + 1); });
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
    connect(ButHelp, &QToolButton::clicked, this, [this] { ButHelpClick(); });

    // The legend of the row colours.
    const char *swatchNames[] = {"RzBackground1", "RzBackground2", "RzBackground3", "RzBackground4"};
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
    fert_Grid->SetCols(kColumns);
    struct Heading {
        const char *text;
        int width;
    };
    const Heading headings[kColumns] = {
        {"ID", 45}, {" Краткое название", 118}, {"Полное название", 243},
        {"Mасса 1 ммоль удобрения в мг (если состав задан в ммолях)", 243},
        {"     Концентрация       (1 - 100%)", 140}, {"       Плотность             (кг / 1 л)", 140},
        {"              ЕС                   (мСм / см)", 140},
        {"      Приоритет      (1-10 баллов)", 140}, {"           Цена             (руб за 1 кг/л)", 140},
        {"    Распределять      в Бак    ", 140}, {" Ед. изм-ия", 60}, {"HCO3", 44},
        {"NO3", 43}, {"P", 43}, {"S", 43}, {"NH4", 43}, {"K", 43}, {"Ca", 43}, {"Mg", 43},
        {" Fe", 43}, {" Mn", 43}, {"Zn", 43}, {"B", 43}, {"Cu", 43}, {"Mo", 43}, {"TAG", 45}};
    const QColor navy(0, 0, 128), teal(0, 128, 128), crimson = ColorFromWin(6422724);
    QFont times(QStringLiteral("Times New Roman"));
    times.setPixelSize(16);
    times.setBold(true);
    for (int c = 1; c <= kColumns; ++c) {
        fert_Grid->SetHeading(c, QString::fromUtf8(headings[c - 1].text));
        fert_Grid->SetColWidth(c, headings[c - 1].width);
        fert_Grid->SetColFont(c, PixelFont(QStringLiteral("Arial"), 12));
        if (c <= colEdin) {
            fert_Grid->SetHeadingFont(c, PixelFont(QStringLiteral("Arial"), 13, true, true));
            fert_Grid->SetHeadingTextColor(c, navy);
        } else if (c == colHco3) {
            QFont font = times;
            font.setPixelSize(13);
            fert_Grid->SetHeadingFont(c, font);
            fert_Grid->SetHeadingTextColor(c, Qt::black);
        } else if (c <= colLastMicro) {
            fert_Grid->SetHeadingFont(c, times);
            fert_Grid->SetHeadingTextColor(c, c <= 15 ? crimson : c <= colLastMacro ? navy : teal);
        }
        if (c == colName)
            fert_Grid->SetColMaxLength(c, 20);
        else if (c == colInfo)
            fert_Grid->SetColMaxLength(c, 40);
        else if (c != colBak && c != colEdin)
            fert_Grid->SetColMaxLength(c, 10);
    }
    fert_Grid->SetColMaxLength(colMassa, 0);
    // The short name shows whole in the font at hand; the general page's priority, price and tank
    // columns give up that room, so that the page still shows without sideways scrolling.
    fert_Grid->SetColWidthForName(colName, 20);
    const int wider = fert_Grid->columnWidth(colName - 1) - headings[colName - 1].width;
    for (int c = colPriority; c <= colBak; ++c)
        fert_Grid->SetColWidth(c, headings[c - 1].width - (wider + colBak - colPriority) /
                                                              (colBak - colPriority + 1));
    fert_Grid->SetColMask(colPriority, QStringLiteral("\\d{0,2}"));
    fert_Grid->SetColControlType(colBak, ctCombo);
    fert_Grid->SetColControlType(colEdin, ctCombo);
    fert_Grid->SetColTextColor(colBak, Qt::black);
    fert_Grid->SetColFont(colEdin, PixelFont(QStringLiteral("Arial"), 11));
    fert_Grid->SetColTextColor(colEdin, navy);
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
    fert_Grid->setFocusPolicy(Qt::ClickFocus);
    fert_Grid->OnStartCellEdit = [this](int c, int r, bool &) { fert_GridStartCellEdit(c, r); };
    fert_Grid->OnCellEdit = [this](int c, int r, bool) { fert_GridCellEdit(c, r); };
    fert_Grid->OnEndCellEdit = [this](int c, int r, bool &) { fert_GridEndCellEdit(c, r); };
    fert_Grid->OnComboInit = [this](int c, int r, TsComboList &l) { fert_GridComboInit(c, r, l); };
    fert_Grid->OnComboDropDown = [this](int c, int r, TsComboList &l) { fert_GridComboInit(c, r, l); };

    connect(fert_Add, &QPushButton::clicked, this, [this] { fert_addClick(); });
    connect(fert_Del, &QPushButton::clicked, this, [this] { fert_delClick(); });
    connect(fert_Commit, &QPushButton::clicked, this, [this] { fert_commitClick(); });
    connect(fert_cancel, &QPushButton::clicked, this, [this] { fert_cancelClick(); });
}

void THozFrm::OnFormCreate()
{
    // The main window exists before this one and owns the statement object and the dataset.
    q = &MainFrm->q;
    ds = &MainFrm->ds;
}

// ---- the window ---------------------------------------------------------------------------------

void THozFrm::showEvent(QShowEvent *event)
{
    TDialogForm::showEvent(event);
    if (!event->spontaneous())
        OnActivateHozForm();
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
    MainFrm->ds_culture.Open();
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
    if (What == 0 || What == 1) {
        ClearHozColumn(1, true);
        ClearHozColumn(2, true);
        ClearHozColumn(3, true);
        for (QHash<QString, QString> &names : loadedNames_)
            names.clear();
        for (QHash<QString, QString> &versions : loadedVersions_)
            versions.clear();
        Sql::SelectCehRows(*ds);
        ds->Open();
        hoz_Grid->SetRows(ds->RecordCount());
        for (int i = 1; i <= ds->RecordCount(); ++i) {
            hoz_Grid->SetCell(1, i, ds->Value(i - 1, 1));
            hoz_Grid->SetCell(4, i, ds->Value(i - 1, 0));
            loadedNames_[0].insert(ds->Value(i - 1, 0), ds->Value(i - 1, 1));
            loadedVersions_[0].insert(ds->Value(i - 1, 0), ds->Value(i - 1, 2));
            SetHozState(1, i, hsUnchanged);
        }
        const bool any = ds->RecordCount() > 0;
        ds->Close();
        if (any)
            hoz_Grid->SetCurrentCell(1, 1);
        HighlightHeading(1);
        hoz_Grid->SetColVisible(2, false);
        hoz_Grid->SetColVisible(3, false);
        SetHozHints(QLatin1Char(' ') + Dyn("Ceh"));
        hoz_rename->setEnabled(false);
        hoz_del->setEnabled(false);
        SetHozCommitEnabled(false);
        ActiveHozCol = 1;
        ChangedHozCol = 0;
    }
    if (What == 0 || What == 2) {
        FillCultureList();
        cult_del->setEnabled(cult_Grid->Rows() > 0);
        cult_commit->setEnabled(false);
        cult_cancel->setEnabled(false);
    }
    if (What == 0 || What == 3) {
        LoadFertGrid();
        fert_Del->setEnabled(fert_Grid->Rows() > 0);
        SetFertCommitEnabled(false);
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

// ---- organisation grid: cells, columns, selection ----------------------------------------------

int THozFrm::HozCellState(int col, int row) const
{
    return hoz_Grid->CellTag(col, row);
}

void THozFrm::SetHozState(int col, int row, int state)
{
    hoz_Grid->SetCellTag(col, row, state);
    switch (state) {
    case hsNew:
    case hsRenamed: {
        QFont font = PixelFont(QStringLiteral("Arial"), 12, true);
        hoz_Grid->SetCellFont(col, row, font);
        hoz_Grid->SetCellTextColor(col, row, Qt::black);
        break;
    }
    case hsDeleted:
        hoz_Grid->SetCellFont(col, row, PixelFont(QStringLiteral("Arial"), 12));
        hoz_Grid->SetCellTextColor(col, row, DeletedTextColor());
        break;
    default:
        hoz_Grid->ResetCellFont(col, row);
        hoz_Grid->SetCellTextColor(col, row, QColor());
        break;
    }
}

void THozFrm::HighlightHeading(int col)
{
    for (int c = 1; c <= 3; ++c)
        hoz_Grid->SetHeadingColor(c, c == col ? ActiveHeadingColor() : HeadingColor());
}

void THozFrm::SetHozCommitEnabled(bool enabled)
{
    hoz_commit->setEnabled(enabled);
    hoz_cancel->setEnabled(enabled);
}

void THozFrm::ShowInfo(const QString &text)
{
    MessageFrm->ShowMsg(text, MesInfo, msgOk);
}

void THozFrm::ClearHozColumn(int Col, bool ClearText)
{
    for (int r = 1; r <= hoz_Grid->Rows(); ++r) {
        hoz_Grid->SetCellColor(Col, r, QColor());
        if (!ClearText)
            continue;
        hoz_Grid->ClearCell(Col, r);
        hoz_Grid->ClearCell(Col + 3, r);
        SetHozState(Col, r, hsUnchanged);
        if (Col == 3)
            hoz_Grid->ResetCellReadOnly(3, r);
    }
}

int THozFrm::CountUsedRows(int Cols) const
{
    int longest = 0;
    for (int c = 1; c <= Cols; ++c) {
        int r = 1;
        while (r <= hoz_Grid->Rows() && !hoz_Grid->Cell(c, r).isEmpty())
            ++r;
        longest = qMax(longest, r - 1);
    }
    return longest;
}

int THozFrm::SelectedHozRow(int Col) const
{
    for (int r = 1; r <= hoz_Grid->Rows(); ++r)
        if (hoz_Grid->CellColor(Col, r) == SelectedColor())
            return r;
    return 0;
}

void THozFrm::SetHozHints(const QString &Suffix)
{
    hoz_add->setToolTip(Dyn("ButtonAdd") + Suffix);
    hoz_del->setToolTip(Dyn("ButtonDelete") + Suffix);
    hoz_rename->setToolTip(Dyn("ButtonRename") + Suffix);
}

bool THozFrm::CanChangeColumn()
{
    if (ChangedHozCol == 0 || ChangedHozCol == ActiveHozCol)
        return true;
    static const char *const kColumnKeys[] = {"ColumnCeh", "ColumnTeplics", "ColumnCultures"};
    ShowInfo(Msg("Column") + QLatin1Char(' ') + Msg(kColumnKeys[ChangedHozCol - 1])
             + QStringLiteral(": ") + Msg("CommitOrCancel"));
    return false;
}

void THozFrm::ResetHozColumn(int Col)
{
    int r = 1;
    for (; r <= hoz_Grid->Rows(); ++r) {
        const bool stays = !hoz_Grid->Cell(1, r).isEmpty()
                           || (hoz_Grid->ColVisible(2) && !hoz_Grid->Cell(2, r).isEmpty())
                           || (hoz_Grid->ColVisible(3) && !hoz_Grid->Cell(3, r).isEmpty());
        if (!stays)
            break;
        hoz_Grid->SetCellColor(Col, r, QColor());
    }
    if (r <= hoz_Grid->Rows())
        hoz_Grid->SetRows(r - 1);
}

void THozFrm::FillTeplics(const QString &CehId)
{
    Sql::SelectTeplicRows(*ds, CehId);
    ds->Open();
    if (hoz_Grid->Rows() < ds->RecordCount())
        hoz_Grid->SetRows(ds->RecordCount());
    for (int i = 1; i <= ds->RecordCount(); ++i) {
        hoz_Grid->SetCell(2, i, ds->Value(i - 1, 1));
        hoz_Grid->SetCell(5, i, ds->Value(i - 1, 0));
        loadedNames_[1].insert(ds->Value(i - 1, 0), ds->Value(i - 1, 1));
        loadedVersions_[1].insert(ds->Value(i - 1, 0), ds->Value(i - 1, 2));
        SetHozState(2, i, hsUnchanged);
    }
    ds->Close();
}

void THozFrm::FillTeplicCultures(const QString &TeplicId)
{
    Sql::SelectTeplicCultureRows(*ds, TeplicId);
    ds->Open();
    const int count = ds->RecordCount();
    if (hoz_Grid->Rows() < count)
        hoz_Grid->SetRows(count);
    for (int i = 1; i <= count; ++i) {
        hoz_Grid->SetCell(3, i, ds->Value(i - 1, 1));
        hoz_Grid->SetCell(6, i, ds->Value(i - 1, 0));
        SetHozState(3, i, hsUnchanged);
    }
    ds->Close();
    for (int r = 1; r <= hoz_Grid->Rows(); ++r)
        hoz_Grid->SetCellReadOnly(3, r, true);
}

void THozFrm::OnCellClicked(int col, int row)
{
    if (col < 1 || col > 3 || row < 1 || row > hoz_Grid->Rows())
        return;
    if (HozCellState(col, row) == hsDeleted)
        return;
    if (col == 1 && ChangedHozCol == 2) {
        if (row != SelectedHozRow(1))
            ShowInfo(Msg("HozCommit1"));
        return;
    }
    if ((col == 1 || col == 2) && ChangedHozCol == 3) {
        if (!(col == 2 && row == SelectedHozRow(2)))
            ShowInfo(Msg("HozCommit2"));
        return;
    }
    const bool named = !hoz_Grid->Cell(col, row).isEmpty();
    hoz_Grid->SetCurrentCell(col, row);
    switch (col) {
    case 1:
        if (named) {
            ClearHozColumn(1, false);
            hoz_Grid->SetCellColor(1, row, SelectedColor());
            ClearHozColumn(2, true);
            ClearHozColumn(3, true);
            loadedNames_[1].clear();
            loadedVersions_[1].clear();
            FillTeplics(hoz_Grid->Cell(4, row));
            hoz_Grid->SetRows(CountUsedRows(2));
            hoz_Grid->SetColVisible(2, true);
            hoz_Grid->SetColVisible(3, false);
        }
        HighlightHeading(1);
        SetHozHints(QLatin1Char(' ') + Dyn("Ceh"));
        ActiveHozCol = 1;
        hoz_del->setEnabled(true);
        hoz_rename->setEnabled(true);
        break;
    case 2: {
        if (named) {
            ClearHozColumn(2, false);
            ClearHozColumn(3, true);
            hoz_Grid->SetCellColor(2, row, SelectedColor());
            FillTeplicCultures(hoz_Grid->Cell(5, row));
            hoz_Grid->SetRows(CountUsedRows(3));
            hoz_Grid->SetColVisible(3, true);
        }
        HighlightHeading(2);
        SetHozHints(QLatin1Char(' ') + Dyn("Teplic"));
        ActiveHozCol = 2;
        const bool selected = SelectedHozRow(2) != 0;
        hoz_del->setEnabled(selected);
        hoz_rename->setEnabled(selected);
        break;
    }
    case 3:
        if (named) {
            ClearHozColumn(3, false);
            hoz_Grid->SetCellColor(3, row, SelectedColor());
        }
        HighlightHeading(3);
        SetHozHints(QLatin1Char(' ') + Dyn("Culture"));
        ActiveHozCol = 3;
        hoz_del->setEnabled(SelectedHozRow(3) != 0);
        hoz_rename->setEnabled(false);
        break;
    }
}

void THozFrm::ReloadHozGrid()
{
    const int a = SelectedHozRow(1);
    const int b = hoz_Grid->ColVisible(2) ? SelectedHozRow(2) : -1;
    const int c = ChangedHozCol;
    FillHozForm(1);
    if (a == 0 || c == 1 || a > hoz_Grid->Rows())
        return;
    OnCellClicked(1, a);
    if (b <= 0 || c == 2 || b > hoz_Grid->Rows() || hoz_Grid->Cell(2, b).isEmpty()) {
        HighlightHeading(2);
        SetHozHints(QLatin1Char(' ') + Dyn("Teplic"));
        ActiveHozCol = 2;
    } else {
        OnCellClicked(2, b);
        HighlightHeading(3);
        SetHozHints(QLatin1Char(' ') + Dyn("Culture"));
        ActiveHozCol = 3;
    }
    hoz_del->setEnabled(false);
    hoz_rename->setEnabled(false);
}

void THozFrm::OnClickCancelAllHoz()
{
    hoz_Grid->CancelEdit();
    ReloadHozGrid();
}

void THozFrm::CellInHozGridChanged(int, int)
{
    // The grid keeps no row-changed marker of its own: nothing to reset.
}

bool THozFrm::ColumnHasText(int col, const QString &text) const
{
    // As the database compares names: "Овощной " is "Овощной".
    for (int r = 1; r <= hoz_Grid->Rows(); ++r)
        if (!hoz_Grid->Cell(col, r).isEmpty() && Sql::SameName(hoz_Grid->Cell(col, r), text))
            return true;
    return false;
}

// ---- organisation grid: the culture combo -------------------------------------------------------

void THozFrm::OnComboCultureInit(int, int, TsComboList &list)
{
    list.Clear();
    list.Background = kCultureComboColor;
    list.VisibleRows = 5;
    if (SelectedHozRow(2) == 0)
        return; // no greenhouse: the combo offers nothing
    const TDataSet &cultures = MainFrm->ds_culture;
    for (int r = 0; r < cultures.RecordCount(); ++r)
        list.Add(cultures.Value(r, 0));
}

void THozFrm::OnComboCultureDropDown(int col, int row, TsComboList &list)
{
    OnComboCultureInit(col, row, list);
    if (const int selected = SelectedHozRow(3))
        hoz_Grid->SetCellColor(3, selected, QColor());
    HighlightHeading(3);
    SetHozHints(QLatin1Char(' ') + Dyn("Culture"));
    ActiveHozCol = 3;
    hoz_rename->setEnabled(false);
    hoz_del->setEnabled(true);
    comboOldName_ = hoz_Grid->Cell(3, row);
    comboOldId_ = hoz_Grid->Cell(6, row);
    // The choice made in this opening of the list is the last one for the cell.
    hoz_Grid->SetCellReadOnly(3, row, true);
}

void THozFrm::hoz_GridComboRollUp(int col, int row)
{
    if (col != 3)
        return;
    const QString name = hoz_Grid->Cell(3, row);
    for (int r = 1; r <= hoz_Grid->Rows(); ++r) {
        if (r == row || hoz_Grid->Cell(3, r) != name)
            continue;
        // Chosen twice: the new entry goes, after the delete question. Declined, the cell shows
        // again the culture its key names.
        hoz_Grid->SetCurrentCell(3, row);
        if (!OnClickDelHoz()) {
            hoz_Grid->SetCell(3, row, comboOldName_);
            hoz_Grid->SetCell(6, row, comboOldId_);
        }
        return;
    }
    ClearHozColumn(3, false);
    hoz_Grid->SetCellColor(3, row, SelectedColor());
    Sql::SelectCultureId(*ds, name);
    ds->Open();
    const int count = ds->RecordCount();
    const QString id = count == 1 ? ds->Value(0, 0) : QString();
    ds->Close();
    if (count == 1)
        hoz_Grid->SetCell(6, row, id);
    else
        MessageFrm->ShowMsg(GetMessageText(QStringLiteral("NoCulture"),
                                           QStringLiteral("Произошла ошибка. Культура не найдена в базе данных.")),
                            MesErr, msgOk);
}

// ---- organisation grid: add, delete, rename, commit ---------------------------------------------

void THozFrm::OnClickAddHoz()
{
    if (!CanChangeColumn())
        return;
    hoz_Grid->EndEdit();
    hoz_del->setEnabled(false);
    hoz_rename->setEnabled(false);
    const int col = ActiveHozCol;
    if (col == 3) {
        if (SelectedHozRow(2) == 0)
            return; // no greenhouse to link a culture to
        Sql::SelectCultureRows(*ds);
        ds->Open();
        QStringList names, ids;
        for (int r = 0; r < ds->RecordCount(); ++r) {
            names << ds->Value(r, 0);
            ids << ds->Value(r, 1);
        }
        ds->Close();
        int v = 1;
        while (v <= hoz_Grid->Rows() && !hoz_Grid->Cell(3, v).isEmpty())
            ++v;
        int pick = -1;
        if (v <= names.size())
            for (int i = 0; i < names.size() && pick < 0; ++i)
                if (!ColumnHasText(3, names[i]))
                    pick = i;
        if (pick < 0) {
            // Every culture is linked already (or those missing share a name with a linked one).
            ShowInfo(Msg("AllCulturesAdded"));
            return;
        }
        if (hoz_Grid->Rows() < v)
            hoz_Grid->SetRows(v);
        hoz_Grid->SetCellReadOnly(3, v, false);
        hoz_Grid->SetCell(3, v, names[pick]);
        hoz_Grid->SetCell(6, v, ids[pick]);
        SetHozState(3, v, hsNew);
        ChangedHozCol = 3;
        SetHozCommitEnabled(true);
        return;
    }

    const QString target = (col == 1 ? Dyn("AddingNewCeh") : Dyn("AddingNewTeplic")) + QLatin1Char(':');
    const QString caption = col == 1 ? Dyn("AddingCehTitle")
                                     : Dyn("AddingTeplicTo") + QLatin1Char(' ')
                                           + hoz_Grid->Cell(1, SelectedHozRow(1));
    for (int c = col + 1; c <= 3; ++c)
        hoz_Grid->SetColVisible(c, false);
    ResetHozColumn(col);
    const QString inputName = Msg("InputName");
    QString prompt = inputName + QLatin1Char(' ') + target;
    QString name;
    for (;;) {
        const QString typed = AskName(caption, prompt, QString());
        if (typed.isEmpty())
            return;
        name = typed.trimmed();
        if (name.isEmpty()) // blanks only: no name
            continue;
        if (name.size() > kNameLength) {
            prompt = inputName + QLatin1Char(' ') + target + QLatin1Char('\r') + Msg("20Chars");
            continue;
        }
        if (const std::optional<MessageError> refusal = Sql::TextRefusal(name, kNameLength)) {
            prompt = GetErrorText(*refusal) + QLatin1Char('\r') + inputName + QLatin1Char(' ')
                     + target;
            continue;
        }
        if (ColumnHasText(col, name)) {
            prompt = QLatin1Char('(') + name + QLatin1Char(' ') + Msg("AlreadyExists")
                     + QStringLiteral(")\r") + inputName + QLatin1Char(' ') + target;
            continue;
        }
        break;
    }
    int row = 0;
    if (col == 1) {
        hoz_Grid->SetRows(hoz_Grid->Rows() + 1);
        row = hoz_Grid->Rows();
    } else {
        row = 1;
        while (row <= hoz_Grid->Rows() && !hoz_Grid->Cell(2, row).isEmpty())
            ++row;
        if (row > hoz_Grid->Rows())
            hoz_Grid->SetRows(row);
    }
    hoz_Grid->SetCell(col, row, name);
    hoz_Grid->SetCell(col + 3, row, QStringLiteral("-1"));
    SetHozState(col, row, hsNew);
    ChangedHozCol = col;
    SetHozCommitEnabled(true);
}

bool THozFrm::OnClickDelHoz()
{
    if (!CanChangeColumn())
        return false;
    const int col = ActiveHozCol;
    const int row = col == 3 ? hoz_Grid->CurrentRow() : SelectedHozRow(col);
    // A delete where no entry is (an empty culture cell, nothing selected) does nothing.
    if (row < 1 || row > hoz_Grid->Rows() || hoz_Grid->Cell(col, row).isEmpty())
        return false;
    const int state = HozCellState(col, row);
    if (state == hsDeleted)
        return false;
    const QString name = hoz_Grid->Cell(col, row);
    if (!hoz_Grid->Cell(col + 1, 1).isEmpty()) {
        const QString question = Msg("DeleteHoz1") + QStringLiteral(" \"") + name
                                 + QStringLiteral("\" ") + Msg("DeleteHoz2");
        if (MessageFrm->ShowMsg(question, MesConf, msgOkCancel) != mrOk)
            return false;
    }
    hoz_Grid->CancelEdit();
    for (int c = col + 1; c <= 3; ++c)
        hoz_Grid->SetColVisible(c, false);
    if (state == hsNew) {
        if (col == 1) {
            hoz_Grid->DeleteRow(row);
        } else {
            const int last = hoz_Grid->Rows();
            for (int r = row; r < last; ++r) {
                hoz_Grid->SetCell(col, r, hoz_Grid->Cell(col, r + 1));
                hoz_Grid->SetCell(col + 3, r, hoz_Grid->Cell(col + 3, r + 1));
                SetHozState(col, r, HozCellState(col, r + 1));
                hoz_Grid->SetCellColor(col, r, hoz_Grid->CellColor(col, r + 1));
                if (col == 3)
                    hoz_Grid->SetCellReadOnly(3, r, hoz_Grid->CellReadOnly(3, r + 1));
            }
            hoz_Grid->ClearCell(col, last);
            hoz_Grid->ClearCell(col + 3, last);
            hoz_Grid->SetCellColor(col, last, QColor());
            SetHozState(col, last, hsUnchanged);
            if (col == 3)
                hoz_Grid->SetCellReadOnly(3, last, true);
        }
        bool changes = false;
        for (int r = 1; r <= hoz_Grid->Rows(); ++r)
            changes = changes || HozCellState(col, r) != hsUnchanged;
        if (!changes) {
            ChangedHozCol = 0;
            SetHozCommitEnabled(false);
        }
    } else {
        if (state == hsRenamed)
            hoz_Grid->SetCell(col, row, loadedNames_[col - 1].value(hoz_Grid->Cell(col + 3, row), name));
        SetHozState(col, row, hsDeleted);
        if (col == 3)
            hoz_Grid->SetCellReadOnly(3, row, true);
        ChangedHozCol = col;
        SetHozCommitEnabled(true);
    }
    ResetHozColumn(col);
    hoz_del->setEnabled(false);
    hoz_rename->setEnabled(false);
    return true;
}

void THozFrm::OnClickRenameHoz()
{
    if (!CanChangeColumn())
        return;
    const int col = ActiveHozCol;
    if (col != 1 && col != 2)
        return;
    const int row = SelectedHozRow(col);
    if (row == 0)
        return;
    const QString oldName = hoz_Grid->Cell(col, row);
    const QString inputNewName = Msg("InputNewName");
    QString prompt = inputNewName;
    const QString caption = col == 1 ? Msg("CehRename") : Msg("TeplicRename");
    for (;;) {
        const QString name = AskName(caption, prompt, oldName).trimmed();
        if (name.isEmpty())
            continue;
        if (Sql::SameName(name, oldName)) // the database's name stays the same
            return;
        if (name.size() > kNameLength) {
            prompt = inputNewName + QLatin1Char('\r') + Msg("20Chars");
            continue;
        }
        if (const std::optional<MessageError> refusal = Sql::TextRefusal(name, kNameLength)) {
            prompt = GetErrorText(*refusal) + QLatin1Char('\r') + inputNewName;
            continue;
        }
        if (ColumnHasText(col, name)) {
            prompt = QLatin1Char('(') + name + QLatin1Char(' ') + Msg("AlreadyExists")
                     + QStringLiteral(")\r") + inputNewName;
            continue;
        }
        hoz_Grid->SetCell(col, row, name);
        if (HozCellState(col, row) != hsNew)
            SetHozState(col, row, hsRenamed);
        ChangedHozCol = col;
        SetHozCommitEnabled(true);
        return;
    }
}

void THozFrm::OnClickCommitHoz()
{
    const int col = ChangedHozCol;
    if (col < 1 || col > 3)
        return;
    hoz_Grid->EndEdit();
    QList<THozEntry> entries;
    for (int r = 1; r <= hoz_Grid->Rows(); ++r)
        if (!hoz_Grid->Cell(col, r).isEmpty()) {
            const QString id = hoz_Grid->Cell(col + 3, r);
            entries.append({HozCellState(col, r), hoz_Grid->Cell(col, r), id, r,
                            col < 3 ? loadedVersions_[col - 1].value(id) : QString()});
        }
    const int duplicate = FindDuplicateHozEntry(entries, col);
    if (duplicate >= 0) {
        static const char *const kColumnKeys[] = {"ColumnCeh", "ColumnTeplics", "ColumnCultures"};
        const QString name = entries[duplicate].Name;
        ShowInfo(col == 3 ? Msg("Culture") + QStringLiteral(" '") + name + QStringLiteral("' ")
                                + Msg("AlreadyExists")
                          : Msg("Column") + QLatin1Char(' ') + Msg(kColumnKeys[col - 1])
                                + QStringLiteral(": '") + name + QStringLiteral("' ")
                                + Msg("AlreadyExists"));
        return;
    }
    QString parentKey;
    if (col == 2)
        parentKey = hoz_Grid->Cell(4, SelectedHozRow(1));
    else if (col == 3)
        parentKey = hoz_Grid->Cell(5, SelectedHozRow(2));
    q->SQL.clear();
    q->Params.clear();
    // One transaction: every change of the column is stored, or none is and all stay pending.
    const THozEntry *current = nullptr;
    try {
        q->Transaction.StartTransaction();
        for (const THozEntry &entry : std::as_const(entries)) {
            if (entry.State == hsUnchanged)
                continue;
            current = &entry;
            BuildHozStatement(*q, entry.State, col, entry, parentKey);
            ExecInTransaction(*q);
        }
        current = nullptr;
        q->Transaction.Commit();
    } catch (const AppError &error) {
        q->Transaction.Rollback();
        q->SQL.clear();
        q->Params.clear();
        MessageFrm->ShowMsg(CommitFailedText(current ? current->Name : QString(),
                                              current ? current->Row : 0, GetErrorText(error)),
                            MesErr, msgOk);
        return;
    }
    ReloadHozGrid();
    HozCommitted = true;
}

// ---- culture list -----------------------------------------------------------------------------

void THozFrm::FillCultureList()
{
    cult_Grid->CancelEdit();
    const TDataSet &cultures = MainFrm->ds_culture;
    cult_Grid->SetRows(0);
    cult_Grid->SetRows(cultures.RecordCount());
    for (int a = 1; a <= cultures.RecordCount(); ++a) {
        cult_Grid->SetCell(1, a, cultures.Value(a - 1, 0));
        cult_Grid->SetCell(2, a, cultures.Value(a - 1, 1));
    }
    // "Удалить" acts on the current row: there is one whenever there is a row.
    if (cultures.RecordCount() > 0)
        cult_Grid->SetCurrentCell(1, 1);
}

int THozFrm::CultureVisibleRows() const
{
    int visible = 0;
    for (int r = 1; r <= cult_Grid->Rows(); ++r)
        visible += cult_Grid->RowVisible(r) ? 1 : 0;
    return visible;
}

void THozFrm::UpdateCultureButtons()
{
    bool pending = false;
    for (int r = 1; r <= cult_Grid->Rows(); ++r)
        pending = pending || !cult_Grid->RowVisible(r) || cult_Grid->CellTag(1, r) == hsNew;
    cult_del->setEnabled(CultureVisibleRows() > 0);
    cult_commit->setEnabled(pending);
    cult_cancel->setEnabled(pending);
}

void THozFrm::OnAddCulture()
{
    cult_Grid->EndEdit();
    const int row = cult_Grid->Rows() + 1;
    cult_Grid->SetRows(row);
    cult_Grid->SetCellReadOnly(1, row, false);
    cult_Grid->SetCellTag(1, row, hsNew);
    cult_Grid->SetCurrentCell(1, row);
    cult_del->setEnabled(true);
    cult_commit->setEnabled(true);
    cult_cancel->setEnabled(true);
    if (isVisible())
        cult_Grid->StartEdit(1, row);
}

void THozFrm::OnDeleteCulture()
{
    cult_Grid->EndEdit();
    const int row = cult_Grid->CurrentRow();
    if (row < 1 || row > cult_Grid->Rows() || !cult_Grid->RowVisible(row))
        return;
    if (cult_Grid->CellTag(1, row) == hsNew) {
        cult_Grid->DeleteRow(row);
    } else {
        const QString question = Msg("DeleteCulture1") + QStringLiteral(" \"")
                                 + cult_Grid->Cell(1, row) + QStringLiteral("\" ")
                                 + Msg("DeleteCulture2");
        if (MessageFrm->ShowMsg(question, MesConf, msgOkCancel) != mrOk)
            return;
        cult_Grid->SetRowVisible(row, false);
    }
    // The next delete acts on a row the grower sees.
    if (const int shown = cult_Grid->ShownRowNear(row))
        cult_Grid->SetCurrentCell(1, shown);
    UpdateCultureButtons();
}

void THozFrm::CellICultGridChanged(int col, int row)
{
    // The grid keeps no row-changed marker of its own. A new name keeps no blanks around it: the
    // grower cannot see them, and the database would not tell a trailing one apart.
    if (col == 1)
        cult_Grid->SetCell(1, row, cult_Grid->Cell(1, row).trimmed());
}

void THozFrm::OnCommitCulture()
{
    cult_Grid->EndEdit();
    const TDataSet &cultures = MainFrm->ds_culture;
    QStringList stored;
    for (int r = 0; r < cultures.RecordCount(); ++r)
        stored << cultures.Value(r, 0);
    QList<TCultureRow> rows;
    for (int r = 1; r <= cult_Grid->Rows(); ++r)
        rows.append({cult_Grid->Cell(1, r), cult_Grid->CellTag(1, r) == hsNew, !cult_Grid->RowVisible(r)});
    const QString refused = CheckCultureList(rows, stored);
    if (!refused.isEmpty()) {
        ShowInfo(refused);
        return;
    }
    q->SQL.clear();
    q->Params.clear();
    int failedRow = 0;
    QString failedName;
    // One transaction: the whole list is stored, or nothing and the list stays as it is.
    try {
        q->Transaction.StartTransaction();
        int visible = 0;
        for (int r = 1; r <= cult_Grid->Rows(); ++r) {
            failedName = cult_Grid->Cell(1, r);
            failedRow = cult_Grid->RowVisible(r) ? ++visible : visible + 1;
            if (!cult_Grid->RowVisible(r))
                Sql::DeleteCulture(*q, cult_Grid->Cell(2, r));
            else if (cult_Grid->CellTag(1, r) == hsNew)
                Sql::InsertCulture(*q, failedName);
            else
                continue;
            ExecInTransaction(*q);
        }
        failedName.clear();
        failedRow = 0;
        q->Transaction.Commit();
    } catch (const AppError &error) {
        q->Transaction.Rollback();
        q->SQL.clear();
        q->Params.clear();
        MessageFrm->ShowMsg(CommitFailedText(failedName, failedRow, GetErrorText(error)), MesErr,
                            msgOk);
        return;
    }
    MainFrm->ds_culture.Close();
    MainFrm->ds_culture.Open();
    FillCultureList();
    cult_del->setEnabled(cult_Grid->Rows() > 0);
    cult_commit->setEnabled(false);
    cult_cancel->setEnabled(false);
    CultureCommitted = true;
}

void THozFrm::OnCancelCulture()
{
    FillCultureList();
    cult_del->setEnabled(cult_Grid->Rows() > 0);
    cult_commit->setEnabled(false);
    cult_cancel->setEnabled(false);
}

// ---- fertilizer set ---------------------------------------------------------------------------

QString THozFrm::BakCodeToText(const QString &code) { return Fert::BakCodeToText(code); }
QString THozFrm::BakTextToCode(const QString &text) { return Fert::BakTextToCode(text); }
QString THozFrm::EdinCodeToText(const QString &code) { return Fert::EdinCodeToText(code); }
QString THozFrm::EdinTextToCode(const QString &text) { return Fert::EdinTextToCode(text); }

QStringList THozFrm::FertRow(int row) const
{
    QStringList cells{QString()};
    for (int c = 1; c <= Fert::kColumns; ++c)
        cells << fert_Grid->Cell(c, row);
    return cells;
}

int THozFrm::FertTag(int row) const
{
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
    Sql::SelectFertEditRows(*ds);
    ds->Open();
    fert_Grid->SetRows(0);
    fert_Grid->SetRows(ds->RecordCount());
    fertVersions_.clear();
    for (int k = 1; k <= ds->RecordCount(); ++k) {
        QStringList row{QString()};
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
        fertVersions_.insert(ds->Value(k - 1, 0), ds->Value(k - 1, ds->FieldCount() - 1));
    }
    ds->Close();
    // "Удалить" acts on the current row: there is one whenever there is a row.
    if (fert_Grid->Rows() > 0)
        fert_Grid->SetCurrentCell(colName, 1);
}

void THozFrm::ShowFertPage(int Page)
{
    using namespace Fert;
    QToolButton *pages[] = {fert_page1, fert_page2, fert_page3};
    for (int i = 0; i < 3; ++i) {
        QFont font = pages[i]->font();
        font.setUnderline(i + 1 == Page);
        pages[i]->setFont(font);
    }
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
}

void THozFrm::fert_GridStartCellEdit(int col, int row)
{
    EditStartText = fert_Grid->Cell(col, row);
    EditStartCommitEnabled = fert_Commit->isEnabled();
}

void THozFrm::fert_GridCellEdit(int, int)
{
    if (Fert::SameValue(fert_Grid->EditText(), EditStartText))
        SetFertCommitEnabled(EditStartCommitEnabled);
    else
        SetFertCommitEnabled(true);
}

void THozFrm::fert_GridEndCellEdit(int col, int row)
{
    const QString typed = fert_Grid->Cell(col, row);
    const QString cleaned = Fert::CleanCell(col, typed);
    if (cleaned != typed)
        fert_Grid->SetCell(col, row, cleaned);
    fert_Grid->SetRowBarMark(row, QString());
    if (Fert::SameValue(cleaned, EditStartText)) {
        SetFertCommitEnabled(EditStartCommitEnabled);
        return;
    }
    SetFertCommitEnabled(true);
    if (FertTag(row) != Fert::tagNew) {
        fert_Grid->SetCell(Fert::colTag, row, QString::number(Fert::tagChanged));
        fert_Grid->SetCellTag(col, row, 1);
    }
}

void THozFrm::fert_GridComboInit(int col, int, TsComboList &list)
{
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
    fert_Grid->SetCell(colBak, row, Fert::AutoText());
    fert_Grid->SetCell(colEdin, row, Fert::PercentText());
    fert_Grid->SetCell(Fert::colTag, row, QString::number(Fert::tagNew));
    fert_Grid->SetCurrentCell(colName, row);
    fert_Grid->scrollToBottom();
    fert_Del->setEnabled(true);
    SetFertCommitEnabled(true);
}

void THozFrm::UpdateFertButtons()
{
    bool visible = false, pending = false;
    for (int r = 1; r <= fert_Grid->Rows(); ++r) {
        visible = visible || fert_Grid->RowVisible(r);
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
    LoadFertGrid();
    fert_Del->setEnabled(fert_Grid->Rows() > 0);
    SetFertCommitEnabled(false);
}

bool THozFrm::ValidateFertGrid()
{
    for (int r = 1; r <= fert_Grid->Rows(); ++r) {
        if (!fert_Grid->RowVisible(r) || FertTag(r) == Fert::tagStored)
            continue;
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
    q->SQL.clear();
    q->Params.clear();
    // One transaction: every pending row is stored, or none is and the grid stays as it is.
    int failedRow = 0;
    try {
        q->Transaction.StartTransaction();
        for (int r = 1; r <= fert_Grid->Rows(); ++r) {
            const QStringList row = FertRow(r);
            failedRow = r;
            switch (FertTag(r)) {
            case tagNew:
                Sql::InsertFert(*q, row[colName], row[colInfo], InsertValues(row));
                break;
            case tagDeleted:
                Sql::DeleteFert(*q, row[colId], fertVersions_.value(row[colId]));
                break;
            case tagChanged: {
                QVector<int> marks(kColumns + 1, 0);
                for (int c = colName; c <= colLastMicro; ++c)
                    marks[c] = fert_Grid->CellTag(c, r);
                const Sql::TChanges changes = UpdateChanges(row, marks);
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
        failedRow = 0;
        q->Transaction.Commit();
    } catch (const AppError &error) {
        q->Transaction.Rollback();
        q->SQL.clear();
        q->Params.clear();
        MessageFrm->ShowMsg(CommitFailedText(failedRow ? fert_Grid->Cell(colName, failedRow)
                                                        : QString(),
                                              failedRow, GetErrorText(error)),
                            MesErr, msgOk);
        return;
    }
    LoadFertGrid();
    fert_Del->setEnabled(fert_Grid->Rows() > 0);
    SetFertCommitEnabled(false);
    FertCommitted = true;
}

void THozFrm::ButHelpClick()
{
    // The guide lies 10 pixels inside every edge of this window (its frame is this window's
    // kind of frame), its text centred against its outer size.
    const QSize frame = frameGeometry().size() - geometry().size();
    HintFrm->setGeometry(geometry().adjusted(10, 10, -10, -10));
    const int width = HintFrm->width() + frame.width();
    const int height = HintFrm->height() + frame.height();
    QLabel *text = HintFrm->HintText;
    text->resize(text->width(), text->heightForWidth(text->width()));
    text->move((width - text->width()) / 2, (height - text->height()) / 2);
    Modal::Exec(*HintFrm);
}
