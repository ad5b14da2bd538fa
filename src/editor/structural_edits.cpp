/*
 * Changes which skins, vertices, objects and materials make up a scene, working on its
 * SceneRecord, whose arrays are numbered from 1. Deleting, grouping, releasing and setting a
 * material go by the Selected flags; cutting goes by the skin a pick ray hits, and growth by buds
 * without the Grown mark. Deletion, grouping and release end in ObjectSweep, as they can leave
 * objects without skins. Only deletion and growth save an undo snapshot here, before they touch
 * the scene.
 */
#include "editor/structural_edits.h"

#include "editor/scene_edits.h"
#include "editor/scene_picking.h"
#include "editor/undo_ring.h"
#include "foundation/foundation_state.h"
#include "foundation/random.h"
#include "foundation/window_services.h"
#include "physics/table_load_links.h"
#include "platform/system/desktop.h"
#include "rules/modes.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"
#include "scene/selection_transforms.h"
#include "platform/gfx/d3dx_math.h"

namespace {

const QString kStructuralHelpClass = QStringLiteral("help");

// A grown bud's mark. The buds a part brings along (the stalk's tip) are
// not grown: they sprout on the following days.
constexpr int16_t kGrown = -1;
// A bud whose direction is shorter than this gets a random one.
constexpr float kShortDirection = 0.001f;
// A leaf grows from this day on, by chance, and surely on kLeafDay.
constexpr int kLeafFrom = 6;
constexpr int kLeafDay = 8;
constexpr float kLeafChance = 0.5f;
// Replaces 1 / day as the scale of a leaf that grew by chance. On day 8 a draw above kLeafChance
// still gives this size and not kLeafDayScale.
constexpr float kChanceLeafScale = 0.3f;
constexpr float kLeafDayScale = 0.5f;
// In radians; a random number times this is the angle of a part's turn.
constexpr float kMostTurn = 1.5f;

// A cut gives the new skin's vertices this normal.
constexpr Vec3 kCutNormal{0, 0, 1};

// Appends vertex k of skin si, with its texture coordinate, to the last skin.
void AppendCut(clsscene& scene, int16_t si, int k) {
    // The skin is looked up by number on each call and its values are copied out before
    // Continueskin adds to the scene, so no reference is used across a change of the arrays.
    const Skin& skin = At(scene.Data().Skins, si);
    const int16_t vi = At(skin.Indices, k);
    const Vec2 tc = At(skin.TexCoords, k);
    scene.Continueskin(vi, tc, kCutNormal);
}

}  // namespace

// Advances o only when the object stays, because after a deletion the next object takes the freed
// number. With objects 2 and 3 of 3 unused, o stays at 2 through both deletions and the loop ends
// when objects() drops to 1.
void ObjectSweep(clsscene& scene) {
    int16_t o = 1;
    while (o <= scene.objects()) {
        if (scene.ObjectUnused(o)) {
            scene.DeleteObject(o);
        } else {
            ++o;
        }
    }
}

void DeleteSelectedSkins(clsscene& scene) {
    SaveUndo();
    SceneRecord& s = scene.Data();
    // Counting down keeps the numbers still to be visited valid, since a deletion shifts only the
    // higher ones.
    for (int16_t si = s.SkinCount; si >= 1; --si)
        if (At(s.Skins, si).Selected) scene.Deleteskin(si);
    for (int16_t ip = s.PathCount; ip >= 1; --ip)
        if (At(s.Paths, ip).Selected) scene.deletePath(ip);
    // Comes after the skins and paths, whose deletion frees their vertices. A selected vertex that
    // a remaining skin or path uses is kept.
    for (int16_t vi = s.VertexCount; vi >= 1; --vi) {
        if (!At(s.Vertices, vi).Selected) continue;
        if (scene.SkinReferencesVert(vi) == 0 && scene.PathReferencesVert(vi) == 0) scene.DeleteVert(vi);
    }
    for (int16_t li = s.LightCount; li >= 1; --li)
        if (At(s.Lights, li).Selected) scene.DeleteLight(li);
    LoadDrawing().ApplyAllLights(scene);
    scene.UpdateSkins(true);
    ObjectSweep(scene);
}

