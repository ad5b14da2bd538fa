#pragma once
// One node of a page held by the small browser: an element (its tag in
// capitals, its attributes with names in small letters, in the order they
// came, and its children) or a piece of text (entities already decoded).
//
// The element operations the program's code calls keep the names pages are
// scripted with (innerHTML, outerHTML, getAttribute, style color ...). A node
// that belongs to a document tells it of every change, so what is shown
// follows what was written; a node outside a document (a parsed fragment)
// just changes.
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class WebDocument;

class HtmlNode {
public:
    enum class Kind { Element, Text };

    static std::unique_ptr<HtmlNode> NewElement(const QString& tag);
    static std::unique_ptr<HtmlNode> NewText(const QString& text);

    Kind kind() const { return kind_; }
    bool IsElement() const { return kind_ == Kind::Element; }
    bool IsText() const { return kind_ == Kind::Text; }
    // An element whose tag is tag (capitals).
    bool Is(const char* tag) const;
    const QString& tag() const { return tag_; }
    const QString& text() const { return text_; }
    void SetText(const QString& text);

    HtmlNode* parent() const { return parent_; }
    const std::vector<std::unique_ptr<HtmlNode>>& children() const { return children_; }
    // The first child that is an element (nullptr when none).
    HtmlNode* firstChild() const;

    // Attributes; names are compared in small letters. A missing one reads "".
    const std::vector<std::pair<QString, QString>>& attributes() const { return attributes_; }
    bool hasAttribute(const QString& name) const;
    QString getAttribute(const QString& name) const;
    void setAttribute(const QString& name, const QString& value);
    void removeAttribute(const QString& name);

    // The element's style properties by their script names ("color",
    // "backgroundColor", "direction", "textAlign" ...), kept in its style
    // attribute; setting "" removes one.
    QString style(const QString& property) const;
    void setStyle(const QString& property, const QString& value);

    // The HTML of the children (innerHTML) and of the element with its tags
    // (outerHTML), in the one form of html_serializer.h.
    QString innerHTML() const;
    QString outerHTML() const;
    // Replaces the children by the cleaned fragment html.
    void setInnerHTML(const QString& html);
    // Replaces the element, tags included, by the cleaned fragment html
    // ("" removes it). An element without a parent cannot be replaced.
    void setOuterHTML(const QString& html);

    // The body's scroll position and its contentEditable attribute ("true",
    // "false" or "inherit" as written); other elements keep them as
    // attributes only.
    int scrollTop() const;
    void setScrollTop(int value);
    QString contentEditable() const;
    void setContentEditable(const QString& value);

    // A copy of the node and everything below it (outside any document).
    std::unique_ptr<HtmlNode> Clone() const;
    // A copy of the element with its attributes and no children.
    std::unique_ptr<HtmlNode> CloneShallow() const;

    // Tree building (the parser, the cleaner, the editor's read-back).
    HtmlNode* Append(std::unique_ptr<HtmlNode> child);
    HtmlNode* Insert(size_t index, std::unique_ptr<HtmlNode> child);
    std::unique_ptr<HtmlNode> Take(size_t index);
    std::vector<std::unique_ptr<HtmlNode>> TakeChildren();
    size_t IndexInParent() const;
    // The document this node belongs to (nullptr outside one).
    WebDocument* document() const;

private:
    friend class WebDocument;
    explicit HtmlNode(Kind kind) : kind_(kind) {}
    // Tells the document (when there is one) that what it shows changed.
    void Changed() const;

    Kind kind_;
    QString tag_;
    QString text_;
    std::vector<std::pair<QString, QString>> attributes_;
    std::vector<std::unique_ptr<HtmlNode>> children_;
    HtmlNode* parent_ = nullptr;
    // Set on a document's root element only.
    WebDocument* owner_ = nullptr;
};

// The element every program step needs: a missing document, body or element
// raises the program's error "Object variable or With block variable not set".
template <class T>
T& Need(T* p);
[[noreturn]] void RaiseNotSet();
template <class T>
T& Need(T* p) {
    if (!p) RaiseNotSet();
    return *p;
}

// Void elements (no children, no end tag): BR, IMG, HR, INPUT ...
bool IsVoidTag(const QString& tag);
// Block elements (they break lines; CR LF goes between two of them).
bool IsBlockTag(const QString& tag);

}  // namespace platform
