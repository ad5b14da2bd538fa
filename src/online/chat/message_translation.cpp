/*
 * Passes a text to the installed translator and offers the outcome in two forms. Both public
 * functions go through Translate, which reports trouble in an optional Failure; Translation turns
 * that into an error text and TryTranslation into an empty optional.
 */
#include "online/chat/message_translation.h"

#include <exception>

#include "platform/system/program_error.h"
#include "platform/system/translator.h"

namespace {

struct Failure {
    QString description;
    int step;
};

// The translation, or the failure and its step.
QString Translate(QString& what, const QString& from, const QString& to, std::optional<Failure>& failure) {
    // Done before the translator is looked up, so the caller's text changes even when the
    // translation fails: "#1" becomes "%231". A second call finds no "#" left and changes nothing
    // more.
    what.replace(QLatin1Char('#'), QStringLiteral("%23"));
    platform::Translator* translator = platform::InstalledTranslator();
    if (!translator) {
        failure = Failure{QStringLiteral("No translator is installed"), 2};
        return QString();
    }
    try {
        return translator->Translate(what, from, to);
    } catch (const ProgramError& e) {
        failure = Failure{e.Description(), 2};
    } catch (const std::exception& e) {
        failure = Failure{QString::fromLocal8Bit(e.what()), 2};
    }
    return QString();
}

}  // namespace

QString Translation(QString& what, const QString& FromLang, const QString& Tolang) {
    std::optional<Failure> failure;
    const QString result = Translate(what, FromLang, Tolang, failure);
    // Without a translator this reads "Error:No translator is installed at 2".
    if (failure) return QStringLiteral("Error:") + failure->description + QStringLiteral(" at ") + QString::number(failure->step);
    return result;
}

std::optional<QString> TryTranslation(QString& what, const QString& FromLang, const QString& Tolang) {
    std::optional<Failure> failure;
    const QString result = Translate(what, FromLang, Tolang, failure);
    if (failure) return std::nullopt;
    return result;
}
