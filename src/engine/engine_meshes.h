#pragma once
// The engine's meshes: empty managed meshes of a vertex format for the
// scene's mesh builder, and drawing one subset of a mesh with the current
// states, material, texture and transforms. Neither traps errors.
#include <cstdint>
#include <memory>

#include "platform/gfx/d3dx_mesh.h"

class ClsD3dEngine;

// A new mesh of faces faces and vertices vertices (option 544, managed
// buffers) on the engine's device; nothing when faces is 0.
std::shared_ptr<platform::D3DXMesh> CreateMesh(ClsD3dEngine& engine, int16_t faces, int16_t vertices,
                                               int32_t fvf);
// Draws subset n of mesh; nothing when there is no mesh. The mesh's vertex
// format goes through the engine's cached setter, so the cache stays true.
void DrawMeshSubset(ClsD3dEngine& engine, const std::shared_ptr<platform::D3DXMesh>& mesh, int16_t n);
