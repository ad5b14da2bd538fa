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

bool ClsExtents::SegmentTouches(const Segment& seg, float margin) const {
    const Vec3 low{XMin - margin, YMin - margin, ZMin - margin};
    const Vec3 high{XMax + margin, YMax + margin, ZMax + margin};
    return D3DXBoxBoundProbe(low, high, seg.start, Vec3Sub(seg.end, seg.start));
}
