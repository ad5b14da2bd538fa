#pragma once
// The account pages' forms: text and password fields, hidden fields, check
// boxes, lists (SELECT), text areas and submit buttons (shown as widgets by
// form_widgets.h). A submit builds the
// form's data set as a browser does (application/x-www-form-urlencoded,
// UTF-8) and the navigation it asks for: GET appends it to the action as
// the query, POST sends it as the body with its Content-Type line.
#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/web/html_node.h"

namespace platform {

struct FormNavigation {
    QString url;
    QByteArray postData;
    QString headers;
};

// INPUT (not hidden), SELECT, TEXTAREA and BUTTON are controls a user acts on.
bool IsFormControl(const HtmlNode& n);
// A submit button: INPUT type submit, or a BUTTON of no type or type submit.
bool IsSubmitButton(const HtmlNode& n);
// The text of a node and everything below it.
QString TextOf(const HtmlNode& n);
// The OPTIONs of a SELECT in document order, and the one it submits: the
// first marked selected, else the first (-1 with no options).
std::vector<HtmlNode*> OptionsOf(const HtmlNode& select);
int ChosenOption(const HtmlNode& select);
// The value an OPTION submits: its value attribute, else its trimmed text.
QString OptionValue(const HtmlNode& option);
// A submit button (or any control inside a form) submitted, resolved against
// the page's address. The form is the nearest FORM around the control; with
// none, its data set is empty and the page's own address is used.
FormNavigation SubmitForm(const HtmlNode& submitter, const QString& pageUrl);

}  // namespace platform
