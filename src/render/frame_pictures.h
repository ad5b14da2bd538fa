#pragma once
// What drawing a frame asks of the main window: the views drawn by the
// engine, the stale ball and object pictures rendered again, the power and
// cue-angle picture, and the editor's texture coordinates made again in the
// texture modes. The main window owns the engine and the drawing resources
// and implements this; what the frame keeps between calls lives in
// FrameState.
#include <QString>
#include <cstdint>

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

class FramePictures {
public:
    virtual ~FramePictures() = default;

    virtual FrameState& Frame() = 0;
    // The engine draws every visible view (the view set's DrawViews).
    virtual void DrawViews() = 0;
    // Renders again the stale ball pictures of view i, and (views 1 to 5)
    // its object pictures.
    virtual void RefreshBallPictures(int16_t i) = 0;
    virtual void RefreshObjectPictures(int16_t i) = 0;
    // "Show Cue Angle (pool)" is checked.
    virtual bool ShowAngleChecked() const = 0;
    // Lighting off and t rendered into the percentage pictures.
    virtual void MakePercTex(const QString& t) = 0;
    // The editor's texture modes: the skins' texture coordinates again.
    virtual void ReProjectTexture() = 0;
};
