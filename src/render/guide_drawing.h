#pragma once
// The aiming guides, the cue's shadow and the ball trails as the view
// rendering draws them in each 3D view: guides and shadow as fat lines on
// the cloth, trails as strips. The caller has switched depth writing and
// lighting off, blending on, set the format 322, the identity world and
// "pics\tj.png".
#include <cstdint>

class ClsD3dEngine;

// What the drawing reads of the game and its menus.
struct TrajectoryOptions {
    // The skill level 1 to 5; 5 draws no guides.
    int16_t Level = 1;
    // "Cue Ball Path" is ticked: the struck ball's guide is drawn.
    bool CueBallPath = false;
    // "Ball Trails" is ticked.
    bool BallTrails = false;
    // The Club level item is ticked and two people share this computer: the
    // struck ball's guide keeps its full length at any butt height.
    bool ClubBothHumanLocal = false;
    // The interaction mode; trails are drawn in 22 (a shot running).
    int32_t mode = 0;
};

// Queues every visible guide: the struck ball's (with its jump shadow)
// shortened as the butt leaves 0.15 m, the others twice. Nothing at level 5.
void QueueGuides(ClsD3dEngine& engine, const TrajectoryOptions& options);
// Queues the cue's shadow in three widths when the cue is visible; a cue
// end 0.25 m or more above the cloth casts none. CueFade below 0 becomes 0.
void QueueCueShadow(ClsD3dEngine& engine);
// The guides and the cue shadow queued, the trails while a shot runs, and
// the queue drawn, with culling off; culling is anticlockwise afterwards.
void drawTrajectories(ClsD3dEngine& engine, const TrajectoryOptions& options);
