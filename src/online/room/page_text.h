#pragma once
// The lobby's two text services: reading a value from a link's query, and
// translating a text through the outside translation component.
#include <QString>

// The value of key in url's query (the text after its first "?", or the whole
// url without one), split at every "&": the first pair whose first
// characters, as many as key has, equal key ignoring case; its value starts
// two characters after that (the "=" is skipped unseen). "" when no pair
// matches.
QString GetQueryValue(const QString& url, const QString& key);

// what translated from FromLang (may be empty) into Tolang. Every "#" of what
// becomes "%23" first, in the caller's text too. Without a translator, or
// when it fails: "Error:" & the description & " at " & the step, and ok (when
// given) false.
QString Translation(QString& what, const QString& FromLang, const QString& Tolang, bool* ok = nullptr);
