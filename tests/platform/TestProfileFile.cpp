/*
 * Checks the ini-style settings reader and writer against files the test writes byte for byte into
 * a fresh temporary folder before each case. Each case puts raw bytes on disk with Put, opens a
 * ProfileFile on the same path, reads or writes through it, and then compares the bytes that
 * UpdateFile or the object's destruction left with Bytes. The cases pin down case-insensitive
 * section and key lookup, quote and space trimming, number parsing with defaults, CRLF output, the
 * choice between Windows-1251 and UTF-8 on saving, failure reports that name the file, and the
 * caps on returned name lists.
 */
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include <QStringEncoder>

#include "platform/AppError.h"
#include "platform/ProfileFile.h"

class TestProfileFile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void readString_data();
    void readString();
    void readInteger_data();
    void readInteger();
    void readBool_data();
    void readBool();
    void readFloat();
    void writeUpdatesInPlace();
    void writeAppendsKeysAndSections();
    void eraseSection();
    void keysStayFoundThroughWrites();
    void writesWindows1251UnlessTextDoesNotFit();
    void linesInEitherEncodingSurviveAWrite_data();
    void linesInEitherEncodingSurviveAWrite();
    void pendingWritesReachTheFile();
    void unwritableFileNamesItself();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void nameListsAreCapped();

private:
    // Every case uses the same file name inside its own folder, so a case only ever sees what it
    // wrote itself.
    QString Path() const { return dir_->filePath(QStringLiteral("test.ini")); }
    void Put(const QByteArray &bytes);
    QByteArray Bytes() const;
    // Replaced in init before each case; the QTemporaryDir it held is destroyed on reassignment
    // and takes its files with it.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Runs before every test function, so each starts from an empty folder with no test.ini.
void TestProfileFile::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
}

