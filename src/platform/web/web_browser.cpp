/*
 * Loads a page, keeps it as a WebDocument and shows it in Qt's text view. A navigation runs from
 * Navigate through Ask and Load to Complete or Fail, and Answered sends redirects through Ask and
 * Load again. serial_ marks the current navigation: Stop and Ask raise it, and code that goes on
 * after a signal or a page's answer compares it first, because another navigation may have begun
 * meanwhile. Show rebuilds the view from the document and ReadTyping carries typing back; showing_
 * keeps the two from setting each other off.
 */
#include "platform/web/web_browser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QScrollBar>
#include <QStringDecoder>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QUrl>

#include "platform/net/http_request.h"
#include "platform/system/ansi.h"
#include "platform/web/html_cleaner.h"
#include "platform/web/html_serializer.h"
#include "platform/web/web_address.h"
#include "platform/web/shown_page.h"
#include "platform/web/web_form.h"

namespace platform {

namespace {

const QString kBlank = QStringLiteral("about:blank");
const QString kErrorPage = QStringLiteral("about:neterror");

bool IsRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

int StatusOf(HttpFailure f) {
    switch (f) {
    case HttpFailure::Refused: return kNavigateRefused;
    case HttpFailure::UnknownHost: return kNavigateUnknownHost;
    case HttpFailure::TimedOut: return kNavigateTimedOut;
    case HttpFailure::TooLarge: return kNavigateTooLarge;
    case HttpFailure::Scheme: return kNavigateScheme;
    default: return kNavigateFailed;
    }
}

// A page's bytes as text: the charset the server names, else UTF-8 when the
// bytes are UTF-8, else Windows-1252.
QString PageText(const QByteArray& bytes, const QByteArray& contentType) {
    const qsizetype at = contentType.toLower().indexOf("charset=");
    if (at >= 0) {
        // The 8 is the length of "charset=". Further parameters after ";" and quotes round the
        // name are cut off before it is compared.
        QByteArray name = contentType.mid(at + 8).trimmed();
        if (const qsizetype semi = name.indexOf(';'); semi >= 0) name = name.left(semi);
        name = name.trimmed().replace('"', "");
        const QString n = QString::fromLatin1(name).toLower();
        if (n == QLatin1String("windows-1252") || n == QLatin1String("iso-8859-1") || n == QLatin1String("us-ascii"))
            return FromAnsi(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder works only when its result is turned into a QString, so hasError must be asked
    // after this line.
    const QString text = utf8(bytes);
    return utf8.hasError() ? FromAnsi(bytes) : text;
}

// The file a file: address names when it lies inside folder ("" otherwise).
QString FileInFolder(const QString& url, const QString& folder) {
    // Canonical paths have ".." and symbolic links resolved and are empty for a file that does not
    // exist, so the comparison is between real places.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo info(QUrl(url).toLocalFile());
    const QString file = info.canonicalFilePath();
    // The added slash keeps a neighbour with a longer name out: "/opt/app2/x" does not start with
    // "/opt/app/".
    if (root.isEmpty() || file.isEmpty() || !file.startsWith(root + QLatin1Char('/')) || !info.isFile()) return QString();
    return file;
}

// The document of a page's HTML, cleaned.
std::unique_ptr<HtmlNode> PageTree(const QString& html) { return ParseCleanDocument(html); }

// The text of a page's own styles.
QString StyleSheet(const WebDocument& d) {
    // Only STYLE elements directly in the head count. The line break keeps the last rule of one
    // sheet apart from the first of the next.
    QString css;
    if (const HtmlNode* head = d.Head())
        for (const auto& c : head->children())
            if (c->Is("STYLE")) css += c->innerHTML() + QLatin1Char('\n');
    return css;
}

}  // namespace

WebBrowser::WebBrowser(QWidget* parent)
    : QTextBrowser(parent),
      formWidgets_(
          *this,
          [this](HtmlNode& button) {
              const FormNavigation nav = SubmitForm(button, document_->url());
              Navigate(nav.url, nav.postData, nav.headers);
          },
          [this](const std::function<void()>& change) {
              if (!document_) return;
              // The scope lasts until change() has returned. ReadTyping wraps its writes to the
              // tree in the same way, as both bring in what the view already shows.
              WebDocument::QuietChanges quiet(*document_);
              change();
          }) {
    // With this off Qt does not load a clicked link itself but only emits anchorClicked, and
    // Clicked turns the number back into an address.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    fileFolder_ = QCoreApplication::applicationDirPath();
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { Clicked(link); });
    connect(QTextBrowser::document(), &QTextDocument::contentsChanged, this, [this] { ReadTyping(); });
    // Layout and late pictures can lengthen the page after the scroll position was set; while
    // stickToEnd_ holds, the bar follows the new end.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        if (stickToEnd_) verticalScrollBar()->setValue(max);
    });
    // Qt emits this for the user's scrolling and not for setValue, so the browser's own moves
    // leave stickToEnd_ alone.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { stickToEnd_ = false; });
}

