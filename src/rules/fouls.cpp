/*
 * Settles a snooker shot and what follows a foul. CallFoul decides whether the shot was a foul,
 * then either ends the visit, which banks the break, awards the foul and changes the turn, or lets
 * the player go on with a new ball on. The retake handling comes after that: it takes the current
 * player to be the one who was fouled, so the turn must already have passed. Both work through the
 * referee's shared state, above all ShotFouled, MissFlag, FreeBallFlag and worstfoul.
 */
#include "rules/fouls.h"

#include <algorithm>

#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "foundation/referee_voice.h"
#include "foundation/translation.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "physics/ball_queries.h"
#include "physics/ball_snapshots.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "foundation/sleep_seconds.h"
#include "rules/ball_on.h"
#include "rules/integer_math.h"
#include "rules/next_player.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"

namespace {

QString RefereeSound(const QString& name) {
    return Shared().ProgramFolder + QStringLiteral("sounds\\ref\\") + name;
}

// A ball on lies with its centre closer than 4R to the white's: missing
// everything from there is no miss.
bool BallOnCloseToWhite(PhysicsWorld& w) {
    TableState& table = w.table;
    // Centres 4R apart leave a gap of 2R, one ball's width, between the two surfaces.
    const float fourR = 4 * w.physics.BallRadius;
    const Vec3 white = table.Ball(1).Position;
    for (int16_t ball = 2; ball <= table.NumBalls; ++ball) {
        if (IsBallOn(w, ball) == 1 && Vec3Length(Vec3Sub(table.Ball(ball).Position, white)) < fourR) return true;
    }
    return false;
}

int16_t BallValue(PhysicsWorld& w, int16_t ball) { return w.table.Ball(ball).Value; }

// The foul of a shot whose cue ball touched nothing: its value is that of
// the ball the player was on.
void NothingHitFoul(PhysicsWorld& w, RefereeState& ref, const PlayerRecord& player) {
    ref.ShotFouled = true;
    ref.MissFlag = !BallOnCloseToWhite(w);
    // The cases are ordered: a player on the reds fouls for 4, then a nominated ball counts by its
    // own value, and only after these is BallOn used as an index.
    if (player.BallOn == kBallOnAnyRed) {
        ref.worstfoul = 4;
    } else if (ref.NominatedBall > 0) {
        ref.worstfoul = std::max(ref.worstfoul, BallValue(w, ref.NominatedBall));
    } else if (player.BallOn == kBallOnAnyColour) {
        ref.worstfoul = 4;
    } else {
        ref.worstfoul = BallValue(w, player.BallOn);
    }
    // No foul costs less than 4: on a ball worth 2 the result is 4, on one worth 7 it stays 7.
    ref.worstfoul = std::max<int16_t>(ref.worstfoul, 4);
}

// The foul's points go to the opponent and the referee calls them.
void AwardFoul(PhysicsWorld& w, RefereeState& ref) {
    if (ref.worstfoul < 4) {
        ReportError(QStringLiteral("warn: worstfoul was <4 patched it from :") + QString::number(ref.worstfoul));
        ref.worstfoul = 4;
    }
    // A nominated ball can raise the foul: one worth 5 turns a foul of 4 into 5.
    if (ref.NominatedBall > 0) ref.worstfoul = std::max(ref.worstfoul, BallValue(w, ref.NominatedBall));
    AddPointsToOthers(ref, ref.CurrentPlayer, ref.worstfoul);
    // Judged after the foul's points are added, since they can change who needs snookers. The
    // break is left out because EndVisit has put it into the score but not yet cleared it. If
    // either player needs snookers, no miss is called.
    if (NeedSnookers(w, ref, 1, false) || NeedSnookers(w, ref, 2, false)) ref.MissFlag = false;
    // The pause separates the word from the score that follows; a foul announced earlier gets
    // neither again.
    if (!ref.FoulSoundPlayed) {
        PlayQueued(RefereeSound(QStringLiteral("foul.wav")));
        SleepSeconds(1);
    }
    CallScore(ref.worstfoul);
    if (ref.MissFlag) PlayQueued(RefereeSound(QStringLiteral("miss.wav")));
}

void EndVisit(PhysicsWorld& w, RefereeState& ref, PlayerRecord& player) {
    // What was scored earlier in the visit is kept even on a foul; the points of the fouling shot
    // never reached the break.
    player.Score = Int16(player.Score + ref.CurrentBreak);
    if (ref.ShotFouled) AwardFoul(w, ref);
    const bool redsLeft = CountRedsOnTable(w, ref) > 0;
    const int16_t yellow = static_cast<int16_t>(ref.NumReds + 2);
    // This prepares the leaving player's own record, since SetLowestBallOn below writes only to
    // the player on turn, who by then is the opponent. A pending colour lapses with the visit.
    if (player.BallOn == kBallOnAnyColour) {
        player.BallOn = redsLeft ? kBallOnAnyRed : yellow;
    } else if (player.BallOn == kBallOnAnyRed && !redsLeft) {
        player.BallOn = yellow;
    }
    NextPlayer(ref);
    SetLowestBallOn(w, ref);
    ref.CurrentBreak = 0;
}

// The player on turn may strike here: the local user in a game of two
// people, against the computer or on line, else the program waits.
bool LocalPlayerOnTurn(RefereeState& ref) {
    bool computerPlays = false;
    for (int n = 1; n <= ref.NumPlayers; ++n) computerPlays = computerPlays || ref.Player(n).IsComputer;
    const PlayerRecord& onTurn = ref.Player(ref.CurrentPlayer);
    // Any one of the four cases will do: two people at this machine, an opponent who has conceded,
    // this machine's turn on line, or a person's turn against the computer.
    return BothHumanLocal(ref) || ref.CurrentGame.OpponentConceded != 0 ||
           (ref.CurrentGame.OpponentIndex > 0 && ref.CurrentPlayer == ref.IAmPlayer) ||
           (computerPlays && !onTurn.IsComputer);
}

void ContinueVisit(PhysicsWorld& w, RefereeState& ref, PlayerRecord& player) {
    // A free ball potted while reds are left counts like a red, so a colour follows. After the
    // last red RedPotted still gives any colour; otherwise the table decides, a red if any is
    // left, else the lowest colour.
    if (ref.RedPotted || (ref.FreeBallFlag && CountRedsOnTable(w, ref) > 0)) {
        player.BallOn = kBallOnAnyColour;
    } else {
        SetLowestBallOn(w, ref);
    }
    RulesUi().Setmode(LocalPlayerOnTurn(ref) ? 1 : 110, 1, true);
}

bool IsRemotePlayer(const RefereeState& ref, int16_t player) {
    return ref.CurrentGame.OpponentIndex > 0 && ref.IAmPlayer != player;
}

// The numbers say what each answer does later. In the questions below, 10 lets the offender play
// and 3 lets the fouled player go on, so they swap places with the wording of the question.
MsgBoxOptions Answers(long yesop, long noop, bool critical) {
    MsgBoxOptions options;
    options.yesop = yesop;
    options.noop = noop;
    options.Critical = critical;
    return options;
}

void OfferFreeBall(PhysicsWorld& w, RefereeState& ref, const QString& offender, const QString& messageFor) {
    PlayQueued(RefereeSound(QStringLiteral("freeball.wav")));
    // The flags are set before the question is answered, and also when the game is over and no
    // question is asked.
    ref.FreeBallFlag = true;
    ref.MissFlag = false;
    if (ref.gameover) return;
    // SetLowestBallOn leaves either any red or a single ball here, never any colour, so the value
    // can be used to look up a name.
    const int16_t on = ref.Player(ref.CurrentPlayer).BallOn;
    const QString asIf = on == kBallOnAnyRed ? xlate(QStringLiteral("a red"))
                                             : xlate(QStringLiteral("the ")) + w.table.Ball(on).Name;
    const QString prompt =
        xlate(QStringLiteral("Your opponent has fouled leaving you snookered]Would you like to play a free ball ?]")) +
        xlate(QStringLiteral("(You may play any ball as if it were ")) + asIf + QStringLiteral(") ") +
        QStringLiteral("\r\n") + xlate(QStringLiteral("Answer 'No' to make ")) + offender +
        xlate(QStringLiteral(" play the next shot instead."));
    Window().MyMsgBox(prompt, 4, messageFor + QStringLiteral(" - ") + xlate(QStringLiteral("FREE BALL")),
                      Answers(3, 10, true));
}

// The computer, fouled by a miss, has the position put back only when the
// offender was snookered and the computer is snookered now as well.
void ComputerJudgesMiss(PhysicsWorld& w, RefereeState& ref) {
    // The present position is parked in slot 1 while slot 0, the position a replay starts from, is
    // examined.
    SaveBallsToFile(1);
    // CanHitBallOn asks for the player on turn, so the offender gets the turn for the first test.
    // Turn and position are both put back before any return.
    NextPlayer(ref);
    LoadBallsFromFile(0);
    int16_t potValue = 0;
    float bestScore = 0;
    const int16_t count0 = CanHitBallOn(w, potValue, 0, bestScore);
    LoadBallsFromFile(1);
    NextPlayer(ref);
    // The offender could see a ball on, so the computer does not ask for the shot again and plays
    // on from here.
    if (count0 != 0) return;
    if (CanHitBallOn(w, potValue, 0.3f, bestScore) != 0) return;
    Window().MyMsgBox(
        xlate(QStringLiteral("You have missed from a snookered (or starting) position, Please take the shot again.")),
        0, xlate(QStringLiteral("Miss")));
    ReplaceBallsAfterMiss(w, ref);
}

void AskAfterMiss(const QString& offender, const QString& messageFor) {
    const QString name = offender.left(20);
    RulesUi().MyMsgBox3(xlate(QStringLiteral("Your opponent has fouled, a miss has been called.")), messageFor, 10,
                        xlate(QStringLiteral("Have ")) + name + xlate(QStringLiteral(" play the next shot")), 15,
                        xlate(QStringLiteral("Have the balls reset and ")) + name +
                            xlate(QStringLiteral(" play again")),
                        16, xlate(QStringLiteral("You play the next shot")));
}

// The order of the cases matters. A potted white without a miss comes first, then a snooker, which
// cancels a called miss, then the miss, and last the plain foul. In a plain foul the computer
// simply plays on, and for a player at another machine no question is shown here.
void RetakeShotHandling(PhysicsWorld& w, RefereeState& ref) {
    const int16_t nonOffender = ref.CurrentPlayer;
    const PlayerRecord& chooser = ref.Player(nonOffender);
    const QString offender = ref.Player(WaitingPlayer(ref)).Name;
    const QString messageFor = xlate(QStringLiteral("Message for ")) + chooser.Name;
    const bool remote = IsRemotePlayer(ref, nonOffender);
    const bool whiteOnTable = w.table.Ball(1).OnTable;

    if (!whiteOnTable && !ref.MissFlag) {
        if (chooser.IsComputer || remote || ref.gameover) return;
        Window().MyMsgBox(
            offender + xlate(QStringLiteral(" has potted the white - would you like them to take the next shot ?")),
            4, messageFor, Answers(10, 3, true));
        return;
    }
    // Sight is judged for the fouled player. With the white off the table there is nothing to see
    // from, so a miss with a potted white goes on to the miss handling.
    if (!BallOnFullyVisible(w) && whiteOnTable) {
        if (chooser.IsComputer) {
            Window().MyMsgBox(
                xlate(QStringLiteral("You have fouled leaving the computer snookered, Please take the next shot")),
                0, xlate(QStringLiteral("Foul")));
            ref.MissFlag = false;
            // A free ball handed on by a free-ball snooker foul is not the
            // offender's to play.
            ref.FreeBallFlag = false;
            // The computer takes no free ball: the turn goes straight back to the offender.
            NextPlayer(ref);
        } else if (remote) {
            // For a player at another machine only the state is updated, without a question.
            PlayQueued(RefereeSound(QStringLiteral("freeball.wav")));
            ref.FreeBallFlag = true;
            ref.MissFlag = false;
        } else {
            OfferFreeBall(w, ref, offender, messageFor);
        }
        RulesUi().SetRefreshPanel();
        return;
    }
    if (ref.MissFlag) {
        if (remote) return;
        if (chooser.IsComputer) {
            ComputerJudgesMiss(w, ref);
        } else if (!ref.gameover) {
            AskAfterMiss(offender, messageFor);
        }
        return;
    }
    if (chooser.IsComputer || remote || ref.gameover) return;
    Window().MyMsgBox(offender + xlate(QStringLiteral(" has fouled - would you like them to take the next shot ?")), 4,
                      xlate(QStringLiteral("Fouled")), Answers(10, 3, false));
}

}  // namespace

