// The small browser against the servers program's web service, run as a
// process on 127.0.0.1 (port chosen by the system, stopped by its process
// id): the events in order with the addresses as written, cancelling,
// errors, a POST, pictures only from named hosts, and the test rules'
// redirects, silence and sizes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/web/web_browser.h"
#include "support/server_process.h"

namespace {

using platform::WebBrowser;

// Missing folders are made first, and an existing file is replaced. A failed assertion leaves only
// this helper, not the test that called it.
void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A redirect answer for the rules file (escapes as the rules read them).
QString Redirect(const QString& location) {
    // The double backslashes put \r and \n into the file as two characters each, so the whole
    // answer stays on one line of the rules.
    return QStringLiteral("HTTP/1.1 302 Found\\r\\nLocation: ") + location +
           QStringLiteral("\\r\\nContent-Length: 0\\r\\nConnection: close\\r\\n\\r\\n");
}

// GoogleTest builds a new fixture for every test, so each has its own folder, server process and
// browser. SetUp writes the files and rules, starts the server, then connects the signals; a test
// calls Go and compares the recorded events with the server's log.
class WebNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = dir.path() + QStringLiteral("/data");
        WriteFile(data + QStringLiteral("/web/rooms/1/x.htm"), "<html><body><p id=\"x\">room page</p></body></html>");
        // PORT is a placeholder: the port is known only once the server runs, so the picture test
        // fills it in later.
        WriteFile(data + QStringLiteral("/web/pictures.htm"),
                  "<html><body><img src=\"/smileys/grin.png\"><img src=\"http://localhost:" + QByteArray("PORT") +
                      "/smileys/smile.png\"></body></html>");
        QString rules;
        // Eleven rules, hop0 to hop10, each pointing to the next. The blank after the path ends
        // it: without it "GET /hop1" would also be the start of "GET /hop10".
        for (int i = 0; i <= 10; ++i)
            rules += QStringLiteral("web\tGET /hop%1 \treply\t").arg(i) + Redirect(QStringLiteral("/hop%1").arg(i + 1)) +
                     QLatin1Char('\n');
        rules += QStringLiteral("web\tGET /r1 \treply\t") + Redirect(QStringLiteral("r2")) + QLatin1Char('\n');
        rules += QStringLiteral("web\tGET /r2 \treply\t") + Redirect(QStringLiteral("/r3^a!b")) + QLatin1Char('\n');
        rules += QStringLiteral("web\tGET /passwd \treply\t") + Redirect(QStringLiteral("file:///etc/passwd")) + QLatin1Char('\n');
        rules += QStringLiteral("web\tGET /quiet \tsilence\n");
        WriteFile(dir.path() + QStringLiteral("/rules.txt"), rules.toUtf8());
        log = dir.path() + QStringLiteral("/requests.log");
        // The rules and pages must exist before this. A fatal failure here keeps the test body
        // from running without a server.
        ASSERT_TRUE(server.Start(QStringLiteral(FELTMARK_SERVERS_PROGRAM),
                                 {QStringLiteral("--web"), QStringLiteral("--web-port"), QStringLiteral("0"),
                                  QStringLiteral("--data"), data, QStringLiteral("--log"), log,
                                  QStringLiteral("--rules"), dir.path() + QStringLiteral("/rules.txt")}))
            << server.Output().toStdString();
        // Ends in a slash, so tests append paths without one.
        base = QStringLiteral("http://127.0.0.1:%1/").arg(server.Port(QStringLiteral("web")));
        // Far below the 8 seconds Go waits, so an unanswered request ends in the browser's own
        // timeout error and not in Go giving up.
        browser.SetTimeoutMs(1500);
        QObject::connect(&browser, &WebBrowser::BeforeNavigate2,
                         [this](const QString& url, int, const QString&, const QByteArray& post, const QString& headers,
                                bool& cancel) {
                             events << QStringLiteral("before ") + url;
                             lastPost = post;
                             lastHeaders = headers;
                             // Only an exact match cancels, so an address that was changed in any
                             // character would go through and show up in the log.
                             cancel = cancelBefore.contains(url);
                         });
        QObject::connect(&browser, &WebBrowser::NavigateComplete2,
                         [this](const QString& url) { events << QStringLiteral("complete ") + url; });
        QObject::connect(&browser, &WebBrowser::DocumentComplete, [this](const QString& url) {
            events << QStringLiteral("document ") + url;
            settled = true;
        });
        QObject::connect(&browser, &WebBrowser::NavigateError,
                         [this](const QString& url, const QString&, int status, bool& cancel) {
                             events << QStringLiteral("error %1 ").arg(status) + url;
                             cancel = cancelErrors;
                             // An error that is not cancelled is followed by the error page, whose
                             // DocumentComplete settles the navigation. A cancelled one has
                             // nothing after it, so it settles here.
                             if (cancel) settled = true;
                         });
    }

    // Navigates and lets events run until the navigation has settled.
    void Go(const QString& url, const QByteArray& post = {}, const QString& headers = {}) {
        // Cleared before Navigate, which may emit signals before it returns. A cancelled
        // navigation never sets settled, so the wait below also ends when the browser is no longer
        // busy.
        events.clear();
        settled = false;
        browser.Navigate(url, post, headers);
        QElapsedTimer t;
        t.start();
        while (!settled && browser.Busy() && t.elapsed() < 8000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Anything still in flight (pictures) gets its moment.
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Reads the file again on each call, so a test can poll it. A log that cannot be opened reads
    // as empty text.
    QString Log() {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Declared first and so destroyed last, after the server and the browser.
    QTemporaryDir dir;
    QString data, log, base;
    ServerProcess server;
    WebBrowser browser;
    QStringList events;
    QStringList cancelBefore;
    bool cancelErrors = false;
    bool settled = false;
    // Holds what the latest BeforeNavigate2 carried, which after a redirect is that of the last
    // hop.
    QByteArray lastPost;
    QString lastHeaders;
};

TEST_F(WebNavigationTest, EventsComeInOrderWithTheAddressAsWritten) {
    const QString url = base + QStringLiteral("rooms/1//x.htm");
    Go(url);
    EXPECT_EQ(events, (QStringList{"before " + url, "complete " + url, "document " + url}));
    EXPECT_EQ(browser.LocationURL(), url);
    EXPECT_EQ(browser.Document()->getElementById(QStringLiteral("x"))->innerHTML(), QStringLiteral("room page"));
    // The double slash reaches the server as written, although the file lies in rooms/1.
    EXPECT_TRUE(Log().contains(QStringLiteral("GET /rooms/1//x.htm HTTP/1.1")));

    // The root pages are there from the first start, in any letter case.
    Go(base + QStringLiteral("HelpPanel.HTM"));
    EXPECT_TRUE(browser.Document()->Head()->innerHTML().contains(QStringLiteral(".warning")));
    Go(base + QStringLiteral("smileys.htm"));
    const auto links = browser.Document()->getElementsByTagName(QStringLiteral("a"));
    ASSERT_FALSE(links.empty());
    EXPECT_EQ(links[0]->getAttribute(QStringLiteral("href")), QStringLiteral("smiley!smile.png!:)"));
    EXPECT_EQ(links[0]->firstChild()->getAttribute(QStringLiteral("alt")), QStringLiteral("smile :)"));
    // SetUp wrote none of these, so the server itself must have put them into the data folder.
    for (const char* page : {"compose.htm", "blankchat.htm", "noticeboard.htm", "close.htm", "smileys/grin.png"})
        EXPECT_TRUE(QFile::exists(data + QStringLiteral("/web/") + QLatin1String(page))) << page;
}

TEST_F(WebNavigationTest, AnAddressIsOfferedUnchangedAndACancelledOneIsNotFetched) {
    // Loads a page first, so that there is a document to stay when the next navigation is
    // cancelled.
    Go(base + QStringLiteral("rooms/1/x.htm"));
    const QString url = base + QStringLiteral("a.htm^PN=Al^ID=4");
    cancelBefore = {url};
    Go(url);
    EXPECT_EQ(events, QStringList{"before " + url});
    EXPECT_FALSE(Log().contains(QStringLiteral("a.htm")));
    EXPECT_EQ(browser.LocationURL(), base + QStringLiteral("rooms/1/x.htm"));  // the document stays

    // The same address without the cancelling: now it is fetched and logged, which shows that its
    // absence above came from the cancel.
    cancelBefore.clear();
    Go(url);
    ASSERT_GE(events.size(), 2);
    EXPECT_EQ(events[0], "before " + url);
    EXPECT_EQ(events[1], "error 404 " + url);
    EXPECT_TRUE(Log().contains(QStringLiteral("a.htm")));
}

TEST_F(WebNavigationTest, ANotFoundPageShowsTheErrorPageUnlessCancelled) {
    Go(base + QStringLiteral("rooms/1/x.htm"));
    const QString missing = base + QStringLiteral("nothing.htm");
    cancelErrors = true;
    Go(missing);
    // With the error cancelled, neither a complete nor a document event follows, and the earlier
    // page stays.
    EXPECT_EQ(events, (QStringList{"before " + missing, "error 404 " + missing}));
    EXPECT_EQ(browser.LocationURL(), base + QStringLiteral("rooms/1/x.htm"));

    cancelErrors = false;
    Go(missing);
    EXPECT_EQ(events, (QStringList{"before " + missing, "error 404 " + missing, "complete about:neterror",
                                   "document about:neterror"}));
    // The error page names the address that failed, while LocationURL is that of the error page.
    EXPECT_TRUE(browser.Document()->body().innerHTML().contains(missing));
}

TEST_F(WebNavigationTest, APostSendsItsBytesAndHeader) {
    const QString url = base + QStringLiteral("compose.htm");
    // The leading ? is part of the body and must arrive with it; nothing here is encoded or
    // trimmed.
    const QByteArray post = "?GUID={7}&lan=&mac=00-11&ID=0";
    const QString headers = QStringLiteral("Content-Type: application/x-www-form-urlencoded\r\n");
    Go(url, post, headers);
    EXPECT_EQ(lastPost, post);
    EXPECT_EQ(lastHeaders, headers);
    EXPECT_EQ(events.last(), "document " + url);
    // Hides the fixture's log, which is the path; Log() still reads the file through that member.
    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("POST /compose.htm HTTP/1.1")));
    EXPECT_TRUE(log.contains(QStringLiteral("Content-Type: application/x-www-form-urlencoded")));
    // The body as it went, but for the identity, which the log never shows.
    EXPECT_TRUE(log.contains(QStringLiteral("\\r\\n\\r\\n?GUID=*****&lan=&mac=00-11&ID=0")));
    EXPECT_FALSE(log.contains(QStringLiteral("{7}")));
}

