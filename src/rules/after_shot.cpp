/*
 * Judges a shot once it is over and decides what happens next: respotted balls, fouls, whose turn
 * it is, the end of the game and ball in hand. AfterShot picks one verdict by game type and then
 * runs the common end; a type with no verdict gets just the common end. The verdicts work on the
 * facts the referee state holds about the shot and clear those flags late, because earlier steps
 * still read them. The order of steps differs between games and matters, since several steps
 * change the player on turn.
 */
#include "rules/after_shot.h"
#include "foundation/interaction_modes.h"

#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "foundation/referee_voice.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "foundation/sleep_seconds.h"
#include "platform/system/program_error.h"
#include "rules/ball_in_hand.h"
#include "rules/ball_on.h"
#include "rules/fouls.h"
#include "rules/frames.h"
#include "rules/game_menus.h"
#include "rules/loop_state.h"
#include "rules/next_player.h"
#include "rules/pack_development.h"
#include "rules/players.h"
#include "rules/referee_calls.h"
#include "rules/referee_state.h"
#include "rules/respotting.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"
#include "rules/start_game.h"
#include "rules/watchers_served.h"

namespace {

// An index into the table's balls, not the number on the ball.
constexpr int16_t kNineBall9 = 10;

// The step reached, for the error report.
int g_step = 0;

// Looks the player up at each call, so after CurrentPlayer changes it gives the new player. A
// reference taken earlier still means the old one.
PlayerRecord& OnTurn(RefereeState& ref) { return ref.Player(ref.CurrentPlayer); }

// The player on turn plays at this machine.
bool Local(RefereeState& ref) { return BothHumanLocal(ref) || ref.CurrentPlayer == ref.IAmPlayer; }

void SetTurnMode(RefereeState& ref, int16_t stackPosition = 1) {
    RulesUi().Setmode(Local(ref) ? 1 : 110, stackPosition, true);
}

// Reads FoulSoundPlayed but does not set it, so a sound already played for this shot is not
// repeated. CommonEnd clears the flag for the next shot.
void FoulSound(const RefereeState& ref) {
    if (!ref.ShotFouled || ref.FoulSoundPlayed) return;
    PlayQueued(Shared().ProgramFolder + QStringLiteral("sounds\\ref\\foul.wav"));
    SleepSeconds(1);
}

// The menus locked during a break open again.
void EndTheBreak(RefereeState& ref) {
    ref.Breakshot = false;
    SetGameOver(ref, false, true);
    GameLink().SetConnectedForGame(GameLink().ConnectedToRoom());
    SetMenusFromGameType(ref, ref.CurrentGame.GameType, 0);
}

// Returns no answer: the codes for yes and no travel with the box, and the caller carries on
// without knowing the choice.
void Ask(const QString& prompt, const QString& title, long yesop, long noop) {
    MsgBoxOptions options;
    options.yesop = yesop;
    options.noop = noop;
    Window().MyMsgBox(prompt, 4, title, options);
}

QString MessageFor(RefereeState& ref, int16_t player) {
    return xlate(QStringLiteral("Message for ")) + ref.Player(player).Name;
}

// The list is filled from index 1, so entries 1 to PottedCount count and element 0 is not looked
// at.
bool Potted(const RefereeState& ref, int16_t ball) {
    for (int i = 1; i <= ref.PottedCount; ++i)
        if (ref.PottedBalls[static_cast<size_t>(i)] == ball) return true;
    return false;
}

void SnookerVerdict(PhysicsWorld& w, RefereeState& ref) {
    TableState& table = w.table;
    g_step = 101;
    // Taken before any ball is respotted, while the table is still as the shot left it.
    ref.packDevelopment = PackDeveloped(w);

    g_step = 102;
    if (ref.ShotFouled) {
        for (int i = 1; i <= ref.PottedCount; ++i) {
            BallRecord& b = table.Ball(ref.PottedBalls[static_cast<size_t>(i)]);
            // After a foul, ball 1 and the balls worth more than one point come back. If a red and
            // the ball worth 6 go down, the 6 is marked and the red stays down. The marks must be
            // set before RespotColours below.
            if (ref.PottedBalls[static_cast<size_t>(i)] == 1 || b.Value > 1) b.Respot = true;
        }
    }

    g_step = 103;
    if (ref.Breakshot) {
        ref.Breakshot = false;
        if (ref.CurrentGame.OpponentIndex != 0) {
            // Holds a user id, not a player number, and is written only when there is an opponent
            // index.
            ref.WhoBroke = ref.CurrentPlayer == ref.IAmPlayer ? GameLink().UserID()
                                                              : ref.CurrentGame.OpponentID;
        }
        GameLink().SetConnectedForGame(GameLink().ConnectedToRoom());
        SetGameOver(ref, false, true);
        SetMenusFromGameType(ref, ref.CurrentGame.GameType, 0);
    }

    g_step = 104;
    RespotColours(w, false);

    g_step = 105;
    bool freeBallSnooker = false;
    // Applies to a shot that scored nothing while the free ball was in force. The foul is raised
    // before CallFoul, so it goes through the same handling as one found during the shot.
    if (ref.FreeBallFlag && ref.ShotPoints == 0 && SnookeredBehindFreeBall(w, ref)) {
        Window().MyMsgBox(xlate(QStringLiteral("Playing a Snooker behind a free ball is a "
                                               "foul]](Unless only Black and Pink remain)")),
                          0, xlate(QStringLiteral("Foul")));
        ref.ShotFouled = true;
        freeBallSnooker = true;
    }

    g_step = 106;
    CallFoul(w, ref);

    g_step = 107;
    // The free ball lasts for one shot. The flag stays up only when the snooker behind it has just
    // been called a foul.
    ref.FreeBallFlag = freeBallSnooker;

    g_step = 108;
    if (ref.ShotFouled && !Loop().ActionReplay) fouldRetakeShotHandling(w, ref);

    g_step = 109;
    // Comes after the foul handling, so it goes by whoever is on turn by now.
    if (RulesUi().Minimised() && ref.CurrentPlayer == ref.IAmPlayer) RulesUi().FlashTaskbar();

    g_step = 110;
    RulesUi().SetRefreshPanel();
    checkforgameover(w, ref, false);

    g_step = 111;
    if (RulesUi().mode() != kOpponentPlaying) SetupBallInHand(w, ref);

    g_step = 112;
    // Cleared only now because the steps above, from respotting to the retake, still depend on it.
    ref.ShotFouled = false;
    ref.MiscueCalled = false;
    NominateBall(ref, 0);
}

void PoolVerdict(PhysicsWorld& w, RefereeState& ref) {
    TableState& table = w.table;
    g_step = 201;
    FoulSound(ref);

    g_step = 202;
    PlayerRecord& player = OnTurn(ref);
    if (player.Group == kOpenTable) {
        bool spot = false;
        bool stripe = false;
        for (int i = 1; i <= ref.PottedCount; ++i) {
            const int16_t group = table.Ball(ref.PottedBalls[static_cast<size_t>(i)]).Group;
            if (group == kSpots) spot = true;
            if (group == kStripes) stripe = true;
        }
        // True when the potted balls belong to exactly one group. Potting a spot gives this player
        // spots and the other stripes; potting one of each, or neither, leaves the table open.
        if (spot != stripe) {
            player.Group = spot ? kSpots : kStripes;
            ref.Player(Otherplayer(ref.CurrentPlayer)).Group = spot ? kStripes : kSpots;
            RulesUi().SetRefreshPanel();
        }
    }

    g_step = 203;
    // Checked after the groups are given out, so a group assigned by this very shot is taken into
    // account.
    if (GroupCleared(w)) OnTurn(ref).Group = kOnTheBlack;

    g_step = 204;
    if (ref.Breakshot) EndTheBreak(ref);

    g_step = 205;
    // Runs before the turn is passed on below, so the player who shot is still the current one.
    checkforgameover(w, ref, false);

    g_step = 206;
    // A foul passes the turn and gives the next player a free shot. If that player then pots
    // nothing, the free shot is used up and the turn stays; a second miss passes it on. Potting a
    // ball keeps the turn and drops any free shot still pending.
    if (ref.ShotFouled) {
        NextPlayer(ref);
        ref.FreeShotPending = true;
    } else if (ref.PottedCount == 0) {
        if (!ref.FreeShotPending) {
            NextPlayer(ref);
        } else {
            ref.FreeShotPending = false;
            SetTurnMode(ref);
        }
    } else {
        ref.FreeShotPending = false;
        SetTurnMode(ref);
    }

    g_step = 207;
    // Ball in hand is set up with the foul flag already down here, unlike in the other two
    // verdicts.
    ref.ShotFouled = false;
    ref.MiscueCalled = false;
    SetupBallInHand(w, ref);
    RulesUi().SetRefreshPanel();
}

void NineBallVerdict(PhysicsWorld& w, RefereeState& ref) {
    TableState& table = w.table;
    g_step = 301;
    // A pushout cannot be a foul. This has to be first, as the sound, the foul count and the turn
    // all go by the flag.
    if (ref.PushoutShot) ref.ShotFouled = false;

    g_step = 302;
    FoulSound(ref);

    g_step = 303;
    // The nine ball stays down only after a legal shot that was not a pushout.
    if ((ref.ShotFouled || ref.PushoutShot) && Potted(ref, kNineBall9))
        table.Ball(kNineBall9).Respot = true;

    g_step = 304;
    if (ref.ShotFouled) {
        SleepSeconds(1);
        PlayerRecord& player = OnTurn(ref);
        // Counts for the player who shot, so it must run before NextPlayer. The boxes at 2 and 3
        // only inform; nothing in this step ends the game.
        player.FoulsInARow = static_cast<uint8_t>(player.FoulsInARow + 1);
        if (player.FoulsInARow == 2) {
            Window().MyMsgBox(player.Name + xlate(QStringLiteral(" has made 2 fouls in a row")),
                              680, xlate(QStringLiteral("Danger of fouling out")));
        } else if (player.FoulsInARow == 3) {
            Window().MyMsgBox(player.Name + xlate(QStringLiteral(" has made 3 fouls in a row")),
                              680, xlate(QStringLiteral("Fouled out")));
        }
    } else {
        // A pushout lands here too, its foul having been dropped, and so sets the count back to 0.
        OnTurn(ref).FoulsInARow = 0;
    }

    g_step = 305;
    RespotBalls(w);

    g_step = 306;
    ref.ShootAgainAsked = false;

    g_step = 307;
    if (ref.ShotFouled) {
        NextPlayer(ref);
    } else if (ref.PushoutShot) {
        const int16_t pusher = ref.CurrentPlayer;
        const int16_t other = Otherplayer(pusher);
        const int32_t opponentIndex = ref.CurrentGame.OpponentIndex;
        const QString question = xlate(QStringLiteral("would you like ")) +
                                 ref.Player(pusher).Name +
                                 xlate(QStringLiteral(" to shoot again?"));
        // The other player decides whether the pusher shoots again. The question is put here when
        // both people share this machine, or when this machine's player is the one facing the
        // pushout.
        if (BothHumanLocal(ref) || (ref.IAmPlayer == other && opponentIndex > 0)) {
            RulesUi().Setmode(kOpponentPlaying, 1, true);
            Ask(question, MessageFor(ref, other), 5, 6);
        } else if (opponentIndex != 0 && !ref.Player(other).IsComputer &&
                   pusher != ref.IAmPlayer) {
            Ask(question, MessageFor(ref, pusher), 6, 3);
        } else {
            // No box opens in this case, which covers a computer facing the pushout and a pushout
            // by this machine's player against a person elsewhere. The turn simply passes.
            ref.ShootAgainAsked = true;
            NextPlayer(ref);
        }
    } else if (ref.ShotPoints == 0) {
        NextPlayer(ref);
    } else {
        // The shot scored, so the turn stays; the mode goes to stack position 0 instead of the
        // usual 1.
        SetTurnMode(ref, 0);
    }

    g_step = 308;
    // Marked after RespotBalls has run, so that call does not act on it.
    if (ref.ShotFouled) table.Ball(1).Respot = true;

    g_step = 309;
    // Cleared once the turn has been settled by it. The computer's permission is reset here
    // because the next step may raise it again.
    ref.PushoutShot = false;
    ref.ComputerMayPushout = false;

    g_step = 310;
    // After a legal break the player now on turn may push out. A computer gets a flag, a person at
    // this machine gets the question, and for a player elsewhere nothing is asked here.
    if (ref.Breakshot && !ref.ShotFouled) {
        PlayerRecord& player = OnTurn(ref);
        if (player.IsComputer) {
            ref.ComputerMayPushout = true;
        } else if (Local(ref)) {
            RulesUi().Setmode(kPickCueBall, 1, true);
            Ask(xlate(QStringLiteral("Do you wish to claim a pushout?")),
                MessageFor(ref, ref.CurrentPlayer), 7, 3);
        }
    }

    g_step = 311;
    // Must follow the pushout offer, which still needs to know that this was the break.
    if (ref.Breakshot) EndTheBreak(ref);

    g_step = 312;
    checkforgameover(w, ref, false);
    SetupBallInHand(w, ref);
    RulesUi().SetRefreshPanel();
    ref.ShotFouled = false;
}

void CommonEnd(RefereeState& ref) {
    RulesLink& link = GameLink();
    g_step = 401;
    ref.FoulSoundPlayed = false;

    g_step = 402;
    // When the opponent has struck again already, its program uploads the
    // newer table at that shot's end; this one, sent now, could reach the
    // game server after it and replace it.
    if (!link.Spectating() && ref.IAmPlayer == ref.Shooter &&
        ref.CurrentGame.OpponentIndex != 0 && ref.SpectateGameID != 0 && !link.OpponentStrikeWaiting())
        ServeWatchers(ref);
}

}  // namespace