void CallFoul(PhysicsWorld& w, RefereeState& ref) {
    // Bound before EndVisit changes the turn, so it remains the striker's record throughout.
    PlayerRecord& player = ref.Player(ref.CurrentPlayer);
    if (ref.WrongBallStruck) {
        ref.ShotFouled = true;
        ref.MissFlag = true;
        // Used up here, so the mark cannot foul the next shot as well.
        ref.WrongBallStruck = false;
    } else if (ref.FirstBallHit == 0) {
        NothingHitFoul(w, ref, player);
    }
    if (!ref.ShotFouled) {
        // Points count only for a shot without a foul: a break of 8 and a shot of 7 give 15, and
        // 15 is called.
        ref.CurrentBreak = Int16(ref.CurrentBreak + ref.ShotPoints);
        if (ref.CurrentBreak > 0) CallScore(ref.CurrentBreak);
    }
    // A shot without points ends the visit just as a foul does, but then nothing is awarded to the
    // opponent.
    if (ref.ShotPoints == 0 || ref.ShotFouled) {
        EndVisit(w, ref, player);
    } else {
        ContinueVisit(w, ref, player);
    }
}

void fouldRetakeShotHandling(PhysicsWorld& w, RefereeState& ref) {
    TrapErrors(QStringLiteral("fouldRetakeShotHandling"), [&] { RetakeShotHandling(w, ref); });
}

void ReplaceBallsAfterMiss(PhysicsWorld& w, RefereeState& ref) {
    // The fouled player is on turn when this is called, so one change gives the shot back to the
    // offender.
    NextPlayer(ref);
    LoadBallsFromFile(0);
    // Balls put back must lie still, whatever motion they had.
    StopAllBalls(w);
    RulesUi().SetRefreshPanel();
}
