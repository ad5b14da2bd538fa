#pragma once
// What a compose box's page is made to do without its window: the body of a
// page, its elements by tag, typed smiley codes turned into pictures, and the
// keys the program types itself to place the caret (they go to whatever has
// the keyboard focus). The lobby's 500 ms timer and the three compose boxes
// (online/chat_windows/compose_box.h) share them.
#include <QString>
#include <cstdint>
#include <vector>

namespace platform {
class HtmlNode;
class WebDocument;
}  // namespace platform

// The page's body, or nullptr.
platform::HtmlNode* BodyOf(const platform::WebDocument* document);
// The elements below node with this tag (capitals), in document order.
std::vector<platform::HtmlNode*> ElementsOf(platform::HtmlNode& node, const char* tag);
// Every picture of the body whose address holds src gets text as alt and title.
void NamePictures(platform::HtmlNode& body, const QString& src, const QString& text);

// A smiley's code typed and followed by a blank becomes its picture: the
// first smiley in table order found so, one per call.
void ReplaceTypedSmiley(platform::WebDocument* document);

// Posts the press (down) or release of the key with virtual-key code vk to
// the focused control.
void SendKey(int16_t vk, bool down);
void TapLeftArrow();
void CtrlEnd();
