// Any text and attribute value written into a document through the DOM and
// read back through the one read-back form: the reader gets exactly the
// text and the value that were written (escaping loses nothing and lets
// nothing out of its place).
#include <cstdlib>

#include "platform/web/html_parser.h"
#include "platform/web/html_serializer.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = QString::fromUtf8(InputBytes(data, size));
    // The input's first line is the attribute value, the rest the text.
    const qsizetype cut = input.indexOf(QLatin1Char('\n'));
    const QString value = cut < 0 ? input : input.left(cut);
    const QString text = cut < 0 ? QString() : input.mid(cut + 1);

    auto p = platform::HtmlNode::NewElement(QStringLiteral("P"));
    p->setAttribute(QStringLiteral("title"), value);
    p->setAttribute(input.left(8), value);  // a name that is not one is not written
    if (!text.isEmpty()) p->Append(platform::HtmlNode::NewText(text));
    const QString html = platform::SerializeNode(*p);

    const auto nodes = platform::ParseHtmlFragment(html);
    if (nodes.size() != 1 || !nodes[0]->Is("P")) std::abort();
    if (nodes[0]->getAttribute(QStringLiteral("title")) != value) std::abort();
    const QString back = nodes[0]->children().empty() ? QString() : nodes[0]->children()[0]->text();
    if (nodes[0]->children().size() > 1 || back != text) std::abort();
    return 0;
}
