// What a new player meets, played as one plays it: the built program on a
// fresh data folder, on a display of its own, driven by real mouse clicks and
// key presses (xdotool), its screens looked at. One test per path. A picture
// of each step goes to FELTMARK_SHOTS when that names a folder.
//
// Nothing here waits a fixed time for the program: every step waits for
// what it needs (a window, a file the program writes, a picture that has
// changed) until a deadline, so a slow machine only makes the run longer.
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "player_session.h"

namespace {

// The buttons of the welcome box, from its top-left corner (its layout in
// twips, 15 to the pixel).
const QPoint kOnLine(202, 44);
const QPoint kForFun(202, 76);
const QPoint kForPoints(202, 108);
const QPoint kGuest(202, 140);
// The OK of a notice, and Yes and No of a question, from the box's corner.
const QPoint kOk(366, 140);
const QPoint kYes(135, 140);
const QPoint kNo(258, 140);
// The English button of the language chooser.
const QPoint kEnglish(169, 52);

const QString kWelcome = QStringLiteral("^Welcome to Feltmark$");
const QString kStartScreen = QStringLiteral("^Feltmark 7$");

class NewPlayerWalkThrough : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.DisplayUp()) << "no virtual display (Xvfb)"; }

    void TearDown() override {
        if (HasFailure()) {
            session.Save(session.Screen(), QStringLiteral("failed"));
            const QString log = session.Log();
            std::cerr << "---- the program's log (end) ----\n"
                      << log.right(4000).toStdString() << "\n---- windows ----\n"
                      << session.Windows(QStringLiteral(".")).join(QLatin1Char(' ')).toStdString() << '\n';
        }
        session.StopProgram();
        // The log of every path: no press may fall into a mode without a branch.
        EXPECT_FALSE(session.Log().contains(QStringLiteral("Unhandled mode")));
    }

    // Starts the program and answers the start screens up to the welcome
    // question; on the first start the language chooser comes first.
    void Start(bool first) {
        ASSERT_TRUE(session.StartProgram());
        if (first) {
            const QRect language = session.WaitForWindow(QStringLiteral("^Language$"));
            ASSERT_FALSE(language.isEmpty()) << "no language chooser on the first start";
            Shot(QStringLiteral("language"));
            session.Click(language.topLeft() + kEnglish);
        }
        const QRect start = session.WaitForWindow(kStartScreen);
        ASSERT_FALSE(start.isEmpty()) << "no start screen";
        Shot(QStringLiteral("start-screen"));
        // "Play" is the start screen's default button.
        session.MoveTo(start.center());
        session.Key(QStringLiteral("Return"));
        ASSERT_TRUE(session.WaitForNoWindow(kStartScreen));
        main = session.MainWindow();
        ASSERT_FALSE(main.isEmpty()) << "no main window titled with the version";
        welcome = session.WaitForWindow(kWelcome);
        ASSERT_FALSE(welcome.isEmpty()) << "no welcome question";
    }

    // The drawing area's views in the default layout, in screen pixels,
    // drawn in a little so that an edge is never counted.
    QRect Area() const { return main.adjusted(0, menuBar, 0, 0); }
    QRect Fraction(double l, double t, double r, double b) const {
        const QRect a = Area();
        return QRect(QPoint(a.left() + static_cast<int>(l * a.width()), a.top() + static_cast<int>(t * a.height())),
                     QPoint(a.left() + static_cast<int>(r * a.width()), a.top() + static_cast<int>(b * a.height())));
    }
    QRect Overhead() const { return Fraction(0.02, 0.02, 0.30, 0.28).adjusted(3, 3, -3, -3); }
    QRect CueCam() const { return Fraction(0.02, 0.42, 0.98, 0.98).adjusted(3, 3, -3, -3); }

    QImage Shot(const QString& name) {
        const QImage picture = session.Screen();
        session.Save(picture, name);
        return picture;
    }

    // Waits until the picture inside r stops changing (the automatic camera
    // has come to rest) and returns it.
    QImage Settled(const QString& name, const QRect& r) {
        QImage last = session.Screen();
        PlayerSession::WaitUntil(
            [&] {
                const QImage next = session.Screen();
                const bool still = pictures::Changed(last, next, r) < r.width() * r.height() / 500;
                last = next;
                return still;
            },
            PlayerSession::kWaitMs);
        session.Save(last, name);
        return last;
    }

    // The table and its six pockets inside the Overhead: plenty of cloth,
    // and the cloth's edges inside the view, not cut off by it.
    void ExpectWholeTableInOverhead(const QImage& picture, const QString& what) {
        const QRect view = Overhead();
        EXPECT_GT(pictures::ClothShare(picture, view), 0.25) << what.toStdString();
        const QRect cloth = pictures::ClothBox(picture, view);
        EXPECT_GT(cloth.left(), view.left() + 2) << what.toStdString();
        EXPECT_LT(cloth.right(), view.right() - 2) << what.toStdString();
        EXPECT_GT(cloth.top(), view.top() + 2) << what.toStdString();
        EXPECT_LT(cloth.bottom(), view.bottom() - 2) << what.toStdString();
    }
    void ExpectCueCamOnTable(const QImage& picture, const QString& what) {
        EXPECT_GT(pictures::ClothShare(picture, CueCam()), 0.2) << what.toStdString();
    }

    void Choose(const QPoint& button) {
        const QRect box = session.WaitForWindow(kWelcome);
        ASSERT_FALSE(box.isEmpty());
        session.Click(box.topLeft() + button);
        ASSERT_TRUE(session.WaitForNoWindow(kWelcome));
    }

    PlayerSession session;
    QRect main;
    QRect welcome;
    int menuBar = 0;
};

TEST_F(NewPlayerWalkThrough, TheFirstStartAsksTheLanguageThenHowToPlay) {
    Start(true);
    const QImage first = Settled(QStringLiteral("first-welcome"), CueCam());
    ExpectWholeTableInOverhead(first, QStringLiteral("first start"));
    ExpectCueCamOnTable(first, QStringLiteral("first start"));
}

}  // namespace
