/*
 * Plays one turn of the computer: it readies the table, has the chooser of the game type return a
 * cue pose, animates the cue from its old pose to that one and strikes. The preparation sits in a
 * lambda inside Computergo, so an early return still reaches the common end, where the flags are
 * reset and waiting requests are carried out. Events run after each animation step, which lets a
 * quit request in; the request is looked for after the search, after each step and at the end.
 */
#include "opponent/computer_turn.h"
#include "foundation/interaction_modes.h"

#include <cmath>

#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "foundation/referee_voice.h"
#include "foundation/sound_engine.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "rules/shot_control_state.h"
#include "physics/shot_record.h"
#include "rules/shot_runner.h"
#include "rules/update_cue.h"
#include "opponent/computer_state.h"
#include "opponent/computer_window.h"
#include "opponent/cue_ball_in_hand.h"
#include "physics/ball_queries.h"
#include "physics/cue_power.h"
#include "physics/guide_state.h"
#include "physics/guides.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "platform/system/clock.h"
#include "platform/system/program_error.h"
#include "rules/ball_in_hand.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"

namespace {

// Steps 1 to 50 bring the cue into line, 51 to 80 raise the power and 81 to 90 hold the last
// picture. At 10 ms each the pauses alone add up to 0.9 s.
constexpr int kAnimationSteps = 90;
constexpr int kLineUpSteps = 50;
constexpr int kPowerSteps = 80;
constexpr int kStepPauseMs = 10;

bool IsZero(const Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return Vec3Add(a, Vec3Scale(Vec3Sub(b, a), t));
}

// The power display of the cue as it stands: percent, halves to even.
int16_t PowerOf(const CuePose& cue) {
    const PhysicsParams& physics = Physics();
    const Vec3 ball = Table().Ball(physics.SelectedCueBall).Position;
    const double p = DrawPercent(ball, cue.RefPoint, physics.BallRadius, ShotControl().FullDraw);
    // With the default rounding mode 62.5 shows as 62 and 63.5 as 64.
    return static_cast<int16_t>(std::nearbyint(p));
}

// Shows guide n (when there is one) growing again from its start.
void RegrowGuide(int16_t n) {
    if (n <= 0) return;
    SetGuideVisible(n, true);
    Guide(n).Length = 0.001f;
}

// The pause after each animation step; events run so that a request to stop
// the turn gets through.
void StepPause() {
    platform::TheClock().SleepMs(kStepPauseMs);
    Window().DoEvents();
}

bool OnTurnIsComputer() {
    RefereeState& ref = Referee();
    return ref.Player(ref.CurrentPlayer).IsComputer;
}

}  // namespace

void ShowThinking() {
    Computer().ComputerThinking = true;
    ComputerUi().AddCommentary(QStringLiteral("Thinking..."), false, false);
}

void ResetThinking() {
    Computer().ComputerThinking = false;
    ComputerUi().ClearCommentary();
}

CuePose LerpCuePose(const CuePose& from, const CuePose& to, float t) {
    CuePose pose = from;
    pose.Tip = Lerp(from.Tip, to.Tip, t);
    const Vec3 butt = Lerp(from.Butt, to.Butt, t);
    // Blending both ends of a turning cue would shorten it: with the tip fixed and the butt going
    // from (1, 0, 0) to (0, 1, 0), the halfway butt (0.5, 0.5, 0) is only 0.71 away. The direction
    // is kept and the length set back to CueLength.
    pose.Butt = Vec3Add(pose.Tip, Vec3Scale(Vec3Normalize(Vec3Sub(butt, pose.Tip)), from.CueLength));
    return pose;
}

// The comparison with zero is exact and looks at the three points only, so visibility or fade set
// on a pose does not make it count as a stroke.
bool IsEmptyPose(const CuePose& pose) {
    return IsZero(pose.RefPoint) && IsZero(pose.Tip) && IsZero(pose.Butt);
}

void ComputerCalls::ScoreCueBallSpot(PhysicsWorld& w, int16_t ball, float minCos, float& value, bool& found) {
    ::ScoreCueBallSpot(w, ball, minCos, value, found);
}

