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
bool BallOnCloseToWhite() {
    TableState& table = Table();
    const float fourR = 4 * Physics().BallRadius;
    const Vec3 white = table.Ball(1).Position;
    for (int16_t ball = 2; ball <= table.NumBalls; ++ball) {
        if (IsBallOn(Live(), ball) == 1 && Vec3Length(Vec3Sub(table.Ball(ball).Position, white)) < fourR) return true;
    }
    return false;
}

int16_t BallValue(int16_t ball) { return Table().Ball(ball).Value; }

// The foul of a shot whose cue ball touched nothing: its value is that of
// the ball the player was on.
void NothingHitFoul(RefereeState& ref, const PlayerRecord& player) {
    ref.ShotFouled = true;
    ref.MissFlag = !BallOnCloseToWhite();
    if (player.BallOn == kBallOnAnyRed) {
        ref.worstfoul = 4;
    } else if (ref.NominatedBall > 0) {
        ref.worstfoul = std::max(ref.worstfoul, BallValue(ref.NominatedBall));
    } else if (player.BallOn == kBallOnAnyColour) {
        ref.worstfoul = 4;
    } else {
        ref.worstfoul = BallValue(player.BallOn);
    }
    ref.worstfoul = std::max<int16_t>(ref.worstfoul, 4);
}

// The foul's points go to the opponent and the referee calls them.
void AwardFoul(RefereeState& ref) {
    if (ref.worstfoul < 4) {
        ReportError(QStringLiteral("warn: worstfoul was <4 patched it from :") + QString::number(ref.worstfoul));
        ref.worstfoul = 4;
    }
    if (ref.NominatedBall > 0) ref.worstfoul = std::max(ref.worstfoul, BallValue(ref.NominatedBall));
    AddPointsToOthers(ref.CurrentPlayer, ref.worstfoul);
    if (NeedSnookers(1, false) || NeedSnookers(2, false)) ref.MissFlag = false;
    if (!ref.FoulSoundPlayed) {
        PlayQueued(RefereeSound(QStringLiteral("foul.wav")));
        SleepSeconds(1);
    }
    CallScore(ref.worstfoul);
    if (ref.MissFlag) PlayQueued(RefereeSound(QStringLiteral("miss.wav")));
}

void EndVisit(RefereeState& ref, PlayerRecord& player) {
    player.Score = Int16(player.Score + ref.CurrentBreak);
    if (ref.ShotFouled) AwardFoul(ref);
    const bool redsLeft = CountRedsOnTable(Live()) > 0;
    const int16_t yellow = static_cast<int16_t>(ref.NumReds + 2);
    if (player.BallOn == kBallOnAnyColour) {
        player.BallOn = redsLeft ? kBallOnAnyRed : yellow;
    } else if (player.BallOn == kBallOnAnyRed && !redsLeft) {
        player.BallOn = yellow;
    }
    NextPlayer();
    SetLowestBallOn();
    ref.CurrentBreak = 0;
}

// The player on turn may strike here: the local user in a game of two
// people, against the computer or on line, else the program waits.
bool LocalPlayerOnTurn(RefereeState& ref) {
    bool computerPlays = false;
    for (int n = 1; n <= ref.NumPlayers; ++n) computerPlays = computerPlays || ref.Player(n).IsComputer;
    const PlayerRecord& onTurn = ref.Player(ref.CurrentPlayer);
    return BothHumanLocal() || ref.CurrentGame.OpponentConceded != 0 ||
           (ref.CurrentGame.OpponentIndex > 0 && ref.CurrentPlayer == ref.IAmPlayer) ||
           (computerPlays && !onTurn.IsComputer);
}

void ContinueVisit(RefereeState& ref, PlayerRecord& player) {
    if (ref.RedPotted || (ref.FreeBallFlag && CountRedsOnTable(Live()) > 0)) {
        player.BallOn = kBallOnAnyColour;
    } else {
        SetLowestBallOn();
    }
    RulesUi().Setmode(LocalPlayerOnTurn(ref) ? 1 : 110, 1, true);
}

bool IsRemotePlayer(const RefereeState& ref, int16_t player) {
    return ref.CurrentGame.OpponentIndex > 0 && ref.IAmPlayer != player;
}

MsgBoxOptions Answers(long yesop, long noop, bool critical) {
    MsgBoxOptions options;
    options.yesop = yesop;
    options.noop = noop;
    options.Critical = critical;
    return options;
}

