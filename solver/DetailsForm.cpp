#include "solver/DetailsForm.h"

#include <QLabel>

#include "frame/Grid.h"

TDetailsFrm *DetailsFrm = nullptr;

TDetailsFrm::TDetailsFrm() : TDialogForm(QStringLiteral("DetailsFrm"))
{
    Details_Grid = new TsGrid(this);
    Details_Grid->setObjectName(QStringLiteral("Details_Grid"));
    Details_Grid->SetCols(11);
    LabelCelFunc = new QLabel(QStringLiteral("~"), this);
    LabelCelFunc->setObjectName(QStringLiteral("LabelCelFunc"));
    LabelPrice = new QLabel(this);
    LabelPrice->setObjectName(QStringLiteral("LabelPrice"));
    LabelEC = new QLabel(QStringLiteral("~"), this);
    LabelEC->setObjectName(QStringLiteral("LabelEC"));
}
