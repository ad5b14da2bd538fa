#pragma once
// The main window as the automatic cameras see it, and the cameras
// themselves. The main window owns one; its view drawing places each Cue
// Cam through it.
#include "render/automatic_cameras.h"

class Holder;

class HolderCameras : public CameraWindow {
public:
    explicit HolderCameras(Holder& holder) : h_(holder) {}

    AutomaticCameras cameras{*this};

    int32_t mode() const override;
    bool PausedGame() const override;
    bool ActionReplay() const override;
    void SetEnergySave() override;
    float HeadOffset() const override;
    Vec3 ThinkStartWhite() const override;
    int32_t ReplayChase() const override;
    int32_t ReplayTrack() const override;
    Vec3 PullCameraIn(const CuePose& cue, float back, float height) override;

private:
    Holder& h_;
};
