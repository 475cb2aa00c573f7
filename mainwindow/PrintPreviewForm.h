#pragma once
// The print preview of the report: its pages one under the other, a Print button that opens the
// platform's print dialog, and Close.

#include <QPdfDocument>

#include "frame/FormBase.h"

class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

class TPrintPreviewFrm : public TDialogForm
{
    Q_OBJECT
public:
    TPrintPreviewFrm();

    // Loads the pages; false when the file holds none that can be shown.
    bool LoadFile(const QString &pdfPath);
    int PageCount() const { return document_.pageCount(); }

    // Prints every page the printer's range asks for, each page scaled to the printer's page; to
    // a PDF file the whole report goes as it is.
    // False when the printer or the file could not be written to.
    bool PrintTo(QPrinter &printer);

    // The printed document's name (the print dialog offers it as the file name); the window's
    // caption when empty.
    QString DocumentName;

    QToolButton *ButPrint;
    QToolButton *ButClose;

private:
    void ButPrintClick();

    QPdfDocument document_;
    QString file_;
    QScrollArea *scroll_;
    QWidget *pages_;
    QVBoxLayout *pagesLayout_;
};
