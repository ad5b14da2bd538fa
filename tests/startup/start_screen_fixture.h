/*
 * Joins a recording host to a gtest fixture that serves update files from a temporary folder over
 * a real local HTTP server. Publish writes a file and its signature under the served folder, a
 * SplashScreen fetches from the address in host.site, and RunScreen pumps events until the
 * sequence has ended. A test then reads the outcome from the host's fields, the log and the
 * server's request log. The key must be in the hive and the server must be running before a screen
 * is shown, and SetUp sees to both.
 */
#pragma once
// The start screen's test bench: the program around it recorded, a key
// pair made by the test (in the setting UpdateKey), and the servers
// program's web service started as a process and stopped by its id.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "foundation/log.h"
#include "platform/system/signature.h"
#include "startup/splash_host.h"
#include "startup/splash_screen.h"
#include "startup/start_screen_state.h"
#include "support/server_process.h"
#include "support/test_folders.h"

// The program around the start screen, recorded.
class RecordingHost : public SplashHost {
public:
    StartScreenState& State() override { return state; }
    QString WebSite() const override { return site; }
    QString myGUID() const override { return QStringLiteral("guid-1"); }
    int32_t UserID() const override { return 12; }
    // Counts up before answering, so a host with hint 0 gives "hint 1" first, and PreviousHint
    // after "hint 2" gives "hint 1" again.
    QString NextHint() override { return QStringLiteral("hint %1").arg(++hint); }
    QString PreviousHint() override { return QStringLiteral("hint %1").arg(--hint); }
    QImage Background() const override { return QImage(); }
    bool MainWindowVisible() const override { return mainVisible; }
    void OpenWebAddress(const QString& url) override { opened << url; }
    void EndProgram() override { ++ended; }
    QString ProgramFileFolder() const override { return programFolder; }
    void StartProgram(const QString& path, const QStringList& arguments) override {
        started << path + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    }
    void ShowUpdateOffer(SplashScreen& screen) override {
        ++offers;
        // Sampled at the moment of the offer, because the flag may differ again once the sequence
        // has ended.
        offerTopMost << screen.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // The player's answer: No, or (while yesLeft lasts) a Yes whose download failed.
        if (yesLeft > 0) {
            // Leaves DontUpdate unset, so the repeated sequence offers again: yesLeft 1 gives two
            // offers, and the second one sets DontUpdate.
            --yesLeft;
            return;
        }
        state.DontUpdate = true;
    }
    void MessageBox(QWidget*, const QString& text, const QString& title) override { boxes << title + ": " + text; }

    StartScreenState state;
    QString site;
    int hint = 0;
    bool mainVisible = false;
    int yesLeft = 0;
    int offers = 0;
    QList<bool> offerTopMost;
    int ended = 0;
    QString programFolder;  // the program file's folder, ends in "/"
    QStringList started;
    QStringList opened;
    QStringList boxes;
};

class StartScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLogForTests();
        WriteLog(QStringLiteral("test"), true);
        InstallHive(&hive);
        auto k = platform::MakeSigningKeys();
        ASSERT_TRUE(k);
        keys = *k;
        hive.SetValue(QStringLiteral("UpdateKey"), QString::fromLatin1(keys.publicKey));
        host.programFolder = dir.path() + QStringLiteral("/bin/");
        QDir().mkpath(host.programFolder);
        web = dir.path() + QStringLiteral("/data/web/");
        QDir().mkpath(web + QStringLiteral("update7"));
        // The silent-server test rewrites this file while the server runs, and relies on the
        // change being picked up.
        Write(dir.path() + QStringLiteral("/rules.txt"), "");
        StartServer();
    }
    // The hive is uninstalled here because the member it points to is destroyed after TearDown.
    void TearDown() override {
        server.Stop();
        InstallHive(nullptr);
        ResetLogForTests();
    }
    void StartServer() {
        // Port 0 lets the system choose a free port, so the address can be built only after the
        // start has succeeded.
        ASSERT_TRUE(server.Start(FELTMARK_SERVERS_PROGRAM,
                                 {"--web", "--web-port", "0", "--data", dir.path() + "/data", "--rules",
                                  dir.path() + "/rules.txt", "--log", dir.path() + "/requests.log"}))
            << server.Output().toStdString();
        host.site = QStringLiteral("http://127.0.0.1:%1").arg(server.Port("web"));
    }
    // Replaces an existing file and creates its folders. A failed assertion leaves this function
    // but not the calling test.
    static void Write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QString Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Publishes a file on the server with its signature under the test's key.
    void Publish(const QString& remote, const QByteArray& bytes) {
        Write(web + remote, bytes);
        Write(web + remote + ".sig", platform::MakeSignatureFile(keys.privateKey, QStringLiteral("7.0.1"), bytes));
    }
    // Shows a start screen and waits (events running) until Play is enabled.
    void RunScreen(SplashScreen& screen, int limitMs = 30000) {
        screen.show();
        QElapsedTimer t;
        t.start();
        while (!(screen.PlayButton->isEnabled() && screen.Shown(screen.PlayButton) == QLatin1String("Play")) &&
               t.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(screen.PlayButton->isEnabled()) << "the sequence did not end";
    }
    QString Log() const { return Read(CurrentLogFileName()); }
    QString Requests() const { return Read(dir.path() + "/requests.log"); }

    TestFolders folders;
    ClsHive hive;
    platform::SigningKeys keys;
    // Declared before the server, so it is destroyed after it and the served folder outlives the
    // server object.
    QTemporaryDir dir;
    QString web;
    ServerProcess server;
    RecordingHost host;
};
