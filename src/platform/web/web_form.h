#pragma once
// The account pages' forms: text and password fields, hidden fields, check
// boxes, lists (SELECT), text areas and submit buttons. A submit builds the
// form's data set as a browser does (application/x-www-form-urlencoded,
// UTF-8) and the navigation it asks for: GET appends it to the action as
// the query, POST sends it as the body with its Content-Type line.
#include <QByteArray>
#include <QString>

#include "platform/web/html_node.h"

namespace platform {

struct FormNavigation {
    QString url;
    QByteArray postData;
    QString headers;
};

// INPUT (not hidden), SELECT, TEXTAREA and BUTTON are controls a user acts on.
bool IsFormControl(const HtmlNode& n);
// What a control shows: "[x]" "[ ]" for a check box, "[ Send ]" for a
// submit button, "[value  ]" for a text field, "[choice ▾]" for a list.
QString FormControlFace(const HtmlNode& control);
// A submit button (or any control inside a form) submitted, resolved against
// the page's address. The form is the nearest FORM around the control; with
// none, its data set is empty and the page's own address is used.
FormNavigation SubmitForm(const HtmlNode& submitter, const QString& pageUrl);

}  // namespace platform
