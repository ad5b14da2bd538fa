// The HTTP transfer control against the servers program's web service:
// bytes and Windows-1252 text, failures other than 200, a silent server
// bounded by the time-out on the program's clock, and the thread held
// meanwhile.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/net/http_transfer.h"
#include "platform/system/program_error.h"
#include "support/server_process.h"
#include "support/stepping_clock.h"

using platform::Inet;

namespace {

class HttpTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString web = dir.path() + QStringLiteral("/data/web/");
        QDir().mkpath(web);
        QFile f(web + QStringLiteral("file.bin"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("euro \x80 and zero \0 end", 21));
        f.close();
        QFile rules(dir.path() + QStringLiteral("/rules.txt"));
        ASSERT_TRUE(rules.open(QIODevice::WriteOnly));
        rules.write("web\tGET /silent\tsilence\n");
        rules.close();
        ASSERT_TRUE(server.Start(FELTMARK_SERVERS_PROGRAM,
                                 {"--web", "--web-port", "0", "--data", dir.path() + "/data", "--rules",
                                  dir.path() + "/rules.txt"}))
            << server.Output().toStdString();
        base = QStringLiteral("http://127.0.0.1:%1").arg(server.Port("web"));
    }

    QTemporaryDir dir;
    ServerProcess server;
    QString base;
};

TEST_F(HttpTransferTest, FetchesBytesAndAnsiTextWithItsStates) {
    Inet inet;
    std::vector<int> states;
    QObject::connect(&inet, &Inet::StateChanged, [&](int s) { states.push_back(s); });
    EXPECT_EQ(inet.OpenURLBytes(base + "/file.bin"), QByteArray("euro \x80 and zero \0 end", 21));
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states.front(), platform::icRequesting);
    EXPECT_EQ(states.back(), platform::icResponseCompleted);
    EXPECT_EQ(inet.OpenURL(base + "/file.bin"),
              QStringLiteral("euro ") + QChar(0x20AC) + QStringLiteral(" and zero ") + QChar(0) + QStringLiteral(" end"));
}

TEST_F(HttpTransferTest, AnythingButStatus200Fails) {
    Inet inet;
    inet.RequestTimeout = 5;
    EXPECT_THROW(inet.OpenURLBytes(base + "/missing.txt"), ProgramError);
    EXPECT_THROW(inet.OpenURLBytes(QStringLiteral("ftp://127.0.0.1/x")), ProgramError);
    // A refused connection fails as refused, without waiting for the time-out.
    const QString refused = base + "/file.bin";
    server.Stop();
    try {
        inet.OpenURLBytes(refused);
        ADD_FAILURE() << "a refused connection gave an answer";
    } catch (const ProgramError& e) {
        EXPECT_NE(e.Description(), QStringLiteral("Request timed out"));
    }
}

TEST_F(HttpTransferTest, SilentServerFailsAtTheTimeOutAndHoldsTheThread) {
    Inet inet;
    inet.RequestTimeout = 3;
    bool timerRan = false;
    // The timer's call is bound to this test's lifetime: when the fetch
    // holds it back it is dropped here instead of writing into a finished
    // test's stack later.
    QObject scope;
    QTimer::singleShot(0, &scope, [&] { timerRan = true; });
    std::vector<int> states;
    QObject::connect(&inet, &Inet::StateChanged, [&](int s) { states.push_back(s); });
    {
        // The time-out runs on the program's clock: here a tenth of a second
        // each time the waiting control reads it.
        SteppingClock clock(0.1);
        const double started = clock.Peek();
        try {
            inet.OpenURLBytes(base + "/silent");
            ADD_FAILURE() << "a silent server gave an answer";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Description(), QStringLiteral("Request timed out"));
        }
        // It ended at the first reading at or past the time-out.
        EXPECT_GE(clock.Peek() - started, 3.0);
        EXPECT_LT(clock.Peek() - started, 3.3);
    }
    EXPECT_FALSE(timerRan) << "an event ran during the fetch";
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), platform::icError);
    // The control is usable again at once.
    EXPECT_EQ(inet.OpenURLBytes(base + "/file.bin").size(), 21);
}

}  // namespace
