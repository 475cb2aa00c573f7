#include "mainwindow/PrintPreviewForm.h"

#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/DesignWidgets.h"
#include "frame/ErrorReport.h"
#include "frame/Fonts.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "mainwindow/Report.h"

namespace {

// The pages on screen: 96 dots per inch, as the page is printed at 100 %.
constexpr double kScreenDpi = 96.0;

TLook ButtonLook()
{
    return TLook()
        .FramedCaption()
        .MinimumSize(QSize(124, 27))
        .Font(PixelFont(QStringLiteral("Arial"), 13, true, true));
}

} // namespace

TPrintPreviewFrm::TPrintPreviewFrm() : TDialogForm(QStringLiteral("PrintPreviewFrm"))
{
    // Made for each report, so its texts are looked up each time rather than translated once.
    setWindowTitle(GetDynText(QStringLiteral("PreviewCaption")));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    ButPrint = DesignSpeedButton(this, "ButPrint", GetDynText(QStringLiteral("PreviewPrint")),
                                 GetDynText(QStringLiteral("PreviewPrintHint")), QString(), QRect(),
                                 ButtonLook());
    ButClose = DesignSpeedButton(this, "ButClose", GetDynText(QStringLiteral("PreviewClose")),
                                 GetDynText(QStringLiteral("PreviewCloseHint")), QString(), QRect(),
                                 ButtonLook());
    connect(ButPrint, &QToolButton::clicked, this, ReportedCommand([this] { ButPrintClick(); }));
    connect(ButClose, &QToolButton::clicked, this, &TPrintPreviewFrm::reject);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("PreviewPages"));
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter);
    pages_ = new QWidget;
    pagesLayout_ = new QVBoxLayout(pages_);
    pagesLayout_->setSpacing(16);
    pagesLayout_->setContentsMargins(16, 16, 16, 16);
    scroll_->setWidget(pages_);
    scroll_->setWidgetResizable(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButPrint);
    buttons->addStretch();
    buttons->addWidget(ButClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(scroll_, 1);
}

bool TPrintPreviewFrm::LoadFile(const QString &pdfPath)
{
    if (document_.load(pdfPath) != QPdfDocument::Error::None || document_.pageCount() < 1)
        return false;
    file_ = pdfPath;
    int width = 0;
    for (int page = 0; page < document_.pageCount(); ++page) {
        const QSizeF points = document_.pagePointSize(page);
        const QSize size = (points * kScreenDpi / 72.0).toSize();
        const qreal ratio = devicePixelRatioF();
        const QImage drawn = document_.render(page, size * ratio);
        if (drawn.isNull())
            return false;
        // The pages are drawn on nothing; paper is white.
        QImage image(drawn.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter(&image).drawImage(0, 0, drawn);
        image.setDevicePixelRatio(ratio);
        auto *label = new QLabel(pages_);
        label->setObjectName(QStringLiteral("Page%1").arg(page + 1));
        label->setPixmap(QPixmap::fromImage(image));
        label->setFixedSize(size);
        label->setFrameShape(QFrame::Box);
        pagesLayout_->addWidget(label, 0, Qt::AlignHCenter);
        width = qMax(width, size.width());
    }
    pages_->adjustSize();
    // Wide enough for a whole page, as tall as the screen allows.
    const QRect screen = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->availableGeometry()
        : QRect(0, 0, 1280, 1024);
    resize(qMin(width + 80, screen.width()), qMin(screen.height() - 60, 1000));
    return true;
}

bool TPrintPreviewFrm::PrintTo(QPrinter &printer)
{
    // Printed to a PDF file, every page: the report's own file, text and lines as they are.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && printer.printRange() != QPrinter::PageRange) {
        QFile::remove(printer.outputFileName());
        if (QFile::copy(file_, printer.outputFileName()))
            return true;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    int first = 1;
    int last = document_.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = qMax(1, printer.fromPage());
        last = qMin(last, printer.toPage());
    }
    // Pages go to the printer as pictures of at most 300 dots per inch: sharp on paper, and a
    // fraction of the memory a picture at a high printer resolution would take.
    const QRect target = painter.viewport();
    const int dpi = qMin(printer.resolution(), 300);
    for (int page = first; page <= last; ++page) {
        if (page != first)
            printer.newPage();
        const QSizeF points = document_.pagePointSize(page - 1);
        QSize place = points.toSize();
        place.scale(target.size(), Qt::KeepAspectRatio);
        const QImage image = document_.render(page - 1, (points * dpi / 72.0).toSize());
        painter.drawImage(QRect(target.topLeft(), place), image);
    }
    return painter.end();
}

void TPrintPreviewFrm::ButPrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    // Characters a file name cannot hold are left out of the name offered.
    QString name = DocumentName.isEmpty() ? windowTitle() : DocumentName;
    name.remove(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")));
    printer.setDocName(name.trimmed());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, document_.pageCount());
    // A printer that refuses the job, or a file that cannot be written, is told: the grower must
    // not walk away believing the report is on paper.
    if (Modal::Exec(dialog) == QDialog::Accepted && !PrintTo(printer))
        MessageFrm->ShowMsg(GetMessageText(QStringLiteral("PrintFailed")), MesErr, msgOk);
}

bool ShowPrintPreview(const QString &pdfPath, const QString &documentName)
{
    TPrintPreviewFrm window;
    window.DocumentName = documentName;
    if (!window.LoadFile(pdfPath))
        return false;
    Modal::Exec(window);
    return true;
}
