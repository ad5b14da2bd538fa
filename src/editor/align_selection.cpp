#include "editor/align_selection.h"

#include <algorithm>
#include <cmath>

#include "engine/dx_geometry.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/system/program_error.h"
#include "scene/selection_transforms.h"

namespace {

constexpr int kDivisionByZero = 11;

Matrix Translation(const Vec3& v) {
    Matrix m;
    D3DXMatrixTranslation(m, v.x, v.y, v.z);
    return m;
}

Matrix Times(const Matrix& a, const Matrix& b) {
    Matrix m;
    D3DXMatrixMultiply(m, a, b);
    return m;
}

// v / |v|; a zero v cannot be made a direction.
Vec3 Unit(const Vec3& v) {
    if (Vec3LengthSq(v) == 0) RaiseError(QStringLiteral("Division by zero"), kDivisionByZero);
    return Vec3Normalize(v);
}

void Apply(clsscene& scene, AlignPairs& pairs, const Matrix& m) {
    pairs.Transform = m;
    TransformSelected(scene, m, false, false, 0);
}

}  // namespace

void AlignFirstPair(clsscene& scene, AlignPairs& pairs) {
    const Matrix m = Times(Translation(Vec3Scale(pairs.Move1, -1)), Translation(pairs.Onto1));
    pairs.Moved = true;
    Apply(scene, pairs, m);
}

void AlignSecondPair(clsscene& scene, AlignPairs& pairs) {
    const Vec3 c = Vec3Sub(pairs.Move2, pairs.Onto1);
    const Vec3 d = Vec3Sub(pairs.Onto2, pairs.Onto1);
    const Vec3 a = Unit(c);
    const Vec3 b = Unit(d);
    Vec3 axis = Vec3Cross(a, b);
    // Opposite directions have no common normal: any axis square to a turns
    // a half turn onto b (with none, the turn would be a mirror image).
    if (Vec3LengthSq(axis) == 0 && Vec3Dot(a, b) < 0)
        axis = Vec3Cross(a, std::abs(a.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0});
    // AngleBetween measured about a x b itself gives the turn's complement
    // to a full turn, so the turn by minus that angle carries a onto b.
    const float angle = AngleBetween(a, b, axis);
    const float s = Vec3Length(d) / Vec3Length(c);
    Matrix scale, turn;
    D3DXMatrixScaling(scale, s, s, s);
    D3DXMatrixRotationAxis(turn, axis, -angle);
    const Matrix m = Times(Times(Times(Translation(Vec3Scale(pairs.Onto1, -1)), scale), turn),
                           Translation(pairs.Onto1));
    Apply(scene, pairs, m);
}

void AlignThirdPair(clsscene& scene, AlignPairs& pairs) {
    const Vec3 n = Unit(Vec3Sub(pairs.Onto2, pairs.Onto1));
    // Each direction without its part along n.
    auto across = [&](const Vec3& p) {
        const Vec3 v = Vec3Sub(p, pairs.Onto1);
        return Unit(Vec3Sub(v, Vec3Scale(n, Vec3Dot(v, n))));
    };
    const Vec3 e = across(pairs.Move3);
    const Vec3 f = across(pairs.Onto3);
    const float theta = static_cast<float>(ArcCos(std::clamp(static_cast<double>(Vec3Dot(e, f)), -1.0, 1.0)));
    // The turn about n that carries e towards f: positive when e x f points
    // along n.
    const float angle = Vec3Dot(Vec3Cross(e, f), n) > 0 ? theta : -theta;
    Matrix turn;
    D3DXMatrixRotationAxis(turn, n, angle);
    const Matrix m = Times(Times(Translation(Vec3Scale(pairs.Onto1, -1)), turn), Translation(pairs.Onto1));
    Apply(scene, pairs, m);
}
