#pragma once
// Profile (INI) files with the semantics the program's settings, language files and language
// choice were always written with:
//  - "[Section]" lines open sections, "key=value" lines follow; section and key names match
//    without regard to case; the first of two equal sections or keys wins;
//  - spaces around names and values are dropped; one enclosing pair of equal single or double
//    quotes is stripped from a value; a value reads as at most 2047 characters;
//  - the list of section names, and of key names of one section, holds at most 16384 characters
//    (each name followed by one separator, the list by one more), so a longer list is cut;
//  - writing updates a key in place (with the writer's spelling of its name), appends missing keys
//    and sections, keeps every other line; erasing a section removes it with all its keys;
//  - each line is read as UTF-8 or as Windows-1251 on its own (see DecodeProfileLines), so a file
//    that mixes the two keeps both; files are written in Windows-1251, so files made on Windows
//    stay readable; a text that Windows-1251 cannot hold makes the file be written in UTF-8
//    instead, rather than lose characters;
//  - a key is found by its name in constant time, however many keys its section holds (a farm's
//    ticks are one key per fertilizer).
//
// Writes are kept in memory until UpdateFile(); the destructor writes what is still pending.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class ProfileFile
{
public:
    static constexpr int kMaxValueLength = 2047;
    static constexpr int kNameListBufferSize = 16384;

    explicit ProfileFile(const QString &fileName);
    ~ProfileFile();
    ProfileFile(const ProfileFile &) = delete;
    ProfileFile &operator=(const ProfileFile &) = delete;

    const QString &FileName() const { return fileName_; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Decimal, or hexadecimal after "0x"; anything else, or out of 32-bit range, gives the default.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // Read as an integer: not 0 is true.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    // A number text with ',' as decimal separator; anything else gives the default.
    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void WriteFloat(const QString &section, const QString &key, double value);
    void EraseSection(const QString &section);

    QStringList ReadSections() const;
    QStringList ReadSection(const QString &section) const; // key names in file order
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;

    // Writes pending changes: the whole file is written beside the old one and put in its place
    // only when every byte reached the disk, so a full disk or any other failure leaves the old
    // file as it was, byte for byte. A failure (a full disk, a folder that cannot be written)
    // throws MessageError "FileNotWritten" naming the file.
    void UpdateFile();

private:
    struct Line {
        enum Kind { Other, Section, Entry };
        Kind kind = Other;
        QString text;  // the line as it stands in the file
        QString name;  // section or key name, trimmed
        QString value; // entry value, trimmed, quotes kept
    };
    // A section's header line and the lines after it up to the next header. The lines before the
    // first header form a section without a header, which no name addresses.
    struct Block {
        QVector<Line> lines;           // lines[0] is the header, when there is one
        QHash<QString, int> firstKey;  // folded key name -> index of its first entry in lines
        bool HasHeader() const { return !lines.isEmpty() && lines[0].kind == Line::Section; }
    };

    const Block *FindBlock(const QString &section) const; // the first of that name, or nullptr
    Block *FindBlock(const QString &section);
    const Line *FindEntry(const QString &section, const QString &key) const;
    void IndexBlocks();
    void Load();

    QString fileName_;
    QVector<Block> blocks_;                // in file order; blocks_[0] has no header
    QHash<QString, int> firstBlock_;       // folded section name -> index of its first block
    bool dirty_ = false;
};

// The lines of a profile file's bytes, each decoded on its own (a leading UTF-8 byte-order mark
// dropped). A line that is not valid UTF-8 is Windows-1251. A valid UTF-8 line is UTF-8 when it
// could not be Windows-1251 text: a character of three or four bytes, a byte Windows-1251 leaves
// unassigned, or two-byte characters whose Windows-1251 reading (a capital from В to Я and one of
// the signs or letters from 0x80 to 0xBF) is glued to a letter, a digit or another such pair. What
// is left are lines whose only non-ASCII text is such pairs standing alone, like "Т№1", "В«1" or
// "Ц№2": both readings are possible there, and the file decides, as the program writes a whole
// file in one encoding: UTF-8 when other lines show UTF-8 (or the file starts with the mark) and
// none shows Windows-1251, else Windows-1251.
QStringList DecodeProfileLines(QByteArray bytes);
