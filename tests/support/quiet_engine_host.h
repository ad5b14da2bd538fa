#pragma once
// An engine host for tests: every call does nothing or answers nothing unless overridden.
#include "engine/engine_host.h"

class QuietEngineHost : public EngineHost {
public:
    float ScaleWidth() const override { return 0; }
    float ScaleHeight() const override { return 0; }
    platform::RenderWindow* hWnd() override { return nullptr; }
    void SetResizedAt(float /*value*/) override {}
    void UnloadSurf(int16_t /*i*/) override {}
    void UnloadBorder(int16_t /*i*/) override {}
    QString myGUID() const override { return {}; }
    QString email() const override { return {}; }
    void SendStartupReport(const QString& /*datagram*/) override {}
};
