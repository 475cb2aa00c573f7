/*
 * Exercises ReadParams and WriteParams over a config.ini read and written through ProfileFile. The
 * reading rows check that key lookup ignores case, that only comma decimals count, and which
 * stored values are kept or replaced by the defaults. The writing tests check that other sections
 * survive, which key spelling ends up in the file, and that a written record reads back equal. Qt
 * calls init before every test slot, so each slot works in its own new temporary folder. A file
 * exists there only if that slot writes one.
 */
#include <QtTest>

#include "frame/params.h"
#include "platform/ProfileFile.h"

class TestParams : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void reading_data();
    void reading();
    void freshRecordHoldsTheDefaults();
    void missingFileGivesDefaults();
    void writingKeepsOrderAndSpelling();
    void saveThenLoadIsIdentical();

private:
    QString Path() const { return dir_->filePath(QStringLiteral("config.ini")); }
    // Assigning a new directory in init deletes the previous one with its config.ini, so no slot
    // sees another's file.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestParams::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
}

// Lets a data row name the member to check. The integer members come back converted to double, and
// an unknown name aborts the run instead of returning a value.
static double Field(const TParam &p, const QString &name)
{
    if (name == QLatin1String("PH")) return p.PH;
    if (name == QLatin1String("Bak")) return p.Bak;
    if (name == QLatin1String("Razb")) return p.Razb;
    if (name == QLatin1String("Toch_Calc")) return p.Toch_Calc;
    if (name == QLatin1String("Toch_Details")) return p.Toch_Details;
    if (name == QLatin1String("Toch_Raspr")) return p.Toch_Raspr;
    if (name == QLatin1String("Toch_Raspr_Micro")) return p.Toch_Raspr_Micro;
    if (name == QLatin1String("Toch_Conversion")) return p.Toch_Conversion;
    if (name == QLatin1String("HNO3A")) return p.HNO3A;
    if (name == QLatin1String("HNO3B")) return p.HNO3B;
    if (name == QLatin1String("OEDF")) return p.OEDF;
    if (name == QLatin1String("HCO3")) return p.HCO3;
    qFatal("unknown field");
}

void TestParams::reading_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("expected");
    QTest::newRow("pH with comma") << QByteArray("PH=6,2") << "PH" << 6.2;
    // With a point the text does not parse, so pH falls back to its default 5.7. The lowercase key
    // in the next row is still found, so key lookup ignores case.
    QTest::newRow("pH with point") << QByteArray("PH=6.2") << "PH" << 5.7;
    QTest::newRow("pH as written") << QByteArray("pH=6,2") << "PH" << 6.2;
    QTest::newRow("tank not a number") << QByteArray("Bak=abc") << "Bak" << 1000.0;
    QTest::newRow("tank hexadecimal") << QByteArray("Bak=0x3E8") << "Bak" << 1000.0;
    // The expected 1500 differs from the default, so this row shows that hexadecimal text is
    // parsed rather than replaced; the row above cannot tell.
    QTest::newRow("tank hexadecimal in range") << QByteArray("Bak=0x5DC") << "Bak" << 1500.0;
    QTest::newRow("tank in range") << QByteArray("Bak=1500") << "Bak" << 1500.0;
    // Outside the settings dialog's range but workable: kept as it stands.
    QTest::newRow("tank above range kept") << QByteArray("Bak=2500") << "Bak" << 2500.0;
    QTest::newRow("tank below range kept") << QByteArray("Bak=50") << "Bak" << 50.0;
    QTest::newRow("tank of 1 litre kept") << QByteArray("Bak=1") << "Bak" << 1.0;
    QTest::newRow("dilution above range kept") << QByteArray("Razb=301") << "Razb" << 301.0;
    QTest::newRow("details precision below range kept") << QByteArray("Toch_Details=2") << "Toch_Details" << 2.0;
    QTest::newRow("tank precision 0 allowed") << QByteArray("Toch_Raspr=0") << "Toch_Raspr" << 0.0;
    QTest::newRow("calc precision above range kept") << QByteArray("Toch_Calc=9") << "Toch_Calc" << 9.0;
    // Toch_Calc keeps 15 places while Toch_Raspr at 16 falls back to its default 1.
    QTest::newRow("calc precision a double holds") << QByteArray("Toch_Calc=15") << "Toch_Calc" << 15.0;
    QTest::newRow("conversion precision") << QByteArray("Toch_Conversion=5") << "Toch_Conversion" << 5.0;
    // What the arithmetic cannot take: a division by zero, or a rounding a double cannot hold.
    QTest::newRow("tank zero") << QByteArray("Bak=0") << "Bak" << 1000.0;
    QTest::newRow("tank negative") << QByteArray("Bak=-200") << "Bak" << 1000.0;
    QTest::newRow("dilution zero") << QByteArray("Razb=0") << "Razb" << 100.0;
    QTest::newRow("dilution negative") << QByteArray("Razb=-1") << "Razb" << 100.0;
    QTest::newRow("micro precision negative") << QByteArray("Toch_Raspr_Micro=-1") << "Toch_Raspr_Micro" << 3.0;
    QTest::newRow("tank precision finer than a double") << QByteArray("Toch_Raspr=16") << "Toch_Raspr" << 1.0;
    QTest::newRow("details precision huge") << QByteArray("Toch_Details=400") << "Toch_Details" << 3.0;
    QTest::newRow("acid B") << QByteArray("HNO3B=45,5") << "HNO3B" << 45.5;
    // An empty value and the text "nan" fail to parse and give the defaults, like any other text.
    QTest::newRow("OEDF empty") << QByteArray("OEDF=") << "OEDF" << 0.8;
    QTest::newRow("HCO3 nan") << QByteArray("HCO3=nan") << "HCO3" << 1.0;
}

