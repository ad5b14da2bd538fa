/*
 * Feeds reply texts to TakeNewsReply and checks what each leaves in three places: the ticker text
 * and rank in NewsReplyState, the caption of a fake window, and the boxes recorded through the
 * window services. The first field, up to the ^, chooses what happens. Replies taken within one
 * test share one state and one window, so later expectations build on the replies before them.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/window_services.h"
#include "shell/news_replies.h"
#include "support/recording_window.h"

namespace {

class FakeWindow : public NewsReplyWindow {
public:
    QString caption = QStringLiteral("Feltmark 1.2.3");
    int drawn = 0;
    QString Caption() const override { return caption; }
    void SetCaption(const QString& c) override { caption = c; }
    void ShowNews() override { ++drawn; }
    QString Venue() const override { return QStringLiteral("Club"); }
};

class NewsRepliesTest : public ::testing::Test {
protected:
    void SetUp() override { SetWindowServices(&boxes); }
    void TearDown() override { SetWindowServices(nullptr); }
    void Take(const QString& text) { TakeNewsReply(text, state, window); }

    RecordingWindow boxes;
    NewsReplyState state;
    FakeWindow window;
};

TEST_F(NewsRepliesTest, NewsFillsTheTickerAndRebuildsTheCaptionAfterItsTitle) {
    // The line break between First and item is dropped, so the two words join, and eight dots
    // close each item before the next one follows.
    Take(QStringLiteral("NEWS^First\r\nitem^x^12"));
    Take(QStringLiteral("NEWS^Second^x^7"));
    EXPECT_EQ(state.news, QStringLiteral("Firstitem........Second........"));
    // The first reply gave 12 players. The caption is built again from its title, so 7 replaces
    // that count instead of being added behind it.
    EXPECT_EQ(window.caption, QStringLiteral("Feltmark 1.2.3 - 7 playing right now. "));
    EXPECT_EQ(window.drawn, 2);

    // The ticker keeps its last 350 characters.
    Take(QStringLiteral("NEWS^") + QString(400, QLatin1Char('a')) + QStringLiteral("^x^7"));
    // 400 letters and eight dots make 408 characters. Keeping the last 350 leaves 342 letters and
    // the dots, and pushes the older items out.
    EXPECT_EQ(state.news, QString(342, QLatin1Char('a')) + QStringLiteral("........"));

    // Once a rank is known every NEWS ends the caption with it.
    Take(QStringLiteral("YOURANK^12^3400"));
    EXPECT_EQ(window.caption, QStringLiteral("Feltmark 1.2.3 - 7 playing right now. ")) << "shown at the next NEWS";
    Take(QStringLiteral("NEWS^Third^x^9"));
    EXPECT_EQ(window.caption, QStringLiteral("Feltmark 1.2.3 - 9 playing right now. You currently rank #12 with 3400 "
                                             "points. Current table:Club"));
}

TEST_F(NewsRepliesTest, ShortRepliesRunTheStepsTheyHaveFieldsFor) {
    Take(QStringLiteral("NEWS^Lone"));
    EXPECT_EQ(state.news, QStringLiteral("Lone........"));
    EXPECT_EQ(window.caption, QStringLiteral("Feltmark 1.2.3")) << "no player count: the caption stays";

    Take(QStringLiteral("YOURANK^3"));
    EXPECT_EQ(state.MyRank, QStringLiteral("3"));
    EXPECT_EQ(state.MyPoints, QString());
    Take(QStringLiteral("NEWS^Again"));
    // MyPoints is empty after the short YOURANK, hence the two spaces before "points".
    EXPECT_EQ(window.caption, QStringLiteral("Feltmark 1.2.3You currently rank #3 with  points. Current table:Club"))
        << "the rank is appended to the caption as it stands";
}

TEST_F(NewsRepliesTest, MessagesOpenABoxEachAndOtherWordsDoNothing) {
    Take(QStringLiteral("MESSAGE^Hello]World"));
    Take(QStringLiteral("MS^Second"));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    // A ] in the message stands for a line break and comes out as CR LF in the box.
    EXPECT_EQ(boxes.boxes[0].prompt, QStringLiteral("Hello\r\nWorld"));
    EXPECT_EQ(boxes.boxes[0].buttons, 0);
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("A message for you"));
    EXPECT_EQ(boxes.boxes[1].prompt, QStringLiteral("Second"));

    // The word must match in case and come first: "news" is ignored, and the leading ^ of the last
    // text makes its first field empty.
    for (const char* other : {"news^x^y^3", "RANK^1^2", "", "^NEWS^x"}) {
        Take(QString::fromLatin1(other));
        EXPECT_EQ(state.news, QString()) << other;
    }
    EXPECT_EQ(window.caption, QStringLiteral("Feltmark 1.2.3"));
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(window.drawn, 0);
}

}  // namespace
