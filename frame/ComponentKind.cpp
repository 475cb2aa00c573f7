/*
 * Tags widgets and actions with a kind, kept as a dynamic property or inferred from their class,
 * and rewrites their visible texts through a lookup function. TranslateComponent picks a
 * translator by kind, and every key starts with the object's name, followed by a suffix such as
 * ".Caption", ".Hint", ".Heading.N" or ".Items.N". Each text goes through Rewrite, which passes
 * the current text as the default and calls the setter only when the result differs. Grids also
 * get one key per cell, except in the columns marked by SetCheckBoxColumns, which keep their own
 * data.
 */
#include "frame/ComponentKind.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVariant>

#include "frame/LangFile.h"
#include "frame/SharedUtils.h"

namespace {

// These are dynamic property names on the object, so a kind or a column list can be attached to
// any QObject without subclassing it.
const char kKindProperty[] = "componentKind";
const char kCheckBoxColumnsProperty[] = "checkBoxColumns";
// Menu items are translated down to three levels: the top-level items are level 1, and submenus
// found at level 3 are not entered.
constexpr int kMenuLevels = 3;

// Any other type yields an empty caption, which is then passed to the lookup as the default.
QString Caption(const QObject *component)
{
    if (auto *label = qobject_cast<const QLabel *>(component))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(component))
        return button->text();
    if (auto *group = qobject_cast<const QGroupBox *>(component))
        return group->title();
    if (auto *action = qobject_cast<const QAction *>(component))
        return action->text();
    return QString();
}

// On any other type this does nothing, so a changed caption is silently dropped.
void SetCaption(QObject *component, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(component))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(component))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(component))
        group->setTitle(text);
    else if (auto *action = qobject_cast<QAction *>(component))
        action->setText(text);
}

QString Hint(const QObject *component)
{
    if (component->isWidgetType())
        return static_cast<const QWidget *>(component)->toolTip();
    if (auto *action = qobject_cast<const QAction *>(component))
        return action->toolTip();
    return QString();
}

void SetHint(QObject *component, const QString &text)
{
    if (component->isWidgetType())
        static_cast<QWidget *>(component)->setToolTip(text);
    else if (auto *action = qobject_cast<QAction *>(component))
        action->setToolTip(text);
}

// Looks `key` up with the current text as default and sets the result when it differs.
template <typename Set>
void Rewrite(const TTextLookup &lookup, const QString &key, const QString &current, Set set)
{
    const QString text = lookup(key, current);
    // The setter is called only for a real change, so texts that stay the same trigger no setter
    // call and no model or widget update.
    if (text != current)
        set(text);
}

// The looked-up text, with "##" made a line break where the kind wants one.
TTextLookup WithLineBreaks(const TTextLookup &lookup, bool lineBreaks)
{
    if (!lineBreaks)
        return lookup;
    // The lookup is captured by value because the returned function outlives the reference it was
    // built from.
    return [lookup](const QString &key, const QString &current) {
        return LinesForDisplay(HashToCr(lookup(key, current)));
    };
}

void TranslateCaption(QObject *component, const QString &key, const TTextLookup &lookup,
                      bool lineBreaks)
{
    Rewrite(WithLineBreaks(lookup, lineBreaks), key, Caption(component),
            [component](const QString &text) { SetCaption(component, text); });
}

void TranslateHint(QObject *component, const QString &key, const TTextLookup &lookup,
                   bool lineBreaks)
{
    Rewrite(WithLineBreaks(lookup, lineBreaks), key, Hint(component),
            [component](const QString &text) { SetHint(component, text); });
}

