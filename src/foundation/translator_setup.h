#pragma once
// Setting up the outside translation component that the chat and room windows
// use. It is registered from the program folder's xlate.reg, tried at most
// three times (setting "XLT") and only until it succeeds (setting "RXL" "Y").
#include <QString>

// Installs the translator once and returns a report, as UTF-8 bytes held one
// per character; empty when nothing was done or the set-up failed (a failure
// is shown in a message box).
QString RegXlate();

// The "Re-Install Translator" menu item: resets the attempt count, tries once
// more and shows the report.
void mnuTranslator_Click();
