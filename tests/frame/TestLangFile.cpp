/*
 * Checks the reader of language files: how sections and keys are parsed, how tilde-numbered pieces
 * join into one key, how doubled hashes become carriage returns, how the language folder is listed
 * and how a display name or file name maps to a locale language. Each test writes its files with
 * WriteLanguageFile and reads them back through LanguageFolder. No test needs another to run
 * first.
 */
#include <QtTest>

#include "frame/LangFile.h"
#include "tests/support/LanguageFolder.h"

class TestLangFile : public QObject
{
    Q_OBJECT
private slots:
    void chains_data();
    void chains();
    void firstOfEqualKeysWins();
    void hashToCr_data();
    void hashToCr();
    void listsLanguageFilesSortedByName();
    void noLanguageFolderListsNothing();
    void languageOfAFile_data();
    void languageOfAFile();

private:
    // One temporary folder for the whole class: every row of chains rewrites the same chains.lng
    // in it, and dup.lng sits beside it.
    QTemporaryDir dir_;
};

// Keys and values of a section as "key=value" lines.
static QStringList Entries(const TSection &section)
{
    QStringList entries;
    // Walks Keys and Values in step by index, so it relies on both lists having the same length.
    for (int i = 0; i < section.Keys.size(); ++i)
        entries << section.Keys[i] + QLatin1Char('=') + section.Values[i];
    return entries;
}

// Each row gives the lines of section S and the key=value lines expected after reading. A chain is
// ~1Key, ~2Key, … with digits that follow on; its values join in order under Key. A chain must
// start at 1. It stops at a gap or at a digit that does not follow on, as the ~2B after ~2A shows,
// which stays as written. Nine pieces still join, and ~Note or ~0A are left alone.
void TestLangFile::chains_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("merged");
    QTest::newRow("three pieces") << QStringList{"~1A=x", "~2A=y", "~3A=z"} << QStringList{"A=xyz"};
    QTest::newRow("a second piece alone stays")
        << QStringList{"B=b", "~2A=y"} << QStringList{"B=b", "~2A=y"};
    QTest::newRow("two chains in a row") << QStringList{"~1A=a1", "~2A=a2", "~1B=b1", "~2B=b2"}
                                         << QStringList{"A=a1a2", "B=b1b2"};
    QTest::newRow("a gap ends the chain")
        << QStringList{"~1A=x", "~3A=z"} << QStringList{"A=x", "~3A=z"};
    QTest::newRow("a repeated piece ends the chain")
        << QStringList{"~1A=x", "~2A=y", "~2B=w"} << QStringList{"A=xy", "~2B=w"};
    QTest::newRow("nine pieces") << QStringList{"~1A=1", "~2A=2", "~3A=3", "~4A=4", "~5A=5",
                                                "~6A=6", "~7A=7", "~8A=8", "~9A=9", "After=z"}
                                 << QStringList{"A=123456789", "After=z"};
    QTest::newRow("chain between ordinary keys")
        << QStringList{"X=1", "~1A=lon", "~2A=ger", "Y=2"} << QStringList{"X=1", "A=longer", "Y=2"};
    QTest::newRow("other tilde keys stay") << QStringList{"~Note=n", "~0A=z"}
                                           << QStringList{"~Note=n", "~0A=z"};
}

void TestLangFile::chains()
{
    QFETCH(QStringList, lines);
    WriteLanguageFile(dir_.path(), QStringLiteral("chains.lng"),
                      QStringLiteral("[Language]\nName=Test\n[S]\n") + lines.join(QLatin1Char('\n')));
    const QVector<TSection> sections =
        ReadLanguageSections(LanguageFolder(dir_.path()) + QStringLiteral("/chains.lng"));
    // Two sections: the [Language] header written before the lines, then S.
    QCOMPARE(sections.size(), 2);
    QCOMPARE(sections[1].Name, QStringLiteral("S"));
    QTEST(Entries(sections[1]), "merged");
}