void AfterShot(PhysicsWorld& w, RefereeState& ref) {
    // The hundreds tell the stage in an error report: 1 for snooker, 2 for pool, 3 for nine ball
    // and 4 for the common end. 0 means a failure before any of them.
    g_step = 0;
    // Set for the whole verdict, whatever ends it.
    struct Judging {
        explicit Judging(RefereeState& judged) : judged_(judged) { judged_.JudgingShot = true; }
        ~Judging() { judged_.JudgingShot = false; }
        RefereeState& judged_;
    } judging(ref);
    try {
        RulesUi().SetMousePointer(1);
        // Done before the test for a decided frame, so the pointer is released on that path as
        // well.
        RulesUi().ReleaseCursorClip();
        // The frame was decided while the balls ran (a concession during the
        // computer's shot): the shot decides nothing more, or it would score,
        // hand over the turn or end the frame a second time.
        if (ref.gameover && ref.Winner != 0) return;
        const int32_t gameType = ref.CurrentGame.GameType;
        if (IsSnookerGame(gameType)) {
            SnookerVerdict(w, ref);
        } else if (gameType == kPool) {
            PoolVerdict(w, ref);
        } else if (gameType == kNineBall) {
            NineBallVerdict(w, ref);
        }
        CommonEnd(ref);
    } catch (...) {
        // Stops every exception here. A failure while nine ball respots is reported with "AT 305
        // OF AFTERSHOT"; changes made by earlier steps are not undone, and the judging flag is
        // still set while the report is made.
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" AT ") + QString::number(g_step) +
                        QStringLiteral(" OF AFTERSHOT"),
                    true);
    }
}
