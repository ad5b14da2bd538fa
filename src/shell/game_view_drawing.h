#pragma once
// What the view set draws its views with in the game: the table rendering
// for the 3D views and the score panel for the panel views.
#include "engine/draw_views.h"
#include "render/score_panel.h"

class GameViewDrawing : public ViewDrawing {
public:
    GameViewDrawing(ViewDrawing& table, ScorePanel& panel) : table_(table), panel_(panel) {}
    void RenderView(int16_t viewindex, ClsView& v, bool DrawReflections, bool DrawMonitors) override {
        table_.RenderView(viewindex, v, DrawReflections, DrawMonitors);
    }
    void ShowScoresAndBreak() override { panel_.ShowScoresAndBreak(); }

private:
    ViewDrawing& table_;
    ScorePanel& panel_;
};
