#pragma once
// A mode window for tests: no engine, no view, nothing done, unless overridden.
#include "rules/modes.h"

class QuietModeWindow : public ModeWindow {
public:
    bool EngineExists() const override { return false; }
    void ShowHelp(const QString& /*text*/, const QString& /*cssClass*/) override {}
    bool PausedGame() const override { return false; }
    void SetRedrawPaused(bool /*v*/) override {}
    void SetWheelOffset(float /*v*/) override {}
    void SetZchunk(float /*v*/) override {}
    float GridMinor() const override { return 0; }
    void SetPickingCueBallAt(float /*seconds*/) override {}
    void SetMousePointer(int16_t /*shape*/) override {}
    void UseImage1Icon() override {}
    RECT WindowRect() const override { return {}; }
    void ClipCursor(const RECT* /*rect*/) override {}
    bool CurrentViewRect(RECT& /*rect*/) const override { return false; }
    void ShowCurrentViewBorder() override {}
};
