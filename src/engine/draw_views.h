#pragma once
// What the views of a frame are drawn with: the table rendering draws the
// 3D views and the main window the score panel. Both live above the
// engine; each installs its own. The base draws nothing of the game: a
// plain clear of the render target the view set has chosen.
#include <cstdint>

class ClsView;

class ViewDrawing {
public:
    virtual ~ViewDrawing() = default;
    // Draws the table in view v (number viewindex) into the current render
    // target, which the caller has cleared. Failures pass to the caller.
    virtual void RenderView(int16_t viewindex, ClsView& v, bool DrawReflections, bool DrawMonitors);
    // Draws the score panel into the current render target and clears the
    // main window's RefreshPanel. Failures pass to the caller.
    virtual void ShowScoresAndBreak();
};
