#include "foundation/vector_math.h"

#include <QStringList>
#include <cfloat>
#include <cmath>

#include "protocol/leading_number.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/text_numbers.h"
#include "platform/system/desktop.h"
#include "platform/system/program_error.h"

namespace {

int Sign(float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const Vec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

// A Double narrowed to a Single, an overflow when it does not fit.
float ToSingle(double v) {
    if (!(std::fabs(v) <= FLT_MAX)) RaiseError(QStringLiteral("Overflow"), 6);
    return static_cast<float>(v);
}

// The value a part of the text form carries: its leading number as a
// Single, divided by the grid factor.
float PartValue(const QString& part, double factor) {
    return ToSingle(static_cast<double>(ToSingle(LeadingNumber(part))) / factor);
}

// One component of the text form: Int(value * factor + offset), the product
// formed in double from the Single, stored as a Single, written in the
// general number form. The component is then cut to what the text carries.
QString CutComponent(float& value, double factor, double offset) {
    const float whole = ToSingle(std::floor(static_cast<double>(value) * factor + offset));
    const QString text = SingleText(whole).trimmed();
    // Below 10 000 000 the text holds the whole number exactly and this is
    // whole / factor; above, the text has seven significant digits and the
    // caller must continue from those, as the receiver does.
    value = PartValue(text, factor);
    return text;
}

// Splits at every "|"; beeps and returns an empty list unless there are
// exactly count parts.
QStringList Parts(const QString& text, int count) {
    QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() != count) {
        platform::Beep();
        return {};
    }
    return parts;
}

constexpr double kVec3Grid = 1000000.0;
constexpr double kVec2Grid = 10000000.0;

}  // namespace

Vec3 ClosestPointOnLine(const Segment& segment, const Vec3& point) {
    const Vec3 d = Vec3Normalize(Vec3Sub(segment.end, segment.start));
    const float t = Vec3Dot(d, Vec3Sub(point, segment.start));
    return Vec3Add(segment.start, Vec3Scale(d, t));
}

float DistToLine(const Vec3& point, const Segment& segment, Vec3& closest) {
    closest = ClosestPointOnLine(segment, point);
    return Vec3Dist(point, closest);
}

bool ProjectsWithinSegment(const Vec3& point, const Segment& segment) {
    const Vec3 d = Vec3Normalize(Vec3Sub(segment.end, segment.start));
    const Vec3 u = Vec3Normalize(Vec3Sub(segment.start, point));
    const Vec3 w = Vec3Normalize(Vec3Sub(segment.end, point));
    return Sign(Vec3Dot(u, d)) != Sign(Vec3Dot(w, d));
}

Vec3 ClosestPointBetweenLines(const Segment& segment1, const Segment& segment2, bool& parallel) {
    parallel = false;
    const Vec3 u = Vec3Sub(segment1.end, segment1.start);
    const Vec3 v = Vec3Sub(segment2.end, segment2.start);
    const Vec3 w = Vec3Sub(segment1.start, segment2.start);
    const float a = Vec3Dot(u, u);
    const float b = Vec3Dot(u, v);
    const float c = Vec3Dot(v, v);
    const float d = Vec3Dot(u, w);
    const float e = Vec3Dot(v, w);
    const float denominator = a * c - b * b;
    float s;
    if (denominator < 0.0001f) {
        parallel = true;
        s = 0;
    } else {
        s = (b * e - c * d) / denominator;
    }
    return Vec3Add(segment1.start, Vec3Scale(u, s));
}

Vec3 ProjectOntoPlane(const Vec3& point, const Plane& plane) {
    const Vec3 n = {plane.a, plane.b, plane.c};
    return Vec3Sub(point, Vec3Scale(n, D3DXPlaneDotCoord(plane, point)));
}

Vec3 SegmentPlaneIntersect(const Segment& segment, const Plane& plane) {
    Vec3 hit;
    if (!D3DXPlaneIntersectLine(hit, plane, segment.start, segment.end)) return {0, 0, 0};
    return hit;
}

