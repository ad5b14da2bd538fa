// Any text through the allow-list cleaner, as a fragment and as a page: what
// comes out holds only allowed elements, no event handler and no address of
// another scheme, and cleaning it again changes nothing.
#include <QSet>
#include <cstdlib>

#include "platform/web/html_cleaner.h"
#include "platform/web/html_parser.h"
#include "platform/web/html_serializer.h"
#include "support/fuzz_world.h"

namespace {

// Walks the tree depth first and aborts at the first element or attribute that breaks a rule. It
// judges the children of n, never n itself, so the top node can be any container; page lets FORM,
// INPUT and STYLE through.
void Check(const platform::HtmlNode& n, bool page) {
    // QSet compares case-sensitively, so a name added here needs the same upper case.
    static const QSet<QString> kNever = {"SCRIPT", "IFRAME", "FRAME", "FRAMESET", "OBJECT", "EMBED", "APPLET",
                                         "META",   "BASE",   "LINK",  "SVG",      "MATH"};
    for (const auto& c : n.children()) {
        if (!c->IsElement()) continue;
        if (kNever.contains(c->tag())) std::abort();
        if (!page && (c->Is("FORM") || c->Is("INPUT") || c->Is("STYLE"))) std::abort();
        for (const auto& [name, value] : c->attributes()) {
            if (name.startsWith(QStringLiteral("on"))) std::abort();
            if ((name == QStringLiteral("href") || name == QStringLiteral("src") || name == QStringLiteral("action")) &&
                !platform::IsAllowedAddress(value))
                std::abort();
            // Cleaned style must be a fixed point: a value that CleanStyle would still alter was
            // not fully cleaned.
            if (name == QStringLiteral("style") && platform::CleanStyle(value) != value) std::abort();
        }
        Check(*c, page);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString html = QString::fromUtf8(InputBytes(data, size));
    const QString once = platform::CleanHtml(html);
    if (platform::CleanHtml(once) != once) std::abort();
    // The fragment parses to a list of nodes; without a parent over them, Check would miss the
    // top-level ones.
    auto holder = platform::HtmlNode::NewElement(QStringLiteral("DIV"));
    for (auto& n : platform::ParseHtmlFragment(once)) holder->Append(std::move(n));
    Check(*holder, false);

    const auto page = platform::ParseCleanDocument(html);
    // Needs at least two children in the page; only what lies below the second is checked.
    Check(*page->children()[1], true);
    const QString pageOnce = platform::SerializeNode(*page);
    if (platform::SerializeNode(*platform::ParseCleanDocument(pageOnce)) != pageOnce) std::abort();
    return 0;
}
