#pragma once
// Where the page browser shows its page's first link, for tests that click
// it as a player does: the middle of the link's text in the browser's
// viewport, nullopt while the page shows no link.
#include <QPoint>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>

#include "platform/web/web_browser.h"

inline std::optional<QPoint> FirstLinkInView(platform::WebBrowser& browser) {
    for (QTextBlock b = browser.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().anchorHref().startsWith(QLatin1String("link:"))) continue;
            QTextCursor c(browser.document());
            c.setPosition(f.position() + f.length() / 2);
            return browser.cursorRect(c).center();
        }
    return std::nullopt;
}
