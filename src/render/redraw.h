#pragma once
// One frame of the game: the rebuild of the device, the views and the
// drawing resources once a resize has settled (or at once for the markers
// 1 and 0.15), the views drawn between one scene begin and end, the
// present, and one simulation tick while a shot runs.
//
// What a frame asks of the main window (its controls, the engine and view
// set it owns, the interaction mode) goes through RedrawWindow.
#include <QString>
#include <cstdint>

#include "platform/gfx/d3dx_types.h"
#include "rules/shot_frame_window.h"

class ClsViewSet;

// What the frame keeps from one call to the next.
struct FrameState {
    // The power and angle last rendered into the percentage picture; the
    // power is -1 after a rebuild so that the next aiming frame renders it.
    int16_t LastShownPower = 0;
    int16_t LastShownAngle = 0;
    // The cue's elevation in whole degrees while aiming, positive with the
    // butt above the tip.
    int16_t CueAngle = 0;
    // The number of the next recorded replay frame.
    int32_t FrameNo = 0;
};

class RedrawWindow : public ShotFrameWindow {
public:
    // The rebuild request (HighResClock seconds, 1, 0.15 or 0).
    virtual double ResizedAt() const = 0;
    virtual void SetResizedAt(double v) = 0;
    virtual void SetRedrawPaused(bool v) = 0;
    virtual bool RedrawPaused() const = 0;
    virtual bool Minimised() const = 0;
    virtual int32_t mode() const = 0;
    // Enters mode m at the bottom of the mode stack, remembered for undo
    // (ChangeMode, with PausedGame, ActionReplay and DoEvents, comes from
    // ShotFrameWindow).

    // A running shot's steps around the frame (the shot runner's; the
    // drawing never ticks): the end-of-shot fouls before the views are
    // drawn, and after the frame the end of the shot at rest and the next
    // tick (RunningShotFrameStep).
    virtual void RunningShotFouls() = 0;
    virtual void RunningShotStep(bool DontCycle) = 0;

    // Hides helpframe, ChatFrame, chat and compose.
    virtual void HidePanels() = 0;
    // Moves every view's Surf and Border 3000 pixels to the left, hides the
    // sizing strips, the title strip and the close button.
    virtual void MoveViewWindowsAway() = 0;
    // Creates the engine and the view set it draws; the view set.
    virtual ClsViewSet& MakeEngine() = 0;
    // The view set of the engine; nullptr before the engine exists.
    virtual ClsViewSet* ViewSet() = 0;
    // Builds the views from the layout file (or the defaults), the table's
    // stored cameras replacing the file's when useTableCameras.
    virtual void LoadLayout(bool useTableCameras) = 0;
    // Applies the current mode again at its own stack slot.
    virtual void ReapplyMode() = 0;
    // The scene's skins and the drawing resources made again.
    virtual void MakeResources() = 0;
    // Each visible view's Surf at its rectangle's left and its Border one
    // pixel left of it, with the chat and help panels of such views.
    virtual void PlaceViewWindows() = 0;
    // The score panel drawn again, the camera slew timer on, the news line.
    virtual void AfterRebuild() = 0;

    // The engine draws every visible view (the view set's DrawViews).
    virtual void DrawViews() = 0;
    // The current view's back buffer saved as a bitmap file; false while no
    // view is current.
    virtual bool SaveCurrentView(const QString& file) = 0;

    virtual FrameState& Frame() = 0;
    // "/NJ": no ball pictures rendered while aiming or while a shot runs.
    virtual bool NoJerk() const = 0;
    // Renders again the stale ball pictures of view i, and (views 1 to 5)
    // its object pictures.
    virtual void RefreshBallPictures(int16_t i) = 0;
    virtual void RefreshObjectPictures(int16_t i) = 0;
    // "Show Cue Angle (pool)" is checked.
    virtual bool ShowAngleChecked() const = 0;
    // Lighting off and t rendered into the percentage pictures.
    virtual void MakePercTex(const QString& t) = 0;
    // The replay window records frames (its ChkRecord is 1), into the
    // folder TxtOutPath; ShowFrameCount sets its LblFrameCount.
    virtual bool RecordingFrames() const = 0;
    virtual QString FrameOutPath() const = 0;
    virtual void ShowFrameCount(const QString& text) = 0;
    // The editor's texture modes: the skins' texture coordinates again.
    virtual void ReProjectTexture() = 0;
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
