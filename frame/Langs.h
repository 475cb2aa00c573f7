#pragma once
// The grower's language on the windows: loading the chosen language file and translating every
// window from it, and the platform's own texts and calendars in that language. The texts looked up
// at run time, without any window, are frame/LangTexts.h.

#include "frame/LangTexts.h"

class QWidget;

// Loads the chosen file and translates every window in creation order; true when every window
// was translated. A window without a section stops the translation (those before it keep their new
// texts) and is reported; the choice is then not remembered.
bool LoadLanguage();
// Switches to language file `lang` (from 1) and loads it. When it does not load, the language in
// use before is chosen and loaded again, so that the windows keep one language; false then.
bool ChangeLanguage(int lang);
// Translates one window from its section (named exactly as the window): its caption and every
// component it holds, by component name. False when the file has no section for it.
bool TranslateForm(QWidget *Form);

// Puts the platform's own texts and the calendars of every window into `language`, the language
// of the texts the windows show; LoadLanguage calls it on every way out.
void ApplyPlatformLanguage(QLocale::Language language);
