/*
 * Edits one scene record in place. Its counted arrays refer to one another by number from 1, which
 * leaves 0 free to mean none. Adding raises the count, grows the array where needed and fills the
 * new last slot; deleting moves later elements down, so DeleteVert and DeleteObject also renumber
 * references to what moved. Geometry is built in order: vertices first, then a skin or path is
 * opened and extended by vertex number, since the extending calls work on the last one only.
 * skinExtents_ holds one box per skin under the skin's number.
 */
#include "scene/cls_scene.h"

#include "foundation/profiler.h"
#include "foundation/vector_math.h"
#include "scene/scene_arrays.h"

namespace {

// Moves elements from+1..count of a one place down; the array keeps its
// size (the last element in use stays behind as slack).
template <class T>
void MoveDown(std::vector<T>& a, long from, long count) {
    // The count is the one before the deletion, so i + 1 ends at the last element in use. With
    // from 2 and count 4, slots 2 and 3 take elements 3 and 4, and slot 4 keeps its old value.
    for (long i = from; i < count; ++i) At(a, i) = At(a, i + 1);
}

}  // namespace

clsscene::clsscene() {
    // Element 0 has to exist from the start: it makes UpperBound 0, so the first add finds 0 < 1
    // and grows the array.
    Redim(record_.Vertices, 0);
    Redim(record_.Skins, 0);
    Redim(record_.SpareListA, 0);
    Redim(record_.Objects, 0);
    Redim(record_.Paths, 0);
    Redim(record_.Lights, 0);
    Redim(skinExtents_, 0);

    // Addlight also fills the fields not set below, such as PickRadius and the two Affects flags.
    Addlight(MakeVec3(1, 1, 2), MakeVec3(0, 0, -1), 1);
    SceneLight& light = At(record_.Lights, 1);
    light.Position = MakeVec3(0, 0, 3);
    light.Direction = MakeVec3(0, 0, -1);
    light.r = 0.6f;
    light.g = 0.6f;
    light.b = 0.6f;
    light.a = 1.0f;
    light.Range = 5.0f;
    light.LightType = 1;

    record_.width = 1.0f;
    record_.height = 1.0f;
}

// ------------------------------------------------------------ properties

void clsscene::setwidthHeight(float w, float h) {
    record_.width = w;
    record_.height = h;
}

Vec3 clsscene::head() const { return GetVertexPosition(record_.headvert); }
Vec3 clsscene::foot() const { return GetVertexPosition(record_.footvert); }

// ------------------------------------------------------------ vertices

int32_t clsscene::addvert(const Vec3& p, int16_t Flags) {
    // The sum is made as a long and checked by ToInteger, so vertex 32768 raises Overflow before
    // the count changes.
    const int16_t n = ToInteger(record_.VertexCount + 1L);
    record_.VertexCount = n;
    // Starting from bound 0, vertex 1 grows the array to 11 and vertex 12 grows it to 22.
    // References into Vertices may not survive a call that grows it.
    if (UpperBound(record_.Vertices) < n) Redim(record_.Vertices, ToInteger(n + 10L));
    SceneVertex& v = At(record_.Vertices, n);
    v.Position = p;
    v.Flags = Flags;
    v.Selected = false;
    return n;
}

Vec3 clsscene::GetVertexPosition(int16_t vi) const { return At(record_.Vertices, vi).Position; }

void clsscene::SetPocketAimPoint(int16_t pv, int16_t av) { At(record_.Vertices, pv).AimVertex = av; }

