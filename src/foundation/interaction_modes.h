#pragma once
// The interaction modes: the numbers Setmode takes and mode() answers. They
// index the help texts and travel in saved games and undo records, so each
// keeps its number.
#include <cstdint>

// Play.
constexpr int32_t kPickCueBall = 1;       // click on the cue ball
constexpr int32_t kSwingCue = 2;          // swing the cue, set the power, shoot
constexpr int32_t kBallInHand = 3;        // place the white
constexpr int32_t kChalkSpot = 4;         // place the chalk spot on the cue ball
constexpr int32_t kMovingView = 20;       // move a view's window with the mouse
constexpr int32_t kSizingView = 21;       // stretch a view's window
constexpr int32_t kRunningShot = 22;      // the balls are running
constexpr int32_t kComputerThinking = 33; // the computer is choosing its shot
constexpr int32_t kOpponentPlaying = 110; // the other player's turn
constexpr int32_t kSetSpin = 111;         // set spin with the left button held
constexpr int32_t kDragBall = 115;        // drag a ball, release to drop it
constexpr int32_t kWelcome = 116;         // the points at stake are shown before the first shot
constexpr int32_t kMoveBalls = 117;       // move balls by hand (M stops)
constexpr int32_t kReplayComplete = 118;  // a replay has ended

// Diagnostics.
constexpr int32_t kProbingZones = 18;
constexpr int32_t kMovingTexture = 34;     // orienting a texture
constexpr int32_t kStretchingTexture = 35;

// The table editor.
constexpr int32_t kStartStrip = 7;
constexpr int32_t kZigZagStrip = 8;
constexpr int32_t kEditorPick = 9;         // picking and selecting
constexpr int32_t kEditorDrag = 10;        // moving the selection around the grid
constexpr int32_t kPocketCentre = 13;
constexpr int32_t kPocketRadius = 14;
constexpr int32_t kStartFanStrip = 15;
constexpr int32_t kAddFanVertex = 16;
constexpr int32_t kPathFirstVertex = 23;
constexpr int32_t kPathVertices = 24;
constexpr int32_t kRevolveAxis = 25;
constexpr int32_t kRevolveProfile = 26;
constexpr int32_t kTableFoot = 31;
constexpr int32_t kTableHead = 32;
constexpr int32_t kGridOrigin = 39;
constexpr int32_t kGridYAxis = 40;
constexpr int32_t kGridPlanePoint = 41;
constexpr int32_t kExtrudeProfile = 42;
constexpr int32_t kExtrudeCentre = 43;
constexpr int32_t kExtrudeUp = 45;
constexpr int32_t kExtrudePath = 46;
constexpr int32_t kRepeatCentre = 48;
constexpr int32_t kRepeatFrom = 49;
constexpr int32_t kRepeatTo = 50;
constexpr int32_t kMoveReference = 55;
constexpr int32_t kMoveReferenceTo = 56;
constexpr int32_t kNewVertex = 57;
constexpr int32_t kMoveVertex = 65;
constexpr int32_t kMoveVertexTo = 66;
constexpr int32_t kAlignSecondVertex = 67;
constexpr int32_t kAlignSecondWith = 68;
constexpr int32_t kAlignThirdVertex = 69;
constexpr int32_t kAlignThirdWith = 70;
constexpr int32_t kAlignGridTriangle = 72;
constexpr int32_t kSelectOriginVertex = 73;
constexpr int32_t kSelectUpVertex = 74;
constexpr int32_t kSelectPop = 75;
constexpr int32_t kLightPosition = 80;
constexpr int32_t kLightTarget = 81;
constexpr int32_t kAxisFirstPoint = 84;
constexpr int32_t kAxisSecondPoint = 85;
constexpr int32_t kProjectTriangle = 90;
constexpr int32_t kGrabTexturePoint = 91;
constexpr int32_t kMoveGrabbedPoint = 92;
constexpr int32_t kTextureTurnPoint = 93;
constexpr int32_t kTurnTexture = 94;
constexpr int32_t kStretchTextureAspect = 95;
constexpr int32_t kBudOrigin = 100;
constexpr int32_t kBudDirection = 101;
constexpr int32_t kBudUp = 102;
constexpr int32_t kPocketBottom = 119;
constexpr int32_t kPocketAimPoint = 120;
