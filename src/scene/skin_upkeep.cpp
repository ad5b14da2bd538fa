// Skin upkeep, vertex welding, trimming and merging of a scene.
#include "foundation/profiler.h"
#include "foundation/translation.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"

namespace {

// The positions in the skin's index list of the corners of triangle i
// (1-based): a fan turns about its first vertex; a strip swaps the first two
// corners of every even triangle so that all its triangles face one side.
void TriangleCorners(const Skin& skin, long i, long corners[3]) {
    if (skin.isfan) {
        corners[0] = 1;
        corners[1] = i + 1;
        corners[2] = i + 2;
    } else if (i % 2 == 1) {
        corners[0] = i;
        corners[1] = i + 1;
        corners[2] = i + 2;
    } else {
        corners[0] = i + 1;
        corners[1] = i;
        corners[2] = i + 2;
    }
}

// A fan's face normal must be of unit length within 1%; a strip's squared
// length within 10%. A zero normal (three corners on a line) fails both.
bool IsDegenerate(const Vec3& normal, bool isfan) {
    if (isfan) {
        const float length = Vec3Length(normal);
        return length < 0.99f || length > 1.01f;
    }
    const float lengthSq = Vec3LengthSq(normal);
    return lengthSq < 0.9f || lengthSq > 1.1f;
}

}  // namespace

void clsscene::UpdateSkins(bool /*BreakOnDegen*/) {
    ProfileStart(ProfileId::UpdateSkins);
    SceneRecord& s = record_;

    // An unfinished last skin is abandoned.
    if (s.SkinCount > 0 && At(s.Skins, s.SkinCount).VertexCount < 3) --s.SkinCount;

    for (long si = 1; si <= s.SkinCount; ++si) {
        Skin& skin = At(s.Skins, si);
        if (skin.VertexCount >= 2 &&
            At(skin.Indices, skin.VertexCount) == At(skin.Indices, skin.VertexCount - 1)) {
            --skin.VertexCount;
            Redim(skin.Indices, skin.VertexCount);
        }
    }

    skinExtents_.assign(static_cast<size_t>(s.SkinCount) + 1, ClsExtents());

    for (long si = 1; si <= s.SkinCount; ++si) {
        Skin& skin = At(s.Skins, si);
        ClsExtents& box = At(skinExtents_, si);
        for (long j = 1; j <= skin.VertexCount; ++j) box.Update(GetVertexPosition(At(skin.Indices, j)));

        skin.Degenerate = false;
        const long triangles = skin.VertexCount - 2;
        RedimFresh(skin.Planes, triangles > 0 ? triangles : 0);
        for (long i = 1; i <= triangles; ++i) {
            long corners[3];
            TriangleCorners(skin, i, corners);
            const Vec3 p1 = GetVertexPosition(At(skin.Indices, corners[0]));
            const Vec3 p2 = GetVertexPosition(At(skin.Indices, corners[1]));
            const Vec3 p3 = GetVertexPosition(At(skin.Indices, corners[2]));
            Plane& plane = At(skin.Planes, i);
            D3DXPlaneFromPoints(plane, p1, p2, p3);
            Vec3& normal = At(skin.Normals, i);
            normal = Vec3Normalize(MakeVec3(plane.a, plane.b, plane.c));
            if (IsDegenerate(normal, skin.isfan)) skin.Degenerate = true;
        }
    }
    ProfileStop(ProfileId::UpdateSkins);
}

int16_t clsscene::vertIndex(const Vec3& p, float Tolerance, int16_t startat) const {
    const float limit = Tolerance * Tolerance;
    for (long i = record_.VertexCount; i >= startat; --i)
        if (Vec3DistSq(At(record_.Vertices, i).Position, p) < limit) return static_cast<int16_t>(i);
    return 0;
}