// Keys count columns and rows from 1 while the model counts from 0. For example, name +
// ".Heading.1" is header section 0, and name + ".Cell.2.3" is index (2, 1). Headings are always
// looked up with line breaks and cells without them.
void TranslateGrid(QObject *component, const QString &name, const TTextLookup &lookup)
{
    TranslateHint(component, name + QStringLiteral(".Hint"), lookup, false);
    auto *view = qobject_cast<QAbstractItemView *>(component);
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model)
        return;
    const QList<int> checkBoxes = CheckBoxColumns(component);
    for (int c = 1; c <= model->columnCount(); ++c) {
        const QString column = QString::number(c);
        Rewrite(WithLineBreaks(lookup, true), name + QStringLiteral(".Heading.") + column,
                model->headerData(c - 1, Qt::Horizontal).toString(),
                [model, c](const QString &text) { model->setHeaderData(c - 1, Qt::Horizontal, text); });
        // Check-box columns still get their heading translated, but their cells keep their
        // non-text values.
        if (checkBoxes.contains(c))
            continue;
        // Every cell becomes text: the file's, or its own content as text.
        for (int r = 1; r <= model->rowCount(); ++r) {
            const QModelIndex cell = model->index(r - 1, c - 1);
            const QVariant content = model->data(cell);
            const QString cellText = lookup(
                name + QStringLiteral(".Cell.") + column + QLatin1Char('.') + QString::number(r),
                VarToStr(content));
            // A string cell is left alone when it already equals the result, and an invalid cell
            // when the result is empty. Any other value is written back as text: a cell holding
            // the number 5 whose lookup returns "5" becomes the string "5".
            const bool alreadyText = content.typeId() == QMetaType::QString
                ? content.toString() == cellText
                : !content.isValid() && cellText.isEmpty();
            if (!alreadyText)
                model->setData(cell, cellText);
        }
    }
}

void TranslateRadioGroup(QObject *component, const QString &name, const TTextLookup &lookup)
{
    // Only direct child radio buttons count, numbered from 0 in the order findChildren returns
    // them.
    const QList<QRadioButton *> items =
        component->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < items.size(); ++i)
        TranslateCaption(items[i], name + QStringLiteral(".Items.") + QString::number(i), lookup,
                         false);
}

void TranslatePages(QTabWidget *pages, const QString &name, const TTextLookup &lookup)
{
    // Tab keys are numbered from 0 and looked up without line-break handling.
    for (int i = 0; i < pages->count(); ++i)
        Rewrite(lookup, name + QStringLiteral(".Pages.") + QString::number(i), pages->tabText(i),
                [pages, i](const QString &text) { pages->setTabText(i, text); });
}

void TranslateComboItems(QComboBox *combo, const QString &name, const TTextLookup &lookup)
{
    for (int i = 0; i < combo->count(); ++i)
        Rewrite(lookup, name + QStringLiteral(".Items.") + QString::number(i), combo->itemText(i),
                [combo, i](const QString &text) { combo->setItemText(i, text); });
}

// A separator is an item of its own, so the items after it keep their place.
void TranslateMenuItems(const QList<QAction *> &items, const QString &prefix, int level,
                        const TTextLookup &lookup)
{
    // Keys nest by position: the third item in the submenu of the first top-level item is name +
    // ".Items.0.2".
    for (int i = 0; i < items.size(); ++i) {
        const QString key = prefix + QLatin1Char('.') + QString::number(i);
        TranslateCaption(items[i], key, lookup, false);
        if (level < kMenuLevels && items[i]->menu())
            TranslateMenuItems(items[i]->menu()->actions(), key, level + 1, lookup);
    }
}

void TranslateNavigationBar(TNavigationBarTexts &bar, const QString &name,
                            const TTextLookup &lookup)
{
    // Headers are numbered from 0, and each header's buttons are numbered from 0 under that
    // header's own key.
    for (int h = 0; h < bar.HeaderCount(); ++h) {
        const QString header = name + QStringLiteral(".Header.") + QString::number(h);
        Rewrite(lookup, header, bar.HeaderCaption(h),
                [&bar, h](const QString &text) { bar.SetHeaderCaption(h, text); });
        for (int b = 0; b < bar.ButtonCount(h); ++b)
            Rewrite(lookup, header + QStringLiteral(".Button.") + QString::number(b),
                    bar.ButtonCaption(h, b),
                    [&bar, h, b](const QString &text) { bar.SetButtonCaption(h, b, text); });
    }
}

} // namespace

