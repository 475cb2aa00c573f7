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

} // namespace Modal
