#pragma once
// The drawing of one frame of the game, step by step: the rebuild of the
// device, the views and the drawing resources once a resize has settled (or
// at once for the markers 1 and 0.15), the pictures and the scene begun, the
// views drawn, the scene ended, recorded and presented, and the editor's
// texture coordinates made again. The frame (shell/game_frame.*) calls these
// steps in order with the running shot's steps between them; render/ only
// draws and never advances the game.
//
// The steps read the interaction mode (Modes()) and the loop's flags
// (Loop()) themselves; what they ask of the main window (its controls, the
// engine and view set it owns) goes through RedrawWindow. A step that fails
// throws to the frame, which reports the line held in RedrawLine.
#include <QString>
#include <cstdint>

#include "platform/gfx/d3dx_types.h"
#include "render/frame_capture.h"
#include "render/frame_pictures.h"
#include "render/view_rebuild.h"

class ClsViewSet;

class RedrawWindow : public ViewRebuild, public FramePictures, public FrameCapture {};

// The line of the frame's step under way, for the report of a fault.
struct RedrawLine {
    int at = 10;
};

// The cue's elevation in degrees for the line from butt to tip, rounded
// halves to even; false for a vertical cue (no value).
bool CueElevation(const Vec3& Tip, const Vec3& Butt, int16_t& angle);
// The percentage picture's text: "57%", or in a pool game with the angle
// shown "57%" CR LF "12°".
QString PercentageText(int16_t PowerPercent, int16_t CueAngle, bool snooker, bool showAngle);

// A rebuild is due: a marker (1 or 0.15), or more than 0.3 s since the resize.
bool RebuildDue(double ResizedAt, double now);

// The rebuild (lines 20 to 120), when one is due and the window is not
// minimised; drawing is paused while it runs.
void RebuildWhenDue(RedrawWindow& w, RedrawLine& line);
// Whether this frame draws: not while drawing is paused after a failure and
// a shot runs (mode 22, not paused); that shot goes on undrawn.
bool FrameDraws();
// The stale ball and object pictures (130), the scene begun (150) and, while
// swinging or while the computer thinks, the percentage picture (160).
void BeginFrame(RedrawWindow& w, bool drawing, RedrawLine& line);
// The views drawn unless minimised (170), then the scene ended, the frame
// recorded and presented (180).
void DrawAndPresent(RedrawWindow& w, bool drawing, RedrawLine& line);
// The editor's texture modes: the texture coordinates made again (230).
void ReProjectInTextureModes(RedrawWindow& w, RedrawLine& line);
// Reports (shows) the fault being handled as " in Redraw at " and the line;
// at line 170 with the advice to reset the layout.
void ReportRedrawFault(const RedrawLine& line);
