// The main window's chat panel with its pages from the servers program's
// web service (a process on 127.0.0.1, stopped by its id): the colour strip
// with two language flags, the smiley picker open, a smiley chosen into the
// white active box, the box grey again after a click on the table; and the
// "Privacy" ticks kept for the next start. With FELTMARK_SHOTS set to a
// folder the pictures are saved there for a person to look at.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine/camera_type.h"
#include "foundation/hive.h"
#include "online/chat_windows/chat_panel.h"
#include "platform/web/web_browser.h"
#include "rules/modes.h"
#include "support/event_waits.h"
#include "support/server_process.h"
#include "window_picture_fixture.h"
#include "web_pane.h"

namespace {

using ChatPanelPictureTest = WindowPictureTest;

TEST_F(ChatPanelPictureTest, FlagsPickerAndASmileyInTheActiveBox) {
    QTemporaryDir data;
    ServerProcess servers;
    const QString web = StartWebService(servers, data.path());
    ASSERT_FALSE(web.isEmpty()) << servers.Output().toStdString();
    Holder holder({}, ProgramDir());
    Hive().SetValue(QStringLiteral("WebServer"), web);
    Hive().SetValue(QStringLiteral("MessageLang"), QStringLiteral("en"));
    Start(holder, 2);
    InGameChat& panel = *holder.inGameChat;
    platform::WebBrowser* compose = Pane(holder.chatPanel.compose);
    platform::WebBrowser* picker = Pane(holder.chatPanel.SmileyBrowser);
    auto ready = [](platform::WebBrowser* b) { return b->Document() && !b->Busy(); };
    ASSERT_TRUE(Until([&] { return ready(Pane(holder.chatPanel.chat)) && ready(compose) && ready(picker); }, 60000))
        << "the chat panel's pages did not load";

    // The room's languages: two flags in the strip.
    ::BuildLanguageFlags(*panel.Piclang, QStringLiteral("gb|en|English,fr|fr|French"), nullptr);
    ASSERT_EQ(panel.Piclang->Piclang.size(), 2u);
    for (QLabel* flag : panel.Piclang->Piclang) EXPECT_TRUE(flag->isVisible());

    // The box taken with the space bar: white, focused.
    holder.textbox->setFocus();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 65, 0, 0, QStringLiteral(" "));
    QApplication::sendEvent(holder.textbox, &space);
    ASSERT_EQ(holder.focusWidget(), compose);
    EXPECT_EQ(compose->Document()->body().style(QStringLiteral("backgroundColor")), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(compose->Document()->body().contentEditable(), QStringLiteral("True"));
    // The Left arrow the emptied box taps arrives first.
    for (int i = 0; i < 5; ++i) holder.DoEvents();
    for (const QChar ch : QStringLiteral("Nice")) {
        QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(compose, &press);
    }

    // The picker open over the history.
    panel.Smileybutton_Click();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(holder.chatPanel.CloseSmileys->isVisible());
    for (int i = 0; i < 20; ++i) holder.DoEvents();
    Save(Frames(holder), "chat_panel_picker.png");

    // A smiley chosen: in the box after the typing, the picker closed.
    const auto anchors = picker->Document()->getElementsByTagName(QStringLiteral("a"));
    ASSERT_GT(anchors.size(), 1u);
    picker->FollowLink(anchors[1]->getAttribute(QStringLiteral("href")));
    EXPECT_EQ(compose->Document()->body().innerHTML(),
              QStringLiteral("<P style=\"color: #2000a0; background-color: #FFFFFF\">Nice<IMG src=\"/smileys/grin.png\" "
                             "alt=\":D\" title=\":D\"></P>"));
    EXPECT_FALSE(picker->isVisible());
    for (int i = 0; i < 20; ++i) holder.DoEvents();
    Save(Frames(holder), "chat_panel_smiley.png");

    // A click on the table: the box grey, the keys back to the game. The
    // smiley's refocus (a short timer giving the box back its caret) is over
    // by then, as a player's click comes well after it.
    ASSERT_TRUE(Until([&] { return !holder.RefocusTimer->isActive(); }, 60000)) << "the box was never refocused";
    HideBoxes();
    Setmode(2, 0, true);  // aiming: the welcome is over
    const QRect overhead = ViewRect(holder, holder.ViewSet()->FindView(CameraTypeOverhead));
    const QPoint at = holder.Area()->mapFrom(&holder, overhead.center());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, holder.Area()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(holder.Area(), &e);
    }
    EXPECT_EQ(compose->Document()->body().style(QStringLiteral("backgroundColor")), QStringLiteral("#a0a0a0"));
    EXPECT_NE(holder.focusWidget(), compose);
    Save(Frames(holder), "chat_panel_grey.png");
    servers.Stop();
}

TEST_F(ChatPanelPictureTest, PrivacyTicksAreReadAtTheNextStart) {
    {
        Holder holder({}, ProgramDir());
        Show(holder);
        EXPECT_FALSE(holder.MenuChecked(QStringLiteral("mnuHideChat")));
        ASSERT_TRUE(holder.Item(QStringLiteral("MnuPrivacy")));
        holder.Item(QStringLiteral("mnuHideChat"))->trigger();
        holder.Item(QStringLiteral("MNUdnd"))->trigger();
        EXPECT_TRUE(holder.MenuChecked(QStringLiteral("mnuHideChat")));
        holder.close();
    }
    Holder again({}, ProgramDir());
    Show(again);
    EXPECT_TRUE(again.MenuChecked(QStringLiteral("mnuHideChat")));
    EXPECT_TRUE(again.MenuChecked(QStringLiteral("MNUdnd")));
    EXPECT_FALSE(again.MenuChecked(QStringLiteral("MnuBlockChat")));
    again.close();
}

}  // namespace