void clsscene::DeleteVert(int16_t vi) {
    SceneRecord& s = record_;
    // Needs the old count, so it comes before the decrement. Afterwards vi names the former vi +
    // 1: with vi 5, a reference to 7 becomes 6, while a reference to 5 stays and now means the old
    // 6. SkinReferencesVert and PathReferencesVert tell beforehand whether a skin or path holds
    // vi.
    MoveDown(s.Vertices, vi, s.VertexCount);
    s.VertexCount = ToInteger(s.VertexCount - 1L);
    for (long i = 1; i <= s.VertexCount; ++i) {
        SceneVertex& v = At(s.Vertices, i);
        if (v.AimVertex > vi) --v.AimVertex;
    }
    for (long si = 1; si <= s.SkinCount; ++si) {
        Skin& skin = At(s.Skins, si);
        for (long j = 1; j <= skin.VertexCount; ++j) {
            int16_t& index = At(skin.Indices, j);
            if (index > vi) --index;
        }
    }
    for (long pi = 1; pi <= s.PathCount; ++pi) {
        ScenePath& path = At(s.Paths, pi);
        for (long j = 1; j <= path.VertexCount; ++j) {
            int16_t& index = At(path.Indices, j);
            if (index > vi) --index;
        }
    }
    for (long oi = 1; oi <= s.ObjectCount; ++oi) {
        SceneObject& o = At(s.Objects, oi);
        if (o.ip1 > vi) --o.ip1;
        if (o.ip2 > vi) --o.ip2;
        if (o.ip3 > vi) --o.ip3;
    }
    // The head, the foot and the buds stay on their vertices: left as they
    // were, they would name the next vertex up, and the table's frame with it.
    if (s.headvert > vi) --s.headvert;
    if (s.footvert > vi) --s.footvert;
    for (long bi = 1; bi <= s.BudCount; ++bi) {
        Bud& bud = At(s.Buds, bi);
        if (bud.Origin > vi) --bud.Origin;
        if (bud.At > vi) --bud.At;
        if (bud.Up > vi) --bud.Up;
    }
}

int16_t clsscene::SkinReferencesVert(int16_t vi) const {
    for (long si = 1; si <= record_.SkinCount; ++si) {
        const Skin& skin = At(record_.Skins, si);
        for (long j = 1; j <= skin.VertexCount; ++j)
            if (At(skin.Indices, j) == vi) return static_cast<int16_t>(si);
    }
    return 0;
}

int16_t clsscene::PathReferencesVert(int16_t vi) const {
    for (long pi = 1; pi <= record_.PathCount; ++pi) {
        const ScenePath& path = At(record_.Paths, pi);
        for (long j = 1; j <= path.VertexCount; ++j)
            if (At(path.Indices, j) == vi) return static_cast<int16_t>(pi);
    }
    return 0;
}

// ------------------------------------------------------------ skins

int16_t clsscene::Addskin(int16_t MaterialIndex, bool isfan, int16_t ObjectIndex) {
    ProfileStart(ProfileId::AddSkin);
    const int16_t n = ToInteger(record_.SkinCount + 1L);
    record_.SkinCount = n;
    if (UpperBound(record_.Skins) < n) Redim(record_.Skins, ToInteger(n + 10L));
    if (UpperBound(skinExtents_) < n) Redim(skinExtents_, n);
    At(skinExtents_, n) = ClsExtents();

    Skin& skin = At(record_.Skins, n);
    // The slot may still hold a skin left behind by Deleteskin, so it is reset before it is
    // filled, as its box was above.
    skin = Skin();
    skin.MaterialIndex = MaterialIndex;
    skin.isfan = isfan;
    skin.ObjectIndex = ObjectIndex;
    RedimFresh(skin.Indices, 10);
    RedimFresh(skin.TexCoords, 10);
    RedimFresh(skin.Normals, 10);
    RedimFresh(skin.TriangleFlags, 10);
    RedimFresh(skin.Planes, 10);
    ProfileStop(ProfileId::AddSkin);
    return n;
}

Skin& clsscene::LastSkin() { return At(record_.Skins, record_.SkinCount); }
ScenePath& clsscene::LastPath() { return At(record_.Paths, record_.PathCount); }

