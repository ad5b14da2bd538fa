// The program update against the servers program's web service: the offer
// window, and the download that is started only when it is signed by the
// publisher for a newer version.
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "platform/web/web_browser.h"
#include "start_screen_fixture.h"
#include "startup/program_update.h"

namespace {

// The tests publish a program file, its signature and the notes in the test server's web folder,
// then let the start screen or the offer window act on them. A host object stands between the
// screen and the system: it records boxes, started programs and the end of the program, so nothing
// is really launched. UpdateNow is tested directly for the download and its checks, while
// OfferingHost lets the real offer window appear and answers it from a list. The answer is carried
// by the host's state, where DontUpdate ends the offers. A screen has to be run before UpdateNow
// is called on it.
class ProgramUpdateTest : public StartScreenTest {
protected:
    // Publishes a program file of n bytes with a signature made by privateKey for version.
    void PublishProgram(qsizetype n, const QByteArray& privateKey, const QString& version,
                        const QByteArray& signedBytes = {}) {
        // The bytes are kept in the fixture, so a test can compare the saved download with what
        // was published.
        program = QByteArray(n, 'p');
        Write(web + "update7/feltmark.exe", program);
        // With signedBytes given, the signature is a genuine one over other content than the
        // published file, which is how a tampered download is made.
        Write(web + "update7/feltmark.exe.sig",
              platform::MakeSignatureFile(privateKey, version, signedBytes.isEmpty() ? program : signedBytes));
    }
    QString Saved() const { return host.programFolder + "NewVersion.exe"; }

    QByteArray program;
};

// The start screen's host showing the real offer window, answered by the
// player's next answer once the notes have loaded.
class OfferingHost : public RecordingHost {
public:
    // The timer is a local and ends with this call, so it has to be started before ShowOffer and
    // can answer only while ShowOffer runs the events. Its function may therefore refer to the
    // locals and to the screen.
    void ShowUpdateOffer(SplashScreen& screen) override {
        ++offers;
        QTimer poll;
        poll.setInterval(20);
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* offer = screen.findChild<Update*>();
            // The first ticks may come before the offer has been created or shown; they simply
            // wait for the next one.
            if (!offer || !offer->isVisible()) return;
            // Notes that never load hold the answer back for 10 seconds at most, after which the
            // test goes on and fails at its own checks.
            if (!offer->Browser->toPlainText().contains("What is new") && waited.elapsed() < 10000) return;
            // Stopped before the callbacks, since an answer such as Yes can run events itself, and
            // another tick would then take the next offer's answer for this one.
            poll.stop();
            shown(*offer);
            // An offer beyond the prepared answers is closed, so an unexpected one shows in the
            // count and does not block the test.
            if (answers.isEmpty()) {
                offer->close();
                return;
            }
            // Taken off the list before it is called, so each offer uses up one answer.
            answers.takeFirst()(*offer);
        });
        poll.start();
        ShowOffer(screen);
    }
    void MessageBox(QWidget* parent, const QString& text, const QString& title) override {
        RecordingHost::MessageBox(parent, text, title);
        // Runs after the box has been recorded, and is optional: an empty function would throw
        // when called.
        if (onBox) onBox();
    }

    std::function<void(Update&)> shown = [](Update&) {};
    QList<std::function<void(Update&)>> answers;
    std::function<void()> onBox;
};

