#pragma once
// The allow-list every piece of HTML passes before it enters a document (a
// page, an innerHTML or outerHTML write) and before the program sends HTML
// that came from a player. Servers and peers write these pages; nothing they
// write may run, fetch from elsewhere or reach past its own piece.
//
// Kept: formatting (B I U S STRIKE EM STRONG SMALL BIG SUB SUP TT CODE PRE
// BLOCKQUOTE CENTER HR), P, BR, DIV, SPAN, FONT, H1-H6, lists, tables, A,
// IMG; the attributes id, class, title, alt, name, dir, sizes and alignment,
// colours (FONT color, bgcolor), FONT face and size, table spacing; style
// only with colours, direction, alignment and font; href and src only when
// relative, "#..." or http/https. Pages alone also keep forms (FORM, INPUT,
// SELECT, OPTION, TEXTAREA, LABEL, BUTTON) and the styles and title of their
// head.
// Gone with their content: SCRIPT, STYLE (outside a page's head), frames,
// objects, META, BASE, LINK, TITLE outside the head, and form controls in a
// fragment. Gone, content kept: any other element. Comments go in reading.
// Every event handler ("on...") and any other attribute goes.
#include <QString>
#include <memory>
#include <vector>

#include "platform/web/html_node.h"

namespace platform {

// A fragment read and cleaned, closed alone.
std::vector<std::unique_ptr<HtmlNode>> ParseCleanFragment(const QString& html);
// A whole page read and cleaned.
std::unique_ptr<HtmlNode> ParseCleanDocument(const QString& html);
// A fragment cleaned and written back in the serializer's form.
QString CleanHtml(const QString& html);
// A style attribute with only the allowed declarations ("" when none).
QString CleanStyle(const QString& style);
// An href or src the cleaner keeps: relative, "#...", http or https.
bool IsAllowedAddress(const QString& address);

}  // namespace platform