// Keys compare without regard to case, so Kg and KG are one name and IndexOf returns the first
// position, 0. The ~1Text/~2Text chain adds a second Text after Text=plain, and a lookup of TEXT
// still finds the plain one. An absent key gives -1.
void TestLangFile::firstOfEqualKeysWins()
{
    WriteLanguageFile(dir_.path(), QStringLiteral("dup.lng"),
                      QStringLiteral("[DynText]\nKg=first\nKG=second\nText=plain\n"
                                     "~1Text=joined\n~2Text=!\n"));
    const QVector<TSection> sections =
        ReadLanguageSections(LanguageFolder(dir_.path()) + QStringLiteral("/dup.lng"));
    QCOMPARE(sections.size(), 1);
    const TSection &section = sections[0];
    QCOMPARE(section.IndexOf(QStringLiteral("kg")), 0);
    QCOMPARE(section.Values[section.IndexOf(QStringLiteral("KG"))], QStringLiteral("first"));
    // Values are read by key name: the second spelling of a name gets the first one's value.
    QCOMPARE(section.Values[1], QStringLiteral("first"));
    QCOMPARE(section.Values[section.IndexOf(QStringLiteral("TEXT"))], QStringLiteral("plain"));
    QCOMPARE(section.IndexOf(QStringLiteral("Missing")), -1);
}

void TestLangFile::hashToCr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("two words") << "Масса##удобрения" << "Масса\rудобрения";
    // Pairs are replaced from the left: in a###b the first two hashes become \r and the third
    // stays, giving a\r#b.
    QTest::newRow("odd count, from the left") << "a###b" << "a\r#b";
    QTest::newRow("two breaks") << "####" << "\r\r";
    QTest::newRow("single hash stays") << "#1" << "#1";
    QTest::newRow("empty") << "" << "";
}

void TestLangFile::hashToCr()
{
    QFETCH(QString, text);
    QTEST(HashToCr(text), "result");
}

void TestLangFile::listsLanguageFilesSortedByName()
{
    QTemporaryDir program;
    WriteLanguageFile(program.path(), QStringLiteral("b.lng"), QStringLiteral("[Language]\nName=Bravo\n"));
    WriteLanguageFile(program.path(), QStringLiteral("A.lng"), QStringLiteral("[MainFrm]\n"));
    WriteLanguageFile(program.path(), QStringLiteral("c.LNG"), QStringLiteral("[language]\nname=Charlie\n"));
    WriteLanguageFile(program.path(), QStringLiteral("notes.txt"), QStringLiteral("[Language]\nName=No\n"));
    QDir(LanguageFolder(program.path())).mkdir(QStringLiteral("d.lng"));
    const QVector<TLangFile> files = ListLanguageFiles(program.path());
    QStringList listed;
    for (const TLangFile &file : files)
        listed << file.Name + QLatin1Char(' ') + file.FileName;
    const QString folder = LanguageFolder(program.path()) + QLatin1Char('/');
    QCOMPARE(listed, (QStringList{"Unknown " + folder + "A.lng", "Bravo " + folder + "b.lng",
                                  "Charlie " + folder + "c.LNG"}));
}

// Without a language folder there is nothing to list, and ReadChosenLangFile returns an empty
// string.
void TestLangFile::noLanguageFolderListsNothing()
{
    QTemporaryDir program;
    QVERIFY(ListLanguageFiles(program.path()).isEmpty());
    QCOMPARE(ReadChosenLangFile(program.path()), QString());
}

// The display name is trimmed and matched without regard to case against a language's own name or
// its English name. Failing that, the file's base name is tried, as with Наш язык and Russian.lng.
// With neither, the result is QLocale::AnyLanguage.
void TestLangFile::languageOfAFile_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("language");
    QTest::newRow("Russian by its own name") << "Русский" << "/p/Language/Russian.lng" << int(QLocale::Russian);
    QTest::newRow("English") << "English" << "/p/Language/English.lng" << int(QLocale::English);
    QTest::newRow("German by its own name") << "Deutsch" << "/p/Language/farm.lng" << int(QLocale::German);
    QTest::newRow("letter case and blanks") << " russian " << "/p/Language/farm.lng" << int(QLocale::Russian);
    QTest::newRow("an own name, the file's name") << "Наш язык" << "/p/Language/Russian.lng" << int(QLocale::Russian);
    QTest::newRow("neither names a language") << "Наш язык" << "/p/Language/farm.lng" << int(QLocale::AnyLanguage);
    QTest::newRow("nothing") << "" << "" << int(QLocale::AnyLanguage);
}

void TestLangFile::languageOfAFile()
{
    QFETCH(QString, displayName);
    QFETCH(QString, fileName);
    QFETCH(int, language);
    QCOMPARE(int(LanguageOfFile(displayName, fileName)), language);
}

QTEST_MAIN(TestLangFile)
#include "TestLangFile.moc"
