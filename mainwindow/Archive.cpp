#include "mainwindow/Archive.h"

#include <QHash>
#include <QRegularExpression>

#include "frame/Database.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/NumText.h"

const QString kListModeLoad = QStringLiteral("load");
const QString kListModeArch = QStringLiteral("arch");
const QString kListModeArchRefresh = QStringLiteral("arch_refresh");

namespace {

bool IsWholeNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,9}$"));
    return digits.match(text).hasMatch();
}

// A label's text for a number column: the label shows a number, or it is stored as null.
QString NumberOrNull(const QString &text)
{
    double value = 0.0;
    return TryGrowerStrToFloat(text, value) ? text : QString();
}

// A number column read back for a result label: no number shows as "~".
QString LabelText(const QString &stored)
{
    return IsNumberText(stored) ? stored : QStringLiteral("~");
}

int Say(const QString &key, int kind, int buttons = msgOk)
{
    return MessageFrm->ShowMsg(GetMessageText(key), kind, buttons);
}

} // namespace

QString CaptionBak(const QString &caption, int paramBak)
{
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
    r.slevel = WriteCellList(calc.macro.value(0));
    r.swater = WriteCellList(calc.macro.value(1) + QStringList{calc.waterEc});
    r.smicro = WriteCellList(calc.micro);
    r.ec = NumberOrNull(calc.ec);
    r.price = NumberOrNull(calc.price);
    r.bakA = WriteTankList(calc.tankA);
    r.bakB = WriteTankList(calc.tankB);
    r.bak = CaptionBak(calc.resultsCaption, paramBak);
    r.razb = CaptionRazb(calc.resultsCaption, paramRazb);
    r.mistake = NumberOrNull(calc.mistake);
    r.kislotaProc = calc.acidName;
    r.kislotaKol = calc.acidAmount;
    r.ph = NumberOrNull(calc.ph);
    return r;
}

TLoadedCalc DecodeArchRow(const QStringList &row)
{
    TLoadedCalc c;
    c.name = row.value(acName);
    c.ceh = row.value(acCeh);
    c.teplic = row.value(acTeplic);
    c.culture = row.value(acCulture);
    c.date = row.value(acDate);
    c.targets = ReadCellList(row.value(acSlevel), 9);
    c.water = ReadCellList(row.value(acSwater), 9, &c.waterEc, &c.hasWaterEc);
    c.micro = ReadCellList(row.value(acSmicro), 7);
    c.mistake = LabelText(row.value(acMistake));
    c.ec = LabelText(row.value(acEc));
    c.price = LabelText(row.value(acPrice));
    double ec = 0.0;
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
    c.ph = row.value(acPh);
    c.tankA = ReadTankList(row.value(acBakA));
    c.tankB = ReadTankList(row.value(acBakB));
    c.resultsCaption = ResultsCaption(row.value(acBak), row.value(acRazb));
    return c;
}

int ArchListCurrentRow(const QString &mode, int currentRow, int rowCount)
{
    int k = mode == kListModeArchRefresh ? currentRow : 1;
    if (k > rowCount)
        k = rowCount;
    return k;
}

QString TArchive::FirstValue()
{
    ds_.Open();
    const QString value = ds_.RecordCount() != 0 ? ds_.Value(0, 0) : QString();
    ds_.Close();
    return value;
}

bool TArchive::Save(const TShownCalc &calc, int paramBak, int paramRazb)
{
    if (calc.ceh.isEmpty() || calc.cehKey.isEmpty()) {
        Say(QStringLiteral("ChooseCeh"), MesInfo);
        return false;
    }
    if (calc.teplic.isEmpty() || calc.teplicKey.isEmpty()) {
        Say(QStringLiteral("ChooseTeplic"), MesInfo);
        return false;
    }
    if (calc.culture.isEmpty() || calc.cultureKey.isEmpty()) {
        // The archive's own wording of this message.
        MessageFrm->ShowMsg(GetMessageText(QStringLiteral("ChooseCulture"),
                                           QStringLiteral("Выберите культуру.")),
                            MesInfo, msgOk);
        return false;
    }
    if (calc.name.isEmpty()) {
        Say(QStringLiteral("InputCalcName"), MesInfo);
        return false;
    }

    // The row goes to the items chosen, by their keys: names need not be unique (an older or
    // imported database may hold two greenhouses of one name), and a row filed under the other
    // one would go with it when that one is deleted.
    Sql::SelectCehKey(ds_, calc.cehKey);
    const QString cehKey = FirstValue();
    if (cehKey.isEmpty()) {
        Say(QStringLiteral("NoCeh"), MesErr);
        return false;
    }
    Sql::SelectTeplicKey(ds_, calc.teplicKey, cehKey);
    const QString teplicKey = FirstValue();
    if (teplicKey.isEmpty()) {
        Say(QStringLiteral("NoTeplic"), MesErr);
        return false;
    }
    Sql::SelectCultureKey(ds_, calc.cultureKey);
    const QString cultureKey = FirstValue();
    if (cultureKey.isEmpty()) {
        Say(QStringLiteral("NoCulture"), MesErr);
        return false;
    }

    // Built before anything is asked or sent: a value its column cannot take stops here.
    const Sql::TArchRecord record =
        PackCalc(calc, cehKey, teplicKey, cultureKey, paramBak, paramRazb);

    Sql::SelectArchId(ds_, calc.name);
    const bool exists = !FirstValue().isEmpty();
    if (exists && Say(QStringLiteral("CalcExist"), MesConf, msgOkCancel) != 1)
        return false;

    Store(record, exists);
    Say(QStringLiteral("CalcSaved"), MesCong);
    return true;
}

QString TArchive::Store(const Sql::TArchRecord &record, bool replace)
{
    TQuery remove(q_.Transaction);
    Sql::InsertArch(q_, record);
    QList<TQuery *> statements;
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
    return q_.Returned.value(0);
}

QList<QStringList> TArchive::List(const QString &order)
{
    // Three small reads instead of the one wide select: see Sql::SelectArchRows.
    Sql::SelectArchPackedLengths(ds_);
    ds_.Open();
    QList<int> widths;
    for (int c = 0; c < 5; ++c)
        widths << ds_.Value(0, c).toInt();
    ds_.Close();

    Sql::SelectArchKeys(ds_, order);
    ds_.Open();
    QHash<QString, int> position;
    position.reserve(ds_.RecordCount());
    for (int i = 0; i < ds_.RecordCount(); ++i)
        position.insert(ds_.Value(i, 0), i);
    ds_.Close();

    Sql::SelectArchRows(ds_, widths);
    ds_.Open();
    QList<QStringList> rows(position.size());
    int placed = 0;
    for (int i = 0; i < ds_.RecordCount(); ++i) {
        const auto at = position.constFind(ds_.Value(i, acId));
        if (at == position.constEnd())
            continue;
        rows[at.value()] = ds_.Record(i);
        ++placed;
    }
    ds_.Close();
    // A row saved between the reads is left out; one deleted between them leaves no gap.
    if (placed != rows.size())
        rows.removeIf([](const QStringList &row) { return row.isEmpty(); });
    return rows;
}

void TArchive::Delete(const QString &key)
{
    Sql::DeleteArch(q_, key);
    ExecQuery(q_);
}
