/*
 * Makes one fixed table of six small triangles on first use and builds a new zone tree from it per
 * call.
 */
#include "support/fuzz_table.h"

#include "physics/collision/zone_fixture.h"

const TableState& FuzzTable() {
    static const TableState table = [] {
        TableState t = EmptyTable();
        for (int m = 1; m <= 6; ++m) AddSmallTriangle(t, 0.5f * m, 0.3f * m, 0.2f, m);
        return t;
    }();
    return table;
}

std::unique_ptr<ClsZone> FuzzTableZones() { return BuildZones(FuzzTable(), Box({0, 0, 0}, {4, 4, 0})); }
