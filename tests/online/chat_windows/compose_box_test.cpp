// The compose boxes' shared operations on bare panes: colours, the flag row
// and flag presses, typed smileys and picker links, the caret keys.
#include "online/chat_windows/compose_box.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

#include "context/game_context.h"
#include "foundation/window_services.h"
#include "online/chat/compose_state.h"
#include "online/chat/message_translation.h"
#include "platform/system/translator.h"
#include "platform/web/web_browser.h"
#include "support/event_waits.h"
#include "support/test_folders.h"
#include "support/test_pages.h"
#include "support/recording_window.h"

namespace {

using platform::HtmlNode;
using platform::WebBrowser;

// A translator that writes what it was asked.
class TestTranslator : public platform::Translator {
public:
    QString Translate(const QString& text, const QString& from, const QString& to) override {
        return QStringLiteral("[") + from + QStringLiteral(">") + to + QStringLiteral("] ") + text;
    }
};

class ComposeBoxTest : public ::testing::Test {
protected:
    ComposeBoxTest() {
        SetWindowServices(&window);
        for (const char* flag : {"gb", "fr", "ar"}) {
            QFile f(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/flags/") + QLatin1String(flag) + QStringLiteral(".gif"));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            folders.WriteProgramFile(QStringLiteral("flags/") + QLatin1String(flag) + QStringLiteral(".gif"), f.readAll());
        }
    }
    ~ComposeBoxTest() override {
        SetWindowServices(nullptr);
        platform::RemoveTranslator();
        platform::SetTranslatorInstaller({});
    }

    // An editable compose page in a browser of its own, on screen and focused.
    std::unique_ptr<WebBrowser> Pane(const QString& body = QStringLiteral("<p>Type a message</p>")) {
        auto b = std::make_unique<WebBrowser>();
        ShowTestPage(*b, QStringLiteral("<body contenteditable=\"true\">") + body + QStringLiteral("</body>"));
        return b;
    }
    static QString Html(const WebBrowser& b) { return b.Document()->body().innerHTML(); }
    // The style of the box's first paragraph (an emptied box reads "" as a whole).
    static QString FirstStyle(const WebBrowser& b) {
        const auto p = b.Document()->getElementsByTagName(QStringLiteral("p"));
        return p.empty() ? QStringLiteral("no paragraph") : p[0]->getAttribute(QStringLiteral("style"));
    }

    GameContext ctx;
    TestFolders folders;
    RecordingWindow window;
};

// Shows a widget as the active window, so that the keys the boxes type reach it.
bool Activate(QWidget& w) {
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    return Until([&] { return QApplication::activeWindow() == &w; }, kMustComeMs);
}

TEST_F(ComposeBoxTest, ColoursAreSharedByTheThreeBoxes) {
    auto chat = Pane(), lobby = Pane(), main = Pane();
    ComposeBox chatBox{ComposeBoxKind::ChatWindow, chat.get()};
    ComposeBox lobbyBox{ComposeBoxKind::Lobby, lobby.get()};
    ComposeBox mainBox{ComposeBoxKind::MainWindow, main.get()};

    // Before any choice the page's own colours show; Invert gives white on nothing.
    ClearCompose(main.get());
    EXPECT_EQ(Html(*main), QString());
    EXPECT_EQ(FirstStyle(*main), QString());
    InvertClick(mainBox);
    EXPECT_EQ(FirstStyle(*main), QStringLiteral("color: #FFFFFF"));

    // Red in the chat window, Invert in the lobby: white on that red there.
    ComposeColourClick(chatBox, PicRed);
    EXPECT_EQ(Html(*chat), QStringLiteral("<P style=\"color: #ee0000; background-color: #ffffff\">Type a message</P>"));
    InvertClick(lobbyBox);
    EXPECT_EQ(Html(*lobby), QStringLiteral("<P style=\"color: #FFFFFF; background-color: #ee0000\">Type a message</P>"));
    EXPECT_EQ(Compose().ComposeTextColour, QStringLiteral("#FFFFFF"));
    // And back: white text (any case, blanks round it) turns into coloured text on white.
    Compose().ComposeTextColour = QStringLiteral(" #ffffff ");
    InvertClick(lobbyBox);
    EXPECT_EQ(Html(*lobby), QStringLiteral("<P style=\"color: #ee0000; background-color: #FFFFFF\">Type a message</P>"));

    // Each box has its own blue; paragraphs and font elements are coloured, the body is not.
    struct Row {
        ComposeBox* box;
        WebBrowser* pane;
        const char* blue;
    } rows[] = {{&chatBox, chat.get(), "#0000a0"}, {&mainBox, main.get(), "#4040ff"}, {&lobbyBox, lobby.get(), "#0000ff"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.blue);
        r.pane->Document()->body().setInnerHTML(QStringLiteral("<p>a</p><p><font>b</font></p>"));
        ComposeColourClick(*r.box, PicBlue);
        const QString style = QStringLiteral("color: ") + QLatin1String(r.blue) + QStringLiteral("; background-color: #FFFFFF");
        EXPECT_EQ(Html(*r.pane), QStringLiteral("<P style=\"%1\">a</P>\r\n<P style=\"%1\"><FONT style=\"%1\">b</FONT></P>").arg(style));
        EXPECT_EQ(r.pane->Document()->body().getAttribute(QStringLiteral("style")), QString());
    }
    // A box emptied takes the last colours chosen anywhere.
    ClearCompose(chat.get());
    EXPECT_EQ(Html(*chat), QString());
    EXPECT_EQ(FirstStyle(*chat), QStringLiteral("color: #0000ff; background-color: #FFFFFF"));
}

TEST_F(ComposeBoxTest, ABoxWithoutAPageIsLeftAloneButStillTakesTheFocus) {
    WebBrowser bare;
    QLineEdit other;
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    bare.setParent(&host);
    other.setParent(&host);
    layout->addWidget(&bare);
    layout->addWidget(&other);
    ASSERT_TRUE(Activate(host));
    other.setFocus();
    Compose().ComposeTextColour = QStringLiteral("#123456");
    ComposeBox box{ComposeBoxKind::MainWindow, &bare};
    ComposeColourClick(box, PicGreen);
    EXPECT_EQ(Compose().ComposeTextColour, QStringLiteral("#123456"));
    EXPECT_TRUE(Until([&] { return bare.hasFocus(); }, kMustComeMs));
    ClearCompose(&bare);  // no page: only the Left arrow
    QCoreApplication::processEvents();
    layout->removeWidget(&bare);
    layout->removeWidget(&other);
    bare.setParent(nullptr);
    other.setParent(nullptr);
}

TEST_F(ComposeBoxTest, TheFlagRowIsBuiltFromTheLanguageList) {
    QWidget strip;
    auto* first = new QLabel(&strip);
    first->setGeometry(10, 5, 24, 16);
    auto* cursor = new QWidget(&strip);
    LanguageFlags flags(first);
    strip.show();

    Hive().SetValue(QStringLiteral("MessageLang"), QStringLiteral("fr"));
    BuildLanguageFlags(flags, QStringLiteral("gb|en|English,fr|fr|French"), cursor);
    ASSERT_EQ(flags.Piclang.size(), 2u);
    EXPECT_EQ(flags.Piclang[1]->x() - flags.Piclang[0]->x(), 24 + 3);
    EXPECT_EQ(flags.Piclang[1]->y(), 5);
    EXPECT_EQ(LanguageFlags::Tag(flags.Piclang[0]), QStringLiteral("en"));
    EXPECT_EQ(LanguageFlags::Tag(flags.Piclang[1]), QStringLiteral("fr"));
    EXPECT_EQ(flags.Piclang[0]->toolTip(), QStringLiteral("Translate your message into English"));
    EXPECT_EQ(flags.Piclang[1]->toolTip(), QStringLiteral("Translate your message into French"));
    EXPECT_FALSE(flags.Piclang[1]->pixmap().isNull());
    EXPECT_TRUE(flags.Piclang[1]->isVisible());
    EXPECT_EQ(cursor->geometry(), QRect(10 + 27 - 1, 4, 26, 18));
    EXPECT_TRUE(cursor->isVisible());

    // An empty list: only the first flag, as it was; the frame where it was.
    BuildLanguageFlags(flags, QString(), cursor);
    ASSERT_EQ(flags.Piclang.size(), 1u);
    EXPECT_EQ(LanguageFlags::Tag(flags.Piclang[0]), QStringLiteral("en"));
    EXPECT_EQ(flags.Piclang[0]->toolTip(), QStringLiteral("Translate your message into English"));
    EXPECT_EQ(cursor->geometry(), QRect(36, 4, 26, 18));
    EXPECT_TRUE(cursor->isVisible());

    // A failure ends the row at that flag: a missing picture, a name that is
    // not a bare file name, an item without its name. The frame stays hidden
    // unless it framed a flag before.
    struct Case {
        const char* list;
        size_t built;
        bool framed;
    } cases[] = {
        {"fr|fr|French,xx|xx|Nowhere,gb|en|English", 1, true},
        {"gb|en|English,../flags/fr|fr|French", 1, false},
        {"gb|en|English,fr|fr", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        BuildLanguageFlags(flags, QString::fromLatin1(c.list), cursor);
        size_t shown = 0;
        for (QLabel* f : flags.Piclang) shown += f->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, c.built);
        EXPECT_EQ(cursor->isVisible(), c.framed);
    }
}

TEST_F(ComposeBoxTest, FlagPressesSetTheDirectionAndTranslateOrStore) {
    QWidget strip;
    auto* first = new QLabel(&strip);
    auto* cursor = new QWidget(&strip);
    first->setGeometry(0, 0, 24, 16);
    LanguageFlags flags(first);
    auto pane = Pane(QStringLiteral("<p>hello</p>"));
    ComposeBox box{ComposeBoxKind::MainWindow, pane.get()};
    box.Piclang = &flags;
    auto direction = [&] { return pane->Document()->body().style(QStringLiteral("direction")); };

    // Right to left only for Arabic and Hebrew, in any case.
    struct Dir {
        const char* tag;
        const char* dir;
    } dirs[] = {{"AR", "rtl"}, {"he", "rtl"}, {"ara", "ltr"}, {"en", "ltr"}};
    for (const Dir& d : dirs) {
        SCOPED_TRACE(d.tag);
        first->setProperty("tag", QString::fromLatin1(d.tag));
        PiclangMouseDown(box, 0, Qt::RightButton, Qt::NoModifier);
        EXPECT_EQ(direction(), QLatin1String(d.dir));
        EXPECT_EQ(Hive().GetValue(QStringLiteral("MessageLang"), QString()), QLatin1String(d.tag));
    }

    // No translator: the text stays as typed (never an error in its place).
    Hive().SetValue(QStringLiteral("MessageLang"), QStringLiteral(" en "));
    first->setProperty("tag", QStringLiteral("fr"));
    EXPECT_FALSE(PiclangMouseDown(box, 0, Qt::LeftButton, Qt::NoModifier));
    EXPECT_EQ(Html(*pane), QStringLiteral("<P>hello</P>"));
    // With one: from the trimmed message language into the flag's.
    platform::SetTranslatorInstaller([](const QString&) { return std::make_unique<TestTranslator>(); });
    ASSERT_TRUE(platform::InstallTranslator(QStringLiteral("test")));
    EXPECT_TRUE(PiclangMouseDown(box, 0, Qt::LeftButton, Qt::NoModifier));
    EXPECT_EQ(Html(*pane), QStringLiteral("[en&gt;fr] <P>hello</P>"));
    EXPECT_EQ(Hive().GetValue(QStringLiteral("MessageLang"), QString()), QStringLiteral(" en "));

    // The chat window stores and frames with Shift; the lobby also sets the direction then.
    box.kind = ComposeBoxKind::ChatWindow;
    box.LangCursor = cursor;
    first->setProperty("tag", QStringLiteral("he"));
    EXPECT_FALSE(PiclangMouseDown(box, 0, Qt::LeftButton, Qt::ShiftModifier));
    EXPECT_EQ(Hive().GetValue(QStringLiteral("MessageLang"), QString()), QStringLiteral("he"));
    EXPECT_EQ(direction(), QStringLiteral("ltr"));
    EXPECT_EQ(cursor->geometry(), QRect(-1, -1, 26, 18));
    box.kind = ComposeBoxKind::Lobby;
    PiclangMouseDown(box, 0, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(direction(), QStringLiteral("rtl"));
    EXPECT_FALSE(PiclangMouseDown(box, 5, Qt::LeftButton, Qt::NoModifier));
}

TEST(MessageTranslationTest, HashesAreEscapedAndFailuresSaySo) {
    platform::RemoveTranslator();
    QString text = QStringLiteral("#1 and #2");
    EXPECT_EQ(Translation(text, QString(), QStringLiteral("fr")), QStringLiteral("Error:No translator is installed at 2"));
    EXPECT_EQ(text, QStringLiteral("%231 and %232"));
    EXPECT_FALSE(TryTranslation(text, QString(), QStringLiteral("fr")).has_value());
}

TEST_F(ComposeBoxTest, TypedSmileyCodesBecomePicturesOneARun) {
    ComposeState& c = Compose();
    c.ClearSmileys();
    c.AddSmiley({QString(), QStringLiteral("/smileys/none.png"), QStringLiteral("nothing")});
    c.AddSmiley({QStringLiteral(":)"), QStringLiteral("/smileys/smile.png"), QStringLiteral("smile")});
    c.AddSmiley({QStringLiteral(":D"), QStringLiteral("/smileys/grin.png"), QStringLiteral("big grin")});
    struct Case {
        const char* typed;
        int runs;
        const char* html;
    } cases[] = {
        {"hi :) ", 1, "<P>hi  <IMG src=\"/smileys/smile.png\" alt=\"smile\" title=\"smile\"></P>"},
        {"hi :)", 1, "<P>hi :)</P>"},
        {"a :D b :) ", 1, "<P>a :D b  <IMG src=\"/smileys/smile.png\" alt=\"smile\" title=\"smile\"></P>"},
        {"a :D b :) ", 2,
         "<P>a  b  <IMG src=\"/smileys/smile.png\" alt=\"smile\" title=\"smile\"><IMG src=\"/smileys/grin.png\" "
         "alt=\"big grin\" title=\"big grin\"></P>"},
        {"x:)y :) ", 1, "<P>xy  <IMG src=\"/smileys/smile.png\" alt=\"smile\" title=\"smile\"></P>"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        auto pane = Pane(QStringLiteral("<p>") + QLatin1String(k.typed) + QStringLiteral("</p>"));
        pane->moveCursor(QTextCursor::End);
        for (int i = 0; i < k.runs; ++i) ReplaceTypedSmiley(pane->Document().get());
        EXPECT_EQ(Html(*pane), QLatin1String(k.html));
    }
    // The list grows by 20 past its first 20.
    for (int i = 0; i < 30; ++i) c.AddSmiley({QStringLiteral("s%1").arg(i), QString(), QString()});
    EXPECT_EQ(c.SmileyCount, 33);
    EXPECT_EQ(c.Smileys.size(), 41u);
    EXPECT_EQ(c.Smileys[33].Code, QStringLiteral("s29"));
}

TEST_F(ComposeBoxTest, PickerLinksInsertTheirSmileyAndCloseThePicker) {
    auto pane = Pane(QStringLiteral("<p>hi</p>"));
    pane->moveCursor(QTextCursor::End);
    WebBrowser picker;
    QWidget close;
    QTimer refocus;
    refocus.setInterval(50);
    ComposeBox box{ComposeBoxKind::ChatWindow, pane.get(), &picker, &close};
    box.RefocusTimer = &refocus;
    picker.show();
    close.show();

    EXPECT_FALSE(SmileyLink(box, QStringLiteral("http://h/smileys.htm")));
    EXPECT_TRUE(picker.isVisible());
    // A single "!": nothing inserted, nowhere to go.
    EXPECT_TRUE(SmileyLink(box, QStringLiteral("x!smile.gif")));
    EXPECT_EQ(Html(*pane), QStringLiteral("<P>hi</P>"));
    EXPECT_TRUE(picker.isVisible());

    EXPECT_TRUE(SmileyLink(box, QStringLiteral("x!smile.gif!:)")));
    EXPECT_EQ(Html(*pane), QStringLiteral("<P>hi<IMG src=\"/smileys/smile.gif\" alt=\":)\" title=\":)\"></P>"));
    EXPECT_TRUE(box.CaretToEnd);
    EXPECT_TRUE(refocus.isActive());
    EXPECT_FALSE(picker.isVisible());
    EXPECT_FALSE(close.isVisible());

    RefocusTimer_Timer(box);
    EXPECT_FALSE(box.CaretToEnd);
    EXPECT_FALSE(refocus.isActive());

    // The main window inserts only into a page with a body.
    WebBrowser empty;
    ComposeBox main{ComposeBoxKind::MainWindow, &empty, &picker, &close};
    EXPECT_TRUE(SmileyLink(main, QStringLiteral("x!grin.png!:D")));
    EXPECT_TRUE(main.CaretToEnd);
}

TEST_F(ComposeBoxTest, FocusAndPageLoadByBox) {
    struct Case {
        ComposeBoxKind kind;
        const char* editable;
        const char* focused;
        const char* loaded;
    } cases[] = {
        {ComposeBoxKind::ChatWindow, "true", "", "<P>TYPE A MESSAGE</P>"},
        {ComposeBoxKind::MainWindow, "True", "<P>TYPE A MESSAGE</P>", "<P>TYPE A MESSAGE</P>"},
        {ComposeBoxKind::Lobby, "true", "<P>TYPE A MESSAGE</P>", "<P>TYPE A MESSAGE</P>"},
    };
    for (const Case& c : cases) {
        auto pane = Pane(QStringLiteral("<p>TYPE A MESSAGE</p>"));
        pane->Document()->body().setContentEditable(QStringLiteral("false"));
        ComposeBox box{c.kind, pane.get()};
        ComposePageLoaded(box);
        EXPECT_EQ(Html(*pane), QLatin1String(c.loaded));
        ComposeGotFocus(box);
        EXPECT_EQ(pane->Document()->body().contentEditable(), QLatin1String(c.editable));
        EXPECT_EQ(Html(*pane), QLatin1String(c.focused));
    }
    // The lobby's hint is the translated "Type a message", matched as written.
    auto pane = Pane(QStringLiteral("<p>Type a message</p>"));
    ComposeBox lobby{ComposeBoxKind::Lobby, pane.get()};
    ComposeGotFocus(lobby);
    EXPECT_EQ(Html(*pane), QString());
}

TEST_F(ComposeBoxTest, CaretKeysReachTheFocusedBox) {
    auto pane = Pane(QStringLiteral("<p>abc</p>"));
    ASSERT_TRUE(Activate(*pane));
    pane->setFocus();
    ASSERT_TRUE(Until([&] { return pane->hasFocus(); }, kMustComeMs));
    pane->moveCursor(QTextCursor::End);
    const int end = pane->textCursor().position();
    TapLeftArrow();
    EXPECT_TRUE(Until([&] { return pane->textCursor().position() == end - 1; }, kMustComeMs));
    pane->moveCursor(QTextCursor::Start);
    CtrlEnd();
    EXPECT_TRUE(Until([&] { return pane->textCursor().position() == end; }, kMustComeMs));
    // Ctrl is let go: a Left arrow afterwards moves one place, not a word.
    TapLeftArrow();
    EXPECT_TRUE(Until([&] { return pane->textCursor().position() == end - 1; }, kMustComeMs));
}

}  // namespace
