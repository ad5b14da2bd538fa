/*
 * Turns an HtmlNode tree into text by walking it depth first and appending to one output string.
 * Write puts down a node's tags and attributes and leaves its children to WriteChildren, which
 * calls Write again for each child it does not copy raw. Choices that depend on the parent or on a
 * neighbour, such as unescaped script text and line breaks, are made in WriteChildren, because
 * Write sees one node alone.
 */
#include "platform/web/html_serializer.h"

namespace platform {

namespace {

QString EscapeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case 0x00A0: out += QStringLiteral("&nbsp;"); break;
        default: out += c;
        }
    }
    return out;
}

// Only the quote could end a quoted value, so "<" and ">" stay as they are here, unlike in
// EscapeText.
QString EscapeAttribute(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case 0x00A0: out += QStringLiteral("&nbsp;"); break;
        default: out += c;
        }
    }
    return out;
}

// Only names the reader reads as names are written (a script could set any).
bool IsWritableName(const QString& name) {
    // One unfit character drops the whole attribute: a name such as "a b" would read back as two
    // names.
    if (name.isEmpty()) return false;
    for (const QChar c : name)
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') ||
                                    c == QLatin1Char(':') || c == QLatin1Char('.'))))
            return false;
    return true;
}

bool KeepsRawText(const HtmlNode& n) { return n.Is("SCRIPT") || n.Is("STYLE"); }

void Write(const HtmlNode& node, QString& out);

void WriteChildren(const HtmlNode& parent, QString& out) {
    const auto& kids = parent.children();
    // An emptied box.
    if (kids.size() == 1 && kids[0]->Is("P") && kids[0]->children().empty()) return;
    const bool raw = KeepsRawText(parent);
    const HtmlNode* previous = nullptr;
    for (const auto& k : kids) {
        // Text between two blocks becomes previous, so block, text, block gets no line break. The
        // reader drops blanks beside a block, so the added CR LF does not grow into a text node.
        if (previous && previous->IsElement() && k->IsElement() && IsBlockTag(previous->tag()) && IsBlockTag(k->tag()))
            out += QStringLiteral("\r\n");
        if (k->IsText() && raw) out += k->text();
        else Write(*k, out);
        previous = k.get();
    }
}

void Write(const HtmlNode& node, QString& out) {
    if (node.IsText()) {
        out += EscapeText(node.text());
        return;
    }
    out += QLatin1Char('<') + node.tag();
    for (const auto& [name, value] : node.attributes())
        if (IsWritableName(name)) out += QLatin1Char(' ') + name + QStringLiteral("=\"") + EscapeAttribute(value) + QLatin1Char('"');
    out += QLatin1Char('>');
    if (IsVoidTag(node.tag())) return;
    if (node.Is("P") && node.children().empty()) {
        out += QStringLiteral("</P>");
        return;
    }
    WriteChildren(node, out);
    out += QStringLiteral("</") + node.tag() + QLatin1Char('>');
}

}  // namespace

QString SerializeChildren(const HtmlNode& parent) {
    QString out;
    WriteChildren(parent, out);
    return out;
}

// A text node given here is escaped even when its parent is SCRIPT, because the raw case is
// decided in WriteChildren.
QString SerializeNode(const HtmlNode& node) {
    QString out;
    Write(node, out);
    return out;
}

}  // namespace platform
