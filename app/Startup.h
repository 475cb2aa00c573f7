#pragma once
// The program's start-up order and its end.

// Creates the fifteen windows once each, in their fixed order: the main window first, because
// the windows after it take its database objects when they are created.
void CreateForms();

// Destroys the windows, the last created first.
void DestroyForms();

// The whole run after the application object exists: windows, language, settings, the message
// loop until the main window closes. Returns the process exit code.
int RunProgram();
