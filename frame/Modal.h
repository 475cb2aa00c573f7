#pragma once
// Every modal window of the program (its own message box, its dialogs, the platform's warning and
// error boxes) is shown through here, so that tests can answer in the grower's place instead of
// blocking on a real modal loop.

#include <functional>

class QDialog;

namespace Modal {

// Given the prepared dialog, returns the result the grower would have chosen.
using Responder = std::function<int(QDialog &dialog)>;

// Shows the dialog modally, over the main window, and returns its result.
int Exec(QDialog &dialog);

// Installs a responder in place of the real modal loop; an empty one restores the loop.
void SetResponder(Responder responder);

// The result of closing `dialog` without an answer: Cancel (2) for the program's own windows,
// rejected for the platform's.
int CancelResult(const QDialog &dialog);

// From now on nobody answers: the program ends on a termination signal. Exec shows no window
// any more and gives at once the result of closing it (CancelResult); a message that window was
// to show goes to the error output instead (see ErrorReport.h). `false` is for windows created
// afresh after the ones that ended (tests create them again and again in one process).
void EndWithoutQuestions(bool ending = true);
bool EndingWithoutQuestions();

} // namespace Modal
