#pragma once
// The program's small web browser: the panes of the main window, the lobby,
// the chat windows, the account and room pages.
//
// Navigate(url, postData, headers) fetches a page (GET, or POST with the
// bytes given) through the program's HTTP request code, reads it with the
// tolerant reader, passes it through the HTML cleaner and shows it. Only
// http, https, "about:blank" (an empty document at once) and files inside the
// program folder load; a page may be 4 MB, a picture 1 MB; each navigation
// has a time-out (10 s). Nothing on a page runs: there are no scripts.
//
// Events, delivered synchronously as the page's navigation goes, with the
// arguments the program's handlers take (the browser itself is the sender):
// - BeforeNavigate2 before every navigation: the program's own, a link, a
//   form, and each redirect hop (at most 10); Cancel stops it and the
//   document stays.
// - NavigateComplete2 and then DocumentComplete when the new document is in
//   place.
// - NavigateError when a navigation fails: an HTTP status from 400, or one
//   of the NavigateStatus values below. Not cancelled, a short error page
//   (address "about:neterror") takes the document's place, with its own
//   NavigateComplete2 and DocumentComplete; cancelled, the document stays.
// Addresses reach the events as they were asked for, or as the link, form or
// Location wrote them resolved against the page (web_address.h).
//
// A new navigation ends the running one silently. Before the first page
// there is no document; a document stays until another replaces it (callers
// holding it keep a detached copy that no longer shows).
//
// A body whose contentEditable is "true" (any case) is edited in place:
// typing, deleting, Enter, pictures inserted at the caret; the document
// reads it back (editable_body.h), so each edit makes the body's elements
// anew: look them up after an edit, do not keep them across one.
//
// A read-only page's form controls are widgets on the page (form_widgets.h):
// typing, ticking and picking change the control's element, and a submit
// button navigates as the form says (web_form.h).
//
// Pictures are fetched only from the page's own host and the hosts the
// program names (SetPictureHosts); others are not asked for.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextBrowser>
#include <memory>

#include "platform/web/editable_body.h"
#include "platform/web/form_widgets.h"
#include "platform/web/web_document.h"

class QNetworkAccessManager;

namespace platform {

class HttpFetch;
struct HttpAnswer;

// NavigateError's status for failures that have no HTTP status.
enum NavigateStatus : int {
    kNavigateRefused = -1,      // nobody answers on that port
    kNavigateUnknownHost = -2,  // the host name has no address
    kNavigateTimedOut = -3,     // no whole answer within the time-out
    kNavigateTooLarge = -4,     // a page over 4 MB
    kNavigateScheme = -5,       // an address the browser does not load
    kNavigateRedirects = -6,    // more than 10 redirect hops
    kNavigateFailed = -7        // any other network failure
};

class WebBrowser : public QTextBrowser, private WebView {
    Q_OBJECT
public:
    static constexpr qint64 kMaxPageBytes = 4 * 1024 * 1024;
    static constexpr qint64 kMaxPictureBytes = 1024 * 1024;
    static constexpr int kMaxRedirects = 10;

    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    void Navigate(const QString& url, const QByteArray& postData = QByteArray(), const QString& headers = QString());
    // Ends the running navigation (no event).
    void Stop();
    // Script error dialogs off; no script ever runs here, so this is only kept.
    bool Silent() const { return silent_; }
    void SetSilent(bool silent) { silent_ = silent; }
    // A navigation is under way.
    bool Busy() const;

    // nullptr before the first page.
    std::shared_ptr<WebDocument> Document() const { return document_; }
    // The address of the document shown ("" before the first page).
    QString LocationURL() const { return document_ ? document_->url() : QString(); }

    // Hosts (besides the page's own) pictures may come from.
    void SetPictureHosts(const QStringList& hosts);
    // The folder whose files may be shown (default: the program's folder).
    void SetFileFolder(const QString& folder) { fileFolder_ = folder; }
    // The time-out of one navigation (tests use less).
    void SetTimeoutMs(int ms) { timeoutMs_ = ms; }

    // A link followed as the user does: resolved against the page, through
    // BeforeNavigate2.
    void FollowLink(const QString& href);

signals:
    void BeforeNavigate2(const QString& URL, int Flags, const QString& TargetFrameName, const QByteArray& PostData,
                         const QString& Headers, bool& Cancel);
    void NavigateComplete2(const QString& URL);
    void DocumentComplete(const QString& URL);
    void NavigateError(const QString& URL, const QString& Frame, int StatusCode, bool& Cancel);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // WebView.
    void DocumentChanged() override;
    int ScrollTop() const override;
    void SetScrollTop(int value) override;
    void InsertImageAtCaret(const QString& src) override;

    // One navigation: asks BeforeNavigate2, then loads. False: cancelled or
    // replaced by another navigation from a handler.
    bool Ask(const QString& url, const QByteArray& postData, const QString& headers);
    void Load(const QString& url, const QByteArray& postData, const QString& headers, int hops);
    void Answered(const QString& url, const QByteArray& postData, const QString& headers, int hops,
                  const HttpAnswer& answer);
    void LoadFile(const QString& url);
    void Fail(const QString& url, int status, const QString& description);
    void Complete(const QString& url, const QString& html);
    void Show();
    void ReadTyping();
    void Clicked(const QUrl& link);
    QString ImageName(const QString& src);
    bool PictureAllowed(const QString& address) const;
    QNetworkAccessManager& Network();

    std::shared_ptr<WebDocument> document_;
    EditableBody editable_;
    QNetworkAccessManager* network_ = nullptr;
    HttpFetch* running_ = nullptr;
    // Every navigation gets a new number: a handler that navigates ends the
    // one that called it.
    quint64 serial_ = 0;
    bool silent_ = false;
    bool showing_ = false;
    bool stickToEnd_ = false;
    int timeoutMs_ = 10000;
    QString fileFolder_;
    QStringList pictureHosts_;
    // Shown links and pictures by number, and the form controls' widgets (the text view only
    // carries names it may rewrite).
    QStringList links_;
    QStringList pictures_;
    FormWidgets formWidgets_;
    QHash<QString, QImage> pictureCache_;
    QSet<QString> pictureAsked_;
    std::vector<std::unique_ptr<HttpFetch>> pictureFetches_;
};

}  // namespace platform
