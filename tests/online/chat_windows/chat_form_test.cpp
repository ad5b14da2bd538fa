// The private chat window on a fixed clock: its pages are blank documents
// (no web server), its timers are driven by the test, and what it sends is
// read from the lobby's chat queue.
#include "online/chat_windows/chat_form.h"

#include <QCheckBox>
#include <algorithm>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "context/game_context.h"
#include "foundation/hive.h"
#include "foundation/window_services.h"
#include "online/link/link_state.h"
#include "online/room/lobby_life.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "platform/system/clock.h"
#include "platform/web/web_browser.h"
#include "support/event_waits.h"
#include "support/server_process.h"
#include "support/test_folders.h"
#include "support/recording_window.h"
#include "support/recording_room_window.h"
#include "support/joined_lines.h"

namespace {

constexpr int kEnter = 13;
constexpr int kShift = 1;
constexpr int kKeyA = 65;

// Shared set-up: a signed-in player 42 with a freshly loaded lobby, on a clock that moves only
// when a test advances it. Tests act as the user through Enter and the form's handlers, as the
// partner through RXAck and Say, and read the outcome from Sent, History and Closed.
class ChatFormTest : public ::testing::Test {
protected:
    // The start time 09:05:00 is what the header expectations count from: 61 s later gives
    // 09:06:01. The services, clock and room window are installed before the lobby loads. 42
    // becomes the first field of what the window sends.
    ChatFormTest() : clock(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 0))) {
        SetWindowServices(&services);
        platform::SetClock(&clock);
        InstallRoomWindow(&roomWindow);
        LoadLobbyWindow();
        ctx.link.UserID = 42;
    }
    ~ChatFormTest() override {
        // The window goes first, while the services, clock and room window it may use are still
        // installed. If it has already deleted itself, the QPointer is null and the delete does
        // nothing.
        delete form.data();
        // The installed pointers refer to members of this fixture, so they are cleared here,
        // before those members are destroyed.
        InstallRoomWindow(nullptr);
        platform::SetClock(nullptr);
        SetWindowServices(nullptr);
    }

    // A window for Bob (17), among the open ones, whose history and compose box hold blank pages.
    ChatForm& Open(int32_t target = 17, const QString& myName = QStringLiteral("Ann")) {
        ChatOpening o;
        o.MyName = myName;
        o.Target = target;
        o.TargetName = QStringLiteral("Bob");
        // Replaces the tracked window without deleting the earlier one, so a test that opens
        // several must close or delete each before the next call.
        form = dynamic_cast<ChatForm*>(ChatForms().Make(o));
        for (platform::WebBrowser* b : {form->chat, form->compose, form->SmileyBrowser})
            b->Navigate(QStringLiteral("about:blank"));
        form->show();
        return *form;
    }
    // Empties the queue as it reads it, so each call gives just what was queued since the last
    // one. A call whose result is ignored discards earlier traffic.
    QStringList Sent() { return std::exchange(Room().lobby->chatque, {}); }
    // The history's HTML without the serializer's line breaks.
    std::string History() const {
        return form->chat->Document()->body().innerHTML().remove(QStringLiteral("\r\n")).toStdString();
    }
    // Types html into the box and presses Enter (down and up).
    void Enter(const QString& html) {
        // Replaces whatever the box held. The page must already have a body, since the document is
        // used without a check. Key down sends the line and key up clears the box, so both are
        // needed to act as a real key press.
        form->compose->Document()->body().setInnerHTML(html);
        form->Form_KeyDown(kEnter, 0);
        form->Form_KeyUp(kEnter, 0);
    }
    // The window closed (its deletion done).
    bool Closed() {
        // A window that closes itself is deleted by a posted event, which would otherwise wait for
        // an event loop. Delivering those events now makes the QPointer null at once. After a true
        // result, references from Open dangle and must not be used.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return form.isNull();
    }

    GameContext ctx;
    TestFolders folders;
    RecordingWindow services;
    platform::FixedClock clock;
    RecordingRoomWindow roomWindow;
    QPointer<ChatForm> form;
};

