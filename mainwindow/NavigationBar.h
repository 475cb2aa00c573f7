#pragma once
// The navigation bar along the main window's left edge: groups the grower opens and closes, each
// with large buttons for the program's commands.

#include <functional>

#include <QFrame>
#include <QIcon>
#include <QList>

#include "frame/ComponentKind.h"

class QLabel;
class QToolButton;
class QVBoxLayout;

class TNavigationBar : public QFrame, public TNavigationBarTexts
{
    Q_OBJECT
public:
    explicit TNavigationBar(QWidget *parent = nullptr);

    // Adds a group; returns its index.
    int AddGroup(const QString &name, const QString &caption, const QIcon &icon);
    // Adds a button to a group; a hidden button keeps its index. Returns the button.
    QToolButton *AddButton(int group, const QString &name, const QString &caption,
                           const QIcon &icon, std::function<void()> command, bool shown = true);

    void SetGroupOpen(int group, bool open);
    bool GroupOpen(int group) const;
    QToolButton *Header(int group) const { return m_groups[group].header; }
    QToolButton *Button(int group, int button) const { return m_groups[group].buttons[button]; }

    // TNavigationBarTexts
    int HeaderCount() const override { return m_groups.size(); }
    QString HeaderCaption(int header) const override;
    void SetHeaderCaption(int header, const QString &caption) override;
    int ButtonCount(int header) const override { return m_groups[header].buttons.size(); }
    QString ButtonCaption(int header, int button) const override;
    void SetButtonCaption(int header, int button, const QString &caption) override;

signals:
    // The grower opened or closed a group.
    void GroupToggled(int group, bool open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the caption on two lines when one line is too long for the button's width.
    static void WrapCaption(QToolButton *button);

    struct Group {
        QToolButton *header;
        QWidget *body;
        QVBoxLayout *layout;
        QList<QToolButton *> buttons;
    };
    QVBoxLayout *m_layout;
    QLabel *m_title;
    QList<Group> m_groups;
};