void GroupIntoObject(clsscene& scene, const QString& name, int16_t p1, int16_t p2, int16_t p3) {
    const int16_t o = scene.AddObject(name, 0, p1, p2, p3);
    SceneRecord& s = scene.Data();
    for (int16_t si = 1; si <= s.SkinCount; ++si) {
        Skin& skin = At(s.Skins, si);
        if (skin.Selected) skin.ObjectIndex = o;
    }
    // Drops the objects that lost their last skin, and the new one too when no skin was selected.
    // Objects may be renumbered here, so o must not be used afterwards.
    ObjectSweep(scene);
}

void Explode(clsscene& scene) {
    SceneRecord& s = scene.Data();
    for (int16_t si = 1; si <= s.SkinCount; ++si) {
        Skin& skin = At(s.Skins, si);
        if (skin.Selected) skin.ObjectIndex = 0;
    }
    ObjectSweep(scene);
}

void SetSelectedStripsMaterial(clsscene& scene, int16_t mi) {
    SceneRecord& s = scene.Data();
    for (int16_t si = 1; si <= s.SkinCount; ++si) {
        Skin& skin = At(s.Skins, si);
        if (skin.Selected) skin.MaterialIndex = mi;
    }
}

void ClearPockets(clsscene& scene) {
    SceneRecord& s = scene.Data();
    int count = 0;
    for (int16_t vi = 1; vi <= s.VertexCount; ++vi) {
        SceneVertex& v = At(s.Vertices, vi);
        // 0 means no aim point, so the count covers only vertices that had one.
        if (v.AimVertex == 0) continue;
        v.AimVertex = 0;
        ++count;
    }
    Window().PlainMessage(QStringLiteral("Cleared %1 pockets").arg(count), QStringLiteral("Feltmark"));
}

// The comparison is strict, so a Tolerance of 0 welds nothing. With vertices at x = 0 and x = 1
// and a Tolerance of 2, skin indices of the first pass to the second, which moves to 0.5 and is
// compared with later vertices from there.
void oldOptimize(clsscene& scene, float Tolerance) {
    SceneRecord& s = scene.Data();
    const float squared = Tolerance * Tolerance;
    for (int16_t i = 1; i <= s.VertexCount; ++i) {
        const int16_t last = s.VertexCount;
        for (int16_t j = static_cast<int16_t>(i + 1); j <= last; ++j) {
            if (!(Vec3DistSq(At(s.Vertices, i).Position, At(s.Vertices, j).Position) < squared)) continue;
            // Every skin's reference to i becomes j; j moves halfway towards i
            // when i was referenced.
            bool referenced = false;
            for (int16_t si = 1; si <= s.SkinCount; ++si) {
                Skin& skin = At(s.Skins, si);
                for (int k = 1; k <= skin.VertexCount; ++k) {
                    int16_t& index = At(skin.Indices, k);
                    if (index != i) continue;
                    index = j;
                    referenced = true;
                }
            }
            // Once i has been replaced, a further j in range finds no index i left and so keeps
            // its position.
            if (referenced)
                At(s.Vertices, j).Position = Vec3Lerp(At(s.Vertices, j).Position, At(s.Vertices, i).Position, 0.5f);
            At(s.Vertices, i).Selected = true;
        }
    }
}

