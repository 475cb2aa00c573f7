/*
 * Builds and decodes the archive's rows and runs its database work through the shared ds_ and q_.
 * Each Sql::Select* call sets the statement that the following Open reads, and every read closes
 * ds_ before the next select is set. CheckSave looks the chosen items up by key and packs the row
 * that Store then writes. List reads the places and the calculations and orders them in memory
 * through ArchListOrder, with the ranks it hands back. Record and Delete act on one key.
 */
#include "mainwindow/Archive.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

#include "frame/Database.h"
#include "frame/LangTexts.h"
#include "platform/AppError.h"
#include "platform/NumText.h"

const QString kListModeLoad = QStringLiteral("load");
const QString kListModeArch = QStringLiteral("arch");
const QString kListModeArchRefresh = QStringLiteral("arch_refresh");

namespace {

// An optional minus and one to nine digits, so any match fits an int: "-12" matches, while "" and
// "1234567890" do not.
bool IsWholeNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,9}$"));
    return digits.match(text).hasMatch();
}

// A label's text for a number column: the label shows a number, or it is stored as null.
QString NumberOrNull(const QString &text)
{
    double value = 0.0;
    // The text is kept exactly as typed when it reads as a number; otherwise the null text goes to
    // the column.
    return TryGrowerStrToFloat(text, value) ? text : QString();
}

// A number column read back for a result label: no number shows as "~".
QString LabelText(const QString &stored)
{
    return IsNumberText(stored) ? stored : QStringLiteral("~");
}

// A date as the database gives it, dd.MM.yyyy, as a number that sorts as the dates do; -1 for
// any other text. Read by hand: a list sort reads one per row.
qint64 DateKey(const QString &text)
{
    // Only the shape counts: ten characters with dots at positions 2 and 5 and a digit at each
    // other position.
    if (text.size() != 10 || text.at(2) != QLatin1Char('.') || text.at(5) != QLatin1Char('.'))
        return -1;
    qint64 day = 0, month = 0, year = 0;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        const int digit = text.at(i).digitValue();
        if (digit < 0 || digit > 9)
            return -1;
        // Positions 0 and 1 build the day, 3 and 4 the month, and 6 to 9 the year.
        qint64 &part = i < 2 ? day : i < 5 ? month : year;
        part = part * 10 + digit;
    }
    // Year, month, day in that order: "05.03.2021" gives 20210305, which sorts below the 20210401
    // of "01.04.2021".
    return (year * 100 + month) * 100 + day;
}

} // namespace

QString CaptionBak(const QString &caption, int paramBak)
{
    // Example: with "(a 200 b" the text after "(" is "a 200 b", the word after its first blank is
    // "200", and that is taken. No "(", or no blank after it, leaves the empty text, and the
    // setting is used.
    const int open = caption.indexOf(QLatin1Char('('));
    QString rest = open >= 0 ? caption.mid(open + 1) : QString();
    const int firstBlank = rest.indexOf(QLatin1Char(' '));
    rest = firstBlank >= 0 ? rest.mid(firstBlank + 1) : QString();
    const int nextBlank = rest.indexOf(QLatin1Char(' '));
    if (nextBlank >= 0)
        rest.truncate(nextBlank);
    return IsWholeNumber(rest) ? rest : QString::number(paramBak);
}

QString CaptionRazb(const QString &caption, int paramRazb)
{
    // Both marks are sought from the caption's start: "x 1:150) y" gives "150". A ") " before
    // "1:", or right after it, leaves nothing found, and the setting is used.
    const int start = caption.indexOf(QStringLiteral("1:"));
    const int end = caption.indexOf(QStringLiteral(") "));
    QString found;
    if (start >= 0 && end >= start + 2)
        found = caption.mid(start + 2, end - start - 2);
    return IsWholeNumber(found) ? found : QString::number(paramRazb);
}

