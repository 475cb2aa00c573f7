#pragma once
// The texts of the grower's language, without any window: the language files of the program
// folder, the chosen one, its loaded sections, and the texts looked up at run time with the
// built-in Russian text as default. Every text lookup gets a text back; what the chosen file lacks
// keeps its built-in form. Translating the windows from the loaded file is frame/Langs.h.

#include <QLocale>
#include <QString>
#include <QVector>

#include "frame/LangFile.h"

class AppError;

extern QVector<TLangFile> LangFiles; // the language files found, sorted by file name
extern int CurrentLang;              // 1-based number of the chosen file; 0 = built-in texts
extern QVector<TSection> Sections;   // the sections of the loaded file, in file order

// Lists the language files under the program folder and chooses the one "lang.ini" names (the
// first listed when it names none of them). Never fails.
void EnumLanguages(const QString &appPath);
// Remembers the chosen file in "lang.ini"; throws AppError when it cannot be written.
void SaveCurrentLanguage();
// The 1-based number of the loaded section named exactly `name`, 0 when there is none.
int FindSectionIndex(const QString &name);
// The value of Key in section SectionIndex (1-based, keys compared without regard to case), else
// Default; a key missing from "DynText" or "Messages" is reported.
QString LookupText(int SectionIndex, const QString &Key, const QString &Default);
// Releases the loaded sections.
void FreeSections();

// The run-time text of Key in the section "DynText" / "Messages", with "##" turned into line
// breaks; Default when there is no language file. A missing key or section is reported (each
// time, but once while a TLangReportsOnce lives) and gives Default.
QString GetDynText(const QString &Key, const QString &Default);
QString GetMessageText(const QString &Key, const QString &Default);
// The same with the key's built-in text as default.
QString GetDynText(const QString &Key);
QString GetMessageText(const QString &Key);
// The grower's text of an error: for a MessageError its message with what it names, for any
// other error its own text.
QString GetErrorText(const AppError &Error);

// Reports a language error: 1 the file does not fit the windows, 2 section Name missing, 3 key
// Name missing. The report's text goes to the display below.
void ShowLangError(int Kind, const QString &Name);
// While one lives (nested ones count as one), a missing key or section is reported once however
// often it is looked up: laying a window out, showing it and activating it may each look up the
// same text, and the grower is told once per opening of a window or per command.
class TLangReportsOnce
{
public:
    TLangReportsOnce();
    ~TLangReportsOnce();
    TLangReportsOnce(const TLangReportsOnce &) = delete;
    TLangReportsOnce &operator=(const TLangReportsOnce &) = delete;
};
// Who shows a language error's text to the grower: the windows install their message box here.
// Without one the text goes to the error output.
using TLangErrorDisplay = void (*)(const QString &text);
void SetLangErrorDisplay(TLangErrorDisplay display);

// The display name of the current language, or the empty text with no language file.
QString CurrentLangName();

// The language the built-in texts are written in.
constexpr QLocale::Language kBuiltinTextsLanguage = QLocale::Russian;

// The language of the current language file (Russian, the built-in texts' language, when there
// is none): the platform's own texts and the names of months and days follow it once the windows
// show the file's texts. Numbers keep the program's own form (a decimal comma) whatever the
// language.
QLocale::Language CurrentPlatformLanguage();
