/*
 * Measures how many reds have left their rack spots, as a percentage.
 */
#include "rules/pack_development.h"

#include "foundation/sound_engine.h"
#include "foundation/vector_math.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "platform/system/program_error.h"
#include "rules/referee_calls.h"
#include "rules/referee_state.h"

int16_t PackDeveloped(PhysicsWorld& w) {
    const int16_t reds = RefereeOf(w).NumReds;
    if (reds == 0) RaiseError(QStringLiteral("Division by zero"), 11);
    const float limit = 2 * w.physics.BallRadius;
    int count = 0;
    // Ball 1 is the white, so the reds start at 2.
    for (int i = 2; i <= reds + 1; ++i) {
        const BallRecord& b = w.table.Ball(i);
        if (Vec3Dist(b.Position, b.Spot) > limit) ++count;
    }
    // With 15 reds, 5 moved ones give 33.3, returned as 33.
    return RoundInteger(100.0 * count / reds);
}