WebBrowser::~WebBrowser() {
    Stop();
    // The document was given this view as a plain pointer and is shared, so it may live longer
    // than the browser.
    if (document_) document_->Detach();
}

QNetworkAccessManager& WebBrowser::Network() {
    if (!network_) network_ = new QNetworkAccessManager(this);
    return *network_;
}

bool WebBrowser::Busy() const { return running_ != nullptr; }

void WebBrowser::Stop() {
    // Raised before Abort, so that an answer delivered during or after it finds another number and
    // returns without touching running_.
    ++serial_;
    if (running_) {
        HttpFetch* r = running_;
        running_ = nullptr;
        r->Abort();
        r->deleteLater();
    }
}

void WebBrowser::SetPictureHosts(const QStringList& hosts) {
    pictureHosts_.clear();
    // Kept in small letters because AddressHost returns hosts that way and PictureAllowed compares
    // whole names.
    for (const QString& h : hosts)
        if (!h.isEmpty()) pictureHosts_ << h.toLower();
}

void WebBrowser::Navigate(const QString& url, const QByteArray& postData, const QString& headers) {
    // A running load ends even when the handler then cancels the new one; the page on show stays.
    Stop();
    if (!Ask(url, postData, headers)) return;
    Load(url, postData, headers, 0);
}

void WebBrowser::FollowLink(const QString& href) {
    // Before the first page the base is empty, and ResolveAddress then returns the link as
    // written.
    const QString base = document_ ? document_->url() : QString();
    Navigate(ResolveAddress(base, href));
}

bool WebBrowser::Ask(const QString& url, const QByteArray& postData, const QString& headers) {
    // A handler of the signal may call Navigate or Stop. Both raise serial_, and this request then
    // counts as refused even if cancel stayed false.
    const quint64 mine = ++serial_;
    bool cancel = false;
    emit BeforeNavigate2(url, 0, QString(), postData, headers, cancel);
    return !cancel && mine == serial_;
}

// Expects that Ask has agreed to the address. hops counts the redirects followed so far and starts
// at 0.
void WebBrowser::Load(const QString& url, const QByteArray& postData, const QString& headers, int hops) {
    const QString scheme = AddressScheme(url);
    // Only this exact text gives the empty page; another about: address ends in Fail as an
    // unsupported scheme.
    if (url == kBlank) {
        Complete(url, QString());
        return;
    }
    if (scheme == QLatin1String("file")) {
        LoadFile(url);
        return;
    }
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        Fail(url, kNavigateScheme, QStringLiteral("This address cannot be shown here"));
        return;
    }
    HttpRequest request;
    request.url = url;
    request.postData = postData;
    request.headers = headers;
    request.maxBytes = kMaxPageBytes;
    request.timeoutMs = timeoutMs_;
    // Load does not raise serial_ itself, so the number from Ask stays valid for the whole
    // request.
    const quint64 mine = serial_;
    running_ = new HttpFetch(Network(), request, [this, url, postData, headers, hops, mine](const HttpAnswer& a) {
        if (mine != serial_) return;
        // This runs inside the fetch's own callback, so the object may only be deleted later.
        // running_ is cleared before Answered, which may start the next fetch of a redirect.
        if (running_) running_->deleteLater();
        running_ = nullptr;
        Answered(url, postData, headers, hops, a);
    });
}

