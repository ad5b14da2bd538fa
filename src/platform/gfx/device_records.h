#pragma once
// The records the drawing code hands to the graphics device: colour values,
// materials, lights, display modes, presentation parameters, capabilities
// and rectangles, with the fields in the order the device interface defines.
#include <cstdint>

#include "platform/gfx/d3dx_types.h"
#include "platform/gfx/render_states.h"

namespace platform {
class RenderWindow;
}

// A colour with Single components, normally 0..1.
struct ColourValue {
    float r = 0, g = 0, b = 0, a = 0;
};

struct D3DMaterial {
    ColourValue Diffuse;
    ColourValue Ambient;
    ColourValue Specular;
    ColourValue Emissive;
    float Power = 0;  // sharpness of the specular highlight
};

// Attenuation is 1 / (Attenuation0 + Attenuation1 d + Attenuation2 d^2);
// a spot light is lit fully inside Theta and not at all outside Phi (both
// full cone angles in radians).
struct D3DLight {
    int32_t Type = 0;  // D3DLightType
    ColourValue Diffuse;
    ColourValue Specular;
    ColourValue Ambient;
    Vec3 Position;   // world space
    Vec3 Direction;  // world space
    float Range = 0;
    float Falloff = 0;
    float Attenuation0 = 0;
    float Attenuation1 = 0;
    float Attenuation2 = 0;
    float Theta = 0;
    float Phi = 0;
};

struct DisplayMode {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t RefreshRate = 0;
    int32_t Format = 0;  // D3DFormat
};

// How a device or swap chain shows its pictures. hDeviceWindow is the
// window it presents into.
struct PresentParameters {
    int32_t BackBufferWidth = 0;
    int32_t BackBufferHeight = 0;
    int32_t BackBufferFormat = 0;
    int32_t BackBufferCount = 0;
    int32_t MultiSampleType = D3DMULTISAMPLE_NONE;
    int32_t SwapEffect = 0;
    platform::RenderWindow* hDeviceWindow = nullptr;
    bool Windowed = false;
    bool EnableAutoDepthStencil = false;
    int32_t AutoDepthStencilFormat = 0;
    int32_t Flags = 0;
    int32_t FullScreen_RefreshRateInHz = 0;
    int32_t FullScreen_PresentationInterval = 0;
};

// The capabilities the program reads.
struct DeviceCaps {
    int32_t MaxVertexBlendMatrices = 0;
    int32_t MaxSimultaneousTextures = 0;
    int32_t MaxTextureWidth = 0;
    int32_t MaxTextureHeight = 0;
    int32_t RasterCaps = 0;
    int32_t VertexProcessingCaps = 0;
    int32_t MaxActiveLights = 0;
};

// A rectangle in pixels: Left and Top inside, Right and Bottom just outside.
struct RECT {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Size, format and use of a surface or texture level.
struct SurfaceDesc {
    int32_t Format = 0;
    int32_t Usage = 0;
    int32_t Pool = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};
