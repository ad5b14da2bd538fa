/*
 * Lets callers look up and change the tree of a loaded page while the view showing it keeps in
 * step. Lookups walk the tree afresh on each call; an inserted picture goes either through the
 * view's caret or straight into the tree, followed by a notification. The view is optional:
 * without one, scrolling does nothing and notifications are dropped.
 */
#include "platform/web/web_document.h"

namespace platform {

namespace {

void Collect(const HtmlNode& n, const QString& tag, std::vector<HtmlNode*>& out) {
    for (const auto& c : n.children()) {
        if (!c->IsElement()) continue;
        if (c->tag() == tag) out.push_back(c.get());
        Collect(*c, tag, out);
    }
}

// Depth first, a node tested before its descendants, so the first match in document order wins;
// the starting node itself is not tested.
HtmlNode* FindId(const HtmlNode& n, const QString& id) {
    for (const auto& c : n.children()) {
        if (!c->IsElement()) continue;
        if (c->hasAttribute(QStringLiteral("id")) && c->getAttribute(QStringLiteral("id")) == id) return c.get();
        if (HtmlNode* f = FindId(*c, id)) return f;
    }
    return nullptr;
}

}  // namespace

WebDocument::WebDocument(QString url, std::unique_ptr<HtmlNode> root, WebView* view)
    : url_(std::move(url)), root_(std::move(root)), view_(view) {
    root_->owner_ = this;
}

// This body runs before root_ is destroyed, so the root no longer points at the document while the
// tree is torn down.
WebDocument::~WebDocument() { root_->owner_ = nullptr; }

HtmlNode* WebDocument::Head() const {
    for (const auto& c : root_->children())
        if (c->Is("HEAD")) return c.get();
    return nullptr;
}

HtmlNode* WebDocument::Body() const {
    for (const auto& c : root_->children())
        if (c->Is("BODY")) return c.get();
    return nullptr;
}

HtmlNode* WebDocument::getElementById(const QString& id) const { return FindId(*root_, id); }

std::vector<HtmlNode*> WebDocument::getElementsByTagName(const QString& tag) const {
    std::vector<HtmlNode*> out;
    Collect(*root_, tag.toUpper(), out);
    return out;
}

bool WebDocument::execCommand(const QString& command, bool, const QString& value) {
    if (command.compare(QLatin1String("InsertImage"), Qt::CaseInsensitive) != 0) return false;
    if (view_ && Editable()) {
        view_->InsertImageAtCaret(value);
        return true;
    }
    // Reached with no view or a body that is not editable; body() raises when the page has none.
    HtmlNode& b = body();
    auto img = HtmlNode::NewElement(QStringLiteral("IMG"));
    img->setAttribute(QStringLiteral("src"), value);
    b.Append(std::move(img));
    Changed();
    return true;
}

int WebDocument::BodyScrollTop() const { return view_ ? view_->ScrollTop() : 0; }

void WebDocument::SetBodyScrollTop(int value) {
    if (view_) view_->SetScrollTop(value);
}

bool WebDocument::Editable() const {
    const HtmlNode* b = Body();
    return b && b->getAttribute(QStringLiteral("contenteditable")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void WebDocument::Changed() {
    // quiet_ is a count, so nested QuietChanges work; a change made meanwhile is not replayed
    // afterwards.
    if (view_ && quiet_ == 0) view_->DocumentChanged();
}

}  // namespace platform
