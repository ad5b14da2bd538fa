/*
 * Cuts single values out of a link's query and passes texts to the installed translator.
 * Translation turns a failure into a returned text, so its callers can test ok rather than catch
 * an error.
 */
#include "online/room/page_text.h"

#include <QStringList>

#include "platform/system/program_error.h"
#include "platform/system/translator.h"

namespace {

// The step that asks the translation component.
constexpr int kTranslateStep = 2;

}  // namespace

QString GetQueryValue(const QString& url, const QString& key) {
    const qsizetype q = url.indexOf(QLatin1Char('?'));
    const QString query = q < 0 ? url : url.mid(q + 1);
    const QString wanted = key.toLower();
    for (const QString& pair : query.split(QLatin1Char('&'))) {
        // With key "id", the pair "ID=7" gives left(2) = "ID", which matches in lower case, and
        // mid(3) = "7".
        if (pair.left(key.size()).toLower() == wanted) return pair.mid(key.size() + 1);
    }
    return QString();
}

QString Translation(QString& what, const QString& FromLang, const QString& Tolang, bool* ok) {
    what.replace(QLatin1Char('#'), QStringLiteral("%23"));
    QString description;
    try {
        platform::Translator* translator = platform::InstalledTranslator();
        // Raised inside the try, so a missing translator ends in the same error text as a failing
        // one.
        if (!translator) RaiseError(QStringLiteral("No translation component is installed"), 429);
        const QString result = translator->Translate(what, FromLang, Tolang);
        if (ok) *ok = true;
        return result;
    } catch (...) {
        description = AsProgramError(std::current_exception()).Description();
    }
    if (ok) *ok = false;
    return QStringLiteral("Error:") + description + QStringLiteral(" at ") + QString::number(kTranslateStep);
}
