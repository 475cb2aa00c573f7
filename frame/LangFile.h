#pragma once
// The language files, without any window: the folder "Language" under the program folder holds
// one INI-style file per language (extension ".lng", written in Windows-1251) and "lang.ini", which
// names the chosen one. A language file has the section "Language" (key "Name": the language's
// display name), one section per window and the sections "DynText" and "Messages".
//
// Texts longer than one value holds are split over continuation keys: "~1Text", "~2Text", …
// "~9Text" in a row become one key "Text" with the pieces joined. "##" in a text stands for a line
// break where the text is turned into one.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>

struct TLangFile {
    QString Name;     // display name of the language
    QString FileName; // full path of the file
};

struct TSection {
    QString Name;       // as the file spells it
    QStringList Keys;   // in file order
    QStringList Values; // the value of each key, same positions

    // Position of `key` compared without regard to case (the first of equal keys), or -1.
    int IndexOf(const QString &key) const;
};

QString LanguageFolder(const QString &appPath);
// "lang.ini" in the language folder.
QString LangChoiceFile(const QString &appPath);

// Every "##" replaced, from the left, by a line break (character 13).
QString HashToCr(const QString &text);

// Joins the continuation chains of a section: a key "~1X" opens a chain, the keys right after it
// named "~2…", "~3…" up to "~9…", in this order, are appended to its value and disappear, and the
// joined text is kept under "X". A "~" key that continues no chain stays as it is.
void MergeChains(TSection &section);

// Every section of a language file in file order, each key's value read by its name (so of two
// equal names the first one's value counts), chains joined. A missing file gives no sections.
QVector<TSection> ReadLanguageSections(const QString &fileName);

// [Language] Name of a file, "Unknown" when missing.
QString ReadLanguageName(const QString &fileName);

// The ".lng" files of the language folder, sorted by file name so that the choice is the same on
// every machine, each with its display name. No folder gives none.
QVector<TLangFile> ListLanguageFiles(const QString &appPath);

// [Language] CurrentLangFile of "lang.ini": the chosen file's name without folder; empty when
// missing.
QString ReadChosenLangFile(const QString &appPath);
// Writes it; throws AppError naming "lang.ini" when the file cannot be written.
void WriteChosenLangFile(const QString &appPath, const QString &fileName);

// The language a language file is written in, for what the platform translates itself (its own
// dialogs, a text field's menu, a calendar's names): its display name as the language calls itself
// or in English ("Русский", "English", "Deutsch"), else its file name in English ("Russian.lng").
// QLocale::AnyLanguage when neither names a language.
QLocale::Language LanguageOfFile(const QString &displayName, const QString &fileName);
