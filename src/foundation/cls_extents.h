#pragma once
// An axis-aligned box: the box of a collision triangle, of a collision plane,
// of a zone, and the scene's box of each skin and object.
#include "foundation/vector_math.h"

class RecordReader;
class RecordWriter;

class ClsExtents {
public:
    // A new box is empty: the minima sit far above any maximum, so that the
    // first point given to Update sets both bounds of each axis.
    static constexpr float EmptyMin = 1000000000.0f;
    static constexpr float EmptyMax = -100000000.0f;

    // Member order as the rest of the program lays it out; the file keeps
    // XMin, YMin, ZMin, XMax, YMax, ZMax.
    float YMin = EmptyMin;
    float YMax = EmptyMax;
    float ZMax = EmptyMax;
    float ZMin = EmptyMin;
    float XMin = EmptyMin;
    float XMax = EmptyMax;

    float xmiddle() const { return (XMin + XMax) / 2; }
    float ymiddle() const { return (YMin + YMax) / 2; }

    // The 24-byte record: six Singles XMin, YMin, ZMin, XMax, YMax, ZMax.
    void Load(RecordReader& ff);
    void save(RecordWriter& ff) const;

    // Grows the box to include p.
    void Update(const Vec3& p) {
        if (p.x > XMax) XMax = p.x;
        if (p.x < XMin) XMin = p.x;
        if (p.y > YMax) YMax = p.y;
        if (p.y < YMin) YMin = p.y;
        if (p.z > ZMax) ZMax = p.z;
        if (p.z < ZMin) ZMin = p.z;
    }

    // Whether p lies in the box grown by margin on every side, bounds
    // included. Axes are tested x, z, y.
    bool Contains(const Vec3& p, float margin) const {
        return XMin - margin <= p.x && p.x <= XMax + margin &&  //
               ZMin - margin <= p.z && p.z <= ZMax + margin &&  //
               YMin - margin <= p.y && p.y <= YMax + margin;
    }

    // Whether the half-line from seg.start through seg.end meets the box grown
    // by margin on every side. The ray is not cut off at seg.end.
    // Inline: the cue's casts ask it of every zone and plane they reach.
    bool SegmentTouches(const Segment& seg, float margin) const {
        const Vec3 low{XMin - margin, YMin - margin, ZMin - margin};
        const Vec3 high{XMax + margin, YMax + margin, ZMax + margin};
        return D3DXBoxBoundProbe(low, high, seg.start, Vec3Sub(seg.end, seg.start));
    }

    Vec3 MinCorner() const { return {XMin, YMin, ZMin}; }
    Vec3 MaxCorner() const { return {XMax, YMax, ZMax}; }
};
