#include "platform/web/web_browser.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace platform {

void WebDocument::SetBodyInnerHTML(const QString& html) {
    body_ = html;
    browser_.Show(body_);
}

void WebDocument::SetBodyScrollTop(int value) {
    QScrollBar* bar = browser_.verticalScrollBar();
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}

void WebDocument::SetBodyBackgroundColor(const QString& colour) {
    background_ = colour;
    browser_.Show(body_);
}

int WebDocument::BodyScrollTop() const { return browser_.verticalScrollBar()->value(); }

WebBrowser::WebBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setReadOnly(true);
    connect(this, &QTextEdit::textChanged, this, [this] { TakeTypedText(); });
}

void WebBrowser::SetContentEditable(bool editable) {
    editable_ = editable;
    setReadOnly(!editable);
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::TextBrowserInteraction);
}

void WebBrowser::TakeTypedText() {
    if (!editable_ || showing_ || !document_) return;
    QString body;
    const QTextDocument* doc = document();
    const bool empty = doc->blockCount() == 1 && doc->firstBlock().text().isEmpty();
    if (!empty)
        for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next())
            body += QStringLiteral("<p>") + b.text().toHtmlEscaped() + QStringLiteral("</p>");
    document_->body_ = body;
}

WebBrowser::~WebBrowser() = default;

void WebBrowser::LoadPage(const QString& head, const QString& body) {
    head_ = head;
    if (!document_) document_ = std::make_unique<WebDocument>(*this);
    document_->SetBodyInnerHTML(body);
}

void WebBrowser::Show(const QString& body) {
    const QString style = document_ && !document_->background_.isEmpty()
                              ? QStringLiteral(" style=\"background-color:") + document_->background_ +
                                    QStringLiteral("\"")
                              : QString();
    showing_ = true;
    setHtml(QStringLiteral("<html><head>") + head_ + QStringLiteral("</head><body") + style +
            QStringLiteral(">") + body + QStringLiteral("</body></html>"));
    showing_ = false;
    // An editable body is always what its page holds.
    TakeTypedText();
}

}  // namespace platform
