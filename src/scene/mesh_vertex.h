#pragma once
// The vertex of the table's mesh and of skins drawn from memory (vertex
// format 274: position, normal, one texture coordinate set). The device reads
// these records straight from memory with a stride of 32 bytes, and the mesh
// cache file stores them the same way, so the layout has no gaps.

struct MeshVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    float u = 0, v = 0;
};

static_assert(sizeof(MeshVertex) == 32, "MeshVertex must stay 32 bytes with no gaps");
