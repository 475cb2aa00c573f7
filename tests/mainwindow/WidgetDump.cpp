// Not a test: a check that a change meant to leave the windows as they were did so.
//
//   WidgetDump <file> [language file]   starts the program on a fresh program folder (Russian.lng
//                                       unless named) and writes every window's widgets to <file>,
//                                       one line each: class, name, place, font, style sheet,
//                                       hint, palette, texts, pictures (as hashes), and for every
//                                       grid its headings, column widths and the look of its cells.
//   WidgetDump --compare <a.png> <b.png>  counts the pixels two screenshots differ in (exit code 1
//                                       when any do).
//
// Run it before and after the change and compare the files with diff; the platform's file
// chooser is written without its inside, which follows the folders visited. Screenshots from
// MainWindowShots, TablesShots and HozWindowShots compare with --compare (the mascot winks at
// random, so message boxes may differ there).
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextStream>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

#include "app/Startup.h"
#include "frame/Database.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "mainwindow/MainForm.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/TempProgramFolder.h"

namespace {

// Encodes the image as PNG into memory, hashes those bytes with MD5 and keeps the first ten hex
// digits. Equal pictures give equal short hashes, and the dump line stays readable.
QString Hash(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().left(10));
}

// Writes five palette roles, always in this order, as colour names joined by commas. Other roles
// are not written, so a change in them would not show up in the dump.
QString Colors(const QPalette &palette)
{
    QStringList names;
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText,
                                           QPalette::Window, QPalette::Button, QPalette::Text})
        names << palette.color(role).name();
    return names.join(QLatin1Char(','));
}

// Grid columns and rows are counted from 1 here, while the model and columnWidth count from 0,
// hence the c - 1 in those calls. The output is one line per column (heading, width, visibility,
// header foreground and font from the model, heading colour, control kind), then one line per
// cell.
void DumpGrid(QTextStream &out, const TsGrid &grid, const QString &indent)
{
    for (int c = 1; c <= grid.Cols(); ++c) {
        const QAbstractItemModel &model = *grid.model();
        const QVariant color = model.headerData(c - 1, Qt::Horizontal, Qt::ForegroundRole);
        const QVariant font = model.headerData(c - 1, Qt::Horizontal, Qt::FontRole);
        out << indent
            << QStringLiteral("col %1 [%2] w=%3 shown=%4 color=%5 font=%6 back=%7 kind=%8\n")
                   .arg(c)
                   .arg(grid.Heading(c))
                   .arg(grid.columnWidth(c - 1))
                   .arg(grid.ColVisible(c))
                   .arg(color.value<QBrush>().color().name(), font.value<QFont>().toString(),
                        grid.HeadingColor(c).name())
                   .arg(int(grid.ColControlType(c)));
    }
    // Only the first 30 rows are written, so rows past that are never compared. Cells run row by
    // row, but each line names the column first: "cell 2,1" is column 2 of row 1.
    for (int r = 1; r <= std::min(grid.Rows(), 30); ++r)
        for (int c = 1; c <= grid.Cols(); ++c)
            out << indent
                << QStringLiteral("cell %1,%2 [%3] back=%4 color=%5 font=%6 align=%7 ro=%8\n")
                       .arg(c)
                       .arg(r)
                       .arg(grid.Cell(c, r), grid.CellColor(c, r).name(),
                            grid.CellTextColor(c, r).name(), grid.CellFont(c, r).toString())
                       .arg(int(grid.CellAlignment(c, r)))
                       .arg(grid.CellReadOnly(c, r));
}

