#include "frame/Langs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLibraryInfo>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTranslator>
#include <QWidget>

#include "frame/ComponentKind.h"
#include "frame/ErrorReport.h"
#include "frame/FormBase.h"
#include "frame/MessageForm.h"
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

// Section names are compared with case.
int FindSectionIndex(const QString &name)
{
    for (int i = 0; i < Sections.size(); ++i)
        if (Sections[i].Name == name)
            return i + 1;
    return 0;
}

QString RunTimeText(int &sectionIndex, const QString &sectionName, const QString &key,
                    const QString &defaultText)
{
    if (CurrentLang == 0)
        return defaultText;
    if (sectionIndex == 0)
        sectionIndex = FindSectionIndex(sectionName);
    if (sectionIndex == 0) {
        ShowLangError(2, sectionName);
        return defaultText;
    }
    return HashToCr(LookupText(sectionIndex, key, defaultText));
}

// The components of a window: every object under it with a name, not those of windows of their own
// (pop-up menus, which are windows to Qt, belong to the window that holds them).
template <typename Visit>
void ForEachComponent(QObject *parent, const Visit &visit)
{
    const QObjectList children = parent->children(); // translating may add objects
    for (QObject *child : children) {
        if (child->isWidgetType() && static_cast<QWidget *>(child)->isWindow()
            && !qobject_cast<QMenu *>(child))
            continue;
        const QString name = child->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            visit(child);
        ForEachComponent(child, visit);
    }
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
        if (ExtractNameTail(LangFiles[i].FileName) == chosen) {
            CurrentLang = i + 1;
            break;
        }
    }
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

bool LoadLanguage()
{
    if (CurrentLang < 1 || CurrentLang > LangFiles.size()) {
        ApplyPlatformLanguage(); // the built-in texts' language
        return false;
    }
    FreeSections();
    const TLangFile &file = LangFiles[CurrentLang - 1];
    if (ReadLanguageName(file.FileName) != file.Name)
        return false;
    Sections = ReadLanguageSections(file.FileName);
    for (QWidget *form : ApplicationForms()) {
        if (!TranslateForm(form)) {
            ShowLangError(1, QString());
            return false;
        }
    }
    ApplyPlatformLanguage();
    // The language is loaded even when the choice cannot be remembered; the grower is told why.
    RunReported(SaveCurrentLanguage);
    return true;
}

bool ChangeLanguage(int lang)
{
    const int previous = CurrentLang;
    CurrentLang = lang;
    if (LoadLanguage())
        return true;
    // Some windows may show the failed file's texts already, and its sections are gone: the
    // language in use before is loaded again (nothing to load when it was the built-in one).
    CurrentLang = previous;
    if (previous > 0)
        LoadLanguage();
    return false;
}

bool TranslateForm(QWidget *Form)
{
    const int index = Form ? FindSectionIndex(Form->objectName()) : 0;
    if (index == 0)
        return false;
    const TTextLookup lookup = [index](const QString &key, const QString &current) {
        return LookupText(index, key, current);
    };
    Form->setWindowTitle(lookup(QStringLiteral("Caption"), Form->windowTitle()));
    ForEachComponent(Form, [&lookup](QObject *component) { TranslateComponent(component, lookup); });
    return true;
}

QString LookupText(int SectionIndex, const QString &Key, const QString &Default)
{
    if (SectionIndex < 1 || SectionIndex > Sections.size())
        return Default;
    const TSection &section = Sections[SectionIndex - 1];
    const int position = section.IndexOf(Key);
    if (position >= 0)
        return section.Values[position];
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
    const QScopedValueRollback<bool> guard(reporting, true);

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
    if (MessageFrm)
        MessageFrm->ShowMsg(text, MesErr, msgOk);
    else // before the windows exist or after they are gone
        ShowErrorReport(LinesForDisplay(text));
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
        return QLocale::Russian;
    const TLangFile &file = LangFiles[CurrentLang - 1];
    return LanguageOfFile(file.Name, file.FileName);
}

void ApplyPlatformLanguage()
{
    static QTranslator *platformTexts = nullptr;
    if (platformTexts) {
        QCoreApplication::removeTranslator(platformTexts);
        delete platformTexts;
        platformTexts = nullptr;
    }
    const QLocale::Language language = CurrentPlatformLanguage();
    const QLocale locale = language == QLocale::AnyLanguage ? QLocale::c() : QLocale(language);
    // Debian ships the platform's translations apart (qt6-translations-l10n); without them, or for
    // a language they lack, the platform speaks English.
    auto *translator = new QTranslator(qApp);
    if (language != QLocale::AnyLanguage
        && translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        platformTexts = translator;
    } else {
        delete translator;
    }
    // The platform's windows that exist already (the file chooser) take their texts again now,
    // not only once the event loop comes round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // Calendars name months and days by the locale; the windows exist already, so theirs is set
    // here, the drop-down calendars (windows of their own) included. Every number the program
    // shows is written by its own rules, never by the locale.
    QLocale::setDefault(locale);
    for (QWidget *form : ApplicationForms()) {
        form->setLocale(locale);
        for (QCalendarWidget *calendar : form->findChildren<QCalendarWidget *>())
            calendar->setLocale(locale);
    }
}
