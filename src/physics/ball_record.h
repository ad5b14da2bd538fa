#pragma once
// One ball of the table and the events recorded for it in the current
// sub-step. The flags are Integer -1/0 in the program's files; in memory
// they are plain bools.
#include <QString>
#include <array>
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

// One recorded event of a ball in the current sub-step.
struct ContactRecord {
    // Unit normal of the touched surface, pointing towards the ball's centre.
    Vec3 Normal;
    // Material of the touched triangle; written by table contacts only.
    int32_t MaterialIndex = 0;
    // The contact is with a triangle edge rather than a face.
    bool EdgeFlag = false;
    // Contact point on the surface.
    Vec3 Point;
    // Ball centre at the moment of an edge contact.
    Vec3 EdgeCentre;
    // Collision-vertex indices of the touched edge.
    int16_t EdgeStart = 0;
    int16_t EdgeEnd = 0;
    // The collision plane in its zone (face contacts).
    int16_t PlaneIndex = 0;
    // The triangle within that plane, > 0 for face contacts.
    int16_t TriangleIndex = 0;
    // 0 a table surface, -1 a pocket, n > 0 ball n.
    int16_t OtherBall = 0;
    // The cue tip meets this ball.
    bool CueContact = false;
};

struct BallRecord {
    // Centre in metres; the bed lies at z = 0.
    Vec3 Position;
    // The ball's own spot: where the rack put it.
    Vec3 Spot;
    // Metres per tick.
    Vec3 Velocity;
    // Where the cue tip met the ball; the simple model's spin.
    Vec2 SpinOffset;
    // Angular state of the accurate model (axis direction), per-tick units.
    Vec3 Spin;
    float Inertia = 0;
    float Mass = 0;
    // Index into the ball colour table.
    int16_t Colour = 0;
    QString Name;
    bool OnTable = false;
    // Snooker points; also the foul value.
    int16_t Value = 0;
    bool CushionTouched = false;
    // Put the ball back on the table after the shot.
    bool Respot = false;
    // Fraction of the sub-step of the earliest recorded event; 2 = none.
    float EventTime = 0;
    // Contact slots 1..EventCount are valid for EventTime.
    int16_t EventCount = 0;
    // Slots 1..3; slot 0 is not used.
    std::array<ContactRecord, 4> Contacts{};
    // Drawing orientation of the ball's markings.
    Matrix Orientation;
    bool AtRest = false;
    // The accurate friction is acting on the ball.
    bool Sliding = false;
    // Pool group: 1 spots, 2 stripes, 4 the black, 8 the white; 0 snooker.
    int16_t Group = 0;
    // The number printed on a pool or 9 Ball ball ("0" for the white); set
    // by the rack, carried by no file.
    QString NumberLabel;

    // The ball rolls along the bed: no gravity, bed friction applies.
    bool Supported = false;
    // The ball has dropped below the bed inside a pocket.
    bool RestingInPocket = false;
};
