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

void WebDocument::SetBodyBackgroundColor(const QString& colour) {
    background_ = colour;
    browser_.Show(body_);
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
    const QString style = document_ && !document_->background_.isEmpty()
                              ? QStringLiteral(" style=\"background-color:") + document_->background_ +
                                    QStringLiteral("\"")
                              : QString();
    setHtml(QStringLiteral("<html><head>") + head_ + QStringLiteral("</head><body") + style +
            QStringLiteral(">") + body + QStringLiteral("</body></html>"));
}

}  // namespace platform
