/*
 * Reads and writes a box as six Singles; both methods must keep one order, which differs from the
 * member order.
 */
#include "foundation/cls_extents.h"

#include "foundation/records.h"

void ClsExtents::Load(RecordReader& ff) {
    XMin = ff.Single();
    YMin = ff.Single();
    ZMin = ff.Single();
    XMax = ff.Single();
    YMax = ff.Single();
    ZMax = ff.Single();
}

void ClsExtents::save(RecordWriter& ff) const {
    ff.Single(XMin);
    ff.Single(YMin);
    ff.Single(ZMin);
    ff.Single(XMax);
    ff.Single(YMax);
    ff.Single(ZMax);
}
