/*
 * Builds the progress box for one PDF conversion: a label, a busy bar and a default Cancel button.
 * Cancel rejects the box and the conversion's Finished signal closes it with mrOk. Whichever comes
 * first decides what Modal::Exec returns.
 */
#include "mainwindow/ReportProgressForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/Langs.h"
#include "mainwindow/PdfExport.h"

TReportProgressFrm::TReportProgressFrm(TPdfExport &conversion)
    : TDialogForm(QStringLiteral("ReportProgressFrm"))
{
    // Made for each report, so its texts are looked up each time rather than translated once.
    setWindowTitle(GetDynText(QStringLiteral("ReportProgressCaption")));
    LabelProgress = new QLabel(GetDynText(QStringLiteral("ReportProgressLabel")), this);
    LabelProgress->setObjectName(QStringLiteral("LabelProgress"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 0); // how long the spreadsheet program takes is not known
    ProgressBar->setTextVisible(false);
    ButCancel = new QPushButton(GetDynText(QStringLiteral("ReportProgressCancel")), this);
    ButCancel->setObjectName(QStringLiteral("ButCancel"));
    ButCancel->setDefault(true);
    connect(ButCancel, &QPushButton::clicked, this, &TReportProgressFrm::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelProgress);
    layout->addWidget(ProgressBar);
    layout->addLayout(buttons);
    setMinimumWidth(320);
    adjustSize();
    CenterOnMainForm(*this);

    // Connected last and with the box as context, so the connection ends with the box and a
    // Finished after it is destroyed reaches nothing.
    connect(&conversion, &TPdfExport::Finished, this, [this] { done(mrOk); });
}