void TestParams::reading()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, field);
    QFETCH(double, expected);
    QFile f(Path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Only the one key of the row is present in [Params]; every other member comes from the
    // defaults.
    f.write("[Params]\r\n" + line + "\r\n");
    f.close();
    TParam p;
    // The third argument supplies the organisation name used when the file has none, as
    // missingFileGivesDefaults shows for Hoz_Name.
    ReadParams(ProfileFile(Path()), p, QStringLiteral("Farm"));
    QCOMPARE(Field(p, field), expected);
}

void TestParams::freshRecordHoldsTheDefaults()
{
    // What a program of its own gets without any config.ini: the same as the settings' defaults.
    const TParam fresh;
    TParam read;
    // Bak and PH start away from their defaults, so the equality below shows ReadParams set them
    // rather than leaving them.
    read.Bak = 0;
    read.PH = 0.0;
    // No file was written in this slot, so ReadParams reads a missing config.ini.
    ReadParams(ProfileFile(Path()), read, QString());
    QVERIFY(fresh == read);
    QCOMPARE(fresh.Bak, 1000);
    QCOMPARE(fresh.Razb, 100);
}

void TestParams::missingFileGivesDefaults()
{
    TParam p;
    ReadParams(ProfileFile(Path()), p, QStringLiteral("Farm"));
    QCOMPARE(p.Bak, 1000);
    QCOMPARE(p.Razb, 100);
    QCOMPARE(p.Toch_Calc, 3);
    QCOMPARE(p.Toch_Details, 3);
    QCOMPARE(p.Toch_Raspr, 1);
    QCOMPARE(p.Toch_Raspr_Micro, 3);
    QCOMPARE(p.Toch_Conversion, 3);
    QCOMPARE(p.OEDF, 0.8);
    QCOMPARE(p.HNO3A, 3.0);
    QCOMPARE(p.HNO3B, 30.0);
    QCOMPARE(p.HCO3, 1.0);
    QCOMPARE(p.PH, 5.7);
    QCOMPARE(p.Hoz_Name, QStringLiteral("Farm"));
}

void TestParams::writingKeepsOrderAndSpelling()
{
    QFile f(Path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The existing "PH" line is rewritten in place as "pH". The remaining keys are appended after
    // it in WriteParams' order, with integers written bare and reals with a comma. The [MainForm]
    // section stays byte for byte.
    f.write("[MainForm]\r\nMoveTomat=0\r\n[Params]\r\nPH=6,2\r\n");
    f.close();
    {
        ProfileFile ini(Path());
        TParam p;
        ReadParams(ini, p, QStringLiteral("Farm"));
        WriteParams(ini, p);
        ini.UpdateFile();
    }
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[MainForm]\r\nMoveTomat=0\r\n[Params]\r\npH=6,2\r\n"
                                     "Hoz_Name=Farm\r\nHCO3=1\r\nToch_Conversion=3\r\nBak=1000\r\n"
                                     "Razb=100\r\nToch_Calc=3\r\nToch_Details=3\r\nToch_Raspr=1\r\n"
                                     "Toch_Raspr_Micro=3\r\nHNO3A=3\r\nHNO3B=30\r\nOEDF=0,8\r\n"));
}

void TestParams::saveThenLoadIsIdentical()
{
    TParam saved;
    // The other members are also set away from the defaults, so reading back the defaults would
    // fail the comparison.
    saved.Bak = 2500; // above the settings dialog's range: still written and read back as it is
    saved.Razb = 200;
    saved.Toch_Calc = 4;
    saved.Toch_Details = 5;
    saved.Toch_Raspr = 2;
    saved.Toch_Raspr_Micro = 1;
    saved.Toch_Conversion = 2;
    saved.OEDF = 1.1;
    saved.HNO3A = 2.5;
    saved.HNO3B = 27.3;
    saved.HCO3 = 0.7;
    saved.PH = 5.6;
    // Non-ASCII letters and embedded quotes test that the name survives writing and reading
    // unchanged.
    saved.Hoz_Name = QStringLiteral("Тепличный комбинат \"Южный\"");
    {
        ProfileFile ini(Path());
        WriteParams(ini, saved);
        ini.UpdateFile();
    }
    TParam loaded;
    // The file now holds a name, so the default name passed here must not replace it.
    ReadParams(ProfileFile(Path()), loaded, QStringLiteral("Farm"));
    QCOMPARE(loaded, saved);
}

QTEST_APPLESS_MAIN(TestParams)
#include "TestParams.moc"