TEST_F(ChatFormTest, AnUnansweredLineGoesSixTimesThenTheWindowClosesSilently) {
    ChatForm& f = Open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Bob"));
    // The interval is only checked; the test calls ResendTimer_Timer itself, so no real seconds
    // pass.
    EXPECT_EQ(f.ResendTimer->interval(), 3000);
    Enter(QStringLiteral("hello"));
    const QString line = QStringLiteral("42^17^1^hello^Ann");
    EXPECT_EQ(Lines(Sent()), line.toStdString());
    EXPECT_TRUE(f.ResendTimer->isActive());
    EXPECT_FALSE(f.PicWait->isHidden());
    QStringList labels{f.WaitLabel->text()};
    // Every 3 s the same line again; an older acknowledgement changes nothing.
    f.RXAck(0);
    // Enter made the first transmission, so these ticks make the second to the fifth. The label is
    // read after each one: the fourth transmission shows "No response" and the fifth returns to
    // the waiting text.
    for (int tick = 2; tick <= 5; ++tick) {
        f.ResendTimer_Timer();
        labels << f.WaitLabel->text();
        EXPECT_EQ(Lines(Sent()), line.toStdString());
    }
    EXPECT_EQ(labels, QStringList({"Please wait . . . .", "Please wait . . . .", "Please wait . . . .", "No response",
                                   "Please wait . . . ."}));
    // Five unanswered transmissions leave the window open; the next tick sends the sixth and
    // closes it.
    EXPECT_FALSE(Closed());
    f.ResendTimer_Timer();
    EXPECT_EQ(Lines(Sent()), line.toStdString());  // the sixth, and no END
    EXPECT_TRUE(Closed());
}

TEST_F(ChatFormTest, TheAcknowledgementStopsTheResendingAndLinesTypedMeanwhileFollowInOrder) {
    ChatForm& f = Open();
    Enter(QStringLiteral("one"));
    Enter(QStringLiteral("two^three"));
    Enter(QStringLiteral("four|]"));
    // Only the first leaves; all three are in the history at once.
    EXPECT_EQ(Lines(Sent()), "42^17^1^one^Ann");
    EXPECT_EQ(History(), "onetwo^threefour|]");
    // A tick repeats the line awaiting its acknowledgement and does not let the queued ones
    // overtake it.
    f.ResendTimer_Timer();
    EXPECT_EQ(Lines(Sent()), "42^17^1^one^Ann");
    f.RXAck(1);
    // A caret separates the fields of a datagram, so one inside the text travels as &#94;. The
    // history above keeps it as typed.
    EXPECT_EQ(Lines(Sent()), "42^17^2^two&#94;three^Ann");
    EXPECT_TRUE(f.ResendTimer->isActive());
    EXPECT_EQ(f.ResendTries, 1);
    // Closing now: the end waits behind the last line.
    f.close();
    EXPECT_TRUE(Sent().isEmpty());
    f.RXAck(2);
    EXPECT_EQ(Lines(Sent()), "42^17^3^four|]^Ann");
    f.RXAck(3);
    EXPECT_TRUE(f.PicWait->isHidden());
    EXPECT_FALSE(f.ResendTimer->isActive());
    // The end takes the next number after the three lines, 4. It has gone out here although the
    // resend timer is stopped and the wait picture hidden.
    EXPECT_EQ(Lines(Sent()), "42^17^4^END^Ann");
    EXPECT_FALSE(Closed());
    f.RXAck(4);
    EXPECT_TRUE(Closed());
}

TEST_F(ChatFormTest, BlanksSendNothingAndTheBoxIsClearedOnKeyUp) {
    ChatForm& f = Open();
    // Tags, spaces and &nbsp; together count as blank. No number is used up, so LastSqn stays 0,
    // and the box is still cleared.
    Enter(QStringLiteral("  <p> &nbsp;</p> "));
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_TRUE(f.PicWait->isHidden());
    EXPECT_EQ(f.LastSqn, 0);
    EXPECT_FALSE(f.compose->Document()->body().innerHTML().contains(QStringLiteral("nbsp")));
    // A picture alone is a line.
    Enter(QStringLiteral("<img src=\"/smileys/smile.png\">"));
    EXPECT_EQ(Sent().size(), 1);
}

