/*
 * Defines the vertex arrays; vertex_queues.cpp fills and draws all but TLVerts.
 */
#include "engine/vertex_arrays.h"

std::array<TLVertex, 1501> TLVerts;
std::array<TLTexVertex, 101> TLTexVerts;
std::array<TexVertex, 6001> TexVerts;
std::array<LineVertex, 20001> LineVerts;
std::array<MeshVertex, 1501> MeshVerts;