void clsscene::Continueskin(int16_t vi, const Vec2& tc, const Vec3& Normal) {
    Skin& skin = LastSkin();
    // The count is tested first because a new skin has no last vertex; element 0 of Indices is
    // filler and must not be compared.
    if (skin.VertexCount > 0 && At(skin.Indices, skin.VertexCount) == vi) return;
    const int16_t n = ToInteger(skin.VertexCount + 1L);
    skin.VertexCount = n;
    // The first vertex cuts these four arrays from bound 10 to bound 1. The second grows them,
    // with Planes, to 12, and the next growth comes at vertex 13, to 23.
    if (n == 1) {
        RedimFresh(skin.Indices, 1);
        RedimFresh(skin.TexCoords, 1);
        RedimFresh(skin.Normals, 1);
        RedimFresh(skin.TriangleFlags, 1);
    }
    if (UpperBound(skin.Indices) < n) {
        const int16_t room = ToInteger(n + 10L);
        Redim(skin.Indices, room);
        Redim(skin.TexCoords, room);
        Redim(skin.Normals, room);
        Redim(skin.TriangleFlags, room);
        Redim(skin.Planes, room);
    }
    At(skin.Indices, n) = vi;
    At(skin.TexCoords, n) = tc;
    At(skin.Normals, n) = Normal;
    At(skin.TriangleFlags, n) = false;
    // The box takes the position vi has now; moving the vertex later does not change it until
    // UpdateSkins rebuilds the boxes.
    At(skinExtents_, record_.SkinCount).Update(GetVertexPosition(vi));
}

void clsscene::Deleteskin(int16_t si) {
    MoveDown(record_.Skins, si, record_.SkinCount);
    record_.SkinCount = ToInteger(record_.SkinCount - 1L);
}

int16_t clsscene::GetSkinMaterial(int16_t si) const { return At(record_.Skins, si).MaterialIndex; }

void clsscene::SetSkinMaterial(int16_t mi) {
    for (long si = 1; si <= record_.SkinCount; ++si) {
        Skin& skin = At(record_.Skins, si);
        if (skin.Selected) skin.MaterialIndex = mi;
    }
}

// ------------------------------------------------------------ paths

int16_t clsscene::AddPath() {
    const int16_t n = ToInteger(record_.PathCount + 1L);
    record_.PathCount = n;
    Redim(record_.Paths, n);
    ScenePath& path = At(record_.Paths, n);
    // When deletePath has left three slots for two paths, the Redim to 3 changes nothing and slot
    // 3 still holds the old last path, so it is reset here.
    path = ScenePath();
    path.Selected = true;
    RedimFresh(path.Indices, 10);
    return n;
}

void clsscene::extendpath(int16_t vi) {
    ScenePath& path = LastPath();
    // A path with no vertices ends in element 0, which holds no vertex.
    if (At(path.Indices, path.VertexCount) == vi) return;
    const int16_t n = ToInteger(path.VertexCount + 1L);
    path.VertexCount = n;
    if (UpperBound(path.Indices) < n) Redim(path.Indices, ToInteger(n + 10L));
    At(path.Indices, n) = vi;
}

void clsscene::deletePath(int16_t ip) {
    MoveDown(record_.Paths, ip, record_.PathCount);
    record_.PathCount = ToInteger(record_.PathCount - 1L);
}

// ------------------------------------------------------------ objects

int16_t clsscene::AddObject(const QString& name, int16_t Copyof, int16_t ip1, int16_t ip2,
                            int16_t ip3) {
    const int16_t n = ToInteger(record_.ObjectCount + 1L);
    SceneObject object;
    // The source is copied before the count is raised and the array resized, so a Copyof outside
    // the array raises its error with the scene unchanged.
    if (Copyof != 0) object = At(record_.Objects, Copyof);
    record_.ObjectCount = n;
    Redim(record_.Objects, n);
    object.name = name;
    object.ip1 = ip1;
    object.ip2 = ip2;
    object.ip3 = ip3;
    // With ip1 0 the field is left alone: a copy of object 4 then keeps the Copyof that object 4
    // itself had, rather than naming 4.
    if (ip1 != 0) object.Copyof = Copyof;
    At(record_.Objects, n) = std::move(object);
    return n;
}

void clsscene::SetObjectInfo(int16_t o, const QString& name, bool imposter, bool visible,
                             bool Collide) {
    SceneObject& object = At(record_.Objects, o);
    object.name = name;
    object.imposter = imposter;
    object.visible = visible;
    object.Collide = Collide;
}

bool clsscene::ObjectUnused(int16_t o) const {
    for (long si = 1; si <= record_.SkinCount; ++si)
        if (At(record_.Skins, si).ObjectIndex == o) return false;
    return true;
}

