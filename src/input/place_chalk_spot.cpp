/*
 * Finds a ball by probing the mouse's ray against each ball on the table and keeping the hit
 * closest to the camera. The chalk spot and normal in Shot() are rewritten whenever a closer hit
 * turns up, so the last rewrite belongs to the ball returned.
 */
#include "input/place_chalk_spot.h"

#include "foundation/log.h"
#include "foundation/vector_math.h"
#include "input/pointer_views.h"
#include "physics/physics_params.h"
#include "physics/shot_record.h"
#include "physics/table_state.h"
#include "rules/shot_control_state.h"

int16_t PlaceChalkSpot(bool FaceCamera, bool SetSpot) {
    if (!ViewsUnderPointer().HasCurrentView()) return 0;
    TableState& table = Table();
    ShotRecord& shot = Shot();
    const float R = Physics().BallRadius;
    const Vec3 camera = ViewsUnderPointer().CurrentCameraPosition();
    const Segment& ray = ShotControl().Mouse.ray;
    int16_t nearest = 0;
    float best = 0;
    for (int16_t i = 1; i <= table.NumBalls; ++i) {
        const BallRecord& ball = table.Ball(i);
        if (!ball.OnTable) continue;
        Vec3 hit;
        if (!SphereProbe(ball.Position, R, ray, hit)) continue;
        const float dist = Vec3Dist(hit, camera);
        // The test for 0 lets the first hit in, because best holds no distance until then.
        if (nearest != 0 && !(dist < best)) continue;
        nearest = i;
        best = dist;
        if (SetSpot) {
            // Steps one radius from the centre towards the camera, which lands on the surface.
            shot.ChalkSpot = FaceCamera ? Vec3Add(ball.Position,
                                                  Vec3Scale(Vec3Normalize(Vec3Sub(camera, ball.Position)), R))
                                        : hit;
            shot.ChalkNormal =
                Vec3Normalize(Vec3Sub(table.Ball(Physics().SelectedCueBall).Position, shot.ChalkSpot));
            if (shot.ChalkNormal.z == 1) ReportError(QStringLiteral("chalkspot problem"));
        }
    }
    return nearest;
}
