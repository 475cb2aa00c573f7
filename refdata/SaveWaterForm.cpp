/*
 * Builds the dialog that names a water analysis before it is stored. It shows the analysis date
 * read-only and takes a name, the water's EC and the macro values. Edited cells may hold zero.
 * Saving closes any open edit, checks the name and EC, trims the name, calls Store if one is set,
 * and closes with mrOk only when every step passes.
 */
#include "refdata/SaveWaterForm.h"

#include <QDateEdit>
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

TSaveWaterFrm *SaveWaterFrm = nullptr;

namespace {
const QColor kNavy(0x00, 0x00, 0x80);
const unsigned int kHeadingColor = 6422724; // red C4, green 00, blue 62
} // namespace

TSaveWaterFrm::TSaveWaterFrm() : TDialogForm(QStringLiteral("SaveWaterFrm"))
{
    setWindowTitle(QStringLiteral("Сохранение анализа воды"));
    setFixedSize(274, 211);

    W_Label1 = MakeSaveLabel(this, "W_Label1", "Дата анализа : ", 17, 10);
    // The differing x positions are only the design; FitToTexts sets captionsEndTogether, which
    // moves every caption to end just before the fields.
    W_Label2 = MakeSaveLabel(this, "W_Label2", "Название :", 48, 34);
    W_Label3 = MakeSaveLabel(this, "W_Label3", "EC воды :", 51, 58);
    W_Date = new QDateEdit(this);
    W_Date->setObjectName(QStringLiteral("W_Date"));
    W_Date->setGeometry(123, 9, 137, 21);
    W_Date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    W_Date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The date is shown only: with no buttons and no focus, it cannot be changed, and Tab passes
    // over it.
    W_Date->setReadOnly(true);
    W_Date->setButtonSymbols(QAbstractSpinBox::NoButtons);
    W_Date->setFocusPolicy(Qt::NoFocus);
    W_Name = new QLineEdit(this);
    W_Name->setObjectName(QStringLiteral("W_Name"));
    W_Name->setGeometry(123, 33, 135, 21);
    W_EC = new QLineEdit(this);
    W_EC->setObjectName(QStringLiteral("W_EC"));
    W_EC->setGeometry(123, 57, 135, 21);
    W_Grid = new TsGrid(this);
    W_Grid->setObjectName(QStringLiteral("W_Grid"));
    // This uses the same macro layout and colours as the level dialog, but the first value cell
    // stays editable here.
    SetUpValueGrid(W_Grid, 1, kMacroCount, 60, ColorFromWin(kHeadingColor), kNavy, Qt::black);
    W_Grid->setGeometry(16, 88, 243, 83);
    W_Grid->OnEndCellEdit = [this](int col, int row, bool &) { OnEndCellEdit(col, row); };
    W_Save = MakeSaveButton(this, "W_Save", "&Сохранить", ":/pictures/ok.svg", 28, 177);
    W_Cancel = MakeSaveButton(this, "W_Cancel", "&Отмена", ":/pictures/cancel.svg", 148, 177);
    connect(W_Save, &QPushButton::clicked, this, ReportedCommand([this] { W_SaveClick(); }));
    connect(W_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    FormCreate();
}

QWidget *TSaveWaterFrm::OpeningFocus()
{
    return W_Name;
}

void TSaveWaterFrm::FitToTexts()
{
    // There is no culture list, so nullptr is passed and no combo is widened.
    FitSaveDialog(*this, 274, {{W_Label1, W_Label2, W_Label3}, {W_Date, W_Name, W_EC}, 123, true}, nullptr, W_Grid, W_Save, W_Cancel);
}

void TSaveWaterFrm::OnEndCellEdit(int col, int row)
{
    // Zero is allowed in a water value cell, unlike in the level dialogs.
    ApplySaveNumberRule(W_Grid, col, row, true);
}

void TSaveWaterFrm::W_SaveClick()
{
    W_Grid->EndEdit();
    // The EC goes through SaveWaterCheck as a local copy. It is written back to the field whatever
    // the result, so any change the check made shows even when saving is refused.
    QString ec = W_EC->text();
    const QString refused = SaveWaterCheck(W_Name->text(), ec);
    W_EC->setText(ec);
    if (!refused.isEmpty()) {
        MessageFrm->ShowMsg(refused, MesInfo, msgOk);
        return;
    }
    // The name is stored without the blanks around it, which the database would not tell apart.
    W_Name->setText(W_Name->text().trimmed());
    // A Store that returns false keeps the dialog open; with no Store set, OK closes after the
    // checks.
    if (Store && !Store())
        return;
    done(mrOk);
}
