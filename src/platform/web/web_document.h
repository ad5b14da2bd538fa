#pragma once
// A page held by the small browser: its address and its tree (HTML, HEAD,
// BODY), with the document operations the program's code calls. The document
// tells the view that shows it of every change, and asks it for what only a
// view knows: the scroll position and the caret.
#include <QString>
#include <memory>
#include <vector>

#include "platform/web/html_node.h"

namespace platform {

// What a document needs of the browser showing it.
class WebView {
public:
    virtual ~WebView() = default;
    // The document changed: show it again.
    virtual void DocumentChanged() = 0;
    virtual int ScrollTop() const = 0;
    // Values beyond the end stop at the end, after the page is laid out.
    virtual void SetScrollTop(int value) = 0;
    // Inserts an IMG with this src at the caret of an editable body.
    virtual void InsertImageAtCaret(const QString& src) = 0;
};

class WebDocument {
public:
    // root: an HTML element holding HEAD and BODY (the parser's form).
    WebDocument(QString url, std::unique_ptr<HtmlNode> root, WebView* view = nullptr);
    ~WebDocument();
    WebDocument(const WebDocument&) = delete;
    WebDocument& operator=(const WebDocument&) = delete;

    // The page's address as it was navigated to.
    const QString& url() const { return url_; }
    HtmlNode& documentElement() const { return *root_; }
    HtmlNode* Head() const;
    // nullptr when the page has none; body() raises the program's error.
    HtmlNode* Body() const;
    HtmlNode& body() const { return Need(Body()); }
    // The first element with this id (nullptr when none).
    HtmlNode* getElementById(const QString& id) const;
    // Every element with this tag (any case), in document order.
    std::vector<HtmlNode*> getElementsByTagName(const QString& tag) const;
    // "InsertImage" with the picture's address: an IMG at the caret of an
    // editable body (at its end when it has no caret). Other commands do
    // nothing and give false.
    bool execCommand(const QString& command, bool showUI = false, const QString& value = QString());

    int BodyScrollTop() const;
    void SetBodyScrollTop(int value);
    // Whether the body is editable (its contentEditable "true" in any case).
    bool Editable() const;

    // From the nodes: something shown changed.
    void Changed();
    // The view reads the typed page back into the tree: no redisplay for that.
    class QuietChanges {
    public:
        explicit QuietChanges(WebDocument& d) : d_(d) { ++d_.quiet_; }
        ~QuietChanges() { --d_.quiet_; }

    private:
        WebDocument& d_;
    };
    // The view goes away (the document may live on in a caller's hands).
    void Detach() { view_ = nullptr; }

private:
    QString url_;
    std::unique_ptr<HtmlNode> root_;
    WebView* view_;
    int quiet_ = 0;
};

}  // namespace platform
