#include "shell/game_snapshots.h"

#include <QFile>
#include <QWidget>
#include <cmath>

#include "engine/view_set.h"
#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "foundation/settings_table.h"
#include "foundation/window_services.h"
#include "physics/cue_pose.h"
#include "physics/shot_record.h"
#include "opponent/ai_opponent.h"
#include "physics/ball_checks.h"
#include "physics/ball_queries.h"
#include "physics/guide_state.h"
#include "physics/load_design.h"
#include "physics/physics_params.h"
#include "physics/table_in_play.h"
#include "physics/table_load_links.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "platform/system/desktop.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"
#include "rules/pack_development.h"
#include "rules/players.h"
#include "rules/game_menus.h"
#include "rules/racks.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"
#include "shell/game_snapshot_file.h"

namespace {

constexpr float kMarkWidth = 0.005f;
// The frame rebuilds the views with the new table's stored cameras.
constexpr double kRebuildWithTableCameras = 0.15;

// Camera types whose views keep a ball atlas: cue camera, overhead, free
// view and the score panel.
bool HasBallAtlas(int32_t type) { return type == 3 || type == 7 || type == 1 || type == 5; }

// The digit of the checked skill item; with none checked the level's own,
// '1' for a level outside 1 to 5.
char LevelDigit() {
    const QStringList items = SkillMenuItems();
    for (int level = 1; level <= items.size(); ++level)
        if (RulesUi().MenuChecked(items[level - 1])) return static_cast<char>('0' + level);
    const int16_t level = Referee().CurrentGame.Level;
    return level >= 1 && level <= 5 ? static_cast<char>('0' + level) : '1';
}

GameSnapshot GameAsItStands(SnapshotWindow& window) {
    RefereeState& ref = Referee();
    TableState& table = Table();
    GameSnapshot s;
    s.GameType = static_cast<uint8_t>(ref.CurrentGame.GameType);
    s.LevelDigit = LevelDigit();
    s.IAmPlayer = ref.IAmPlayer;
    s.StartingPlayer = ref.StartingPlayer;
    s.SelectedCueBall = Physics().SelectedCueBall;
    if (table.NumBalls > kSnapshotMaxBalls) RaiseError(QStringLiteral("Subscript out of range"), 9);
    for (int i = 1; i <= table.NumBalls; ++i) {
        const BallRecord& b = table.Ball(i);
        s.balls.push_back({b.Position, b.OnTable});
    }
    s.shot = Shot();
    s.cue = Cue();
    s.CurrentPlayer = ref.CurrentPlayer;
    s.CurrentBreak = ref.CurrentBreak;
    s.players[0] = ref.Player(1);
    s.players[1] = ref.Player(2);
    s.ShotFouled = ref.ShotFouled;
    s.FreeBallFlag = ref.FreeBallFlag;
    s.FreeShotPending = ref.FreeShotPending;
    s.MissFlag = ref.MissFlag;
    s.NominatedBall = ref.NominatedBall;
    if (ClsViewSet* views = window.ViewSet())
        for (int16_t i = 1; i <= views->Views(); ++i) s.cameras.push_back(views->view(i).camera.GetCameraRecord());
    s.venue = InPlay().Venue;
    s.Breakshot = ref.Breakshot;
    return s;
}

// A data folder that cannot be written (read-only, full) loses the saved
// state, not the game: said once a run, the old file gone either way.
void WriteWhole(const QString& filename, const QByteArray& bytes) {
    QFile::remove(filename);
    if (const auto reason = platform::WriteWholeFile(filename, bytes))
        ReportWriteFailure(QStringLiteral("Saving the game state"), filename, *reason);
}

// View i exists and its camera is of type; only then does entry i of a
// saved state belong to it.
bool ViewOfType(ClsViewSet* views, int16_t i, int32_t type) {
    return views && i <= views->Views() && views->view(i).camera.CameraType == type;
}

// Steps 3 to 18 of the load, on a file already read and checked.
bool Rebuild(SnapshotWindow& window, const GameSnapshot& s, bool SetCameras, const CuePose& keptCue) {
    const bool spectating = GameLink().Spectating();
    const bool firstWatched = spectating && !window.GotSpectateGame();
    RefereeState& ref = Referee();
    TableState& table = Table();
    PhysicsParams& physics = Physics();

    StopAllBalls(Live());
    SetMenusFromGameType(Referee(), s.GameType, static_cast<int16_t>(s.LevelDigit - '0'));
    SetAIOppoid();
    if (!(spectating && window.GotSpectateGame())) Setupballs(s.GameType);

    const int16_t n = static_cast<int16_t>(s.balls.size());
    ref.IAmPlayer = s.IAmPlayer;
    ref.StartingPlayer = s.StartingPlayer;
    physics.SelectedCueBall = s.SelectedCueBall;
    table.NumBalls = n;
    for (int i = 1; i <= n; ++i) {
        table.Ball(i).Supported = s.balls[static_cast<size_t>(i - 1)].OnTable;
        table.Ball(i).AtRest = true;
    }

    Shot() = s.shot;
    Cue() = s.cue;
    ref.CurrentPlayer = s.CurrentPlayer;
    ref.CurrentBreak = s.CurrentBreak;
    ref.Player(1) = s.players[0];
    ref.Player(2) = s.players[1];
    ref.ShotFouled = s.ShotFouled;
    ref.FreeBallFlag = s.FreeBallFlag;
    ref.FreeShotPending = s.FreeShotPending;
    ref.MissFlag = s.MissFlag;
    ref.NominatedBall = s.NominatedBall;

    ClsViewSet* views = window.ViewSet();
    if (SetCameras && !spectating && views) {
        for (size_t k = 0; k < s.cameras.size(); ++k) {
            const int16_t i = static_cast<int16_t>(k + 1);
            if (ViewOfType(views, i, s.cameras[k].CameraType)) views->view(i).camera.SetFromCameraRecord(s.cameras[k]);
        }
    }

    const QString venue = s.venue.trimmed();
    ref.Breakshot = s.Breakshot;

    if (venue != InPlay().Venue.trimmed() || firstWatched) {
        if (!LoadDesign(Shared().ProgramFolder + QStringLiteral("tables/"), venue, false)) {
            if (!spectating)
                Window().PlainMessage(QStringLiteral("Could not load the room/table ") + venue +
                                          QStringLiteral("\r\nYou will be released from the game"),
                                      QString());
            return false;
        }
        physics.BallRadius = Settings()[kBallDiameterSetting].value / 2000;
        InPlay().Venue = venue;
        ref.CurrentTable = venue;
        ref.CurrentGame.Venue = venue;
        ConvertConstructionToTable();
        Setupballs(ref.CurrentGame.GameType);
        LoadDrawing().MakeTableMarks(ref.CurrentGame.GameType, kMarkWidth);
        RulesUi().SetResizedAt(kRebuildWithTableCameras);
    }

    for (int i = 1; i <= n; ++i) {
        BallRecord& b = table.Ball(i);
        b.OnTable = s.balls[static_cast<size_t>(i - 1)].OnTable;
        b.Position = s.balls[static_cast<size_t>(i - 1)].position;
        // As on the tables the game was played on: a ball at rest on the
        // table is held by it, a potted one lies where it fell, held by
        // nothing. A watcher's next strike starts from the players' table.
        b.Supported = b.OnTable;
        b.AtRest = true;
        b.Spin = {};
        b.SpinOffset = {};
        // A watcher keeps the rack's spots, as the players' tables do: its
        // later shots respot balls on them and measure the pack from them.
        if (!spectating) b.Spot.z = 1.001f * physics.BallRadius;
    }

    if (!spectating) {
        if (views && InPlay().Scene) {
            for (size_t k = 0; k < s.cameras.size(); ++k) {
                const int16_t i = static_cast<int16_t>(k + 1);
                const int16_t type = s.cameras[k].CameraType;
                if (HasBallAtlas(type) && ViewOfType(views, i, type)) LoadDrawing().Imposterballs(i, *InPlay().Scene);
            }
        }
        HideAllGuides();
    }
    if (spectating) Cue() = keptCue;
    CheckOverlap(Live());
    // The next shot's ball-ball reaction reads how far the reds have spread.
    // The snapshot does not carry it: it is the table's own, as the verdict
    // of the shot that left this table measured it.
    if (IsSnookerGame(s.GameType) && ref.NumReds > 0) ref.packDevelopment = PackDeveloped(Live());
    return true;
}

}  // namespace

