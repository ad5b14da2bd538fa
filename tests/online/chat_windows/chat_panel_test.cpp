// The in-game chat panel on bare controls: its pages from the servers
// program's web service (a process started and stopped by its id), the
// history's link rule, the picker, the strip and the menu items.
#include "online/chat_windows/chat_panel.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "context/game_context.h"
#include "foundation/hive.h"
#include "foundation/window_services.h"
#include "online/chat/compose_state.h"
#include "online/link/link_state.h"
#include "platform/web/web_browser.h"
#include "support/event_waits.h"
#include "support/server_process.h"
#include "support/test_folders.h"
#include "support/test_pages.h"
#include "support/recording_window.h"

namespace {

using platform::WebBrowser;

// These tests drive the in-game chat panel on plain widgets, with the link opener and the gallery
// request replaced by a recorder that only notes the calls. The fixture fills a set of controls,
// builds the panel over them and collects navigation errors from its three browsers. One test
// loads real pages from a started web service and follows links through them. The others press the
// colour strip and picker buttons, or trigger menu items, then read the results back from the
// shared compose, settings and link state.
class RecordingChatWindow : public ChatPanelWindow {
public:
    void OpenWebAddress(const QString& url) override { opened << url; }
    void StartGalleryIdRequest() override { ++galleryRequests; }
    QStringList opened;
    int galleryRequests = 0;
};

class ChatPanelTest : public ::testing::Test {
protected:
    // The panel is built last, once the controls it receives are filled in and the window services
    // are set. The object names are given after the error handlers are connected, which is
    // harmless because a handler reads the name only when an error arrives.
    ChatPanelTest() {
        SetWindowServices(&window);
        frame.resize(400, 300);
        c.ChatFrame = &frame;
        c.chat = new WebBrowser(&frame);
        c.compose = new WebBrowser(&frame);
        c.SmileyBrowser = new WebBrowser(&frame);
        c.ColourFrame = new QWidget(&frame);
        c.CloseSmileys = new QLabel(&frame);
        c.Smileybutton = new QLabel(&frame);
        c.lblChars = new QLabel(&frame);
        c.RefocusTimer = &refocus;
        for (WebBrowser* b : {c.chat, c.compose, c.SmileyBrowser}) {
            b->SetTimeoutMs(3000);
            QObject::connect(b, &WebBrowser::NavigateError,
                             [this, b](const QString& url, const QString&, int status, bool&) {
                                 errors << b->objectName() + QStringLiteral(" %1 ").arg(status) + url;
                             });
        }
        c.chat->setObjectName(QStringLiteral("chat"));
        c.compose->setObjectName(QStringLiteral("compose"));
        c.SmileyBrowser->setObjectName(QStringLiteral("SmileyBrowser"));
        panel = std::make_unique<InGameChat>(c, recorder);
        c.SmileyBrowser->hide();
        c.CloseSmileys->hide();
    }
    // The panel goes first, while the window services are still set. The global pointer is then
    // cleared because it points at a member that is about to be destroyed.
    ~ChatPanelTest() override {
        panel.reset();
        SetWindowServices(nullptr);
    }

    // Sends only a press, with no release, so whatever the tests see happens on mouse down.
    // sendEvent delivers at once, so callers can check the result on the next line.
    static void Click(QWidget* w) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    }
    // Waits until a browser has a page and is not busy.
    static bool Loaded(WebBrowser* b) {
        // Gives false when the time runs out, so callers assert on it before they touch the
        // document.
        return Until([b] { return b->Document() && !b->Busy(); }, kMustComeMs);
    }

    GameContext ctx;
    TestFolders folders;
    RecordingWindow window;
    QWidget frame;
    QTimer refocus;
    InGameChatControls c;
    RecordingChatWindow recorder;
    std::unique_ptr<InGameChat> panel;
    QStringList errors;
};