void CutAtTriangle(clsscene& scene, const Segment& ray, const ClsCamera& camera) {
    int16_t s = 0, t = 0;
    float distance = 0;
    PickSkin(scene, ray, camera, t, distance, s);
    if (s == 0 || t == 0) {
        platform::Beep();
        scene.UpdateSkins(true);
        return;
    }
    // A copy, because Addskin changes the array of skins that a reference would point into.
    const Skin source = At(scene.Data().Skins, s);
    const int n = source.VertexCount;
    scene.Addskin(source.MaterialIndex, source.isfan, 0);
    bool cut = true;
    if (source.isfan) {
        // Fan triangle t uses vertices 1, t + 1 and t + 2. With 6 vertices and t = 2 the new fan
        // gets 1, 4, 5, 6 and the source keeps 1 to 4, so both share the edge from 1 to 4.
        AppendCut(scene, s, 1);
        for (int k = t + 2; k <= n; ++k) AppendCut(scene, s, k);
    } else if (t >= n - 2) {
        // A strip of n vertices has n - 2 triangles, so nothing follows this one.
        ModeHost().ShowHelp(QStringLiteral("Thats already the last triangle "), kStructuralHelpClass);
        platform::Beep();
        cut = false;
    } else {
        ModeHost().ShowHelp(QStringLiteral("Cut at trinagle %1").arg(t), kStructuralHelpClass);
        // Strip triangle t uses vertices t to t + 2, so the next one starts at t + 1. With 6
        // vertices and t = 2 the new strip gets 3 to 6 and the source keeps 1 to 4.
        for (int k = t + 1; k <= n; ++k) AppendCut(scene, s, k);
    }
    // Triangles 1 to t need t + 2 vertices in a fan and a strip alike; lowering the count is what
    // takes the others from the source.
    if (cut) At(scene.Data().Skins, s).VertexCount = static_cast<int16_t>(t + 2);
    scene.UpdateSkins(true);
}

void growbuds(clsscene& scene, int16_t daysold) {
    SaveUndo();
    const QString leaf = Shared().ProgramFolder + QStringLiteral("tables\\leaf.scn");
    const QString stalk = Shared().ProgramFolder + QStringLiteral("tables\\stalk.scn");
    for (int d = 1; d <= daysold; ++d) {
        // Read once a day, so buds that MergeScene appends during the day get numbers above n and
        // wait for the next one.
        const int32_t n = scene.Data().BudCount;
        for (int32_t b = 1; b <= n; ++b) {
            // A copy, since the merge below adds to the array of buds.
            const Bud bud = At(scene.Data().Buds, b);
            if (bud.Grown == kGrown) continue;
            const Vec3 O = scene.GetVertexPosition(bud.Origin);
            Vec3 D = Vec3Sub(scene.GetVertexPosition(bud.At), O);
            const Vec3 V = Vec3Sub(scene.GetVertexPosition(bud.Up), O);
            float scale = 1.0f / static_cast<float>(d);

            clsscene part;
            // Drawn for every bud, also before day 6 where it decides nothing; skipping it would
            // shift all later random numbers.
            const float r = Rnd();
            if (d >= kLeafFrom && r > kLeafChance) {
                scale = kChanceLeafScale;
                part.Load(leaf);
            } else if (d == kLeafDay) {
                scale = kLeafDayScale;
                part.Load(leaf);
            } else {
                part.Load(stalk);
            }
            SelectAll(part, true);

            // A look-at matrix needs a direction to look along, which a bud with its two points
            // together does not give.
            if (Vec3Length(D) < kShortDirection) {
                D.x = Rnd();
                D.y = Rnd();
            }
            Matrix look, turn, M, inverse, scaling, placed;
            // look takes the world into the bud's frame, with O at the origin and D along z. The
            // inverse of look times turn therefore takes the part out to the bud, and the scaling
            // in front of it acts first, about the part's own origin. On day 2 a stalk point 1
            // unit from that origin ends 0.5 units from O.
            D3DXMatrixLookAtLH(look, O, Vec3Add(O, D), Vec3Add(O, V));
            Vec3 axis;
            axis.x = Rnd();
            axis.y = Rnd();
            axis.z = Rnd();
            const float angle = Rnd() * kMostTurn;
            D3DXMatrixRotationAxis(turn, axis, angle);
            D3DXMatrixMultiply(M, look, turn);
            D3DXMatrixInverse(inverse, nullptr, M);
            D3DXMatrixScaling(scaling, scale, scale, scale);
            D3DXMatrixMultiply(placed, scaling, inverse);

            TransformSelected(part, placed, false, false, 0);
            scene.MergeScene(part);
            // Set on the scene's own bud, not on the copy; without it the bud would sprout again
            // the next day.
            At(scene.Data().Buds, b).Grown = kGrown;
        }
    }
    scene.UpdateSkins(true);
}