void clsscene::optimize(float Tolerance, bool report) {
    ProfileStart(ProfileId::Optimise);
    SceneRecord& s = record_;
    const long count = s.VertexCount;

    // map(i): the vertex that takes vertex i's references.
    std::vector<int16_t> map(static_cast<size_t>(count) + 1, 0);
    std::vector<int16_t> removed;
    for (long i = 1; i <= count; ++i) {
        const int16_t j = vertIndex(GetVertexPosition(static_cast<int16_t>(i)), Tolerance,
                                    ToInteger(i + 1));
        if (j != 0) {
            map[static_cast<size_t>(i)] = j;
            removed.push_back(static_cast<int16_t>(i));
        } else {
            map[static_cast<size_t>(i)] = static_cast<int16_t>(i);
        }
    }
    // A weld may lead to a vertex that is itself welded onward (i near j, j
    // near k, i not near k): follow each chain to the vertex that stays, so
    // that no reference is left on a deleted vertex. Later entries are final
    // before earlier ones are settled.
    for (long i = count; i >= 1; --i) {
        int16_t& target = map[static_cast<size_t>(i)];
        target = map[static_cast<size_t>(target)];
    }

    for (long si = 1; si <= s.SkinCount; ++si) {
        Skin& skin = At(s.Skins, si);
        for (long j = 1; j <= skin.VertexCount; ++j) {
            int16_t& index = At(skin.Indices, j);
            index = At(map, index);
        }
    }
    for (long pi = 1; pi <= s.PathCount; ++pi) {
        ScenePath& path = At(s.Paths, pi);
        for (long j = 1; j <= path.VertexCount; ++j) {
            int16_t& index = At(path.Indices, j);
            index = At(map, index);
        }
    }

    // A pocket's aim vertex moves with the weld too, or it would land on
    // whatever vertex slides into the deleted one's place.
    for (long i = 1; i <= count; ++i) {
        int16_t& aim = At(s.Vertices, i).AimVertex;
        if (aim > 0 && aim <= count) aim = At(map, aim);
    }
    // So do the head, the foot and the buds' vertices.
    auto follow = [&](int16_t& v) {
        if (v > 0 && v <= count) v = At(map, v);
    };
    follow(s.headvert);
    follow(s.footvert);
    for (long bi = 1; bi <= s.BudCount; ++bi) {
        Bud& bud = At(s.Buds, bi);
        follow(bud.Origin);
        follow(bud.At);
        follow(bud.Up);
    }

    // Highest first, so that the lower entries still name the right vertices.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) DeleteVert(*it);

    if (report) {
        const QString n = QString::number(removed.size());
        Window().MyMsgBox(xlate(QStringLiteral("Removed ")) + n + xlate(QStringLiteral(" Vertices")), 0,
                          QString());
        Window().MyMsgBox(
            xlate(QStringLiteral("deleted unused ")) + n + xlate(QStringLiteral(" Vertices")), 0,
            QString());
    }
    ProfileStop(ProfileId::Optimise);
}

void clsscene::ShrinkArrays() {
    SceneRecord& s = record_;
    Redim(s.Vertices, s.VertexCount);
    for (long si = 1; si <= s.SkinCount; ++si) {
        Skin& skin = At(s.Skins, si);
        Redim(skin.Normals, skin.VertexCount);
        Redim(skin.Indices, skin.VertexCount);
        Redim(skin.TexCoords, skin.VertexCount);
        const long triangles = skin.VertexCount - 2 > 0 ? skin.VertexCount - 2 : 0;
        Redim(skin.TriangleFlags, triangles);
        Redim(skin.Planes, triangles);
    }
    Redim(s.Skins, s.SkinCount);
}

void clsscene::MergeScene(const clsscene& other) {
    const SceneRecord o = other.GetSceneData();
    SceneRecord& s = record_;
    const long V = s.VertexCount, S = s.SkinCount, O = s.ObjectCount;
    const long long B = s.BudCount;

    const int16_t skinTotal = ToInteger(S + o.SkinCount);
    Redim(s.Skins, skinTotal);
    for (long j = 1; j <= o.SkinCount; ++j) {
        Skin skin = At(o.Skins, j);
        if (skin.ObjectIndex != 0) skin.ObjectIndex = ToInteger(skin.ObjectIndex + O);
        for (long k = 1; k <= skin.VertexCount; ++k) {
            int16_t& index = At(skin.Indices, k);
            index = ToInteger(index + V);
        }
        skin.Selected = true;
        At(s.Skins, S + j) = std::move(skin);
    }

    const int16_t objectTotal = ToInteger(O + o.ObjectCount);
    Redim(s.Objects, objectTotal);
    for (long j = 1; j <= o.ObjectCount; ++j) {
        SceneObject object = At(o.Objects, j);
        if (object.ip1 != 0) {
            object.ip1 = ToInteger(object.ip1 + V);
            object.ip2 = ToInteger(object.ip2 + V);
            object.ip3 = ToInteger(object.ip3 + V);
        }
        object.Copyof = ToInteger(object.Copyof + O);
        At(s.Objects, O + j) = std::move(object);
    }

    const int16_t vertexTotal = ToInteger(V + o.VertexCount);
    Redim(s.Vertices, vertexTotal);
    for (long j = 1; j <= o.VertexCount; ++j) {
        SceneVertex vertex = At(o.Vertices, j);
        vertex.Selected = true;
        if (vertex.AimVertex > 0) vertex.AimVertex = ToInteger(vertex.AimVertex + V);
        At(s.Vertices, V + j) = vertex;
    }

    const int32_t budTotal = ToLong(B + o.BudCount);
    Redim(s.Buds, budTotal);
    for (long long j = 1; j <= o.BudCount; ++j) {
        Bud bud = At(o.Buds, static_cast<long>(j));
        bud.Origin = ToInteger(bud.Origin + V);
        bud.At = ToInteger(bud.At + V);
        bud.Up = ToInteger(bud.Up + V);
        bud.BudFlag = true;
        At(s.Buds, static_cast<long>(B + j)) = std::move(bud);
    }

    s.SkinCount = skinTotal;
    s.ObjectCount = objectTotal;
    s.VertexCount = vertexTotal;
    s.BudCount = budTotal;
}
