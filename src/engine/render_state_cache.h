#pragma once
// The last value the engine sent for each of the often-changed states, so
// that sending the same value again can be skipped. Every field starts at
// zero, empty or false with the engine; when the device is created or reset
// each becomes unknown (the device is back at its own defaults), so the next
// call of every setter is sent.
#include <QString>
#include <cstdint>
#include <optional>

struct RenderStateCache {
    std::optional<bool> NormaliseNormals = false;
    std::optional<QString> Texture = QString();  // name of the texture bound to stage 0
    std::optional<int32_t> AlphaArg = 0;         // stage 0 alpha argument 1
    std::optional<bool> AlphaBlend = false;
    std::optional<int32_t> CullMode = 0;
    std::optional<int32_t> FVF = 0;              // vertex format
    std::optional<int32_t> Blending = 0;         // vertex blending
    std::optional<bool> ZBuffer = false;         // depth test
    std::optional<bool> Lighting = false;
    std::optional<bool> Specular = false;

    // Every field unknown.
    void Forget() {
        NormaliseNormals.reset();
        Texture.reset();
        AlphaArg.reset();
        AlphaBlend.reset();
        CullMode.reset();
        FVF.reset();
        Blending.reset();
        ZBuffer.reset();
        Lighting.reset();
        Specular.reset();
    }
};
