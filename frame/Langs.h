#pragma once
// The grower's language: the language files of the program folder, the chosen one, the translation
// of every window from it, and the texts looked up at run time with the built-in Russian text as
// default. Every text lookup gets a text back; what the chosen file lacks keeps its built-in form.

#include <QString>
#include <QVector>

#include "frame/LangFile.h"

class AppError;
class QWidget;

extern QVector<TLangFile> LangFiles; // the language files found, sorted by file name
extern int CurrentLang;              // 1-based number of the chosen file; 0 = built-in texts
extern QVector<TSection> Sections;   // the sections of the loaded file, in file order

// Lists the language files under the program folder and chooses the one "lang.ini" names (the
// first listed when it names none of them). Never fails.
void EnumLanguages(const QString &appPath);
// Remembers the chosen file in "lang.ini"; throws AppError when it cannot be written.
void SaveCurrentLanguage();
// Loads the chosen file and translates every window in creation order; true when every window
// was translated. A window without a section stops the translation (those before it keep their new
// texts) and is reported; the choice is then not remembered.
bool LoadLanguage();
// Switches to language file `lang` (from 1) and loads it. When it does not load, the language in
// use before is chosen and loaded again, so that the windows keep one language; false then.
bool ChangeLanguage(int lang);
// Translates one window from its section (named exactly as the window): its caption and every
// component it holds, by component name. False when the file has no section for it.
bool TranslateForm(QWidget *Form);
// The value of Key in section SectionIndex (1-based, keys compared without regard to case), else
// Default; a key missing from "DynText" or "Messages" is reported.
QString LookupText(int SectionIndex, const QString &Key, const QString &Default);
// Releases the loaded sections.
void FreeSections();

// The run-time text of Key in the section "DynText" / "Messages", with "##" turned into line
// breaks; Default when there is no language file. A missing key or section is reported (each
// time) and gives Default.
QString GetDynText(const QString &Key, const QString &Default);
QString GetMessageText(const QString &Key, const QString &Default);
// The same with the key's built-in text as default.
QString GetDynText(const QString &Key);
QString GetMessageText(const QString &Key);
// The grower's text of an error: for a MessageError its message with what it names, for any
// other error its own text.
QString GetErrorText(const AppError &Error);

// Reports a language error in the message box: 1 the file does not fit the windows, 2 section Name
// missing, 3 key Name missing.
void ShowLangError(int Kind, const QString &Name);

// The display name of the current language, or the empty text with no language file.
QString CurrentLangName();

// The language of the current language file (Russian, the built-in texts' language, when there
// is none): the platform's own texts, loaded from its translations, and the names of months and
// days follow it. Numbers keep the program's own form (a decimal comma) whatever the language.
QLocale::Language CurrentPlatformLanguage();
// Puts the platform's own texts and the calendars of every window into that language; called
// after each language file is loaded.
void ApplyPlatformLanguage();
