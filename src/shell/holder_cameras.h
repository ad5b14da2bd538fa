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

    float HeadOffset() const override;
    Vec3 PullCameraIn(const CuePose& cue, float back, float height) override;

private:
    Holder& h_;
};
