// An editable page of the small browser: its body is what was typed, one
// paragraph a line, escaped for HTML; rewriting the body shows it and an
// empty page has an empty body.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "platform/web/web_browser.h"

namespace {

using platform::WebBrowser;

// Keys as the user types them.
void Press(QWidget& w, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&w, &press);
}
void Type(QWidget& w, const QString& text) {
    for (const QChar c : text) Press(w, c.toUpper().unicode(), QString(c));
}

TEST(WebBrowserTest, AnEditablePageHoldsWhatWasTyped) {
    WebBrowser browser;
    browser.SetContentEditable(true);
    browser.LoadPage(QString(), QStringLiteral("<p>"));
    // The empty paragraph it was given is an empty body.
    EXPECT_EQ(browser.Document()->BodyInnerHTML(), QString());

    Type(browser, QStringLiteral("a^b]<c>"));
    EXPECT_EQ(browser.Document()->BodyInnerHTML(), QStringLiteral("<p>a^b]&lt;c&gt;</p>"));
    Press(browser, Qt::Key_Return, QStringLiteral("\r"));
    Type(browser, QStringLiteral("d"));
    EXPECT_EQ(browser.Document()->BodyInnerHTML(), QStringLiteral("<p>a^b]&lt;c&gt;</p><p>d</p>"));

    // A new background keeps the typed text.
    browser.Document()->SetBodyBackgroundColor(QStringLiteral("#FFFFFF"));
    EXPECT_EQ(browser.Document()->BodyInnerHTML(), QStringLiteral("<p>a^b]&lt;c&gt;</p><p>d</p>"));
    EXPECT_EQ(browser.toPlainText(), QStringLiteral("a^b]<c>\nd"));
}

TEST(WebBrowserTest, AReadOnlyPageKeepsItsBodyAsGiven) {
    WebBrowser browser;
    browser.LoadPage(QString(), QStringLiteral("<span class='headerBar'>You</span><br>hi"));
    Type(browser, QStringLiteral("x"));
    EXPECT_EQ(browser.Document()->BodyInnerHTML(), QStringLiteral("<span class='headerBar'>You</span><br>hi"));
}

}  // namespace
