// The small browser without a server: the reader and the one form pages read
// back in, the cleaner's allow-list, addresses resolved as text, the
// document's operations, forms, and an editable body typed into.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>

#include "platform/system/program_error.h"
#include "platform/web/html_cleaner.h"
#include "platform/web/html_parser.h"
#include "platform/web/web_address.h"
#include "platform/web/web_browser.h"
#include "platform/web/web_form.h"
#include "support/event_waits.h"
#include "support/test_pages.h"

namespace {

using platform::HtmlNode;
using platform::WebBrowser;

// A fragment as an element's innerHTML reads it back.
QString ReadBack(const QString& html) {
    // The DIV is only a holder: the parsed nodes are moved into it so that its innerHTML writes
    // them all out, without the DIV's own tag.
    auto div = HtmlNode::NewElement(QStringLiteral("DIV"));
    for (auto& n : platform::ParseHtmlFragment(html)) div->Append(std::move(n));
    return div->innerHTML();
}

// The one form has upper-case tags, lower-case attribute names, quoted values and a line break
// between neighbouring blocks, list items and cells. Where an attribute is given twice the first
// wins, so alt="a &quot;b" beats ALT=2. An end tag also closes what is still open inside it: in
// <b>x<i>y</b>z the </b> closes the I, and z stands outside both. End tags with nothing to close
// vanish.
TEST(HtmlFormTest, FragmentsReadBackInOneForm) {
    // Both texts are UTF-8. The no-break space case is split into two literals because a hex
    // escape takes every hex digit after it, so "\xa0b" would swallow the b.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<p>hi</p>", "<P>hi</P>"},
        {"<P>a</P>\r\n\r\n<p>b", "<P>a</P>\r\n<P>b</P>"},
        {"<p>", ""},                                     // an emptied box
        {"<p></p><p>x</p>", "<P></P>\r\n<P>x</P>"},      // other empty paragraphs
        {"<font COLOR=red face='Arial'>x</font>", "<FONT color=\"red\" face=\"Arial\">x</FONT>"},
        {"a&nbsp;b  c ", "a&nbsp;b  c "},               // typed blanks kept
        {"a\xc2\xa0" "b", "a&nbsp;b"},
        {"&amp;&lt;&#65;&#x42;&bogus;&#0;", "&amp;&lt;AB&amp;bogus;&amp;#0;"},
        {"<b>x<i>y</b>z", "<B>x<I>y</I></B>z"},
        {"<img src=x alt=\"a &quot;b\" ALT=2>", "<IMG src=\"x\" alt=\"a &quot;b\">"},
        {"<ul><li>a<li>b</ul>", "<UL><LI>a</LI>\r\n<LI>b</LI></UL>"},
        {"<table><tr><td>1<td>2</table>", "<TABLE><TR><TD>1</TD>\r\n<TD>2</TD></TR></TABLE>"},
        {"x<br>y</p></div>", "x<BR>y"},
        {"<p>a<div>b</div>", "<P>a</P>\r\n<DIV>b</DIV>"},
        {"a < b <3 </ >", "a &lt; b &lt;3 "},
        {"<!-- gone -->kept<!doctype html>", "kept"},
        {"<span class='headerBar'>You</span><br>", "<SPAN class=\"headerBar\">You</SPAN><BR>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const QString once = ReadBack(QString::fromUtf8(c.in));
        EXPECT_EQ(once, QString::fromUtf8(c.out));
        // Callers read innerHTML, add to it and write it back, so a form that shifted on each
        // reading would slowly change the page.
        EXPECT_EQ(ReadBack(once), once);  // read again, nothing changes
    }
}

// 5000 open tags go in and exactly kMaxDepth come out. Counting "<B>" counts start tags only,
// since "</B>" does not contain it. The second reading starts from text already at the bound and
// must not lose another level.
TEST(HtmlFormTest, DeepNestingStopsAtItsBound) {
    QString html;
    for (int i = 0; i < 5000; ++i) html += QStringLiteral("<b>");
    const QString once = ReadBack(html + QStringLiteral("x"));
    EXPECT_EQ(once.count(QStringLiteral("<B>")), platform::kMaxDepth);
    EXPECT_EQ(ReadBack(once), once);
}

// Three things can happen to what is not allowed. Script, style, frame, object and select elements
// go with their content; tags such as blink and form go but leave their text; a permitted tag
// stays and loses just the attribute or the single style declaration that is refused. A scheme is
// recognised despite a leading blank, mixed case or a tab inside it. The colon in x!smile.gif!:)
// does not make a scheme, so that link stays.
TEST(HtmlCleanerTest, OnlyTheAllowListReachesADocument) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<script>alert(1)</script>hi", "hi"},
        {"<SCRIPT src=x.js></SCRIPT>hi", "hi"},
        {"<p onclick=\"steal()\" OnMouseOver=x>hi</p>", "<P>hi</P>"},
        {"<a href=\"javascript:steal()\">hi</a>", "<A>hi</A>"},
        {"<a href=\" JaVa\tScript:steal()\">hi</a>", "<A>hi</A>"},
        {"<a href=\"vbscript:x\">v</a><img src=\"data:image/png;base64,AA\">", "<A>v</A><IMG>"},
        {"<img src=\"file:///etc/passwd\">", "<IMG>"},
        {"<meta http-equiv=\"refresh\" content=\"0;url=http://x/\">hi", "hi"},
        {"<base href=\"http://elsewhere/\">hi", "hi"},
        {"<iframe src=\"http://x/\">t</iframe><object data=x>o</object>", ""},
        {"<style>p{}</style><title>t</title>x", "x"},
        {"<form action=\"x\"><input name=\"a\"><select><option>1</select>f</form>", "f"},
        {"<b>", "<B></B>"},        // closed alone: a post after it is not bold
        {"<!--", ""},              // nor hidden in a comment
        {"<blink>old</blink>", "old"},
        {"<span style=\"color: #FF0000; position: absolute; background-image: url(x)\">r</span>",
         "<SPAN style=\"color: #FF0000\">r</SPAN>"},
        {"<p style=\"direction: rtl; text-align: right; font-family: Arial; width: expression(x)\">x</p>",
         "<P style=\"direction: rtl; text-align: right; font-family: Arial\">x</P>"},
        {"<font color=\"#2000a0\" size=\"2\">c</font>", "<FONT color=\"#2000a0\" size=\"2\">c</FONT>"},
        {"<td bgcolor=\"url(x)\">", "<TD></TD>"},
        // The program's own link forms and the smiley page's links.
        {"<a href=\"x!smile.gif!:)\"><img src=\"/smileys/smile.gif\" alt=\"big grin :D\"></a>",
         "<A href=\"x!smile.gif!:)\"><IMG src=\"/smileys/smile.gif\" alt=\"big grin :D\"></A>"},
        {"<div id=\"post12\" title=\"t\"><a href=\"SHRED?12\">s</a><a href=\"TL?post12!fr\">t</a>"
         "<a href=\"#GAMEID42\">g</a><a href=\"http://h/a.htm^PN=Al^ID=4\">h</a></div>",
         "<DIV id=\"post12\" title=\"t\"><A href=\"SHRED?12\">s</A><A href=\"TL?post12!fr\">t</A>"
         "<A href=\"#GAMEID42\">g</A><A href=\"http://h/a.htm^PN=Al^ID=4\">h</A></DIV>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const QString once = platform::CleanHtml(QString::fromUtf8(c.in));
        EXPECT_EQ(once, QString::fromUtf8(c.out));
        // Cleaning its own output must change nothing, because HTML already in a document is read
        // out and passed through the cleaner again when something is added to it.
        EXPECT_EQ(platform::CleanHtml(once), once);
    }
}

