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
//  - each line is read as UTF-8 when its bytes are valid UTF-8, otherwise as Windows-1251, so a
//    file that mixes the two keeps both; files are written in Windows-1251, so files made on
//    Windows stay readable; a text that Windows-1251 cannot hold makes the file be written in
//    UTF-8 instead, rather than lose characters.
//
// Writes are kept in memory until UpdateFile(); the destructor writes what is still pending.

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

    // Writes pending changes; throws AppError naming the file when it cannot be written.
    void UpdateFile();

private:
    struct Line {
        enum Kind { Other, Section, Entry };
        Kind kind = Other;
        QString text;  // the line as it stands in the file
        QString name;  // section or key name, trimmed
        QString value; // entry value, trimmed, quotes kept
    };

    int FindSection(const QString &section) const;          // index of its header line, or -1
    int SectionEnd(int headerLine) const;                   // index one past its last line
    int FindEntry(const QString &section, const QString &key) const;
    void Load();

    QString fileName_;
    QVector<Line> lines_;
    bool dirty_ = false;
};
