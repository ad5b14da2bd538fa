/*
 * Passes http and https addresses with a host to a replaceable opener or, when none is set, to the
 * desktop.
 */
#include "platform/system/web_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {

std::function<void(const QString&)>& Opener() {
    // A static inside a function is built on first use, so start-up order between files does not
    // matter.
    static std::function<void(const QString&)> opener;
    return opener;
}

}  // namespace

bool IsWebAddress(const QString& url) {
    // Strict parsing leaves a malformed address invalid instead of repairing it, and
    // OpenWebAddress parses the same way before handing it to the desktop.
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && !u.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool OpenWebAddress(const QString& url) {
    if (!IsWebAddress(url)) return false;
    if (Opener()) {
        Opener()(url);
    } else {
        QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
    }
    return true;
}

void SetWebOpener(std::function<void(const QString& url)> opener) { Opener() = std::move(opener); }

}  // namespace platform
