#pragma once
// A page shown in a browser without a server: the HTML is written to a file
// of a folder the browser may show, and the browser navigates to it (a file
// loads at once, with all the events of a navigation).
#include <QString>

namespace platform {
class WebBrowser;
}

void ShowTestPage(platform::WebBrowser& browser, const QString& html);
