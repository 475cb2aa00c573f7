#pragma once
// What kind of component a widget (or action) of a window stands for, as far as the language
// files are concerned: the kind decides which of its texts a language file replaces and under which
// keys (component name, a point, the property and indexes; the component name is the objectName).
//
// Most kinds follow from the Qt class (see ComponentKindOf); where one Qt class stands for several
// kinds, the window says which with SetComponentKind:
//   - a QLabel showing a picture is an image (only its hint is translated);
//   - a QToolButton of a tool bar is a tool button (only its hint); otherwise it is a speed button;
//   - a QGroupBox holding the items of a choice (its direct QRadioButton children) is a radio group;
//   - anything may be set to ckNone to keep its texts out of the language files.

#include <functional>

#include <QList>
#include <QString>

class QObject;

enum TComponentKind {
    ckNone,
    ckLabel,         // QLabel: ".Caption", ".Hint"
    ckSpeedButton,   // QToolButton: ".Caption", ".Hint"
    ckBitmapButton,  // QPushButton: ".Caption", ".Hint"
    ckGrid,          // QTableView / QTableWidget: ".Hint", ".Heading.c", ".Cell.c.r"
    ckGroupBox,      // QGroupBox: ".Caption"
    ckRadioGroup,    // QGroupBox with QRadioButton items: ".Items.i"
    ckPageControl,   // QTabWidget: ".Pages.i"
    ckImage,         // a picture: ".Hint"
    ckComboBox,      // QComboBox: ".Items.i"
    ckMenu,          // QMenuBar, or a QMenu that is no sub-menu: ".Items.i[.j[.k]]"
    ckToolButton,    // a tool-bar button (widget or action): ".Hint"
    ckNavigationBar, // a TNavigationBarTexts: ".Header.i", ".Header.i.Button.j"
};

void SetComponentKind(QObject *component, TComponentKind kind);
// The kind set for the component, else the one its class stands for, else ckNone.
TComponentKind ComponentKindOf(const QObject *component);

// Columns (counted from 1) of a grid that hold check boxes; their cells are not translated.
void SetCheckBoxColumns(QObject *grid, const QList<int> &columns);
QList<int> CheckBoxColumns(const QObject *grid);

// The navigation bar (groups with headers, each holding buttons) implements this so that its texts
// can be translated. Headers and buttons are counted from 0 in their order, hidden ones included.
class TNavigationBarTexts
{
public:
    virtual ~TNavigationBarTexts() = default;
    virtual int HeaderCount() const = 0;
    virtual QString HeaderCaption(int header) const = 0;
    virtual void SetHeaderCaption(int header, const QString &caption) = 0;
    virtual int ButtonCount(int header) const = 0;
    virtual QString ButtonCaption(int header, int button) const = 0;
    virtual void SetButtonCaption(int header, int button, const QString &caption) = 0;
};

// Given a key and the component's current text, the text it is to show.
using TTextLookup = std::function<QString(const QString &key, const QString &current)>;

// Replaces the texts that the component's kind has keys for; `lookup` gets keys made of the
// component's name and the kind's patterns ("Name.Caption", "Name.Items.2.1"). Where a kind turns
// "##" into line breaks (label caption and hint, grid heading) it does so.
void TranslateComponent(QObject *component, const TTextLookup &lookup);