// Truncates so no tail of an earlier, longer file lingers, and writes the bytes unchanged so a
// case controls encoding, byte order mark and line endings exactly; a failed QVERIFY here leaves
// only Put, but the failure is still recorded.
void TestProfileFile::Put(const QByteArray &bytes)
{
    QFile f(Path());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A missing or unreadable file reads as an empty array, which then fails the comparison instead of
// throwing.
QByteArray TestProfileFile::Bytes() const
{
    QFile f(Path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds file bytes as Windows-1251, where each Cyrillic letter takes one byte, unlike two in
// UTF-8.
static QByteArray Cp1251(const QString &text)
{
    QStringEncoder enc("windows-1251");
    return enc.encode(text);
}

// Every row looks the key up with the default "<default>", so rows expecting def show the key
// counted as absent, while the empty-value row shows an empty string counted as present.
void TestProfileFile::readString_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QString def = QStringLiteral("<default>");
    QTest::newRow("names without case") << QByteArray("[params]\nph=6,2\n") << "Params" << "PH" << "6,2";
    QTest::newRow("spaces dropped") << QByteArray("[ S ]\n  key  =  a value  \n") << "S" << "key" << "a value";
    QTest::newRow("double quotes") << QByteArray("[S]\nk=\" padded \"\n") << "S" << "k" << " padded ";
    QTest::newRow("single quotes") << QByteArray("[S]\nk='x'\n") << "S" << "k" << "x";
    // Quotes come off only when the first and last characters are the same quote; here they
    // differ, so both stay.
    QTest::newRow("unequal quotes stay") << QByteArray("[S]\nk=\"x'\n") << "S" << "k" << "\"x'";
    // A lone quote is both the first and the last character yet stays, so stripping needs at least
    // two characters.
    QTest::newRow("lone quote stays") << QByteArray("[S]\nk=\"\n") << "S" << "k" << "\"";
    // K and k name the same key under case-insensitive lookup, and the earlier line is the one
    // returned.
    QTest::newRow("first key wins") << QByteArray("[S]\nK=1\nk=2\n") << "S" << "k" << "1";
    // [S] and [s] are one name; only the first such section is searched, so j in the second one is
    // not found.
    QTest::newRow("first section wins") << QByteArray("[S]\nk=1\n[s]\nk=2\nj=3\n") << "S" << "j" << def;
    QTest::newRow("missing key") << QByteArray("[S]\nk=1\n") << "S" << "x" << def;
    QTest::newRow("missing section") << QByteArray("[S]\nk=1\n") << "T" << "k" << def;
    QTest::newRow("empty value is a value") << QByteArray("[S]\nk=\n") << "S" << "k" << "";
    QTest::newRow("equals in value") << QByteArray("[S]\nk=a=b\n") << "S" << "k" << "a=b";
    // A line starting with a semicolon is a comment, so its text never becomes a key named ;k.
    QTest::newRow("comment is no key") << QByteArray("[S]\n;k=1\n") << "S" << ";k" << def;
    QTest::newRow("CRLF lines") << QByteArray("[S]\r\nk=v\r\n") << "S" << "k" << "v";
    // A 3000-character value comes back as its first 2047 characters.
    QTest::newRow("cap at 2047") << QByteArray("[S]\nk=") + QByteArray(3000, 'x') << "S" << "k"
                                 << QString(2047, QLatin1Char('x'));
    // The same Cyrillic text as Windows-1251 bytes and as UTF-8 bytes must read alike, so the
    // reader has to tell the encodings apart from the bytes.
    QTest::newRow("Windows-1251") << Cp1251(QStringLiteral("[Language]\nName=Русский\n"))
                                  << "Language" << "Name" << "Русский";
    QTest::newRow("UTF-8") << QStringLiteral("[Language]\nName=Русский\n").toUtf8()
                           << "language" << "NAME" << "Русский";
    // The three bytes before [S] are the UTF-8 byte order mark; they must not end up in the first
    // section's name.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF[S]\nk=v\n") << "S" << "k" << "v";
    // Case-insensitive lookup covers Cyrillic letters too, not only ASCII.
    QTest::newRow("Cyrillic names without case") << QStringLiteral("[Раздел]\nКлюч=1\n").toUtf8()
                                                 << "РАЗДЕЛ" << "ключ" << "1";
}

void TestProfileFile::readString()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    Put(file);
    QCOMPARE(ProfileFile(Path()).ReadString(section, key, QStringLiteral("<default>")), expected);
}

// Every row reads key k with default 77, so 77 marks a value that did not parse as a whole 32-bit
// integer.
void TestProfileFile::readInteger_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << "1500" << 1500;
    QTest::newRow("negative") << "-5" << -5;
    QTest::newRow("hexadecimal") << "0x3E8" << 1000;
    // The hexadecimal form is taken as a 32-bit pattern, so all ones gives -1, whereas the decimal
    // row beyond 32 bits falls back to 77.
    QTest::newRow("hexadecimal wraps") << "0xFFFFFFFF" << -1;
    QTest::newRow("not a number") << "abc" << 77;
    QTest::newRow("trailing letters") << "12abc" << 77;
    QTest::newRow("decimal comma") << "6,2" << 77;
    QTest::newRow("empty") << "" << 77;
    QTest::newRow("beyond 32 bits") << "99999999999" << 77;
}

void TestProfileFile::readInteger()
{
    QFETCH(QString, value);
    QFETCH(int, expected);
    Put("[S]\nk=" + value.toUtf8() + "\n");
    QCOMPARE(ProfileFile(Path()).ReadInteger(QStringLiteral("S"), QStringLiteral("k"), 77), expected);
}

// Nonzero numbers read as true (1 and 2 here) and 0 as false; the word true is not a number, so
// the default comes back.
void TestProfileFile::readBool_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");
    QTest::newRow("1") << "1" << false << true;
    QTest::newRow("2 is true") << "2" << false << true;
    QTest::newRow("0") << "0" << true << false;
    QTest::newRow("word reads as default") << "true" << false << false;
}

void TestProfileFile::readBool()
{
    QFETCH(QString, value);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);
    Put("[S]\nk=" + value.toUtf8() + "\n");
    QCOMPARE(ProfileFile(Path()).ReadBool(QStringLiteral("S"), QStringLiteral("k"), defaultValue),
             expected);
}

// Floats are read with a decimal comma: 6,2 gives 6.2, while 6.2 written with a point is rejected
// and gives the default 5.7, as a missing key does.
void TestProfileFile::readFloat()
{
    Put("[S]\ncomma=6,2\npoint=6.2\n");
    ProfileFile ini(Path());
    QCOMPARE(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("comma"), 5.7), 6.2);
    QCOMPARE(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("point"), 5.7), 5.7);
    QCOMPARE(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("none"), 5.7), 5.7);
}

