// The lobby's noticeboard composer on the lobby window under the virtual
// display: what Post sends for each kind of composed text, the language a
// post carries, the colour strip and flags, the browser timer's board,
// composer and typed smileys, the smiley page and picker, and Web Ranks.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include "foundation/hive.h"
#include "online/chat/compose_state.h"
#include "online/lobby/lobby_composer.h"
#include "online/lobby/waiting.h"
#include "online/lobby/lobby_composer.h"
#include "online/room/noticeboard_composer.h"
#include "platform/system/translator.h"
#include "platform/web/web_browser.h"
#include "lobby_fixture.h"

namespace {

using platform::WebBrowser;

class WritingTranslator : public platform::Translator {
public:
    QString Translate(const QString& text, const QString& from, const QString& to) override {
        return QStringLiteral("[") + from + QStringLiteral(">") + to + QStringLiteral("] ") + text;
    }
};

class NoticeboardComposerTest : public LobbyFixture {
protected:
    NoticeboardComposerTest() {
        InstallLobbyControls(nullptr);
        for (const char* flag : {"gb", "fr", "il"}) {
            QFile f(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/flags/") + QLatin1String(flag) + QStringLiteral(".gif"));
            if (f.open(QIODevice::ReadOnly))
                folders.WriteProgramFile(QStringLiteral("flags/") + QLatin1String(flag) + QStringLiteral(".gif"), f.readAll());
        }
        w = std::make_unique<waiting>(Lobby());
        w->MyMessage->Navigate(QStringLiteral("about:blank"));
        Compose() = ComposeState();
    }
    ~NoticeboardComposerTest() override {
        w.reset();
        platform::RemoveTranslator();
        platform::SetTranslatorInstaller({});
    }
    // Types html into the composer as its body, and lets the browser timer find it.
    void Type(const QString& html) {
        w->MyMessage->Document()->body().setInnerHTML(html);
        BrowserTimer_Timer();
    }
    QString Composer() const { return w->MyMessage->Document()->body().innerHTML(); }
    QStringList Boxes() const {
        QStringList out;
        for (const auto& b : window.boxes) out << b.title + QStringLiteral(": ") + b.prompt;
        return out;
    }

    std::unique_ptr<waiting> w;
};

TEST_F(NoticeboardComposerTest, PostSendsWhatWasWrittenOrSaysWhyNot) {
    const QString blank = QStringLiteral("Messages: ") + kPostBlank;
    const QString barred = QStringLiteral("Messages: ") + kPostBarred;
    struct Case {
        const char* what;
        QString typed;
        bool gagged;
        QString sent;  // "" nothing
        QString box;   // "" none
    } cases[] = {
        {"an empty composer", QString(), false, QString(), QString()},
        {"paragraph marks and line breaks", QStringLiteral("<P></P>\r\n<P></P>"), false, QString(), QString()},
        {"only blanks", QStringLiteral("&nbsp;&nbsp;"), false, QString(), blank},
        {"a paragraph of text", QStringLiteral("<P>hello</P>"), false, QStringLiteral("POSTMESSAGE^<P>hello</P>^xx]"), QString()},
        {"the room's separators typed", QStringLiteral("a^b]c"), false, QStringLiteral("POSTMESSAGE^a~b|c^xx]"), QString()},
        {"a smiley and words",
         QStringLiteral("<P style=\"color: #FF0000\">big grin <IMG src=\"/smileys/grin.gif\" alt=\":D\"></P>"), false,
         QStringLiteral("POSTMESSAGE^<P style=\"color: #FF0000\">big grin <IMG src=\"/smileys/grin.gif\" alt=\":D\"></P>^xx]"),
         QString()},
        {"posting barred by the room", QStringLiteral("<P>hello</P>"), true, QString(), barred},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.boxes.clear();
        w->BtnPost->setEnabled(!c.gagged);
        Lobby().PostLang = QStringLiteral("xx");
        Type(c.typed);
        BtnPost_Click();
        EXPECT_EQ(Lines(Queued()), c.sent.toStdString());
        EXPECT_EQ(Boxes().join(QLatin1Char('\n')), c.box);
        // Sent in the post's language; emptied in every case, and the language back to the setting's.
        EXPECT_EQ(Composer(), QString());
        EXPECT_EQ(Lobby().PostLang, QStringLiteral("en"));
    }
    // The room's GAG disables the button: the box, and the composer still emptied.
    w->BtnPost->setEnabled(true);
    Read(QStringLiteral("GRANT^GAG"));
    EXPECT_FALSE(w->BtnPost->isEnabled());
    Type(QStringLiteral("<P>hello</P>"));
    BtnPost_Click();
    EXPECT_TRUE(Queued().isEmpty());
    EXPECT_EQ(Composer(), QString());
}

TEST_F(NoticeboardComposerTest, APostCarriesTheLanguageItIsWrittenIn) {
    // The first post after entering carries the setting.
    Hive().SetValue(QStringLiteral("MessageLang"), QStringLiteral("de"));
    LoadLobbyWindow();
    w = std::make_unique<waiting>(Lobby());
    w->MyMessage->Navigate(QStringLiteral("about:blank"));
    w->Composer->BuildFlags(QStringLiteral("gb|en|English,fr|fr|French,il|he|Hebrew"));
    ASSERT_EQ(w->Composer->Piclang->Piclang.size(), 3u);
    Type(QStringLiteral("<P>hallo</P>"));
    BtnPost_Click();
    EXPECT_EQ(Lines(Queued()), "POSTMESSAGE^<P>hallo</P>^de]");

    // No translator: the flag changes neither the text nor the language.
    Type(QStringLiteral("<P>bonjour</P>"));
    LobbyFlagMouseDown(w->Composer->box, 1, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(Composer(), QStringLiteral("<P>bonjour</P>"));
    EXPECT_EQ(Lobby().PostLang, QStringLiteral("de"));

    // Translated by the "fr" flag: that post goes as "fr", the next as the setting again.
    platform::SetTranslatorInstaller([](const QString&) { return std::make_unique<WritingTranslator>(); });
    ASSERT_TRUE(platform::InstallTranslator(QStringLiteral("test")));
    LobbyFlagMouseDown(w->Composer->box, 1, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(Composer(), QStringLiteral("[de&gt;fr] <P>bonjour</P>"));
    BtnPost_Click();
    EXPECT_EQ(Lines(Queued()), "POSTMESSAGE^[de&gt;fr| <P>bonjour</P>^fr]");
    Type(QStringLiteral("<P>encore</P>"));
    BtnPost_Click();
    EXPECT_EQ(Lines(Queued()), "POSTMESSAGE^<P>encore</P>^de]");

    // A right press on "he": the setting and the frame, right to left, nothing translated.
    Type(QStringLiteral("<P>shalom</P>"));
    LobbyFlagMouseDown(w->Composer->box, 2, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(Hive().GetValue(QStringLiteral("MessageLang"), QString()), QStringLiteral("he"));
    EXPECT_EQ(w->MyMessage->Document()->body().style(QStringLiteral("direction")), QStringLiteral("rtl"));
    EXPECT_EQ(Composer(), QStringLiteral("<P>shalom</P>"));
    const QRect flag = w->Composer->Piclang->Piclang[2]->geometry();
    EXPECT_EQ(w->Composer->LangCursor->geometry(), flag.adjusted(-1, -1, 1, 1));
}

TEST_F(NoticeboardComposerTest, TheColourStripAndInvert) {
    Type(QStringLiteral("<P>hello</P>"));
    const std::pair<int, const char*> buttons[] = {{PicRed, "#FF0000"}, {PicGreen, "#009010"}, {PicBrown, "#bb8010"},
                                                   {PicBlue, "#0000ff"}, {PicPink, "#FF5070"}, {PicBlack, "#000000"}};
    for (const auto& [i, colour] : buttons) {
        QLabel* b = w->Composer->colours.colours[static_cast<size_t>(i)];
        ColourButtonClick(w->Composer->box, w->Composer->colours, b);
        EXPECT_EQ(Compose().ComposeTextColour, QString::fromLatin1(colour)) << b->objectName().toStdString();
    }
    EXPECT_EQ(w->Composer->colours.colours[PicRed]->toolTip(), QStringLiteral("Red"));
    // After black, Invert gives white on black and back.
    EXPECT_TRUE(w->Invert->isHidden());
    ColourButtonClick(w->Composer->box, w->Composer->colours, w->Invert);
    EXPECT_EQ(Compose().ComposeTextColour + QLatin1Char(' ') + Compose().ComposeBackColour, QStringLiteral("#FFFFFF #000000"));
    ColourButtonClick(w->Composer->box, w->Composer->colours, w->Invert);
    EXPECT_EQ(Compose().ComposeTextColour + QLatin1Char(' ') + Compose().ComposeBackColour, QStringLiteral("#000000 #FFFFFF"));
}

TEST_F(NoticeboardComposerTest, TheBrowserTimerKeepsTheBoardAtItsEndAndTurnsTypedCodesIntoSmileys) {
    Compose().AddSmiley({QStringLiteral(":D"), QStringLiteral("/smileys/grin.gif"), QStringLiteral("big grin")});
    Compose().AddSmiley({QStringLiteral(":)"), QStringLiteral("/smileys/smile.gif"), QStringLiteral("smile")});
    w->show();
    QString lines;
    for (int i = 0; i < 200; ++i) lines += QStringLiteral("<p>line %1</p>").arg(i);
    w->NoticeBoard->Document()->body().setInnerHTML(lines);
    BrowserTimer_Timer();
    EXPECT_EQ(Lobby().BoardDocument, w->NoticeBoard->Document());
    const int end = w->NoticeBoard->Document()->BodyScrollTop();
    EXPECT_GT(end, 0);
    // Ticked: the player may scroll back, and the timer leaves the board alone.
    w->SuspendScrollBox->setChecked(true);
    w->NoticeBoard->Document()->SetBodyScrollTop(0);
    BrowserTimer_Timer();
    EXPECT_EQ(w->NoticeBoard->Document()->BodyScrollTop(), 0);
    w->SuspendScrollBox->setChecked(false);
    BrowserTimer_Timer();
    EXPECT_EQ(w->NoticeBoard->Document()->BodyScrollTop(), end);

    // The composer becomes editable; a code at its end waits for a blank.
    w->MyMessage->Document()->body().setInnerHTML(QStringLiteral("<P>hi :D</P>"));
    BrowserTimer_Timer();
    EXPECT_EQ(Lobby().ComposeDocument, w->MyMessage->Document());
    EXPECT_EQ(w->MyMessage->Document()->body().contentEditable(), QStringLiteral("true"));
    EXPECT_EQ(Composer(), QStringLiteral("<P>hi :D</P>"));
    // Two codes typed before a tick: one a tick, in the table's order; the
    // code is taken out wherever it stands.
    w->MyMessage->Document()->body().setInnerHTML(QStringLiteral("<P>:) hi :D and :D </P>"));
    BrowserTimer_Timer();
    EXPECT_FALSE(Composer().contains(QStringLiteral(":D")));
    EXPECT_TRUE(Composer().contains(QStringLiteral(":)")));
    EXPECT_TRUE(Composer().contains(QStringLiteral("grin.gif")));
    BrowserTimer_Timer();
    EXPECT_FALSE(Composer().contains(QStringLiteral(":)")));
    EXPECT_TRUE(Composer().contains(QStringLiteral("smile.gif")));
}

TEST_F(NoticeboardComposerTest, TheSmileyPageFillsTheTableAndThePickerComesAndGoes) {
    w->show();
    w->resize(900, 700);
    const QString page = QStringLiteral(
        "<html><body><a href=\"smiley!grin.gif!:D\"><img src=\"/smileys/grin.gif\" alt=\"big grin :D\"></a>"
        "<a href=\"smiley!x.gif!x\"><img src=\"/smileys/x.gif\" alt=\"nospace\"></a>"
        "<a href=\"plain\">no picture</a>"
        "<a href=\"smiley!wink.gif!;)\"><img src=\"/smileys/wink.gif\" alt=\"a sly wink ;)\"></a></body></html>");
    folders.WriteProgramFile(QStringLiteral("smileys.htm"), page.toUtf8());
    w->SmileyBrowser->show();
    w->SmileyBrowser->Navigate(QUrl::fromLocalFile(folders.programFolder + QStringLiteral("smileys.htm")).toString());
    ASSERT_TRUE(Until([&] { return Compose().SmileyCount == 2; }, kMustComeMs));
    const ComposeState& c = Compose();
    EXPECT_EQ(c.Smileys[1].Code + QLatin1Char('|') + c.Smileys[1].Caption + QLatin1Char('|') + c.Smileys[1].ImageSrc,
              QStringLiteral(":D|big grin|/smileys/grin.gif"));
    EXPECT_EQ(c.Smileys[2].Code + QLatin1Char('|') + c.Smileys[2].Caption, QStringLiteral(";)|a sly wink"));
    // Placed at the board's bottom, hidden.
    EXPECT_TRUE(w->SmileyBrowser->isHidden());
    EXPECT_EQ(w->SmileyBrowser->y() + w->SmileyBrowser->height(), w->NoticeBoard->y() + w->NoticeBoard->height());

    // Shown: the board moves up, the close button sits in the picker's top right corner.
    const int boardTop = w->NoticeBoard->y();
    const int shift = w->SmileyBrowser->height() + 5;
    LobbyComposer& lc = *w->Composer;
    lc.Smileybutton_Click();
    EXPECT_FALSE(w->SmileyBrowser->isHidden());
    EXPECT_FALSE(lc.PbCloseSmileys->isHidden());
    EXPECT_EQ(w->NoticeBoard->y(), boardTop - shift);
    EXPECT_EQ(lc.PbCloseSmileys->pos(), QPoint(w->SmileyBrowser->x() + w->SmileyBrowser->width() -
                                                    lc.PbCloseSmileys->width() - 18,
                                                w->SmileyBrowser->y()));
    // The button again, then the close button: hidden and back down each time.
    lc.Smileybutton_Click();
    EXPECT_TRUE(w->SmileyBrowser->isHidden());
    EXPECT_EQ(w->NoticeBoard->y(), boardTop);
    lc.Smileybutton_Click();
    lc.PbCloseSmileys_Click();
    EXPECT_TRUE(w->SmileyBrowser->isHidden() && lc.PbCloseSmileys->isHidden());
    EXPECT_EQ(w->NoticeBoard->y(), boardTop);

    // A smiley chosen: inserted with its code, the picker closed, the board
    // back, the caret after it once the refocus timer has run.
    Type(QStringLiteral("<P>hello</P>"));
    lc.Smileybutton_Click();
    EXPECT_TRUE(lc.SmileyBrowser_BeforeNavigate2(QStringLiteral("http://h/smiley!grin.gif!:D")));
    EXPECT_TRUE(Composer().contains(QStringLiteral("alt=\":D\"")));
    EXPECT_TRUE(w->SmileyBrowser->isHidden());
    EXPECT_EQ(w->NoticeBoard->y(), boardTop);
    EXPECT_TRUE(lc.RefocusTimer->isActive());
    ASSERT_TRUE(Until([&] { return !lc.RefocusTimer->isActive(); }, kMustComeMs));
    EXPECT_FALSE(lc.box.CaretToEnd);
    // An address without "!" loads in the picker.
    EXPECT_FALSE(lc.SmileyBrowser_BeforeNavigate2(QStringLiteral("http://h/smileys.htm")));
}

TEST_F(NoticeboardComposerTest, WebRanksOpensTheLeagueLeaders) {
    Hive().SetValue(QStringLiteral("WebServer"), QStringLiteral("http://127.0.0.1:9999/"));
    const double before = platform::TheClock().MonotonicSeconds();
    BtnBuynow_Click();
    EXPECT_GE(platform::TheClock().MonotonicSeconds() - before, 0.2);
    EXPECT_EQ(Lines(roomWindow.calls), "OpenWebAddress http://127.0.0.1:9999/support/leagueleaders.aspx");
}

}  // namespace