void WebBrowser::Answered(const QString& url, const QByteArray& postData, const QString& headers, int hops,
                          const HttpAnswer& a) {
    if (a.failure != HttpFailure::None) {
        Fail(url, StatusOf(a.failure), a.errorText);
        return;
    }
    if (IsRedirect(a.status) && !a.location.isEmpty()) {
        // The first answer comes with hops 0, so kMaxRedirects redirects are followed and the next
        // one fails.
        if (hops >= kMaxRedirects) {
            Fail(url, kNavigateRedirects, QStringLiteral("Too many redirections"));
            return;
        }
        // A relative Location counts from the address that answered, not from the page on show.
        const QString next = ResolveAddress(url, QString::fromUtf8(a.location));
        // 307 and 308 repeat the request; the others fetch with GET.
        const bool repeat = a.status == 307 || a.status == 308;
        const QByteArray body = repeat ? postData : QByteArray();
        const QString lines = repeat ? headers : QString();
        // Every hop is announced like a fresh navigation, so a handler can stop a chain halfway.
        // Ask raises serial_, and the Load below takes up the new number.
        if (!Ask(next, body, lines)) return;
        Load(next, body, lines, hops + 1);
        return;
    }
    if (a.status >= 400) {
        Fail(url, a.status, QStringLiteral("The server answered %1").arg(a.status));
        return;
    }
    Complete(url, PageText(a.body, a.contentType));
}

void WebBrowser::LoadFile(const QString& url) {
    const QString file = FileInFolder(url, fileFolder_);
    // A missing file gives "" as well, so it is reported with the same status as one outside the
    // folder.
    if (file.isEmpty()) {
        Fail(url, kNavigateScheme, QStringLiteral("Only the program's own files can be shown"));
        return;
    }
    // Checked before reading, so an oversized file is never taken into memory.
    if (QFileInfo(file).size() > kMaxPageBytes) {
        Fail(url, kNavigateTooLarge, QStringLiteral("The page is too large"));
        return;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        Fail(url, kNavigateFailed, f.errorString());
        return;
    }
    Complete(url, PageText(f.readAll(), QByteArray()));
}

void WebBrowser::Fail(const QString& url, int status, const QString& description) {
    const quint64 mine = serial_;
    bool cancel = false;
    emit NavigateError(url, QString(), status, cancel);
    // A handler that cancels keeps the old page on show; one that navigated has already put
    // something newer in place.
    if (cancel || mine != serial_) return;
    // The error page goes through Complete like any other, so NavigateComplete2 then reports
    // about:neterror and not the failed address. Address and description are escaped because they
    // are set into HTML.
    Complete(kErrorPage, QStringLiteral("<html><body><h3>This page could not be shown</h3><p>") +
                             url.toHtmlEscaped() + QStringLiteral("</p><p>") + description.toHtmlEscaped() +
                             QStringLiteral("</p></body></html>"));
}

void WebBrowser::Complete(const QString& url, const QString& html) {
    const quint64 mine = serial_;
    // The old document is cut loose first, since others may still hold it while the view moves on
    // to the new one.
    if (document_) document_->Detach();
    document_ = std::make_shared<WebDocument>(url, PageTree(html), static_cast<WebView*>(this));
    stickToEnd_ = false;
    Show();
    // Show puts the previous scroll position back, so a new page is moved to its top only
    // afterwards.
    verticalScrollBar()->setValue(0);
    emit NavigateComplete2(url);
    // If a handler of NavigateComplete2 went elsewhere, DocumentComplete for this page is left
    // out.
    if (mine != serial_) return;
    emit DocumentComplete(url);
}

