#include "frame/Langs.h"

QVector<TLangFile> LangFiles;
int CurrentLang = 0;

void EnumLanguages(const QString &) {}

bool LoadLanguage()
{
    return true;
}

QString GetDynText(const QString &, const QString &defaultText)
{
    return defaultText;
}

QString GetMessageText(const QString &, const QString &defaultText)
{
    return defaultText;
}

void FreeSections() {}

QString CurrentLangName()
{
    if (CurrentLang < 1 || CurrentLang > LangFiles.size())
        return QString();
    return LangFiles[CurrentLang - 1].Name;
}
