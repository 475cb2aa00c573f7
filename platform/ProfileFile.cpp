#include "platform/ProfileFile.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/AppError.h"
#include "platform/NumText.h"

namespace {

QString Folded(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

// How a line's bytes can be read.
enum class LineCode {
    Ascii,       // either way the same text
    Windows1251, // not valid UTF-8
    Utf8,        // valid UTF-8 that Windows-1251 text would not give
    Either,      // valid UTF-8 whose only non-ASCII bytes are pairs that stand alone
};

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

LineCode ClassifyLine(const QByteArray &line, QString *utf8Text)
{
    bool ascii = true;
    for (const char c : line)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return LineCode::Ascii;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *utf8Text = utf8.decode(line);
    if (utf8.hasError())
        return LineCode::Windows1251;
    // Valid UTF-8: every non-ASCII character is a lead byte and its continuation bytes. Only a
    // two-byte character (lead 0xC2..0xDF, Windows-1251's capitals В..Я, then one byte of
    // 0x80..0xBF, its signs and rarer letters) can be Windows-1251 text as well, and in that text
    // such a pair stands alone: a capital and a sign after a blank or a '=', as in "Т№1".
    const int n = int(line.size());
    for (int i = 0; i < n; ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte < 0x80)
            continue;
        if (byte >= 0xE0)
            return LineCode::Utf8;
        const auto second = static_cast<unsigned char>(line[i + 1]);
        if (second == 0x98) // the one byte Windows-1251 leaves unassigned
            return LineCode::Utf8;
        if (i > 0) {
            const char before = line[i - 1];
            if (static_cast<unsigned char>(before) >= 0x80 || IsAsciiLetter(before)
                || IsAsciiDigit(before))
                return LineCode::Utf8;
        }
        if (i + 2 < n) {
            const char after = line[i + 2];
            if (static_cast<unsigned char>(after) >= 0x80 || IsAsciiLetter(after))
                return LineCode::Utf8;
        }
        ++i;
    }
    return LineCode::Either;
}

} // namespace

QStringList DecodeProfileLines(QByteArray bytes)
{
    bool fileShowsUtf8 = bytes.startsWith("\xEF\xBB\xBF");
    if (fileShowsUtf8)
        bytes.remove(0, 3);
    QStringDecoder cp1251("windows-1251"); // one byte a character: no state carries over
    const QList<QByteArray> rawLines = bytes.split('\n');
    QList<LineCode> codes;
    QStringList utf8Texts;
    codes.reserve(rawLines.size());
    utf8Texts.reserve(rawLines.size());
    bool fileShowsWindows1251 = false;
    for (const QByteArray &line : rawLines) {
        QString utf8Text;
        const LineCode code = ClassifyLine(line, &utf8Text);
        fileShowsUtf8 = fileShowsUtf8 || code == LineCode::Utf8;
        fileShowsWindows1251 = fileShowsWindows1251 || code == LineCode::Windows1251;
        codes << code;
        utf8Texts << utf8Text;
    }
    const bool eitherIsUtf8 = fileShowsUtf8 && !fileShowsWindows1251;
    QStringList lines;
    lines.reserve(rawLines.size());
    for (int i = 0; i < rawLines.size(); ++i) {
        switch (codes[i]) {
        case LineCode::Ascii:
            lines << QString::fromLatin1(rawLines[i]);
            break;
        case LineCode::Utf8:
            lines << utf8Texts[i];
            break;
        case LineCode::Either:
            lines << (eitherIsUtf8 ? utf8Texts[i] : QString(cp1251.decode(rawLines[i])));
            break;
        case LineCode::Windows1251:
            lines << QString(cp1251.decode(rawLines[i]));
            break;
        }
    }
    return lines;
}

namespace {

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
    blocks_.clear();
    blocks_.append(Block()); // the lines before the first section
    QFile file(fileName_);
    if (file.open(QIODevice::ReadOnly)) {
        // A missing or unreadable file reads as empty: every value takes its default.
        const QStringList rawLines = DecodeProfileLines(file.readAll());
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
            if (line.kind == Line::Section)
                blocks_.append(Block());
            Block &block = blocks_.back();
            block.lines.append(line);
            if (line.kind == Line::Entry) {
                const QString key = Folded(line.name);
                if (!block.firstKey.contains(key)) // the first of two equal keys wins
                    block.firstKey.insert(key, int(block.lines.size()) - 1);
            }
        }
    }
    IndexBlocks();
}