// Writes one line for the widget, indented two spaces per depth, then its grid details if it is a
// grid. It then recurses into each child widget at depth + 1 in the order children() gives, so
// both dumps list widgets in the same order and diff lines them up.
void Dump(QTextStream &out, const QWidget *w, int depth)
{
    QString s = QString(depth * 2, QLatin1Char(' ')) + QLatin1String(w->metaObject()->className())
                + QStringLiteral(" '") + w->objectName() + QLatin1Char('\'');
    s += QStringLiteral(" geo=%1,%2,%3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
    s += QStringLiteral(" font=") + w->font().toString();
    s += QStringLiteral(" ss=[") + w->styleSheet() + QStringLiteral("] tip=[") + w->toolTip()
         + QLatin1Char(']');
    s += QStringLiteral(" focus=%1 hidden=%2 enabled=%3 min=%4x%5 max=%6x%7 cursor=%8")
             .arg(int(w->focusPolicy()))
             .arg(w->isHidden())
             .arg(w->isEnabled())
             .arg(w->minimumWidth())
             .arg(w->minimumHeight())
             .arg(w->maximumWidth())
             .arg(w->maximumHeight())
             .arg(int(w->cursor().shape()));
    s += QStringLiteral(" palette=") + Colors(w->palette());
    // Dynamic properties are added as name=value, in the order dynamicPropertyNames returns them.
    for (const QByteArray &property : w->dynamicPropertyNames())
        s += QStringLiteral(" ") + QLatin1String(property) + QLatin1Char('=')
             + w->property(property).toString();
    // These casts are not exclusive: a push button or tool button gets this text and icon part and
    // then its own class's part below.
    if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
        s += QStringLiteral(" text=[") + b->text() + QLatin1Char(']');
        s += QStringLiteral(" icon=%1x%2").arg(b->iconSize().width()).arg(b->iconSize().height());
        // The icon is drawn at the button's icon size before hashing, so resizing the icon changes
        // the hash too.
        if (!b->icon().isNull())
            s += QLatin1Char(' ') + Hash(b->icon().pixmap(b->iconSize()).toImage());
    }
    if (auto *b = qobject_cast<const QPushButton *>(w))
        s += QStringLiteral(" flat=%1 autoDefault=%2 default=%3")
                 .arg(b->isFlat())
                 .arg(b->autoDefault())
                 .arg(b->isDefault());
    if (auto *b = qobject_cast<const QToolButton *>(w))
        s += QStringLiteral(" raise=%1 style=%2").arg(b->autoRaise()).arg(int(b->toolButtonStyle()));
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        s += QStringLiteral(" text=[") + l->text()
             + QStringLiteral("] align=%1 wrap=%2").arg(int(l->alignment())).arg(l->wordWrap());
        if (!l->pixmap().isNull())
            s += QStringLiteral(" picture=") + Hash(l->pixmap().toImage());
    }
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        s += QStringLiteral(" title=[") + g->title() + QStringLiteral("] flat=%1").arg(g->isFlat());
    if (auto *sp = qobject_cast<const QSpinBox *>(w))
        s += QStringLiteral(" range=%1..%2 step=%3 align=%4")
                 .arg(sp->minimum())
                 .arg(sp->maximum())
                 .arg(sp->singleStep())
                 .arg(int(sp->alignment()));
    out << s << '\n';
    // Grid lines are indented by depth * 2 + 4, one step deeper than the grid's child widgets at
    // (depth + 1) * 2, and they come before those children.
    if (auto *grid = qobject_cast<const TsGrid *>(w))
        DumpGrid(out, *grid, QString(depth * 2 + 4, QLatin1Char(' ')));
    // The dialog's own line is still written; only its children are skipped.
    if (qobject_cast<const QFileDialog *>(w))
        return;
    for (QObject *child : w->children())
        if (auto *cw = qobject_cast<QWidget *>(child))
            Dump(out, cw, depth + 1);
}

// Both images are converted to ARGB32 so that pixels compare as the same kind of value whatever
// format each file was read in. Returns 2 if either file cannot be read, 1 on a size mismatch or
// any differing pixel, and 0 otherwise.
int Compare(const QString &first, const QString &second)
{
    const QImage a = QImage(first).convertToFormat(QImage::Format_ARGB32);
    const QImage b = QImage(second).convertToFormat(QImage::Format_ARGB32);
    if (a.isNull() || b.isNull()) {
        std::printf("cannot read %s\n", qPrintable(a.isNull() ? first : second));
        return 2;
    }
    if (a.size() != b.size()) {
        std::printf("size %dx%d against %dx%d\n", a.width(), a.height(), b.width(), b.height());
        return 1;
    }
    // box grows to the smallest rectangle that holds every differing pixel. For example,
    // differences at 3,4 and 10,6 print as "in 3,4 8x3".
    QRect box;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++differ;
                box |= QRect(x, y, 1, 1);
            }
    if (differ)
        std::printf("%d pixels differ in %d,%d %dx%d\n", differ, box.x(), box.y(), box.width(),
                    box.height());
    return differ ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // --compare is recognised only with exactly three arguments. Any other count falls through to
    // dump mode, which treats argv[1] as the output file.
    if (argc == 4 && QByteArray(argv[1]) == "--compare")
        return Compare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc < 2) {
        std::fprintf(stderr, "usage: WidgetDump <file> [language file] | --compare <a> <b>\n");
        return 2;
    }
    // Folders the caller already set in the environment are kept; only unset or empty variables
    // get the build-time defaults.
    if (qEnvironmentVariableIsEmpty("HORTENA_PROGRAM_DIR"))
        qputenv("HORTENA_PROGRAM_DIR", QByteArray(HORTENA_BUILD_PROGRAM_DIR));
    if (qEnvironmentVariableIsEmpty("HORTENA_SOURCE_DIR"))
        qputenv("HORTENA_SOURCE_DIR", QByteArray(HORTENA_BUILD_SOURCE_DIR));
    EnsureFirebirdLockFolder();
    // The program folder lives until main returns. The language file comes from argv[2] when
    // given.
    TempProgramFolder folder;
    InstallShippedLanguages(folder.path(), argc > 2 ? QString::fromLocal8Bit(argv[2])
                                                    : QStringLiteral("Russian.lng"));
    // Forms are created first, the language is loaded into them, and only then does the main form
    // initialise. The dump is taken after all three, so it shows the windows as they are after
    // start-up.
    CreateForms();
    LoadLanguage();
    MainFrm->InitProgram();
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    // Top-level windows are sorted by object name so the order of the dump does not depend on the
    // order the list comes in. Windows without a name are skipped.
    QWidgetList windows = QApplication::topLevelWidgets();
    std::sort(windows.begin(), windows.end(),
              [](QWidget *a, QWidget *b) { return a->objectName() < b->objectName(); });
    for (QWidget *window : std::as_const(windows))
        if (!window->objectName().isEmpty())
            Dump(out, window, 0);
    // Flushed before the forms are destroyed; the file itself closes when it leaves scope.
    out.flush();
    DestroyForms();
    return 0;
}