// The writes name the section and key in other letter cases, yet the existing lines are replaced
// where they stand; the comment, the blank line and the other keys keep their places, the replaced
// key takes the write's spelling (pH), and 5.5 is written with a decimal comma as 5,5.
void TestProfileFile::writeUpdatesInPlace()
{
    Put("; settings\r\n[MainForm]\r\nTop=5\r\nMoveTomat=0\r\n\r\n[Params]\r\nPH=6,2\r\nBak=1000\r\n");
    {
        ProfileFile ini(Path());
        ini.WriteInteger(QStringLiteral("mainform"), QStringLiteral("Top"), 7);
        ini.WriteFloat(QStringLiteral("Params"), QStringLiteral("pH"), 5.5);
        ini.UpdateFile();
    }
    QCOMPARE(Bytes(), QByteArray("; settings\r\n[MainForm]\r\nTop=7\r\nMoveTomat=0\r\n\r\n"
                                 "[Params]\r\npH=5,5\r\nBak=1000\r\n"));
}

// The file has LF line ends, yet every line comes out with CRLF; a new key goes after its
// section's last key and before the blank line, a new section goes at the end after a blank line,
// and a line break inside a value is saved as a space.
void TestProfileFile::writeAppendsKeysAndSections()
{
    Put("[A]\nx=1\n\n[B]\ny=2\n");
    {
        ProfileFile ini(Path());
        ini.WriteString(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3"));
        ini.WriteString(QStringLiteral("C"), QStringLiteral("w"), QStringLiteral("two\nlines"));
        ini.UpdateFile();
    }
    QCOMPARE(Bytes(), QByteArray("[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n\r\n[C]\r\nw=two lines\r\n"));
}

// EraseSection removes every section of the name in any letter case, both [Hoz] and [hoz] here, so
// Teplic from the second is gone as well.
void TestProfileFile::eraseSection()
{
    Put("[Hoz]\nCeh=A\n[Params]\nBak=1500\n[hoz]\nTeplic=B\n");
    {
        ProfileFile ini(Path());
        ini.EraseSection(QStringLiteral("HOZ"));
        QVERIFY(!ini.SectionExists(QStringLiteral("Hoz")));
        QCOMPARE(ini.ReadString(QStringLiteral("Hoz"), QStringLiteral("Teplic"), QStringLiteral("none")),
                 QStringLiteral("none"));
        ini.UpdateFile();
    }
    QCOMPARE(Bytes(), QByteArray("[Params]\r\nBak=1500\r\n"));
}

// Lookups keep working while writes and an erasure change the lines beneath them; writes go into
// the first section of a name, so the second [ferts] holding 9 stays untouched, and an erased
// section written again is recreated at the end in the write's spelling.
void TestProfileFile::keysStayFoundThroughWrites()
{
    Put("[Ferts]\n7=1\n\n[Params]\nBak=1\n[ferts]\n9=1\n");
    {
        ProfileFile ini(Path());
        const QString ferts = QStringLiteral("Ferts");
        ini.WriteInteger(ferts, QStringLiteral("8"), 1); // into the first section of the name
        ini.WriteInteger(QStringLiteral("FERTS"), QStringLiteral("8"), 0); // in place
        ini.WriteInteger(ferts, QStringLiteral("7"), 0);
        QCOMPARE(ini.ReadInteger(ferts, QStringLiteral("8"), -1), 0);
        // Key 9 lives only in the second section of the name, which reads never reach, so the
        // default comes back.
        QCOMPARE(ini.ReadInteger(ferts, QStringLiteral("9"), -1), -1);
        ini.EraseSection(QStringLiteral("Params"));
        ini.WriteInteger(QStringLiteral("params"), QStringLiteral("Bak"), 2);
        QCOMPARE(ini.ReadInteger(ferts, QStringLiteral("7"), -1), 0);
        QCOMPARE(ini.ReadInteger(QStringLiteral("Params"), QStringLiteral("bak"), -1), 2);
        // ReadSection lists the keys of the first section of the name in file order.
        QCOMPARE(ini.ReadSection(ferts), (QStringList{"7", "8"}));
        ini.UpdateFile();
    }
    QCOMPARE(Bytes(), QByteArray("[Ferts]\r\n7=0\r\n8=0\r\n\r\n[ferts]\r\n9=1\r\n\r\n"
                                 "[params]\r\nBak=2\r\n"));
}

// A value that fits Windows-1251 is saved in it; once a character outside it is written, the whole
// file is saved as UTF-8 and still reads back unchanged.
void TestProfileFile::writesWindows1251UnlessTextDoesNotFit()
{
    {
        ProfileFile ini(Path());
        ini.WriteString(QStringLiteral("Params"), QStringLiteral("Hoz_Name"), QStringLiteral("Тепличный"));
        ini.UpdateFile();
    }
    QCOMPARE(Bytes(), Cp1251(QStringLiteral("[Params]\r\nHoz_Name=Тепличный\r\n")));
    {
        ProfileFile ini(Path());
        ini.WriteString(QStringLiteral("Params"), QStringLiteral("Hoz_Name"), QStringLiteral("温室 Тепличный"));
        ini.UpdateFile();
    }
    QCOMPARE(Bytes(), QStringLiteral("[Params]\r\nHoz_Name=温室 Тепличный\r\n").toUtf8());
    QCOMPARE(ProfileFile(Path()).ReadString(QStringLiteral("Params"), QStringLiteral("Hoz_Name"), QString()),
             QStringLiteral("温室 Тепличный"));
}

// Each row writes two value lines, possibly in different encodings, reads both, makes an unrelated
// write, and expects the whole file saved in writtenAs with both values reading back the same, so
// lines are decoded one by one while one encoding is chosen for the whole output.
void TestProfileFile::linesInEitherEncodingSurviveAWrite_data()
{
    QTest::addColumn<QByteArray>("hozNameLine");
    QTest::addColumn<QByteArray>("cehLine");
    QTest::addColumn<QString>("hozName");
    QTest::addColumn<QString>("ceh");
    QTest::addColumn<QString>("writtenAs");
    const QString farm = QStringLiteral("Тепличный комбинат");
    const QString unit = QStringLiteral("Овощной");
    QTest::newRow("UTF-8, then Windows-1251")
        << ("Hoz_Name=" + farm.toUtf8()) << ("Ceh=" + Cp1251(unit)) << farm << unit
        << "windows-1251";
    QTest::newRow("Windows-1251, then UTF-8")
        << ("Hoz_Name=" + Cp1251(farm)) << ("Ceh=" + unit.toUtf8()) << farm << unit
        << "windows-1251";
    QTest::newRow("both Windows-1251")
        << ("Hoz_Name=" + Cp1251(farm)) << ("Ceh=" + Cp1251(unit)) << farm << unit
        << "windows-1251";
    // A character Windows-1251 lacks keeps the whole file in UTF-8, the other line included.
    QTest::newRow("UTF-8 beyond Windows-1251, then Windows-1251")
        << QStringLiteral("Hoz_Name=温室 Южный").toUtf8() << ("Ceh=" + Cp1251(unit))
        << QStringLiteral("温室 Южный") << unit << "UTF-8";
    QTest::newRow("plain ASCII") << QByteArray("Hoz_Name=Farm 1") << QByteArray("Ceh=Unit 2")
                                 << "Farm 1" << "Unit 2" << "windows-1251";
    // Windows-1251 text whose bytes happen to be valid UTF-8: a capital from В to Я and a sign.
    const QStringList pairs{"Т№1", "В«1", "Ц№2", "Р№1", "Чё", "С»"};
    // Each of these names gives Windows-1251 bytes that are also valid UTF-8, yet the Windows-1251
    // reading is expected, so being valid UTF-8 alone does not settle a line's encoding.
    for (const QString &name : pairs) {
        QTest::newRow(qPrintable(name + QStringLiteral(", Windows-1251")))
            << ("Hoz_Name=" + Cp1251(name)) << QByteArray("Ceh=Unit 2") << name << "Unit 2"
            << "windows-1251";
    }
    QTest::newRow("greenhouse Т№1, Windows-1251")
        << QByteArray("Hoz_Name=Farm") << ("Ceh=" + Cp1251(QStringLiteral("Т№1"))) << "Farm"
        << "Т№1" << "windows-1251";
    QTest::newRow("В«1», Windows-1251")
        << ("Hoz_Name=" + Cp1251(QStringLiteral("В«1»"))) << QByteArray("Ceh=Unit 2") << "В«1»"
        << "Unit 2" << "windows-1251";
    QTest::newRow("Ц№2°, Windows-1251")
        << ("Hoz_Name=" + Cp1251(QStringLiteral("Ц№2°"))) << QByteArray("Ceh=Unit 2") << "Ц№2°"
        << "Unit 2" << "windows-1251";
    QTest::newRow("ООО Т№1 beside a Cyrillic line, Windows-1251")
        << ("Hoz_Name=" + Cp1251(QStringLiteral("ООО Т№1"))) << ("Ceh=" + Cp1251(unit))
        << "ООО Т№1" << unit << "windows-1251";
    QTest::newRow("Т№1 beside a Cyrillic line, Windows-1251")
        << ("Hoz_Name=" + Cp1251(farm)) << ("Ceh=" + Cp1251(QStringLiteral("Т№1"))) << farm
        << "Т№1" << "windows-1251";
    // The same short text stored as real UTF-8 also reads as itself, and since it fits
    // Windows-1251 the saved file uses that encoding.
    QTest::newRow("Т№1, UTF-8")
        << ("Hoz_Name=" + QStringLiteral("Т№1").toUtf8()) << QByteArray("Ceh=Unit 2") << "Т№1"
        << "Unit 2" << "windows-1251";
    // UTF-8 letters Windows-1251 lacks, inside words: the file stays UTF-8.
    QTest::newRow("Gärtnerei, UTF-8")
        << ("Hoz_Name=" + QStringLiteral("Gärtnerei").toUtf8()) << QByteArray("Ceh=Unit 2")
        << "Gärtnerei" << "Unit 2" << "UTF-8";
    // Letters such as Қ have no Windows-1251 byte, so the file is saved as UTF-8.
    QTest::newRow("Қазақ, UTF-8")
        << ("Hoz_Name=" + QStringLiteral("Қазақ").toUtf8()) << QByteArray("Ceh=Unit 2")
        << "Қазақ" << "Unit 2" << "UTF-8";
    // A file the program wrote in UTF-8: a line both readings fit follows the file.
    QTest::newRow("é1 in a UTF-8 file")
        << QStringLiteral("Hoz_Name=温室").toUtf8() << ("Ceh=" + QStringLiteral("é1").toUtf8())
        << "温室" << "é1" << "UTF-8";
}

// The unrelated write to MainForm makes UpdateFile rewrite the Params and Hoz lines too, so each
// of them has to be decoded and encoded again.
void TestProfileFile::linesInEitherEncodingSurviveAWrite()
{
    QFETCH(QByteArray, hozNameLine);
    QFETCH(QByteArray, cehLine);
    QFETCH(QString, hozName);
    QFETCH(QString, ceh);
    QFETCH(QString, writtenAs);
    Put("[Params]\r\n" + hozNameLine + "\r\n[Hoz]\r\n" + cehLine + "\r\n");
    const QString params = QStringLiteral("Params");
    const QString hoz = QStringLiteral("Hoz");
    {
        ProfileFile ini(Path());
        QCOMPARE(ini.ReadString(params, QStringLiteral("Hoz_Name"), QString()), hozName);
        QCOMPARE(ini.ReadString(hoz, QStringLiteral("Ceh"), QString()), ceh);
        ini.WriteInteger(QStringLiteral("MainForm"), QStringLiteral("Top"), 5);
        ini.UpdateFile();
    }
    const QString text = "[Params]\r\nHoz_Name=" + hozName + "\r\n[Hoz]\r\nCeh=" + ceh
                         + "\r\n\r\n[MainForm]\r\nTop=5\r\n";
    // The expected bytes are the whole text in the one encoding the row names, line endings
    // included.
    QStringEncoder encoder(qPrintable(writtenAs));
    QCOMPARE(Bytes(), QByteArray(encoder.encode(text)));
    const ProfileFile again(Path());
    QCOMPARE(again.ReadString(params, QStringLiteral("Hoz_Name"), QString()), hozName);
    QCOMPARE(again.ReadString(hoz, QStringLiteral("Ceh"), QString()), ceh);
}

// UpdateFile is never called; leaving the block destroys the object, which must still save the
// pending write, and false is saved as 0.
void TestProfileFile::pendingWritesReachTheFile()
{
    {
        ProfileFile ini(Path());
        ini.WriteBool(QStringLiteral("MainForm"), QStringLiteral("MoveTomat"), false);
    }
    QCOMPARE(Bytes(), QByteArray("[MainForm]\r\nMoveTomat=0\r\n"));
}

// The folder does not exist, so saving fails, and the AppError message must carry the full path of
// the file.
void TestProfileFile::unwritableFileNamesItself()
{
    const QString path = dir_->filePath(QStringLiteral("missing-folder/config.ini"));
    ProfileFile ini(path);
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("k"), 1);
    try {
        ini.UpdateFile();
        QFAIL("writing into a missing folder succeeded");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
    }
}

