#pragma once
// The archive of calculations on the database side: saving the shown calculation, the list of
// saved ones, decoding one for the main window, deleting one. Widget-free; the main window and
// the archive window put it on screen.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "frame/Statements.h"
#include "mainwindow/ArchCodecs.h"
#include "mainwindow/ShownCalc.h"

class TDataSet;
class TQuery;

// How the archive window was opened, and the refill after a delete that keeps the row position.
extern const QString kListModeLoad;        // "load"
extern const QString kListModeArch;        // "arch"
extern const QString kListModeArchRefresh; // "arch_refresh"

// The columns of a saved calculation (counted from 0), as the archive window's columns stand.
// The list holds the first kArchListColumnCount of them; a whole row is read when it is loaded,
// with the keys of its department, greenhouse and culture after the window's columns.
enum TArchColumn {
    acId, acName, acCeh, acTeplic, acCulture, acDate, acSlevel, acSwater, acSmicro, acEc,
    acPrice, acBakA, acBakB, acBak, acRazb, acMistake, acKislotaProc, acKislotaKol, acPh,
    kArchColumnCount,
    acCehKey = kArchColumnCount, acTeplicKey, acCultureKey,
    kArchRecordCount
};
constexpr int kArchListColumnCount = acDate + 1;

// The stock-tank volume and the dilution as the results caption shows them: the volume is the
// word after the first blank that follows the first "(", the dilution what stands between the
// first "1:" and the first ") ". Where that is no whole number, the setting (paramBak,
// paramRazb) is taken.
QString CaptionBak(const QString &caption, int paramBak);
QString CaptionRazb(const QString &caption, int paramRazb);

// The row to save for the shown calculation and the keys of its department, greenhouse and
// culture. A result label that shows no number (the error label's "~") is stored as null.
Sql::TArchRecord PackCalc(const TShownCalc &calc, const QString &cehKey,
                          const QString &teplicKey, const QString &cultureKey, int paramBak,
                          int paramRazb);

// A saved row decoded for the main window.
struct TLoadedCalc {
    QString name, ceh, teplic, culture, date;
    // The keys it was saved under: a department, greenhouse or culture of the same name is
    // another one.
    QString cehKey, teplicKey, cultureKey;
    QList<TCellGroup> targets;  // gb2_Grid1 row 1
    QList<TCellGroup> water;    // gb2_Grid1 row 2
    QList<TCellGroup> micro;    // gb2_Grid3 row 1
    bool hasWaterEc = false;    // the water list carried the EC group
    QString waterEc;
    QString mistake, ec, price; // "~" where the row holds no number
    QString ec1;                // ec minus the water EC, unrounded; "~" when ec is no number
    QString acidName, acidAmount, ph;
    QList<TTankRow> tankA, tankB;
    QString resultsCaption;
};
// `row` holds the kArchRecordCount texts of a saved row (TArchive::Record).
TLoadedCalc DecodeArchRow(const QStringList &row);

// Where the database puts the names the archive list is sorted by: its order of the calculations'
// names, and its ranks of department, greenhouse and culture names. With them a list is put into
// any of its orders exactly as the database's "order by" would put it, without the database
// sorting the archive.
struct TArchRanks {
    QHash<int, int> names; // key -> place of the calculation's name among all names
    QHash<QString, int> ceh, teplic, culture; // name -> rank; names the database holds equal
                                              // share one
};

// The order in which the database lists `rows` (kArchListColumnCount texts each) in `order` (one
// of Sql::ArchOrders()), as positions from 0 into `rows`: by the ranks of the names, and by date
// with no date first. Empty when a row is not ranked (saved or renamed since the ranks were read)
// or the order is none of those.
QList<int> ArchListOrder(const QList<QStringList> &rows, const QString &order,
                         const TArchRanks &ranks);

// The row (from 1) to make current after a list fill: the first, or with "arch_refresh" the
// row current before (0 for none), kept within the new row count.
int ArchListCurrentRow(const QString &mode, int currentRow, int rowCount);

// The field of the main window that the grower must fill or mend before the calculation can be
// saved.
enum class TCalcField { None, Ceh, Teplic, Culture, Name };

// What stands in the way of saving the shown calculation, else the row to save.
struct TArchSaveCheck {
    QString stopText;          // the message that stops the save; empty when it may go on
    bool stopIsError = false;  // it tells of an item gone, else of one not chosen or no name
    TCalcField stopField = TCalcField::None; // the field the message asks for, if any
    Sql::TArchRecord record;   // the row to save, when it may go on
    bool exists = false;       // a calculation of that name is saved already
};

class TArchive
{
public:
    TArchive(TDataSet &ds, TQuery &q) : ds_(ds), q_(q) {}

    // Whether the shown calculation can be saved: a department, greenhouse, culture (by their
    // keys) and name must be given and found, the name one the archive can hold as a name, and
    // the row must fit its columns (MessageError otherwise); then the row, and whether its name
    // is saved already. Database failures raise AppError. Changes nothing in the archive.
    TArchSaveCheck CheckSave(const TShownCalc &calc, int paramBak, int paramRazb);

    // Writes the row; with `replace`, every row of its name goes in the same transaction, so
    // that a failed insert leaves them all in place. Returns the new id_arch.
    QString Store(const Sql::TArchRecord &record, bool replace);

    // Every saved calculation whose department, greenhouse and culture still exist, in `order`
    // (one of Sql::ArchOrders(); another raises AppError), as kArchListColumnCount texts per row
    // (key, name, department, greenhouse, culture, date). `ranks`, when given, receives the
    // database's order of the names, with which ArchListOrder puts the rows into another order.
    QList<QStringList> List(const QString &order, TArchRanks *ranks = nullptr);
    // The kArchRecordCount texts of one listed calculation; empty when it is gone.
    QStringList Record(const QString &key);

    void Delete(const QString &key);

private:
    // The first column of the first row of the select set on ds, or the empty text.
    QString FirstValue();

    TDataSet &ds_;
    TQuery &q_;
};
