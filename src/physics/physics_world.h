#pragma once
// The simulation world: everything a tick reads and changes, as one value.
// The tick and its helpers take it as a parameter (cycle(world), ...); a
// guide or a trial shot simulates a copy of the live world, so the live
// table, cue and tick state are never touched and nothing is put back.
//
// What the tick tells the game around it (the table's sounds, the referee's
// foul call, the ball trails, the miscue message, a broken pane, the cue's
// strike hiding the guides) goes through the world's outlet. A world built
// whole reaches the game's outlet; a copy of a world reaches none: copying
// drops the outlet, so a guide's or a trial's sounds and calls go nowhere
// by construction.
//
// Who the tick answers to (the referee's rules, the computer opponent, the
// chalk-spot record, the tuning settings, the main window's tick state)
// travels with the world as its links; a copy keeps them, so a trial is
// judged by the same referee as the live shot. Nothing inside a tick reaches
// them any other way.
//
// The game context owns the live world, links it to its own referee,
// opponent, shot record and settings, and installs it: Table(), Physics(),
// Simulation(), InPlay(), Cue(), GuideSet() and Live() reach that one, for
// the code that works on the game as it stands. A tick, a guide and a trial
// take their world as a parameter.
#include <cstdint>

#include "foundation/settings_table.h"
#include "physics/ball_record.h"
#include "physics/cue_pose.h"
#include "physics/guide_state.h"
#include "physics/physics_params.h"
#include "physics/referee_link.h"
#include "physics/shot_record.h"
#include "physics/simulation_state.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "physics/tick_window.h"

class WorldOutlet {
public:
    virtual ~WorldOutlet() = default;
    // One of the table's pooled sounds (1 ball click, 4 cue tip, or a
    // material's sound) at volume 0..100.
    virtual void TableSound(int16_t sound, int16_t volume) = 0;
    // The referee's foul call after a foul contact or a potted white.
    virtual void FoulCall() = 0;
    // Every moving ball's trail extended to where it is now.
    virtual void ExtendTrails() = 0;
    // The cue touched the struck ball twice.
    virtual void MiscueMessage() = 0;
    // A ball met a pane of glass at contact.
    virtual void GlassBroken(const ContactRecord& contact) = 0;
    // The cue met ball struck: its guide and the guide's hit ball's hide and
    // shot control learns the cue no longer rests on the ball.
    virtual void CueStruck(int16_t struck, int16_t guideHitBall) = 0;
    // The tick is over: what it kept for afterwards (a smash message) shows.
    virtual void TickEnded() = 0;
};

// The game's outlet: the sound engine, the main window, the guides and
// shot control of the live world.
WorldOutlet& GameOutlet();

// The world's hold on its outlet. Built, it holds the game's; a copy holds
// none, and assigning a world keeps the target's own.
class OutletHold {
public:
    OutletHold() : outlet_(&GameOutlet()) {}
    OutletHold(const OutletHold&) : outlet_(nullptr) {}
    OutletHold& operator=(const OutletHold&) { return *this; }
    // The outlet, or one that does nothing.
    WorldOutlet& get() const;

private:
    WorldOutlet* outlet_;
};

// How far a run goes: a shot runs until everything rests; a guide ends at
// the first ball, cushion or edge that the struck ball meets, before that
// contact is resolved.
enum class RunEnd { AtRest, AtFirstContact };

// The world's links. A world built whole reaches stand-ins (which referee
// nothing, simulate nothing, pause nothing) and the program's own settings
// until its owner links it.
struct WorldLinks {
    RefereeLink* referee = &StandInShotReferee();
    OpponentLink* opponent = &StandInShotOpponent();
    ShotRecord* shot = &BuiltinShotRecord();
    const SettingsTable* settings = &ProgramSettings();
    TickWindow* window = &StandInTickWindow();
};

struct PhysicsWorld {
    TableState table;
    PhysicsParams physics;
    SimulationState simulation;
    TableInPlay inPlay;
    CuePose cue;
    GuideState guides;
    OutletHold outlet;
    WorldLinks links;

    WorldOutlet& Out() const { return outlet.get(); }
    // The world tells the game what happens in it: the live world does, a
    // guide's or a trial's copy does not (the referee's boxes and the aim
    // sent on line follow the same line as the sounds).
    bool ReachesGame() const { return &outlet.get() == &GameOutlet(); }
    RefereeLink& Referee() const { return *links.referee; }
    OpponentLink& Opponent() const { return *links.opponent; }
    ShotRecord& Shot() const { return *links.shot; }
    const SettingsTable& Settings() const { return *links.settings; }
    TickWindow& Window() const { return *links.window; }
};

// The live world: the installed one, else a built-in one.
PhysicsWorld& Live();
// Installs the live world (nullptr restores the built-in one). The caller
// keeps ownership.
void InstallWorld(PhysicsWorld* world);
