// The main window's web pages: the chat view's panes opened by the load
// step, and the help page.
#include <QMetaObject>
#include <memory>

#include "foundation/log.h"
#include "platform/system/program_error.h"
#include "platform/web/web_browser.h"
#include "shell/holder.h"

namespace {

// A value outside the named cases is shown as the server's own answer, so 404 gives "the server
// answered 404".
QString StatusText(int status) {
    switch (status) {
    case platform::kNavigateRefused: return QStringLiteral("the server refused the connection");
    case platform::kNavigateUnknownHost: return QStringLiteral("the server's name is not known");
    case platform::kNavigateTimedOut: return QStringLiteral("the server did not answer in time");
    case platform::kNavigateTooLarge: return QStringLiteral("the page is too large");
    case platform::kNavigateScheme: return QStringLiteral("the address cannot be shown");
    case platform::kNavigateRedirects: return QStringLiteral("too many redirections");
    case platform::kNavigateFailed: return QStringLiteral("the network failed");
    default: return QStringLiteral("the server answered %1").arg(status);
    }
}

}  // namespace

// Starts loading a page into a chat pane and reports a failure together with the load step's line
// number. It returns without waiting for the outcome, which arrives later through one of the two
// signals.
void Holder::OpenPane(QWidget* pane, const QString& url, int line) {
    auto* browser = qobject_cast<platform::WebBrowser*>(pane);
    // A null pane and a widget of another class both end up here, since the cast gives null for
    // either.
    if (!browser) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    // Only this navigation's outcome is the load step's.
    auto failed = std::make_shared<QMetaObject::Connection>();
    // The two handlers share these handles, so whichever outcome comes first can disconnect both.
    // Without that, a later navigation in the same pane would be reported as this one.
    auto loaded = std::make_shared<QMetaObject::Connection>();
    // Copied now, so the failure message does not need the browser.
    const QString name = browser->objectName();
    *failed = connect(browser, &platform::WebBrowser::NavigateError, this,
                      [failed, loaded, url, name, line](const QString&, const QString&, int status, bool&) {
                          QObject::disconnect(*failed);
                          QObject::disconnect(*loaded);
                          ReportError(QStringLiteral("The page ") + url + QStringLiteral(" could not be loaded into ") +
                                          name + QStringLiteral(": ") + StatusText(status) + QStringLiteral(" at ") +
                                          QString::number(line) + QStringLiteral(" in form_load"),
                                      true);
                      });
    *loaded = connect(browser, &platform::WebBrowser::DocumentComplete, this, [failed, loaded](const QString&) {
        QObject::disconnect(*failed);
        QObject::disconnect(*loaded);
    });
    // Comes after both connections, so that an outcome signalled during the call itself is not
    // missed.
    browser->Navigate(url);
}

void Holder::Wbhelp_DocumentComplete(const QString&) { helpDocument_ = Wbhelp->Document(); }
