// The window's keys on their way: each reaches the keyboard commands first
// and then still the control it went to; an auto-repeated release does not
// let go of a held camera key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "engine/cls_d3d_engine.h"
#include "foundation/hive.h"
#include "rules/shot_control_state.h"
#include "platform/gfx/drawing_area.h"
#include "platform/web/web_browser.h"
#include "shell/holder.h"
#include "shell/main_loop.h"
#include "shell/quitting.h"
#include "holder_fixture.h"

namespace {

// X11 key codes of the keys used.
constexpr quint32 kSpace = 65, kEnter = 36, kKeyA = 38, kKeyB = 56, kKeyW = 25;

void Key(QWidget* w, QEvent::Type type, int key, quint32 native, const QString& text = {}, bool repeat = false) {
    QKeyEvent e(type, key, Qt::NoModifier, native, 0, 0, text, repeat);
    QApplication::sendEvent(w, &e);
}

TEST_F(HolderTest, KeysReachTheCommandsThenTheirControl) {
    Holder holder({}, ProgramDir());
    Show(holder);
    ASSERT_TRUE(MainPass(holder));
    ASSERT_TRUE(Engine);
    auto* compose = qobject_cast<platform::WebBrowser*>(holder.chatPanel.compose);
    auto* chat = qobject_cast<platform::WebBrowser*>(holder.chatPanel.chat);
    ASSERT_TRUE(compose && chat);
    // No web server answers: both panes hold the short error page.
    for (int i = 0; i < 200 && !(compose->Document() && chat->Document()); ++i) holder.DoEvents();
    ASSERT_TRUE(compose->Document() && chat->Document());

    // A held W: the repeats' releases do not clear its bit.
    holder.textbox->setFocus();
    Key(holder.textbox, QEvent::KeyPress, Qt::Key_W, kKeyW, QStringLiteral("w"));
    Key(holder.textbox, QEvent::KeyRelease, Qt::Key_W, kKeyW, QStringLiteral("w"), true);
    Key(holder.textbox, QEvent::KeyPress, Qt::Key_W, kKeyW, QStringLiteral("w"), true);
    EXPECT_EQ(holder.State().moving & 4, 4);
    Key(holder.textbox, QEvent::KeyRelease, Qt::Key_W, kKeyW, QStringLiteral("w"));
    EXPECT_EQ(holder.State().moving & 4, 0);

    // Space takes the chat; what is typed reaches the compose box too.
    Key(holder.textbox, QEvent::KeyPress, Qt::Key_Space, kSpace, QStringLiteral(" "));
    EXPECT_TRUE(ShotControl().ComposeHasFocus);
    EXPECT_EQ(holder.focusWidget(), compose);
    EXPECT_EQ(compose->Document()->Body()->style(QStringLiteral("backgroundColor")), QStringLiteral("#FFFFFF"));
    Key(compose, QEvent::KeyPress, Qt::Key_A, kKeyA, QStringLiteral("a"));
    Key(compose, QEvent::KeyPress, Qt::Key_B, kKeyB, QStringLiteral("b"));
    EXPECT_TRUE(ShotControl().ComposeEdited);
    // The emptied box's paragraph is in the colours the load step remembers.
    const QString line = QStringLiteral("<P style=\"color: #2000a0; background-color: #FFFFFF\">ab</P>");
    EXPECT_EQ(compose->Document()->Body()->innerHTML(), line);

    // Enter says the line; its release empties the box.
    Key(compose, QEvent::KeyPress, Qt::Key_Return, kEnter, QStringLiteral("\r"));
    const QString said = QStringLiteral("<DIV><SPAN class=\"headerBar\">You</SPAN><BR>") + line + QStringLiteral("</DIV>");
    EXPECT_TRUE(chat->Document()->Body()->innerHTML().endsWith(said)) << chat->Document()->Body()->innerHTML().toStdString();
    Key(compose, QEvent::KeyRelease, Qt::Key_Return, kEnter, QStringLiteral("\r"));
    EXPECT_EQ(compose->Document()->Body()->innerHTML(), QString());
    // Lines typed into the emptied box have no paragraph of their own: each
    // is still a line of its own in the chat.
    for (const char* typed : {"a", "b"}) {
        compose->Document()->Body()->setInnerHTML(QString::fromLatin1(typed));
        Key(compose, QEvent::KeyPress, Qt::Key_Return, kEnter, QStringLiteral("\r"));
        Key(compose, QEvent::KeyRelease, Qt::Key_Return, kEnter, QStringLiteral("\r"));
    }
    const QString shown = chat->Document()->Body()->innerHTML().remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    EXPECT_TRUE(shown.endsWith(said + QStringLiteral("<DIV>a</DIV><DIV>b</DIV>"))) << shown.toStdString();

    Exitprogram();
    MainShutdown(holder);
}

// A click into the compose box itself (it lies over the chat view) takes the
// chat as a click on the view does: the blank after the first word is typed
// into the box and does not reach the game's keys, which would empty it.
TEST_F(HolderTest, AClickIntoTheComposeBoxKeepsTheFirstWord) {
    Holder holder({}, ProgramDir());
    Show(holder);
    ASSERT_TRUE(MainPass(holder));
    auto* compose = qobject_cast<platform::WebBrowser*>(holder.chatPanel.compose);
    ASSERT_TRUE(compose);
    for (int i = 0; i < 200 && !compose->Document(); ++i) holder.DoEvents();
    ASSERT_TRUE(compose->Document() && compose->Document()->Body());
    holder.textbox->setFocus();
    ASSERT_FALSE(ShotControl().ComposeHasFocus);

    const QPoint inside(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, inside, compose->viewport()->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, compose->viewport()->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(compose->viewport(), &press);
    QApplication::sendEvent(compose->viewport(), &release);
    EXPECT_TRUE(ShotControl().ComposeHasFocus);
    EXPECT_EQ(holder.focusWidget(), compose);

    struct Typed {
        int key;
        quint32 native;
        const char* text;
    };
    // X11 key codes: a 38, b 56, g 42, o 32, m 58, e 26, d 40.
    const Typed typed[] = {{Qt::Key_G, 42, "G"},   {Qt::Key_O, 32, "o"},     {Qt::Key_O, 32, "o"}, {Qt::Key_D, 40, "d"},
                           {Qt::Key_Space, kSpace, " "}, {Qt::Key_G, 42, "g"}, {Qt::Key_A, kKeyA, "a"},
                           {Qt::Key_M, 58, "m"},   {Qt::Key_E, 26, "e"}};
    for (const Typed& t : typed) {
        QWidget* to = holder.focusWidget();
        Key(to, QEvent::KeyPress, t.key, t.native, QString::fromLatin1(t.text));
        Key(to, QEvent::KeyRelease, t.key, t.native, QString::fromLatin1(t.text));
    }
    EXPECT_TRUE(compose->Document()->Body()->innerHTML().contains(QStringLiteral("Good game")))
        << compose->Document()->Body()->innerHTML().toStdString();

    // A second click into the active box keeps what is typed.
    QApplication::sendEvent(compose->viewport(), &press);
    QApplication::sendEvent(compose->viewport(), &release);
    EXPECT_TRUE(compose->Document()->Body()->innerHTML().contains(QStringLiteral("Good game")));

    Exitprogram();
    MainShutdown(holder);
}

}  // namespace
