/*
 * Reads HTML text into a tree of HtmlNode without ever rejecting it: broken or unfinished markup
 * is skipped, taken as text or closed early. Reader goes through the string once, keeping the open
 * elements on a stack; text and new elements go under the top one, and start tags first close
 * whatever HTML lets them end implicitly. A page starts in its HEAD and moves to BODY at the first
 * real content, while a fragment goes straight into a holder. DecodeEntities turns references into
 * characters on the way, and NormalizeChildren finally joins texts and drops blanks that mean
 * nothing.
 */
#include "platform/web/html_parser.h"

#include <QHash>
#include <QSet>

namespace platform {

namespace {

// The no-break space is not among these, so a paragraph holding only "&nbsp;" is not blank and
// keeps its text.
bool IsSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\f');
}
bool IsAsciiLetter(QChar c) { return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')); }
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsNameChar(QChar c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == QLatin1Char('-') || c == QLatin1Char('_') ||
           c == QLatin1Char(':') || c == QLatin1Char('.');
}

// Elements whose text is not read as HTML, and those of them whose entities
// are still decoded.
bool IsRawTextTag(const QString& tag) {
    return tag == QLatin1String("SCRIPT") || tag == QLatin1String("STYLE") || tag == QLatin1String("TITLE") ||
           tag == QLatin1String("TEXTAREA");
}
// SCRIPT and STYLE keep their text as written, so "&amp;" in a style sheet stays five characters.
bool DecodesEntities(const QString& tag) { return tag == QLatin1String("TITLE") || tag == QLatin1String("TEXTAREA"); }

// Elements whose children are structure, not text: blanks inside them go.
bool HoldsNoText(const HtmlNode& n) {
    // Only blank text is dropped inside these; other text put straight into a TABLE or UL stays
    // where it was read.
    static const QSet<QString> kStructure = {"TABLE", "THEAD", "TBODY", "TFOOT", "TR", "UL", "OL", "DL",
                                             "SELECT", "HEAD", "HTML", "COLGROUP"};
    return n.IsElement() && kStructure.contains(n.tag());
}

// An empty string counts as blank.
bool IsBlank(const QString& s) {
    for (const QChar c : s)
        if (!IsSpace(c)) return false;
    return true;
}

// Start tags that close an open paragraph.
bool ClosesParagraph(const QString& tag) {
    static const QSet<QString> kTags = {"P",  "DIV", "H1",    "H2",    "H3",  "H4",         "H5",
                                        "H6", "UL",  "OL",    "DL",    "PRE", "BLOCKQUOTE", "TABLE",
                                        "HR", "FORM", "CENTER", "ADDRESS", "LI", "DT", "DD"};
    return kTags.contains(tag);
}

// These may stand in the head, so they do not move a page on to its body; any other start tag
// does, apart from HTML and HEAD themselves.
bool IsHeadTag(const QString& tag) {
    return tag == QLatin1String("TITLE") || tag == QLatin1String("STYLE") || tag == QLatin1String("META") ||
           tag == QLatin1String("BASE") || tag == QLatin1String("LINK") || tag == QLatin1String("SCRIPT");
}

struct Tag {
    QString name;
    bool end = false;
    bool selfClosing = false;
    std::vector<std::pair<QString, QString>> attributes;
};

// The bottom entry of stack_ is the holder of all content (the head or body of a page, or a
// fragment's root) and is never popped. The other entries are the elements still open, innermost
// last.
class Reader {
public:
    // root: the element the content goes into; head/body: a page's parts
    // (nullptr for a fragment).
    Reader(const QString& html, HtmlNode* root, HtmlNode* head, HtmlNode* body)
        : s_(html), root_(root), head_(head), body_(body) {
        stack_.push_back(head_ ? head_ : root_);
    }

    void Run() {
        // Each pass must move pos_ forward, or the loop would not end. ReadText starts on a
        // character other than '<', and ReadMarkup steps over at least that one character on each
        // of its paths.
        while (pos_ < s_.size()) {
            if (s_[pos_] == QLatin1Char('<')) ReadMarkup();
            else ReadText();
        }
    }

private:
    HtmlNode* Top() const { return stack_.back(); }

    // A page's content leaves the head for the body at its first piece of
    // content.
    void EnterBody() {
        // Only the bottom entry is swapped, and nothing swaps it back: a page that has entered its
        // body never returns to the head. For a fragment head_ is null and this does nothing.
        if (head_ && stack_.size() == 1 && stack_.front() == head_) stack_[0] = body_;
    }

    void AddText(const QString& text) {
        if (text.isEmpty()) return;
        if (head_ && stack_.size() == 1 && stack_.front() == head_) {
            if (IsBlank(text)) return;
            EnterBody();
        }
        // Blanks between the head and the body's first content belong to neither.
        if (head_ && stack_.size() == 1 && body_->children().empty() && IsBlank(text)) return;
        HtmlNode* top = Top();
        if (!top->children().empty() && top->children().back()->IsText()) {
            // Adds to the text before it, so pieces read apart make one node: "a < b" comes as "a
            // ", "<" and " b" and ends as one text.
            HtmlNode* last = top->children().back().get();
            last->SetText(last->text() + text);
        } else {
            top->Append(HtmlNode::NewText(text));
        }
    }

    void ReadText() {
        const qsizetype lt = s_.indexOf(QLatin1Char('<'), pos_);
        const qsizetype end = lt < 0 ? s_.size() : lt;
        // Decoding after the split keeps "&lt;b&gt;" as the visible text "<b>"; pos_ is then past
        // it, so it is not read as a tag.
        AddText(DecodeEntities(s_.mid(pos_, end - pos_)));
        pos_ = end;
    }

    void ReadMarkup() {
        // pos_ is at '<'.
        if (s_.mid(pos_, 4) == QLatin1String("<!--")) {
            // A comment that is never closed takes the rest of the input with it.
            const qsizetype close = s_.indexOf(QLatin1String("-->"), pos_ + 4);
            pos_ = close < 0 ? s_.size() : close + 3;
            return;
        }
        const QChar next = pos_ + 1 < s_.size() ? s_[pos_ + 1] : QChar();
        // A doctype or processing instruction is skipped up to the first '>' and leaves nothing in
        // the tree.
        if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
            const qsizetype close = s_.indexOf(QLatin1Char('>'), pos_);
            pos_ = close < 0 ? s_.size() : close + 1;
            return;
        }
        const bool end = next == QLatin1Char('/');
        const qsizetype nameAt = pos_ + (end ? 2 : 1);
        // A '<' with no letter after it, as in "1 < 2" or "<3", is ordinary text.
        if (nameAt >= s_.size() || !IsAsciiLetter(s_[nameAt])) {
            if (end) {
                // "</" and no name: skipped up to its '>'.
                const qsizetype close = s_.indexOf(QLatin1Char('>'), pos_);
                pos_ = close < 0 ? s_.size() : close + 1;
            } else {
                AddText(QStringLiteral("<"));
                ++pos_;
            }
            return;
        }
        Tag tag;
        tag.end = end;
        pos_ = nameAt;
        while (pos_ < s_.size() && (IsAsciiLetter(s_[pos_]) || IsAsciiDigit(s_[pos_]))) tag.name += s_[pos_++].toUpper();
        // Called for end tags too, since it is what moves pos_ past the '>'; their attributes are
        // not stored.
        ReadAttributes(tag);
        if (tag.end) EndTag(tag.name);
        else StartTag(tag);
    }

    // Leaves pos_ after the tag's '>'. When the input ends first, the tag is still handled with
    // the attributes found so far.
    void ReadAttributes(Tag& tag) {
        while (pos_ < s_.size()) {
            const QChar c = s_[pos_];
            if (c == QLatin1Char('>')) {
                ++pos_;
                return;
            }
            // A slash counts only right before '>'. Any other one is passed over below like a
            // blank.
            if (c == QLatin1Char('/') && pos_ + 1 < s_.size() && s_[pos_ + 1] == QLatin1Char('>')) {
                tag.selfClosing = true;
                pos_ += 2;
                return;
            }
            // Steps over blanks and stray signs between attributes, one at a time, so that odd
            // input cannot hold the loop in place.
            if (!IsNameChar(c)) {
                ++pos_;
                continue;
            }
            QString name;
            while (pos_ < s_.size() && IsNameChar(s_[pos_])) name += s_[pos_++].toLower();
            while (pos_ < s_.size() && IsSpace(s_[pos_])) ++pos_;
            // Stays empty for an attribute without '=', such as "checked"; the attribute is still
            // added, so hasAttribute finds it.
            QString value;
            if (pos_ < s_.size() && s_[pos_] == QLatin1Char('=')) {
                ++pos_;
                while (pos_ < s_.size() && IsSpace(s_[pos_])) ++pos_;
                if (pos_ < s_.size() && (s_[pos_] == QLatin1Char('"') || s_[pos_] == QLatin1Char('\''))) {
                    const QChar quote = s_[pos_++];
                    // A '>' inside quotes belongs to the value. A quote that is never closed takes
                    // everything up to the end of the input.
                    const qsizetype close = s_.indexOf(quote, pos_);
                    const qsizetype stop = close < 0 ? s_.size() : close;
                    value = DecodeEntities(s_.mid(pos_, stop - pos_));
                    pos_ = close < 0 ? s_.size() : close + 1;
                } else {
                    const qsizetype from = pos_;
                    while (pos_ < s_.size() && !IsSpace(s_[pos_]) && s_[pos_] != QLatin1Char('>')) ++pos_;
                    value = DecodeEntities(s_.mid(from, pos_ - from));
                }
            }
            if (!tag.end && !name.isEmpty()) {
                bool seen = false;
                // The first of two equal names wins: "id=a ID=b" keeps "a". Without this test the
                // later setAttribute calls would let the last one win.
                for (const auto& a : tag.attributes) seen = seen || a.first == name;
                if (!seen) tag.attributes.emplace_back(name, value);
            }
        }
    }

    // Pops open elements up to and including the nearest one named tag, not
    // looking past any of the stoppers; false when there is none.
    bool CloseOpen(const QString& tag, const QSet<QString>& stoppers = {}) {
        // Counts down to index 1 and leaves out 0, the bottom entry. With three entries it tests
        // 2, then 1.
        for (size_t i = stack_.size(); i-- > 1;) {
            const QString& t = stack_[i]->tag();
            if (t == tag) {
                // Also closes everything opened inside the match. The nodes themselves stay, as
                // their parents own them; the stack only points at them.
                stack_.resize(i);
                return true;
            }
            if (stoppers.contains(t)) return false;
        }
        return false;
    }

    void StartTag(const Tag& tag) {
        const QString& name = tag.name;
        if (head_) {
            // A page's own structure tags only lend their attributes.
            HtmlNode* target = name == QLatin1String("HTML") ? root_
                               : name == QLatin1String("HEAD") ? head_
                               : name == QLatin1String("BODY") ? body_ : nullptr;
            if (target) {
                // Attributes already there are kept, so a second BODY tag can only add those that
                // the first one lacked.
                for (const auto& [k, v] : tag.attributes)
                    if (!target->hasAttribute(k)) target->setAttribute(k, v);
                if (name == QLatin1String("BODY")) EnterBody();
                return;
            }
            if (!IsHeadTag(name)) EnterBody();
        } else if (name == QLatin1String("HTML") || name == QLatin1String("HEAD") || name == QLatin1String("BODY")) {
            // A fragment drops these tags but reads on, so their content lands in the holder.
            return;
        }

        // The scopes keep a tag from closing elements of an outer structure. In
        // "<ul><li>a<ul><li>b" the second LI meets the inner UL first, so the outer LI stays open
        // and the lists nest.
        static const QSet<QString> kListScope = {"UL", "OL", "TABLE"};
        static const QSet<QString> kCellScope = {"TR", "TABLE"};
        static const QSet<QString> kRowScope = {"TABLE"};
        static const QSet<QString> kParagraphScope = {"TABLE", "TD", "TH", "LI", "BUTTON", "DIV"};
        // Must come before the element is added, so that in "<p>a<p>b" the second paragraph
        // becomes a sibling of the first and not its child.
        if (ClosesParagraph(name)) CloseOpen(QStringLiteral("P"), kParagraphScope);
        if (name == QLatin1String("LI")) CloseOpen(QStringLiteral("LI"), kListScope);
        if (name == QLatin1String("DT") || name == QLatin1String("DD")) {
            if (!CloseOpen(QStringLiteral("DT"), {"DL"})) CloseOpen(QStringLiteral("DD"), {"DL"});
        }
        if (name == QLatin1String("TD") || name == QLatin1String("TH")) {
            // Either kind of cell ends the other: after "<tr><th>a", a TD finds no open TD before
            // the TR and then closes the TH.
            if (!CloseOpen(QStringLiteral("TD"), kCellScope)) CloseOpen(QStringLiteral("TH"), kCellScope);
        }
        if (name == QLatin1String("TR")) {
            // Closes the cells still open in the old row along with it, but stops at TABLE, so a
            // row of a nested table leaves the outer row open.
            CloseOpen(QStringLiteral("TR"), kRowScope);
        }
        if (name == QLatin1String("OPTION")) CloseOpen(QStringLiteral("OPTION"), {"SELECT"});

        // Limits how deep the tree can get, and with it the recursion of NormalizeChildren, Clone
        // and the cleaner. Text inside a dropped tag still goes to the element on top of the
        // stack.
        if (static_cast<int>(stack_.size()) > kMaxDepth) {
            // Too deep: the tag is dropped; raw text still is not read as HTML.
            if (IsRawTextTag(name)) SkipRawText(name);
            return;
        }
        auto element = HtmlNode::NewElement(name);
        for (const auto& [k, v] : tag.attributes) element->setAttribute(k, v);
        HtmlNode* e = Top()->Append(std::move(element));
        // Void and raw text elements never go on the stack, so nothing that follows can become
        // their child.
        if (IsVoidTag(name)) return;
        if (IsRawTextTag(name)) {
            const QString text = SkipRawText(name);
            const QString content = DecodesEntities(name) ? DecodeEntities(text) : text;
            if (!content.isEmpty()) e->Append(HtmlNode::NewText(content));
            return;
        }
        // "<div/>" is taken at its word for any tag: the element is closed at once and stays
        // empty.
        if (tag.selfClosing) return;
        stack_.push_back(e);
    }

    // The text up to "</tag" (any case), and past that end tag.
    QString SkipRawText(const QString& tag) {
        // Leaves out the '>', so an end tag with blanks before it, such as "</title >", is found
        // as well. With no end tag the rest of the input is the text.
        const QString close = QStringLiteral("</") + tag;
        const qsizetype at = s_.indexOf(close, pos_, Qt::CaseInsensitive);
        const qsizetype stop = at < 0 ? s_.size() : at;
        const QString text = s_.mid(pos_, stop - pos_);
        if (at < 0) {
            pos_ = s_.size();
        } else {
            const qsizetype gt = s_.indexOf(QLatin1Char('>'), at);
            pos_ = gt < 0 ? s_.size() : gt + 1;
        }
        return text;
    }

    void EndTag(const QString& name) {
        if (name == QLatin1String("HTML") || name == QLatin1String("HEAD") || name == QLatin1String("BODY")) {
            if (name == QLatin1String("HEAD")) EnterBody();
            return;
        }
        CloseOpen(name);
    }

    // A reference, not a copy: the string must outlive the Reader. Both callers build and run it
    // within one statement.
    const QString& s_;
    qsizetype pos_ = 0;
    HtmlNode* root_;
    HtmlNode* head_;
    HtmlNode* body_;
    std::vector<HtmlNode*> stack_;
};

}  // namespace

