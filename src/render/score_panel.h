#pragma once
// The score panel: every view whose camera is a "Score Panel" (type 5) shows
// a flat board over "pics\panel.jpg": the name of the player on turn, the
// break, a row of small pictures of the balls on, both players' names and
// scores, and a line describing the game (opponent level, fun or points,
// the stake). It is drawn only when RefreshPanel asks for it (or by a
// direct call), never every frame, and each drawing sends the live scores.
//
// The ball row's rectangles stay in BallButtons until the next drawing:
// nominating by mouse hits them.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gfx/device_records.h"

struct DrawingResources;
struct ResourceContext;

// One ball's place in the panel's row (view pixels).
struct BallButtonRecord {
    bool Shown = false;
    RECT Rect{0, 0, 0, 0};
};

// A text of the panel: drawn from rect's top within its left and right,
// with the DrawText alignment format, in font 1 to 4.
struct PanelText {
    QString text;
    RECT rect{0, 0, 0, 0};
    int32_t font = 0;
    int32_t format = 0;
};

// A ball picture of the row: the ball, its rectangle and its colour (white,
// or dimmed for a ball that is not yet on in 9 Ball).
struct BallIcon {
    int16_t ball = 0;
    RECT rect{0, 0, 0, 0};
    int32_t colour = 0;
};

// The game line: level (against the computer), fun or points, and stake.
QString GameLine();
// Every text of a panel W x H pixels, in drawing order.
std::vector<PanelText> PanelTexts(int32_t W, int32_t H);
// Entries 0..NumBalls: 1 shown, -1 shown dimmed, 0 not shown.
std::vector<int16_t> BallsOnFlags();
// Thins flags to one ball per colour run (unless on the break) and lays the
// row of ball radius R out centred on x, from R/2 above y.
std::vector<BallIcon> BallRow(float x, float y, float R, std::vector<int16_t>& flags);

class ScorePanel {
public:
    explicit ScorePanel(DrawingResources& res) : res_(res) {}
    // The engine's parts once it exists; nullptr: nothing is drawn.
    void SetContext(ResourceContext* context) { ctx_ = context; }
    // Sends the live scores on line; nothing until the link installs it.
    std::function<void()> sendscores;

    // Draws every panel view and clears RefreshPanel; nothing (the flag
    // kept) while the main window is minimised.
    void ShowScoresAndBreak();
    // Draws every panel view into its own picture, then sends the scores.
    // A failure is reported (not shown) and ends the drawing.
    void showsnookerscoresandbreak();
    // Draws the row centred on x into the current target and records
    // BallButtons for balls 1 to the top of flags.
    void DrawBallIcon(float x, float y, std::vector<int16_t>& flags, int16_t viewindex);

    // Entries 0 to 32, one per ball index.
    std::array<BallButtonRecord, 33> BallButtons{};

private:
    DrawingResources& res_;
    ResourceContext* ctx_ = nullptr;
};
