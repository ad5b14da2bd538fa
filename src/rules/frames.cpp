/*
 * Settles what happens once a shot or a concession may have ended a frame, leg or match.
 * checkforgameover picks the branch for the game type inside an error trap. Each branch first asks
 * whether play goes on, and if so lets ProcessConcession end an on-line game that the opponent has
 * given up. Otherwise the score is brought up to date, Winner is chosen, and the result is counted
 * or reported, the next leg is started, or a tied snooker frame goes to the toss. The steps share
 * RefereeState, so their order matters: CurrentBreak, Winner and the IsComputer flags are read
 * before they are cleared.
 */
#include "rules/frames.h"
#include "foundation/interaction_modes.h"

#include <cstdlib>

#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "foundation/random.h"
#include "foundation/referee_voice.h"
#include "foundation/sound_engine.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "platform/system/clock.h"
#include "rules/ball_on.h"
#include "rules/integer_math.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/respotting.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"
#include "rules/start_game.h"

namespace {

// The coin-toss table sound.
constexpr int16_t kTossSound = 6;

void Applause() { PlayQueued(Shared().ProgramFolder + QStringLiteral("sounds\\crowd\\applause.wav")); }

// Counters are kept as text: read, add 1, store.
void RaiseCounter(const QString& key) {
    // A missing key counts from 0, so the first raise stores 1. Fifteen significant digits keep a
    // count as a plain whole number instead of exponent form.
    const double value = LeadingNumber(Hive().GetValue(key, QStringLiteral("0")));
    Hive().SetValue(key, QString::number(value + 1, 'g', 15));
}

void Report(int16_t winner) { GameLink().reportwin(winner, false); }

void ShowBox(const QString& prompt, const QString& title) { Window().MyMsgBox(prompt, 0, title); }

QString MatchWonText(const QString& name) {
    return xlate(QStringLiteral("Game over - ")) + name + xlate(QStringLiteral(" wins the match"));
}

// Both players are people from here on, so a finished match hands nothing
// to the computer.
void ForgetComputers(RefereeState& ref) {
    // Must come before the flags are cleared, for ComputerWon is taken from them. The test for
    // Winner 0 keeps Player from being asked for a player who does not exist.
    ref.ComputerWon = ref.Winner != 0 && ref.Player(ref.Winner).IsComputer;
    ref.Player(1).IsComputer = false;
    ref.Player(2).IsComputer = false;
}

// True when the frame is finished. Index NumReds + 7 is the black, so the early endings apply only
// when the player on turn has nothing else left to pot.
bool SnookerFrameOver(PhysicsWorld& w, RefereeState& ref, bool conceded) {
    if (conceded) return true;
    const PlayerRecord& onTurn = ref.Player(ref.CurrentPlayer);
    const PlayerRecord& other = ref.Player(Otherplayer(ref.CurrentPlayer));
    if (onTurn.BallOn == ref.NumReds + 7) {
        if (ref.CurrentBreak != 0) {
            // The running break is not yet in Score, so it is added here. With 40 points, a break
            // of 10 and 60 against, 40 + 10 + 7 = 57 cannot reach 60 and the frame ends; against
            // 57 the black would still tie, so play goes on.
            if (onTurn.Score + ref.CurrentBreak + 7 < other.Score) return true;
        } else if (std::abs(onTurn.Score - other.Score) > 7) {
            // Between visits a lead of more than one black decides it: 58 to 50 is over, 57 to 50
            // is not.
            return true;
        }
    }
    // BallOn 0 ends the frame whatever the scores are.
    if (onTurn.BallOn == 0) return true;
    // On the re-spotted black a foul is as final as a pot.
    return OnLastBlack(w, ref) && ref.RespottedBlack && ref.ShotFouled;
}

void SnookerFrameEnd(PhysicsWorld& w, RefereeState& ref, bool conceded) {
    RulesUi().SetRefreshPanel();
    PlayerRecord& onTurn = ref.Player(ref.CurrentPlayer);
    // The break goes into Score first, because the tests for a null frame and for a tie below
    // compare whole scores.
    onTurn.Score = Int16(onTurn.Score + ref.CurrentBreak);
    // Has to run before CurrentBreak is set to 0, or there would be no break left to judge.
    CheckHighestBreak(ref);
    ref.CurrentBreak = 0;

    if (ref.Player(1).Score == 0 && ref.Player(2).Score == 0) {
        SetGameOver(ref, true, true);
        if (ref.Player(2).IsComputer) {
            // Winner is 2 because the computer is tested for as player 2. Without "for points" the
            // game against it ends with no message and no report.
            if (ref.CurrentGame.ForPoints) {
                ref.Winner = 2;
                ShowBox(xlate(QStringLiteral("Conceding a 'for points' game against the computer counts as a loss "
                                             "(regardless of the scores)")),
                        xlate(QStringLiteral("Game Over")));
                Report(ref.Winner);
            }
        } else {
            ShowBox(xlate(QStringLiteral("The frame was conceded before any points were scored - it is null and void")),
                    xlate(QStringLiteral("Game Over")));
        }
        return;
    }
    // After a concession Winner is already set and the scores do not matter, so even level scores
    // bring no toss.
    if (!conceded) {
        const int16_t p1 = ref.Player(1).Score;
        const int16_t p2 = ref.Player(2).Score;
        if (p1 == p2) {
            // A tie returns before SetGameOver: the frame goes on with the re-spotted black and
            // comes back here when that is decided.
            TieBreakToss(w, ref);
            return;
        }
        ref.Winner = p1 > p2 ? 1 : 2;
    }
    SetGameOver(ref, true, true);

    // The computer has no program of its own to report its win, so the local one does it. With
    // IAmPlayer 0 nothing is counted or reported.
    if (ref.Winner != 0 && ref.IAmPlayer != 0) {
        if (ref.Winner == ref.IAmPlayer || ref.Player(ref.Winner).IsComputer) {
            Report(ref.Winner);
        } else {
            // The winner's program reports.
            RaiseCounter(QStringLiteral("losses"));
        }
    }
    if (ref.IAmPlayer != 0 && ref.Winner == ref.IAmPlayer) Applause();
}

void PoolLegEnd(PhysicsWorld& w, RefereeState& ref, bool conceded) {
    TableState& table = w.table;
    // BallOn -1 marks a player who has conceded. Here it is the player on turn, which ends the leg
    // even with ball 9 still on the table.
    const bool turnConceded = ref.Player(ref.CurrentPlayer).BallOn == -1;
    if (!conceded && table.Ball(9).OnTable && !turnConceded) {
        // The leg goes on: an on-line opponent who conceded out of turn, or
        // who went silent, loses it now that the turn has passed to them.
        ProcessConcession(ref, false);
        return;
    }
    SetGameOver(ref, true, true);
    RulesUi().Setmode(kBallInHand, 0, true);
    // With ball 9 gone, the player on turn wins by a fair shot and loses by a foul or by
    // conceding. For an entry with conceded set, Winner is already known.
    if (!conceded) ref.Winner = (turnConceded || ref.ShotFouled) ? WaitingPlayer(ref) : ref.CurrentPlayer;
    PlayerRecord& winner = ref.Player(ref.Winner);
    winner.Score = Int16(winner.Score + 1);
    // Runs after the single leg has been added, and lifts the score to the full number of legs so
    // that the match is over.
    if (conceded || turnConceded) ConcedeGameTo(ref, ref.Winner);

    // The match goes on until someone has more than half the legs. Out of 5, a score of 2 is not
    // above 2.5 and a new leg starts; 3 ends the match. The start alternates between the players
    // whoever won.
    if (!conceded && !turnConceded && winner.Score <= ref.Legs / 2.0) {
        RulesUi().redraw(false);
        platform::TheClock().SleepMs(3000);
        ref.StartingPlayer = Otherplayer(ref.StartingPlayer);
        StartGame(ref.CurrentGame.Venue, ref.Player(1).Name, ref.Player(2).Name, ref.StartingPlayer, false);
        return;
    }
    const bool localWon = ref.IAmPlayer != 0 && ref.Winner == ref.IAmPlayer;
    if (localWon) Applause();
    if (ref.Winner == 0 || ref.IAmPlayer == 0) return;
    // A person's win over the local player is a loss counted here and not reported; a computer's
    // win skips this and is reported below.
    if (!localWon && !winner.IsComputer) {
        RaiseCounter(QStringLiteral("losses"));
        return;
    }
    if (localWon) RaiseCounter(QStringLiteral("wins"));
    Report(ref.Winner);
}

void NineBallMatchOver(RefereeState& ref) {
    const PlayerRecord& winner = ref.Player(ref.Winner);
    const bool localWon = ref.IAmPlayer != 0 && ref.Winner == ref.IAmPlayer;
    // IsComputer is read through the live record, so this choice must be made before
    // ForgetComputers clears the flag.
    if (ref.IAmPlayer != 0 && !localWon && !winner.IsComputer) {
        RaiseCounter(QStringLiteral("losses"));
    } else {
        if (localWon) RaiseCounter(QStringLiteral("wins"));
        Report(ref.Winner);
    }
    ShowBox(MatchWonText(winner.Name), xlate(QStringLiteral("Game over")));
    SetGameOver(ref, true, true);
    ForgetComputers(ref);
}

// A conceded match: the winner the concession named takes all the legs.
void NineBallConceded(RefereeState& ref, int16_t winner, const QString& named) {
    ShowBox(MatchWonText(named), xlate(QStringLiteral("Game over")));
    // Sets Winner, which the report and ForgetComputers below depend on.
    ConcedeGameTo(ref, winner);
    SetGameOver(ref, true, true);
    // A watcher reports nothing.
    if (ref.IAmPlayer != 0) Report(ref.Winner);
    ForgetComputers(ref);
}

void NineBallLegEnd(PhysicsWorld& w, RefereeState& ref, bool conceded) {
    if (conceded) {
        NineBallConceded(ref, ref.Winner, ref.Player(ref.Winner).Name);
        return;
    }
    // A push-out does not decide a leg, whichever balls went down; only a concession from the
    // on-line opponent can end the game here.
    if (ref.PushoutShot) {
        ProcessConcession(ref, false);
        return;
    }
    const int16_t waiting = WaitingPlayer(ref);
    // The leg is over when ball 10 is down or the waiting player has three fouls in a row. The
    // point below goes to CurrentPlayer, so after a third foul the turn must already have passed
    // to the other player.
    if (w.table.Ball(10).OnTable && ref.Player(waiting).FoulsInARow != 3) {
        if (ref.Player(ref.CurrentPlayer).BallOn == -1) {
            NineBallConceded(ref, 2, ref.Player(waiting).Name);
        } else {
            ProcessConcession(ref, false);  // as in Pool
        }
        return;
    }
    PlayerRecord& onTurn = ref.Player(ref.CurrentPlayer);
    onTurn.Score = Int16(onTurn.Score + 1);
    RulesUi().SetRefreshPanel();
    // Whole-number division: with 5 legs the limit is 2, so the third leg won takes the match;
    // with 1 leg the limit is 0 and the first one does.
    if (onTurn.Score > ref.Legs / 2) {
        ref.Winner = ref.CurrentPlayer;
        NineBallMatchOver(ref);
        return;
    }
    ShowBox(onTurn.Name + xlate(QStringLiteral(" wins this leg")), xlate(QStringLiteral("End of Leg")));
    ref.StartingPlayer = Otherplayer(ref.StartingPlayer);
    StartGame(ref.CurrentGame.Venue, ref.Player(1).Name, ref.Player(2).Name, ref.StartingPlayer, false);
}

void GameOverSteps(PhysicsWorld& w, RefereeState& ref, bool conceded) {
    const int32_t gameType = ref.CurrentGame.GameType;
    if (IsSnookerGame(gameType)) {
        if (!SnookerFrameOver(w, ref, conceded)) {
            ProcessConcession(ref, false);
            return;
        }
        SnookerFrameEnd(w, ref, conceded);
    } else if (gameType == kPool) {
        PoolLegEnd(w, ref, conceded);
    } else if (gameType == kNineBall) {
        NineBallLegEnd(w, ref, conceded);
    }
}

}  // namespace

