#pragma once
// The translation of a chat message or post from one message language into
// another ("en", "fr", "ar" ...) through the outside translation component
// (platform/system/translator.h), for the lobby's noticeboard and composer,
// the player grid and the three chat compose boxes.
#include <QString>
#include <optional>

// Every "#" of what becomes "%23" (in the caller's text too), then the
// installed translator translates it from FromLang (may be empty) into
// Tolang. A failure, no translator installed among them, gives "Error:", the
// failure's description, " at " and the number of the failing step.
QString Translation(QString& what, const QString& FromLang, const QString& Tolang);

// The same translation; nothing when it fails, so that a caller can keep
// what the user wrote instead of showing an error in its place.
std::optional<QString> TryTranslation(QString& what, const QString& FromLang, const QString& Tolang);
