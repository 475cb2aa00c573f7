#pragma once
// The small box over the main window while the spreadsheet program makes the report's pages: a
// line saying so, a moving bar and Cancel. It closes by itself (result 1) when the conversion has
// ended, done or not; Cancel, Escape or its close button give 2 (cancelled), and the caller then
// stops the conversion.

#include "frame/FormBase.h"

class QLabel;
class QProgressBar;
class QPushButton;
class TPdfExport;

class TReportProgressFrm : public TDialogForm
{
    Q_OBJECT
public:
    explicit TReportProgressFrm(TPdfExport &conversion);

    QLabel *LabelProgress;
    QProgressBar *ProgressBar;
    QPushButton *ButCancel;
};