TEST_F(ChatFormTest, TheNameIsEscapedAndThePlaceholderEmptied) {
    ChatForm& f = Open(17, QStringLiteral("A^n]"));
    f.compose->Document()->body().setInnerHTML(QStringLiteral("your message here"));
    // The first key finds the placeholder text and empties the box before measuring it, which is
    // why the typing notice below reports 0 characters.
    f.Form_KeyDown(kKeyA, 0);
    EXPECT_EQ(f.compose->Document()->body().innerHTML(), QString());
    Enter(QStringLiteral("x"));
    const QStringList sent = Sent();
    ASSERT_EQ(sent.size(), 2);
    // In the name, "^" turns into "~" and "]" into "|", so "A^n]" leaves as "A~n|". A typing
    // notice has CHARS in the third field, where a line has its number.
    EXPECT_EQ(sent[0], QStringLiteral("42^17^CHARS^0^A~n|"));
    EXPECT_EQ(sent[1], QStringLiteral("42^17^1^x^A~n|"));
}

TEST_F(ChatFormTest, TypingNoticesLeaveMoreThanTwoSecondsApartWithTheHtmlLength) {
    ChatForm& f = Open();
    f.compose->Document()->body().setInnerHTML(QStringLiteral("<b>hi</b>"));
    // The length includes the tags. It is read back from the box because the serializer may write
    // the markup differently from what was set.
    const QString n = QString::number(f.compose->Document()->body().innerHTML().size());
    QStringList sent;
    // Each gap is added to the clock before its key press, giving presses at 0, 1, 2, 2.5, 4.5 and
    // 6.6 s. The press at 4.5 s comes exactly 2 s after the last notice, which is not enough.
    for (double gap : {0.0, 1.0, 1.0, 0.5, 2.0, 2.1}) {
        clock.Advance(gap);
        f.Form_KeyDown(kKeyA, 0);
        sent << QString::number(Sent().size());
    }
    // At 0 s, then not at 1, 2 (not more than 2 s after), at 2.5, at 4.5, at 6.6.
    EXPECT_EQ(sent.join(' '), QStringLiteral("1 0 0 1 0 1"));
    EXPECT_TRUE(f.HasTyped);
    // Shift+Enter is typing, not sending.
    clock.Advance(3);
    // This press comes 3 s after the last notice, so a notice is due. LastSqn staying at 0 shows
    // that no line was sent.
    f.Form_KeyDown(kEnter, kShift);
    EXPECT_EQ(Lines(Sent()), ("42^17^CHARS^" + n + "^Ann").toStdString());
    EXPECT_EQ(f.LastSqn, 0);
}

TEST_F(ChatFormTest, TheHistoryHasHeadersOnlyWhereTheSpeakerChanges) {
    ChatForm& f = Open();
    Enter(QStringLiteral("mine"));
    f.Say(QStringLiteral("<p>his</p>"), 1);
    f.Say(QStringLiteral("<p>his</p>"), 1);  // a resent copy
    // The partner's typing count appears in the label, and his next line sets it back to 0.
    f.SetChars(7, 17);
    EXPECT_EQ(f.lblChars->text(), QStringLiteral("7"));
    f.Say(QStringLiteral("<p>more</p>"), 2);
    EXPECT_EQ(f.lblChars->text(), QStringLiteral("0"));
    clock.Advance(61);
    Enter(QStringLiteral("again"));
    // The first line in the blank history gets no header. Bob's second line follows his first
    // without one, and the copy numbered 1 is dropped.
    EXPECT_EQ(History(), "mine<H1>Bob - 09:05:00</H1><P>his</P><P>more</P><H1>You - 09:06:01</H1>again");
    // The partner's departure shows even when his last line was also 0.
    f.Say(QStringLiteral("<p><br>Bob left the conversation."), 0);
    // Number 0 is exempt from the check for repeats: the same text with the same number shows both
    // times.
    f.Say(QStringLiteral("<p><br>Bob left the conversation."), 0);
    EXPECT_EQ(QString::fromStdString(History()).count(QStringLiteral("left the conversation")), 2);
}

TEST_F(ChatFormTest, ALineBeforeTheHistoryLoadedBecomesItsBodyWithoutHeader) {
    ChatOpening o;
    o.MyName = QStringLiteral("Ann");
    o.Target = 17;
    o.TargetName = QStringLiteral("Bob");
    // Made directly rather than through Open, which would load blank pages. Stopping the load then
    // leaves the history without a document.
    form = new ChatForm(o);
    form->chat->Stop();
    ASSERT_EQ(form->chat->Document(), nullptr);
    form->Say(QStringLiteral("<p>early</p>"), 1);
    // Text that has no document to go into is held here, and moves to the body once the page
    // loads. The field is emptied then, so the line is not shown twice.
    EXPECT_EQ(form->HeldHistory, QStringLiteral("<p>early</p>"));
    form->chat->Navigate(QStringLiteral("about:blank"));
    ASSERT_TRUE(Until([&] { return form->chat->Document() != nullptr; }));
    EXPECT_EQ(History(), "<P>early</P>");
    EXPECT_EQ(form->HeldHistory, QString());
}