Sql::TArchRecord PackCalc(const TShownCalc &calc, const QString &cehKey,
                          const QString &teplicKey, const QString &cultureKey, int paramBak,
                          int paramRazb)
{
    Sql::TArchRecord r;
    r.name = calc.name;
    r.cehKey = cehKey;
    r.teplicKey = teplicKey;
    r.cultureKey = cultureKey;
    r.date = calc.date;
    // A calculation with no macro rows gives the empty list here and in the water list below.
    r.slevel = WriteCellList(calc.macro.value(0));
    // The water EC rides as the last cell of the water list; DecodeArchRow reads it back out
    // through ReadCellList's extra outputs.
    r.swater = WriteCellList(calc.macro.value(1) + QStringList{calc.waterEc});
    r.smicro = WriteCellList(calc.micro);
    r.ec = NumberOrNull(calc.ec);
    r.price = NumberOrNull(calc.price);
    r.bakA = WriteTankList(calc.tankA);
    r.bakB = WriteTankList(calc.tankB);
    // The tank volume and dilution come from the caption's text, and from the settings only where
    // it shows no whole number.
    r.bak = CaptionBak(calc.resultsCaption, paramBak);
    r.razb = CaptionRazb(calc.resultsCaption, paramRazb);
    r.mistake = NumberOrNull(calc.mistake);
    // The acid's name and amount are stored as shown, with no number check.
    r.kislotaProc = calc.acidName;
    r.kislotaKol = calc.acidAmount;
    r.ph = NumberOrNull(calc.ph);
    return r;
}

TLoadedCalc DecodeArchRow(const QStringList &row)
{
    TLoadedCalc c;
    // QStringList::value gives the empty text for a missing index, so a short row decodes to empty
    // fields instead of failing.
    c.name = row.value(acName);
    c.ceh = row.value(acCeh);
    c.teplic = row.value(acTeplic);
    c.culture = row.value(acCulture);
    c.cehKey = row.value(acCehKey);
    c.teplicKey = row.value(acTeplicKey);
    c.cultureKey = row.value(acCultureKey);
    c.date = row.value(acDate);
    c.targets = ReadCellList(row.value(acSlevel), 9);
    c.water = ReadCellList(row.value(acSwater), 9, &c.waterEc, &c.hasWaterEc);
    c.micro = ReadCellList(row.value(acSmicro), 7);
    c.mistake = LabelText(row.value(acMistake));
    c.ec = LabelText(row.value(acEc));
    c.price = LabelText(row.value(acPrice));
    double ec = 0.0;
    // c.ec is the stored number or "~" here. A water EC that is no number counts as 0, so an ec of
    // 2.5 with a water EC of 0.5 gives the text of 2, and with no water EC the text of 2.5.
    if (TryStrToFloat(c.ec, ec)) {
        double water = 0.0;
        if (!TryStrToFloat(c.waterEc, water))
            water = 0.0;
        c.ec1 = FloatToStr(ec - water);
    } else {
        c.ec1 = QStringLiteral("~");
    }
    c.acidName = row.value(acKislotaProc);
    c.acidAmount = row.value(acKislotaKol);
    // The pH is taken as stored, without LabelText, so a null column stays the empty text.
    c.ph = row.value(acPh);
    c.tankA = ReadTankList(row.value(acBakA));
    c.tankB = ReadTankList(row.value(acBakB));
    c.resultsCaption = ResultsCaption(row.value(acBak), row.value(acRazb));
    return c;
}

QList<int> ArchListOrder(const QList<QStringList> &rows, const QString &order,
                         const TArchRanks &ranks)
{
    // The list column and the ranks of each column the order names.
    struct SortColumn {
        int column;
        const QHash<QString, int> *ranks; // none: the calculation's name, or the date
    };
    std::vector<SortColumn> by;
    // The order is a comma-separated list of column names, most significant first; any name
    // outside these five empties the result.
    for (const QString &name : order.split(QLatin1Char(','))) {
        if (name == QLatin1String("name_arch"))
            by.push_back({acName, nullptr});
        else if (name == QLatin1String("name_ceh"))
            by.push_back({acCeh, &ranks.ceh});
        else if (name == QLatin1String("name_teplic"))
            by.push_back({acTeplic, &ranks.teplic});
        else if (name == QLatin1String("name_culture"))
            by.push_back({acCulture, &ranks.culture});
        else if (name == QLatin1String("date_arch"))
            by.push_back({acDate, nullptr});
        else
            return {};
    }

    const size_t width = by.size();
    const int n = int(rows.size());
    // One flat array: row r's key for order column c sits at r * width + c.
    std::vector<qint64> keys(size_t(n) * width); // each row's sort key, column by column
    for (int r = 0; r < n; ++r) {
        const QStringList &row = rows.at(r);
        for (size_t c = 0; c < width; ++c) {
            const QString text = row.value(by[c].column);
            qint64 key = 0;
            // Department, greenhouse and culture are keyed by the rank of the name shown, so names
            // the database holds equal compare equal.
            if (by[c].ranks) {
                const auto at = by[c].ranks->constFind(text);
                if (at == by[c].ranks->constEnd())
                    return {};
                key = at.value();
            } else if (by[c].column == acName) {
                const auto at = ranks.names.constFind(row.value(acId).toInt());
                if (at == ranks.names.constEnd())
                    return {};
                key = at.value();
            } else if (text.isEmpty()) {
                // The database puts a calculation without a date before every dated one.
                key = std::numeric_limits<qint64>::min();
            } else {
                // A date not in dd.MM.yyyy gives -1, which empties the result.
                key = DateKey(text);
                if (key < 0)
                    return {};
            }
            keys[size_t(r) * width + c] = key;
        }
    }
    QList<int> sorted(n);
    std::iota(sorted.begin(), sorted.end(), 0);
    // Positions are sorted, not rows, and stable_sort keeps rows whose keys all tie in the order
    // given. Example: with order "name_ceh,date_arch", ranks 2, 1, 1, and dates 10.01.2021 in row
    // 1 and 05.01.2021 in row 2, the result is 2, 1, 0.
    std::stable_sort(sorted.begin(), sorted.end(), [&keys, width](int a, int b) {
        const qint64 *ka = keys.data() + size_t(a) * width;
        const qint64 *kb = keys.data() + size_t(b) * width;
        return std::lexicographical_compare(ka, ka + width, kb, kb + width);
    });
    return sorted;
}

