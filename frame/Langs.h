#pragma once
// The grower's language: the language files of the program folder, the chosen one, and the texts
// looked up at run time with the built-in Russian text as default.

#include <QString>
#include <QVector>

struct TLangFile {
    QString Name;     // display name of the language
    QString FileName; // full path of the file
};

extern QVector<TLangFile> LangFiles; // the language files found, in listing order
extern int CurrentLang;              // 1-based number of the chosen file; 0 = built-in texts

// Lists the language files under the program folder and chooses the current one.
void EnumLanguages(const QString &appPath);
// Loads the chosen file and translates every window; false when the file does not fit.
bool LoadLanguage();
// Texts built at run time and message texts; `defaultText` when the language lacks them.
QString GetDynText(const QString &key, const QString &defaultText);
QString GetMessageText(const QString &key, const QString &defaultText);
// Releases the loaded texts; nothing looks up a text afterwards.
void FreeSections();

// The display name of the current language, or the empty text with no language file.
QString CurrentLangName();