TEST_F(ChatFormTest, ClosingSendsOneEndAndWaitsForItsAcknowledgement) {
    struct Case {
        const char* name;
        std::function<void(ChatForm&)> after;  // what follows the first close
        bool closed;
        int ends;
    };
    // Line x is number 1 and is acknowledged, so the END is number 2. The second case acknowledges
    // 3, which must leave the window open. The third must close it without sending another END.
    const std::vector<Case> cases = {
        {"the END's acknowledgement closes it", [](ChatForm& f) { f.RXAck(f.EndSqn); }, true, 1},
        {"another number does not", [](ChatForm& f) { f.RXAck(f.EndSqn + 1); }, false, 1},
        {"a second close closes it at once", [](ChatForm& f) { f.close(); }, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChatForm& f = Open();
        Enter(QStringLiteral("x"));
        f.RXAck(1);
        // Discards line x, so that the END alone is counted below.
        Sent();
        f.close();
        EXPECT_FALSE(Closed());
        c.after(f);
        EXPECT_EQ(Closed(), c.closed);
        const QStringList sent = Sent();
        EXPECT_EQ(sent.size(), c.ends);
        EXPECT_EQ(sent.value(0), QStringLiteral("42^17^2^END^Ann"));
        // Frees the window that the second case leaves open; for the others the pointer is already
        // null.
        delete form.data();
    }
}

TEST_F(ChatFormTest, SomeClosesAreSilentOrImmediate) {
    // The partner ended: nothing is sent.
    Open().SetEndAcked();
    form->close();
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(Sent().isEmpty());
    // The program ends.
    Open();
    // While the program is ending, a close neither sends an END nor waits for an acknowledgement.
    roomWindow.programEnding = true;
    form->close();
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(Sent().isEmpty());
    roomWindow.programEnding = false;
    // A talk with oneself: the END goes and the window closes at once.
    Open(42);
    form->close();
    EXPECT_TRUE(Closed());
    // No line was typed, so the END is number 1. Both id fields are 42, and no acknowledgement is
    // needed.
    EXPECT_EQ(Lines(Sent()), "42^42^1^END^Ann");
}

TEST_F(ChatFormTest, TheBlockButtonBlocksThePartnerUntilTheLobbyLoadsAgain) {
    ChatForm& f = Open();
    f.block_Click();
    // With a caret on both sides, the id 17 stays distinct from one such as 117.
    EXPECT_EQ(Room().lobby->BlockedPC, QStringLiteral("^17^"));
    EXPECT_EQ(f.compose->Document()->body().innerHTML(),
              QStringLiteral("You have temporarily blocked this player from chatting with you."));
    LoadLobbyWindow();
    EXPECT_EQ(Room().lobby->BlockedPC, QString());
}

TEST_F(ChatFormTest, UpkeepKeepsTheBoxEditableAndTheHistoryAtItsEnd) {
    ChatForm& f = Open();
    // Simulates a page that has lost its editable state; one tick of the upkeep timer must restore
    // it. No message box may appear on the way.
    f.compose->Document()->body().setContentEditable(QStringLiteral("false"));
    f.Timer1_Timer();
    EXPECT_EQ(f.compose->Document()->body().contentEditable(), QStringLiteral("true"));
    EXPECT_TRUE(f.Timer1->isActive());
    EXPECT_EQ(f.Timer1->interval(), 1000);
    EXPECT_EQ(services.boxes.size(), 0u);
}

}  // namespace

