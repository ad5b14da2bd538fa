#pragma once
// The program's small browser, as far as the Help and Chat panes need it: a
// page is loaded whole (its head, with the page's styles, and its body);
// once loaded the page has a document whose body can be rewritten and
// scrolled. Before a page has loaded there is no document.
#include <QString>
#include <QTextBrowser>
#include <memory>

namespace platform {

class WebBrowser;

// The loaded page's document: its body's inner HTML and scroll position.
class WebDocument {
public:
    explicit WebDocument(WebBrowser& browser) : browser_(browser) {}
    QString BodyInnerHTML() const { return body_; }
    // Replaces the body; the page's head (and so its styles) stays.
    void SetBodyInnerHTML(const QString& html);
    // Scrolls the body; values beyond the end stop at the end.
    void SetBodyScrollTop(int value);
    int BodyScrollTop() const;
    // The body's style backgroundColor ("" : none); the page is shown again.
    void SetBodyBackgroundColor(const QString& colour);
    QString BodyBackgroundColor() const { return background_; }

private:
    friend class WebBrowser;
    WebBrowser& browser_;
    QString body_;
    QString background_;
};

class WebBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // Shows a page: head is what goes inside <head> (styles), body the
    // body's inner HTML. The document exists from then on.
    void LoadPage(const QString& head, const QString& body);
    // nullptr until a page has loaded.
    WebDocument* Document() { return document_.get(); }
    // An editable page takes what is typed into it: its body then holds one
    // paragraph "<p>...</p>" per typed line, the text escaped for HTML.
    void SetContentEditable(bool editable);
    bool ContentEditable() const { return editable_; }

private:
    friend class WebDocument;
    void Show(const QString& body);

    // What was typed becomes the body.
    void TakeTypedText();

    QString head_;
    std::unique_ptr<WebDocument> document_;
    bool editable_ = false;
    // The page is being shown: its text changes are not typing.
    bool showing_ = false;
};

}  // namespace platform
