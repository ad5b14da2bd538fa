#pragma once
// The aiming guides: one polyline per ball, drawn by the table rendering,
// and the state of the guide being made. The game context owns one and
// installs it; code reaches it through GuideSet().
#include <array>
#include <cstdint>
#include <memory>

#include "physics/table_state.h"
#include "platform/gfx/d3dx_types.h"

// The last point index of a guide.
constexpr int kGuidePointLast = 50;

struct GuideRecord {
    // The guide is drawn.
    bool Visible = false;
    // ARGB colour of an object-ball path.
    int32_t LineColour = 0;
    // The polyline, points 0..50.
    std::array<Vec3, kGuidePointLast + 1> Points{};
    // Points recorded by a true guide (the next free index).
    int16_t Count = 0;
    // The largest Count reached; the number of points drawn.
    int16_t MaxCount = 0;
    // Length of a straight guide or object-ball path, metres; 0 when hidden.
    float Length = 0;
};

struct GuideState {
    // One guide per ball, 0..30 (index = ball).
    std::array<GuideRecord, 31> Guides{};
    // A true guide is being grown frame by frame.
    bool GrowingGuide = false;
    // The ball that the struck ball's guide meets; 0 none.
    int16_t GuideHitBall = 0;
    // The last ball whose object-ball path the straight guide, and the
    // object-ball path itself, showed.
    int16_t LastStraightHit = 0;
    int16_t LastSecTrajBall = 0;
    // The balls of the true guide being grown, as its last run left them
    // (every slot); empty before the first guide. Shared by copies of the
    // world: only the live world grows a guide.
    std::shared_ptr<const std::array<BallRecord, MaxBalls + 1>> RunBalls;

    // The guide of ball n; any n outside 0..30 raises "Subscript out of range".
    GuideRecord& Guide(int n);
    // Visible := visible; hiding also clears Count, MaxCount and Length;
    // showing a guide of Length 0 gives it 0.001 and Count and MaxCount 0.
    void SetVisible(int16_t n, bool visible);
};

// The live world's guides (physics/physics_world.h).
GuideState& GuideSet();

// The same on the live world's guides.
GuideRecord& Guide(int n);
void SetGuideVisible(int16_t n, bool visible);
// Hides guides 1..30 (Visible, Length, Count and MaxCount 0).
void HideAllGuides();