namespace {

// Two windows of two players in one process: each datagram the windows and
// the transport queue is handed to the transport as the player it is for.
class ChatPairTest : public ChatFormTest {
protected:
    // Lets the transport open a window by itself when a line arrives from a player who has none,
    // which is how Bob's window comes about.
    ChatPairTest() { InstallChatWindows(&ChatForms()); }
    ~ChatPairTest() override {
        // The tracked window is left to the base destructor, which runs after this one; deleting
        // it here as well is not needed.
        for (ChatForm* f : ChatForms().Forms())
            if (f != form.data()) delete f;
        InstallChatWindows(nullptr);
    }
    // Delivers everything queued; lost: how many of the first to drop.
    void Deliver(int lost = 0) {
        // Sent takes the queue as it stands, so whatever is queued during delivery, such as an
        // acknowledgement, waits for the next call. With lost = 1, the first datagram is skipped
        // and the rest are delivered.
        for (const QString& d : Sent()) {
            if (lost-- > 0) continue;
            // The transport acts as the player in UserID, so it is set to the addressee in the
            // second field: 17 for Ann's lines, 42 for Bob's answers. It goes back to 42 after
            // each one, because the test types as Ann.
            ctx.link.UserID = d.section(QLatin1Char('^'), 1, 1).toInt();
            ReceiveChatLine(d);
            ctx.link.UserID = 42;
        }
    }
    ChatForm* Partner() {
        // Bob's window is the one whose target is Ann, 42. Until a line of hers has arrived there
        // is none, and the result is null.
        for (ChatForm* f : ChatForms().Forms())
            if (f->Target() == 42) return f;
        return nullptr;
    }
    static QString Shown(ChatForm* f) {
        // Bob's window was not given a blank page, so its lines may still be held, or already be
        // in the body. Joining the two covers both.
        QString text = f->HeldHistory;
        if (f->chat->Document() && f->chat->Document()->Body()) text += f->chat->Document()->body().innerHTML();
        return text;
    }
};

TEST_F(ChatPairTest, ThreeLinesTypedAtOnceArriveInOrderThoughTheFirstDatagramIsLost) {
    ChatForm& ann = Open();
    Enter(QStringLiteral("first"));
    Enter(QStringLiteral("a^b"));
    Enter(QStringLiteral("third"));
    Deliver(1);
    EXPECT_EQ(Partner(), nullptr);
    ann.ResendTimer_Timer();
    // A line takes two rounds: one brings it to Bob, the next brings his acknowledgement back,
    // which releases the following line. Three lines therefore need six rounds.
    for (int round = 0; round < 6; ++round) Deliver();
    ChatForm* bob = Partner();
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->TargetName(), QStringLiteral("Ann"));
    EXPECT_EQ(Shown(bob).remove(QStringLiteral("\r\n")).toStdString(), "firsta^bthird");
    EXPECT_FALSE(ann.ResendTimer->isActive());
    EXPECT_EQ(ann.LastSqn, 3);
}

}  // namespace

