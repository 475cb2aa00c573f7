#include "frame/Langs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLibraryInfo>
#include <QMenu>
#include <QTranslator>
#include <QWidget>

#include "frame/ComponentKind.h"
#include "frame/ErrorReport.h"
#include "frame/FormBase.h"

namespace {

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

bool LoadLanguage()
{
    // On every way out the platform's own texts (file chooser, a text field's menu, calendars)
    // take the language the windows show: the file's once the main window has its texts, else
    // the built-in texts' language.
    if (CurrentLang < 1 || CurrentLang > LangFiles.size()) {
        ApplyPlatformLanguage(kBuiltinTextsLanguage);
        return false;
    }
    FreeSections();
    const TLangFile &file = LangFiles[CurrentLang - 1];
    if (ReadLanguageName(file.FileName) != file.Name) {
        ApplyPlatformLanguage(kBuiltinTextsLanguage); // no window took a text of the file
        return false;
    }
    Sections = ReadLanguageSections(file.FileName);
    const QList<QWidget *> &forms = ApplicationForms();
    for (int i = 0; i < forms.size(); ++i) {
        if (!TranslateForm(forms[i])) {
            // The windows before this one keep the file's texts, the main window first of all.
            ApplyPlatformLanguage(i > 0 ? CurrentPlatformLanguage() : kBuiltinTextsLanguage);
            ShowLangError(1, QString());
            return false;
        }
    }
    ApplyPlatformLanguage(CurrentPlatformLanguage());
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

void ApplyPlatformLanguage(QLocale::Language language)
{
    static QTranslator *platformTexts = nullptr;
    if (platformTexts) {
        QCoreApplication::removeTranslator(platformTexts);
        delete platformTexts;
        platformTexts = nullptr;
    }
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
    // shows is written by its own rules, never by the locale. A calendar also takes the first day
    // of the week from its locale; the program's calendars start their weeks on Monday in every
    // language.
    QLocale::setDefault(locale);
    for (QWidget *form : ApplicationForms()) {
        form->setLocale(locale);
        for (QCalendarWidget *calendar : form->findChildren<QCalendarWidget *>()) {
            calendar->setLocale(locale);
            calendar->setFirstDayOfWeek(Qt::Monday);
        }
    }
}
