/*
 * Turns a pressed control into the navigation its form asks for. SubmitForm climbs from the
 * control to the enclosing FORM, Collect walks that form in document order and builds the encoded
 * name=value pairs, and the form's method decides whether they become the body or the query. The
 * option helpers settle which entry of a list is sent, and nothing here changes the tree.
 */
#include "platform/web/web_form.h"

#include <QUrl>

#include "platform/web/web_address.h"

namespace platform {

namespace {

QString FieldTypeOf(const HtmlNode& n) { return n.getAttribute(QStringLiteral("type")).toLower(); }

QByteArray Encode(const QString& s) {
    // Spaces are left alone at first and turned into plus signs afterwards. A plus typed by the
    // user is already %2B by then, so the two stay distinct: "a b+c" becomes "a+b%2Bc".
    QByteArray out = QUrl::toPercentEncoding(s, " ");
    out.replace(' ', '+');
    return out;
}

void Collect(const HtmlNode& n, const HtmlNode& submitter, QByteArray& data) {
    for (const auto& c : n.children()) {
        if (!c->IsElement()) continue;
        const QString name = c->getAttribute(QStringLiteral("name"));
        auto add = [&](const QString& value) {
            // A control without a name or marked disabled sends nothing, not even an empty pair; a
            // named, enabled control with an empty value still sends "name=".
            if (name.isEmpty() || c->hasAttribute(QStringLiteral("disabled"))) return;
            if (!data.isEmpty()) data += '&';
            data += Encode(name) + '=' + Encode(value);
        };
        if (c->Is("INPUT")) {
            const QString type = FieldTypeOf(*c);
            if (type == QLatin1String("checkbox") || type == QLatin1String("radio")) {
                if (c->hasAttribute(QStringLiteral("checked")))
                    add(c->hasAttribute(QStringLiteral("value")) ? c->getAttribute(QStringLiteral("value"))
                                                                   : QStringLiteral("on"));
            } else if (IsSubmitButton(*c)) {
                // Compared by node identity, so of several submit buttons only the one pressed
                // adds its pair, even when they share a name.
                if (c.get() == &submitter) add(c->getAttribute(QStringLiteral("value")));
            } else if (type != QLatin1String("button") && type != QLatin1String("reset") &&
                       type != QLatin1String("image") && type != QLatin1String("file")) {
                // Hidden fields, text, passwords and inputs of a missing or unknown type all end
                // up here.
                add(c->getAttribute(QStringLiteral("value")));
            }
            continue;
        }
        if (c->Is("BUTTON")) {
            if (c.get() == &submitter) add(c->getAttribute(QStringLiteral("value")));
            continue;
        }
        if (c->Is("SELECT")) {
            const std::vector<HtmlNode*> options = OptionsOf(*c);
            const int chosen = ChosenOption(*c);
            // A list without options gives -1 and adds no pair; the test also guards the index.
            if (chosen >= 0) add(OptionValue(*options[static_cast<size_t>(chosen)]));
            continue;
        }
        if (c->Is("TEXTAREA")) {
            add(TextOf(*c));
            continue;
        }
        Collect(*c, submitter, data);
    }
}

}  // namespace

bool IsFormControl(const HtmlNode& n) {
    if (n.Is("INPUT")) return FieldTypeOf(n) != QLatin1String("hidden");
    return n.Is("SELECT") || n.Is("TEXTAREA") || n.Is("BUTTON");
}

bool IsSubmitButton(const HtmlNode& n) {
    return (n.Is("INPUT") && FieldTypeOf(n) == QLatin1String("submit")) ||
           (n.Is("BUTTON") && (FieldTypeOf(n).isEmpty() || FieldTypeOf(n) == QLatin1String("submit")));
}

QString TextOf(const HtmlNode& n) {
    if (n.IsText()) return n.text();
    QString t;
    for (const auto& c : n.children()) t += TextOf(*c);
    return t;
}

// Walks with its own stack instead of recursion. Children are pushed last to first, so the first
// child is popped first and document order is kept; options nested in other elements, such as an
// OPTGROUP, are found too.
std::vector<HtmlNode*> OptionsOf(const HtmlNode& select) {
    std::vector<HtmlNode*> options;
    std::vector<HtmlNode*> stack;
    for (auto it = select.children().rbegin(); it != select.children().rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        HtmlNode* n = stack.back();
        stack.pop_back();
        if (n->Is("OPTION")) options.push_back(n);
        for (auto it = n->children().rbegin(); it != n->children().rend(); ++it) stack.push_back(it->get());
    }
    return options;
}

// The index refers to the order OptionsOf returns, so it is valid only for a list taken from the
// same unchanged SELECT.
int ChosenOption(const HtmlNode& select) {
    const std::vector<HtmlNode*> options = OptionsOf(select);
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i]->hasAttribute(QStringLiteral("selected"))) return static_cast<int>(i);
    return options.empty() ? -1 : 0;
}

QString OptionValue(const HtmlNode& option) {
    return option.hasAttribute(QStringLiteral("value")) ? option.getAttribute(QStringLiteral("value"))
                                                        : TextOf(option).trimmed();
}

FormNavigation SubmitForm(const HtmlNode& submitter, const QString& pageUrl) {
    // The climb starts at the parent, and form ends as null when no FORM encloses the control.
    const HtmlNode* form = submitter.parent();
    while (form && !form->Is("FORM")) form = form->parent();
    FormNavigation nav;
    QByteArray data;
    if (form) Collect(*form, submitter, data);
    const QString action = form ? form->getAttribute(QStringLiteral("action")) : QString();
    const QString target = action.isEmpty() ? pageUrl : ResolveAddress(pageUrl, action);
    const bool post = form && form->getAttribute(QStringLiteral("method")).compare(QLatin1String("post"),
                                                                                   Qt::CaseInsensitive) == 0;
    if (post) {
        nav.url = target;
        nav.postData = data;
        nav.headers = QStringLiteral("Content-Type: application/x-www-form-urlencoded\r\n");
    } else {
        // For GET the fragment and any old query are dropped before the new data goes on:
        // "list?x=1#top" with data "n=2" gives "list?n=2". With no data the address still ends in
        // a bare question mark. The data is plain ASCII after encoding, so the Latin-1 conversion
        // loses nothing.
        qsizetype cut = target.indexOf(QLatin1Char('#'));
        QString base = cut < 0 ? target : target.left(cut);
        cut = base.indexOf(QLatin1Char('?'));
        if (cut >= 0) base = base.left(cut);
        nav.url = base + QLatin1Char('?') + QString::fromLatin1(data);
    }
    return nav;
}

}  // namespace platform
