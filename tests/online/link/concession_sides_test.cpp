// A conceded or played-out game seen from each side, in each of the six
// games: the player who concedes to the computer, the on-line player who
// concedes, the on-line player whose opponent conceded, the winner and the
// loser of a frame played to its end, and a watcher. Every side must agree on
// the winner: the boxes, the word pictures of the views and the result
// report, and they still agree once the on-line opponent has left.
#include <gtest/gtest.h>

#include <algorithm>

#include "online/link/exit_program.h"
#include "online/link/game_commands.h"
#include "online/link/link_state.h"
#include "online/link/link_window.h"
#include "protocol/wire_messages.h"
#include "render/view_overlays.h"
#include "rules/frames.h"
#include "rules/shot_control_state.h"
#include "rules/shot_driver.h"
#include "support/recording_link_window.h"

namespace {

// The source rows of the word pictures that tell the end of a game.
constexpr int32_t kGameOverRow = 73;
constexpr int32_t kWonRow = 186;
constexpr int32_t kNextLegRow = 193;
constexpr int32_t kLostRow = 220;

// The concession reaches the servers; the frame against the computer ends
// through the referee's own end of a frame.
class ConnectedLeaving : public LeavingCalls {
public:
    bool InternetConnected() override { return true; }
    void SetQuitComputerGo() override {}
    void SetProgramEnding() override {}
    void CloseRoomSocket() override {}
    QString InputBox(const QString&, const QString&, const QString& Default) override { return Default; }
};

enum class Side { ConcedesToComputer, ConcedesOnLine, OpponentConceded, Watcher };

class ConcessionSidesTest : public ::testing::Test, protected ShotDriver {
protected:
    ConcessionSidesTest() {
        InstallLeavingCalls(&leaving);
        InstallLinkWindow(&linkWindow);
        InstallShotControl(&sc);
    }
    ~ConcessionSidesTest() override {
        InstallLeavingCalls(nullptr);
        InstallLinkWindow(nullptr);
        InstallShotControl(nullptr);
        Link().Spectating = false;
    }

    // Plays the concession; the winner's and the loser's names.
    void Concede(int32_t type, Side side) {
        const bool online = side != Side::ConcedesToComputer;
        NewGame(type, 1, !online, online ? 5 : 0, 1);
        RefereeState& ref = ctx.referee;
        ref.Breakshot = false;
        ref.Legs = 3;
        const bool snooker = IsSnookerGame(type);
        P(1).Score = snooker ? 8 : 0;
        P(2).Score = snooker ? 20 : 0;
        Link().Spectating = false;
        link.spectating = false;
        if (side == Side::Watcher) {
            ref.CurrentGame.OpponentIndex = 0;
            ref.IAmPlayer = 0;
            ref.SpectateGameID = 99;
            ref.GameID = 99;
            Link().Spectating = true;
            link.spectating = true;
        }
        ResetRecords();
        switch (side) {
            case Side::ConcedesToComputer:
            case Side::ConcedesOnLine:
                ref.CurrentPlayer = 1;
                ASSERT_TRUE(ConcedeFrame());
                break;
            case Side::OpponentConceded:
            case Side::Watcher: {
                ref.CurrentPlayer = 2;  // the opponent concedes in turn
                QStringList fields;
                ParseCommaList(QStringLiteral("CONCEDEFRAME"), fields);
                ProcessGameCommand(fields);
                break;
            }
        }
    }

    // The opponent closes its program after the end (a watcher hears a
    // player leave).
    void OpponentLeaves() {
        QStringList fields;
        ParseCommaList(QStringLiteral("DISCON"), fields);
        ProcessGameCommand(fields);
    }

    // An on-line frame that player 1 wins on its last shot, seen by player
    // iAm (0: a watcher). In Pool and 9 Ball it is the last leg of three.
    void PlayOut(int32_t type, int16_t iAm) {
        NewGame(type, 1, false, iAm == 0 ? 0 : 5, iAm == 0 ? 1 : iAm);
        RefereeState& ref = ctx.referee;
        ref.Breakshot = false;
        ref.Legs = 3;
        ref.CurrentPlayer = 1;
        Link().Spectating = false;
        link.spectating = false;
        if (iAm == 0) {
            ref.IAmPlayer = 0;
            ref.SpectateGameID = 99;
            ref.GameID = 99;
            Link().Spectating = true;
            link.spectating = true;
        }
        if (IsSnookerGame(type)) {
            P(1).Score = 20;
            P(2).Score = 8;
            P(1).BallOn = 0;  // nothing left
        } else {
            P(1).Score = 1;
            Remove(type == kPool ? 9 : 10);  // the black, the 9
        }
        ResetRecords();
        checkforgameover(Live(), Referee(), false);
    }

    std::vector<int32_t> PictureRows() {
        std::vector<int32_t> rows;
        for (const WordPicture& w : WordPictures(OverlayState{}, ctx.referee)) rows.push_back(w.sy);
        return rows;
    }