TEST_F(ChatPanelTest, ItsPagesComeFromTheServersProgramAndItsLinksStayInside) {
    // Declared before the process, so the folder is removed only after the process object is gone.
    QTemporaryDir data;
    ServerProcess servers;
    // An empty address means the service did not come up; the assertion then prints the process's
    // own output. File names are appended directly to the address.
    const QString web = StartWebService(servers, data.path());
    ASSERT_FALSE(web.isEmpty()) << servers.Output().toStdString();
    panel->BlankChatPage = web + QStringLiteral("blankchat.htm");
    c.chat->Navigate(panel->BlankChatPage);
    ASSERT_TRUE(Loaded(c.chat));
    c.compose->Navigate(web + QStringLiteral("compose.htm"));
    ASSERT_TRUE(Loaded(c.compose));
    c.SmileyBrowser->Navigate(web + QStringLiteral("smileys.htm"));
    ASSERT_TRUE(Loaded(c.SmileyBrowser));
    // One check covers all three loads, since each error entry starts with the name of its
    // browser.
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(c.chat->LocationURL(), panel->BlankChatPage);
    EXPECT_EQ(c.compose->Document()->body().innerHTML(), QStringLiteral("<P>Type a message</P>"));

    // The history's links.
    bool cancelled = false;
    // Slots run in the order they were connected, so this one, added after the panel was built,
    // reads the value that earlier handlers left in Cancel.
    QObject::connect(c.chat, &WebBrowser::BeforeNavigate2,
                     [&](const QString&, int, const QString&, const QByteArray&, const QString&, bool& Cancel) {
                         cancelled = Cancel;
                     });
    struct Link {
        QString url;
        // True when the history itself may navigate, that is, when Cancel stays false. The match
        // with the blank page is exact: the same address with "#x" added is refused.
        bool loads;
    } links[] = {
        {panel->BlankChatPage, true},
        {QStringLiteral("about:blank"), true},
        {QStringLiteral("http:///"), true},
        {QStringLiteral("http://example.org/page?a=1"), false},
        {QStringLiteral("HTTPS://example.org/"), false},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("javascript:alert(1)"), false},
        {web + QStringLiteral("blankchat.htm#x"), false},
    };
    for (const Link& l : links) {
        SCOPED_TRACE(l.url.toStdString());
        cancelled = false;
        c.chat->FollowLink(l.url);
        EXPECT_EQ(cancelled, !l.loads);
        // Ends any load the link began, so that the next row does not start in the middle of one.
        c.chat->Stop();
    }
    // A refused link is not always passed on: the file and javascript rows are cancelled but
    // missing here, while the three web addresses arrive in order with their spelling unchanged.
    EXPECT_EQ(recorder.opened, (QStringList{QStringLiteral("http://example.org/page?a=1"),
                                             QStringLiteral("HTTPS://example.org/"),
                                             web + QStringLiteral("blankchat.htm#x")}));

    // A smiley chosen in the server's picker goes into the box at its caret.
    c.compose->Document()->body().setContentEditable(QStringLiteral("True"));
    // The caret position decides where the picture lands: at the end, it goes inside the
    // paragraph, right after "message".
    c.compose->moveCursor(QTextCursor::End);
    const auto anchors = c.SmileyBrowser->Document()->getElementsByTagName(QStringLiteral("a"));
    ASSERT_FALSE(anchors.empty());
    panel->Smileybutton_Click();
    // The frame is never shown in this test, so isVisible would be false whatever the panel did.
    // isVisibleTo tells whether the picker would show along with the frame.
    EXPECT_TRUE(c.SmileyBrowser->isVisibleTo(&frame));
    c.SmileyBrowser->FollowLink(anchors[0]->getAttribute(QStringLiteral("href")));
    EXPECT_EQ(c.compose->Document()->body().innerHTML(),
              QStringLiteral("<P>Type a message<IMG src=\"/smileys/smile.png\" alt=\":)\" title=\":)\"></P>"));
    // The pick is handled without leaving the page, so the picker still holds its list for the
    // next use.
    EXPECT_EQ(c.SmileyBrowser->LocationURL(), web + QStringLiteral("smileys.htm"));
    EXPECT_FALSE(c.SmileyBrowser->isVisibleTo(&frame));
    EXPECT_FALSE(c.CloseSmileys->isVisibleTo(&frame));
    EXPECT_TRUE(panel->box.CaretToEnd);
    EXPECT_TRUE(refocus.isActive());
    EXPECT_EQ(refocus.interval(), 50);
    // The timer stops itself after its 50 ms tick, and the same tick clears CaretToEnd, so the
    // flag is checked only after this wait.
    EXPECT_TRUE(Until([&] { return !refocus.isActive(); }, kMustComeMs));
    EXPECT_FALSE(panel->box.CaretToEnd);
    servers.Stop();
}