void checkforgameover(PhysicsWorld& w, RefereeState& ref, bool conceded) {
    // The second function words a ProgramError, such as the Overflow raised by Int16, with its
    // line. Steps done before the error are not undone.
    TrapErrors([&] { GameOverSteps(w, ref, conceded); },
               [](const ProgramError& e) {
                   return e.Description() + QStringLiteral(" at ") + QString::number(e.Line()) +
                          QStringLiteral(" of checkforgameover");
               });
}

bool ProcessConcession(RefereeState& ref, bool force) {
    // A concession that arrives during the local player's turn is left pending until the turn
    // passes; force skips both conditions.
    if (!force && !(ref.CurrentGame.OpponentConceded != 0 && ref.CurrentPlayer != ref.IAmPlayer)) return false;
    RulesUi().SetRefreshPanel();
    CheckHighestBreak(ref);
    SetGameOver(ref, true, true);
    const int16_t opponent = Otherplayer(ref.IAmPlayer);
    // Once the no-response warning has been given, the local player wins only when strictly ahead.
    // At 30 to 30 the game ends with no win counted or reported.
    if (!GameLink().NoResponseWarned() || ref.Player(ref.IAmPlayer).Score > ref.Player(opponent).Score) {
        ref.Winner = ref.IAmPlayer;
        RaiseCounter(QStringLiteral("wins"));
        Report(ref.Winner);
    }
    // Cleared even when no win was given, so that the same concession is not handled twice.
    ref.CurrentGame.OpponentConceded = 0;
    return true;
}