void SetComponentKind(QObject *component, TComponentKind kind)
{
    // The kind is stored as a plain int, and ComponentKindOf turns it back into the enum.
    component->setProperty(kKindProperty, int(kind));
}

TComponentKind ComponentKindOf(const QObject *component)
{
    const QVariant chosen = component->property(kKindProperty);
    // A kind that was set explicitly wins over the class checks below, so setting ckNone keeps an
    // object such as a label from being translated at all.
    if (chosen.isValid())
        return TComponentKind(chosen.toInt());
    if (dynamic_cast<const TNavigationBarTexts *>(component))
        return ckNavigationBar;
    if (qobject_cast<const QLabel *>(component))
        return ckLabel;
    if (qobject_cast<const QToolButton *>(component))
        return ckSpeedButton;
    if (qobject_cast<const QPushButton *>(component))
        return ckBitmapButton;
    if (qobject_cast<const QTableView *>(component))
        return ckGrid;
    if (qobject_cast<const QGroupBox *>(component))
        return ckGroupBox;
    if (qobject_cast<const QTabWidget *>(component))
        return ckPageControl;
    if (qobject_cast<const QComboBox *>(component))
        return ckComboBox;
    if (qobject_cast<const QMenuBar *>(component))
        return ckMenu;
    // A sub-menu's items belong to the menu that holds it.
    if (auto *menu = qobject_cast<const QMenu *>(component))
        return menu->menuAction()->associatedObjects().isEmpty() ? ckMenu : ckNone;
    return ckNone;
}

void SetCheckBoxColumns(QObject *grid, const QList<int> &columns)
{
    grid->setProperty(kCheckBoxColumnsProperty, QVariant::fromValue(columns));
}

QList<int> CheckBoxColumns(const QObject *grid)
{
    // When the property was never set, the invalid QVariant converts to an empty list, so every
    // column is treated as text.
    return grid->property(kCheckBoxColumnsProperty).value<QList<int>>();
}

void TranslateComponent(QObject *component, const TTextLookup &lookup)
{
    // All keys derive from objectName, so an unnamed object looks up keys like ".Caption".
    const QString name = component->objectName();
    const QString caption = name + QStringLiteral(".Caption");
    const QString hint = name + QStringLiteral(".Hint");
    switch (ComponentKindOf(component)) {
    // Labels are the only kind whose caption and hint both go through the line-break conversion.
    case ckLabel:
        TranslateCaption(component, caption, lookup, true);
        TranslateHint(component, hint, lookup, true);
        break;
    case ckSpeedButton:
    case ckBitmapButton:
        TranslateCaption(component, caption, lookup, false);
        TranslateHint(component, hint, lookup, false);
        break;
    case ckGrid:
        TranslateGrid(component, name, lookup);
        break;
    case ckGroupBox:
        TranslateCaption(component, caption, lookup, false);
        break;
    case ckRadioGroup:
        TranslateRadioGroup(component, name, lookup);
        break;
    case ckPageControl:
        if (auto *pages = qobject_cast<QTabWidget *>(component))
            TranslatePages(pages, name, lookup);
        break;
    // Images and tool buttons have no caption of their own here, only a hint.
    case ckImage:
    case ckToolButton:
        TranslateHint(component, hint, lookup, false);
        break;
    case ckComboBox:
        if (auto *combo = qobject_cast<QComboBox *>(component))
            TranslateComboItems(combo, name, lookup);
        break;
    case ckMenu:
        // The menu's actions start at level 1 under the prefix name + ".Items", which
        // TranslateMenuItems extends with each item's position.
        if (component->isWidgetType())
            TranslateMenuItems(static_cast<QWidget *>(component)->actions(),
                               name + QStringLiteral(".Items"), 1, lookup);
        break;
    case ckNavigationBar:
        if (auto *bar = dynamic_cast<TNavigationBarTexts *>(component))
            TranslateNavigationBar(*bar, name, lookup);
        break;
    case ckNone:
        break;
    }
}
