/*
 * Builds the HTML for the text view from a copy of the body, so the numbered links, picture names
 * and placeholders never reach the document itself. One walk pairs each copied node with its
 * original and rewrites links and pictures; a second finds the form fields. These are then
 * measured on the originals and replaced in the copy, which is written out last and thrown away.
 */
#include "platform/web/shown_page.h"

#include "platform/web/html_serializer.h"
#include "platform/web/web_form.h"

namespace platform {

namespace {

// Qt's reader takes the direction as an attribute.
void MarkDirection(HtmlNode& e) {
    const QString d = e.style(QStringLiteral("direction")).toLower();
    if (d == QLatin1String("rtl") || d == QLatin1String("ltr")) e.setAttribute(QStringLiteral("dir"), d);
}

}  // namespace

ShownPage ShowPage(HtmlNode& body, const std::function<QString(const QString& src)>& imageName,
                   const std::function<QSize(HtmlNode& control)>& controlSize,
                   const std::function<QString(int n)>& placeholderName) {
    ShownPage shown;
    std::unique_ptr<HtmlNode> copy = body.Clone();
    // Links, pictures and form controls go by number.
    std::vector<HtmlNode*> all{copy.get()};
    std::vector<HtmlNode*> originals{&body};
    // The list grows while it is walked, so it goes by index; push_back could leave iterators
    // dangling. Both lists grow in step, which keeps originals[i] the source of all[i].
    for (size_t i = 0; i < all.size(); ++i) {
        HtmlNode* n = all[i];
        HtmlNode* o = originals[i];
        for (size_t k = 0; k < n->children().size(); ++k) {
            all.push_back(n->children()[k].get());
            originals.push_back(o->children()[k].get());
        }
        if (!n->IsElement()) continue;
        MarkDirection(*n);
        if (n->Is("A") && n->hasAttribute(QStringLiteral("href"))) {
            shown.links << n->getAttribute(QStringLiteral("href"));
            n->setAttribute(QStringLiteral("href"), QStringLiteral("link:%1").arg(shown.links.size() - 1));
        } else if (n->Is("IMG")) {
            n->setAttribute(QStringLiteral("src"), imageName(n->getAttribute(QStringLiteral("src"))));
        }
    }
    // Form controls: a place of their widget's size; hidden fields show
    // nothing. Controls inside controls go with them.
    std::vector<std::pair<HtmlNode*, HtmlNode*>> found;
    for (size_t i = 0; i < all.size(); ++i) {
        HtmlNode* n = all[i];
        if (!n->Is("INPUT") && !IsFormControl(*n)) continue;
        // Ancestors come before their descendants in all, so an enclosing field is already in
        // found when the inner one is looked at. The inner one is skipped because it leaves the
        // copy together with the outer one.
        bool inside = false;
        for (HtmlNode* p = n->parent(); p && !inside; p = p->parent())
            for (const auto& [c, o] : found) inside = inside || c == p;
        if (!inside) found.emplace_back(n, originals[i]);
    }
    // Numbered in document order, replaced from the last.
    std::vector<int> numbers;
    std::vector<QSize> sizes;
    for (const auto& [c, o] : found) {
        const bool control = IsFormControl(*o);
        // The number is the index the control is about to get in shown.controls; -1 marks a field
        // that is only removed. Three fields with no control in the middle get 0, -1 and 1.
        numbers.push_back(control ? static_cast<int>(shown.controls.size()) : -1);
        sizes.push_back(control ? controlSize(*o) : QSize());
        if (control) shown.controls.push_back(o);
    }
    for (size_t k = found.size(); k-- > 0;) {
        const auto* it = &found[k];
        HtmlNode* parent = it->first->parent();
        // The index is read before Take, while the node still has its parent, and Insert puts the
        // placeholder at the same spot among its siblings.
        const size_t at = it->first->IndexInParent();
        parent->Take(at);
        if (numbers[k] < 0) continue;
        auto place = HtmlNode::NewElement(QStringLiteral("IMG"));
        place->setAttribute(QStringLiteral("src"), placeholderName(numbers[k]));
        place->setAttribute(QStringLiteral("width"), QString::number(sizes[k].width()));
        place->setAttribute(QStringLiteral("height"), QString::number(sizes[k].height()));
        parent->Insert(at, std::move(place));
    }
    // Qt's reader keeps a CR before a tag as a blank at the end of the line.
    QString html = SerializeNode(*copy);
    html.replace(QStringLiteral("\r\n<"), QStringLiteral("\n<"));
    shown.html = QStringLiteral("<html>") + html + QStringLiteral("</html>");
    return shown;
}

}  // namespace platform