void OfferFreeBall(RefereeState& ref, const QString& offender, const QString& messageFor) {
    PlayQueued(RefereeSound(QStringLiteral("freeball.wav")));
    ref.FreeBallFlag = true;
    ref.MissFlag = false;
    if (ref.gameover) return;
    const int16_t on = ref.Player(ref.CurrentPlayer).BallOn;
    const QString asIf = on == kBallOnAnyRed ? xlate(QStringLiteral("a red"))
                                             : xlate(QStringLiteral("the ")) + Table().Ball(on).Name;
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
void ComputerJudgesMiss() {
    SaveBallsToFile(1);
    NextPlayer();
    LoadBallsFromFile(0);
    int16_t potValue = 0;
    float bestScore = 0;
    const int16_t count0 = CanHitBallOn(Live(), potValue, 0, bestScore);
    LoadBallsFromFile(1);
    NextPlayer();
    if (count0 != 0) return;
    if (CanHitBallOn(Live(), potValue, 0.3f, bestScore) != 0) return;
    Window().MyMsgBox(
        xlate(QStringLiteral("You have missed from a snookered (or starting) position, Please take the shot again.")),
        0, xlate(QStringLiteral("Miss")));
    ReplaceBallsAfterMiss();
}

void AskAfterMiss(const QString& offender, const QString& messageFor) {
    const QString name = offender.left(20);
    RulesUi().MyMsgBox3(xlate(QStringLiteral("Your opponent has fouled, a miss has been called.")), messageFor, 10,
                        xlate(QStringLiteral("Have ")) + name + xlate(QStringLiteral(" play the next shot")), 15,
                        xlate(QStringLiteral("Have the balls reset and ")) + name +
                            xlate(QStringLiteral(" play again")),
                        16, xlate(QStringLiteral("You play the next shot")));
}

void RetakeShotHandling() {
    RefereeState& ref = Referee();
    const int16_t nonOffender = ref.CurrentPlayer;
    const PlayerRecord& chooser = ref.Player(nonOffender);
    const QString offender = ref.Player(WaitingPlayer()).Name;
    const QString messageFor = xlate(QStringLiteral("Message for ")) + chooser.Name;
    const bool remote = IsRemotePlayer(ref, nonOffender);
    const bool whiteOnTable = Table().Ball(1).OnTable;

    if (!whiteOnTable && !ref.MissFlag) {
        if (chooser.IsComputer || remote || ref.gameover) return;
        Window().MyMsgBox(
            offender + xlate(QStringLiteral(" has potted the white - would you like them to take the next shot ?")),
            4, messageFor, Answers(10, 3, true));
        return;
    }
    if (!BallOnFullyVisible() && whiteOnTable) {
        if (chooser.IsComputer) {
            Window().MyMsgBox(
                xlate(QStringLiteral("You have fouled leaving the computer snookered, Please take the next shot")),
                0, xlate(QStringLiteral("Foul")));
            ref.MissFlag = false;
            // A free ball handed on by a free-ball snooker foul is not the
            // offender's to play.
            ref.FreeBallFlag = false;
            NextPlayer();
        } else if (remote) {
            PlayQueued(RefereeSound(QStringLiteral("freeball.wav")));
            ref.FreeBallFlag = true;
            ref.MissFlag = false;
        } else {
            OfferFreeBall(ref, offender, messageFor);
        }
        RulesUi().SetRefreshPanel();
        return;
    }
    if (ref.MissFlag) {
        if (remote) return;
        if (chooser.IsComputer) {
            ComputerJudgesMiss();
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

void CallFoul() {
    RefereeState& ref = Referee();
    PlayerRecord& player = ref.Player(ref.CurrentPlayer);
    if (ref.WrongBallStruck) {
        ref.ShotFouled = true;
        ref.MissFlag = true;
        ref.WrongBallStruck = false;
    } else if (ref.FirstBallHit == 0) {
        NothingHitFoul(ref, player);
    }
    if (!ref.ShotFouled) {
        ref.CurrentBreak = Int16(ref.CurrentBreak + ref.ShotPoints);
        if (ref.CurrentBreak > 0) CallScore(ref.CurrentBreak);
    }
    if (ref.ShotPoints == 0 || ref.ShotFouled) {
        EndVisit(ref, player);
    } else {
        ContinueVisit(ref, player);
    }
}

void fouldRetakeShotHandling() { TrapErrors(QStringLiteral("fouldRetakeShotHandling"), RetakeShotHandling); }

void ReplaceBallsAfterMiss() {
    NextPlayer();
    LoadBallsFromFile(0);
    StopAllBalls(Live());
    RulesUi().SetRefreshPanel();
}
