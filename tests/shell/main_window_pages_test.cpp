// The main window's pages at start-up: with the servers program's web
// service (a process on 127.0.0.1, stopped by its id) the chat view's panes
// and the help page load without a report and the help lines take the help
// page's styles; without it each pane's page is reported once and the window
// and its help lines still show.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTextBlock>

#include "engine/cls_d3d_engine.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "platform/web/web_browser.h"
#include "shell/main_loop.h"
#include "shell/quitting.h"
#include "holder_fixture.h"
#include "support/server_process.h"
#include "web_pane.h"

namespace {

// The help view's text of the line holding text.
QColor LineColour(platform::WebBrowser& help, const QString& text) {
    for (QTextBlock b = help.document()->firstBlock(); b.isValid(); b = b.next())
        if (b.text() == text) return b.begin().fragment().charFormat().foreground().color();
    return QColor();
}

class MainWindowPagesTest : public HolderTest {
protected:
    // Starts the window with the web server at web and runs its first frame;
    // then lets events run until every pane and the help page settled.
    void Start(Holder& holder, const QString& web) {
        Hive().SetValue(QStringLiteral("WebServer"), web);
        Show(holder);
        ASSERT_TRUE(MainPass(holder));
        ASSERT_TRUE(Engine);
        for (int i = 0; i < 300 && !Settled(holder); ++i) holder.DoEvents();
        ASSERT_TRUE(Settled(holder));
    }
    static bool Settled(Holder& h) {
        for (QWidget* w : {h.chatPanel.compose, h.chatPanel.chat, h.chatPanel.SmileyBrowser, static_cast<QWidget*>(h.Wbhelp)})
            if (!Pane(w)->Document() || Pane(w)->Busy()) return false;
        return true;
    }
    static int Reports() { return static_cast<int>(ErrorFormText().count(QStringLiteral(" could not be loaded into "))); }
};

TEST_F(MainWindowPagesTest, WithTheWebServiceEveryPageLoadsAndHelpLinesAreStyled) {
    QTemporaryDir data;
    ServerProcess servers;
    const QString web = StartWebService(servers, data.path());
    ASSERT_FALSE(web.isEmpty()) << servers.Output().toStdString();
    Holder holder({}, ProgramDir());
    Start(holder, web);

    EXPECT_EQ(Reports(), 0) << ErrorFormText().toStdString();
    EXPECT_EQ(Pane(holder.chatPanel.compose)->LocationURL(), web + QStringLiteral("compose.htm"));
    EXPECT_EQ(Pane(holder.chatPanel.compose)->Document()->body().innerHTML(), QStringLiteral("<P>Type a message</P>"));
    EXPECT_EQ(Pane(holder.chatPanel.chat)->LocationURL(), web + QStringLiteral("blankchat.htm"));
    EXPECT_FALSE(Pane(holder.chatPanel.SmileyBrowser)->Document()->getElementsByTagName(QStringLiteral("img")).empty());
    EXPECT_EQ(holder.Wbhelp->LocationURL(), web + QStringLiteral("helppanel.htm"));

    holder.ShowHelp(QStringLiteral("Aim with the mouse"), QStringLiteral("nonCritical"));
    holder.ShowHelp(QStringLiteral("Foul - 4 points"), QStringLiteral("warning"));
    EXPECT_TRUE(holder.Wbhelp->Document()->body().innerHTML().endsWith(
        QStringLiteral("<DIV class=\"nonCritical\">Aim with the mouse</DIV>\r\n<DIV class=\"warning\">Foul - 4 points</DIV>")));
    EXPECT_EQ(LineColour(*holder.Wbhelp, QStringLiteral("Foul - 4 points")), QColor(0xc0, 0, 0));
    EXPECT_EQ(LineColour(*holder.Wbhelp, QStringLiteral("Aim with the mouse")), QColor(0, 0x60, 0));

    Exitprogram();
    MainShutdown(holder);
}

TEST_F(MainWindowPagesTest, WithoutAWebServerThreePagesAreReportedAndTheStartGoesOn) {
    Holder holder({}, ProgramDir());
    Start(holder, QStringLiteral("http://127.0.0.1:1/"));

    EXPECT_EQ(Reports(), 3) << ErrorFormText().toStdString();
    for (const char* pane : {"compose:", "chat:", "SmileyBrowser:"})
        EXPECT_EQ(ErrorFormText().count(QStringLiteral("could not be loaded into ") + QLatin1String(pane)), 1) << pane;
    EXPECT_TRUE(holder.isVisible());
    // The help lines still show, in the short error page.
    holder.ShowHelp(QStringLiteral("Aim with the mouse"), QStringLiteral("nonCritical"));
    EXPECT_TRUE(holder.Wbhelp->Document()->body().innerHTML().contains(QStringLiteral("Aim with the mouse")));
    EXPECT_TRUE(holder.Wbhelp->toPlainText().contains(QStringLiteral("Aim with the mouse")));

    Exitprogram();
    MainShutdown(holder);
}

}  // namespace
