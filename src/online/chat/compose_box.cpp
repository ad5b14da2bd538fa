/*
 * Replaces the page body with one paragraph before homing the caret; without a body only the caret
 * moves.
 */
#include "online/chat/compose_box.h"

#include <QTextCursor>

#include "platform/web/web_browser.h"

void ClearCompose(platform::WebBrowser* browser) {
    if (!browser) return;
    if (auto doc = browser->Document(); doc && doc->Body()) doc->Body()->setInnerHTML(QStringLiteral("<p>"));
    browser->moveCursor(QTextCursor::Start);
}
