/*
 * Writes, copies and reads language files for tests. Shipped files come from the source tree named
 * by HORTENA_SOURCE_DIR, and every write lands in LanguageFolder of the given program folder,
 * which is created first.
 */
#include "tests/support/LanguageFolder.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include "frame/LangFile.h"

void WriteLanguageFile(const QString &programFolder, const QString &fileName, const QString &text)
{
    QDir().mkpath(LanguageFolder(programFolder));
    QFile file(LanguageFolder(programFolder) + QLatin1Char('/') + fileName);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text.toUtf8());
}

QString ShippedLanguageFile(const QString &fileName)
{
    return QString::fromLocal8Bit(qgetenv("HORTENA_SOURCE_DIR")) + QStringLiteral("/data/Language/")
        + fileName;
}

QString ShippedLanguageText(const QString &fileName)
{
    QFile file(ShippedLanguageFile(fileName));
    file.open(QIODevice::ReadOnly);
    // Shipped files are decoded as Windows-1251 bytes, whereas WriteLanguageFile writes UTF-8.
    QStringDecoder cp1251("windows-1251");
    return cp1251.decode(file.readAll());
}

void InstallShippedLanguageFile(const QString &programFolder, const QString &fileName)
{
    QDir().mkpath(LanguageFolder(programFolder));
    // QFile::copy does not overwrite, so a file of that name already in the folder stays as it
    // was.
    QFile::copy(ShippedLanguageFile(fileName),
                LanguageFolder(programFolder) + QLatin1Char('/') + fileName);
}

void ChooseLanguageFile(const QString &programFolder, const QString &fileName)
{
    // lang.ini goes through WriteLanguageFile, so it sits in the same language folder and its
    // truncating write replaces any earlier choice.
    WriteLanguageFile(programFolder, QStringLiteral("lang.ini"),
                      QStringLiteral("[Language]\nCurrentLangFile=") + fileName + QLatin1Char('\n'));
}

void InstallShippedLanguages(const QString &programFolder, const QString &chosen)
{
    // Both files are installed before the choice is written; `chosen` is not checked against them.
    InstallShippedLanguageFile(programFolder, QStringLiteral("Russian.lng"));
    InstallShippedLanguageFile(programFolder, QStringLiteral("English.lng"));
    ChooseLanguageFile(programFolder, chosen);
}