namespace {

// Files this process writes may grow to `bytes` and no further, as on a full disk: a write past
// the limit fails (EFBIG) instead of ending the process.
class FileSizeLimit
{
public:
    // Saves the current limit and the SIGXFSZ handler so the destructor can restore both; ignoring
    // SIGXFSZ makes an oversized write fail with EFBIG instead of taking the signal's default
    // action, and only the soft limit changes, so raising it back stays allowed.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the handler, so no write after this point can meet the old limit
    // with the default action in place.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

} // namespace

// Both rows go past the 512-byte limit set below: the shorter fails only when the buffer is
// flushed, the longer while data is still going out, covering both places the writer must check.
void TestProfileFile::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("valueLength");
    // A settings file fits the writer's buffer: the failure shows only when the buffer goes out.
    QTest::newRow("failing when the buffer goes out") << 2000;
    QTest::newRow("failing while written") << 100000;
}

// A failed save must leave the old bytes as they were and no other file in the folder, and report
// a MessageError with key FileNotWritten and a detail of a space then the path; a plain AppError
// still yields the message but leaves the key empty, failing the key comparison.
void TestProfileFile::fullDiskKeepsTheOldFile()
{
    QFETCH(int, valueLength);
    const QByteArray old = Cp1251(QStringLiteral("[Params]\r\nHoz_Name=Тепличный\r\nBak=1500\r\n"));
    Put(old);
    ProfileFile ini(Path());
    ini.WriteString(QStringLiteral("Params"), QStringLiteral("Hoz_Name"),
                    QString(valueLength, QLatin1Char('x')));
    QString message;
    QString key;
    QString detail;
    {
        // Scoped so the limit and the signal handler are back before the checks below read the
        // folder.
        const FileSizeLimit limit(512);
        try {
            ini.UpdateFile();
        } catch (const MessageError &e) {
            message = e.message();
            key = e.key();
            detail = e.detail();
        } catch (const AppError &e) {
            message = e.message();
        }
    }
    QVERIFY2(message.contains(Path()), qPrintable(message));
    // The grower is told in one of the program's messages, in the program's language, and the
    // file is named after it.
    QCOMPARE(key, QStringLiteral("FileNotWritten"));
    QCOMPARE(detail, QLatin1Char(' ') + Path());
    QCOMPARE(Bytes(), old);
    // Only test.ini is left, so no temporary file from the failed save remains.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{QStringLiteral("test.ini")});
}

void TestProfileFile::nameListsAreCapped()
{
    // 2000 keys of 9 characters take 20000 characters with their separators.
    QByteArray file = "[Big]\n";
    // Counting from 100000 keeps every key at exactly 9 characters, so the cut-off point can be
    // computed.
    for (int i = 0; i < 2000; ++i)
        file += "key" + QByteArray::number(100000 + i) + "=v\n";
    Put(file);
    const QStringList keys = ProfileFile(Path()).ReadSection(QStringLiteral("big"));
    // 1638 whole names (16380 characters), then the cut one fills the 16382 the list may hold.
    QCOMPARE(keys.size(), 1639);
    // Index 1637 is the 1638th name, the last whole one.
    QCOMPARE(keys.at(1637), QStringLiteral("key101637"));
    QCOMPARE(keys.last(), QStringLiteral("ke"));
    // The section name comes back in its file spelling, Big, although ReadSection above asked for
    // big.
    QCOMPARE(ProfileFile(Path()).ReadSections(), QStringList{QStringLiteral("Big")});
}

// The tests run without an application object, so ProfileFile is used here without one.
QTEST_APPLESS_MAIN(TestProfileFile)
#include "TestProfileFile.moc"
