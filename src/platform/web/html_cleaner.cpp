/*
 * Filters parsed HTML down to listed tags, attributes and style values by editing the node tree in
 * place. ParseCleanFragment and ParseCleanDocument read the text with the parser and hand the tree
 * to CleanChildren, which runs CleanElement on the element children; that one calls CleanChildren
 * again for the level below. A Scope passed down the recursion decides whether form controls may
 * stay. A page's head, and the attributes of its HTML and BODY elements, are handled apart in
 * ParseCleanDocument. HtmlNode relies on ParseCleanFragment and CleanStyle for its own writes.
 */
#include "platform/web/html_cleaner.h"

#include <QRegularExpression>
#include <QSet>

#include "platform/web/html_parser.h"
#include "platform/web/html_serializer.h"
#include "platform/web/inline_style.h"

namespace platform {

namespace {

enum class Scope { Fragment, Page };

// A tag in neither this set, FormTags nor DroppedWithContent is unwrapped by CleanElement: its
// children stay in its place. Tags are compared in capitals, the form NewElement stores.
const QSet<QString>& KeptTags() {
    static const QSet<QString> k = {"B",  "I",     "U",     "S",     "STRIKE", "EM",    "STRONG", "SMALL",
                                    "BIG", "SUB",  "SUP",   "TT",    "CODE",   "PRE",   "BLOCKQUOTE", "CENTER",
                                    "HR", "P",     "BR",    "DIV",   "SPAN",   "FONT",  "H1",     "H2",
                                    "H3", "H4",    "H5",    "H6",    "UL",     "OL",    "LI",     "DL",
                                    "DT", "DD",    "TABLE", "THEAD", "TBODY",  "TFOOT", "TR",     "TD",
                                    "TH", "CAPTION", "COL", "COLGROUP", "A",   "IMG"};
    return k;
}

const QSet<QString>& FormTags() {
    static const QSet<QString> k = {"FORM", "INPUT", "SELECT", "OPTION", "TEXTAREA", "LABEL", "BUTTON"};
    return k;
}

// CleanElement looks here before the other sets. Without this entry a SCRIPT would count as merely
// unknown, be unwrapped, and leave its source behind as visible text.
const QSet<QString>& DroppedWithContent() {
    static const QSet<QString> k = {"SCRIPT", "STYLE",  "IFRAME",  "FRAME", "FRAMESET", "NOFRAMES", "OBJECT",
                                    "EMBED",  "APPLET", "META",    "BASE",  "LINK",     "NOSCRIPT", "TEMPLATE",
                                    "SVG",    "MATH",   "TITLE",   "HEAD",  "AUDIO",    "VIDEO",    "CANVAS",
                                    "PARAM",  "SOURCE", "ISINDEX", "XMP",   "PLAINTEXT"};
    return k;
}

// Attributes every kept element may carry.
const QSet<QString>& CommonAttributes() {
    static const QSet<QString> k = {"id", "class", "title", "dir", "width", "height", "align", "valign", "lang"};
    return k;
}

// Answers for the name alone; CleanElement tests the value afterwards. Names must come in small
// letters, as setAttribute stores them. A name that no branch lists, such as "onclick", ends in
// false.
bool TagAllows(const QString& tag, const QString& name, Scope scope) {
    if (CommonAttributes().contains(name)) return true;
    if (tag == QLatin1String("IMG"))
        return name == QLatin1String("alt") || name == QLatin1String("border") || name == QLatin1String("hspace") ||
               name == QLatin1String("vspace");
    if (tag == QLatin1String("A")) return name == QLatin1String("name");
    if (tag == QLatin1String("FONT"))
        return name == QLatin1String("color") || name == QLatin1String("face") || name == QLatin1String("size");
    static const QSet<QString> kTable = {"TABLE", "TR", "TD", "TH", "THEAD", "TBODY", "TFOOT", "COL", "COLGROUP"};
    if (kTable.contains(tag))
        return name == QLatin1String("border") || name == QLatin1String("cellpadding") ||
               name == QLatin1String("cellspacing") || name == QLatin1String("colspan") ||
               name == QLatin1String("rowspan") || name == QLatin1String("bgcolor") || name == QLatin1String("nowrap") ||
               name == QLatin1String("span");
    if (tag == QLatin1String("OL") || tag == QLatin1String("UL") || tag == QLatin1String("LI"))
        return name == QLatin1String("type") || name == QLatin1String("start") || name == QLatin1String("value");
    if (tag == QLatin1String("HR")) return name == QLatin1String("size") || name == QLatin1String("noshade");
    if (scope == Scope::Page && FormTags().contains(tag)) {
        static const QSet<QString> kForm = {"name",  "value", "type", "checked",  "selected", "size",
                                            "maxlength", "method", "rows", "cols", "for", "multiple", "disabled"};
        return kForm.contains(name);
    }
    return false;
}

// A colour, size or name value: no markup, no script, no addresses.
bool IsPlainValue(const QString& value) {
    // A value with brackets passes only when the whole of it is one colour function: "rgb(255, 0,
    // 0)" matches, "url(x)" and "rgb(0,0,0) url(x)" do not.
    static const QRegularExpression kFunction(QStringLiteral("^(rgba?|hsla?)\\([0-9.,% ]*\\)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (value.contains(QLatin1Char('(')) || value.contains(QLatin1Char(')')))
        return kFunction.match(value.trimmed()).hasMatch();
    // These characters could end a declaration or open a tag or rule once the value is written
    // back, so one of them is enough to refuse the value.
    for (const QChar c : value)
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('\\') || c == QLatin1Char('@') ||
            c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}') || c.unicode() < 0x20)
            return false;
    const QString lower = value.toLower();
    return !lower.contains(QLatin1String("url")) && !lower.contains(QLatin1String("expression")) &&
           !lower.contains(QLatin1String("script"));
}

// A page's own styles: plain rules only.
bool IsPlainStyleSheet(const QString& css) {
    const QString lower = css.toLower();
    for (const char* bad : {"@import", "expression", "javascript", "vbscript", "behavior", "binding", "url("})
        if (lower.contains(QLatin1String(bad))) return false;
    return true;
}

void CleanChildren(HtmlNode& parent, Scope scope);

// Cleans one element in place. False: the element goes with its content;
// unwrap: it goes, its (cleaned) children take its place.
bool CleanElement(HtmlNode& e, Scope scope, bool& unwrap) {
    unwrap = false;
    const QString& tag = e.tag();
    if (DroppedWithContent().contains(tag)) return false;
    const bool form = FormTags().contains(tag);
    // In a fragment FORM and LABEL only wrap other content, so they are unwrapped; a control such
    // as INPUT or SELECT goes with everything in it.
    if (form && scope == Scope::Fragment) {
        if (tag == QLatin1String("FORM") || tag == QLatin1String("LABEL")) unwrap = true;
        else return false;
    } else if (!form && !KeptTags().contains(tag)) {
        unwrap = true;
    }
    if (!unwrap) {
        // The survivors are gathered first and written back after all the old attributes are gone,
        // so nothing that fails a test below can stay by being overlooked.
        std::vector<std::pair<QString, QString>> kept;
        for (const auto& [name, value] : e.attributes()) {
            if (name == QLatin1String("style")) {
                const QString s = CleanStyle(value);
                if (!s.isEmpty()) kept.emplace_back(name, s);
            } else if (name == QLatin1String("href") && tag == QLatin1String("A")) {
                if (IsAllowedAddress(value)) kept.emplace_back(name, value);
            } else if (name == QLatin1String("src") && tag == QLatin1String("IMG")) {
                if (IsAllowedAddress(value)) kept.emplace_back(name, value);
            } else if (name == QLatin1String("action") && tag == QLatin1String("FORM") && scope == Scope::Page) {
                if (IsAllowedAddress(value)) kept.emplace_back(name, value);
            } else if (TagAllows(tag, name, scope)) {
                // These hold free text that IsPlainValue would wrongly refuse: the title "Size
                // (large)" has brackets but is no colour function.
                const bool free = name == QLatin1String("title") || name == QLatin1String("alt") ||
                                  name == QLatin1String("value") || name == QLatin1String("id") ||
                                  name == QLatin1String("name") || name == QLatin1String("class");
                if (free || IsPlainValue(value)) kept.emplace_back(name, value);
            }
        }
        // Loops over a copy, because removeAttribute erases from the very list that attributes()
        // refers to.
        for (const auto& [name, value] : std::vector(e.attributes())) e.removeAttribute(name);
        for (const auto& [name, value] : kept) e.setAttribute(name, value);
    }
    // Runs for an unwrapped element too, so its children are already filtered when CleanChildren
    // moves them up.
    CleanChildren(e, scope);
    return true;
}

void CleanChildren(HtmlNode& parent, Scope scope) {
    // The index moves on only when the child stays; after a Take the next child already stands at
    // i.
    for (size_t i = 0; i < parent.children().size();) {
        HtmlNode& k = *parent.children()[i];
        if (k.IsText()) {
            ++i;
            continue;
        }
        bool unwrap = false;
        if (!CleanElement(k, scope, unwrap)) {
            parent.Take(i);
        } else if (unwrap) {
            std::unique_ptr<HtmlNode> gone = parent.Take(i);
            // The children were filtered inside CleanElement, so i steps past them. An element at
            // 1 with two children leaves them at 1 and 2, and the loop goes on at 3.
            for (auto& c : gone->TakeChildren()) parent.Insert(i++, std::move(c));
        } else {
            ++i;
        }
    }
    // Dropping and unwrapping can bring two texts side by side or leave blanks next to a block;
    // this joins or removes them.
    NormalizeChildren(parent);
}

// Keeps TITLE and those STYLE elements that pass IsPlainStyleSheet. Anything else goes, text
// included, since Is() is false for a text node.
void CleanHead(HtmlNode& head) {
    for (size_t i = 0; i < head.children().size();) {
        HtmlNode& k = *head.children()[i];
        const bool keep = (k.Is("STYLE") && IsPlainStyleSheet(k.innerHTML())) || k.Is("TITLE");
        if (!keep) {
            head.Take(i);
            continue;
        }
        for (const auto& [name, value] : std::vector(k.attributes())) k.removeAttribute(name);
        ++i;
    }
}

}  // namespace

// Refuses only an address with a scheme other than http or https. "JAVA script:x" shrinks to
// "JAVAscript:x" and is refused; "page.html" has no colon, and in "a/b:c" the scan stops at the
// slash, so both count as relative and pass.
bool IsAllowedAddress(const QString& address) {
    // Blanks and control characters do not hide a scheme.
    QString bare;
    for (const QChar c : address)
        if (c.unicode() > 0x20 && c.unicode() != 0x7F) bare += c;
    qsizetype i = 0;
    while (i < bare.size() && (bare[i].isLetterOrNumber() || bare[i] == QLatin1Char('+') ||
                               bare[i] == QLatin1Char('-') || bare[i] == QLatin1Char('.')))
        ++i;
    // No colon right after the leading run of scheme characters, or a first character that is no
    // letter, means there is no scheme to judge.
    if (i == 0 || i >= bare.size() || bare[i] != QLatin1Char(':') || !bare[0].isLetter()) return true;
    const QString scheme = bare.left(i).toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString CleanStyle(const QString& style) {
    static const QSet<QString> kAllowed = {"color",       "background-color", "direction",  "text-align",
                                           "vertical-align", "font",           "font-family", "font-size",
                                           "font-weight", "font-style",       "font-variant"};
    std::vector<StyleDeclaration> kept;
    // Each declaration stands or falls alone: "color: red; position: fixed" keeps its colour and
    // loses the rest.
    for (const StyleDeclaration& d : ParseStyle(style))
        if (kAllowed.contains(d.name) && IsPlainValue(d.value)) kept.push_back(d);
    return WriteStyle(kept);
}

std::vector<std::unique_ptr<HtmlNode>> ParseCleanFragment(const QString& html) {
    // The holder gives the top-level nodes a parent, which CleanChildren needs to take or unwrap
    // them. It is thrown away at the end and its own tag is not filtered.
    auto holder = HtmlNode::NewElement(QStringLiteral("DIV"));
    for (auto& n : ParseHtmlFragment(html)) holder->Append(std::move(n));
    CleanChildren(*holder, Scope::Fragment);
    return holder->TakeChildren();
}

std::unique_ptr<HtmlNode> ParseCleanDocument(const QString& html) {
    std::unique_ptr<HtmlNode> root = ParseHtmlDocument(html);
    // HTML holds exactly HEAD and BODY (the reader made them).
    HtmlNode& head = *root->children()[0];
    HtmlNode& body = *root->children()[1];
    CleanHead(head);
    // CleanChildren never looks at the attributes of the element it is given, and it is not called
    // on the root, so HTML and BODY are filtered here.
    for (HtmlNode* n : {root.get(), &body}) {
        for (const auto& [name, value] : std::vector(n->attributes())) {
            const bool keep = (name == QLatin1String("style") && !CleanStyle(value).isEmpty()) ||
                              ((name == QLatin1String("bgcolor") || name == QLatin1String("text")) &&
                               IsPlainValue(value)) ||
                              CommonAttributes().contains(name) || name == QLatin1String("contenteditable");
            // Each attribute is removed and, if kept, added again at the end. As all of them take
            // their turn, the kept ones finish in their first order.
            n->removeAttribute(name);
            if (keep) n->setAttribute(name, name == QLatin1String("style") ? CleanStyle(value) : value);
        }
    }
    CleanChildren(body, Scope::Page);
    return root;
}

QString CleanHtml(const QString& html) {
    // SerializeChildren writes only what is inside an element, so the loose nodes get a holder
    // whose own tag stays out of the result.
    auto holder = HtmlNode::NewElement(QStringLiteral("DIV"));
    for (auto& n : ParseCleanFragment(html)) holder->Append(std::move(n));
    return SerializeChildren(*holder);
}

}  // namespace platform
