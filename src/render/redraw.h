#pragma once
// One frame of the game: the rebuild of the device, the views and the
// drawing resources once a resize has settled (or at once for the markers
// 1 and 0.15), the views drawn between one scene begin and end, the
// present, and one simulation tick while a shot runs.
//
// The frame reads and writes the loop's flags (the rebuild request, the
// drawing pause) and reads the switches itself; what it asks of the main
// window (its controls, the engine and view set it owns, the interaction
// mode) goes through RedrawWindow.
#include <QString>
#include <cstdint>

#include "platform/gfx/d3dx_types.h"
#include "render/frame_capture.h"
#include "render/frame_pictures.h"
#include "render/view_rebuild.h"
#include "rules/shot_frame_window.h"

class ClsViewSet;

class RedrawWindow : public ShotFrameWindow, public ViewRebuild, public FramePictures, public FrameCapture {
public:
    virtual int32_t mode() const = 0;
    // (ChangeMode, with PausedGame, ActionReplay and DoEvents, comes from
    // ShotFrameWindow.)

    // A running shot's steps around the frame (the shot runner's; the
    // drawing never ticks): the end-of-shot fouls before the views are
    // drawn, and after the frame the end of the shot at rest and the next
    // tick (RunningShotFrameStep).
    virtual void RunningShotFouls() = 0;
    virtual void RunningShotStep(bool DontCycle) = 0;
};

// The cue's elevation in degrees for the line from butt to tip, rounded
// halves to even; false for a vertical cue (no value).
bool CueElevation(const Vec3& Tip, const Vec3& Butt, int16_t& angle);
// The percentage picture's text: "57%", or in a pool game with the angle
// shown "57%" CR LF "12°".
QString PercentageText(int16_t PowerPercent, int16_t CueAngle, bool snooker, bool showAngle);

// A rebuild is due: a marker (1 or 0.15), or more than 0.3 s since the resize.
bool RebuildDue(double ResizedAt, double now);

// One frame. DontCycle: the running shot gets no tick. Every fault is reported
// (shown) as " in Redraw at " and its line, and ends the frame. While a
// shot runs (mode 22, not paused) with drawing paused after a failure, the
// frame draws nothing but still ends the shot and ticks, so that the shot
// cannot freeze.
void redraw(RedrawWindow& window, bool DontCycle);
