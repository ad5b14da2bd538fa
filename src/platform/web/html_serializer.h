#pragma once
// The one form in which the small browser reads HTML back (innerHTML,
// outerHTML), the form the program's own texts test against:
// - tags in capitals, attribute names in small letters, every value quoted
//   with '"' ("&amp;" and "&quot;" inside);
// - CR LF between two block elements that follow each other;
// - text as it stands, blanks and line breaks kept; "&", "<", ">" and
//   U+00A0 written "&amp;" "&lt;" "&gt;" "&nbsp;";
// - SCRIPT and STYLE text unchanged;
// - an element holding nothing but one empty paragraph (an emptied compose
//   box) reads "" inside; any other empty paragraph reads "<P></P>".
#include <QString>

#include "platform/web/html_node.h"

namespace platform {

// The children of parent (its innerHTML).
QString SerializeChildren(const HtmlNode& parent);
// The node with its own tags (outerHTML; a text node's escaped text).
QString SerializeNode(const HtmlNode& node);

}  // namespace platform
