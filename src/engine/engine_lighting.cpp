// Materials and lights: a library material applied to the device, and the
// scene's lights turned into device lights.
#include "engine/cls_d3d_engine.h"
#include "engine/dx_colours.h"
#include "engine/engine_parts.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "platform/system/program_error.h"
#include "scene/material_library.h"
#include "scene/scene_record.h"

void ClsD3dEngine::SetMaterial(const D3DMaterial& material) { Device().SetMaterial(material); }

// An entry without a texture name leaves the texture bound to stage 0 as it was.
void ClsD3dEngine::SetMyMaterial(int16_t m) {
    const ProfileScope section(ProfileId::SetMyMaterial);
    const MaterialLibrary& library = Materials();
    if (m < 0 || static_cast<size_t>(m) >= library.entries.size()) {
        RaiseError(QStringLiteral("Subscript out of range"), 9);
    }
    const Material& material = library.entries[static_cast<size_t>(m)];
    Lighting(material.lit, false);
    // The library's specular strength is the power, its ambient the factor.
    SetMaterial(MakeMaterial(material.alpha, material.red, material.green, material.blue,
                             material.specular, material.ambient));
    // A power of 0 would make the highlight factor 1 everywhere, so zero strength turns specular
    // off instead. Unlit materials leave the switch alone.
    if (material.lit) SpecularEnable(material.specular != 0, false);
    if (!material.texture.isEmpty()) pool_->SetTexture(material.texture, false);
}

// The lights are read from index 1 and entry 0 is skipped, so n lights need n + 1 entries; even n
// = 0 raises error 9 on an empty list.
void ClsD3dEngine::setupLighting(const std::vector<SceneLight>& lights, int n) {
    WriteLog(QStringLiteral("setupLighting"), false);
    platform::Direct3DDevice& device = Device();
    // With full white here, each material's own ambient colour alone decides how bright it is in
    // the absence of lights.
    device.SetRenderState(D3DRS_AMBIENT, MakeColour(255, 255, 255, 255));
    device.SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    if (n >= static_cast<int>(lights.size())) RaiseError(QStringLiteral("Subscript out of range"), 9);
    for (int i = 1; i <= n; ++i) {
        const SceneLight& s = lights[static_cast<size_t>(i)];
        D3DLight light;
        light.Type = s.LightType;
        // The light's own alpha is not used.
        light.Diffuse = {s.r, s.g, s.b, 1.0f};
        light.Specular = light.Diffuse;
        light.Ambient = {0, 0, 0, 0};
        light.Position = s.Position;
        light.Direction = s.Direction;
        light.Range = s.Range;
        light.Falloff = 1.0f;
        light.Attenuation0 = 0.2f;
        // Brightness falls as 1 / (0.2 + distance / Range): about 1.43 at half the range and 0.83
        // at its end. A Range of 0 would divide by zero, so it gets a fixed value.
        light.Attenuation1 = s.Range == 0 ? 100000.0f : 1 / s.Range;
        light.Attenuation2 = 0;
        // Direct3D wants the inner cone Theta no larger than the outer cone Phi, so the two angles
        // may be stored in either order.
        light.Theta = std::min(s.ConeA, s.ConeB);
        light.Phi = std::max(s.ConeA, s.ConeB);
        // Device lights count from 0, so scene light 1 goes into slot 0.
        device.SetLight(i - 1, light);
        device.LightEnable(i - 1, s.AffectsObjects);
    }
    Lighting(true, false);
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Pixels with alpha 0 to 4 of 255 are dropped, so clear parts of a texture write neither
    // colour nor depth.
    device.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device.SetRenderState(D3DRS_ALPHAREF, 5);
    device.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device.SetTextureStageState(0, D3DTSS_BORDERCOLOR, 0);
    device.SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    device.SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
}
