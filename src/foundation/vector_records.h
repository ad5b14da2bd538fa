#pragma once
// Vectors in the program's files: their Singles in order (x, y[, z]), no gaps.
#include "foundation/records.h"
#include "platform/gfx/d3dx_types.h"

void WriteVec2(RecordWriter& w, const Vec2& v);
void WriteVec3(RecordWriter& w, const Vec3& v);
// Throw ProgramError 62 on short data.
Vec2 ReadVec2(RecordReader& r);
Vec3 ReadVec3(RecordReader& r);