void saveState(SnapshotWindow& window, const QString& filename) {
    try {
        CheckOverlap(Live());
        WriteWhole(filename, WriteGameSnapshot(GameAsItStands(window)));
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        QFile::remove(filename);
        ReportError(e.Description() + QStringLiteral(" at ") + QString::number(e.Line()) +
                        QStringLiteral(" in saveState "),
                    true);
        platform::Beep();
    }
}

bool LoadState(SnapshotWindow& window, const QString& filename, bool SetCameras) {
    const CuePose keptCue = Cue();
    bool result = false;
    TrapErrors(
        [&] {
            QFile file(filename);
            if (!file.exists() || file.size() < kSnapshotShortest) return;
            if (!file.open(QIODevice::ReadOnly)) RaiseError(QStringLiteral("Path/File access error"), 75);
            const QByteArray bytes = file.readAll();
            file.close();
            GameSnapshot s;
            try {
                s = ReadGameSnapshot(bytes);
            } catch (const ProgramError&) {
                WriteLog(QStringLiteral("Game state file %1: %2 bytes").arg(filename).arg(bytes.size()));
                throw;
            }
            if (s.venue.trimmed().isEmpty()) {
                Window().PlainMessage(
                    QStringLiteral("Error - Venue (table) was blank You will be released from the game"), QString());
                return;
            }
            result = Rebuild(window, s, SetCameras, keptCue);
            // The score panel shows the scores put back, not the ones before.
            if (result) RulesUi().SetRefreshPanel();
        },
        [](const ProgramError& e) {
            return e.Description() + QStringLiteral(" at ") + QString::number(e.Line()) +
                   QStringLiteral(" in LoadState");
        },
        true);
    return result;
}