// ParseCleanDocument keeps form controls, which CleanHtml drops from a fragment, and also the
// title and style elements of the head. Script, meta and the on... handlers go in both.
TEST(HtmlCleanerTest, APageKeepsItsFormsAndHeadStylesOnly) {
    auto root = platform::ParseCleanDocument(QStringLiteral(
        "<html><head><title>T</title><style>.help { color: #000080; }</style><script>x()</script>"
        "<style>@import url(http://x/a.css);</style><meta http-equiv=refresh content=0></head>"
        "<body onload=\"x()\" bgcolor=\"#ffffff\"><form action=\"signin.aspx\" method=\"post\" onsubmit=\"x\">"
        "<input type=\"text\" name=\"nick\" value=\"Al\"><input type=\"checkbox\" name=\"c\" checked>"
        "<select name=\"s\"><option value=\"1\">one</option><option value=\"2\" selected>two</option></select>"
        "<input type=\"submit\" value=\"Go\"></form></body></html>"));
    // The root's children are the head, then the body. The second style element is missing as a
    // whole because of its @import.
    EXPECT_EQ(root->children()[0]->innerHTML(),
              QStringLiteral("<TITLE>T</TITLE>\r\n<STYLE>.help { color: #000080; }</STYLE>"));
    // An attribute written without a value, such as checked, reads back with an empty one. Options
    // are separated by a line break, inputs are not.
    EXPECT_EQ(root->children()[1]->outerHTML(),
              QStringLiteral("<BODY bgcolor=\"#ffffff\"><FORM action=\"signin.aspx\" method=\"post\">"
                             "<INPUT type=\"text\" name=\"nick\" value=\"Al\"><INPUT type=\"checkbox\" name=\"c\" "
                             "checked=\"\"><SELECT name=\"s\"><OPTION value=\"1\">one</OPTION>\r\n<OPTION value=\"2\" "
                             "selected=\"\">two</OPTION></SELECT><INPUT type=\"submit\" value=\"Go\"></FORM></BODY>"));
}