TEST_F(ChatPanelTest, TheStripColoursTheBoxAndTheButtonsShowThePicker) {
    const char* const tips[] = {"Red", "Green", "Brown", "Blue", "Pink", "Black"};
    // The tips follow the button order, and the list must hold at least kComposeColours entries.
    for (int i = 0; i < kComposeColours; ++i) EXPECT_EQ(panel->colourButtons[static_cast<size_t>(i)]->toolTip(), QLatin1String(tips[i]));
    EXPECT_EQ(panel->Invert->toolTip(),
              QStringLiteral("Sets the background colour - to the current text colour, and the text to white"));
    // The fixture made this button a child of the frame, so building the panel has moved it into
    // the strip.
    EXPECT_EQ(c.Smileybutton->parentWidget(), c.ColourFrame);
    EXPECT_EQ(c.CloseSmileys->toolTip(), QStringLiteral("Remove this panel from this layout"));

    // The frame has to be on screen here because the checks below use isVisible.
    frame.show();
    Click(c.Smileybutton);
    EXPECT_TRUE(c.SmileyBrowser->isVisible());
    EXPECT_TRUE(c.CloseSmileys->isVisible());
    // Qt keeps sibling widgets in stacking order, so the last child is the topmost one.
    EXPECT_EQ(frame.children().last(), c.CloseSmileys);  // in front
    Click(c.CloseSmileys);
    EXPECT_FALSE(c.SmileyBrowser->isVisible());
    EXPECT_FALSE(c.CloseSmileys->isVisible());

    // Pink on the main window is its own; Invert then gives white on it.
    ShowTestPage(*c.compose, QStringLiteral("<body contenteditable=\"True\"><p>hi</p></body>"));
    Click(panel->colourButtons[PicPink]);
    EXPECT_EQ(Compose().ComposeTextColour, QStringLiteral("#FF8080"));
    EXPECT_EQ(Compose().ComposeBackColour, QStringLiteral("#FFFFFF"));
    // Invert moves the text colour to the background and makes the text white: #FF8080 on #FFFFFF
    // becomes #FFFFFF on #FF8080.
    Click(panel->Invert);
    EXPECT_EQ(Compose().ComposeTextColour, QStringLiteral("#FFFFFF"));
    EXPECT_EQ(Compose().ComposeBackColour, QStringLiteral("#FF8080"));
    EXPECT_EQ(c.compose->Document()->body().innerHTML(),
              QStringLiteral("<P style=\"color: #FFFFFF; background-color: #FF8080\">hi</P>"));
}

TEST_F(ChatPanelTest, PrivacyItemsAreStoredAndSupportAsksForAGalleryId) {
    QMenu internet, help;
    QAction* before = help.addAction(QStringLiteral("Test Win Reporting"));
    panel->AddMenus(&internet, &help, before);
    ASSERT_TRUE(panel->MnuPrivacy);
    EXPECT_EQ(panel->MnuPrivacy->text(), QStringLiteral("Privacy"));
    const QList<QAction*> items = panel->MnuPrivacy->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Hide what spectators say (from me)"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Hide what I say (from spectators)"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("Do Not Disturb (Block private messages whilst playing)"));
    // The support item sits directly above the action passed in as the anchor.
    EXPECT_EQ(help.actions().indexOf(panel->mnuemail), help.actions().indexOf(before) - 1);
    EXPECT_EQ(panel->mnuemail->text(), QStringLiteral("Send last shot to support"));

    struct Click {
        QAction* item;
        const char* setting;
        // The rows depend on their order: the first item is triggered twice, so it stores "True"
        // and then "False".
        const char* stored;
    } clicks[] = {{panel->mnuHideChat, "hideChat", "True"},
                  {panel->mnuHideChat, "hideChat", "False"},
                  {panel->MnuBlockChat, "blockChat", "True"},
                  {panel->MNUdnd, "DND", "True"}};
    for (const Click& k : clicks) {
        SCOPED_TRACE(k.setting);
        k.item->trigger();
        EXPECT_EQ(k.item->isChecked(), QLatin1String(k.stored) == QLatin1String("True"));
        // The setting is read straight after the trigger, so each item must store its state at
        // once, as the text "True" or "False".
        EXPECT_EQ(Hive().GetValue(QString::fromLatin1(k.setting), QString()), QLatin1String(k.stored));
    }

    panel->mnuemail->trigger();
    EXPECT_TRUE(Link().ProblemReport);
    EXPECT_EQ(recorder.galleryRequests, 1);
}

}  // namespace