void ComputerCalls::AutoPlaceCueBall() { ::AutoPlaceCueBall(); }

void Computergo() {
    ComputerState& computer = Computer();
    ComputerWindow& ui = ComputerUi();
    RulesWindow& rules = RulesUi();
    RefereeState& ref = Referee();
    PhysicsParams& physics = Physics();
    TableState& table = Table();
    // The stage reached, declared outside the try so that the catch can put it in the error
    // report.
    int step = 1;
    try {
        // Copied before the search, because the trials move Cue(); the animation starts from this
        // pose.
        CuePose start = Cue();
        computer.InComputerGo = true;
        bool strike = false;
        // A return in here ends only the preparation: strike stays false and the code from step 21
        // on still clears the flags and serves the requests.
        [&] {
            step = 2;
            if (ref.gameover || !OnTurnIsComputer()) return;
            step = 3;
            rules.SetMenuEnabled(QStringLiteral("PassBreak"), false);
            step = 4;
            if (rules.mode() == kRunningShot || rules.mode() == kWelcome) return;

            step = 5;
            // Taken before SetupBallInHand, so the camera's first watch point is where the white
            // lay when the turn began.
            computer.ThinkStartWhite = table.Ball(1).Position;
            computer.TrialCapLogged = false;
            // Keeps the search quiet; sound comes back just before the strike, or at step 21 when
            // the turn ends without one.
            Sound().Muted = true;
            rules.Setmode(kComputerThinking, 1, true);

            step = 6;
            if (ref.CueBallInHand) table.Ball(1).Respot = true;
            SetupBallInHand(Live(), ref);

            step = 7;
            physics.SelectedCueBall = 1;
            ShowThinking();
            SetGuideVisible(physics.SelectedCueBall, false);
            SetGuideVisible(GuideSet().GuideHitBall, false);

            step = 8;
            const QString temp = Shared().temppath;
            // Written after the white in hand has been dealt with and before the first trial runs.
            rules.saveState(temp + QStringLiteral("b4Thinking.dat"));

            step = 9;
            // The 9 Ball search may hand the table over with NextPlayer. When both players are
            // computers, only a comparison with this number shows it.
            const int16_t player = ref.CurrentPlayer;
            const int32_t gameType = ref.CurrentGame.GameType;
            // Stays empty for a game type that none of the branches handles, and the turn then
            // ends without a strike.
            CuePose target;
            if (IsSnookerGame(gameType)) target = Choosers().ChooseSnookerShot();
            else if (gameType == kPool) target = Choosers().ChoosePoolShot();
            else if (gameType == kNineBall) target = Choosers().ChooseNineBallShot();

            step = 10;
            // No ResetThinking is needed here, since the quit branch at step 22 calls it.
            if (ui.QuitComputerGo()) return;
            // Handed back (or nothing found): the turn ends without a strike.
            if (!OnTurnIsComputer() || ref.CurrentPlayer != player || IsEmptyPose(target)) {
                ResetThinking();
                return;
            }

            step = 11;
            HideAllGuides();
            Guide(physics.SelectedCueBall).Length = 0.001f;
            Cue().CueVisible = true;
            Cue().CueFade = 1;

            step = 12;
            if (ref.TrueGuides) {
                StartTrueGuides(Live(), target);
                GrowTrueGuides(Live(), 1000);
            } else {
                MakeStraightguides(Live());
            }
            // The guides stay hidden until RegrowGuide shows them again, the white's at step 51
            // and the hit ball's at step 61.
            HideAllGuides();

            step = 13;
            const float R = physics.BallRadius;
            const Vec3 white = table.Ball(1).Position;
            // The white may have been placed since start was copied. The old direction from the
            // white is kept, but the point is set one radius from the white's present centre, so
            // the power rises from the ball's surface.
            start.RefPoint = Vec3Add(white, Vec3Scale(Vec3Normalize(Vec3Sub(start.RefPoint, white)), R));
            computer.ThinkEndWhite = white;

            step = 14;
            for (int k = 1; k <= kAnimationSteps; ++k) {
                if (k % 10 == 0) PlayNextQueued();
                if (k <= kLineUpSteps) {
                    step = 15;
                    CuePose& cue = Cue();
                    cue = LerpCuePose(start, target, static_cast<float>(k) / kLineUpSteps);
                    // LerpCuePose copies the other fields from start, so visibility and fade have
                    // to be set again at each step.
                    cue.CueVisible = true;
                    cue.CueFade = 1;
                    Shot().PowerPercent = 0;
                    // At step 50 the blend factor is 50 / 50 = 1: the cue has arrived and the
                    // thinking is over.
                    if (k == kLineUpSteps) ResetThinking();
                } else if (k <= kPowerSteps) {
                    step = 16;
                    if (k == 51) RegrowGuide(physics.SelectedCueBall);
                    if (k == 61) RegrowGuide(GuideSet().GuideHitBall);
                    CuePose& cue = Cue();
                    cue = target;
                    // Runs from 0.1225 at step 51 to 0.775 at step 80; the full target pose is set
                    // after the loop. RefPoint alone is blended, which makes PowerOf climb while
                    // tip and butt already stand on target.
                    const float s = 0.1f + 0.9f * static_cast<float>(k - kLineUpSteps) / 40;
                    cue.RefPoint = Lerp(start.RefPoint, target.RefPoint, s);
                    Shot().PowerPercent = PowerOf(cue);
                }
                step = 18;
                rules.redraw(false);
                StepPause();
                // StepPause has just run the events, so a request made during this step stops the
                // turn before the strike.
                if (ui.QuitComputerGo()) return;
            }

            step = 19;
            // The last animated pose still has a blended RefPoint; the strike needs the chosen one
            // exactly.
            Cue() = target;
            rules.saveState(temp + QStringLiteral("thunk.dat"));
            HideAllGuides();
            updatecue(Live(), false);
            HideAllGuides();
            SetSpinFromChalkSpot(Live());
            Sound().Muted = false;
            // These fields describe a single shot. They are cleared so that nothing left from
            // earlier counts in the judgement of the coming strike.
            ref.worstfoul = 0;
            ref.FirstBallHit = 0;
            ref.RedPotted = false;
            ref.ShotFouled = false;
            ref.MiscueCalled = false;
            ref.MissFlag = false;
            ClearBallShotFlags(Table());
            // PowerOf measures from the selected ball, so the white must be selected before the
            // next line.
            physics.SelectedCueBall = 1;
            Shot().PowerPercent = PowerOf(Cue());
            strike = true;
        }();

        if (strike) {
            step = 20;
            StrikeKeepingTable();
            // Takes thinking mode off the mode stack before the running shot is set.
            ui.PopMode(1);
            rules.Setmode(kRunningShot, 1, true);
        }

        step = 21;
        // Lowered before the requests below are served, so a new game, replay or retake does not
        // run as part of the computer's turn.
        computer.InComputerGo = false;
        Sound().Muted = false;

        step = 22;
        if (ui.QuitComputerGo()) {
            ResetThinking();
            // When the program is closing, the quit flag stays set and no waiting request is
            // carried out.
            if (!ui.QuittingProgram()) {
                ui.SetQuitComputerGo(false);
                if (computer.StartNewGame) {
                    rules.NewGame_Click();
                    computer.StartNewGame = false;
                }
                if (computer.InterruptedThinking) ui.NextReplay();
                if (computer.StartRetake) {
                    computer.StartRetake = false;
                    ui.UnloadStackedForms();
                    ui.LoadState(RetakeSnapshot(), false);
                    rules.Setmode(kPickCueBall, 1, true);
                    // Counted after the snapshot is loaded, so that loading cannot undo the
                    // increment.
                    ref.RetakeCount = static_cast<int16_t>(ref.RetakeCount + 1);
                }
            }
        }
    } catch (...) {
        // The common end is skipped on an exception. Left set, the flag would keep the rest of the
        // game behaving as if a search were running.
        computer.InComputerGo = false;
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" at ") + QString::number(step) +
                        QStringLiteral(" in Computergo "),
                    true);
    }
}