// Resolution works on the text alone, so ^, !, blanks and %20 come out as they went in. A "#" link
// keeps the page's query and replaces its fragment; a "?" link replaces the query and drops the
// fragment. For "..//noticeboard.htm" the folder /rooms/1/ loses its last part and the empty part
// between the slashes stays, giving /rooms//noticeboard.htm. More ".." than there are folders
// stops at the root.
TEST(WebAddressTest, LinksResolveAsWrittenNeverReEncoded) {
    const QString page = QStringLiteral("http://h:8080/rooms/1/board.htm?x=1#top");
    const struct {
        const char* link;
        const char* out;
    } cases[] = {
        {"a.htm^PN=Al^ID=4", "http://h:8080/rooms/1/a.htm^PN=Al^ID=4"},
        {"x!smile.gif!:)", "http://h:8080/rooms/1/x!smile.gif!:)"},
        {"#GAMEID42", "http://h:8080/rooms/1/board.htm?x=1#GAMEID42"},
        {"?y=2", "http://h:8080/rooms/1/board.htm?y=2"},
        {"/smileys/a.gif", "http://h:8080/smileys/a.gif"},
        {"//other/x", "http://other/x"},
        {"..//noticeboard.htm", "http://h:8080/rooms//noticeboard.htm"},
        {"../../../x.htm", "http://h:8080/x.htm"},
        {"./a b%20c", "http://h:8080/rooms/1/a b%20c"},
        {"http:///", "http:///"},
        {"HTTPS://Q/%7e", "HTTPS://Q/%7e"},
        {"about:blank", "about:blank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(platform::ResolveAddress(page, QString::fromUtf8(c.link)), QString::fromUtf8(c.out));
    }
    EXPECT_EQ(platform::AddressHost(QStringLiteral("http://User@Web.Example:80/x")), QStringLiteral("web.example"));
    EXPECT_EQ(platform::AddressScheme(QStringLiteral("File:///etc/passwd")), QStringLiteral("file"));
}

TEST(WebDocumentTest, ElementsAreReadWrittenAndRemoved) {
    platform::WebDocument doc(QStringLiteral("about:blank"), platform::ParseCleanDocument(QStringLiteral(
        "<body><div id=\"board\"><p id=\"p1\">one</p><p id=\"p2\"><font>two</font></p></div></body>")));
    // This reference is used through the whole test: the edits below replace what is inside the
    // body, not the body itself.
    HtmlNode& body = doc.body();
    // Tags are stored in upper case but looked up in either case, so "p" finds both P elements.
    EXPECT_EQ(doc.getElementsByTagName(QStringLiteral("p")).size(), 2u);
    EXPECT_EQ(doc.getElementById(QStringLiteral("p2"))->firstChild()->tag(), QStringLiteral("FONT"));

    // A shredded post goes, tags and all.
    doc.getElementById(QStringLiteral("p1"))->setOuterHTML(QString());
    // The element is looked up afresh, since writing an empty outer HTML takes it out of the
    // document.
    EXPECT_EQ(doc.getElementById(QStringLiteral("p1")), nullptr);
    EXPECT_EQ(body.innerHTML(), QStringLiteral("<DIV id=\"board\"><P id=\"p2\"><FONT>two</FONT></P></DIV>"));

    // Colours and direction through the style; what the cleaner refuses is not set.
    HtmlNode& p2 = platform::Need(doc.getElementById(QStringLiteral("p2")));
    // Need gave a reference here because the element exists; for a null pointer it raises error
    // 91, as the end of the test shows.
    p2.setStyle(QStringLiteral("color"), QStringLiteral("#FF0000"));
    p2.setStyle(QStringLiteral("backgroundColor"), QStringLiteral("#ffffff"));
    p2.setStyle(QStringLiteral("direction"), QStringLiteral("rtl"));
    // A refused value does not leave the earlier #ffffff standing: the style read back below has
    // no background at all.
    p2.setStyle(QStringLiteral("backgroundColor"), QStringLiteral("url(http://x/)"));
    EXPECT_EQ(p2.style(QStringLiteral("color")), QStringLiteral("#FF0000"));
    EXPECT_EQ(p2.outerHTML(), QStringLiteral("<P id=\"p2\" style=\"color: #FF0000; direction: rtl\"><FONT>two</FONT></P>"));

    // Written HTML is cleaned and closed alone.
    p2.setInnerHTML(QStringLiteral("<b>bold<script>x</script>"));
    // The usual way to add a post: read the body, append, write back. The body's content is built
    // anew from text, so p2 must not be used after this line. The B was closed inside its own
    // paragraph, so the new post is not bold.
    body.setInnerHTML(body.innerHTML() + QStringLiteral("<p>post</p>"));
    EXPECT_EQ(body.innerHTML(), QStringLiteral("<DIV id=\"board\"><P id=\"p2\" style=\"color: #FF0000; direction: rtl\">"
                                               "<B>bold</B></P></DIV>\r\n<P>post</P>"));

    // What is missing raises the program's error.
    try {
        platform::Need(doc.getElementById(QStringLiteral("nothing"))).setOuterHTML(QString());
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 91);
    }
}

