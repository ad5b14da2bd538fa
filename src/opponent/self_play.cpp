/*
 * Plays whole frames between two computer players and tallies how each fared. The constructor puts
 * this object's own calls, choosers, result link and tick host in place of the installed ones, and
 * the destructor takes them out. PlayFrame first restores the cue, the computer's memory and the
 * seed, then starts a game and loops over turns: Computergo decides, and if it struck, the shot is
 * run to rest, judged and recorded. All of this works on the shared game state, so frames must be
 * played one after another.
 */
#include "opponent/self_play.h"
#include "foundation/interaction_modes.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <algorithm>
#include <cstring>

#include "foundation/random.h"
#include "physics/cue_pose.h"
#include "rules/shot_runner.h"
#include "opponent/ai_opponent.h"
#include "opponent/skill_levels.h"
#include "physics/ball_queries.h"
#include "physics/physics_params.h"
#include "physics/physics_world.h"
#include "physics/simulation_tick.h"
#include "physics/table_state.h"
#include "rules/ball_in_hand.h"
#include "rules/game_menus.h"
#include "rules/opponent_calls.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"
#include "rules/start_game.h"
#include "opponent/computer_state.h"
#include "opponent/computer_window.h"

namespace {

// A shot whose balls still move after this long has gone wrong.
constexpr int32_t kShotTickSeconds = 600;

// Any level outside 1 to 4 clicks Master.
void ClickLevel(int16_t level) {
    switch (level) {
    case 1: MnuNovice_Click(); break;
    case 2: MnuAmateur_Click(); break;
    case 3: MnuClub_Click(); break;
    case 4: MnuPro_Click(); break;
    default: MnuMaster_Click(); break;
    }
}

// Ticks the item of level alone, as the choosers and the skill error read it.
void TickLevel(int16_t level) {
    // Unlike ClickLevel this leaves the physics, the guides and the stored level alone, so both
    // players share one table while each errs at their own level.
    const QStringList items = SkillMenuItems();
    for (int i = 0; i < items.size(); ++i) RulesUi().SetMenuChecked(items[i], i == level - 1);
}

QString Bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return QString::number(u, 16);
}

// Hashes the raw position bytes, so even a last-bit difference changes the digest. The first 16
// hex digits, 8 bytes of the hash, are kept.
QString BallsDigest() {
    TableState& table = Table();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int i = 1; i <= table.NumBalls; ++i) {
        const BallRecord& b = table.Ball(i);
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&b.Position), sizeof(Vec3)));
        const char on = b.OnTable ? 1 : 0;
        hash.addData(QByteArrayView(&on, 1));
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

}  // namespace

int32_t SelfPlay::ModeTicks::mode() const { return RulesUi().mode(); }

SelfPlay::SelfPlay()
    : cue_(Cue()), lastShotKind_(Computer().LastShotKind), trialCounter_(Computer().TrialCounter) {
    // The window makes the cue's model with its pictures; there is none here.
    SetCueDimensions(cue_);
    // The installed pointers refer to members of this object, which is why it cannot be copied and
    // must withdraw them before it dies.
    InstallOpponentCalls(&calls_);
    InstallShotChooser(&choosers_);
    InstallGameLink(&link_);
    InstallTickWindow(&ticks_);
}

SelfPlay::~SelfPlay() {
    // Each hook is cleared only if it is still this object's, so one installed later by someone
    // else stays in place.
    if (&Opponent() == &calls_) InstallOpponentCalls(nullptr);
    if (&Choosers() == &choosers_) InstallShotChooser(nullptr);
    if (&GameLink() == &link_) InstallGameLink(nullptr);
    if (&TickHost() == &ticks_) InstallTickWindow(nullptr);
}

SelfPlayFrame SelfPlay::PlayFrame(const SelfPlaySetup& setup) {
    RefereeState& ref = Referee();
    SelfPlayFrame frame;
    link_.winners.clear();
    Cue() = cue_;
    Computer().LastShotKind = lastShotKind_;
    Computer().TrialCounter = trialCounter_;
    // Seeded before the game starts, so that draws made during the set-up replay too.
    Rng().Seed(setup.seed);

    ref.CurrentGame.GameType = setup.gameType;
    ref.CurrentGame.OpponentIndex = 0;
    ref.CurrentGame.ForPoints = false;
    ref.Player(1).IsComputer = true;
    ref.Player(2).IsComputer = true;
    // Level, physics and guides are the higher level's.
    ClickLevel(std::max(setup.levels[0], setup.levels[1]));
    ref.Legs = 1;
    StartGame(QString(), QString(), QString(), setup.whostarts);

    // The opening question answered as playing for fun does.
    ref.Player(1).IsComputer = true;
    ref.Player(2).IsComputer = true;
    SetLocalPlayernames();
    ref.CurrentGame.ForPoints = false;
    RulesUi().SetRefreshPanel();
    Table().Ball(1).Respot = true;
    RulesUi().Setmode(kBallInHand, 0, true);
    SetupBallInHand(Live(), ref);
    SetAIOppoid();

    int16_t previous = 0;
    for (int turn = 0; turn < setup.maxTurns && !ref.gameover; ++turn) {
        const int16_t player = ref.CurrentPlayer;
        SelfPlayTally& tally = frame.players[static_cast<size_t>(player)];
        // previous starts at 0, so the first turn opens a visit. Turns by players 1, 1, 2, 1 give
        // player 1 three turns and two visits.
        if (player != previous) ++tally.visits;
        previous = player;
        ++tally.turns;
        TickLevel(setup.levels[static_cast<size_t>(player - 1)]);

        QElapsedTimer timer;
        timer.start();
        Computergo();
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        tally.thinkSeconds += seconds;
        tally.longestTurnSeconds = std::max(tally.longestTurnSeconds, seconds);
        // A turn may end without a strike; it still counts towards turns and maxTurns, and the
        // loop asks again.
        if (RulesUi().mode() != kRunningShot) continue;

        ++tally.strikes;
        const Vec3 from = Cue().RefPoint;
        // The limit is 600 simulated seconds turned into ticks. Running over it leaves the frame
        // unfinished, with the strike tallied but no line added to strikes.
        if (!RunShotToRest(Live(), kShotTickSeconds * Physics().CyclesPerSecond)) break;
        // The foul and the potted count are read between the two calls: after the fouls have been
        // judged and before the shot is closed. The digest is taken after both.
        EndOfShotFoulsAtRest(Live(), ref);
        if (ref.ShotFouled) ++tally.fouls;
        else tally.legalPots += ref.PottedCount;
        EndShotAtRest(Live(), ref);
        frame.strikes << QStringLiteral("%1 %2 %3 %4 %5")
                             .arg(player)
                             .arg(Bits(from.x), Bits(from.y), Bits(from.z), BallsDigest());
    }
    frame.finished = ref.gameover;
    if (frame.finished) frame.winner = ref.Winner;
    frame.reported = link_.winners;
    return frame;
}
