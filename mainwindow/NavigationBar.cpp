/*
 * Builds a vertical side bar of collapsible groups: a title label, then for each group a checkable
 * header button followed by a body widget holding command buttons, all kept above a final stretch.
 * A header click shows or hides its body and reports it through GroupToggled. Each button keeps
 * its full caption in a dynamic property, and WrapCaption rebuilds the shown text from it whenever
 * the button is resized or given a new caption. The indices returned by AddGroup and by the order
 * of AddButton calls address headers and buttons for the texts interface.
 */
#include "mainwindow/NavigationBar.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/ErrorReport.h"

namespace {

constexpr int kBarWidth = 172;
constexpr int kGroupIconSize = 32;
constexpr int kButtonIconSize = 16;
// The property holds the unbroken caption, since the button's text may carry a line break added by
// WrapCaption.
const char kCaptionProperty[] = "navCaption";

// Headers and buttons are selected by the navHeader and navButton dynamic properties set in
// AddGroup and AddButton.
const char kBarStyle[] = R"(
TNavigationBar { background: #e8eef5; border-right: 1px solid #9fb2c8; }
QLabel#MenuBarTitle { background: #2f5f8f; color: white; font: bold italic 13px "Arial";
                      padding: 4px 8px; }
QToolButton[navHeader="true"] { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,
                                stop:0 #f7fafd, stop:1 #cdd9e6); border: 1px solid #9fb2c8;
                                border-radius: 3px; color: #1b3a5c; font: bold 13px "Arial";
                                padding: 3px; text-align: left; }
QToolButton[navHeader="true"]:hover { background: #dde8f3; }
QToolButton[navButton="true"] { border: none; color: #12345a; font: 12px "Arial"; padding: 4px 2px;
                                text-align: left; }
QToolButton[navButton="true"]:hover { background: #cfe0f1; border-radius: 3px; color: #000080; }
QToolButton[navButton="true"]:pressed { background: #b5cde6; }
)";

} // namespace

TNavigationBar::TNavigationBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("MenuBar"));
    SetComponentKind(this, ckNavigationBar);
    setMinimumWidth(kBarWidth);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QLatin1String(kBarStyle));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 0, 4, 4);
    m_layout->setSpacing(4);
    m_title = new QLabel(QStringLiteral("Меню"), this);
    m_title->setObjectName(QStringLiteral("MenuBarTitle"));
    SetComponentKind(m_title, ckLabel);
    m_layout->addWidget(m_title);
    // The stretch stays the last item; AddGroup inserts before it.
    m_layout->addStretch(1);
}

int TNavigationBar::AddGroup(const QString &name, const QString &caption, const QIcon &icon)
{
    Group group;
    group.header = new QToolButton(this);
    group.header->setObjectName(name);
    SetComponentKind(group.header, ckNone); // its caption is translated as a header of the bar
    group.header->setProperty("navHeader", true);
    group.header->setText(caption);
    group.header->setIcon(icon);
    group.header->setIconSize(QSize(kGroupIconSize, kGroupIconSize));
    group.header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A checked header means an open group; GroupOpen reads this state, and every group starts
    // open.
    group.header->setCheckable(true);
    group.header->setChecked(true);
    group.header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group.body = new QWidget(this);
    group.layout = new QVBoxLayout(group.body);
    group.layout->setContentsMargins(2, 0, 0, 4);
    group.layout->setSpacing(1);
    // Taken before the append, so it is the new group's position: the third group gets 2.
    const int index = m_groups.size();
    connect(group.header, &QToolButton::clicked, this, [this, index](bool open) {
        SetGroupOpen(index, open);
        emit GroupToggled(index, open);
    });
    // Groups stand above the stretch that keeps them at the top.
    m_layout->insertWidget(m_layout->count() - 1, group.header);
    // The count is read again after the header went in, so the body lands right after its header,
    // still above the stretch.
    m_layout->insertWidget(m_layout->count() - 1, group.body);
    m_groups.append(group);
    return index;
}

QToolButton *TNavigationBar::AddButton(int group, const QString &name, const QString &caption,
                                       const QIcon &icon, std::function<void()> command, bool shown)
{
    // group must be an index returned by AddGroup.
    Group &g = m_groups[group];
    auto *button = new QToolButton(g.body);
    button->setObjectName(name);
    SetComponentKind(button, ckNone); // translated as a button of the bar
    button->setProperty("navButton", true);
    button->setProperty(kCaptionProperty, caption);
    button->setText(caption);
    button->setIcon(icon);
    button->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A hidden button is still appended, so the indices of later buttons do not shift.
    button->setVisible(shown);
    button->installEventFilter(this);
    // With an empty command nothing is connected and a click does nothing.
    if (command)
        connect(button, &QToolButton::clicked, this, ReportedCommand(command));
    g.layout->addWidget(button);
    g.buttons.append(button);
    return button;
}

// Only a header click emits GroupToggled; calling this directly does not.
void TNavigationBar::SetGroupOpen(int group, bool open)
{
    Group &g = m_groups[group];
    g.header->setChecked(open);
    g.body->setVisible(open);
}

bool TNavigationBar::GroupOpen(int group) const
{
    return m_groups[group].header->isChecked();
}

QString TNavigationBar::HeaderCaption(int header) const
{
    return m_groups[header].header->text();
}

void TNavigationBar::SetHeaderCaption(int header, const QString &caption)
{
    m_groups[header].header->setText(caption);
}

QString TNavigationBar::ButtonCaption(int header, int button) const
{
    // Reads the property, so the caption comes back without the line break even when it shows on
    // two lines.
    return m_groups[header].buttons[button]->property(kCaptionProperty).toString();
}

void TNavigationBar::SetButtonCaption(int header, int button, const QString &caption)
{
    QToolButton *b = m_groups[header].buttons[button];
    b->setProperty(kCaptionProperty, caption);
    WrapCaption(b);
}

// In the shown code only buttons from AddButton have this filter installed, which the cast relies
// on.
bool TNavigationBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        WrapCaption(static_cast<QToolButton *>(watched));
    return QFrame::eventFilter(watched, event);
}

void TNavigationBar::WrapCaption(QToolButton *button)
{
    const QString caption = button->property(kCaptionProperty).toString();
    button->setText(caption);
    // Before the first layout the width is 0 and nothing is wrapped; a caption that fits on one
    // line stays as it is.
    if (button->width() <= 0 || button->sizeHint().width() <= button->width())
        return;
    // The last blank at which the first line fits; without one the button elides as it must.
    for (int blank = caption.lastIndexOf(QLatin1Char(' ')); blank > 0;
         blank = caption.lastIndexOf(QLatin1Char(' '), blank - 1)) {
        // Each try moves one more word to the second line. For "Load water analysis" it tries
        // "Load water" over "analysis" first, then "Load" over "water analysis". A blank at index
        // 0 is never used.
        button->setText(caption.left(blank) + QLatin1Char('\n') + caption.mid(blank + 1));
        if (button->sizeHint().width() <= button->width())
            return;
    }
    // No break point lets the caption fit, so the single line is shown again.
    button->setText(caption);
}