// Goes over the text once and does not read its own output again, so "&amp;lt;" becomes "&lt;" and
// not "<". Whatever it does not know stays as written.
QString DecodeEntities(const QString& text) {
    if (!text.contains(QLatin1Char('&'))) return text;
    static const QHash<QString, QChar> kNamed = {
        {"amp", QChar('&')},        {"lt", QChar('<')},         {"gt", QChar('>')},        {"quot", QChar('"')},
        {"apos", QChar('\'')},      {"nbsp", QChar(0x00A0)},    {"copy", QChar(0x00A9)},   {"reg", QChar(0x00AE)},
        {"trade", QChar(0x2122)},   {"hellip", QChar(0x2026)},  {"mdash", QChar(0x2014)},  {"ndash", QChar(0x2013)},
        {"lsquo", QChar(0x2018)},   {"rsquo", QChar(0x2019)},   {"ldquo", QChar(0x201C)},  {"rdquo", QChar(0x201D)},
        {"pound", QChar(0x00A3)},   {"euro", QChar(0x20AC)},    {"eacute", QChar(0x00E9)}, {"egrave", QChar(0x00E8)},
        {"agrave", QChar(0x00E0)},  {"uuml", QChar(0x00FC)},    {"ouml", QChar(0x00F6)},   {"auml", QChar(0x00E4)},
        {"szlig", QChar(0x00DF)},   {"deg", QChar(0x00B0)},     {"middot", QChar(0x00B7)}, {"bull", QChar(0x2022)},
        {"laquo", QChar(0x00AB)},   {"raquo", QChar(0x00BB)},   {"times", QChar(0x00D7)},  {"iexcl", QChar(0x00A1)},
        {"iquest", QChar(0x00BF)}};
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != QLatin1Char('&')) {
            out += text[i++];
            continue;
        }
        const qsizetype semi = text.indexOf(QLatin1Char(';'), i + 1);
        // A reference needs its ';' at most ten characters after the '&'. That leaves room for
        // "&#1114111;", the highest code point in decimal, and keeps a lone "&" in a sentence from
        // pairing with a distant semicolon.
        if (semi < 0 || semi - i > 10) {
            out += text[i++];
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        bool done = false;
        if (name.startsWith(QLatin1Char('#')) && name.size() > 1) {
            bool ok = false;
            // "&#x41;" gives the name "#x41", whose digits "41" in base 16 make 65, the same "A"
            // as "&#65;".
            const bool hex = name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X');
            const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            // No NUL, no surrogate halves, nothing beyond Unicode.
            if (ok && code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = code;
                // A code above 0xFFFF becomes two UTF-16 units here, which a single QChar could
                // not hold.
                out += QString::fromUcs4(&c, 1);
                done = true;
            }
        } else if (auto it = kNamed.find(name); it != kNamed.end()) {
            out += *it;
            done = true;
        }
        if (done) {
            i = semi + 1;
        } else {
            // Copies just the '&'; the characters after it are read again as plain text, so
            // "&foo;" comes out unchanged.
            out += text[i++];
        }
    }
    return out;
}

