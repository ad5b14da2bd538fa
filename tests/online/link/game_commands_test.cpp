// The game commands carried out on the receiving machine, on one game
// context with the start table loaded: the shot commands, the decisions, the
// end of the frame, chat and the connection.
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "foundation/interaction_modes.h"
#include "foundation/log.h"
#include "online/link/game_commands.h"
#include "online/link/link_state.h"
#include "online/link/link_window.h"
#include "online/link/spectating.h"
#include "protocol/wire_messages.h"
#include "physics/guide_state.h"
#include "physics/physics_params.h"
#include "platform/system/clock.h"
#include "rules/frames.h"
#include "rules/rules_recorders.h"
#include "rules/shot_control_state.h"
#include "support/start_table_game.h"
#include "support/recording_window.h"
#include "support/recording_link_window.h"
#include "support/joined_lines.h"

namespace {

using start_table::StartTableGame;

class GameCommandsTest : public ::testing::Test {
protected:
    GameCommandsTest() {
        SetWindowServices(&window);
        InstallLinkWindow(&linkWindow);
        InstallRulesWindow(&ui);
        InstallShotControl(&sc);
        platform::SetClock(&clock);
        ResetLogForTests();
        game.RackGame(kFullSnooker);
        Ref().IAmPlayer = 1;
        Ref().Players[1].Name = QStringLiteral("Ann");
        Ref().Players[2].Name = QStringLiteral("Bob");
        Ref().CurrentGame.OpponentName = QStringLiteral("Bob");
        Ref().CurrentGame.OpponentIndex = 7;
        ui.currentMode = kOpponentPlaying;
    }
    ~GameCommandsTest() override {
        SetWindowServices(nullptr);
        InstallLinkWindow(nullptr);
        InstallRulesWindow(nullptr);
        InstallShotControl(nullptr);
        platform::SetClock(nullptr);
        ResetLogForTests();
    }
    static RefereeState& Ref() { return Referee(); }
    // Runs one command as the link does: split into a fresh array.
    static void Run(const QString& command) {
        QStringList fields;
        ParseCommaList(command, fields);
        ProcessGameCommand(fields);
    }

    StartTableGame game;
    RecordingWindow window;
    RecordingLinkWindow linkWindow;
    RecordingRulesWindow ui;
    ShotControlState sc;
    platform::FixedClock clock;
};

TEST_F(GameCommandsTest, PositionsOfBalls) {
    ASSERT_TRUE(game.loaded);
    BallRecord& red = Table().Ball(5);
    const Vec3 at = red.Position;
    struct Case {
        const char* word;
        Vec3 shift;
        const char* onTable;
        bool reported;
    } cases[] = {
        {"PB", {0.0005f, 0, 0}, "1", false},
        {"POSITIONBALL", {0, 0.002f, 0}, "1", true},
        {"PB", {0, 0, 0}, "0", false},  // potted: off the table, position kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ResetLogForTests();
        red.Position = at;
        red.Velocity = {1, 2, 3};
        red.SpinOffset = {0.1f, 0.2f};
        Vec3 p = Vec3Add(at, c.shift);
        const QString text = Vec3ToText(p);
        Run(QStringLiteral("%1^5^%2^%3^1").arg(QString::fromLatin1(c.word), text, QString::fromLatin1(c.onTable)));
        EXPECT_TRUE(Vec3Equal(red.Position, p));
        EXPECT_TRUE(Vec3Equal(red.Velocity, Vec3{}));
        EXPECT_EQ(red.SpinOffset.x, 0);
        EXPECT_EQ(red.OnTable, QString::fromLatin1(c.onTable) == QLatin1String("1"));
        EXPECT_TRUE(red.Respot);
        EXPECT_EQ(ErrorFormText().contains(red.Name + QStringLiteral(" was out of position by ")), c.reported);
    }
    // A ball outside the ball table, or no number: the error path, nothing changed.
    Run(QStringLiteral("PB^31^0|0|0^1^0"));
    Run(QStringLiteral("PB^x^0|0|0^1^0"));
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("SERIOUS AND INTERESTING ERROR:Subscript out of range processing PB")));
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("SERIOUS AND INTERESTING ERROR:Type mismatch processing PB")));
}

