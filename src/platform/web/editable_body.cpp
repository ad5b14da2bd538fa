/*
 * Turns a page body into formatted text blocks and later rebuilds the body's children from them.
 * Show walks the element tree, keeps childless copies of the elements it shows in elements_, and
 * writes their ids into the text's format properties. ReadBack finds those ids on the blocks and
 * fragments and clones the copies into a new tree. The ids mean nothing without elements_, so the
 * same object has to do both, Show first; NewImage can add ids in between. While Show runs, body_
 * and firstBlock_ carry state through the recursive calls.
 */
#include "platform/web/editable_body.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace platform {

namespace {

// kElementId holds the id of a block or picture, kInlinePath the ids of the inline elements around
// a run, outermost first. As format properties they travel with the text when a block is split or
// typed into.
constexpr int kElementId = QTextFormat::UserProperty + 1;
constexpr int kInlinePath = QTextFormat::UserProperty + 2;

QString DirectionOf(const HtmlNode& e) {
    const QString style = e.style(QStringLiteral("direction"));
    return style.isEmpty() ? e.getAttribute(QStringLiteral("dir")) : style;
}

// The character look an inline element gives.
void ApplyInline(const HtmlNode& e, QTextCharFormat& f) {
    const QString& t = e.tag();
    if (t == QLatin1String("B") || t == QLatin1String("STRONG") || t == QLatin1String("H1")) f.setFontWeight(QFont::Bold);
    if (t == QLatin1String("I") || t == QLatin1String("EM")) f.setFontItalic(true);
    if (t == QLatin1String("U") || t == QLatin1String("A")) f.setFontUnderline(true);
    if (t == QLatin1String("S") || t == QLatin1String("STRIKE")) f.setFontStrikeOut(true);
    const QString colour = !e.style(QStringLiteral("color")).isEmpty() ? e.style(QStringLiteral("color"))
                                                                        : e.getAttribute(QStringLiteral("color"));
    if (QColor c(colour); !colour.isEmpty() && c.isValid()) f.setForeground(c);
    const QString back = e.style(QStringLiteral("backgroundColor"));
    if (QColor c(back); !back.isEmpty() && c.isValid()) f.setBackground(c);
    const QString face = !e.style(QStringLiteral("fontFamily")).isEmpty() ? e.style(QStringLiteral("fontFamily"))
                                                                         : e.getAttribute(QStringLiteral("face"));
    if (!face.isEmpty()) f.setFontFamilies({face});
}

bool HoldsBlocks(const HtmlNode& e) {
    // Looks at direct children only. A block inside an inline element is not noticed here, and
    // ShowInline treats it like an inline one.
    for (const auto& c : e.children())
        if (c->IsElement() && IsBlockTag(c->tag())) return true;
    return false;
}

}  // namespace

int EditableBody::Register(const HtmlNode& element) {
    // Ids start at 1, which leaves 0 for "no element"; a format without the property also reads as
    // 0.
    elements_.push_back(element.CloneShallow());
    return static_cast<int>(elements_.size());
}

void EditableBody::Show(const HtmlNode& body, QTextDocument& doc, const ImageName& imageName) {
    // Ids from an earlier Show lose their meaning here, so a document filled by it can no longer
    // be read back.
    elements_.clear();
    body_ = &body;
    firstBlock_ = true;
    doc.clear();
    QTextCursor cursor(&doc);
    ShowBlocks(body, cursor, imageName);
    // An empty body is one empty block with the body's own look.
    if (firstBlock_) NewBlock(nullptr, cursor);
    body_ = nullptr;
}

