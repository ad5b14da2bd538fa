#pragma once
// Small helpers for the collision tests: a table state holding a handful of
// collision vertices, and little-endian reads at byte offsets of a record.
#include <QByteArray>
#include <functional>
#include <initializer_list>
#include <memory>

#include "foundation/records.h"
#include "physics/collision/cls_collision_triangle.h"
#include "physics/table_state.h"
#include "platform/system/program_error.h"

// A table state whose CollisionVertices are the given points, numbered from 1.
inline TableState TableWithVertices(std::initializer_list<Vec3> points) {
    TableState table;
    table.CollisionVertices.assign(1, Vec3{});
    table.CollisionVertices.insert(table.CollisionVertices.end(), points);
    return table;
}

inline std::shared_ptr<ClsCollisionTriangle> MakeTriangle(const TableState& table, int16_t c1,
                                                          int16_t c2, int16_t c3,
                                                          int32_t material = 1) {
    auto tri = std::make_shared<ClsCollisionTriangle>();
    tri->Setup(c1, c2, c3, material, table, 0, 0, 1);
    return tri;
}

// The number of the program error body raises; 0 when it raises none.
inline int ErrorNumber(const std::function<void()>& body) {
    try {
        body();
    } catch (const ProgramError& e) {
        return e.Number();
    }
    return 0;
}

inline float SingleAt(const QByteArray& bytes, int offset) {
    RecordReader r(bytes.mid(offset, 4));
    return r.Single();
}
inline int16_t IntegerAt(const QByteArray& bytes, int offset) {
    RecordReader r(bytes.mid(offset, 2));
    return r.Integer();
}
inline int32_t LongAt(const QByteArray& bytes, int offset) {
    RecordReader r(bytes.mid(offset, 4));
    return r.Long();
}