TEST_F(GameCommandsTest, TheOpponentsAimAndStrike) {
    ASSERT_TRUE(game.loaded);
    PhysicsParams& physics = Physics();
    // Aiming: the cue ball picked, the draw-back point, the chalk spot.
    physics.SelectedCueBall = 0;
    Run(QStringLiteral("SPIN^100000|-200000"));
    EXPECT_FLOAT_EQ(Cue().Spin.x, 0.01f);
    Run(QStringLiteral("CUEBALL^1"));
    EXPECT_EQ(physics.SelectedCueBall, 1);
    EXPECT_TRUE(Cue().CueVisible);
    EXPECT_TRUE(Guide(1).Visible);
    Run(QStringLiteral("CUEBALL^31"));  // not a ball: nothing changes
    EXPECT_EQ(physics.SelectedCueBall, 1);
    GuideSet().GuideHitBall = 2;
    SetGuideVisible(2, true);
    Run(QStringLiteral("HIDETRAJS"));
    EXPECT_FALSE(Cue().CueVisible);
    EXPECT_FALSE(Guide(1).Visible || Guide(2).Visible);

    // The strike copies the cue, nominates, strikes and runs the shot.
    const BallRecord& white = Table().Ball(1);
    const BallRecord& apex = Table().Ball(2);
    Vec3 aim = Vec3Normalize(Vec3Sub(apex.Position, white.Position));
    start_table::Strike({aim.x, aim.y, 0}, 0.5f, false);
    Vec3 ref = Cue().RefPoint, tip = Cue().Tip, butt = Cue().Butt;
    Vec2 spin{};
    const QString shoot = QStringLiteral("SHOOT^1^%1^%2^0^50^%3^%4")
                              .arg(Vec3ToText(ref), Vec2ToText(spin), Vec3ToText(tip), Vec3ToText(butt));
    Cue().RefPoint = Vec3{};
    ui.currentMode = kRunningShot;  // this program's own shot still runs: struck all the same
    Run(shoot);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("SHOOT whilst runningshot")));
    EXPECT_TRUE(Vec3Equal(Cue().RefPoint, ref));
    EXPECT_TRUE(Vec3Equal(Cue().Tip, tip));
    EXPECT_EQ(ui.modes.last(), QStringLiteral("22 1 1"));
    EXPECT_FALSE(Vec3Equal(Cue().CueVelocity, Vec3{}));

    // Nominating during the shot is refused; a cue ball off the ball table
    // strikes nothing; a word in small letters is no word.
    ResetLogForTests();
    const QStringList modesBefore = ui.modes;
    Run(QStringLiteral("NOMINATE^7"));
    Run(QStringLiteral("SHOOT^31^0|0|0^0|0^0^50^0|0|0^0|0|0"));
    Run(QStringLiteral("shoot^1"));
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("NOMINATE whilst RUNNINGSHOT")));
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Invalid cueball 31")));
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("UNRECOGNIZED GAME COMMAND:shoot")));
    EXPECT_EQ(ui.modes, modesBefore);
}

