/*
 * Applies a matrix to a scene's selection, either moving it where it stands or building a
 * transformed copy. Vertices are settled first, because skins, paths, pockets and objects refer to
 * them by index. In copy mode this fills a table from each old vertex to its image, zero meaning
 * none, and the later stages translate their indices through it. Both modes finish with
 * UpdateSkins, which recomputes planes, face normals and extents from the new positions.
 */
#include "scene/selection_transforms.h"

#include <vector>

#include "platform/gfx/d3dx_math.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"

namespace {

// Copies are welded to vertices closer than this.
constexpr float kWeldTolerance = 0.001f;

// Treats p as a point, so the translation in m counts, and divides the result by its w.
Vec3 Transformed(const Vec3& p, const Matrix& m) {
    Vec3 out;
    D3DXVec3TransformCoord(out, p, m);
    return out;
}

}  // namespace

void RewindSkin(clsscene& scene, int16_t si) {
    Skin& skin = At(scene.Data().Skins, si);
    const int n = skin.VertexCount;
    auto swap = [&](int a, int b) {
        std::swap(At(skin.Indices, a), At(skin.Indices, b));
        std::swap(At(skin.TexCoords, a), At(skin.TexCoords, b));
    };
    if (skin.isfan) {
        // With n = 5 this swaps 2 with 5 and 3 with 4, giving the order 1 5 4 3 2.
        for (int a = 2, b = n; a < b; ++a, --b) swap(a, b);
    } else {
        for (int a = 1; a + 1 <= n; a += 2) swap(a, a + 1);
    }
}

void TransformSelected(clsscene& scene, const Matrix& tm, bool Copy, bool rewind, int16_t rep) {
    SceneRecord& s = scene.Data();
    const int16_t n = s.VertexCount;
    std::vector<int16_t> map(static_cast<size_t>(n) + 1, 0);

    auto take = [&](int16_t v) {
        const Vec3 p = Transformed(At(s.Vertices, v).Position, tm);
        if (Copy) {
            if (map[static_cast<size_t>(v)] != 0) return;
            // The search runs down from the newest vertex and includes images added so far, so
            // coinciding images share one vertex. Under a mirror in x = 0, a vertex at x = 0.0004
            // lands at -0.0004, only 0.0008 away, and can weld to itself.
            int16_t image = scene.vertIndex(p, kWeldTolerance, 0);
            if (image == 0) image = static_cast<int16_t>(scene.addvert(p, 0));
            map[static_cast<size_t>(v)] = image;
        } else {
            At(s.Vertices, v).Position = p;
        }
    };

    // The selected vertices, then the others of the selected skins, each once.
    std::vector<bool> done(static_cast<size_t>(n) + 1, false);
    for (int16_t v = 1; v <= n; ++v) {
        if (!At(s.Vertices, v).Selected) continue;
        take(v);
        done[static_cast<size_t>(v)] = true;
    }
    for (int16_t si = 1; si <= s.SkinCount; ++si) {
        const Skin& skin = At(s.Skins, si);
        if (!skin.Selected) continue;
        for (int k = 1; k <= skin.VertexCount; ++k) {
            const int16_t vi = At(skin.Indices, k);
            // Neighbouring skins share vertices; taking one twice in place would turn a shift of 5
            // into 10.
            if (vi < 1 || vi > n || done[static_cast<size_t>(vi)]) continue;
            take(vi);
            done[static_cast<size_t>(vi)] = true;
        }
    }

    // Paths need no step here: they hold vertex indices and follow the moved vertices.
    if (!Copy) {
        for (int16_t li = 1; li <= s.LightCount; ++li) {
            SceneLight& light = At(s.Lights, li);
            if (light.Selected) light.Position = Transformed(light.Position, tm);
        }
        scene.UpdateSkins(true);
        return;
    }

    // A copied pocket aims at the copy of its aim point. A pocket that was not
    // copied has no image to carry the aim (vertex 0 is never used).
    for (int16_t v = 1; v <= n; ++v) {
        const int16_t a = At(s.Vertices, v).AimVertex;
        const int16_t image = map[static_cast<size_t>(v)];
        if (a == 0 || image == 0) continue;
        scene.SetPocketAimPoint(image, a <= n ? map[static_cast<size_t>(a)] : int16_t{0});
    }

    // The objects of the selected skins, each copied once.
    std::vector<int16_t> objmap(static_cast<size_t>(s.ObjectCount) + 1, 0);
    const int16_t skins = s.SkinCount;
    for (int16_t si = 1; si <= skins; ++si) {
        const Skin& skin = At(s.Skins, si);
        const int16_t o = skin.ObjectIndex;
        // Skins of one object share its single copy. Entry 0 of objmap stays 0, which the skin
        // loop below passes on for a skin without an object.
        if (!skin.Selected || o == 0 || objmap[static_cast<size_t>(o)] != 0) continue;
        const SceneObject source = scene.GetObject(o);
        auto image = [&](int16_t v) { return v >= 1 && v <= n ? map[static_cast<size_t>(v)] : int16_t{0}; };
        objmap[static_cast<size_t>(o)] =
            scene.AddObject(QStringLiteral("Copy %1 of %2").arg(rep).arg(source.name), o,
                            image(source.ip1), image(source.ip2), image(source.ip3));
    }

    // The bound is the count from before the first Addskin, so the copies are not copied in turn.
    for (int16_t si = 1; si <= skins; ++si) {
        if (!At(s.Skins, si).Selected) continue;
        const Skin source = At(s.Skins, si);
        const int16_t copy = scene.Addskin(source.MaterialIndex, source.isfan,
                                           objmap[static_cast<size_t>(source.ObjectIndex)]);
        for (int k = 1; k <= source.VertexCount; ++k) {
            const int16_t vi = At(source.Indices, k);
            scene.Continueskin(map[static_cast<size_t>(vi)], At(source.TexCoords, k),
                               At(source.Normals, k));
        }
        // A mirror turns the winding round and the rewind restores the facing. It has to wait
        // until all entries are in, because RewindSkin pairs them by the final VertexCount.
        if (rewind) RewindSkin(scene, copy);
    }

    const int16_t paths = s.PathCount;
    for (int16_t pi = 1; pi <= paths; ++pi) {
        if (!At(s.Paths, pi).Selected) continue;
        const ScenePath source = At(s.Paths, pi);
        const int16_t copy = scene.AddPath();
        for (int k = 1; k <= source.VertexCount; ++k)
            scene.extendpath(map[static_cast<size_t>(At(source.Indices, k))]);
        At(s.Paths, copy).Selected = false;
    }

    const int16_t lights = s.LightCount;
    for (int16_t li = 1; li <= lights; ++li) {
        if (!At(s.Lights, li).Selected) continue;
        const SceneLight source = At(s.Lights, li);
        scene.Addlight(Vec3{}, Vec3{}, 0);
        SceneLight& copy = At(s.Lights, s.LightCount);
        // Carries over the whole record, the selected flag included, so the position and flag are
        // set after it.
        copy = source;
        copy.Position = Transformed(source.Position, tm);
        copy.Selected = false;
    }

    // Welding can make a copy's last two indices equal; UpdateSkins drops such a repeat before it
    // builds the planes.
    scene.UpdateSkins(true);
}