void EditableBody::NewBlock(const HtmlNode* element, QTextCursor& cursor) {
    QTextBlockFormat block;
    QTextCharFormat chars;
    // The body's look goes in first and the element's own over it, so the element wins where both
    // name something. Direction follows the same rule.
    ApplyInline(*body_, chars);
    block.setProperty(kElementId, element ? Register(*element) : 0);
    QString direction = DirectionOf(*body_);
    if (element) {
        ApplyInline(*element, chars);
        if (const QString d = DirectionOf(*element); !d.isEmpty()) direction = d;
        const QString back = element->style(QStringLiteral("backgroundColor"));
        if (QColor c(back); !back.isEmpty() && c.isValid()) block.setBackground(c);
        // The style beats the attribute. AlignAbsolute below keeps left and right as the page
        // names them; without it Qt would swap them in a right-to-left block.
        QString align = element->style(QStringLiteral("textAlign"));
        if (align.isEmpty()) align = element->getAttribute(QStringLiteral("align"));
        align = align.toLower();
        if (align == QLatin1String("center")) block.setAlignment(Qt::AlignHCenter);
        else if (align == QLatin1String("right")) block.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        else if (align == QLatin1String("left")) block.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    }
    block.setLayoutDirection(direction.compare(QLatin1String("rtl"), Qt::CaseInsensitive) == 0 ? Qt::RightToLeft
                                                                                             : Qt::LeftToRight);
    block.setTopMargin(0);
    block.setBottomMargin(0);
    // A cleared document already has one block. The first call formats that one, as inserting
    // another would leave an empty line at the top.
    if (firstBlock_) {
        cursor.setBlockFormat(block);
        cursor.setBlockCharFormat(chars);
        firstBlock_ = false;
    } else {
        cursor.insertBlock(block, chars);
    }
    cursor.setCharFormat(chars);
}

void EditableBody::ShowBlocks(const HtmlNode& container, QTextCursor& cursor, const ImageName& imageName) {
    // True while loose text and inline elements share a block with id 0. For the children "a", B,
    // BR, "c", P, the first two share a block, the BR starts another for "c", and P gets a block
    // with its own id.
    bool inAnonymous = false;
    for (const auto& c : container.children()) {
        const bool block = c->IsElement() && IsBlockTag(c->tag());
        if (!block) {
            // A BR with no loose line before it falls through and becomes a line separator in a
            // new block.
            if (c->Is("BR") && inAnonymous) {
                // A line break between loose lines starts the next one.
                NewBlock(nullptr, cursor);
                continue;
            }
            if (!inAnonymous) NewBlock(nullptr, cursor);
            inAnonymous = true;
            ShowInline(*c, {}, cursor.blockCharFormat(), cursor, imageName);
            continue;
        }
        inAnonymous = false;
        // The wrapper itself gets no id, so ReadBack leaves it out: a wrapper around two blocks
        // comes back as just the two.
        if (HoldsBlocks(*c)) {
            ShowBlocks(*c, cursor, imageName);
            continue;
        }
        NewBlock(c.get(), cursor);
        const QTextCharFormat chars = cursor.blockCharFormat();
        for (const auto& k : c->children()) ShowInline(*k, {}, chars, cursor, imageName);
    }
}

void EditableBody::ShowInline(const HtmlNode& node, const QList<int>& path, const QTextCharFormat& format,
                              QTextCursor& cursor, const ImageName& imageName) {
    if (node.IsText()) {
        QString text = node.text();
        // The pair goes first so that CRLF becomes one space, not two. A newline left in would
        // make insertText start a new block, which would read back as another element.
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        QTextCharFormat f = format;
        if (!path.isEmpty()) f.setProperty(kInlinePath, QVariant::fromValue(path));
        cursor.insertText(text, f);
        return;
    }
    if (node.Is("BR")) {
        QTextCharFormat f = format;
        if (!path.isEmpty()) f.setProperty(kInlinePath, QVariant::fromValue(path));
        // A line separator breaks the line without ending the block, so the text after it stays in
        // the same element.
        cursor.insertText(QString(QChar::LineSeparator), f);
        return;
    }
    if (node.Is("IMG")) {
        QTextImageFormat f;
        f.merge(format);
        f.setName(imageName(node.getAttribute(QStringLiteral("src"))));
        // Two pictures with the same src still get separate ids and so keep their own attributes.
        f.setProperty(kElementId, Register(node));
        if (!path.isEmpty()) f.setProperty(kInlinePath, QVariant::fromValue(path));
        bool ok = false;
        // Only a positive whole number counts; "50%" fails toInt and leaves the width unset.
        if (const int w = node.getAttribute(QStringLiteral("width")).toInt(&ok); ok && w > 0) f.setWidth(w);
        if (const int h = node.getAttribute(QStringLiteral("height")).toInt(&ok); ok && h > 0) f.setHeight(h);
        cursor.insertImage(f);
        return;
    }
    QList<int> inner = path;
    inner << Register(node);
    QTextCharFormat f = format;
    ApplyInline(node, f);
    for (const auto& c : node.children()) ShowInline(*c, inner, f, cursor, imageName);
}

