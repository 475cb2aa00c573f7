#pragma once
// Language files for tests, in the "Language" folder of a (temporary) program folder.

#include <QString>

// Writes `text` (UTF-8) as a file of the language folder, creating the folder.
void WriteLanguageFile(const QString &programFolder, const QString &fileName, const QString &text);

// A language file as it ships, from the source tree.
QString ShippedLanguageFile(const QString &fileName);
// Its text, decoded from Windows-1251.
QString ShippedLanguageText(const QString &fileName);
// Copies it into the language folder of a program folder.
void InstallShippedLanguageFile(const QString &programFolder, const QString &fileName);
// Writes the choice of "lang.ini".
void ChooseLanguageFile(const QString &programFolder, const QString &fileName);
// Installs every shipped language file and chooses one of them.
void InstallShippedLanguages(const QString &programFolder, const QString &chosen);