// The form is a template: %1 in its method passes through parsing and outerHTML unchanged, and arg
// then fills in get or POST. Both ways carry the same fields in document order and differ in where
// the data goes.
TEST(WebFormTest, ASubmitNavigatesWithTheFormsData) {
    auto root = platform::ParseCleanDocument(QStringLiteral(
        "<form action=\"signin.aspx?old=1\" method=\"%1\"><input type=\"hidden\" name=\"GUID\" value=\"a b&c\">"
        "<input name=\"nick\" value=\"Al\"><input type=\"checkbox\" name=\"keep\" checked>"
        "<input type=\"checkbox\" name=\"off\"><select name=\"s\"><option>one<option value=\"2\" selected>two</select>"
        "<input type=\"submit\" name=\"go\" value=\"Go\"><input type=\"submit\" name=\"other\" value=\"No\"></form>"));
    const QString page = QStringLiteral("http://h/support/account.htm");
    platform::WebDocument get(page, platform::ParseCleanDocument(root->outerHTML().arg(QStringLiteral("get"))));
    // The inputs count in document order: GUID 0, nick 1, keep 2, off 3, go 4, other 5.
    const HtmlNode* submit = get.getElementsByTagName(QStringLiteral("input"))[4];
    platform::FormNavigation nav = platform::SubmitForm(*submit, page);
    // A GET puts the data in place of the action's own query, so old=1 is gone. In values a blank
    // becomes + and & becomes %26. The ticked box without a value sends "on", the unticked one is
    // left out, and of the two buttons only the one submitted with is named.
    EXPECT_EQ(nav.url, QStringLiteral("http://h/support/signin.aspx?GUID=a+b%26c&nick=Al&keep=on&s=2&go=Go"));
    EXPECT_TRUE(nav.postData.isEmpty());

    platform::WebDocument post(page, platform::ParseCleanDocument(root->outerHTML().arg(QStringLiteral("POST"))));
    nav = platform::SubmitForm(*post.getElementsByTagName(QStringLiteral("input"))[4], page);
    // A POST leaves the action's query alone and carries the data in the body instead.
    EXPECT_EQ(nav.url, QStringLiteral("http://h/support/signin.aspx?old=1"));
    EXPECT_EQ(nav.postData, QByteArray("GUID=a+b%26c&nick=Al&keep=on&s=2&go=Go"));
    EXPECT_EQ(nav.headers, QStringLiteral("Content-Type: application/x-www-form-urlencoded\r\n"));
    // The index counts from 0, so 1 is the second option, the one marked selected.
    EXPECT_EQ(platform::ChosenOption(*post.getElementsByTagName(QStringLiteral("select"))[0]), 1);
}

