#include "shell/game_frame.h"

#include "engine/cls_d3d_engine.h"
#include "foundation/interaction_modes.h"
#include "foundation/profiler.h"
#include "physics/physics_world.h"
#include "rules/modes.h"
#include "rules/referee_state.h"
#include "rules/shot_runner.h"

void redraw(RedrawWindow& w, bool DontCycle) {
    ProfileStart(ProfileId::Redraw);
    RedrawLine line;
    try {
        RebuildWhenDue(w, line);
        // The shot runs to rest in the game's frame whether or not there is
        // an engine to draw it; only the drawing needs one. Events may run
        // inside the steps: each reads the mode afresh.
        const bool drawing = Engine && FrameDraws();
        BeginFrame(w, drawing, line);
        line.at = 170;
        if (Modes().mode == kRunningShot) EndOfShotFoulsAtRest(Live(), Referee());
        DrawAndPresent(w, drawing, line);
        if (Modes().mode == kRunningShot) {
            line.at = 190;
            RunningShotFrameStep(Live(), Referee(), DontCycle);
        }
        if (Engine) ReProjectInTextureModes(w, line);
        line.at = 231;
        ProfileStop(ProfileId::Redraw);
    } catch (...) {
        ReportRedrawFault(line);
    }
}
