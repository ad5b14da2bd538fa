/*
 * Searches and edits a compose page through its node tree and places the caret by posting key
 * presses. ReplaceTypedSmiley ties the parts together: it looks up codes in the shared Compose()
 * table, swaps the typed code for a picture, sends Ctrl+End and labels the picture through
 * NamePictures, which finds it with ElementsOf.
 */
#include "online/chat/compose_document.h"

#include <exception>

#include "online/chat/compose_state.h"
#include "platform/input/simulated_keys.h"
#include "platform/web/web_document.h"

namespace {

// Virtual-key codes of the keys the boxes type.
constexpr int16_t kVkControl = 17;
constexpr int16_t kVkEnd = 35;
constexpr int16_t kVkLeft = 37;

// Adds a node before descending into it, which gives document order; the pointers stay owned by
// the tree.
void Collect(platform::HtmlNode& node, const char* tag, std::vector<platform::HtmlNode*>& out) {
    for (const auto& child : node.children()) {
        if (!child->IsElement()) continue;
        if (child->Is(tag)) out.push_back(child.get());
        Collect(*child, tag, out);
    }
}

}  // namespace

platform::HtmlNode* BodyOf(const platform::WebDocument* document) { return document ? document->Body() : nullptr; }

std::vector<platform::HtmlNode*> ElementsOf(platform::HtmlNode& node, const char* tag) {
    std::vector<platform::HtmlNode*> out;
    Collect(node, tag, out);
    return out;
}

void NamePictures(platform::HtmlNode& body, const QString& src, const QString& text) {
    for (platform::HtmlNode* img : ElementsOf(body, "IMG")) {
        if (!img->getAttribute(QStringLiteral("src")).contains(src)) continue;
        img->setAttribute(QStringLiteral("alt"), text);
        img->setAttribute(QStringLiteral("title"), text);
    }
}

void ReplaceTypedSmiley(platform::WebDocument* document) {
    platform::HtmlNode* body = BodyOf(document);
    if (!body) return;
    const ComposeState& c = Compose();
    const QString html = body->innerHTML();
    for (int i = 1; i <= c.SmileyCount && static_cast<size_t>(i) < c.Smileys.size(); ++i) {
        const SmileyEntry e = c.Smileys[static_cast<size_t>(i)];
        if (e.Code.isEmpty() || !html.contains(e.Code + QLatin1Char(' '))) continue;
        try {
            // The picture is inserted first, while the caret is still where the user typed;
            // setting the markup replaces the body's content. NamePictures therefore comes last
            // and searches the new nodes. With the code removed, the next call does not find it
            // again.
            document->execCommand(QStringLiteral("InsertImage"), false, e.ImageSrc);
            QString typed = body->innerHTML();
            typed.remove(e.Code);
            body->setInnerHTML(typed);
            CtrlEnd();
            NamePictures(*body, e.ImageSrc, e.Caption);
        } catch (const std::exception&) {}
        return;
    }
}

void SendKey(int16_t vk, bool down) { platform::PostVirtualKey(vk, down); }

void TapLeftArrow() {
    SendKey(kVkLeft, true);
    SendKey(kVkLeft, false);
}

// Control must be down before End and released after it, or the focused control would see a plain
// End.
void CtrlEnd() {
    SendKey(kVkControl, true);
    SendKey(kVkEnd, true);
    SendKey(kVkEnd, false);
    SendKey(kVkControl, false);
}