int ArchListCurrentRow(const QString &mode, int currentRow, int rowCount)
{
    // Rows count from 1. A refresh after deleting the last of 5 rows, with row 5 current, gives 4;
    // a fill in any other mode gives 1, or 0 when the list is empty.
    int k = mode == kListModeArchRefresh ? currentRow : 1;
    if (k > rowCount)
        k = rowCount;
    return k;
}

QString TArchive::FirstValue()
{
    // Opens whatever select was set on ds_ just before; a first value that is itself empty looks
    // the same as no row.
    ds_.Open();
    const QString value = ds_.RecordCount() != 0 ? ds_.Value(0, 0) : QString();
    ds_.Close();
    return value;
}

TArchSaveCheck TArchive::CheckSave(const TShownCalc &calc, int paramBak, int paramRazb)
{
    TArchSaveCheck check;
    // Each stop fills in the message, its kind and its field, then returns a copy of check, so the
    // record stays default-built.
    const auto stop = [&check](const QString &text, bool error,
                               TCalcField field = TCalcField::None) {
        check.stopText = text;
        check.stopIsError = error;
        check.stopField = field;
        return check;
    };
    // Both the shown name and the key must be there: a name with no key counts as not chosen.
    if (calc.ceh.isEmpty() || calc.cehKey.isEmpty())
        return stop(GetMessageText(QStringLiteral("ChooseCeh")), false, TCalcField::Ceh);
    if (calc.teplic.isEmpty() || calc.teplicKey.isEmpty())
        return stop(GetMessageText(QStringLiteral("ChooseTeplic")), false, TCalcField::Teplic);
    if (calc.culture.isEmpty() || calc.cultureKey.isEmpty()) {
        // The archive's own wording of this message.
        return stop(GetMessageText(QStringLiteral("ChooseCulture"),
                                   QStringLiteral("Выберите культуру.")),
                    false, TCalcField::Culture);
    }
    if (calc.name.isEmpty())
        return stop(GetMessageText(QStringLiteral("InputCalcName")), false, TCalcField::Name);
    // A name pasted with a line break looks whole in its one-line field; it is refused, not cut.
    if (const std::optional<MessageError> refusal =
            Sql::NameRefusal(calc.name, Sql::kArchNameWidth))
        return stop(GetErrorText(*refusal), false, TCalcField::Name);

    // The row goes to the items chosen, by their keys: names need not be unique (an older or
    // imported database may hold two greenhouses of one name), and a row filed under the other
    // one would go with it when that one is deleted.
    Sql::SelectCehKey(ds_, calc.cehKey);
    // The key read back, not the one shown, goes into the row; the greenhouse is then sought under
    // that department key.
    const QString cehKey = FirstValue();
    if (cehKey.isEmpty())
        return stop(GetMessageText(QStringLiteral("NoCeh")), true);
    Sql::SelectTeplicKey(ds_, calc.teplicKey, cehKey);
    const QString teplicKey = FirstValue();
    if (teplicKey.isEmpty())
        return stop(GetMessageText(QStringLiteral("NoTeplic")), true);
    Sql::SelectCultureKey(ds_, calc.cultureKey);
    const QString cultureKey = FirstValue();
    if (cultureKey.isEmpty())
        return stop(GetMessageText(QStringLiteral("NoCulture")), true);

    // Built before anything is asked or sent: a value its column cannot take stops here.
    check.record = PackCalc(calc, cehKey, teplicKey, cultureKey, paramBak, paramRazb);

    // Any saved row of this name sets exists; SaveCalc then asks before replacing.
    Sql::SelectArchId(ds_, calc.name);
    check.exists = !FirstValue().isEmpty();
    return check;
}