    // The views show the game over and, as result, only the picture of row
    // result (0: neither won nor lost).
    void ExpectGameOverShowing(int32_t result) {
        const std::vector<int32_t> rows = PictureRows();
        const auto shows = [&](int32_t row) { return std::count(rows.begin(), rows.end(), row) == 1; };
        EXPECT_TRUE(shows(kGameOverRow));
        EXPECT_FALSE(shows(kNextLegRow));
        EXPECT_EQ(shows(kWonRow), result == kWonRow);
        EXPECT_EQ(shows(kLostRow), result == kLostRow);
    }

    ConnectedLeaving leaving;
    RecordingLinkWindow linkWindow;
    ShotControlState sc;
};

TEST_F(ConcessionSidesTest, EverySideOfEveryGameAgreesOnTheWinner) {
    struct SideCase {
        const char* name;
        Side side;
        int16_t winner;
        int32_t result;  // the result picture's row, 0 for none
        const char* report;
    } sides[] = {
        {"conceder, against the computer", Side::ConcedesToComputer, 2, kLostRow, "reportwin: 2"},
        {"conceder, on line", Side::ConcedesOnLine, 2, kLostRow, nullptr},
        {"winner, on line", Side::OpponentConceded, 1, kWonRow, "reportwin: 1"},
        {"watcher", Side::Watcher, 1, 0, nullptr},
    };
    const int32_t games[] = {kShortSnooker, kFullSnooker, kMegaSnooker, kTestSnooker, kPool, kNineBall};
    for (const SideCase& s : sides) {
        for (const int32_t type : games) {
            for (const bool leaves : {false, true}) {
                if (leaves && s.side == Side::ConcedesToComputer) continue;
                SCOPED_TRACE(testing::Message() << s.name << ", game type " << type << (leaves ? ", the opponent left" : ""));
                Concede(type, s.side);
                if (leaves) OpponentLeaves();
                const RefereeState& ref = ctx.referee;
                const QString winner = P(s.winner).Name, loser = P(3 - s.winner).Name;
                EXPECT_TRUE(ref.gameover);
                EXPECT_EQ(ref.Winner, s.winner);
    
                // The views: the game is over, with the result this side had.
                ExpectGameOverShowing(s.result);
    
                // A box that names a winner names this one.
                const QStringList boxes = Boxes();
                EXPECT_TRUE(boxes.filter(loser + QStringLiteral(" wins")).isEmpty()) << boxes.join('\n').toStdString();
                // 9 Ball names the match's winner in a box, except to the player
                // who conceded on line.
                if (type == kNineBall && s.side != Side::ConcedesOnLine)
                    EXPECT_EQ(boxes.filter(winner + QStringLiteral(" wins the match")).size(), 1)
                        << boxes.join('\n').toStdString();
    
                // Only the winner's program, or the program that lost to the
                // computer, reports, and once.
                const QStringList reports = link.sends.filter(QStringLiteral("reportwin"));
                EXPECT_EQ(reports, s.report ? QStringList{QString::fromLatin1(s.report)} : QStringList{});
            }
        }
    }
}

TEST_F(ConcessionSidesTest, AFramePlayedToItsEndShowsEachSideItsOwnResult) {
    struct SideCase {
        const char* name;
        int16_t iAm;
        int32_t result;  // the result picture's row, 0 for none
        const char* report;
    } sides[] = {
        {"winner", 1, kWonRow, "reportwin: 1"},
        {"loser", 2, kLostRow, nullptr},
        {"watcher", 0, 0, nullptr},
    };
    const int32_t games[] = {kShortSnooker, kFullSnooker, kMegaSnooker, kTestSnooker, kPool, kNineBall};
    for (const SideCase& s : sides) {
        for (const int32_t type : games) {
            for (const bool leaves : {false, true}) {
                SCOPED_TRACE(testing::Message() << s.name << ", game type " << type << (leaves ? ", the opponent left" : ""));
                PlayOut(type, s.iAm);
                const QStringList reports = link.sends.filter(QStringLiteral("reportwin"));
                if (leaves) OpponentLeaves();
                const RefereeState& ref = ctx.referee;
                EXPECT_TRUE(ref.gameover);
                EXPECT_EQ(ref.Winner, 1);
                ExpectGameOverShowing(s.result);
                const QStringList boxes = Boxes();
                EXPECT_TRUE(boxes.filter(P(2).Name + QStringLiteral(" wins")).isEmpty()) << boxes.join('\n').toStdString();
                if (type == kNineBall)
                    EXPECT_EQ(boxes.filter(P(1).Name + QStringLiteral(" wins the match")).size(), 1)
                        << boxes.join('\n').toStdString();
                // A watcher's link sends no result whatever its referee asks
                // (the link's own tests hold that).
                if (s.iAm != 0)
                    EXPECT_EQ(reports, s.report ? QStringList{QString::fromLatin1(s.report)} : QStringList{});
            }
        }
    }
}

}  // namespace