Vec3 CheckPlaneNormal(const Vec3& normal) {
    if (Vec3LengthSq(normal) < 0.99f) ReportError(QStringLiteral("Plane normal not"), false);
    return normal;
}

bool SphereProbe(const Vec3& centre, float radius, const Segment& ray, Vec3& hit) {
    ProfileStart(ProfileId::SphereProbe);
    // Overflow and the like, which the arithmetic itself does not stop at.
    auto fault = [] {
        ReportError(QStringLiteral("Sphere probe error - view may have degenerated - try 'layout','reset'"),
                    false);
        return false;
    };
    const Vec3 m = Vec3Sub(ray.start, centre);
    const Vec3 d = Vec3Sub(ray.end, ray.start);
    const float mm = Vec3LengthSq(m);
    const float dd = Vec3LengthSq(d);
    if (!Finite(m) || !Finite(d) || !Finite(mm) || !Finite(dd)) return fault();
    if (mm == 0) {
        ReportError(QStringLiteral("Spherephobe error 1"), false);
        return false;
    }
    if (dd == 0) {
        ReportError(QStringLiteral("Spherephobe error 3"), true);
        return false;
    }
    const float b = Vec3Dot(d, m);
    const float a = Vec3Dot(d, d);
    if (!Finite(b) || !Finite(a)) return fault();
    if (a == 0) {
        ReportError(QStringLiteral("Spherephobe error 2"), false);
        return false;
    }
    const float c = Vec3Dot(m, m);
    const double r = radius;
    const double discD = static_cast<double>(b) * b - (static_cast<double>(c) - r * r) * a;
    if (!std::isfinite(discD) || std::fabs(discD) > FLT_MAX) return fault();
    const float disc = static_cast<float>(discD);
    if (disc < 0) {
        ProfileStop(ProfileId::SphereProbe);
        return false;
    }
    const float s = std::sqrt(disc);
    const float t1 = (s - b) / a;
    const float t2 = (-b - s) / a;
    if (!Finite(t1) || !Finite(t2)) return fault();
    if (!(t1 >= 0) && !(t2 >= 0)) {
        ProfileStop(ProfileId::SphereProbe);
        return false;
    }
    const Vec3 entry = Vec3Add(ray.start, Vec3Scale(d, t1 < t2 ? t1 : t2));
    if (!Finite(entry)) return fault();
    hit = entry;
    ProfileStop(ProfileId::SphereProbe);
    return true;
}

QString Vec3ToText(Vec3& v) {
    const QString x = CutComponent(v.x, kVec3Grid, 0);
    const QString y = CutComponent(v.y, kVec3Grid, 0);
    const QString z = CutComponent(v.z, kVec3Grid, 1);
    return x + QLatin1Char('|') + y + QLatin1Char('|') + z;
}

Vec3 Vec3FromText(const QString& text) {
    const QStringList p = Parts(text, 3);
    if (p.isEmpty()) return {0, 0, 0};
    return {PartValue(p[0], kVec3Grid), PartValue(p[1], kVec3Grid), PartValue(p[2], kVec3Grid)};
}

QString Vec2ToText(Vec2& v) {
    const QString x = CutComponent(v.x, kVec2Grid, 0);
    const QString y = CutComponent(v.y, kVec2Grid, 0);
    return x + QLatin1Char('|') + y;
}

Vec2 Vec2FromText(const QString& text) {
    const QStringList p = Parts(text, 2);
    if (p.isEmpty()) return {0, 0};
    return {PartValue(p[0], kVec2Grid), PartValue(p[1], kVec2Grid)};
}

Segment ShortenSegment(const Segment& s, float d) {
    const Vec3 u = Vec3Normalize(Vec3Sub(s.end, s.start));
    return {Vec3Sub(s.start, Vec3Scale(u, d)), Vec3Add(s.end, Vec3Scale(u, d))};
}
