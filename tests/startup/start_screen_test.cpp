// The start screen's activation sequence against the servers program's web
// service (a process started by the test, stopped by its id): the version
// check with newer, same and older versions, the offer (recorded), the
// signed update list, a silent server, updates switched off, and the
// buttons.
#include "protocol/program_version.h"
#include "start_screen_fixture.h"
#include "support/stepping_clock.h"

namespace {

// One host serves the three passes without a reset, so the checks after the loop count over all of
// them: three hints and three list fetches.
TEST_F(StartScreenTest, SameOrOlderVersionsAreNotOfferedAndTheListIsProcessed) {
    // "6.9.9" is already lower in its first part. The last version ends in a line break, which
    // must not make it look different from the program's own.
    for (const QByteArray& published : {QByteArray(), QByteArray("6.9.9"), QByteArray("7.0.0\r\n")}) {
        if (published.isEmpty()) QFile::remove(web + "update7/version.txt");  // the server's own version
        else Write(web + "update7/version.txt", published);
        SplashScreen screen(host);
        RunScreen(screen);
        EXPECT_EQ(host.offers, 0) << published.toStdString();
        EXPECT_EQ(screen.Shown(screen.CheckVersion), QStringLiteral("All up to date !"));
        EXPECT_EQ(screen.Shown(screen.PlayButton), QStringLiteral("Play"));
        EXPECT_EQ(screen.Shown(screen.LblVersion), MyVersion());
        // The offer takes the window down from the top, so with no offer made the flag must still
        // be set at the end.
        EXPECT_TRUE(screen.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    EXPECT_EQ(host.hint, 3) << "each run shows the next hint";
    EXPECT_TRUE(Requests().contains("GET /update7/version.txt?guid-1 HTTP/1.1"));
    // The space after the name keeps requests for update.txt.sig out of the count, so 3 means one
    // fetch of the list for each pass.
    EXPECT_EQ(Requests().count("GET /update7/update.txt "), 3);
    EXPECT_TRUE(Log().contains("showing splashscreen"));
    EXPECT_TRUE(Log().contains("Checking for program updates"));
    EXPECT_TRUE(Log().contains("Checking resources"));
    EXPECT_FALSE(Log().contains("Error:"));
    EXPECT_TRUE(IsVersionText(MyVersion()));
}

TEST_F(StartScreenTest, ANewerVersionIsOfferedUntilDeclined) {
    Write(web + "update7/version.txt", "7.0.1");
    // The sequence starts again after each offer, whatever the answer, so hints is offers plus
    // one. In {1, 2, 3} the first run ends in a failed Yes, the second in a No, and the third
    // finds DontUpdate set and finishes.
    struct Case {
        int failedYes;  // offers answered Yes whose download failed, before the No
        int offers;
        int hints;
    } cases[] = {{0, 1, 2}, {1, 2, 3}};
    for (const Case& c : cases) {
        // The case before left DontUpdate set, which would suppress the offer in this one. The
        // counters are cleared with it because the host is shared.
        host.state = StartScreenState{};
        host.offers = 0;
        host.hint = 0;
        host.offerTopMost.clear();
        host.yesLeft = c.failedYes;
        SplashScreen screen(host);
        RunScreen(screen);
        EXPECT_EQ(host.offers, c.offers);
        EXPECT_EQ(host.hint, c.hints) << "each run of the sequence advances the hint";
        // Each entry was taken while an offer was being made, so this covers the repeated offers
        // as well as the first.
        for (const bool topMost : host.offerTopMost) EXPECT_FALSE(topMost) << "the offer is not under the screen";
        EXPECT_EQ(screen.Shown(screen.CheckVersion), QStringLiteral("Update pending"));
        EXPECT_TRUE(screen.PlayButton->isEnabled());
        EXPECT_EQ(screen.Shown(screen.PlayButton), QStringLiteral("Play"));
        EXPECT_TRUE(host.state.DontUpdate);
        EXPECT_EQ(host.state.vtext, QStringLiteral("7.0.1"));
    }
    EXPECT_TRUE(Log().contains("Newer Verion Available"));
    // A later showing (the About menu) remembers the answer.
    host.offers = 0;
    // host.state is kept on purpose here: DontUpdate is still true from the last case, so a new
    // screen must reach Play without offering, yet still tell the player that an update is
    // pending.
    SplashScreen again(host);
    RunScreen(again);
    EXPECT_EQ(host.offers, 0);
    EXPECT_EQ(again.Shown(again.CheckVersion), QStringLiteral("Update pending"));
}

TEST_F(StartScreenTest, UnreadableVersionsAndMissingAnswersFollowTheFailureRule) {
    // A part out of range fails the comparison, which goes on into the offer.
    Write(web + "update7/version.txt", "7.0.40000");
    {
        SplashScreen screen(host);
        RunScreen(screen);
        // The offer is made although the comparison threw: the error is logged with its step
        // number and the sequence carries on from there.
        EXPECT_EQ(host.offers, 1);
        EXPECT_TRUE(Log().contains("Error:Overflow at 15 in splashscreen.activate"));
    }
    // An empty version file: no connection, nothing more fetched.
    Write(web + "update7/version.txt", "");
    // The offer above set DontUpdate. Without this reset, zero offers below would prove nothing
    // about the empty version file.
    host.state = StartScreenState{};
    host.offers = 0;
    // Taken as a baseline, since the run above may have fetched the list. An unchanged count shows
    // that this run stopped before asking for it.
    const int listFetches = Requests().count("GET /update7/update.txt ");
    {
        SplashScreen screen(host);
        RunScreen(screen);
        EXPECT_EQ(host.offers, 0);
        EXPECT_EQ(screen.Shown(screen.CheckVersion), QStringLiteral("No connection available"));
        EXPECT_TRUE(Log().contains("No Connection Available"));
        EXPECT_EQ(Requests().count("GET /update7/update.txt "), listFetches);
    }
    // No server at all: the same, at once (refused, not timed out).
    server.Stop();
    {
        SplashScreen screen(host);
        RunScreen(screen);
        EXPECT_EQ(screen.Shown(screen.CheckVersion), QStringLiteral("No connection available"));
        EXPECT_TRUE(Log().contains(" at 13 in splashscreen.activate"));
        // The log is not reset between the blocks, so this rules out a time-out in any of the
        // three runs.
        EXPECT_FALSE(Log().contains("Request timed out"));
    }
}

TEST_F(StartScreenTest, ASilentServerFailsAtTenSeconds) {
    // The rule's fields are separated by tabs. It names the version request alone, the first thing
    // the sequence needs from the server.
    Write(dir.path() + "/rules.txt", "web\tGET /update7/version.txt\tsilence\n");
    // The ten seconds pass on the program's clock, a quarter of a second each
    // time the waiting transfer reads it.
    SteppingClock clock(0.25);
    const double started = clock.Peek();
    SplashScreen screen(host);
    RunScreen(screen);
    EXPECT_GE(clock.Peek() - started, 10.0);
    // Allows 40 to 43 steps, from 10.0 to 10.75 seconds: the wait must end soon after the limit,
    // and the other parts of the sequence must hardly read the clock.
    EXPECT_LT(clock.Peek() - started, 11.0);
    EXPECT_EQ(screen.Shown(screen.CheckVersion), QStringLiteral("No connection available"));
    EXPECT_TRUE(Log().contains("Error:Request timed out at 13 in splashscreen.activate"));
    EXPECT_TRUE(Log().contains("No Connection Available"));
    EXPECT_EQ(screen.Shown(screen.PlayButton), QStringLiteral("Play"));
}

TEST_F(StartScreenTest, TheSignedListUpdatesFilesAndABrokenOrUnsignedOneChangesNothing) {
    // The list below holds no directive that creates the folder, so it has to exist before the new
    // table can be written into it.
    QDir().mkpath(folders.dataFolder + "tables");
    Publish("update7/tables/new.scn", "a new table");
    // An entry reads target, "^", path on the server, "!", date. The first line is a comment,
    // which gives the tampered case a shorter list to sign.
    const QByteArray list = "' tables\r\n[tp]tables\\new.scn^/update7/tables/new.scn!05/06/2010\r\n";
    struct Case {
        const char* what;
        QByteArray published;  // the list served
        bool sign;
        QByteArray signAs;  // the list the signature was made for, when not the served one
        bool written;
        const char* logged;  // in the run's log, empty: no failure
    } cases[] = {
        {"signed", list, true, {}, true, ""},
        {"unsigned", list, false, {}, false, "update7/update.txt is not signed"},
        {"tampered", list, true, "' tables\r\n", false, "failed its signature check"},
        {"a bad date", "[tp]tables\\new.scn^/update7/tables/new.scn!5 June\r\n", true, {}, false, ""},
    };
    for (const Case& c : cases) {
        // Clears what the case before left behind. The table written by "signed" would otherwise
        // pass for a write by "unsigned", and the old signature would still match the same list.
        QFile::remove(folders.dataFolder + "tables/new.scn");
        QFile::remove(web + "update7/update.txt.sig");
        Write(web + "update7/update.txt", c.published);
        if (c.sign)
            Write(web + "update7/update.txt.sig",
                  platform::MakeSignatureFile(keys.privateKey, "7.0.1", c.signAs.isEmpty() ? c.published : c.signAs));
        host.boxes.clear();
        // A fresh log for each case, so that a message found below comes from this run.
        ResetLogForTests();
        WriteLog(QStringLiteral("test"), true);
        SplashScreen screen(host);
        RunScreen(screen);
        EXPECT_EQ(QFileInfo::exists(folders.dataFolder + "tables/new.scn"), c.written) << c.what;
        // The label reports the version check and reads the same in all four cases. Trouble with
        // the list shows in the message box instead.
        EXPECT_EQ(screen.Shown(screen.CheckVersion), QStringLiteral("All up to date !")) << c.what;
        const bool problem = !c.written;
        EXPECT_EQ(host.boxes.size(), problem ? 1 : 0) << c.what;
        if (problem) EXPECT_TRUE(host.boxes.value(0).startsWith("Update problem: ")) << c.what;
        // The bad date is checked by its message box and the missing file, so it has no text to
        // look for here.
        if (*c.logged) {
            EXPECT_TRUE(Log().contains(QString::fromLatin1(c.logged))) << c.what << Log().toStdString();
            EXPECT_TRUE(Log().contains(QStringLiteral(" at 19 in splashscreen.activate"))) << c.what;
        }
    }
}

TEST_F(StartScreenTest, WithoutAPublisherKeyUpdatesAreOff) {
    hive.SetValue(QStringLiteral("UpdateKey"), QString());
    Write(web + "update7/version.txt", "7.0.1");
    Publish("update7/update.txt", "'MKDIR [tp]made\r\n");
    // Two showings, because the message about updates being off must be logged once for both and
    // not once for each.
    for (int showing = 0; showing < 2; ++showing) {
        SplashScreen screen(host);
        RunScreen(screen);
        EXPECT_EQ(screen.Shown(screen.CheckVersion), QStringLiteral("All up to date !"));
    }
    EXPECT_EQ(host.offers, 0);
    EXPECT_EQ(Log().count("Updates are off: no publisher key is set (setting UpdateKey)"), 1);
    // Without a space after the name this also counts requests for the signature, so neither the
    // list nor its signature was asked for.
    EXPECT_EQ(Requests().count("GET /update7/update.txt"), 0);
    EXPECT_FALSE(QFileInfo::exists(folders.dataFolder + "made"));
}

TEST_F(StartScreenTest, ButtonsAndTheProgressDots) {
    SplashScreen screen(host);
    // Play does nothing while the sequence runs.
    screen.PlayButton_Click();
    EXPECT_FALSE(screen.Unloaded());
    RunScreen(screen);

    screen.RanksButton_Click();
    // A window that stays on top would cover the web page that has just been opened.
    EXPECT_FALSE(screen.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    screen.Website_Click();
    EXPECT_EQ(host.opened, QStringList({host.site + "/support/leagueLeaders.aspx?id=12", host.site}));
    EXPECT_EQ(screen.Shown(screen.Website), host.site);

    // The run itself showed "hint 1", so next gives "hint 2" and previous returns to "hint 1".
    screen.nexthint_Click();
    EXPECT_EQ(screen.Shown(screen.LblHint), QStringLiteral("hint 2"));
    EXPECT_EQ(screen.TextColor, QColor(0, 0, 0));
    screen.PrevHint_Click();
    EXPECT_EQ(screen.Shown(screen.LblHint), QStringLiteral("hint 1"));

    screen.SetCaption(screen.DLProgress, QString());
    // Each call adds one dot. From an empty caption 99 calls give 99 dots, and the hundredth
    // starts over with a single dot, so the line never grows beyond 99.
    for (int i = 0; i < 99; ++i) screen.Inet_StateChanged(7);
    EXPECT_EQ(screen.Shown(screen.DLProgress).size(), 99);
    screen.Inet_StateChanged(7);
    EXPECT_EQ(screen.Shown(screen.DLProgress), QStringLiteral("."));

    // Close at start-up ends the program; from the About menu only the screen goes.
    screen.PbClose_Click();
    EXPECT_TRUE(screen.Unloaded());
    EXPECT_EQ(host.ended, 1);
    host.mainVisible = true;
    SplashScreen about(host);
    RunScreen(about);
    about.PbClose_Click();
    EXPECT_TRUE(about.Unloaded());
    EXPECT_EQ(host.ended, 1);

    // mainVisible is still true here, so this covers Play from the About menu: the screen goes and
    // the program's end is not asked for again.
    SplashScreen played(host);
    RunScreen(played);
    played.PlayButton_Click();
    EXPECT_TRUE(played.Unloaded());
    EXPECT_EQ(host.ended, 1);
}

TEST_F(StartScreenTest, Picture) {
    // The screen's pictures are looked for under the program folder, so it is pointed at the built
    // data before the screen is created.
    folders.state.ProgramFolder = QStringLiteral(FELTMARK_BUILT_DATA_DIR) + QLatin1Char('/');
    host.hint = 4;
    SplashScreen screen(host);
    RunScreen(screen);
    const QImage picture = screen.grab().toImage();
    const QString shots = QString::fromLocal8Bit(qgetenv("FELTMARK_SHOTS"));
    // Without FELTMARK_SHOTS the picture is checked in memory and no file is written.
    if (!shots.isEmpty()) picture.save(QDir(shots).filePath(QStringLiteral("start_screen.png")));
    EXPECT_EQ(screen.Shown(screen.CheckVersion), QStringLiteral("All up to date !"));
    // The painted labels are on the window's surface, not blank.
    int lit = 0;
    // geometry() is relative to the label's parent, so it fits the picture only while the label
    // sits directly on the screen and one picture pixel is one widget unit.
    const QRect status = screen.CheckVersion->geometry();
    // bottom() and right() are the last row and column inside the rectangle, hence "<=". A pixel
    // counts as lit above grey 150 of 255, and more than 20 are needed, so a plain dark area
    // fails.
    for (int y = status.top(); y <= status.bottom(); ++y)
        for (int x = status.left(); x <= status.right(); ++x) lit += qGray(picture.pixel(x, y)) > 150;
    EXPECT_GT(lit, 20);
}

}  // namespace
