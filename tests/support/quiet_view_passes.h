#pragma once
// The frame passes of a test: each does nothing unless the test overrides it.
#include "render/view_passes.h"

class QuietViewPasses : public ViewPasses {
public:
    void MakeReflectionTexture(int16_t /*r*/, const Vec3& /*ballPosition*/,
                                       const Vec3& /*cameraPosition*/, ClsView& /*v*/, int16_t /*viewindex*/,
                                       int16_t /*ball*/) override {}
    void MirrorBalls(ClsCamera& /*cam*/, int16_t /*ExcludeBall*/) override {}
    void DirectCamera(ClsView& /*v*/) override {}
    void drawTrajectories(int16_t /*viewindex*/) override {}
    void DrawWordsAndNumbers(ClsCamera& /*cam*/, int16_t /*viewindex*/) override {}
    void DrawPercentage(ClsCamera& /*cam*/, int16_t /*viewindex*/) override {}
    void DrawCommentary(int16_t /*viewindex*/) override {}
    void DrawSkinsOfMaterial(int16_t /*m*/) override {}
    void DrawLights() override {}
    void DrawBuds() override {}
    void DrawHighlightSkin() override {}
    void DrawEditorLabels(int32_t /*mode*/) override {}
    void DrawGrid() override {}
    void DrawEditcursor() override {}
    void DrawEditorLines() override {}
    void ReProjectTexture() override {}
};
