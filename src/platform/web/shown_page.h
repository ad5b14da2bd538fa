#pragma once
// A read-only page's body as the text view is given it. Qt's reader keeps
// only some of what an address holds, so links, pictures and form controls
// go by number: a link's href becomes "link:<n>" (links[n] holds the address
// as written), a picture's src the name imageName gives, a form control a
// blank picture named placeholderName(n) of the size controlSize gives
// (controls[n] is the control in the document, passed to controlSize in
// document order); hidden fields show nothing. The style direction becomes
// the dir attribute Qt reads.
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/web/html_node.h"

namespace platform {

struct ShownPage {
    QString html;
    QStringList links;
    std::vector<HtmlNode*> controls;
};

ShownPage ShowPage(HtmlNode& body, const std::function<QString(const QString& src)>& imageName,
                   const std::function<QSize(HtmlNode& control)>& controlSize,
                   const std::function<QString(int n)>& placeholderName);

}  // namespace platform
