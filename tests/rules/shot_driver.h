#pragma once
// A headless shot driver: starts a game with StartGame on a start table
// written into the program folder's tables, plays shots as the program does
// and ends them in the frame loop's order, on a game context with recording
// window, link and opponent and a clock that stands still.
//
// A shot is either scripted (Strike, then Hit / Pot / Cushion feed the
// referee what the simulation would, then EndShot) or real (StrikeReal runs
// the simulation tick until the balls stop, then ends the shot).
//
// The start table: WriteStartTable writes the driver's own small table as
// "Snooker7.scn". To run the same scripts on another table, set startTable to
// a writer of that file before calling NewGame.
#include <QDir>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

#include "rules/shot_runner.h"
#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "foundation/records.h"
#include "foundation/settings_table.h"
#include "physics/ball_queries.h"
#include "physics/ball_snapshots.h"
#include "physics/referee_link.h"
#include "physics/simulation_tick.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "platform/system/clock.h"
#include "rules/after_shot.h"
#include "rules/cushion_rules.h"
#include "rules/referee_actions.h"
#include "rules/start_game.h"
#include "rules_recorders.h"
#include "scene/cls_scene.h"
#include "scene/material.h"

namespace shot_driver {

// The driver's table: a 3.66 x 1.83 m bed along x (foot at -1.83, head at
// +1.83), leather cushions on its border and six pockets, corners and
// middles, numbered in that order from the foot's -y corner.
inline int16_t Part(clsscene& scene, const std::vector<Vec3>& points, int16_t material) {
    const int16_t object = scene.AddObject(QStringLiteral("part"), 0, 0, 0, 0);
    scene.SetObjectInfo(object, QStringLiteral("part"), false, true, true);
    const int16_t skin = scene.Addskin(material, false, object);
    for (const Vec3& p : points)
        scene.Continueskin(static_cast<int16_t>(scene.addvert(p)), {0, 0}, {0, 0, 1});
    return skin;
}

constexpr float kHalfLength = 1.83f;
constexpr float kHalfWidth = 0.915f;
constexpr float kCushionHeight = 0.04f;

inline void WriteDriverTable(const QString& file) {
    clsscene scene;
    scene.headvert(static_cast<int16_t>(scene.addvert({kHalfLength, 0, 0})));
    scene.footvert(static_cast<int16_t>(scene.addvert({-kHalfLength, 0, 0})));
    const float x = kHalfLength, y = kHalfWidth, h = kCushionHeight;
    Part(scene, {{-x, -y, 0}, {x, -y, 0}, {-x, y, 0}, {x, y, 0}}, 1);
    // Each wall faces the bed.
    Part(scene, {{x, y, 0}, {x, -y, 0}, {x, y, h}, {x, -y, h}}, 2);
    Part(scene, {{-x, -y, 0}, {-x, y, 0}, {-x, -y, h}, {-x, y, h}}, 2);
    Part(scene, {{-x, y, 0}, {x, y, 0}, {-x, y, h}, {x, y, h}}, 2);
    Part(scene, {{x, -y, 0}, {-x, -y, 0}, {x, -y, h}, {-x, -y, h}}, 2);
    const Vec3 pockets[6] = {{-x, -y, -0.05f}, {-x, y, -0.05f}, {0, -y, -0.05f},
                             {0, y, -0.05f},   {x, -y, -0.05f}, {x, y, -0.05f}};
    for (const Vec3& p : pockets) {
        const int16_t pv = static_cast<int16_t>(scene.addvert(p));
        const Vec3 aim{p.x * 0.97f, p.y * 0.95f, 0.02f};
        scene.SetPocketAimPoint(pv, static_cast<int16_t>(scene.addvert(aim)));
    }
    scene.DefaultGameType(2);
    scene.UpdateSkins(true);
    scene.save(file, 0, {});
}

}  // namespace shot_driver

class ShotDriver : protected RulesRecorders {
protected:
    ShotDriver() {
        platform::SetClock(&clock);
        ResetDefaultSettings(true);
        RecordWriter w;
        w.Long(2);
        WriteMaterial(w, Material{});
        for (const char* name : {"Cloth", "Leather"}) {
            Material m;
            m.name = QString::fromLatin1(name);
            m.bounce = 0.5f;
            WriteMaterial(w, m);
        }
        folders.WriteProgramFile(QStringLiteral("materials.dat"), w.Data());
        QDir().mkpath(folders.programFolder + QStringLiteral("tables"));
        setupplayers();
    }
    ~ShotDriver() { platform::SetClock(nullptr); }

    // Starts a game of gameType at level 3 with player whostarts breaking.
    // Off line: player 2 is the computer when computer2 is set, else two
    // people share the machine (hot seat). On line (opponentIndex above 0)
    // this program is player iAm, both players people named "Ann" and "Bob".
    // Nothing about the mode StartGame left is changed.
    void NewGame(int32_t gameType, int16_t whostarts = 1, bool computer2 = false,
                 int32_t opponentIndex = 0, int16_t iAm = 1) {
        startTable(folders.programFolder + QStringLiteral("tables/Snooker7.scn"));
        RefereeState& ref = ctx.referee;
        ref.CurrentGame.GameType = gameType;
        ref.CurrentGame.Level = 3;
        ref.CurrentGame.OpponentIndex = opponentIndex;
        ref.CurrentTable.clear();
        link.userId = 1000;
        if (opponentIndex > 0) {
            ref.IAmPlayer = iAm;
            ref.CurrentGame.OpponentID = 2000;
        } else {
            ref.IAmPlayer = 1;
            ref.CurrentGame.OpponentID = computer2 ? 3 : 1000;
        }
        ref.Player(1).IsComputer = false;
        ref.Player(2).IsComputer = computer2 && opponentIndex == 0;
        StartGame(QString(), QStringLiteral("Ann"), QStringLiteral("Bob"), whostarts);
        ResetRecords();
    }

