#include "platform/web/web_form.h"

#include <QUrl>

#include "platform/web/web_address.h"

namespace platform {

namespace {

QString TypeOf(const HtmlNode& n) { return n.getAttribute(QStringLiteral("type")).toLower(); }

bool IsSubmit(const HtmlNode& n) {
    return (n.Is("INPUT") && TypeOf(n) == QLatin1String("submit")) ||
           (n.Is("BUTTON") && (TypeOf(n).isEmpty() || TypeOf(n) == QLatin1String("submit")));
}

// The text of a node and everything below it.
QString TextOf(const HtmlNode& n) {
    if (n.IsText()) return n.text();
    QString t;
    for (const auto& c : n.children()) t += TextOf(*c);
    return t;
}

const HtmlNode* ChosenOption(const HtmlNode& select, QString& value) {
    const HtmlNode* first = nullptr;
    std::vector<const HtmlNode*> stack{&select};
    while (!stack.empty()) {
        const HtmlNode* n = stack.back();
        stack.pop_back();
        for (auto it = n->children().rbegin(); it != n->children().rend(); ++it) stack.push_back(it->get());
        if (!n->Is("OPTION")) continue;
        if (!first) first = n;
        if (n->hasAttribute(QStringLiteral("selected"))) {
            first = n;
            break;
        }
    }
    if (first)
        value = first->hasAttribute(QStringLiteral("value")) ? first->getAttribute(QStringLiteral("value"))
                                                              : TextOf(*first).trimmed();
    return first;
}

QByteArray Encode(const QString& s) {
    QByteArray out = QUrl::toPercentEncoding(s, " ");
    out.replace(' ', '+');
    return out;
}

void Collect(const HtmlNode& n, const HtmlNode& submitter, QByteArray& data) {
    for (const auto& c : n.children()) {
        if (!c->IsElement()) continue;
        const QString name = c->getAttribute(QStringLiteral("name"));
        auto add = [&](const QString& value) {
            if (name.isEmpty() || c->hasAttribute(QStringLiteral("disabled"))) return;
            if (!data.isEmpty()) data += '&';
            data += Encode(name) + '=' + Encode(value);
        };
        if (c->Is("INPUT")) {
            const QString type = TypeOf(*c);
            if (type == QLatin1String("checkbox") || type == QLatin1String("radio")) {
                if (c->hasAttribute(QStringLiteral("checked")))
                    add(c->hasAttribute(QStringLiteral("value")) ? c->getAttribute(QStringLiteral("value"))
                                                                   : QStringLiteral("on"));
            } else if (IsSubmit(*c)) {
                if (c.get() == &submitter) add(c->getAttribute(QStringLiteral("value")));
            } else if (type != QLatin1String("button") && type != QLatin1String("reset") &&
                       type != QLatin1String("image") && type != QLatin1String("file")) {
                add(c->getAttribute(QStringLiteral("value")));
            }
            continue;
        }
        if (c->Is("BUTTON")) {
            if (c.get() == &submitter) add(c->getAttribute(QStringLiteral("value")));
            continue;
        }
        if (c->Is("SELECT")) {
            QString value;
            if (ChosenOption(*c, value)) add(value);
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
    if (n.Is("INPUT")) return TypeOf(n) != QLatin1String("hidden");
    return n.Is("SELECT") || n.Is("TEXTAREA") || n.Is("BUTTON");
}

QString FormControlFace(const HtmlNode& n) {
    const QString type = TypeOf(n);
    if (n.Is("SELECT")) {
        QString value;
        const HtmlNode* o = ChosenOption(n, value);
        return QStringLiteral("[") + (o ? TextOf(*o).trimmed() : QString()) + QStringLiteral(" \u25BE]");
    }
    if (type == QLatin1String("checkbox") || type == QLatin1String("radio"))
        return n.hasAttribute(QStringLiteral("checked")) ? QStringLiteral("[x]") : QStringLiteral("[ ]");
    if (IsSubmit(n) || n.Is("BUTTON")) {
        QString v = n.Is("BUTTON") ? TextOf(n).trimmed() : n.getAttribute(QStringLiteral("value"));
        if (v.isEmpty()) v = QStringLiteral("Submit");
        return QStringLiteral("[ ") + v + QStringLiteral(" ]");
    }
    const QString v = n.Is("TEXTAREA") ? TextOf(n) : n.getAttribute(QStringLiteral("value"));
    return QStringLiteral("[") + (type == QLatin1String("password") ? QString(v.size(), QLatin1Char('*')) : v) +
           QStringLiteral("\u2003\u2003]");
}

FormNavigation SubmitForm(const HtmlNode& submitter, const QString& pageUrl) {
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
        qsizetype cut = target.indexOf(QLatin1Char('#'));
        QString base = cut < 0 ? target : target.left(cut);
        cut = base.indexOf(QLatin1Char('?'));
        if (cut >= 0) base = base.left(cut);
        nav.url = base + QLatin1Char('?') + QString::fromLatin1(data);
    }
    return nav;
}

}  // namespace platform
