/*
 * Holds the pointer to the live world and sends what a tick reports either to the game or nowhere.
 * The accessors at the end go through Live(), so they follow whichever world is installed when
 * they are called. A world's outlet hold decides which of the two outlets its ticks reach.
 */
#include "physics/physics_world.h"

#include "foundation/foundation_state.h"
#include "foundation/referee_voice.h"
#include "foundation/sound_engine.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "physics/glass_smash.h"
#include "physics/referee_link.h"
#include "physics/shot_record.h"
#include "physics/tick_window.h"

namespace {

class Outlet : public WorldOutlet {
public:
    void TableSound(int16_t sound, int16_t volume) override { playpooledsound(sound, volume, 1); }
    void FoulCall() override {
        PlayQueued(Shared().ProgramFolder + QStringLiteral("sounds\\ref\\foul.wav"));
        // The flag goes to the live world's referee, not to one passed in by the tick.
        Live().Referee().SetFoulSoundPlayed(true);
    }
    void ExtendTrails() override { Live().Window().ExtendTrails(); }
    void MiscueMessage() override {
        MsgBoxOptions options;
        options.yesop = 3;
        options.noop = 3;
        Window().MyMsgBox(xlate(QStringLiteral("The cueball hit the cue twice, due to spin or rebound")), 0,
                          QStringLiteral("Miscue !"), options);
    }
    void GlassBroken(const ContactRecord& contact) override { GlassSmash(contact); }
    void CueStruck(int16_t struck, int16_t guideHitBall) override {
        SetGuideVisible(struck, false);
        SetGuideVisible(guideHitBall, false);
        Live().Shot().CueMeetsBall = false;
    }
    void TickEnded() override { ShowSmashMessage(); }
};

class Nowhere : public WorldOutlet {
public:
    void TableSound(int16_t, int16_t) override {}
    void FoulCall() override {}
    void ExtendTrails() override {}
    void MiscueMessage() override {}
    void GlassBroken(const ContactRecord&) override {}
    void CueStruck(int16_t, int16_t) override {}
    void TickEnded() override {}
};

Outlet g_gameOutlet;
Nowhere g_nowhere;

PhysicsWorld g_builtinWorld;
PhysicsWorld* g_world = &g_builtinWorld;

}  // namespace

WorldOutlet& GameOutlet() { return g_gameOutlet; }

// Falling back on g_nowhere spares callers a null test, and its address differs from
// GameOutlet()'s, which is what ReachesGame() compares.
WorldOutlet& OutletHold::get() const { return outlet_ ? *outlet_ : g_nowhere; }

PhysicsWorld& Live() { return *g_world; }

// References taken earlier from Table(), Physics() and the like stay bound to the previous world,
// so fetch them again after this call.
void InstallWorld(PhysicsWorld* world) {
    g_world = world ? world : &g_builtinWorld;
    // The tuning adapter looks up Physics() on each call, so it reaches the world just installed.
    ConnectPhysicsTuning();
}

TableState& Table() { return Live().table; }
PhysicsParams& Physics() { return Live().physics; }
SimulationState& Simulation() { return Live().simulation; }
TableInPlay& InPlay() { return Live().inPlay; }
CuePose& Cue() { return Live().cue; }
GuideState& GuideSet() { return Live().guides; }
