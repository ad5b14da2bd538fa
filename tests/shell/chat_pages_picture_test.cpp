// The chat and help views with their pages from the servers program's web
// service (a process on 127.0.0.1, stopped by its id): a chat line with a
// smiley picture, red typing in the compose box, and styled help lines.
// With FELTMARK_SHOTS set to a folder the window's picture is saved there
// (chat_pages.png), for a person to look at.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "platform/web/web_browser.h"
#include "support/server_process.h"
#include "window_picture_fixture.h"
#include "web_pane.h"

namespace {

using ChatPagesPictureTest = WindowPictureTest;

// Pixels of a pane's picture for which wanted holds.
int Count(QWidget* pane, const std::function<bool(QColor)>& wanted) {
    const QImage image = pane->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += wanted(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}
bool Yellow(QColor c) { return c.red() > 200 && c.green() > 150 && c.blue() < 90; }
bool Red(QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

TEST_F(ChatPagesPictureTest, ASmileyLineRedTypingAndHelpLines) {
    QTemporaryDir data;
    ServerProcess servers;
    const QString web = StartWebService(servers, data.path());
    ASSERT_FALSE(web.isEmpty()) << servers.Output().toStdString();
    Holder holder({}, ProgramDir());
    Hive().SetValue(QStringLiteral("WebServer"), web);
    Start(holder, 2);
    platform::WebBrowser* chat = Pane(holder.chatPanel.chat);
    platform::WebBrowser* compose = Pane(holder.chatPanel.compose);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && !(chat->Document() && compose->Document() && holder.Wbhelp->Document() &&
                                    !chat->Busy() && !compose->Busy() && !holder.Wbhelp->Busy()))
        holder.DoEvents();
    ASSERT_TRUE(chat->Document() && compose->Document() && holder.Wbhelp->Document());

    // A line from the opponent with a smiley.
    platform::HtmlNode& history = chat->Document()->body();
    history.setInnerHTML(history.innerHTML() +
                         QStringLiteral("<span class='headerBar'>Bob</span><br><p>Nice shot "
                                        "<img src=\"/smileys/grin.png\" alt=\"big grin\" title=\"big grin\"></p>"));
    // The compose box taken with the space bar, in red, typed into.
    holder.textbox->setFocus();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 65, 0, 0, QStringLiteral(" "));
    QApplication::sendEvent(holder.textbox, &space);
    ASSERT_EQ(holder.focusWidget(), compose);
    platform::HtmlNode& box = compose->Document()->body();
    compose->Document()->getElementsByTagName(QStringLiteral("p"))[0]->setStyle(QStringLiteral("color"),
                                                                             QStringLiteral("#FF0000"));
    compose->moveCursor(QTextCursor::End);
    for (const QChar c : QStringLiteral("Good luck")) {
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(compose, &press);
    }
    // The emptied box took the load step's colours; its text is red now.
    EXPECT_EQ(box.innerHTML(), QStringLiteral("<P style=\"color: #FF0000; background-color: #FFFFFF\">Good luck</P>"));
    // Help lines in the help page's styles.
    holder.ShowHelp(QStringLiteral("Aim with the mouse, press the left button to swing the cue"),
                    QStringLiteral("nonCritical"));
    holder.ShowHelp(QStringLiteral("Foul - 4 points to Bob"), QStringLiteral("warning"));
    holder.ShowHelp(QStringLiteral("Do you want Bob to play again ?"), QStringLiteral("yesNo"));

    // The smiley arrives through the fetch.
    t.restart();
    while (t.elapsed() < 5000 && Count(chat, Yellow) == 0) holder.DoEvents();
    EXPECT_GT(Count(chat, Yellow), 20);
    EXPECT_GT(Count(compose, Red), 20);
    EXPECT_GT(Count(holder.Wbhelp, Red), 20);
    Save(Frames(holder), "chat_pages.png");
}

}  // namespace
