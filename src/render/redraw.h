#pragma once
// One frame of the game: the rebuild of the device, the views and the
// drawing resources once a resize has settled (or at once for the markers
// 1 and 0.15), the views drawn between one scene begin and end, the
// present, and one simulation tick while a shot runs.
//
// What a frame asks of the main window (its controls, the engine and view
// set it owns, the interaction mode) goes through RedrawWindow.
#include <cstdint>

class ClsViewSet;

class RedrawWindow {
public:
    virtual ~RedrawWindow() = default;
    // The rebuild request (HighResClock seconds, 1, 0.15 or 0).
    virtual double ResizedAt() const = 0;
    virtual void SetResizedAt(double v) = 0;
    virtual void SetRedrawPaused(bool v) = 0;
    virtual bool Minimised() const = 0;
    virtual int32_t mode() const = 0;
    virtual bool PausedGame() const = 0;
    virtual void DoEvents() = 0;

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
};

// A rebuild is due: a marker (1 or 0.15), or more than 0.3 s since the resize.
bool RebuildDue(double ResizedAt, double now);

// One frame. DontCycle: draw only, never tick. Every fault is reported
// (shown) as " in Redraw at " and its line, and ends the frame.
void redraw(RedrawWindow& window, bool DontCycle);