void ConcedeGameTo(RefereeState& ref, int16_t winner) {
    ref.Winner = winner;
    const int32_t type = ref.CurrentGame.GameType;
    if (winner != 0 && (type == kPool || type == kNineBall)) {
        PlayerRecord& p = ref.Player(winner);
        // Only ever raises the score: 2 legs of 7 become 7. Winner 0 has no record to raise.
        if (p.Score < ref.Legs) p.Score = ref.Legs;
    }
}

void mnuConcede_Click() { RulesUi().ConfirmQuit(false); }

bool Heads() { return Rnd() < 0.5f; }

void TieBreakToss(PhysicsWorld& w, RefereeState& ref) {
    TableState& table = w.table;
    RulesWindow& ui = RulesUi();
    table.Ball(table.NumBalls).Respot = true;
    table.Ball(1).Respot = true;
    table.Ball(1).OnTable = false;
    RespotColours(w, false);
    // Makes a foul on this black end the frame, by the last test in SnookerFrameOver.
    ref.RespottedBlack = true;
    ref.Player(1).BallOn = table.NumBalls;
    ref.Player(2).BallOn = table.NumBalls;
    playpooledsound(kTossSound, 100, 1);

    const QString title = xlate(QStringLiteral("Tie break"));
    // Without an on-line opponent both players share this screen, so one message naming the
    // starter is enough.
    if (ref.CurrentGame.OpponentIndex < 1) {
        const int16_t starter = Heads() ? 1 : 2;
        ShowBox(xlate(QStringLiteral("A coin has been tossed,")) + QStringLiteral(" ") + ref.Player(starter).Name +
                    xlate(QStringLiteral(" will start.")),
                title);
        ref.CurrentPlayer = starter;
    } else if (ref.IAmPlayer == 1) {
        // Player 2's program waits for the result.
        if (Heads()) {
            ShowBox(xlate(QStringLiteral("A coin has been tossed, you start.")), title);
            GameLink().QGameData(QStringLiteral("IHITOFF]"));
            ref.CurrentPlayer = 1;
        } else {
            GameLink().QGameData(QStringLiteral("YOUHITOFF]"));
            ref.CurrentPlayer = 2;
            ShowBox(xlate(QStringLiteral("A coin has been tossed, your opponent will start.")), title);
            ui.Setmode(kOpponentPlaying, 1, true);
        }
    } else {
        // Player 1's program tosses: until its word comes (IHITOFF or
        // YOUHITOFF) the table is not this player's, whoever tied the frame.
        ref.CurrentPlayer = 1;
        ui.Setmode(kOpponentPlaying, 1, true);
    }
    ui.SetRefreshPanel();
}

