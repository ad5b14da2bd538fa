#pragma once
// The small browser's HTML reader. It takes whatever a server, a peer or a
// script writes and never fails: tags in any case, attributes quoted,
// unquoted or bare, entities by name or number, missing end tags (a new
// paragraph, list item, cell or row closes the open one; the end of the text
// closes everything), stray end tags ignored. Comments, doctypes and
// processing instructions are skipped. SCRIPT and STYLE hold their text
// unread; TITLE and TEXTAREA hold text only.
//
// Invariants of what it builds: tags in capitals, attribute names in small
// letters (the first of a repeated name wins), no two text nodes side by
// side, no text of blanks only beside a block element or directly inside a
// table, list, select or the head, nesting at most kMaxDepth deep (deeper
// start tags are dropped). Reading back what the serializer wrote gives the
// same tree.
#include <QString>
#include <memory>
#include <vector>

#include "platform/web/html_node.h"

namespace platform {

constexpr int kMaxDepth = 200;

// A whole page: an HTML element holding HEAD and BODY. The head takes the
// TITLE, STYLE, META, BASE, LINK and SCRIPT elements that come before the
// body's first content; attributes of HTML, HEAD and BODY tags go onto them.
std::unique_ptr<HtmlNode> ParseHtmlDocument(const QString& html);
// A fragment (an innerHTML or outerHTML write), closed alone: nothing it
// leaves open reaches past its end.
std::vector<std::unique_ptr<HtmlNode>> ParseHtmlFragment(const QString& html);
// Text with entities decoded ("&amp;" "&#65;" "&#x41;" "&nbsp;" ...);
// an unknown or unfinished entity stays as written.
QString DecodeEntities(const QString& text);
// The invariants above for the children of parent (and, with deep, below).
void NormalizeChildren(HtmlNode& parent, bool deep = false);

}  // namespace platform
