#pragma once
// The five fixed vertex arrays every drawing caller shares, one per vertex
// format, made once for the whole run at their fixed sizes. Callers fill
// them through the engine's queues or write the first entries themselves
// and draw them at once; they must not be filled by two callers between
// flushes.
#include <array>

#include "engine/vertex_records.h"

extern std::array<TLVertex, 1501> TLVerts;       // entries 0 to 1500
extern std::array<TLTexVertex, 101> TLTexVerts;  // entries 0 to 100
extern std::array<TexVertex, 6001> TexVerts;     // entries 0 to 6000
extern std::array<LineVertex, 20001> LineVerts;  // entries 0 to 20000
extern std::array<MeshVertex, 1501> MeshVerts;   // entries 0 to 1500
