#include "online/chat/compose_box.h"

#include <QTextCursor>

#include "platform/web/web_browser.h"

void ClearCompose(platform::WebBrowser* browser) {
    if (!browser) return;
    if (platform::WebDocument* doc = browser->Document()) doc->SetBodyInnerHTML(QStringLiteral("<p>"));
    browser->moveCursor(QTextCursor::Start);
}
