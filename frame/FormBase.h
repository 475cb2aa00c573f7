#pragma once
// The base of the program's dialog windows: created once at start-up under their instance name,
// shown modally, and closed with result 1 when confirmed and 2 when cancelled or closed (also by
// Escape and the title-bar button).

#include <QDialog>

class TDialogForm : public QDialog
{
    Q_OBJECT
public:
    enum ModalResult { mrOk = 1, mrCancel = 2 };

    explicit TDialogForm(const QString &instanceName, QWidget *parent = nullptr);

public slots:
    void reject() override;

protected:
    // Lays the window out for the texts it shows (the captions of the language in use, what it
    // holds now) each time it is about to be shown; a window whose places stand as built keeps
    // them.
    virtual void FitToTexts() {}
    // The control the keyboard starts in each time the window opens; none: the first control in
    // Tab order, or the one the opener gave the keyboard before showing the window.
    virtual QWidget *OpeningFocus() { return nullptr; }
    void showEvent(QShowEvent *event) override;
    // A window that lives as long as the program would otherwise open again on the control that
    // had the keyboard when it closed: the button clicked to close it, or the one the keyboard
    // went on to when that button was disabled. Every opening starts where the first one does,
    // so the window forgets it as it closes.
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Moves the window back into the screen's work area as far as its frame needs; `resized`:
    // its size changed as it opened, after it was placed.
    void KeepInWorkArea(bool resized);
    // The window system tells a window's frame only once the window is up: the first activation
    // after each showing looks again with the frame it then knows.
    bool keptSinceShown_ = false;
};

// The program's windows in the order they were created; the first is the main window, over which
// dialogs are placed and in whose order the language translates them.
const QList<QWidget *> &ApplicationForms();
void RegisterApplicationForm(QWidget *form);
void UnregisterApplicationForms();
QWidget *ApplicationMainForm();

// Centres a window over the main window (over the screen when the main window is not shown).
void CenterOnMainForm(QWidget &window);
