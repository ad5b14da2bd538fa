/*
 * Implements the tree of elements and texts that a page is made of: making and copying nodes,
 * reading and writing attributes and styles, and replacing content from HTML text. Each parent
 * owns its children through unique_ptr, while parent_ is a plain pointer back. Scripted writes go
 * through the cleaner and end in Changed(), which climbs to the root and tells the document, if
 * there is one. The tree-building calls (Append, Insert, Take, TakeChildren) report nothing, so
 * code that uses them on a shown page must call Changed() itself, as setOuterHTML does.
 */
#include "platform/web/html_node.h"

#include <QSet>
#include <algorithm>

#include "platform/system/program_error.h"
#include "platform/web/html_cleaner.h"
#include "platform/web/html_parser.h"
#include "platform/web/html_serializer.h"
#include "platform/web/inline_style.h"
#include "platform/web/web_document.h"

namespace platform {

namespace {

// "backgroundColor" -> "background-color".
QString CssName(const QString& property) {
    // Only capitals are changed, so a name already written as "background-color" passes through as
    // it is.
    QString css;
    for (const QChar c : property) {
        if (c.isUpper()) css += QLatin1Char('-') + c.toLower();
        else css += c;
    }
    return css;
}

}  // namespace

void RaiseNotSet() { RaiseError(QStringLiteral("Object variable or With block variable not set"), 91); }

// The parser never opens these elements, so what follows a BR becomes its sibling and not its
// child.
bool IsVoidTag(const QString& tag) {
    static const QSet<QString> kVoid = {"BR", "IMG", "HR", "INPUT", "META", "BASE", "LINK", "AREA",
                                        "COL", "WBR", "PARAM", "EMBED", "SOURCE", "TRACK", "KEYGEN"};
    return kVoid.contains(tag);
}

// NormalizeChildren drops blank text beside these elements, so adding a tag here also changes
// which blanks survive in a page.
bool IsBlockTag(const QString& tag) {
    static const QSet<QString> kBlock = {"P",     "DIV",   "H1",    "H2",      "H3",         "H4",  "H5",
                                         "H6",    "UL",    "OL",    "LI",      "DL",         "DT",  "DD",
                                         "TABLE", "THEAD", "TBODY", "TFOOT",   "TR",         "TD",  "TH",
                                         "CAPTION", "BLOCKQUOTE", "PRE", "HR", "FORM", "CENTER", "ADDRESS",
                                         "HEAD",  "BODY",  "TITLE", "STYLE",   "SCRIPT",     "SELECT", "OPTION"};
    return kBlock.contains(tag);
}

std::unique_ptr<HtmlNode> HtmlNode::NewElement(const QString& tag) {
    // The constructor is private, which rules out std::make_unique; hence the plain new.
    std::unique_ptr<HtmlNode> n(new HtmlNode(Kind::Element));
    // Is() and the tag sets compare in capitals without converting, so the tag must be stored that
    // way.
    n->tag_ = tag.toUpper();
    return n;
}

std::unique_ptr<HtmlNode> HtmlNode::NewText(const QString& text) {
    std::unique_ptr<HtmlNode> n(new HtmlNode(Kind::Text));
    n->text_ = text;
    return n;
}

// parent_ and owner_ keep their null defaults, so the copy stands outside any document and changes
// to it are not reported.
std::unique_ptr<HtmlNode> HtmlNode::CloneShallow() const {
    std::unique_ptr<HtmlNode> n(new HtmlNode(kind_));
    n->tag_ = tag_;
    n->text_ = text_;
    n->attributes_ = attributes_;
    return n;
}

std::unique_ptr<HtmlNode> HtmlNode::Clone() const {
    std::unique_ptr<HtmlNode> n = CloneShallow();
    for (const auto& c : children_) n->Append(c->Clone());
    return n;
}

bool HtmlNode::Is(const char* tag) const { return kind_ == Kind::Element && tag_ == QLatin1String(tag); }

void HtmlNode::SetText(const QString& text) {
    text_ = text;
    Changed();
}

HtmlNode* HtmlNode::firstChild() const {
    for (const auto& c : children_)
        if (c->IsElement()) return c.get();
    return nullptr;
}

bool HtmlNode::hasAttribute(const QString& name) const {
    const QString n = name.toLower();
    for (const auto& [k, v] : attributes_)
        if (k == n) return true;
    return false;
}

QString HtmlNode::getAttribute(const QString& name) const {
    const QString n = name.toLower();
    for (const auto& [k, v] : attributes_)
        if (k == n) return v;
    return QString();
}

// An attribute already there keeps its place in the order; a new one goes to the end. The document
// is told even when the value is the same as before.
void HtmlNode::setAttribute(const QString& name, const QString& value) {
    const QString n = name.toLower();
    for (auto& [k, v] : attributes_)
        if (k == n) {
            v = value;
            Changed();
            return;
        }
    attributes_.emplace_back(n, value);
    Changed();
}

void HtmlNode::removeAttribute(const QString& name) {
    const QString n = name.toLower();
    std::erase_if(attributes_, [&](const auto& a) { return a.first == n; });
    Changed();
}

QString HtmlNode::style(const QString& property) const {
    for (const StyleDeclaration& d : ParseStyle(getAttribute(QStringLiteral("style"))))
        if (d.name == CssName(property)) return d.value;
    return QString();
}

// With "color: red" in place, setStyle("textAlign", "center") adds a text-align declaration, and
// setStyle("color", "") takes the colour out again.
void HtmlNode::setStyle(const QString& property, const QString& value) {
    const QString name = CssName(property);
    std::vector<StyleDeclaration> declarations = ParseStyle(getAttribute(QStringLiteral("style")));
    auto it = std::find_if(declarations.begin(), declarations.end(), [&](const auto& d) { return d.name == name; });
    const QString v = value.trimmed();
    if (v.isEmpty()) {
        if (it != declarations.end()) declarations.erase(it);
    } else if (it != declarations.end()) {
        it->value = v;
    } else {
        declarations.push_back({name, v});
    }
    // Only what the cleaner lets through may be set.
    const QString written = CleanStyle(WriteStyle(declarations));
    if (written.isEmpty()) removeAttribute(QStringLiteral("style"));
    else setAttribute(QStringLiteral("style"), written);
}

QString HtmlNode::innerHTML() const { return SerializeChildren(*this); }

QString HtmlNode::outerHTML() const { return SerializeNode(*this); }

// Does nothing on a text node. The old children are destroyed here, so pointers to anything below
// this element are invalid afterwards.
void HtmlNode::setInnerHTML(const QString& html) {
    if (kind_ != Kind::Element) return;
    children_.clear();
    for (auto& c : ParseCleanFragment(html)) {
        c->parent_ = this;
        children_.push_back(std::move(c));
    }
    Changed();
}

void HtmlNode::setOuterHTML(const QString& html) {
    if (!parent_) RaiseError(QStringLiteral("Invalid procedure call or argument"), 5);
    HtmlNode* p = parent_;
    // Must be read before Take, which clears parent_ and with it the means to find the position.
    const size_t at = IndexInParent();
    std::vector<std::unique_ptr<HtmlNode>> nodes = ParseCleanFragment(html);
    // The element goes; this object dies here, so only locals from now on.
    std::unique_ptr<HtmlNode> self = p->Take(at);
    size_t i = at;
    for (auto& n : nodes) p->Insert(i++, std::move(n));
    // The new nodes may touch text on either side: "a", B, "c" with the B replaced by "x" ends as
    // the single text "axc".
    NormalizeChildren(*p);
    // Reported through the parent, since this node is no longer in the tree and has no way to
    // reach the document.
    p->Changed();
}

int HtmlNode::scrollTop() const {
    const WebDocument* d = document();
    return d && d->Body() == this ? d->BodyScrollTop() : 0;
}

void HtmlNode::setScrollTop(int value) {
    WebDocument* d = document();
    if (d && d->Body() == this) d->SetBodyScrollTop(value);
}

QString HtmlNode::contentEditable() const {
    const QString v = getAttribute(QStringLiteral("contenteditable"));
    // Tells a missing attribute, which reads "inherit", from one that is there but empty, which
    // reads "".
    return hasAttribute(QStringLiteral("contenteditable")) ? v : QStringLiteral("inherit");
}

void HtmlNode::setContentEditable(const QString& value) { setAttribute(QStringLiteral("contenteditable"), value); }

// The pointer returned stays good while the parent owns the child: growth of the vector moves the
// unique_ptrs, not the nodes.
HtmlNode* HtmlNode::Append(std::unique_ptr<HtmlNode> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

HtmlNode* HtmlNode::Insert(size_t index, std::unique_ptr<HtmlNode> child) {
    child->parent_ = this;
    // An index past the end appends instead of failing.
    index = std::min(index, children_.size());
    return children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child))->get();
}

// The caller becomes the owner and the later siblings move down by one. An index out of range
// throws, from at().
std::unique_ptr<HtmlNode> HtmlNode::Take(size_t index) {
    std::unique_ptr<HtmlNode> c = std::move(children_.at(index));
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    c->parent_ = nullptr;
    return c;
}

std::vector<std::unique_ptr<HtmlNode>> HtmlNode::TakeChildren() {
    std::vector<std::unique_ptr<HtmlNode>> all = std::move(children_);
    children_.clear();
    for (auto& c : all) c->parent_ = nullptr;
    return all;
}

// Gives 0 for a node without a parent as well, so a caller must check parent() first if the
// difference matters.
size_t HtmlNode::IndexInParent() const {
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return i;
    return 0;
}

// Only the root carries owner_, so the walk takes as many steps as the node is deep, and a node
// taken out of the tree gets nullptr at once.
WebDocument* HtmlNode::document() const {
    const HtmlNode* n = this;
    while (n->parent_) n = n->parent_;
    return n->owner_;
}

void HtmlNode::Changed() const {
    if (WebDocument* d = document()) d->Changed();
}

}  // namespace platform
