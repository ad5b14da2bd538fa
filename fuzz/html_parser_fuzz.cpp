// Any text read as a page and as a fragment by the small browser's reader:
// it never fails, and what it builds, written in the one read-back form and
// read again, writes the same text (the reader's invariants hold).
#include <cstdlib>

#include "platform/web/html_parser.h"
#include "platform/web/html_serializer.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString html = QString::fromUtf8(InputBytes(data, size));
    const auto page = platform::ParseHtmlDocument(html);
    const QString pageOnce = platform::SerializeNode(*page);
    if (platform::SerializeNode(*platform::ParseHtmlDocument(pageOnce)) != pageOnce) std::abort();

    auto holder = platform::HtmlNode::NewElement(QStringLiteral("DIV"));
    for (auto& n : platform::ParseHtmlFragment(html)) holder->Append(std::move(n));
    const QString once = holder->innerHTML();
    auto again = platform::HtmlNode::NewElement(QStringLiteral("DIV"));
    for (auto& n : platform::ParseHtmlFragment(once)) again->Append(std::move(n));
    if (again->innerHTML() != once) std::abort();
    return 0;
}
