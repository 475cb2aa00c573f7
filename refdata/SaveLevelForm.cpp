/*
 * Builds the dialog that names a macro-element level and its culture before it is stored. The
 * constructor places the name line, culture list, value grid and buttons at design coordinates. It
 * wires the grid's end of edit to the number rule that refuses zero. Saving runs the check, trims
 * the name, calls Store if one is set, and closes with mrOk only when every step passes.
 */
#include "refdata/SaveLevelForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "frame/Elements.h"
#include "frame/ErrorReport.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "refdata/SaveFormParts.h"
#include "refdata/TablesLogic.h"

TSaveLevelFrm *SaveLevelFrm = nullptr;

namespace {
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kTeal(0x00, 0x80, 0x80);
[[maybe_unused]] const unsigned int kHeadingColor = 6422724; // red C4, green 00, blue 62
} // namespace

TSaveLevelFrm::TSaveLevelFrm() : TDialogForm(QStringLiteral("SaveLevelFrm"))
{
    setWindowTitle(QStringLiteral("Сохранение уровня элементов"));
    // This is the design size; FitToTexts may widen it and keeps the height.
    setFixedSize(273, 184);

    L_Label1 = MakeSaveLabel(this, "L_Label1", "Название :", 17, 12);
    L_Label2 = MakeSaveLabel(this, "L_Label2", "Культура :", 17, 38);
    L_Name = new QLineEdit(this);
    L_Name->setObjectName(QStringLiteral("L_Name"));
    L_Name->setGeometry(104, 9, 154, 21);
    L_Combo = new QComboBox(this);
    L_Combo->setObjectName(QStringLiteral("L_Combo"));
    L_Combo->setGeometry(104, 35, 129, 24);
    QFont comboFont(QStringLiteral("Arial"));
    comboFont.setPixelSize(13);
    L_Combo->setFont(comboFont);
    L_Grid = new TsGrid(this);
    L_Grid->setObjectName(QStringLiteral("L_Grid"));
    // The values are macro elements 1 to kMacroCount in 60-pixel columns. Headings use
    // kHeadingColor's colour, except column 1, which is black; the names in row 2 are navy.
    SetUpValueGrid(L_Grid, 1, kMacroCount, 60, ColorFromWin(kHeadingColor), kNavy, Qt::black);
    L_Grid->SetCellReadOnly(1, 1, true); // HCO3 of a target level is not set by hand
    L_Grid->setGeometry(16, 61, 243, 83);
    // The grid's handler also passes a bool, which this dialog ignores.
    L_Grid->OnEndCellEdit = [this](int col, int row, bool &) { OnEndCellEdit(col, row); };
    L_Save = MakeSaveButton(this, "L_Save", "&Сохранить", ":/pictures/ok.svg", 24, 150);
    L_Cancel = MakeSaveButton(this, "L_Cancel", "&Отмена", ":/pictures/cancel.svg", 144, 150);
    connect(L_Save, &QPushButton::clicked, this, ReportedCommand([this] { L_SaveClick(); }));
    connect(L_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    FormCreate();
}

QWidget *TSaveLevelFrm::OpeningFocus()
{
    return L_Name;
}

void TSaveLevelFrm::FitToTexts()
{
    // Captions stay at the left edge, the fields start at 104 at least, and the culture list is
    // widened to fit a culture's name.
    FitSaveDialog(*this, 273, {{L_Label1, L_Label2}, {L_Name, L_Combo}, 104, false}, L_Combo, L_Grid, L_Save, L_Cancel);
}

void TSaveLevelFrm::OnEndCellEdit(int col, int row)
{
    ApplySaveNumberRule(L_Grid, col, row, false);
}

void TSaveLevelFrm::L_SaveClick()
{
    // An open cell edit is closed first, so the checks and Store see the value that was typed.
    L_Grid->EndEdit();
    const QString refused = SaveLevelCheck(L_Name->text(), L_Combo->currentText());
    // A non-empty text from SaveLevelCheck is a refusal. It is shown, and the dialog stays open
    // with what was typed.
    if (!refused.isEmpty()) {
        MessageFrm->ShowMsg(refused, MesInfo, msgOk);
        return;
    }
    // The name is stored without the blanks around it, which the database would not tell apart.
    L_Name->setText(L_Name->text().trimmed());
    // A Store that returns false keeps the dialog open; with no Store set, the checks alone
    // decide.
    if (Store && !Store())
        return;
    done(mrOk);
}
