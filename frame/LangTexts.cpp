/*
 * Keeps the chosen language in shared globals. EnumLanguages sets AppPath, LangFiles and
 * CurrentLang, and the loaded Sections feed LookupText. The run-time lookups find "DynText" and
 * "Messages" on first use and keep their 1-based numbers until FreeSections clears them.
 * EnumLanguages must run before SaveCurrentLanguage, which writes under AppPath. Missing texts go
 * through ShowLangError, which drops repeats while a TLangReportsOnce lives and passes its text to
 * the installed display or to the error output.
 */
#include "frame/LangTexts.h"

#include <QScopedValueRollback>
#include <QSet>

#include <cstdio>

#include "frame/SharedUtils.h"
#include "platform/AppError.h"
#include "resources/BuiltinTexts.h"

QVector<TLangFile> LangFiles;
int CurrentLang = 0;
QVector<TSection> Sections;

namespace {

QString AppPath;
int DynTextIndex = 0;  // 1-based number of the section "DynText" once found; 0 = not (yet) found
int MessagesIndex = 0; // the same for "Messages"
TLangErrorDisplay LangErrorDisplay = nullptr;
int ReportsOnceDepth = 0;      // TLangReportsOnce alive
QSet<QString> ReportedMissing; // what was reported while they live: kind and name

// sectionIndex is the caller's cached number (DynTextIndex or MessagesIndex), filled on the first
// successful search.
QString RunTimeText(int &sectionIndex, const QString &sectionName, const QString &key,
                    const QString &defaultText)
{
    // With no language file the default comes back as it is, with no report and no "##"
    // conversion.
    if (CurrentLang == 0)
        return defaultText;
    if (sectionIndex == 0)
        sectionIndex = FindSectionIndex(sectionName);
    // A section that is not found leaves the cache at 0, so every later call searches and reports
    // again.
    if (sectionIndex == 0) {
        ShowLangError(2, sectionName);
        return defaultText;
    }
    // The conversion covers file text and default alike: a default "a##b" comes back as "a", a
    // line break, "b".
    return HashToCr(LookupText(sectionIndex, key, defaultText));
}

} // namespace

void EnumLanguages(const QString &appPath)
{
    AppPath = appPath;
    CurrentLang = 0;
    FreeSections();
    LangFiles = ListLanguageFiles(appPath);
    const QString chosen = ReadChosenLangFile(appPath);
    for (int i = 0; i < LangFiles.size(); ++i) {
        // Compared with case against the name read from "lang.ini".
        if (ExtractNameTail(LangFiles[i].FileName) == chosen) {
            CurrentLang = i + 1;
            break;
        }
    }
    // A choice naming no listed file falls back to the first, so CurrentLang stays 0 only when no
    // file was found.
    if (CurrentLang == 0 && !LangFiles.isEmpty())
        CurrentLang = 1;
}

void SaveCurrentLanguage()
{
    if (CurrentLang < 1 || CurrentLang > LangFiles.size())
        return;
    const QString fileName = ExtractNameTail(LangFiles[CurrentLang - 1].FileName);
    // Rewriting the same choice would only fail needlessly in a folder the grower cannot write.
    if (ReadChosenLangFile(AppPath) != fileName)
        WriteChosenLangFile(AppPath, fileName);
}

// Section names are compared with case.
int FindSectionIndex(const QString &name)
{
    for (int i = 0; i < Sections.size(); ++i)
        if (Sections[i].Name == name)
            return i + 1;
    return 0;
}

QString LookupText(int SectionIndex, const QString &Key, const QString &Default)
{
    if (SectionIndex < 1 || SectionIndex > Sections.size())
        return Default;
    const TSection &section = Sections[SectionIndex - 1];
    const int position = section.IndexOf(Key);
    if (position >= 0)
        return section.Values[position];
    // Window sections report nothing, and their missing keys keep the given default. SectionIndex
    // is at least 1 here, so a cache still at 0 never matches.
    if (SectionIndex == DynTextIndex || SectionIndex == MessagesIndex)
        ShowLangError(3, Key);
    return Default;
}

void FreeSections()
{
    Sections.clear();
    // The remembered places of "DynText" and "Messages" went with the sections.
    DynTextIndex = 0;
    MessagesIndex = 0;
}

QString GetDynText(const QString &Key, const QString &Default)
{
    return RunTimeText(DynTextIndex, QStringLiteral("DynText"), Key, Default);
}

QString GetMessageText(const QString &Key, const QString &Default)
{
    return RunTimeText(MessagesIndex, QStringLiteral("Messages"), Key, Default);
}

QString GetDynText(const QString &Key)
{
    return GetDynText(Key, BuiltinDynText(Key));
}

QString GetMessageText(const QString &Key)
{
    return GetMessageText(Key, BuiltinMessageText(Key));
}

QString GetErrorText(const AppError &Error)
{
    // The message is looked up by the error's key, and its detail is appended unchanged.
    if (const auto *told = dynamic_cast<const MessageError *>(&Error))
        return GetMessageText(told->key()) + told->detail();
    return Error.message();
}

void ShowLangError(int Kind, const QString &Name)
{
    // The report looks up its own caption; when that text is missing too it keeps its built-in
    // form instead of reporting again without end.
    static bool reporting = false;
    if (reporting)
        return;
    // The rollback resets the flag on every return below, the early ones included.
    const QScopedValueRollback<bool> guard(reporting, true);
    // Only kinds 2 and 3 are deduplicated; kind 1 is reported each time.
    if (ReportsOnceDepth > 0 && (Kind == 2 || Kind == 3)) {
        // The kind is part of the entry, so kind 3 with "Save" is "3 Save" and never hides a
        // missing section of that name.
        const QString missing = QString::number(Kind) + QLatin1Char(' ') + Name;
        if (ReportedMissing.contains(missing))
            return;
        ReportedMissing.insert(missing);
    }

    QString reason;
    switch (Kind) {
    case 1:
        reason = QStringLiteral("Некорректная загрузка языка");
        break;
    case 2:
        reason = QStringLiteral("Не найдена языковая секция - ") + Name;
        break;
    case 3:
        reason = QStringLiteral("Не найден элемент ") + Name;
        break;
    default:
        reason = QStringLiteral("не известен");
        break;
    }
    const QString text = QStringLiteral("Произошла ошибка при обращении к языковым данным.\r"
                                        "Тип ошибки: \"") + reason + QStringLiteral("\".");
    if (LangErrorDisplay) {
        LangErrorDisplay(text);
        return;
    }
    // No window to tell it in.
    const QByteArray line = (LinesForDisplay(text) + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

TLangReportsOnce::TLangReportsOnce()
{
    ++ReportsOnceDepth;
}

TLangReportsOnce::~TLangReportsOnce()
{
    // Only the end of the outermost guard forgets what was reported.
    if (--ReportsOnceDepth == 0)
        ReportedMissing.clear();
}

void SetLangErrorDisplay(TLangErrorDisplay display)
{
    LangErrorDisplay = display;
}

QString CurrentLangName()
{
    if (CurrentLang < 1 || CurrentLang > LangFiles.size())
        return QString();
    return LangFiles[CurrentLang - 1].Name;
}

QLocale::Language CurrentPlatformLanguage()
{
    if (CurrentLang < 1 || CurrentLang > LangFiles.size())
        return kBuiltinTextsLanguage;
    const TLangFile &file = LangFiles[CurrentLang - 1];
    return LanguageOfFile(file.Name, file.FileName);
}
