#pragma once
// Translation of every visible text through the loaded language file.
#include <QString>

class QWidget;

// Loads program folder & "languages\" & lan into a fresh table; sets charset
// and MyFontName. Failures are reported with the error window shown.
void LoadTranslations(const QString& lan);

// The translation of l, or l itself; every "]" becomes CR LF. In this program
// both forms of the result carry the same characters, so ReturnUnicode only
// says which the caller expects.
QString xlate(const QString& l, bool ReturnUnicode = true);

// Translates the captions of a window's menus and menu items.
void TranslateMenus(QWidget* window);
// Translates the labels (into their tag property), buttons and tooltips of a window.
void TranslateForm(QWidget* form);
// Gives the text-bearing controls of a window one font in the language's character set.
void ApplyFont(QWidget* form, const QString& fontName, float size);