void WebBrowser::DocumentChanged() {
    // A change reported while Show is at work is passed over, so Show does not start inside
    // itself.
    if (!showing_) Show();
}

void WebBrowser::Show() {
    showing_ = true;
    // Caret and scroll position are read before the content is replaced, which would lose them.
    const int caret = textCursor().position();
    const int scroll = verticalScrollBar()->value();
    // Link and picture numbers start again from 0 with each showing. Loaded pictures survive
    // because the cache goes by address and not by number.
    links_.clear();
    pictures_.clear();
    formWidgets_.Clear();
    const bool editable = document_ && document_->Editable();
    setReadOnly(!editable);
    // setReadOnly sets interaction flags of its own, so these must come after it.
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::TextBrowserInteraction);
    if (!document_) {
        clear();
    } else if (editable) {
        QTextDocument* doc = QTextBrowser::document();
        // Qt applies the default style sheet only to HTML set afterwards, so in both branches it
        // comes before the content.
        doc->setDefaultStyleSheet(StyleSheet(*document_));
        const HtmlNode& body = document_->body();
        QPalette p = palette();
        const QString back = body.style(QStringLiteral("backgroundColor"));
        p.setColor(QPalette::Base, QColor(back).isValid() ? QColor(back) : QColor(Qt::white));
        setPalette(p);
        editable_.Show(body, *doc, [this](const QString& src) { return ImageName(src); });
        QTextCursor c(doc);
        // characterCount includes the closing paragraph mark, so the last position is one less:
        // "hello" counts 6 and allows 0 to 5.
        c.setPosition(std::clamp(caret, 0, doc->characterCount() - 1));
        setTextCursor(c);
    } else {
        setPalette(QPalette());
        // This fills pictures_ through ImageName and creates the widgets through Add, so both are
        // ready when setHtml asks for the images.
        ShownPage shown = ShowPage(
            document_->body(), [this](const QString& src) { return ImageName(src); },
            [this](HtmlNode& control) { return formWidgets_.Add(control); }, &FormWidgets::PlaceholderName);
        links_ = std::move(shown.links);
        QTextDocument* doc = QTextBrowser::document();
        doc->setDefaultStyleSheet(StyleSheet(*document_));
        setHtml(shown.html);
    }
    // Replacing the content or setting the cursor can move the view, so the scroll position is
    // restored after both, and the widgets are placed last to match it.
    verticalScrollBar()->setValue(stickToEnd_ ? verticalScrollBar()->maximum() : scroll);
    formWidgets_.Place();
    showing_ = false;
}

void WebBrowser::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    formWidgets_.Place();
}

void WebBrowser::scrollContentsBy(int dx, int dy) {
    QTextBrowser::scrollContentsBy(dx, dy);
    // The widgets are not part of the text and do not move with it, so they are placed anew after
    // each scroll and resize.
    formWidgets_.Place();
}

void WebBrowser::ReadTyping() {
    // Show changes the text document too, and that also emits contentsChanged; without showing_ a
    // half-built view would be read back into the page.
    if (showing_ || !document_ || !document_->Editable()) return;
    WebDocument::QuietChanges quiet(*document_);
    editable_.ReadBack(*QTextBrowser::document(), document_->body());
}

int WebBrowser::ScrollTop() const { return verticalScrollBar()->value(); }

void WebBrowser::SetScrollTop(int value) {
    // The page is laid out first, so "the end" is the end of all of it.
    QTextBrowser::document()->documentLayout()->documentSize();
    QScrollBar* bar = verticalScrollBar();
    // A value past the end counts as the end: with a maximum of 400, 9999 scrolls to 400 and the
    // view then follows a growing page.
    stickToEnd_ = value >= bar->maximum();
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}

void WebBrowser::InsertImageAtCaret(const QString& src) {
    QTextCursor c = textCursor();
    // ImageName enters the address in pictures_ first, so loadResource can find it. The insertion
    // emits contentsChanged, and through ReadTyping the picture gets into an editable document.
    c.insertImage(editable_.NewImage(src, ImageName(src)));
    setTextCursor(c);
}

