// The probe that tells whether a concession's result can reach the servers:
// the servers program's web service, up and then stopped by its process id.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "online/link/exit_program.h"
#include "context/game_context.h"
#include "support/server_process.h"
#include "support/test_folders.h"

namespace {

TEST(InternetConnected, AsksTheProgramsWebServer) {
    GameContext ctx;
    TestFolders folders;
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/web/update7")));
    QFile version(data + QStringLiteral("/web/update7/version.txt"));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write("7.0.0\n");
    version.close();

    ServerProcess web;
    ASSERT_TRUE(web.Start(FELTMARK_SERVERS_PROGRAM, {"--web", "--web-port", "0", "--data", data})) << web.Output().toStdString();
    Hive().SetValue(QStringLiteral("WebServer"), QStringLiteral("http://127.0.0.1:%1/").arg(web.Port("web")));
    EXPECT_EQ(VersionProbeUrl(), QStringLiteral("http://127.0.0.1:%1/update7/version.txt").arg(web.Port("web")));
    EXPECT_TRUE(InternetConnected());
    web.Stop();
    EXPECT_FALSE(InternetConnected());
}

}  // namespace