// Works in two passes, and the order matters: once the first has joined the texts, each text has
// only elements or the ends beside it. The second can then judge a blank by its direct neighbours,
// and dropping one never leaves two texts side by side.
void NormalizeChildren(HtmlNode& parent, bool deep) {
    // A reference to the live list, so it shows each Take at once; that is why neither loop moves
    // its index after removing a child.
    const auto& kids = parent.children();
    // Text beside text joins it.
    for (size_t i = 1; i < kids.size();) {
        if (kids[i]->IsText() && kids[i - 1]->IsText()) {
            kids[i - 1]->SetText(kids[i - 1]->text() + kids[i]->text());
            parent.Take(i);
        } else {
            ++i;
        }
    }
    // Blanks beside a block, inside structure, or empty text, go.
    const bool structure = HoldsNoText(parent);
    for (size_t i = 0; i < kids.size();) {
        HtmlNode& k = *kids[i];
        bool drop = false;
        if (k.IsText()) {
            if (k.text().isEmpty()) {
                drop = true;
            } else if (IsBlank(k.text())) {
                // The blank in "<p>a</p> <p>b</p>" goes, while the one in "<b>a</b> <i>b</i>"
                // separates two words and stays.
                const bool blockBefore = i > 0 && kids[i - 1]->IsElement() && IsBlockTag(kids[i - 1]->tag());
                const bool blockAfter =
                    i + 1 < kids.size() && kids[i + 1]->IsElement() && IsBlockTag(kids[i + 1]->tag());
                // A body's leading blanks too (the reader never puts them there).
                const bool bodyStart = i == 0 && parent.Is("BODY");
                drop = structure || blockBefore || blockAfter || bodyStart;
            }
        }
        if (drop) parent.Take(i);
        else ++i;
    }
    // The parser asks for the whole tree in one call. The cleaner calls this for each level it has
    // finished, so it needs no descent there.
    if (deep)
        for (auto& k : kids)
            if (k->IsElement()) NormalizeChildren(*k, true);
}

std::unique_ptr<HtmlNode> ParseHtmlDocument(const QString& html) {
    // HEAD and BODY are made here whether or not the text has them, and in this order;
    // ParseCleanDocument reads them by index as children 0 and 1.
    auto root = HtmlNode::NewElement(QStringLiteral("HTML"));
    HtmlNode* head = root->Append(HtmlNode::NewElement(QStringLiteral("HEAD")));
    HtmlNode* body = root->Append(HtmlNode::NewElement(QStringLiteral("BODY")));
    Reader(html, root.get(), head, body).Run();
    NormalizeChildren(*root, true);
    return root;
}

// The DIV is only a holder for the reader and is dropped at the end; the nodes returned have no
// parent. DIV is not one of the HoldsNoText tags, so a blank between inline elements at the top
// level survives.
std::vector<std::unique_ptr<HtmlNode>> ParseHtmlFragment(const QString& html) {
    auto holder = HtmlNode::NewElement(QStringLiteral("DIV"));
    Reader(html, holder.get(), nullptr, nullptr).Run();
    NormalizeChildren(*holder, true);
    return holder->TakeChildren();
}

}  // namespace platform