QString WebBrowser::ImageName(const QString& src) {
    const QString address = ResolveAddress(document_ ? document_->url() : QString(), src);
    // The same address gets the same number, so a picture used twice on a page is listed once.
    qsizetype i = pictures_.indexOf(address);
    if (i < 0) {
        pictures_ << address;
        i = pictures_.size() - 1;
    }
    return QStringLiteral("img:%1").arg(i);
}

bool WebBrowser::PictureAllowed(const QString& address) const {
    const QString scheme = AddressScheme(address);
    if (scheme == QLatin1String("file")) return true;  // LoadFile's folder rule applies below
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    const QString host = AddressHost(address);
    if (host.isEmpty()) return false;
    // Pictures from the page's own host need no entry in pictureHosts_. The match is exact: an
    // entry for "a.b" does not cover "c.a.b".
    if (document_ && AddressHost(document_->url()) == host) return true;
    return pictureHosts_.contains(host);
}

QVariant WebBrowser::loadResource(int type, const QUrl& name) {
    // A form control's place: its widget stands over it.
    if (type == QTextDocument::ImageResource && FormWidgets::IsPlaceholder(name.toString())) {
        // One clear pixel is enough, because the width and height set on the placeholder's IMG
        // stretch it to the widget's size.
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    // Qt's own loader is never called from here, so a resource that is neither a placeholder nor a
    // numbered picture stays empty.
    if (type != QTextDocument::ImageResource || name.scheme() != QLatin1String("img")) return QVariant();
    bool ok = false;
    const int index = name.path().toInt(&ok);
    if (!ok || index < 0 || index >= pictures_.size()) return QVariant();
    const QString address = pictures_[index];
    if (auto it = pictureCache_.find(address); it != pictureCache_.end()) return *it;
    // A refused address is not entered in pictureAsked_, so it can still load at a later showing
    // once SetPictureHosts allows it.
    if (pictureAsked_.contains(address) || !PictureAllowed(address)) return QVariant();
    // Entered before loading, so repeated requests during layout start no second fetch. A picture
    // that failed stays entered and is not asked for again.
    pictureAsked_.insert(address);
    if (AddressScheme(address) == QLatin1String("file")) {
        const QString file = FileInFolder(address, fileFolder_);
        if (file.isEmpty() || QFileInfo(file).size() > kMaxPictureBytes) return QVariant();
        QImage image(file);
        if (image.isNull()) return QVariant();
        pictureCache_.insert(address, image);
        return image;
    }
    HttpRequest request;
    request.url = address;
    request.maxBytes = kMaxPictureBytes;
    request.timeoutMs = timeoutMs_;
    // The answer may arrive after the browser is gone; the QPointer is null by then and the
    // callback returns.
    QPointer<WebBrowser> self(this);
    auto fetch = std::make_unique<HttpFetch>(Network(), request, [self, address](const HttpAnswer& a) {
        if (!self || a.failure != HttpFailure::None || a.status != 200) return;
        const QImage image = QImage::fromData(a.body);
        if (image.isNull()) return;
        self->pictureCache_.insert(address, image);
        // Shown again once the current events are done.
        QMetaObject::invokeMethod(self, [self] {
            if (self && self->document_) self->Show();
        }, Qt::QueuedConnection);
    });
    // Keeps the fetch alive beyond this call. The view gets nothing for now, and the Show queued
    // by the answer finds the picture in the cache.
    pictureFetches_.push_back(std::move(fetch));
    return QVariant();
}

void WebBrowser::Clicked(const QUrl& link) {
    const QString s = link.toString();
    if (s.startsWith(QLatin1String("link:"))) {
        bool ok = false;
        // The 5 skips "link:", so "link:2" follows links_[2]. A number that does not parse or lies
        // outside the list does nothing.
        const int i = s.mid(5).toInt(&ok);
        if (ok && i >= 0 && i < links_.size()) FollowLink(links_[i]);
    }
}

}  // namespace platform
