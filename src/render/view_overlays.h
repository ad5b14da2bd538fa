#pragma once
// The flat pictures laid over a 3D view after its balls: in Overhead and
// Cue Cam views the colour balls' values for colour-blind players and the
// word pictures (paused, cue side, replay paused, foul, miscue, game over,
// won, lost, next leg); in every 3D view the stroke-power picture beside the
// cue tip while aiming, setting spin or while the computer thinks; and in a
// Cue Cam the computer's commentary while it thinks. Nothing here traps a
// failure: the view drawing reports it.
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/gfx/d3dx_types.h"

class ClsCamera;
class ClsD3dEngine;
class ClsView;
class EngineFontSet;
class PooledTextures;
struct D3DMaterial;
struct RefereeState;

// What the overlays read of the main window besides the referee, the
// balls and the cue.
struct OverlayState {
    bool ColourBlind = false;  // "Colour Blind" is ticked
    bool PausedGame = false;
    bool ActionReplay = false;
    bool CueSideClear = false;
    bool ReplayWindowVisible = false;
    int32_t mode = 0;
    bool ComputerThinking = false;
    QString Commentary;
};

// A source rectangle of "pics\words.png" and where ShowWord puts it: left
// edge at xf of the view's width (-1: centred), centre at yf of its height.
struct WordPicture {
    float xf = 0, yf = 0;
    int32_t sx = 0, sy = 0, sw = 0, sh = 0;
    bool operator==(const WordPicture&) const = default;
};

// The word pictures due, in drawing order.
std::vector<WordPicture> WordPictures(const OverlayState& state, const RefereeState& ref);

// A colour ball's value over the ball: a 20-pixel square at (x, y).
struct ValueDigit {
    int32_t x = 0, y = 0;
    int16_t value = 0;
    bool operator==(const ValueDigit&) const = default;
};

// The values of the colour balls on the table that the view's camera sees
// (ahead of it, or any from an Overhead camera), in ball order; the square
// sits just above the ball's top as the view shows it.
std::vector<ValueDigit> ColourBlindDigits(ClsView& v);

// The stroke-power picture's place in view v: false when the cue points
// nowhere or the point lies beyond -100..2048 pixels. pictureName and size:
// "!percs" at 64 in a view below 350 pixels high, else "!perc" at 96.
bool PercentagePlace(ClsView& v, Vec2& at, QString& pictureName, int16_t& size);

// The drawing of the three steps into the current render target.
struct OverlayParts {
    ClsD3dEngine& engine;
    PooledTextures& pool;
    EngineFontSet& fonts;
    // Stock material 1 (white), applied for the numbers and words.
    const D3DMaterial& white;
};

// Numbers and words; for Overhead and Cue Cam views (the caller chooses).
void DrawWordsAndNumbers(OverlayParts& parts, ClsView& v, int16_t viewindex, const OverlayState& state);
// The stroke-power picture, when the struck ball's guide is visible (the
// caller checks the mode).
void DrawPercentage(OverlayParts& parts, ClsView& v);
// The commentary, black then white one pixel lower and to the right, while
// the computer thinks.
void DrawCommentary(OverlayParts& parts, const OverlayState& state);