void clsscene::DeleteObject(int16_t o) {
    // The elements must move before the Redim cuts off the last slot. Skins numbered o keep that
    // number and so pass to the object that takes its place; ObjectUnused tells beforehand whether
    // there are any.
    MoveDown(record_.Objects, o, record_.ObjectCount);
    record_.ObjectCount = ToInteger(record_.ObjectCount - 1L);
    Redim(record_.Objects, record_.ObjectCount);
    for (long si = 1; si <= record_.SkinCount; ++si) {
        Skin& skin = At(record_.Skins, si);
        if (skin.ObjectIndex > o) --skin.ObjectIndex;
    }
}

SceneObject clsscene::GetObject(int16_t o) const { return At(record_.Objects, o); }

ClsExtents clsscene::ObjectExtents(int16_t o, const Matrix& tm, Vec3& centre) const {
    ProfileStart(ProfileId::FindObjectExtents);
    ClsExtents plain, moved;
    for (long si = 1; si <= record_.SkinCount; ++si) {
        const Skin& skin = At(record_.Skins, si);
        if (skin.ObjectIndex != o) continue;
        for (long j = 1; j <= skin.VertexCount; ++j) {
            const Vec3 p = GetVertexPosition(At(skin.Indices, j));
            plain.Update(p);
            moved.Update(Vec3Transform(p, tm));
        }
    }
    centre = Vec3Scale(Vec3Add(plain.MinCorner(), plain.MaxCorner()), 0.5f);
    ProfileStop(ProfileId::FindObjectExtents);
    return moved;
}

// ------------------------------------------------------------ lights, buds, textures

void clsscene::Addlight(const Vec3& p, const Vec3& d, int16_t LightType) {
    const int16_t n = ToInteger(record_.LightCount + 1L);
    record_.LightCount = n;
    Redim(record_.Lights, n);
    SceneLight light;
    light.Position = p;
    light.Direction = d;
    light.LightType = LightType;
    light.r = 0.9f;
    light.g = 0.9f;
    light.b = 0.9f;
    light.a = 1.0f;
    light.Range = 10.0f;
    light.PickRadius = 0.1f;
    light.AffectsBalls = true;
    light.AffectsObjects = true;
    At(record_.Lights, n) = light;
}

void clsscene::PointLastLight(const Vec3& at) {
    SceneLight& light = At(record_.Lights, record_.LightCount);
    // Subtracting the light's position makes the direction run from the light to the target: a
    // light at (0, 0, 3) pointed at the origin gets (0, 0, -1). A light moved afterwards keeps the
    // old direction.
    light.Direction = Vec3Normalize(Vec3Sub(at, light.Position));
}

void clsscene::DeleteLight(int16_t d) {
    MoveDown(record_.Lights, d, record_.LightCount);
    record_.LightCount = ToInteger(record_.LightCount - 1L);
    Redim(record_.Lights, record_.LightCount);
}

SceneLight clsscene::GetLight() const { return At(record_.Lights, record_.Highlight.light); }

void clsscene::AddBud(int16_t vi) {
    const int32_t n = ToLong(record_.BudCount + 1LL);
    record_.BudCount = n;
    Redim(record_.Buds, n);
    Bud bud;
    // At and Up keep their initial values until BudAt and BudUp set them. Those act on the newest
    // bud, so they belong between this call and the next AddBud.
    bud.Origin = vi;
    At(record_.Buds, n) = bud;
}

void clsscene::BudAt(int16_t vi) { At(record_.Buds, record_.BudCount).At = vi; }
void clsscene::BudUp(int16_t vi) { At(record_.Buds, record_.BudCount).Up = vi; }

void clsscene::AddTexture(const QString& key, const QString& filename) {
    const int16_t n = ToInteger(record_.TextureCount + 1L);
    record_.TextureCount = n;
    Redim(record_.Textures, n);
    At(record_.Textures, n) = TextureEntry{key, filename};
}

// ------------------------------------------------------------ stored cameras

CameraRecord clsscene::GetView(int32_t i) const { return At(record_.StoredViews, i); }

void clsscene::SetView(int16_t i, const CameraRecord& camera) {
    // The array grows but never shrinks here: storing view 3 when it ends at 1 also creates view
    // 2, and StoredViewCount stays as it was.
    if (UpperBound(record_.StoredViews) < i) Redim(record_.StoredViews, i);
    At(record_.StoredViews, i) = camera;
}