QString TArchive::Store(const Sql::TArchRecord &record, bool replace)
{
    // The delete runs on q_'s transaction, so the delete and the insert commit or fail together.
    TQuery remove(q_.Transaction);
    Sql::InsertArch(q_, record);
    QList<TQuery *> statements;
    // The delete is listed before the insert, so the new row is not removed along with the old
    // ones of its name.
    if (replace) {
        Sql::DeleteArchByName(remove, record.name);
        statements << &remove;
    }
    statements << &q_;
    try {
        ExecQueries(statements);
    } catch (...) {
        q_.SQL.clear();
        q_.Params.clear();
        throw;
    }
    // value(0) gives the empty text when the insert returned nothing.
    return q_.Returned.value(0);
}

QList<QStringList> TArchive::List(const QString &order, TArchRanks *ranks)
{
    // The order is checked before any query runs.
    if (!Sql::ArchOrders().contains(order))
        throw AppError(QStringLiteral("Неизвестный порядок списка: ") + order);
    TArchRanks ranked;
    // Department, greenhouse and culture names by their keys.
    QHash<int, QString> places[3];
    Sql::SelectArchPlaces(ds_);
    ds_.Open();
    for (int i = 0; i < ds_.RecordCount(); ++i) {
        const int kind = ds_.Value(i, 0).toInt();
        if (kind < 1 || kind > 3)
            continue;
        const QString name = ds_.Value(i, 2);
        places[kind - 1].insert(ds_.Value(i, 1).toInt(), name);
        QHash<QString, int> &rankOf =
            kind == 1 ? ranked.ceh : kind == 2 ? ranked.teplic : ranked.culture;
        // A name listed twice under one kind keeps the rank of its last row.
        rankOf.insert(name, ds_.Value(i, 3).toInt());
    }
    ds_.Close();

    // The calculations come in the database's name order, so i is each one's place among all
    // names, counting the rows skipped below.
    Sql::SelectArchByName(ds_);
    ds_.Open();
    QList<QStringList> rows;
    rows.reserve(ds_.RecordCount());
    ranked.names.reserve(ds_.RecordCount());
    for (int i = 0; i < ds_.RecordCount(); ++i) {
        const QStringList &r = ds_.Record(i); // id, name, department, greenhouse, culture, date
        const auto ceh = places[0].constFind(r.at(2).toInt());
        const auto teplic = places[1].constFind(r.at(3).toInt());
        const auto culture = places[2].constFind(r.at(4).toInt());
        // Listed only while its department, greenhouse and culture exist.
        if (ceh == places[0].constEnd() || teplic == places[1].constEnd()
            || culture == places[2].constEnd())
            continue;
        // Places need not run without gaps: only their order counts in ArchListOrder.
        ranked.names.insert(r.at(0).toInt(), i);
        rows << QStringList{r.at(0), r.at(1), ceh.value(), teplic.value(), culture.value(),
                            r.at(5)};
    }
    ds_.Close();

    // The ranks are read along with these rows, so each row is ranked. sorted stays empty only
    // when a date is one ArchListOrder cannot read, and the list then comes back empty.
    const QList<int> sorted = ArchListOrder(rows, order, ranked);
    QList<QStringList> listed;
    listed.reserve(rows.size());
    for (int at : sorted)
        listed << rows.at(at);
    // The ranks let ArchListOrder put these same rows into another order without reading them
    // again.
    if (ranks)
        *ranks = std::move(ranked);
    return listed;
}

QStringList TArchive::Record(const QString &key)
{
    // The key selects one row. When none is found, as for a calculation deleted since the list was
    // read, the result is the empty list.
    Sql::SelectArchRow(ds_, key);
    ds_.Open();
    const QStringList record = ds_.RecordCount() != 0 ? ds_.Record(0) : QStringList();
    ds_.Close();
    return record;
}

void TArchive::Delete(const QString &key)
{
    // The row goes by its key; other calculations of the same name stay.
    Sql::DeleteArch(q_, key);
    ExecQuery(q_);
}