void ProfileFile::IndexBlocks()
{
    firstBlock_.clear();
    for (int i = 1; i < blocks_.size(); ++i) {
        const QString name = Folded(blocks_[i].lines[0].name);
        if (!firstBlock_.contains(name)) // the first of two equal sections wins
            firstBlock_.insert(name, i);
    }
}

const ProfileFile::Block *ProfileFile::FindBlock(const QString &section) const
{
    const int index = firstBlock_.value(Folded(section), -1);
    return index < 0 ? nullptr : &blocks_[index];
}

ProfileFile::Block *ProfileFile::FindBlock(const QString &section)
{
    const int index = firstBlock_.value(Folded(section), -1);
    return index < 0 ? nullptr : &blocks_[index];
}

const ProfileFile::Line *ProfileFile::FindEntry(const QString &section, const QString &key) const
{
    const Block *block = FindBlock(section);
    if (!block)
        return nullptr;
    const int index = block->firstKey.value(Folded(key), -1);
    return index < 0 ? nullptr : &block->lines[index];
}

QString ProfileFile::ReadString(const QString &section, const QString &key,
                                const QString &defaultValue) const
{
    const Line *entry = FindEntry(section, key);
    if (!entry)
        return defaultValue;
    QString value = entry->value;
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
    dirty_ = true;

    Block *block = FindBlock(sectionName);
    if (block) {
        const int existing = block->firstKey.value(Folded(keyName), -1);
        if (existing >= 0) {
            block->lines[existing] = entry;
            return;
        }
    } else {
        // A blank line between the last section and the new one.
        for (int i = int(blocks_.size()) - 1; i >= 0; --i) {
            if (blocks_[i].lines.isEmpty())
                continue;
            if (!blocks_[i].lines.back().text.trimmed().isEmpty())
                blocks_.back().lines.append(Line());
            break;
        }
        Line head;
        head.kind = Line::Section;
        head.text = QLatin1Char('[') + sectionName + QLatin1Char(']');
        head.name = sectionName;
        blocks_.append(Block());
        blocks_.back().lines.append(head);
        firstBlock_.insert(Folded(sectionName), int(blocks_.size()) - 1);
        block = &blocks_.back();
    }
    // After the section's last non-blank line, so blank lines between sections stay between; only
    // blank lines follow, so no key's place moves.
    int insertAt = int(block->lines.size());
    while (insertAt - 1 > 0 && block->lines[insertAt - 1].text.trimmed().isEmpty())
        --insertAt;
    block->lines.insert(insertAt, entry);
    block->firstKey.insert(Folded(keyName), insertAt);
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
    if (!FindBlock(section))
        return;
    const QString name = Folded(section);
    for (int i = int(blocks_.size()) - 1; i >= 1; --i)
        if (Folded(blocks_[i].lines[0].name) == name)
            blocks_.remove(i);
    IndexBlocks();
    dirty_ = true;
}

QStringList ProfileFile::ReadSections() const
{
    QStringList names;
    for (int i = 1; i < blocks_.size(); ++i)
        names << blocks_[i].lines[0].name;
    return CapNameList(names);
}

QStringList ProfileFile::ReadSection(const QString &section) const
{
    QStringList names;
    if (const Block *block = FindBlock(section)) {
        for (const Line &line : block->lines)
            if (line.kind == Line::Entry)
                names << line.name;
    }
    return CapNameList(names);
}

bool ProfileFile::SectionExists(const QString &section) const
{
    return FindBlock(section) != nullptr;
}

bool ProfileFile::ValueExists(const QString &section, const QString &key) const
{
    return FindEntry(section, key) != nullptr;
}

void ProfileFile::UpdateFile()
{
    if (!dirty_)
        return;
    QString text;
    for (const Block &block : std::as_const(blocks_))
        for (const Line &line : block.lines)
            text += line.text + QLatin1String("\r\n");
    dirty_ = false; // a failed write is the caller's to report, not the destructor's to retry
    const QByteArray bytes = EncodeFileText(text);
    QSaveFile file(fileName_);
    // The file is buffered: a full disk shows only when the buffer goes out, so the flush and the
    // file's error state are checked before the new file takes the old one's place.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
                         && file.flush() && file.error() == QFileDevice::NoError;
    if (!written || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        // The grower is told in the program's own words, which name the file; the system's
        // reason stays with the technical cause.
        throw MessageError(QStringLiteral("FileNotWritten"),
                           QStringLiteral("Unable to write to %1: %2").arg(fileName_, reason),
                           QLatin1Char(' ') + fileName_);
    }
}
