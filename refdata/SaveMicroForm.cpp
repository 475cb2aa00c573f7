/*
 * Builds the dialog that names a level of micro elements and its culture before it is stored. Its
 * layout and flow match the macro-level dialog: name line, culture list, value grid and buttons
 * are placed at design coordinates. Edited cells refuse zero. Saving runs SaveLevelCheck, trims
 * the name, calls Store if one is set, and closes with mrOk only when every step passes.
 */
#include "refdata/SaveMicroForm.h"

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

TSaveMicroFrm *SaveMicroFrm = nullptr;

namespace {
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kTeal(0x00, 0x80, 0x80);
[[maybe_unused]] const unsigned int kHeadingColor = 6422724; // red C4, green 00, blue 62
} // namespace

TSaveMicroFrm::TSaveMicroFrm() : TDialogForm(QStringLiteral("SaveMicroFrm"))
{
    setWindowTitle(QStringLiteral("Сохранение уровня микроэлем-ов"));
    setFixedSize(273, 184);

    M_Label1 = MakeSaveLabel(this, "M_Label1", "Название :", 17, 12);
    M_Label2 = MakeSaveLabel(this, "M_Label2", "Культура :", 17, 38);
    M_Name = new QLineEdit(this);
    M_Name->setObjectName(QStringLiteral("M_Name"));
    M_Name->setGeometry(104, 9, 154, 21);
    M_Combo = new QComboBox(this);
    M_Combo->setObjectName(QStringLiteral("M_Combo"));
    M_Combo->setGeometry(104, 35, 129, 24);
    QFont comboFont(QStringLiteral("Arial"));
    comboFont.setPixelSize(13);
    M_Combo->setFont(comboFont);
    M_Grid = new TsGrid(this);
    M_Grid->setObjectName(QStringLiteral("M_Grid"));
    // The values are micro elements kFirstMicro to kElementCount in 80-pixel columns. No
    // firstColor is passed, so every heading is teal, and the names in row 2 are teal as well.
    // Unlike the macro level, no cell is read-only.
    SetUpValueGrid(M_Grid, kFirstMicro, kElementCount, 80, kTeal, kTeal);
    M_Grid->setGeometry(16, 61, 244, 83);
    M_Grid->OnEndCellEdit = [this](int col, int row, bool &) { OnEndCellEdit(col, row); };
    M_Save = MakeSaveButton(this, "M_Save", "&Сохранить", ":/pictures/ok.svg", 24, 150);
    M_Cancel = MakeSaveButton(this, "M_Cancel", "&Отмена", ":/pictures/cancel.svg", 144, 150);
    connect(M_Save, &QPushButton::clicked, this, ReportedCommand([this] { M_SaveClick(); }));
    connect(M_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    FormCreate();
}

QWidget *TSaveMicroFrm::OpeningFocus()
{
    return M_Name;
}

void TSaveMicroFrm::FitToTexts()
{
    // Captions stay at the left edge, the fields start at 104 at least, and the culture list is
    // widened to fit a culture's name.
    FitSaveDialog(*this, 273, {{M_Label1, M_Label2}, {M_Name, M_Combo}, 104, false}, M_Combo, M_Grid, M_Save, M_Cancel);
}

void TSaveMicroFrm::OnEndCellEdit(int col, int row)
{
    // Zero is not allowed in a micro value cell.
    ApplySaveNumberRule(M_Grid, col, row, false);
}

void TSaveMicroFrm::M_SaveClick()
{
    // An open cell edit is closed first, so the checks and Store see the value that was typed.
    M_Grid->EndEdit();
    const QString refused = SaveLevelCheck(M_Name->text(), M_Combo->currentText());
    // A non-empty text is a refusal. It is shown, and the dialog stays open with what was typed.
    if (!refused.isEmpty()) {
        MessageFrm->ShowMsg(refused, MesInfo, msgOk);
        return;
    }
    // The name is stored without the blanks around it, which the database would not tell apart.
    M_Name->setText(M_Name->text().trimmed());
    // A Store that returns false keeps the dialog open; with no Store set, OK closes after the
    // checks.
    if (Store && !Store())
        return;
    done(mrOk);
}
