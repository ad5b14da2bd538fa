#pragma once
// What the frame's rebuild asks of the main window once a resize has
// settled: its panels and view windows hidden and placed again, the engine
// and its view set made, the layout loaded, the drawing resources made
// again, the score panel and the news line refreshed. The main window owns
// the controls, the engine and the view set and implements this.
class ClsViewSet;

class ViewRebuild {
public:
    virtual ~ViewRebuild() = default;

    virtual bool Minimised() const = 0;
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
    // Applies the current mode again at its own stack slot (Setmode); tests
    // record it.
    virtual void ReapplyMode();
    // The scene's skins and the drawing resources made again.
    virtual void MakeResources() = 0;
    // Each visible view's Surf at its rectangle's left and its Border one
    // pixel left of it, with the chat and help panels of such views.
    virtual void PlaceViewWindows() = 0;
    // The score panel drawn again, the camera slew timer on, the news line.
    virtual void AfterRebuild() = 0;
};