TEST_F(ProgramUpdateTest, TheOfferShowsTheNotesAndNoDeclines) {
    Write(web + "update7/revision.htm", "<html><body><p>What is new in 7.0.1</p></body></html>");
    SplashScreen screen(host);
    RunScreen(screen);
    Update offer(screen);
    EXPECT_EQ(offer.windowTitle(), QStringLiteral("You have version 7.0.0 would you like to update ?"));
    QElapsedTimer t;
    t.start();
    // The notes arrive through the event loop, so the loop has to be turned by hand here, for 10
    // seconds at most.
    while (!offer.Browser->toPlainText().contains("What is new") && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(offer.Browser->toPlainText().contains("What is new in 7.0.1"));
    offer.BtnNo_Click();
    EXPECT_TRUE(host.state.DontUpdate);
    EXPECT_FALSE(offer.BtnYes->isEnabled());
    EXPECT_FALSE(offer.BtnNo->isEnabled());
    // No also closes the dialog as accepted, so the result can't tell the answers apart;
    // DontUpdate does.
    EXPECT_EQ(offer.result(), QDialog::Accepted);
    // Closed by its frame, the offer leaves the answer open.
    host.state.DontUpdate = false;
    Update closed(screen);
    // QDialog treats closing by the frame as a rejection, so reject() stands for it. DontUpdate
    // was reset before, or the No above would still show.
    closed.reject();
    EXPECT_FALSE(host.state.DontUpdate);
}

// The size has to exceed 100 000 bytes, so 100 001 passes and 100 000 is refused with a message of
// its own. The offered text is 7.0.1 in each case; the version given to the signature is what
// varies. A properly signed 7.0.0 or 6.9.9 is thus refused although the screen announced 7.0.1.
TEST_F(ProgramUpdateTest, OnlyALargeEnoughNewerProgramSignedByThePublisherIsStarted) {
    auto other = platform::MakeSigningKeys();
    ASSERT_TRUE(other);
    const QString refused = "The update failed its verification and was not installed.";
    struct Case {
        const char* what;
        qsizetype size;
        QByteArray key;  // signed with (empty: the test's own)
        const char* version;
        bool tampered;
        bool started;
        const char* box;
        bool noSignature = false;  // no signature file is published
    } cases[] = {
        {"100 001 bytes, signed", 100001, {}, "7.0.1", false, true, ""},
        {"100 000 bytes", 100000, {}, "7.0.1", false, false, "The update size is incorrect"},
        {"another key", 100001, other->privateKey, "7.0.1", false, false, "verification"},
        {"tampered", 100001, {}, "7.0.1", true, false, "verification"},
        {"the same version", 100001, {}, "7.0.0", false, false, "verification"},
        {"an older version", 100001, {}, "6.9.9", false, false, "verification"},
        {"unsigned", 100001, {}, "7.0.1", false, false, "verification", true},
    };
    for (const Case& c : cases) {
        // Host and folder are shared by the cases, so the traces of the previous one are removed.
        // Otherwise its saved file or its box would be counted again.
        QFile::remove(Saved());
        host.started.clear();
        host.boxes.clear();
        host.ended = 0;
        PublishProgram(c.size, c.key.isEmpty() ? keys.privateKey : c.key, c.version,
                       c.tampered ? QByteArray(c.size, 'q') : QByteArray());
        // PublishProgram writes a signature each time, so the unsigned case takes it away
        // afterwards.
        if (c.noSignature) QFile::remove(web + "update7/feltmark.exe.sig");
        SplashScreen screen(host);
        RunScreen(screen);
        // The line end stays in the text, as in a version file that ends with one, and turns up
        // again in the caption and in the log.
        host.state.vtext = QStringLiteral("7.0.1\r\n");
        // The outcome is checked directly afterwards, so this call has to last until the download
        // is finished and judged.
        screen.UpdateNow();
        EXPECT_EQ(screen.Shown(screen.CheckVersion), QStringLiteral("Downloading ... 7.0.1\r\n")) << c.what;
        EXPECT_TRUE(screen.CheckVersion->styleSheet().contains("#ff0000")) << c.what;
        EXPECT_TRUE(screen.DLProgress->isVisible()) << c.what;
        EXPECT_GT(screen.Shown(screen.DLProgress).size(), 2) << "a dot per state change: " << c.what;
        EXPECT_FALSE(screen.PlayButton->isEnabled());
        if (c.started) {
            // The host records the command line, which is the saved file followed by its
            // arguments, instead of running it. The program is then ended once, to make way for
            // the new one.
            EXPECT_EQ(host.started, QStringList({Saved() + " /r feltmark"})) << c.what;
            EXPECT_EQ(host.ended, 1) << c.what;
            QFile saved(Saved());
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            EXPECT_EQ(saved.readAll(), program);
            EXPECT_TRUE(QFileInfo(Saved()).isExecutable());
            EXPECT_TRUE(host.boxes.isEmpty()) << host.boxes.join("|").toStdString();
        } else {
            EXPECT_TRUE(host.started.isEmpty()) << c.what;
            EXPECT_EQ(host.ended, 0) << c.what;
            // A refused download must not stay on the disk under the name from which an accepted
            // one is started.
            EXPECT_FALSE(QFileInfo::exists(Saved())) << c.what;
            // An assertion and not an expectation, because the lines below read the first box.
            ASSERT_EQ(host.boxes.size(), 1) << c.what;
            EXPECT_TRUE(host.boxes[0].contains(QString::fromLatin1(c.box))) << host.boxes[0].toStdString();
            // The wrapping in QByteArray compares the characters; two bare char pointers would be
            // compared by address. The size case has another wording and is left out.
            if (QByteArray(c.box) == "verification") EXPECT_TRUE(host.boxes[0].endsWith(refused));
        }
    }
    EXPECT_TRUE(Log().contains("User opted to accept update7.0.1\r\n"));
    EXPECT_TRUE(Log().contains("Downloading  " + host.site + "/update7/feltmark.exe"));
    EXPECT_TRUE(Log().contains("Received:100001 bytes"));
}

TEST_F(ProgramUpdateTest, AFailedDownloadIsReportedAndTheOfferComesBack) {
    SplashScreen screen(host);
    RunScreen(screen);
    host.state.vtext = QStringLiteral("7.0.1");
    // The server stops after the screen has run, so the download is the step that fails.
    server.Stop();
    screen.UpdateNow();
    ASSERT_EQ(host.boxes.size(), 1);
    EXPECT_TRUE(host.boxes[0].contains("Couldn't retreive the update at this time the error was "));
    EXPECT_TRUE(Log().contains(" at 4 in  downloadupgrade"));
    EXPECT_TRUE(host.started.isEmpty());
    EXPECT_FALSE(host.state.DontUpdate) << "the next run offers again";
}

// The offer as the start screen shows it, answered three ways in turn: its
// frame closed and a Yes whose download fails each bring it back at the
// screen's next run; No ends the offers for this run of the program.
TEST_F(ProgramUpdateTest, TheOfferComesBackUntilNoAndItsPicture) {
    Write(web + "update7/version.txt", "7.0.1");
    Write(web + "update7/revision.htm", "<html><body><h3>What is new in 7.0.1</h3><p>Faster cushions.</p></body></html>");
    folders.state.ProgramFolder = QStringLiteral(FELTMARK_BUILT_DATA_DIR) + QLatin1Char('/');
    OfferingHost offering;
    // This host replaces the fixture's, so it takes over the same folder and site. Saved() still
    // looks in the fixture's folder and would otherwise check the wrong place.
    offering.programFolder = host.programFolder;
    offering.site = host.site;
    QStringList captions;
    offering.shown = [&](Update& offer) {
        captions << offer.windowTitle();
        EXPECT_TRUE(offer.Browser->toPlainText().contains("Faster cushions.")) << offer.Browser->toPlainText().toStdString();
        // The caption has just been added, so the size is 1 at the first offer and the picture is
        // taken there alone.
        if (captions.size() > 1) return;
        const QImage picture = offer.grab().toImage();
        const QString shots = QString::fromLocal8Bit(qgetenv("FELTMARK_SHOTS"));
        if (!shots.isEmpty()) picture.save(QDir(shots).filePath(QStringLiteral("update_offer.png")));
    };
    // Used up in order, one for each offer. The close leaves the question open, the Yes fails
    // because the server is stopped just before the click, and the No ends the offers, which makes
    // three in all.
    offering.answers = {
        [](Update& offer) { offer.close(); },
        [&](Update& offer) {
            server.Stop();  // the download fails
            offer.BtnYes->click();
        },
        [&](Update& offer) {
            offer.BtnNo->click();
            EXPECT_FALSE(offer.BtnYes->isEnabled());
        },
    };
    // The server is back for the next run of the screen after the failure's box.
    offering.onBox = [&] {
        // The failure's box is the moment between the lost download and the screen's next run. The
        // site is copied again, since starting the server may change the fixture's and this host
        // holds its own copy.
        StartServer();
        offering.site = host.site;
    };

    SplashScreen screen(offering);
    // One call takes in all three offers and the failed download between them.
    RunScreen(screen, 60000);
    EXPECT_EQ(offering.offers, 3);
    EXPECT_EQ(captions, QStringList(3, QStringLiteral("You have version 7.0.0 would you like to update ?")));
    ASSERT_EQ(offering.boxes.size(), 1);
    EXPECT_TRUE(offering.boxes[0].contains("Couldn't retreive the update at this time the error was "));
    // The acceptance is logged for the Yes alone; neither the closed offer nor the No adds a line.
    EXPECT_EQ(Log().count("User opted to accept update7.0.1"), 1);
    EXPECT_TRUE(offering.state.DontUpdate);
    // After the No the screen still tells of the pending update but lets the player go on with
    // Play.
    EXPECT_EQ(screen.Shown(screen.CheckVersion), QStringLiteral("Update pending"));
    EXPECT_EQ(screen.Shown(screen.PlayButton), QStringLiteral("Play"));
    EXPECT_TRUE(offering.started.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Saved()));
}

}  // namespace
