/*
 * Writes and reads vectors one Single at a time; readers and writers must keep the same component
 * order, or stored vectors come back swapped.
 */
#include "foundation/vector_records.h"

void WriteVec2(RecordWriter& w, const Vec2& v) {
    w.Single(v.x);
    w.Single(v.y);
}

void WriteVec3(RecordWriter& w, const Vec3& v) {
    w.Single(v.x);
    w.Single(v.y);
    w.Single(v.z);
}

Vec2 ReadVec2(RecordReader& r) {
    Vec2 v;
    v.x = r.Single();
    v.y = r.Single();
    return v;
}

Vec3 ReadVec3(RecordReader& r) {
    Vec3 v;
    v.x = r.Single();
    v.y = r.Single();
    v.z = r.Single();
    return v;
}