    // Forgets what the recorders saw so far.
    void ResetRecords() {
        window.boxes.clear();
        window.helpLines.clear();
        window.plainMessages.clear();
        ui.modes.clear();
        ui.pointers.clear();
        link.sends.clear();
        ResetLogForTests();
    }

    // What the strike does to the game before the balls move.
    void Strike() {
        RefereeState& ref = ctx.referee;
        ref.Shooter = ref.CurrentPlayer;
        if (ref.CurrentGame.GameType == kNineBall) ref.Player(ref.CurrentPlayer).BallOn = 1;
        ref.ShotFouled = false;
        ref.MiscueCalled = false;
        ref.worstfoul = 0;
        ref.FirstBallHit = 0;
        ref.RedPotted = false;
        ref.WrongBallStruck = false;
        ref.PottedCount = 0;
        ref.PottedBalls.assign(1, 0);
        ref.ShotPoints = 0;
        ref.CueBallInHand = false;
        ClearBallShotFlags(Table());
        ui.Setmode(22, 0, true);
        SaveBallsToFile(0);
    }

    // The white touches ball, as the contact reaction reports it (both ways).
    int16_t Hit(int16_t ball, int16_t by = 1) {
        const int16_t outcome = ShotReferee().FirstContact(Live(), by, ball);
        ShotReferee().FirstContact(Live(), ball, by);
        return outcome;
    }
    // ball drops into pocket at velocity (metres per tick, along x).
    int16_t Pot(int16_t ball, float velocity = 0.01f, int16_t pocket = 1) {
        ctx.table.Ball(ball).Velocity = {velocity, 0, 0};
        return ShotReferee().PotBall(Live(), ball, pocket);
    }
    void Cushion(std::initializer_list<int16_t> balls) {
        for (int16_t b : balls) ctx.table.Ball(b).CushionTouched = true;
    }

    // The end of a shot through the shot runner, in the frame loop's order:
    // the end-of-shot fouls, then the shot ended at rest and judged.
    void EndShot() {
        EndOfShotFouls(ctx.world, ctx.referee);
        EndShotAtRest(ctx.world, ctx.referee);
    }

    // A scripted shot: the white hits first, the balls in pots drop in
    // order, the cushion balls touch a cushion; then the shot ends.
    void Shot(int16_t first, std::initializer_list<int16_t> pots = {},
              std::initializer_list<int16_t> cushions = {}) {
        Strike();
        if (first > 0) Hit(first);
        for (int16_t b : pots) Pot(b);
        Cushion(cushions);
        EndShot();
    }

    // A real strike: the white leaves at velocity (metres per second); the
    // table runs tick by tick until every ball stops, then the shot ends.
    // False when the balls still moved after maxTicks.
    bool StrikeReal(const Vec3& velocity, int maxTicks = 4000) {
        Strike();
        ctx.simulation.CueHasStruck = true;
        ctx.cuePose.CueStopped = true;
        BallRecord& white = ctx.table.Ball(1);
        const float perTick = 1.0f / ctx.physics.CyclesPerSecond;
        white.Velocity = {velocity.x * perTick, velocity.y * perTick, 0};
        white.AtRest = false;
        // The cue has stopped: the shot is at rest when no ball moves.
        if (!RunShotToRest(ctx.world, maxTicks)) return false;
        EndShot();
        return true;
    }

    // Puts ball i at rest on the bed at (x, y) of the table frame.
    void Place(int i, float x, float y) {
        BallRecord& b = ctx.table.Ball(i);
        b.Position = {x, y, ctx.physics.BallRadius + 0.0001f};
        b.Velocity = {};
        b.OnTable = true;
        b.AtRest = true;
        b.Respot = false;
    }
    // The person on turn puts the white in hand down at (x, y).
    void PlaceWhite(float x = -1.2f, float y = 0.1f) {
        Place(1, x, y);
        ctx.referee.CueBallInHand = false;
    }
    // Takes ball i off the table (potted in an earlier shot).
    void Remove(int i) {
        BallRecord& b = ctx.table.Ball(i);
        b.OnTable = false;
        b.Position = ctx.table.Pockets[1].Centre;
        b.AtRest = true;
    }

    // Presses a button of the referee's boxes.
    bool Press(int16_t code) { return RefereeButtonAction(code); }

    // The boxes opened since the last reset, as "title | prompt | buttons
    // yesop noop maxtimes critical".
    QStringList Boxes() const {
        QStringList out;
        for (const auto& b : window.boxes)
            out << QStringLiteral("%1 | %2 | %3 %4 %5 %6 %7")
                       .arg(b.title, b.prompt)
                       .arg(b.buttons)
                       .arg(b.options.yesop)
                       .arg(b.options.noop)
                       .arg(b.options.maxtimes)
                       .arg(b.options.Critical ? 1 : 0);
        return out;
    }

    PlayerRecord& P(int n) { return ctx.referee.Player(n); }
    BallRecord& Ball(int i) { return ctx.table.Ball(i); }
    int32_t Mode() const { return ui.currentMode; }

    std::function<void(const QString&)> startTable = shot_driver::WriteDriverTable;
    platform::FixedClock clock;
    GameContext ctx;
    TestFolders folders;  // after the context: its folders are the ones in use
};