namespace {

TEST_F(ChatFormTest, TheRowOfFlagsEndsBeforeTheBlockBoxAtAnyWidth) {
    ChatOpening o;
    o.MyName = QStringLiteral("Ann");
    o.Target = 17;
    o.TargetName = QStringLiteral("Bob");
    QStringList languages;
    for (const char* code : {"gb", "fr", "de", "es", "it", "nl", "pt", "pl", "ru", "se"}) {
        // The pictures are copied into the test's program folder before the window is made, so
        // that it finds them there.
        QFile flag(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/flags/") + QLatin1String(code) + QStringLiteral(".gif"));
        ASSERT_TRUE(flag.open(QIODevice::ReadOnly)) << code;
        folders.WriteProgramFile(QStringLiteral("flags/") + QLatin1String(code) + QStringLiteral(".gif"), flag.readAll());
        languages << QStringLiteral("%1|%1|%1").arg(QString::fromLatin1(code));
    }
    o.LanguageList = languages.join(QLatin1Char(','));
    form = dynamic_cast<ChatForm*>(ChatForms().Make(o));
    form->show();
    int flagsEnd = 0, flags = 0;
    for (const QLabel* flag : form->Piclang->Piclang)
        if (!flag->isHidden()) {
            flagsEnd = std::max(flagsEnd, flag->geometry().right());
            ++flags;
        }
    // Makes sure that all ten flags are showing; with fewer, the row would be shorter and the
    // position checks would prove little.
    EXPECT_EQ(flags, 10);
    // The narrowest the window goes, and the width it opens at.
    for (const int width : {100, 460}) {
        form->resize(width, 380);
        // Called directly, so the layout is settled before the positions are read. right() is the
        // last pixel inside a widget, so a strict comparison means that two neighbours share none.
        form->Form_Resize();
        EXPECT_LT(flagsEnd, form->block->x()) << width;
        EXPECT_LT(form->block->geometry().right(), form->lblChars->x()) << width;
        EXPECT_LT(form->Smileybutton->geometry().right(), form->SuspendScroll->x()) << width;
        EXPECT_LE(form->SuspendScroll->geometry().right(), form->ColourFrame->width()) << width;
    }
}

TEST_F(ChatFormTest, ANoticeShowsOnceAndALateCopyOfTheLineBeforeItStaysHidden) {
    ChatForm& f = Open();
    const QString notice = QStringLiteral("This player has temporarily blocked you from chatting with them.");
    f.Say(QStringLiteral("<p>L31</p>"), 31);
    f.Say(notice, 1);
    // The notice numbered 1 must not replace 31 as the last line seen; if it did, this copy would
    // look new and show again.
    f.Say(QStringLiteral("<p>L31</p>"), 31);  // a resend whose acknowledgement was lost
    f.Say(notice, 1);
    f.Say(notice, 1);
    f.Say(QStringLiteral("<p>one</p>"), 1);   // a line numbered 1 is no notice
    // The notice shows again because another line came after it, while the two repeats directly
    // above stayed hidden. That makes two in all.
    f.Say(notice, 1);
    const QString shown = QString::fromStdString(History());
    EXPECT_EQ(shown.count(QStringLiteral("L31")), 1);
    EXPECT_EQ(shown.count(notice), 2);
    EXPECT_EQ(shown.count(QStringLiteral("one")), 1);
}

}  // namespace

namespace {

// The window as a player sees it, its pages from the servers program's web
// service (a process stopped by its id). With FELTMARK_SHOTS naming a
// folder its picture is saved there as private_chat.png.
TEST_F(ChatFormTest, TheWindowAsAPlayerSeesIt) {
    ServerProcess servers;
    QTemporaryDir web;
    const QString base = StartWebService(servers, web.path());
    ASSERT_FALSE(base.isEmpty()) << servers.Output().toStdString();
    // Set before the window is made, because here the window loads its own pages instead of the
    // blank ones from Open.
    Hive().SetValue(QStringLiteral("WebServer"), base);
    ChatOpening o;
    o.MyName = QStringLiteral("Ann");
    o.Target = 17;
    o.TargetName = QStringLiteral("Bob");
    o.LanguageList = QStringLiteral("gb|en|English,fr|fr|Fran\u00e7ais");
    form = dynamic_cast<ChatForm*>(ChatForms().Make(o));
    form->resize(460, 380);
    form->show();
    // Saying and typing need the documents, so the test waits up to 8 s for all three pages to
    // have a body and finish loading.
    ASSERT_TRUE(Until([&] {
        for (platform::WebBrowser* b : {form->chat, form->compose, form->SmileyBrowser})
            if (!b->Document() || !b->Document()->Body() || b->Busy()) return false;
        return true;
    }, 8000));
    form->Say(QStringLiteral("<p>Good game! <img src=\"/smileys/grin.png\" alt=\":D\"></p>"), 1);
    clock.Advance(12);
    Enter(QStringLiteral("<p style=\"color:#ee0000\">Thanks, <font color=\"#00bb10\">well played</font></p>"));
    const std::string shown = History();
    // On the served page even the first line gets a header, unlike on a blank one. The 12 s
    // advance gives the second its 09:05:12.
    EXPECT_NE(shown.find("<H1>Bob - 09:05:00</H1>"), std::string::npos) << shown;
    EXPECT_NE(shown.find("<H1>You - 09:05:12</H1>"), std::string::npos) << shown;
    // Nobody acknowledges Ann's line here, so the picture below includes the waiting signs.
    EXPECT_FALSE(form->PicWait->isHidden());
    EXPECT_EQ(form->WaitLabel->text(), QStringLiteral("Please wait . . . ."));
    // The smiley picture has arrived.
    Until([] { return false; }, 1500);
    const QImage picture = form->grab().toImage();
    EXPECT_FALSE(picture.isNull());
    const QString shots = qEnvironmentVariable("FELTMARK_SHOTS");
    if (!shots.isEmpty()) picture.save(QDir(shots).filePath(QStringLiteral("private_chat.png")));
    form->EndAcked = true;
    servers.Stop();
}

}  // namespace