// The one shown widget of a form control, by the control's name.
// (Placed once the page is laid out: the events run until it stands there,
// at most five seconds.)
template <class T>
T* Widget(WebBrowser& browser, const char* name) {
    // Stays null if no such widget appears in time, so tests assert the result before they use it.
    T* found = nullptr;
    Until([&] {
        // Hidden widgets are passed over because showing a page again hides the old fields and
        // makes new ones under the same names.
        for (T* w : browser.viewport()->findChildren<T*>(QString::fromLatin1(name)))
            if (!w->isHidden()) found = w;
        return found != nullptr;
    });
    return found;
}

// Keys as the user types them.
void Press(QWidget& w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // sendEvent delivers the key before it returns, so the next line of a test already sees its
    // effect. The widget needs no focus, as the event goes straight to it.
    QApplication::sendEvent(&w, &press);
}
void Type(QWidget& w, const QString& text) {
    // Qt's key codes for letters are those of the capitals, so "h" is sent as key 0x48 while the
    // text keeps the small letter that is to be inserted.
    for (const QChar c : text) Press(w, c.toUpper().unicode(), QString(c));
}

// A compose box: an editable page emptied to one paragraph.
void ComposeBox(WebBrowser& browser) {
    // The order matters: the page must be loaded before its body can be replaced, and the cursor
    // is placed last, in the new empty paragraph. At this point the body reads back as empty text,
    // since a lone empty paragraph does.
    ShowTestPage(browser, QStringLiteral("<body contenteditable=\"true\"><p>Type a message</p></body>"));
    browser.Document()->body().setInnerHTML(QStringLiteral("<p>"));
    browser.moveCursor(QTextCursor::End);
}

