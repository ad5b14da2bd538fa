#pragma once
// An editable page body shown in a QTextDocument and read back from it.
// Each block of the text remembers the block element it came from (its tag
// and attributes), each piece of text the inline elements around it, each
// picture its IMG; what the user types takes the formats (and so the
// elements) at the caret, as in any editor: Enter in a red paragraph makes
// a second red paragraph, text typed there is red. Reading back rebuilds the
// body's children from the blocks. Blocks inside blocks are shown flat.
#include <QString>
#include <QTextImageFormat>
#include <functional>
#include <memory>
#include <vector>

#include "platform/web/html_node.h"

class QTextCursor;
class QTextDocument;
class QTextCharFormat;

namespace platform {

class EditableBody {
public:
    // The name a picture's address is shown under (the document's resource).
    using ImageName = std::function<QString(const QString& src)>;

    // Fills doc from body (doc is cleared first).
    void Show(const HtmlNode& body, QTextDocument& doc, const ImageName& imageName);
    // Replaces body's children by what doc holds.
    void ReadBack(const QTextDocument& doc, HtmlNode& body) const;
    // The format of a picture inserted at the caret.
    QTextImageFormat NewImage(const QString& src, const QString& resourceName);

private:
    int Register(const HtmlNode& element);
    void ShowBlocks(const HtmlNode& container, QTextCursor& cursor, const ImageName& imageName);
    void NewBlock(const HtmlNode* element, QTextCursor& cursor);
    void ShowInline(const HtmlNode& node, const QList<int>& path, const QTextCharFormat& format, QTextCursor& cursor,
                    const ImageName& imageName);

    // Copies (no children) of the elements shown; an id is an index + 1.
    std::vector<std::unique_ptr<HtmlNode>> elements_;
    const HtmlNode* body_ = nullptr;
    bool firstBlock_ = true;
};

}  // namespace platform