// Works on CurrentBreak for the player on turn. Calling it again with the same break changes
// nothing, since only a strictly higher one counts.
void CheckHighestBreak(RefereeState& ref) {
    PlayerRecord& onTurn = ref.Player(ref.CurrentPlayer);
    if (onTurn.HighBreak < ref.CurrentBreak) {
        onTurn.PreviousHighBreak = onTurn.HighBreak;
        onTurn.HighBreak = ref.CurrentBreak;
    }
    const double best = LeadingNumber(Hive().GetValue(QStringLiteral("HighestBreak"), QStringLiteral("0")));
    if (ref.CurrentBreak <= best) return;
    // An on-line opponent's break is not kept as this program's best. With IAmPlayer 0 either
    // player's break counts.
    if (ref.CurrentPlayer != ref.IAmPlayer && ref.IAmPlayer != 0) return;
    Hive().SetValue(QStringLiteral("HighestBreak"), QString::number(ref.CurrentBreak));
    // A new best of 10 or less is stored without applause or message.
    if (ref.CurrentBreak > 10) {
        Applause();
        Window().MyMsgBox(xlate(QStringLiteral("Congratulations you scored a new highest break of ")) +
                              QString::number(ref.CurrentBreak),
                          627, QString());
    }
}

void SetupDraw() {
    RefereeState& ref = Referee();
    TableState& table = Table();
    // Leaves index 1, the white, and the last index, the black. If player 2 pots it, 93 + 7 = 100
    // gives the tie.
    for (int i = 2; i <= table.NumBalls - 1; ++i) table.Ball(i).OnTable = false;
    ref.Player(1).Score = 100;
    ref.Player(2).Score = 93;
    ref.Player(1).BallOn = table.NumBalls;
    ref.Player(2).BallOn = table.NumBalls;
    RulesUi().SetRefreshPanel();
}
