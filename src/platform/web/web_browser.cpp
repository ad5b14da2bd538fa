#include "platform/web/web_browser.h"

#include <QScrollBar>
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

int WebDocument::BodyScrollTop() const { return browser_.verticalScrollBar()->value(); }

WebBrowser::WebBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setReadOnly(true);
}

WebBrowser::~WebBrowser() = default;

void WebBrowser::LoadPage(const QString& head, const QString& body) {
    head_ = head;
    if (!document_) document_ = std::make_unique<WebDocument>(*this);
    document_->SetBodyInnerHTML(body);
}

void WebBrowser::Show(const QString& body) {
    setHtml(QStringLiteral("<html><head>") + head_ + QStringLiteral("</head><body>") + body +
            QStringLiteral("</body></html>"));
}

}  // namespace platform
