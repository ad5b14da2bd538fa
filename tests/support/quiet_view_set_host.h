#pragma once
// A main window for the view set in tests: every call does nothing or answers nothing unless overridden.
#include "engine/view_set.h"

class QuietViewSetHost : public ViewSetHost {
public:
    int16_t SurfUBound() const override { return 0; }
    void LoadSurf(int16_t /*i*/) override {}
    QWidget* Surf(int16_t /*i*/) override { return nullptr; }
    QWidget* Border(int16_t /*i*/) override { return nullptr; }
    bool Minimised() const override { return false; }
    ViewControls Controls() override { return {}; }
    ChatPanel ChatControls() override { return {}; }
    platform::WebDocument* HelpDocument() override { return nullptr; }
    bool RefreshPanel() const override { return false; }
    void SetRedrawPaused(bool /*v*/) override {}
    int32_t mode() const override { return 0; }
    void Setmode(int32_t /*mode*/, int32_t /*NewPointer*/, bool /*SaveUndo*/) override {}
    int32_t moving() const override { return 0; }
    void SetEnergySave(bool /*v*/) override {}
    void ReleasePointer() override {}
    Vec3 MouseTotals() const override { return {}; }
};