QTextImageFormat EditableBody::NewImage(const QString& src, const QString& resourceName) {
    auto img = HtmlNode::NewElement(QStringLiteral("IMG"));
    img->setAttribute(QStringLiteral("src"), src);
    QTextImageFormat f;
    f.setName(resourceName);
    // The registered copy keeps the real src, while the document knows the picture by
    // resourceName; ReadBack restores the src through the id.
    f.setProperty(kElementId, Register(*img));
    return f;
}

void EditableBody::ReadBack(const QTextDocument& doc, HtmlNode& body) const {
    body.TakeChildren();
    // Makes a new clone per call because one id can serve several blocks: Enter inside a paragraph
    // leaves two blocks with the same id, and both need a node. Ids out of range give null.
    auto copy = [this](int id) -> std::unique_ptr<HtmlNode> {
        if (id < 1 || id > static_cast<int>(elements_.size())) return nullptr;
        return elements_[static_cast<size_t>(id - 1)]->CloneShallow();
    };
    // Blocks with the ids 0, 0, 1, 0 get a BR between the first two only, as a real block already
    // separates its neighbours.
    bool previousLoose = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int id = b.blockFormat().property(kElementId).toInt();
        HtmlNode* container = &body;
        if (std::unique_ptr<HtmlNode> e = copy(id)) {
            container = body.Append(std::move(e));
            previousLoose = false;
        } else {
            // Loose lines of the body are kept apart by line breaks.
            if (previousLoose) body.Append(HtmlNode::NewElement(QStringLiteral("BR")));
            previousLoose = true;
        }
        // The inline elements open at this point, outermost first.
        std::vector<std::pair<int, HtmlNode*>> open;
        // Returns the node that takes the next content, reusing what the previous fragment left
        // open. After {3, 4} the path {3, 5} keeps 3, closes 4 and adds a clone of 5 inside 3, so
        // one B cut into several fragments stays one B. The pointers in open are borrowed from the
        // tree.
        auto place = [&](const QList<int>& path) -> HtmlNode* {
            size_t common = 0;
            while (common < open.size() && common < static_cast<size_t>(path.size()) &&
                   open[common].first == path[static_cast<qsizetype>(common)])
                ++common;
            open.resize(common);
            for (qsizetype i = static_cast<qsizetype>(common); i < path.size(); ++i) {
                std::unique_ptr<HtmlNode> e = copy(path[i]);
                // An unknown id ends the path early, and the content goes into the deepest element
                // found so far.
                if (!e) break;
                HtmlNode* parent = open.empty() ? container : open.back().second;
                open.emplace_back(path[i], parent->Append(std::move(e)));
            }
            return open.empty() ? container : open.back().second;
        };
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid()) continue;
            const QTextCharFormat f = frag.charFormat();
            const QList<int> path = f.property(kInlinePath).value<QList<int>>();
            HtmlNode* parent = place(path);
            if (f.isImageFormat()) {
                // One picture per object character.
                for (qsizetype i = 0; i < frag.length(); ++i) {
                    std::unique_ptr<HtmlNode> img = copy(f.property(kElementId).toInt());
                    // A picture without a known id is still kept, with its resource name as src.
                    if (!img) {
                        img = HtmlNode::NewElement(QStringLiteral("IMG"));
                        img->setAttribute(QStringLiteral("src"), f.toImageFormat().name());
                    }
                    parent->Append(std::move(img));
                }
                continue;
            }
            // Text is gathered up to a separator: "ab", separator, "c" gives a text, a BR and a
            // text. Empty runs make no node.
            QString run;
            for (const QChar c : frag.text()) {
                if (c == QChar::LineSeparator) {
                    if (!run.isEmpty()) parent->Append(HtmlNode::NewText(run));
                    run.clear();
                    parent->Append(HtmlNode::NewElement(QStringLiteral("BR")));
                } else {
                    run += c;
                }
            }
            if (!run.isEmpty()) parent->Append(HtmlNode::NewText(run));
        }
    }
}

}  // namespace platform