TEST_F(GameCommandsTest, DecisionsBoxesAndTheirOrder) {
    struct Case {
        const char* command;
        int16_t currentAfter;  // 0: not checked
        const char* box;       // title|buttons|prompt
    } cases[] = {
        {"PUSHOUT", 0, "Pushout|0|Bob is claiming a pushout."},
        {"SHOOTAGAIN", 1, "Shoot again|0|Bob has asked you to take the next shot."},
        {"PLAYNEXT", 1, "Play Again|0|You have fouled and the other player has requested you play the next shot."},
        {"PASSBREAK", 2, "Break ?|4|Your opponent has offered you the break\r\n\r\nWill you accept ?"},
        {"ACCEPTBREAK", 1, "Break|627|Bob will break"},
        {"REJECTBREAK", 2, "You Break|680|Your opponent has declined the offer to break"},
        {"MORETIME", 2, "Extra Time|627|Your opponent has just granted you extra time to play your shot."},
        {"MESSAGE^Bob took the option to leave", 2, "|0|Bob took the option to leave"},
        {"IHITOFF", 1, "Tie break|0|A coin has been tossed, your opponent will start"},
        {"YOUHITOFF", 2, "A coin has been tossed|0|You break"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        window.boxes.clear();
        Ref().CurrentPlayer = 2;
        Run(QString::fromLatin1(c.command));
        EXPECT_EQ(Lines(Boxes(window)), Lines({QString::fromUtf8(c.box)}));
        if (c.currentAfter) {
            EXPECT_EQ(Ref().CurrentPlayer, c.currentAfter);
        }
    }
    EXPECT_TRUE(Ref().PushoutShot);
    EXPECT_FALSE(ui.menuEnabled.value(QStringLiteral("PassBreak"), true));
}

TEST_F(GameCommandsTest, TheEndOfTheFrameAndOfTheConnection) {
    Hive().SetValue(QStringLiteral("wins"), QStringLiteral("4"));
    // Out of turn: the player plays on.
    Ref().CurrentPlayer = 1;
    Run(QStringLiteral("CONCEDEFRAME^False^too good^55"));
    EXPECT_EQ(Lines(Boxes(window)),
              Lines({QStringLiteral("You WIN|680|Your opponent has conceded this frame.\r\nREASON:too good\r\nYou may "
                                    "complete your break.")}));
    EXPECT_NE(Ref().CurrentGame.OpponentConceded, 0);
    EXPECT_FALSE(Ref().gameover);
    EXPECT_EQ(Hive().GetValue(QStringLiteral("wins"), QString()), QStringLiteral("4"));

    // In turn: the frame is won here, and counted once; a frame conceded
    // before any points were scored is null and void.
    struct Concession {
        int32_t gameType;
        int16_t score;
        const char* wins;
    } concessions[] = {{kFullSnooker, 0, "4"}, {kFullSnooker, 8, "5"}, {kNineBall, 0, "6"}};
    for (const Concession& c : concessions) {
        SCOPED_TRACE(c.gameType);
        game.RackGame(c.gameType);
        Ref().IAmPlayer = 1;
        Ref().CurrentGame.OpponentIndex = 7;
        Ref().Player(1).Score = c.score;
        window.boxes.clear();
        Ref().CurrentPlayer = 2;
        Run(QStringLiteral("CONCEDEFRAME"));
        EXPECT_EQ(Boxes(window).value(0), QStringLiteral("You WIN |0|Your opponent has conceded this frame.\r\n"));
        EXPECT_TRUE(Ref().gameover);
        EXPECT_EQ(Hive().GetValue(QStringLiteral("wins"), QString()), QString::fromLatin1(c.wins));
        if (c.score) {
            EXPECT_EQ(Ref().Winner, 1);
        }
    }
    Ref().CurrentGame.OpponentName = QStringLiteral("Bob");

    // The claimed win.
    window.boxes.clear();
    Ref().gameover = false;
    Run(QStringLiteral("YOULOSE"));
    EXPECT_EQ(Boxes(window).value(0), QStringLiteral("Game Over|0|Your opponent has claimed a win becuase you took too long "
                                                     "to play your shot."));
    EXPECT_EQ(Ref().Winner, 2);
    EXPECT_TRUE(Ref().gameover);

    // DISCON three ways.
    struct Case {
        const char* command;
        bool over;
        const char* box;
    } cases[] = {
        {"DISCON", false, "Your opponent has left|680|Bob has left"},
        {"DISCON", true, "Your opponent has left|0|Bob has left"},
        {"DISCON^SILENT", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        window.boxes.clear();
        ResetLogForTests();
        Ref().gameover = c.over;
        Ref().CurrentGame.OpponentIndex = 7;
        Run(QString::fromLatin1(c.command));
        EXPECT_EQ(Lines(Boxes(window)), *c.box ? Lines({QString::fromUtf8(c.box)}) : Lines({}));
        if (*c.box) {
            EXPECT_TRUE(window.boxes[0].options.Critical);
        }
        EXPECT_EQ(Ref().CurrentGame.OpponentIndex, 0);
        EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Disconnected from Bob")));
    }
    Run(QStringLiteral("ENABLEROOM"));
    EXPECT_TRUE(ui.menuEnabled.value(QStringLiteral("MnuWaitingRoom")));
    Run(QStringLiteral("SCORES^12^x"));
    EXPECT_EQ(Ref().Player(1).Score, 12);
    EXPECT_EQ(Ref().Player(2).Score, 0);
}

TEST_F(GameCommandsTest, ChatLinesHeadersAndWhoSeesWhat) {
    // Two lines of one speaker: one header; another speaker, then the first again.
    Run(QStringLiteral("SAY^hi<script>x()</script>^Bob^1^0"));
    Run(QStringLiteral("SAY^again^Bob^1^0"));
    Run(QStringLiteral("SAY^me^Wil^1^1"));
    Run(QStringLiteral("INFO^note^Relay"));
    EXPECT_EQ(linkWindow.chatHtml, QStringLiteral("<span class='headerBar'>Bob</span><br>hiagain"
                                                  "<span class='headerBarSpec'>Wil</span><br>me"
                                                  "<span class='headerBarInfo'>Relay</span><br>note"));
    EXPECT_EQ(linkWindow.chatScrollTop, 1000000);

    // Hidden from me: a spectator's line (a relayed one keeps its "]").
    linkWindow.chatHtml.clear();
    ui.menuChecked[QStringLiteral("MnuBlockChat")] = true;
    QStringList relayed = (QStringLiteral("^SAY^hidden^Wil^1^1]")).split(QLatin1Char('^'));
    ProcessGameCommand(relayed);
    EXPECT_TRUE(linkWindow.chatHtml.isEmpty());

    // The watchers' names follow the relay's notices; the blank after the comma stays.
    Run(QStringLiteral("INFO^Wil is now spectating.<br>"));
    Run(QStringLiteral("INFO^Cid is now spectating.<br>"));
    Run(QStringLiteral("INFO^Wil has left.<br>"));
    EXPECT_EQ(Link().SpectatorNames, QStringLiteral(" Cid, "));

    Run(QStringLiteral("CHARS^57"));
    EXPECT_EQ(linkWindow.charsCaption, QStringLiteral("57"));

    // A relayed line keeps its "]" on its last field: a spectator's header all the same.
    linkWindow.chatHtml.clear();
    ui.menuChecked[QStringLiteral("MnuBlockChat")] = false;
    ProcessGameCommand(QStringLiteral("^SAY^seen^Cid^1^1]").split(QLatin1Char('^')));
    EXPECT_EQ(linkWindow.chatHtml, QStringLiteral("<span class='headerBarSpec'>Cid</span><br>seen"));
}

TEST_F(GameCommandsTest, WhatASpectatorsProgramShows) {
    Link().Spectating = true;
    ui.menuChecked[QStringLiteral("MnuBlockChat")] = true;  // not a reason to hide on a spectator's program
    struct Case {
        const char* command;
        bool shown;
    } cases[] = {
        {"SAY^for players^Ann^0^0", false},
        {"SAY^for all^Ann^1^0", true},
        {"SAY^no field 4^Ann", false},
        {"SAY^from a watcher^Wil^1^1", true},
        {"INFO^notice^Relay^0^0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        linkWindow.chatHtml.clear();
        Run(QString::fromLatin1(c.command));
        EXPECT_EQ(!linkWindow.chatHtml.isEmpty(), c.shown);
    }
    // No document with a body: the line is dropped unreported, the watchers still counted.
    linkWindow.chatBody = false;
    Run(QStringLiteral("INFO^Dee is now spectating.<br>"));
    EXPECT_EQ(Link().SpectatorNames, QStringLiteral("Dee, "));
    EXPECT_TRUE(ErrorFormText().isEmpty());
    Link().Spectating = false;
}

// A watcher is neither player: its boxes say what happened to the players,
// and a concession out of turn ends its frame once the turn passes to the
// conceder, as on the players' programs.
TEST_F(GameCommandsTest, AWatchersBoxesAndFrameFollowThePlayers) {
    Link().Spectating = true;
    Ref().IAmPlayer = 0;
    Ref().CurrentGame.OpponentIndex = 0;
    Link().Watched.Senders()[31].player = 2;  // Bob's program
    Link().CommandFrom = 31;

    Ref().CurrentPlayer = 1;
    Run(QStringLiteral("CONCEDEFRAME^False^late bus^12"));
    EXPECT_EQ(Lines(Boxes(window)), Lines({QStringLiteral("Frame conceded|680|Bob has conceded this frame.\r\nREASON:late "
                                                          "bus\r\nAnn may complete the break.")}));
    WatchedConcessionUpkeep();  // Ann's shot ended, her break goes on
    EXPECT_FALSE(Ref().gameover);
    Ref().CurrentPlayer = 2;  // the turn passes to Bob
    ui.currentMode = kRunningShot;  // not while a shot runs
    WatchedConcessionUpkeep();
    EXPECT_FALSE(Ref().gameover);
    ui.currentMode = kOpponentPlaying;
    WatchedConcessionUpkeep();
    EXPECT_TRUE(Ref().gameover);
    EXPECT_EQ(Ref().Winner, 1);
    EXPECT_EQ(Link().WatchedConceder, 0);

    window.boxes.clear();
    Run(QStringLiteral("MESSAGE^Your opponent closed the program."));
    Run(QStringLiteral("MESSAGE^Bob took the option to leave"));
    EXPECT_EQ(Lines(Boxes(window)), Lines({QStringLiteral("A player has left|0|Bob closed the program."),
                                           QStringLiteral("Message to Ann|0|Bob took the option to leave")}));
    for (const QString& b : Boxes(window)) EXPECT_FALSE(b.contains(QStringLiteral("Your opponent"))) << b.toStdString();
    Link().Spectating = false;
    Link().Watched.Clear();
}

// Texts typed on the other machine read as they were typed.
TEST_F(GameCommandsTest, TheOtherMachinesTextsReadAsTyped) {
    const QString name = QStringLiteral("Ren\u00e9e");
    Ref().Players[2].Name = name;
    Ref().CurrentGame.OpponentName = name;
    Ref().CurrentPlayer = 2;
    Run(QStringLiteral("PUSHOUT"));
    Run(QStringLiteral("MESSAGE^Caf\u00e9 ferm\u00e9"));
    Run(QStringLiteral("CONCEDEFRAME^^d\u00e9j\u00e0 vu^3"));
    EXPECT_EQ(Lines(Boxes(window).mid(0, 3)),
              Lines({QStringLiteral("Pushout|0|Ren\u00e9e is claiming a pushout."), QStringLiteral("|0|Caf\u00e9 ferm\u00e9"),
                     QStringLiteral("You WIN |0|Your opponent has conceded this frame.\r\nREASON:d\u00e9j\u00e0 vu")}));
}

// A concession out of turn leaves the conceder's opponent at the table; the
// leg ends once the turn passes back to the conceder, in Pool as in snooker.
TEST_F(GameCommandsTest, AConcessionOutOfTurnEndsPoolAtTheConcedersTurn) {
    game.RackGame(kPool);
    Ref().IAmPlayer = 1;
    Ref().CurrentGame.OpponentIndex = 7;
    Ref().CurrentPlayer = 1;
    Run(QStringLiteral("CONCEDEFRAME^False^late bus^12"));
    EXPECT_FALSE(Ref().gameover);
    checkforgameover(Live(), Referee(), false);  // my shot ended; the leg goes on
    EXPECT_FALSE(Ref().gameover);
    Ref().CurrentPlayer = 2;  // the turn passes to the conceder
    checkforgameover(Live(), Referee(), false);
    EXPECT_TRUE(Ref().gameover);
    EXPECT_EQ(Ref().Winner, 1);
}

// A cue ball inside the ball table but beyond the game's balls is reported
// and struck, as the striker's program asked.
TEST_F(GameCommandsTest, ACueBallBeyondTheGamesBallsIsReportedAndStruck) {
    ASSERT_TRUE(game.loaded);
    Run(QStringLiteral("SHOOT^23^0|0|0^0|0^0^50^0|0|0^0|0|0"));
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Invalid cueball 23")));
    EXPECT_EQ(Physics().SelectedCueBall, 23);
    EXPECT_EQ(ui.modes.last(), QStringLiteral("22 1 1"));
}

}  // namespace
