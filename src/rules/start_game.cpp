#include "rules/start_game.h"
#include "foundation/interaction_modes.h"

#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "foundation/settings_table.h"
#include "foundation/translation.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "physics/cue_pose.h"
#include "physics/guide_state.h"
#include "physics/load_design.h"
#include "physics/physics_params.h"
#include "physics/physics_world.h"
#include "physics/simulation_state.h"
#include "physics/table_in_play.h"
#include "physics/table_load_links.h"
#include "physics/table_state.h"
#include "platform/system/file_paths.h"
#include "rules/ball_in_hand.h"
#include "rules/game_menus.h"
#include "rules/loop_state.h"
#include "rules/opponent_calls.h"
#include "rules/racks.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"
#include "rules/watchers_served.h"

namespace {

// Width of the printed table markings, metres.
constexpr float kMarkWidth = 0.005f;
// The resize marker value that StartGame leaves alone.
constexpr double kKeptResizeMarker = 0.15;

const QString kDefaultVenue = QStringLiteral("Snooker7.scn");

QString BoolDigit(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// Loads the table Venue unless it is the one loaded. Only a bare file name
// in the tables folder is loaded: a name from a peer or a saved state never
// steers the path.
void LoadVenue(const QString& Venue) {
    RefereeState& ref = Referee();
    if (ref.CurrentTable == Venue) return;
    if (!platform::IsBareName(Venue)) RaiseError(QStringLiteral("Bad file name or number"), 52);
    if (LoadDesign(Shared().ProgramFolder + QStringLiteral("tables/"), Venue, false)) {
        ref.CurrentTable = Venue;
        ref.CurrentGame.Venue = InPlay().Venue;
    }
}

void SetPhysicsConstants() {
    PhysicsParams& physics = Physics();
    SettingsTable& settings = Settings();
    physics.BallRadius = settings[kBallDiameterSetting].value / 2000;
    physics.Maxv = settings[kMaxVSetting].value;
    SetCyclesPerSecond(physics, physics.CyclesPerSecond, settings[kGravitySetting].value);
}

// The cue along the table axis, its tip on the baulk-line centre and its
// butt towards the baulk cushion.
void LayCueForBreak() {
    CuePose& cue = Cue();
    cue.Tip = Table().BaulkPoint;
    cue.Butt = Vec3Sub(cue.Tip, Vec3Scale(InPlay().TableFrame.TableAxis, cue.CueLength));
}

void SendStakes() {
    const ChallengeInfo& game = Referee().CurrentGame;
    GameLink().SendWinSocketData(
        QStringLiteral("STAKES^") + QString::number(GameLink().UserID()) + QStringLiteral("^") +
        QString::number(game.OpponentID) + QStringLiteral("^") + QString::number(game.GameType) +
        QStringLiteral("^") + QString::number(game.Level) + QStringLiteral("^") +
        BoolDigit(IsAI(game.OpponentID)) + QStringLiteral("^") + BoolDigit(game.Handicap) +
        QStringLiteral("]"));
}

void StartGameSteps(const QString& Venue, const QString& P1Name, const QString& p2name,
                    int16_t whostarts, bool ResetTheScores) {
    RefereeState& ref = Referee();
    ChallengeInfo& game = ref.CurrentGame;
    PhysicsParams& physics = Physics();
    RulesWindow& ui = RulesUi();
    RulesLink& link = GameLink();

    ref.RetakeCount = 0;
    Opponent().ResetThinking();
    // A new game must be seen even while the drawing rests.
    Loop().EnergySave = false;

    physics.SelectedCueBall = 1;
    ref.PlayedRipple = false;
    ref.StartingPlayer = whostarts;
    ref.CurrentPlayer = ref.StartingPlayer;
    WriteLog(QStringLiteral("Startgame"));

    game.OpponentConceded = 0;
    ref.ComputerWon = false;
    ref.ShotClock = 75;
    ref.GalleryGame = false;

    if (ResetTheScores) ResetPlayerRecords();

    LoadVenue(Venue.isEmpty() ? kDefaultVenue : Venue);

    SetPhysicsConstants();

    ConvertConstructionToTable();
    Setupballs(game.GameType);
    LoadDrawing().MakeTableMarks(game.GameType, kMarkWidth);
    ref.GameStartTime = QDateTime::currentDateTime();

    if (game.OpponentIndex != 0) {
        PlayerRecord& p1 = ref.Player(1);
        PlayerRecord& p2 = ref.Player(2);
        p1.Name = P1Name;
        p2.Name = p2name;
        p1.IsComputer = false;
        p2.IsComputer = false;
    } else {
        SetLocalPlayernames();
    }

    SendStakes();
    if (IsAI(game.OpponentID) && ResetTheScores) ui.Setmode(kWelcome, 0, true);

    LayCueForBreak();
    ref.Breakshot = true;

    SetGameOver(ref, false, true);
    ui.EnableGames(true);

    for (int p = 1; p <= 2; ++p) {
        ref.Player(p).Group = kOpenTable;
        ref.Player(p).FoulsInARow = 0;
    }
    ref.ShotFouled = false;
    ref.MissFlag = false;
    ref.FreeBallFlag = false;
    ref.FreeShotPending = false;
    ref.MiscueCalled = false;
    ref.PushoutShot = false;
    ref.NominatedBall = 0;
    ref.LastShotTime = 0;
    // The rack is fresh: the last frame's spread of the reds must not shape
    // the ball-ball reaction of this frame's first shots.
    ref.packDevelopment = 0;
    // Nor does the last frame's white in hand carry into this one.
    ref.CueBallInHand = false;
    Simulation().CueHasStruck = false;

    physics.AccuratePhysics = game.Level > 2;
    ref.TrueGuides = game.Level == 3 || game.Level == 4;
    // The white is the ball to strike again: its guide, which aiming showed,
    // goes.
    SetGuideVisible(1, false);

    if (game.OpponentIndex != 0 && game.OpponentID == 0)
        ReportError(QStringLiteral("Opponent id is empty"));

    ui.SetRefreshPanel();

    if (game.OpponentIndex == 0 || ref.IAmPlayer == ref.StartingPlayer) {
        Window().DoEvents();
        Table().Ball(1).Respot = true;
        SetupBallInHand(Live(), ref);
    } else {
        ui.Setmode(kOpponentPlaying, 1, true);
    }

    ref.RespottedBlack = false;
    ui.FocusTextbox();

    SetMenusFromGameType(ref, game.GameType, 0);

    if (ui.ResizedAt() != kKeptResizeMarker) ui.SetResizedAt(1.0);

    if (ref.Player(1).IsComputer) ReportError(QStringLiteral("P1 is computer"), true);

    if (!link.Spectating() && ref.SpectateGameID != 0 && ref.IAmPlayer == 1) ServeWatchers(ref);
}

// What the game-over state decides in the menus and the room connection.
void GameOverMenus(RefereeState& ref, bool ResetToDefaultGameType) {
    RulesWindow& ui = RulesUi();
    const bool between = ref.gameover || ref.Breakshot;
    for (const QString& item : {QStringLiteral("&New Game"), QStringLiteral("&Load Table")})
        ui.SetMenuEnabled(item, between);
    for (const QString& item : SkillMenuItems()) ui.SetMenuEnabled(item, between);
    ui.EnableGames(ref.gameover);
    ui.SetMenuEnabled(QStringLiteral("Concede / &Quit Game"),
                      (!ref.Breakshot && !ref.gameover) || GameLink().Spectating());
    if (ResetToDefaultGameType) GameLink().SetConnectedForGame(GameLink().ConnectedToRoom());
}

}  // namespace

void StartGame(const QString& Venue, const QString& P1Name, const QString& p2name,
               int16_t whostarts, bool ResetTheScores) {
    TrapErrors(QStringLiteral("Startgame"),
               [&] { StartGameSteps(Venue, P1Name, p2name, whostarts, ResetTheScores); });
}

void SetGameOver(RefereeState& ref, bool newvalue, bool ResetToDefaultGameType) {
    RulesWindow& ui = RulesUi();
    RulesLink& link = GameLink();
    ref.gameover = newvalue;
    // The end of a game must be seen even while the drawing rests.
    Loop().EnergySave = false;
    if (ref.gameover && !ref.Breakshot && ref.Winner == 0)
        ReportError(QStringLiteral("gameover set without winner (concession)?"));
    if (!ref.gameover) {
        GameOverMenus(ref, ResetToDefaultGameType);
        return;
    }

    // The shot clock's question (claim, abandon or wait) has no sense once
    // the game is over.
    Window().ClearMessage(xlate(QStringLiteral("Too Long")));

    const QString objectBallPath = QStringLiteral("Object Ball Path");
    if (ref.CurrentGame.OpponentIndex != 0 && ref.IAmPlayer == 2)
        ui.SetMenuChecked(objectBallPath, ref.ObjectBallPathStateStore);
    ui.SetMenuEnabled(objectBallPath, true);
    ref.CurrentGame.Handicap = false;

    bool deleted = false;
    if (ref.GameID != 0 && ref.Player(2).IsComputer) {
        link.SendGameServerData(QStringLiteral("DELETE^") + QString::number(ref.GameID) +
                                QStringLiteral("^"));
        deleted = true;
    }
    auto rest = [&] {
        if (!link.Spectating()) {
            ref.GameID = 0;
            ref.SpectateGameID = 0;
        }
        if (ref.CurrentGame.ForPoints && ref.Player(2).IsComputer)
            Hive().SetValue(QStringLiteral("GameID"), QStringLiteral("0"));
        GameOverMenus(ref, ResetToDefaultGameType);
    };
    if (!deleted) {
        rest();
        return;
    }
    // Once the stored game is gone nothing may stop the game from ending.
    try {
        rest();
    } catch (...) {
    }
}
