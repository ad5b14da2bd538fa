/*
 * Flags a run of skins as selected and computes cylindrical texture coordinates for the selected
 * ones. The Selected flag links the two: ProjectCyl works on every skin that carries it, including
 * those flagged before the latest SelectSkins call.
 */
#include "scene/skin_selection.h"

#include <cmath>

#include "foundation/turns.h"
#include "foundation/vector_math.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"

namespace {

// The angle of a cosine, in 0 .. half a turn; products pushed past +-1 by
// rounding give the end angles.
float ArcCos(float c) {
    if (c >= 1) return 0;
    if (c <= -1) return static_cast<float>(kHalfTurn);
    return static_cast<float>(std::acos(static_cast<double>(c)));
}

}  // namespace

void SelectSkins(clsscene& scene, int16_t s, int16_t e, bool Value) {
    std::vector<Skin>& skins = scene.Data().Skins;
    // The counter is wider than e, so a run ending at 32767 still terminates.
    for (long si = s; si <= e; ++si) At(skins, si).Selected = Value;
}

void ProjectCyl(clsscene& scene, const Vec3& centre, float h, float wraps) {
    SceneRecord& r = scene.Data();
    const Vec3 reference = Vec3Normalize(MakeVec3(0.78f, 1, 0));
    for (long si = 1; si <= r.SkinCount; ++si) {
        Skin& skin = At(r.Skins, si);
        if (!skin.Selected) continue;
        for (long j = 1; j <= skin.VertexCount; ++j) {
            const Vec3 d = Vec3Sub(scene.GetVertexPosition(At(skin.Indices, j)), centre);
            const Vec3 across = Vec3Normalize(MakeVec3(d.x, d.y, 0));
            // The angle is unsigned, so u climbs from 0 to wraps / 2 and runs back on the other
            // side; a right angle with wraps = 4 gives 1.
            const float a = ArcCos(Vec3Dot(across, reference));
            At(skin.TexCoords, j) = Vec2{static_cast<float>(a / kFullTurn * wraps), -d.z / h};
        }
    }
}