// Each case acts on a fresh compose box through key presses or the document, then compares the
// body's innerHTML. The box emptied with Backspace must read like one never typed into, with no
// trace of the paragraph left.
TEST(EditableBodyTest, WhatIsTypedReadsBackThroughTheDocument) {
    struct Case {
        const char* name;
        std::function<void(WebBrowser&)> act;
        const char* html;
    } cases[] = {
        {"typed hi", [](WebBrowser& b) { Type(b, QStringLiteral("hi")); }, "<P>hi</P>"},
        {"an emptied box", [](WebBrowser& b) { Type(b, QStringLiteral("x")); Press(b, Qt::Key_Backspace); }, ""},
        {"deleting", [](WebBrowser& b) { Type(b, QStringLiteral("hi :) ")); Press(b, Qt::Key_Backspace); },
         "<P>hi :)</P>"},
        {"two lines",
         [](WebBrowser& b) {
             Type(b, QStringLiteral("a"));
             // Return starts a new paragraph, not a line break inside the first one.
             Press(b, Qt::Key_Return, QStringLiteral("\r"));
             Type(b, QStringLiteral("b"));
         },
         "<P>a</P>\r\n<P>b</P>"},
        {"red",
         [](WebBrowser& b) {
             // The colour is set on the first paragraph only, and the one that Return makes takes
             // it over. The typed <x> is text, so it reads back escaped and not as a tag.
             b.Document()->getElementsByTagName(QStringLiteral("p"))[0]->setStyle(QStringLiteral("color"),
                                                                               QStringLiteral("#FF0000"));
             Type(b, QStringLiteral("hi"));
             Press(b, Qt::Key_Return, QStringLiteral("\r"));
             Type(b, QStringLiteral("<x>"));
         },
         "<P style=\"color: #FF0000\">hi</P>\r\n<P style=\"color: #FF0000\">&lt;x&gt;</P>"},
        {"rtl",
         [](WebBrowser& b) {
             // The direction is set on the body, whose own tag innerHTML leaves out, so the
             // expected text shows no sign of it. The next test checks that it reaches the screen.
             b.Document()->body().setStyle(QStringLiteral("direction"), QStringLiteral("rtl"));
             Type(b, QStringLiteral("abc"));
         },
         "<P>abc</P>"},
        {"a picture with alt and title",
         [](WebBrowser& b) {
             Type(b, QStringLiteral("hi"));
             // The picture goes in at the cursor, after "hi"; alt and title are then written
             // through the document, not by the command.
             b.Document()->execCommand(QStringLiteral("InsertImage"), false, QStringLiteral("/smileys/smile.gif"));
             for (HtmlNode* img : b.Document()->getElementsByTagName(QStringLiteral("img"))) {
                 img->setAttribute(QStringLiteral("alt"), QStringLiteral(":)"));
                 img->setAttribute(QStringLiteral("title"), QStringLiteral(":)"));
             }
             // Puts the cursor after the picture again, wherever the attribute changes left it, so
             // that "!" lands behind it.
             b.moveCursor(QTextCursor::End);
             Type(b, QStringLiteral("!"));
         },
         "<P>hi<IMG src=\"/smileys/smile.gif\" alt=\":)\" title=\":)\">!</P>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new browser for each case, so no text, style or cursor position carries over.
        WebBrowser browser;
        ComposeBox(browser);
        c.act(browser);
        EXPECT_EQ(browser.Document()->body().innerHTML(), QString::fromUtf8(c.html));
    }
}

TEST(EditableBodyTest, ColourAndDirectionShowInTheText) {
    WebBrowser browser;
    ComposeBox(browser);
    browser.Document()->getElementsByTagName(QStringLiteral("p"))[0]->setStyle(QStringLiteral("color"),
                                                                            QStringLiteral("#FF0000"));
    browser.Document()->body().setStyle(QStringLiteral("direction"), QStringLiteral("rtl"));
    Type(browser, QStringLiteral("hi"));
    // document() is Qt's laid-out text, Document() the HTML tree. This test sets styles on the
    // tree and checks them in the text.
    const QTextBlock block = browser.document()->firstBlock();
    EXPECT_EQ(block.text(), QStringLiteral("hi"));
    // Set on the body, the direction must arrive at the paragraph's block.
    EXPECT_EQ(block.blockFormat().layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(block.begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0));
}

TEST(WebBrowserTest, ScrollTopOfAMillionIsTheEndOfThePage) {
    WebBrowser browser;
    // A small view and 200 lines make the page far taller than what shows, so there is something
    // to scroll.
    browser.resize(200, 100);
    browser.show();
    QString lines;
    for (int i = 0; i < 200; ++i) lines += QStringLiteral("<div>line %1</div>").arg(i);
    ShowTestPage(browser, lines);
    HtmlNode& body = browser.Document()->body();
    body.setScrollTop(1000000);
    // Without this the next check would also pass on a page that cannot scroll, where both sides
    // are 0.
    EXPECT_GT(body.scrollTop(), 0);
    EXPECT_EQ(body.scrollTop(), browser.verticalScrollBar()->maximum());
    // More lines: still at the end.
    body.setInnerHTML(body.innerHTML() + lines);
    // The maximum has grown with the added lines and is read anew; the view must have followed it
    // without a second setScrollTop.
    EXPECT_EQ(body.scrollTop(), browser.verticalScrollBar()->maximum());
}

TEST(WebBrowserTest, AboutBlankIsAnEmptyDocumentAtOnce) {
    WebBrowser browser;
    // There is no document until the first navigation, so callers must expect null here.
    EXPECT_EQ(browser.Document(), nullptr);
    QStringList events;
    QObject::connect(&browser, &WebBrowser::NavigateComplete2, [&](const QString& u) { events << "nc " + u; });
    QObject::connect(&browser, &WebBrowser::DocumentComplete, [&](const QString& u) { events << "dc " + u; });
    browser.Navigate(QStringLiteral("about:blank"));
    // No events are run between Navigate and this check, so both signals have to be emitted before
    // Navigate returns.
    EXPECT_EQ(events, (QStringList{"nc about:blank", "dc about:blank"}));
    EXPECT_EQ(browser.Document()->body().innerHTML(), QString());
    // Even an empty document has its HEAD and BODY, so body() can be used straight away.
    EXPECT_EQ(browser.Document()->documentElement().outerHTML(), QStringLiteral("<HTML><HEAD></HEAD>\r\n<BODY></BODY></HTML>"));
}

}  // namespace

