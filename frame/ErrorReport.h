#pragma once
// The general error report: an error that no handler catches ends the handler it arose in and is
// shown in the program's message box, with the caption and picture of its kind in the grower's
// language, its message and OK; the program then goes on with its message loop.

#include <functional>

#include <QApplication>

// The application title (task bar, platform dialogs).
inline constexpr char kApplicationTitle[] = "Hortena";

class MessageError;

// Shows the message as an error in the program's message box (also before its windows exist); while
// the program ends on a termination signal (nobody to answer a window, see
// Modal::EndWithoutQuestions) the message goes to the error output instead.
void ShowErrorReport(const QString &message);
// Writes a message the grower would have been shown to the error output, prefixed with the
// application title.
void ReportOnErrorOutput(const QString &message);

// The grower's text of an error that names one of the program's messages, with '\n' line breaks.
QString MessageErrorText(const MessageError &error);

// Runs `work`; an error it throws is reported and ends it. Returns false when it failed.
bool RunReported(const std::function<void()> &work);

// A command the grower starts (a button, a menu item, a pick from a list), ready to be connected
// to the signal that starts it: it runs inside the error report, so that an error ends the command
// and is shown, and never unwinds through Qt's code that sent the signal. `Args` are the signal's
// arguments the command takes, none unless said.
template <typename... Args, typename Command>
auto ReportedCommand(Command command)
{
    return [command](Args... args) { RunReported([&] { command(args...); }); };
}

// The application object. Every command runs inside the error report where it starts
// (ReportedCommand, RunReported); an error that still reaches the event loop is reported here as
// a last resort, so that the program goes on.
class HortenaApplication : public QApplication
{
    Q_OBJECT
public:
    HortenaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
