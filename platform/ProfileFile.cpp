#include "platform/ProfileFile.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "frame/AppError.h"
#include "frame/NumText.h"

namespace {

bool SameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Each line on its own: a file edited by hand or by another program may mix a UTF-8 line with a
// Windows-1251 one, and deciding for the whole file would garble whichever kind lost.
QStringList DecodeFileLines(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder cp1251("windows-1251"); // one byte a character: no state carries over
    QStringList lines;
    for (const QByteArray &line : bytes.split('\n')) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(line);
        lines << (utf8.hasError() ? QString(cp1251.decode(line)) : text);
    }
    return lines;
}

QByteArray EncodeFileText(const QString &text)
{
    QStringEncoder cp1251("windows-1251");
    QByteArray bytes = cp1251.encode(text);
    if (!cp1251.hasError())
        return bytes;
    return text.toUtf8();
}

// Names list as the platform hands it out: each name followed by a separator, the whole cut to fit
// the buffer with its closing double separator; a name cut in the middle stays, shortened.
QStringList CapNameList(const QStringList &names)
{
    int total = 1;
    for (const QString &n : names)
        total += n.size() + 1;
    if (total <= ProfileFile::kNameListBufferSize)
        return names;
    QStringList capped;
    int room = ProfileFile::kNameListBufferSize - 2;
    for (const QString &n : names) {
        if (room <= 0)
            break;
        capped << n.left(room);
        room -= n.size() + 1;
    }
    return capped;
}

QString OneLine(QString text)
{
    // A line break inside a value would split the file's line; keep the file sound.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

ProfileFile::ProfileFile(const QString &fileName) : fileName_(fileName)
{
    Load();
}

ProfileFile::~ProfileFile()
{
    if (!dirty_)
        return;
    try {
        UpdateFile();
    } catch (const AppError &e) {
        qWarning().noquote() << e.message();
    }
}

void ProfileFile::Load()
{
    lines_.clear();
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        return; // a missing or unreadable file reads as empty: every value takes its default
    const QStringList rawLines = DecodeFileLines(file.readAll());
    for (int i = 0; i < rawLines.size(); ++i) {
        QString raw = rawLines[i];
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        if (i == rawLines.size() - 1 && raw.isEmpty())
            break; // the newline that ends the last line
        Line line;
        line.text = raw;
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            const int close = trimmed.lastIndexOf(QLatin1Char(']'));
            if (close > 0) {
                line.kind = Line::Section;
                line.name = trimmed.mid(1, close - 1).trimmed();
            }
        } else if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char(';'))) {
            line.kind = Line::Entry;
            const int eq = trimmed.indexOf(QLatin1Char('='));
            if (eq < 0) {
                line.name = trimmed;
            } else {
                line.name = trimmed.left(eq).trimmed();
                line.value = trimmed.mid(eq + 1).trimmed();
            }
        }
        lines_.append(line);
    }
}

int ProfileFile::FindSection(const QString &section) const
{
    const QString name = section.trimmed();
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && SameName(lines_[i].name, name))
            return i;
    return -1;
}

int ProfileFile::SectionEnd(int headerLine) const
{
    int i = headerLine + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Section)
        ++i;
    return i;
}

int ProfileFile::FindEntry(const QString &section, const QString &key) const
{
    const int header = FindSection(section);
    if (header < 0)
        return -1;
    const QString name = key.trimmed();
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].kind == Line::Entry && SameName(lines_[i].name, name))
            return i;
    return -1;
}

QString ProfileFile::ReadString(const QString &section, const QString &key,
                                const QString &defaultValue) const
{
    const int entry = FindEntry(section, key);
    if (entry < 0)
        return defaultValue;
    QString value = lines_[entry].value;
    if (value.size() > 1) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value.left(kMaxValueLength);
}

int ProfileFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString text = ReadString(section, key, QString());
    bool ok = false;
    qlonglong value = 0;
    if (text.size() > 2 && text[0] == QLatin1Char('0')
        && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'))) {
        const QString digits = text.mid(2);
        if (!digits.startsWith(QLatin1Char('+')) && !digits.startsWith(QLatin1Char('-')))
            value = digits.toLongLong(&ok, 16);
        // Like the platform's reader, an eight-digit hexadecimal value wraps into the sign.
        if (ok && value > 0xFFFFFFFFLL)
            ok = false;
        if (ok && value > 0x7FFFFFFFLL)
            value -= 0x100000000LL;
    } else {
        value = text.toLongLong(&ok, 10);
        if (ok && (value < INT32_MIN || value > INT32_MAX))
            ok = false;
    }
    return ok ? int(value) : defaultValue;
}

bool ProfileFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double ProfileFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    return StrToFloatDef(ReadString(section, key, QString()), defaultValue);
}

void ProfileFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    const QString entryText = keyName + QLatin1Char('=') + OneLine(value);
    Line entry;
    entry.kind = Line::Entry;
    entry.text = entryText;
    entry.name = keyName;
    entry.value = OneLine(value).trimmed();

    const int existing = FindEntry(sectionName, keyName);
    if (existing >= 0) {
        lines_[existing] = entry;
    } else {
        int header = FindSection(sectionName);
        if (header < 0) {
            if (!lines_.isEmpty() && !lines_.back().text.trimmed().isEmpty())
                lines_.append(Line());
            Line head;
            head.kind = Line::Section;
            head.text = QLatin1Char('[') + sectionName + QLatin1Char(']');
            head.name = sectionName;
            lines_.append(head);
            header = lines_.size() - 1;
        }
        // After the section's last non-blank line, so blank lines between sections stay between.
        int insertAt = SectionEnd(header);
        while (insertAt - 1 > header && lines_[insertAt - 1].text.trimmed().isEmpty())
            --insertAt;
        lines_.insert(insertAt, entry);
    }
    dirty_ = true;
}

void ProfileFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void ProfileFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void ProfileFile::WriteFloat(const QString &section, const QString &key, double value)
{
    WriteString(section, key, FloatToStr(value));
}

void ProfileFile::EraseSection(const QString &section)
{
    for (int header = FindSection(section); header >= 0; header = FindSection(section)) {
        lines_.remove(header, SectionEnd(header) - header);
        dirty_ = true;
    }
}

QStringList ProfileFile::ReadSections() const
{
    QStringList names;
    for (const Line &line : lines_)
        if (line.kind == Line::Section)
            names << line.name;
    return CapNameList(names);
}

QStringList ProfileFile::ReadSection(const QString &section) const
{
    QStringList names;
    const int header = FindSection(section);
    if (header < 0)
        return names;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].kind == Line::Entry)
            names << lines_[i].name;
    return CapNameList(names);
}

bool ProfileFile::SectionExists(const QString &section) const
{
    return FindSection(section) >= 0;
}

bool ProfileFile::ValueExists(const QString &section, const QString &key) const
{
    return FindEntry(section, key) >= 0;
}

void ProfileFile::UpdateFile()
{
    if (!dirty_)
        return;
    QString text;
    for (const Line &line : lines_)
        text += line.text + QLatin1String("\r\n");
    dirty_ = false; // a failed write is the caller's to report, not the destructor's to retry
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly) || file.write(EncodeFileText(text)) < 0 || !file.commit())
        throw AppError(QStringLiteral("Unable to write to %1").arg(fileName_));
}
