#pragma once
// The program's start-up order and its end.

// Creates the shared database objects, then the fifteen windows once each, in their fixed order:
// the main window first; each window after it that works on the database or calls back to the
// main window is handed those as it is made.
void CreateForms();

// Destroys the windows, the last created first.
void DestroyForms();

// The whole run after the application object exists: windows, language, settings, the message
// loop until the main window closes. Returns the process exit code.
// The process is expected to end after it: from the main window's close, or from a termination
// signal, it ends within a few seconds whatever hangs. A library that ends the process with exit()
// during the run (Qt's X11 platform, when the display goes away) ends it as a termination signal
// would: settings written, unless start-up is still reading them, and the database closed.
int RunProgram();

// What a logout, a shutdown or Ctrl+C in the terminal asks for: the program ends as closing the
// main window ends it (settings written, connection closed), without the exit command's question.
// Open modal windows close as cancelled first, without the questions they ask on closing (pending
// edits are not committed), and no window waits for an answer afterwards: a message the program
// would show (a settings file that cannot be written) goes to the error output. During start-up
// the end comes once start-up is through, so that the settings it read are the ones written back.
void EndOnSignal();
