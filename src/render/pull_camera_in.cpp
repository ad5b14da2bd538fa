/*
 * Casts a segment back from the ball through the table's Zone and steps out from where it hits.
 * The cast fraction is kept in the shared simulation state and stays there after the call.
 */
#include "render/pull_camera_in.h"

#include "engine/camera_type.h"
#include "engine/engine_parts.h"
#include "physics/physics_params.h"
#include "physics/physics_world.h"
#include "physics/simulation_state.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"

Vec3 PullCameraIn(EngineViews& views, const Vec3& CameraBallPosition, const CuePose& cue, float back,
                  float height) {
    bool cueCam = false;
    for (int16_t i = 1; i <= views.Views() && !cueCam; ++i) cueCam = views.CameraType(i) == CameraTypeCue;
    if (!cueCam) return Vec3{};

    TableState& table = Table();
    const float R = Physics().BallRadius;
    const Vec3 P = table.Ball(Physics().SelectedCueBall).OnTable ? CameraBallPosition : table.BaulkPoint;
    const Vec3 D = Vec3Normalize(Vec3Sub(P, cue.Butt));
    Vec3 B = Vec3Sub(P, Vec3Scale(D, 4));
    B.z = R;

    SimulationState& sim = Simulation();
    // A fraction still at exactly 1 counts as no hit and becomes 0.5, so 4 m gives 2 m.
    sim.EarliestFraction = 1;
    if (const TableInPlay& inPlay = InPlay(); inPlay.Zone)
        sim.EarliestFraction = inPlay.Zone->CastSegment(Live(), MakeSegment(P, B), 1);
    const float fraction = sim.EarliestFraction == 1 ? 0.5f : sim.EarliestFraction;

    Vec3 Q = Vec3Add(P, Vec3Scale(Vec3Sub(B, P), fraction));
    const Vec3 away = Vec3Normalize(Vec3Sub(P, Q));
    // away points back to P, so subtracting it moves Q outwards: a hit 1 m behind the ball with
    // back 0.5 ends 1.5 m behind.
    Q.x = Q.x - back * away.x;
    Q.y = Q.y - back * away.y;
    Q.z = height;
    return Q;
}
