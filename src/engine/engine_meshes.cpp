/*
 * Creates meshes on the engine's device and draws their subsets, with a null mesh standing for
 * zero faces in both.
 */
#include "engine/engine_meshes.h"

#include "engine/cls_d3d_engine.h"
#include "platform/system/program_error.h"

std::shared_ptr<platform::D3DXMesh> CreateMesh(ClsD3dEngine& engine, int16_t faces, int16_t vertices,
                                               int32_t fvf) {
    // Settled before the device check, so an empty mesh needs no device; otherwise a missing
    // device raises error 91.
    if (faces == 0) return nullptr;
    if (!engine.d3ddevice) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    return platform::D3DXCreateMeshFVF(faces, vertices, platform::D3DXMESH_MANAGED, fvf,
                                       *engine.d3ddevice);
}

void DrawMeshSubset(ClsD3dEngine& engine, const std::shared_ptr<platform::D3DXMesh>& mesh, int16_t n) {
    if (!mesh) return;
    engine.SetFVF(mesh->GetFVF());
    mesh->DrawSubset(static_cast<uint32_t>(n));
}
