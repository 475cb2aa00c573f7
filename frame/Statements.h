#pragma once
// Every statement the program sends to the database, by table.
//
// A select function empties the dataset's texts (ClearDataSetSQL) and gives it its select; the
// caller opens the dataset. An insert, update or delete function puts its statement into the
// statement object; the caller runs it with ExecQuery. Outside values never enter the statement
// text: they travel as bound parameters, converted from the program's texts by the functions
// below, and a value its column cannot take raises AppError before anything is sent. Column names
// and sort orders come only from the fixed lists here.

#include <optional>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "frame/Database.h"
#include "platform/AppError.h"

namespace Sql {

// --- Parameter values from the program's texts -------------------------------------------------

// A number text as the grids hold it (',' or '.' as decimal separator): a double; the empty text
// is null.
QVariant Number(const QString &text);
// A key or whole-number code in decimal digits.
QVariant Integer(const QString &text);
// Why `text` cannot go into a text column of `width` characters, found before anything is sent:
// characters the database's character set (Windows-1251) cannot hold ("TextNotStorable", naming
// each of them once) or more characters than the column holds ("TextTooLong", naming the limit).
// Nothing when the column can take it.
std::optional<MessageError> TextRefusal(const QString &text, int width);
// A text for a column of `width` characters: stored as it stands (empty stays empty, never null);
// a text the column cannot hold raises its TextRefusal.
QVariant Text(const QString &text, int width);

// Names (of departments, greenhouses, cultures, fertilizers, levels, analyses and calculations)
// are one line the grower reads whole: shown in lists, compared and looked up again, kept in the
// settings file. The index of the first character a name may not hold, -1 when there is none:
// line breaks, tabs and the other control characters (Unicode Cc), the invisible format
// characters (Cf: U+200B, the soft hyphen, direction marks, U+FEFF), the line and paragraph
// separators (Zl, Zp) and what is no character (a lone surrogate, private use, unassigned).
// Blanks, the no-break blank included, are characters a name may hold.
int FirstForbiddenNameChar(const QString &name);
// A name without the blanks around it (Unicode Zs); a line break or tab around it stays, to be
// refused rather than cut away unseen.
QString TrimName(const QString &name);
// Why `name` cannot be stored in a name column of `width` characters: a character a name may not
// hold ("NameCharNotAllowed", naming it by its code, " U+000A"), else what TextRefusal finds.
std::optional<MessageError> NameRefusal(const QString &name, int width);
// A name for a column of `width` characters, stored as it stands; a name the column may not take
// raises its NameRefusal.
QVariant Name(const QString &name, int width);
// A date in the short form dd.mm.yyyy: a date; the empty text is null.
QVariant Date(const QString &text);

// Column widths of the text columns.
constexpr int kNameWidth = 20;      // departments, greenhouses, cultures, fertilizer short names
constexpr int kLongNameWidth = 40;  // fertilizer full names, level and analysis names
constexpr int kArchNameWidth = 250; // saved calculations
constexpr int kCellListWidth = 1000;
constexpr int kTankListWidth = 8000;
constexpr int kAcidTextWidth = 100;

// A name as the database compares it: trailing blanks do not count, letter case does. Names with
// one NameKey are one name to the database, and a lookup by one of them finds them all.
QString NameKey(const QString &name);
bool SameName(const QString &a, const QString &b);

// Changed columns of a row for an update: column name (any letter case) and the cell's text.
using TChanges = QList<QPair<QString, QString>>;

// Rows the grower edits are read with their row version (the database's rdb$record_version,
// which every change of the row renews). An update, and a delete given the version, names the row
// as it was read and expects that one row (TQuery::ExpectedRows): when another workstation has
// changed or deleted it since, the statement is refused with "ChangedElsewhere" and the caller's
// transaction stores nothing. A delete by key alone still expects its one row.

// --- t_ceh: departments ------------------------------------------------------------------------
void SelectCehNames(TDataSet &ds);                        // name_ceh, by name
void SelectCehRows(TDataSet &ds);                         // id_ceh, name_ceh, version; by name
void InsertCeh(TQuery &q, const QString &name);           // returns the new id_ceh
void UpdateCeh(TQuery &q, const QString &key, const QString &version, const QString &name);
// Its greenhouses, their links and its archived calculations go too.
void DeleteCeh(TQuery &q, const QString &key, const QString &version = QString());
void SelectCehId(TDataSet &ds, const QString &name);
// What deleting the department takes with it, one row of three counts: its greenhouses, their
// culture links, and the saved calculations filed under it or under one of its greenhouses.
void SelectCehDependents(TDataSet &ds, const QString &key);

// --- t_teplic: greenhouses ---------------------------------------------------------------------
void SelectTeplicNames(TDataSet &ds, const QString &cehName); // in the database's order
// id_teplic, name_teplic, version; by name
void SelectTeplicRows(TDataSet &ds, const QString &cehKey);
void InsertTeplic(TQuery &q, const QString &cehKey, const QString &name);
void UpdateTeplic(TQuery &q, const QString &key, const QString &version, const QString &name);
void DeleteTeplic(TQuery &q, const QString &key, const QString &version = QString());
void SelectTeplicId(TDataSet &ds, const QString &name, const QString &cehKey);
// What deleting the greenhouse takes with it, counted as for a department: no greenhouse, its
// culture links and its saved calculations.
void SelectTeplicDependents(TDataSet &ds, const QString &key);

// --- t_culture: cultures -----------------------------------------------------------------------
QStringList CultureListSQL();                              // the culture dataset's fixed select
void SelectCultureId(TDataSet &ds, const QString &name);
void SelectCultureNames(TDataSet &ds);                     // name_culture, by name
void SelectCultureRows(TDataSet &ds);                      // name_culture, id_culture, by name
void InsertCulture(TQuery &q, const QString &name);
// Its levels, micro levels, links and archived calculations go too. A culture is never changed,
// only added and deleted: a culture deleted elsewhere is told, one still there goes.
void DeleteCulture(TQuery &q, const QString &key);
// What deleting the culture takes with it, one row of four counts: its levels, its micro levels,
// its greenhouse links and the saved calculations filed under it.
void SelectCultureDependents(TDataSet &ds, const QString &key);

// --- t_tepl_cult: cultures of a greenhouse -----------------------------------------------------
// name_culture, id_culture, id_culture of the greenhouse named within the department named.
void SelectTeplicCultureNames(TDataSet &ds, const QString &cehName, const QString &teplicName);
// Every column of t_culture and t_tepl_cult for the greenhouse, by culture name.
void SelectTeplicCultureRows(TDataSet &ds, const QString &teplicKey);
void InsertTeplicCulture(TQuery &q, const QString &teplicKey, const QString &cultureKey);
void DeleteTeplicCulture(TQuery &q, const QString &teplicKey, const QString &cultureKey);

// --- t_fert: fertilizers -----------------------------------------------------------------------
void SelectFertList(TDataSet &ds);                         // id_fert, name_fert, hco3
void SelectFertRows(TDataSet &ds);                         // every column, by hco3 and name
void SelectFertEditRows(TDataSet &ds);                     // the same, each with its version last
// `values`: the 22 texts of massa .. mo in table order; bak and edin as their digit codes.
void InsertFert(TQuery &q, const QString &shortName, const QString &fullName,
                const QStringList &values);
void UpdateFert(TQuery &q, const QString &key, const QString &version, const TChanges &changes);
void DeleteFert(TQuery &q, const QString &key, const QString &version = QString());

// --- t_level: macro target levels; t_micro: micro target levels --------------------------------
// id_level, name_culture, name_level, HCO3 .. MG, then id_culture and the row's version
void SelectLevelRows(TDataSet &ds);
void SelectLevelColumns(TDataSet &ds); // every column, to learn the names by position
void InsertLevel(TQuery &q, const QString &cultureKey, const QString &name,
                 const QStringList &values); // the 8 values HCO3 .. MG
void UpdateLevel(TQuery &q, const QString &key, const QString &version, const TChanges &changes);
void DeleteLevel(TQuery &q, const QString &key, const QString &version = QString());

// id_micro, name_culture, name_micro, FE .. MO, then id_culture and the row's version
void SelectMicroRows(TDataSet &ds);
void SelectMicroColumns(TDataSet &ds);
void InsertMicro(TQuery &q, const QString &cultureKey, const QString &name,
                 const QStringList &values); // the 6 values FE .. MO
void UpdateMicro(TQuery &q, const QString &key, const QString &version, const TChanges &changes);
void DeleteMicro(TQuery &q, const QString &key, const QString &version = QString());

// --- t_water: water analyses -------------------------------------------------------------------
void SelectWaterRows(TDataSet &ds);    // every column, then the row's version; by date and key
void SelectWaterColumns(TDataSet &ds);
void InsertWater(TQuery &q, const QString &date, const QString &name, const QString &ec,
                 const QStringList &values); // the 8 values HCO3 .. MG
void UpdateWater(TQuery &q, const QString &key, const QString &version, const TChanges &changes);
void DeleteWater(TQuery &q, const QString &key, const QString &version = QString());

// --- t_arch: saved calculations ----------------------------------------------------------------
struct TArchRecord {
    QString name, cehKey, teplicKey, cultureKey, date;
    QString slevel, swater, smicro;
    QString ec, price;
    QString bakA, bakB;
    QString bak, razb; // whole numbers
    QString mistake;
    QString kislotaProc, kislotaKol;
    QString ph;
};
// The sort orders of the archive list (columns as in "order by"); the first is the list's usual
// order.
const QStringList &ArchOrders();
void SelectArchId(TDataSet &ds, const QString &name);
void DeleteArchByName(TQuery &q, const QString &name);
void InsertArch(TQuery &q, const TArchRecord &record);
void DeleteArch(TQuery &q, const QString &key);
// The archive list is read in two small parts, put together and put in order by the program
// (TArchive::List): the database sorts only the calculations' names, once, and every order of the
// list follows from the ranks read with them, without the database joining and sorting the whole
// archive for each.
// Every saved calculation in the order of its name: id_arch, name_arch, id_ceh, id_teplic,
// id_culture, date_arch.
void SelectArchByName(TDataSet &ds);
// Every department, greenhouse and culture: kind (1, 2, 3), key, name, and the rank of its name in
// the database's order of names (names it holds equal share a rank).
void SelectArchPlaces(TDataSet &ds);
// Every column of one saved calculation, for loading it: id_arch, name_arch, name_ceh,
// name_teplic, name_culture, date_arch, slevel, swater, smicro, ec, price, bak_a, bak_b, bak,
// razb, mistake, kislota_proc, kislota_kol, ph, then id_ceh, id_teplic, id_culture. No row when
// it is gone (or no longer listed).
void SelectArchRow(TDataSet &ds, const QString &key);

// --- The main window's selection lists: every item with its key, so that a choice is found again
// by its key even where two items share a name ---------------------------------------------------
void SelectCehList(TDataSet &ds);                              // id_ceh, name_ceh, by name
void SelectTeplicList(TDataSet &ds, const QString &cehKey);    // id_teplic, name_teplic
void SelectCultureList(TDataSet &ds, const QString &teplicKey); // id_culture, name_culture
// The key of a chosen item while it still exists (no row when it is gone); a greenhouse only
// within its department.
void SelectCehKey(TDataSet &ds, const QString &key);
void SelectTeplicKey(TDataSet &ds, const QString &key, const QString &cehKey);
void SelectCultureKey(TDataSet &ds, const QString &key);

// --- The database as a whole --------------------------------------------------------------------
// Selects from every table every column the program uses, reading no row: a file that opens but
// is not this program's database (another schema, an empty database) raises MessageError
// "UnreadableDataBase" naming the file, with the engine's words as its cause.
void CheckSchema(TDataSet &ds);

} // namespace Sql

// The key of the culture called Name, as text, or the empty text when there is none or when the
// database holds several cultures of that name (see NameKey): a lookup by name never picks one
// of two. Uses ds.
QString GetCultureId(TDataSet &ds, const QString &Name);
// Whether the database still holds the culture of that key (false for the empty key). Uses ds.
bool CultureExists(TDataSet &ds, const QString &key);