TEST_F(WebNavigationTest, PicturesComeOnlyFromNamedHosts) {
    QFile page(data + QStringLiteral("/web/pictures.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    QByteArray html = page.readAll();
    page.close();
    WriteFile(data + QStringLiteral("/web/pictures.htm"),
              html.replace("PORT", QByteArray::number(server.Port(QStringLiteral("web")))));
    browser.resize(300, 200);
    browser.show();
    Go(base + QStringLiteral("pictures.htm"));
    QElapsedTimer t;
    t.start();
    // Pictures are fetched after the document is complete, so the log is polled. The check that
    // smile.png is absent comes after grin.png has arrived, when the other would have had its
    // chance too.
    while (!Log().contains(QStringLiteral("grin.png")) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(Log().contains(QStringLiteral("GET /smileys/grin.png")));
    EXPECT_FALSE(Log().contains(QStringLiteral("smile.png")));
}

TEST_F(WebNavigationTest, RedirectHopsAreEachOfferedAndCountedAndACancelledHopIsNotFetched) {
    const QString r1 = base + QStringLiteral("r1"), r2 = base + QStringLiteral("r2"),
                  r3 = base + QStringLiteral("r3^a!b");
    cancelBefore = {r3};
    Go(r1);
    // The relative r2 is resolved against r1, and ^ and ! in the third address stay as the server
    // sent them.
    EXPECT_EQ(events, (QStringList{"before " + r1, "before " + r2, "before " + r3}));
    EXPECT_TRUE(Log().contains(QStringLiteral("GET /r2 ")));
    EXPECT_FALSE(Log().contains(QStringLiteral("r3")));

    // Ten hops are followed; the eleventh is an error and not fetched.
    Go(base + QStringLiteral("hop0"));
    // hop0 itself and the ten redirects to hop1 up to hop10 make 11. The answer of hop10 would be
    // the eleventh redirect, so the error carries hop10's address and hop11 is never offered.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const QString& e) { return e.startsWith("before "); }), 11);
    EXPECT_TRUE(events.contains(QStringLiteral("error %1 ").arg(platform::kNavigateRedirects) + base +
                                QStringLiteral("hop10")));
    EXPECT_TRUE(Log().contains(QStringLiteral("GET /hop10 ")));
    EXPECT_FALSE(Log().contains(QStringLiteral("GET /hop11 ")));
}

TEST_F(WebNavigationTest, FailuresHaveTheirOwnStatus) {
    // Five megabytes, written while the server is already running.
    WriteFile(data + QStringLiteral("/web/big.htm"), QByteArray(5 * 1024 * 1024, 'x'));
    const struct {
        QString url;
        int status;
    } cases[] = {
        {base + QStringLiteral("quiet"), platform::kNavigateTimedOut},
        {QStringLiteral("http://127.0.0.1:1/x.htm"), platform::kNavigateRefused},
        {base + QStringLiteral("big.htm"), platform::kNavigateTooLarge},
        {base + QStringLiteral("passwd"), platform::kNavigateScheme},
        {QStringLiteral("javascript:alert(1)"), platform::kNavigateScheme},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        Go(c.url);
        // After a redirect the error names the target that was refused, not the address asked for.
        // The javascript address has the same status but was given directly, so it is named
        // itself.
        const QString failed = c.status == platform::kNavigateScheme && c.url.endsWith(QStringLiteral("passwd"))
                                   ? QStringLiteral("file:///etc/passwd")
                                   : c.url;
        EXPECT_TRUE(events.contains(QStringLiteral("error %1 ").arg(c.status) + failed)) << events.join('|').toStdString();
        EXPECT_EQ(browser.LocationURL(), QStringLiteral("about:neterror"));
        // On Unix systems the password file has a line starting with "root:", so this shows that
        // its content did not reach the page.
        EXPECT_FALSE(browser.Document()->body().innerHTML().contains(QStringLiteral("root:")));
    }
}

TEST_F(WebNavigationTest, ANewNavigationEndsTheRunningOneSilently) {
    // Left running on purpose. Go clears the events, so this navigation's own "before" is not in
    // the list compared below.
    browser.Navigate(base + QStringLiteral("quiet"));
    const QString url = base + QStringLiteral("rooms/1/x.htm");
    Go(url);
    // Two seconds are longer than the 1500 ms timeout, so an abandoned request that was still
    // alive would report its error within this wait.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(events, (QStringList{"before " + url, "complete " + url, "document " + url}));
    EXPECT_EQ(browser.LocationURL(), url);
}

}  // namespace