namespace {

// Every navigation the browser offers is noted (its address and posted
// data) and cancelled, so the page stays.
void CancelEveryNavigation(WebBrowser& browser, QStringList& offered, QByteArray& post) {
    // The two results are captured by reference and must outlive the last navigation of the
    // browser. The post data is overwritten each time, so it holds that of the latest navigation,
    // while the addresses add up. Setting cancel works because a connection within one thread runs
    // before the signal returns.
    QObject::connect(&browser, &WebBrowser::BeforeNavigate2,
                     [&](const QString& url, int, const QString&, const QByteArray& p, const QString&, bool& cancel) {
                         offered << url;
                         post = p;
                         cancel = true;
                     });
}

TEST(WebBrowserTest, LinksAndFormsNavigateThroughBeforeNavigate2) {
    WebBrowser browser;
    browser.show();
    ShowTestPage(browser, QStringLiteral(
        "<a href=\"x!smile.png!:)\">s</a><a href=\"a.htm^PN=Al^ID=4#GAMEID42\">g</a>"
        "<form action=\"signin.aspx\" method=\"post\"><input type=\"checkbox\" name=\"c\">"
        "<input type=\"hidden\" name=\"h\" value=\"1\"><input type=\"submit\" name=\"go\" value=\"Go\"></form>"));
    const QString page = browser.LocationURL();
    // The page's address up to and including its last slash, the base for the relative links
    // above.
    const QString folder = page.left(page.lastIndexOf(QLatin1Char('/')) + 1);
    QStringList offered;
    QByteArray post;
    CancelEveryNavigation(browser, offered, post);
    // The shown page names its links by number, in order; its controls are
    // widgets on the page.
    emit browser.anchorClicked(QUrl(QStringLiteral("link:0")));
    // The numbers count from 0. As only a number passes through QUrl, the ^ and ! of the real
    // address cannot be re-encoded on the way.
    emit browser.anchorClicked(QUrl(QStringLiteral("link:1")));
    QCheckBox* tick = Widget<QCheckBox>(browser, "c");
    QPushButton* go = Widget<QPushButton>(browser, "go");
    ASSERT_TRUE(tick && go);
    tick->click();  // the check box ticks
    go->click();
    EXPECT_EQ(offered, (QStringList{folder + QStringLiteral("x!smile.png!:)"),
                                    folder + QStringLiteral("a.htm^PN=Al^ID=4#GAMEID42"),
                                    folder + QStringLiteral("signin.aspx")}));
    // This is the form's data, as its navigation came last. The box was ticked through its widget,
    // so the click must have reached the form before it was submitted.
    EXPECT_EQ(post, QByteArray("c=on&h=1&go=Go"));
    EXPECT_EQ(browser.LocationURL(), page);  // all cancelled: the page stays
    EXPECT_TRUE(tick->isChecked());
}

// An account page's form: a text field and a drop-down list stand where the
// page has them, after their labels, and move with the page; what is typed
// and picked is posted as the form says, and kept when the page shows again.
TEST(WebBrowserTest, AFormsFieldsAreFieldsOnThePageAndPostWhatWasEntered) {
    WebBrowser browser;
    browser.resize(500, 200);
    browser.show();
    QString lines;
    // Thirty more paragraphs make the page taller than its 200 pixels, which the scrolling below
    // needs.
    for (int i = 0; i < 30; ++i) lines += QStringLiteral("<p>Line %1</p>").arg(i);
    ShowTestPage(browser, QStringLiteral(
        "<form method=\"post\" action=\"setname.aspx\"><input type=\"hidden\" name=\"g\" value=\"abc\">"
        "<p>Choose your name: <input type=\"text\" name=\"name\" maxlength=\"16\"></p>"
        "<p>Handicap: <select name=\"hand\"><option value=\"False\">No</option><option value=\"True\">Yes</option>"
        "</select></p><p><input type=\"submit\" value=\"Choose\"></p></form>") + lines);
    QStringList offered;
    QByteArray post;
    CancelEveryNavigation(browser, offered, post);
    ASSERT_TRUE(Widget<QLineEdit>(browser, "name") && Widget<QComboBox>(browser, "hand"));
    QLineEdit& name = *Widget<QLineEdit>(browser, "name");
    QComboBox& hand = *Widget<QComboBox>(browser, "hand");
    ASSERT_TRUE(Widget<QPushButton>(browser, ""));
    // Searched without a name, so a second button anywhere on the page would be counted too.
    const QList<QPushButton*> buttons = browser.viewport()->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Choose"));
    // The list type is spelled out because the three pointers have different classes and need
    // converting to QWidget*.
    for (QWidget* w : std::initializer_list<QWidget*>{&name, &hand, buttons[0]}) EXPECT_TRUE(w->isVisible());
    // No option is marked selected, so the first one shows.
    EXPECT_EQ(hand.currentText(), QStringLiteral("No"));
    EXPECT_EQ(hand.count(), 2);
    EXPECT_EQ(name.maxLength(), 16);

    // Each field stands right of its label, on its own line, inside the view.
    const QRect shown = browser.viewport()->rect();
    // find returns a cursor that selects the label and stands at its end. cursorRect gives that
    // place in the viewport's coordinates, and the fields are children of the viewport, so the two
    // can be compared directly.
    const auto labelEnd = [&](const QString& label) {
        QTextCursor c = browser.document()->find(label);
        return browser.cursorRect(c).right();
    };
    EXPECT_GE(name.x(), labelEnd(QStringLiteral("Choose your name:")));
    EXPECT_GE(hand.x(), labelEnd(QStringLiteral("Handicap:")));
    // The lines may overlap by a pixel or so: with the upper field's bottom at 40, the lower one
    // may start at 39 but not at 38.
    EXPECT_GT(hand.y(), name.geometry().bottom() - 2);
    EXPECT_GT(buttons[0]->y(), hand.geometry().bottom() - 2);
    EXPECT_TRUE(shown.contains(name.geometry())) << name.x() << "," << name.y();
    EXPECT_TRUE(shown.contains(hand.geometry()));

    // The page scrolls: the fields go with it.
    const QPoint before = name.pos();
    browser.verticalScrollBar()->setValue(40);
    // The bar limits its value to its maximum, so the shift is read back from it and not taken to
    // be 40.
    EXPECT_EQ(name.pos(), before - QPoint(0, browser.verticalScrollBar()->value()));

    browser.verticalScrollBar()->setValue(0);
    Type(name, QStringLiteral("Ann Lee"));
    // Index 1 shows "Yes", but the option's value "True" is what gets posted.
    hand.setCurrentIndex(1);
    buttons[0]->click();
    EXPECT_EQ(offered, QStringList{browser.LocationURL().left(browser.LocationURL().lastIndexOf(QLatin1Char('/')) + 1) +
                                   QStringLiteral("setname.aspx")});
    // The submit button has no name and so adds nothing. The hidden field comes first because it
    // stands first in the form.
    EXPECT_EQ(post, QByteArray("g=abc&name=Ann+Lee&hand=True"));

    // Shown again (a picture arrived, say): the fields keep what was entered.
    QLineEdit* typedInto = &name;
    // Changing an attribute of the body is enough to have the page shown again. From here on name
    // and hand are the old fields, so the new ones are looked up.
    browser.Document()->body().setAttribute(QStringLiteral("title"), QStringLiteral("shown again"));
    EXPECT_TRUE(typedInto->isHidden());  // a new field takes its place
    ASSERT_TRUE(Widget<QLineEdit>(browser, "name") && Widget<QComboBox>(browser, "hand"));
    // The text was typed into the old widget and never written to the page by the test, so the
    // browser has to carry it over.
    EXPECT_EQ(Widget<QLineEdit>(browser, "name")->text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(Widget<QComboBox>(browser, "hand")->currentText(), QStringLiteral("Yes"));
}

}  // namespace
