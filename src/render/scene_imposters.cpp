/*
 * Renders imposter objects into a per-view texture and keeps on each object what is needed to show
 * its picture on a quad. MakeImposters picks the objects that need a new picture and hands the
 * list to Picture, which sets up the device, aims the shared camera_ through ImposterFlatObject or
 * impostersolidobject, draws the mesh subsets and records the texture coordinates. GetObject reads
 * the results back from the scene. An object's cell is not stored: Picture and GetObject both
 * count the imposter objects before it, so the two counts must agree. A forced call creates a
 * view's texture and so has to come before unforced ones.
 */
#include "render/scene_imposters.h"

#include <QString>
#include <QWidget>

#include "engine/cls_d3d_engine.h"
#include "engine/cls_view.h"
#include "engine/engine_meshes.h"
#include "engine/texture_pool.h"
#include "engine/view_set.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/support_address.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "physics/table_in_play.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/render_states.h"
#include "platform/system/program_error.h"
#include "render/table_targets.h"
#include "scene/cls_scene.h"
#include "scene/material_library.h"
#include "scene/scene_arrays.h"

namespace {

// The target must stay exactly kCellsAcross cells wide and high (4 x 128 = 512): Picture tests for
// room by pixels, GetObject by number of cells, and the two agree only then.
constexpr int16_t kTargetSize = 512;
constexpr int16_t kCellSize = 128;
constexpr int16_t kCellsAcross = 4;
constexpr int16_t kFirstView = 1, kLastView = 5;  // the views that have pictures
constexpr float kTurned = 0.999f;                 // cosine of about 2.6 degrees
constexpr int32_t kUnusedCell = static_cast<int32_t>(0xFF00FF00u);
constexpr int32_t kWhite = static_cast<int32_t>(0xFFFFFFFFu);
constexpr int32_t kOrthographic = 7;
constexpr float kPictureNear = 0.05f, kPictureFar = 20;

QString TargetName(int16_t viewindex) { return QStringLiteral("!imposters") + QString::number(viewindex); }

// Stops with error 91 when no scene is in play. objects() and GetObject test for the scene
// themselves, because for them its absence is an ordinary empty answer.
clsscene& Scene() {
    if (!InPlay().Scene) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    return *InPlay().Scene;
}

SceneObject& ObjectOf(int16_t o) { return At(Scene().Data().Objects, o); }

// Turns a view number into an index for the objects' per-view arrays. Slot 0 is accepted although
// MakeImposters starts at kFirstView.
size_t ViewSlot(int16_t viewindex) {
    if (viewindex < 0 || viewindex > kLastView) RaiseError(QStringLiteral("Subscript out of range"), 9);
    return static_cast<size_t>(viewindex);
}

// The cell of the k-th imposter object, x and y in pixels.
void Cell(int k, int& x, int& y) {
    // For example k = 6 gives column 2, row 1, so x = 256 and y = 128. k = 16 gives y = 512, the
    // first value outside the target.
    x = (k % kCellsAcross) * kCellSize;
    y = (k / kCellsAcross) * kCellSize;
}

}  // namespace

int16_t SceneImposterPictures::objects() const {
    const clsscene* scene = InPlay().Scene.get();
    return scene ? scene->objects() : 0;
}

ObjectImposter SceneImposterPictures::GetObject(int16_t o) const {
    const clsscene* scene = InPlay().Scene.get();
    if (!scene) return {};
    const std::vector<SceneObject>& list = scene->Data().Objects;
    const SceneObject& object = At(list, o);
    ObjectImposter imposter;
    if (!object.imposter) return imposter;
    // Only the first sixteen imposter objects have a cell to be shown from.
    int k = 0;
    // Counts the imposter objects before o, which is the number Picture gives it. With imposters
    // 2, 5 and 9, object 9 gets k = 2.
    for (int16_t i = 1; i < o; ++i) k += At(list, i).imposter ? 1 : 0;
    imposter.imposter = k < kCellsAcross * kCellsAcross;
    imposter.iplane1 = object.ip1;
    imposter.ImposterCentre = object.ImposterCentre;
    imposter.ImposterAcross = object.ImposterAcross;
    imposter.ImposterUp = object.ImposterUp;
    imposter.ImposterUV = object.ImposterUV;
    imposter.ImposterCorners = object.ImposterCorners;
    return imposter;
}

// Measures from the centre left by the last picture, so it has to run before the object is
// pictured again.
bool SceneImposterPictures::ImposterFacing(int16_t o, int16_t viewindex) {
    SceneObject& object = ObjectOf(o);
    const size_t v = ViewSlot(viewindex);
    const Vec3 eye = ctx_->views.view(viewindex).camera.GetPosition();
    const Vec3 D = Vec3Normalize(Vec3Sub(object.ImposterCentre, eye));
    if (Vec3Dot(D, object.ImposterLastDir[v]) < kTurned) {
        // The direction is replaced only on a turn, so slow movement adds up instead of being
        // lost. In steps of one degree the first two calls return false (cosine of 2 degrees is
        // 0.9994) and the third returns true (0.9986).
        object.ImposterLastDir[v] = D;
        return true;
    }
    return false;
}

void SceneImposterPictures::ImposterFlatObject(int16_t o, ClsCamera& camera, int16_t viewindex) {
    ProfileScope profile(ProfileId::ImposterFlatObject);
    clsscene& scene = Scene();
    SceneObject& object = ObjectOf(o);
    const size_t v = ViewSlot(viewindex);
    const Vec3 A = scene.GetVertexPosition(object.ip1);
    const Vec3 B = scene.GetVertexPosition(object.ip2);
    const Vec3 C = scene.GetVertexPosition(object.ip3);
    // The edge from ip1 to ip2 becomes the picture's upward direction, and ip3 only fixes the
    // plane. The order of the three vertices decides which side the normal points to, and so the
    // side that is pictured.
    const Vec3 U = Vec3Normalize(Vec3Sub(B, A));
    const Vec3 W = Vec3Normalize(Vec3Sub(C, A));
    object.ImposterNormal = Vec3Normalize(Vec3Cross(U, W));
    object.ImposterAxis = U;

    Matrix M;
    // Looking along the normal with the axis upwards makes X and Y of the extents the width and
    // height within the object's own plane.
    D3DXMatrixLookAtLH(M, Vec3{0, 0, 0}, object.ImposterNormal, object.ImposterAxis);
    // Indexing a std::array checks nothing, so the range is tested before the reference is taken.
    if (o < 0 || static_cast<size_t>(o) >= ImposterExtents.size())
        RaiseError(QStringLiteral("Subscript out of range"), 9);
    ClsExtents& extents = ImposterExtents[static_cast<size_t>(o)];
    extents = scene.ObjectExtents(o, M, object.ImposterCentre);
    const float width = extents.XMax - extents.XMin;
    const float height = extents.YMax - extents.YMin;

    // Half lengths, to be laid off both ways from the centre: a box 3 wide and 2 high gives an
    // across vector of length 1.5 and an up vector of length 1.
    object.ImposterUp[v] = Vec3Scale(object.ImposterAxis, height / 2);
    object.ImposterAcross[v] =
        Vec3Scale(Vec3Normalize(Vec3Cross(object.ImposterAxis, object.ImposterNormal)), width / 2);
    camera.Setup(Vec3Add(object.ImposterCentre, object.ImposterNormal), object.ImposterCentre, object.ImposterAxis,
                 kPictureNear, kPictureFar, 0, 1, kOrthographic, width, height);
}

void SceneImposterPictures::impostersolidobject(int16_t o, ClsCamera& viewcamera, ClsCamera& camera,
                                                int16_t viewindex) {
    ProfileScope profile(ProfileId::ImposterSolidObject);
    try {
        clsscene& scene = Scene();
        SceneObject& object = ObjectOf(o);
        const size_t v = ViewSlot(viewindex);
        // With the identity matrix the box is aligned to the world's axes. The call also renews
        // ImposterCentre, which the orthographic branch below and Picture's line of sight rely on.
        const ClsExtents box = scene.ObjectExtents(o, IdentityMatrix(), object.ImposterCentre);

        ClsView& view = ctx_->views.view(viewindex);
        const ClsExtents seen = view.ProjectExtents(box);
        // The corners run round the rectangle, so 0 and 2 are opposite, 0 to 1 is the width and 1
        // to 2 the height. The measurements below and the outline in BufferObjectExtents depend on
        // this order. All four take the box's nearest depth, which puts the quad in front of the
        // object.
        const std::array<Vec3, 4> near{Vec3{seen.XMax, seen.YMax, seen.ZMin}, Vec3{seen.XMin, seen.YMax, seen.ZMin},
                                       Vec3{seen.XMin, seen.YMin, seen.ZMin}, Vec3{seen.XMax, seen.YMin, seen.ZMin}};
        std::array<Vec3, 4>& corners = object.ImposterCorners[v];
        for (size_t k = 0; k < near.size(); ++k) corners[k] = view.Unproject(near[k]);

        // The midpoint of a diagonal is the centre of the quad. It differs from ImposterCentre,
        // which lies deeper, inside the box.
        const Vec3 Q = Vec3Scale(Vec3Add(corners[0], corners[2]), 0.5f);
        const float width = Vec3Dist(corners[0], corners[1]);
        const float height = Vec3Dist(corners[1], corners[2]);
        // An orthographic view lends the picture its own depth range and looks towards the
        // object's centre. Any other view is pictured from its eye towards the middle of the quad,
        // still without perspective, so that the picture fills the width and height just measured.
        if (viewcamera.CameraType == kOrthographic) {
            camera.Setup(viewcamera.GetPosition(), object.ImposterCentre, Vec3{0, -1, 0}, viewcamera.near,
                         viewcamera.far, viewcamera.fov, 1.0f, viewcamera.CameraType, width, height);
        } else {
            camera.Setup(viewcamera.GetPosition(), Q, Vec3{0, 0, 1}, kPictureNear, kPictureFar, viewcamera.fov, 1.0f,
                         kOrthographic, width, height);
        }
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" at ") + QString::number(e.Line()) +
                        QStringLiteral(" in impostersolidobject"),
                    true);
    }
}

void SceneImposterPictures::BufferObjectExtents(int16_t viewindex) {
    if (!ctx_ || !ctx_->views.Currentview()) return;
    const size_t v = ViewSlot(viewindex);
    clsscene& scene = Scene();
    for (int16_t o = 1; o <= scene.objects(); ++o) {
        const std::array<Vec3, 4>& c = ObjectOf(o).ImposterCorners[v];
        // The remainder closes the outline: k = 3 joins corner 3 back to corner 0.
        for (size_t k = 0; k < c.size(); ++k) ctx_->engine.QueLine(c[k], c[(k + 1) % c.size()], kWhite, kWhite);
    }
}

void SceneImposterPictures::MakeImposters(const MeshPtr& mesh, const std::vector<bool>& SubsetUsed,
                                          int16_t viewindex, bool force) {
    if (!ctx_ || viewindex < kFirstView || viewindex > kLastView) return;
    ProfileScope profile(ProfileId::MakeImposters);
    try {
        const int16_t count = objects();
        // One entry more than there are objects, because objects are numbered from 1.
        std::vector<bool> needed(static_cast<size_t>(count) + 1, false);
        bool any = false;
        for (int16_t o = 1; o <= count; ++o) {
            const SceneObject& object = ObjectOf(o);
            if (!object.imposter) continue;
            // Asked even when force is set, so that the remembered direction is brought up to date
            // in that case too.
            const bool turned = ImposterFacing(o, viewindex);
            // A flat picture is taken square on and does not depend on where the eye is, so a turn
            // renews only objects with ip1 = 0.
            needed[static_cast<size_t>(o)] = force || (turned && object.ip1 == 0);
            any = any || needed[static_cast<size_t>(o)];
        }
        // Leaves before the device is touched, so a frame without a turn costs only the direction
        // tests.
        if (!any) return;
        Picture(mesh, SubsetUsed, viewindex, force, needed);
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        Window().MyMsgBox(e.Description() + QStringLiteral(" at ") + QString::number(e.Line()) +
                              QStringLiteral(" in MakeImposters - Please report to ") + SupportAddress() +
                              QStringLiteral(" "),
                          0, QString());
    }
}

void SceneImposterPictures::Picture(const MeshPtr& mesh, const std::vector<bool>& SubsetUsed, int16_t viewindex,
                                    bool force, const std::vector<bool>& needed) {
    ClsD3dEngine& engine = ctx_->engine;
    platform::Direct3DDevice& device = engine.Device();
    PooledTextures& pool = ctx_->pool;
    // Must be made before the target changes. Locals are destroyed in reverse order, so after an
    // error sceneEnd closes the scene before this object goes.
    KeptRenderTarget kept(engine);
    if (!targets_.ImposterDepth)
        targets_.ImposterDepth = device.CreateDepthStencilSurface(kTargetSize, kTargetSize, D3DFMT_D16, 0);
    const QString name = TargetName(viewindex);
    // Only a forced call makes the texture, and one that is already pooled is used again.
    if (force) {
        const int16_t index = pool.TextureIndex(name);
        if (index <= 0 || !pool.TexturePool[static_cast<size_t>(index)].texture)
            pool.PoolTexture(name, kTargetSize, kTargetSize, 1);
    }
    pool.RenderToPooledTexture(name, targets_.ImposterDepth);
    engine.BeginScene();
    // The scene begun here is ended however the pictures end.
    struct SceneEnd {
        ClsD3dEngine& engine;
        bool open = true;
        ~SceneEnd() {
            if (!open) return;
            // An exception that left a destructor while another was on its way up would terminate
            // the program, so it is swallowed here.
            try {
                engine.EndScene();
            } catch (...) {
            }
        }
    } sceneEnd{engine};

    // An unforced call skips this clear, because the cells of objects that are not renewed must
    // keep their pictures.
    if (force) {
        engine.AlphaBlend(true);
        device.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kUnusedCell, 1.0f, 0);
    }
    engine.Lighting(true);
    engine.CullMode(D3DCULL_CCW);
    engine.SetWorld(0, IdentityMatrix());
    const Viewport whole{0, 0, kTargetSize, kTargetSize, 0, 1};
    device.SetViewport(whole);

    const MaterialLibrary& library = Materials();
    const size_t v = static_cast<size_t>(viewindex);
    int k = -1;
    for (int16_t o = 1; o < static_cast<int16_t>(needed.size()); ++o) {
        SceneObject& object = ObjectOf(o);
        if (!object.imposter) continue;
        // Counted before the needed test, so a cell does not depend on which objects are renewed.
        // With imposters 3, 4 and 8 and only 8 needed, k is still 2 and the cell starts at x =
        // 256, y = 0.
        ++k;
        if (!needed[static_cast<size_t>(o)]) continue;
        int x = 0, y = 0;
        Cell(k, x, y);
        if (y >= kTargetSize) {
            // The texture has no room: nothing is drawn outside it.
            ReportError(QStringLiteral("Insufficient Impostering space"), false);
            break;
        }
        if (object.ip1 < 1) {
            ClsCamera& viewcamera = ctx_->views.view(viewindex).camera;
            impostersolidobject(o, viewcamera, camera_, viewindex);
            // The line of sight of this picture is the one to the centre
            // just found: a centre that moved (the first picture of an
            // object) is not taken for a turn of the camera next frame.
            object.ImposterLastDir[v] = Vec3Normalize(Vec3Sub(object.ImposterCentre, viewcamera.GetPosition()));
        } else
            ImposterFlatObject(o, camera_, viewindex);

        // Direct3D clips a clear to the viewport. The previous object left the viewport on its own
        // cell, which would keep this cell from being cleared.
        device.SetViewport(whole);
        engine.AlphaBlend(true);
        const RECT cell{x, y, x + kCellSize, y + kCellSize};
        // Clears colour and alpha to zero, so what the object does not cover stays transparent,
        // and resets the depth for this cell alone.
        device.Clear(1, &cell, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        engine.ApplyCamera(camera_, false);
        device.SetViewport(Viewport{x, y, kCellSize, kCellSize, 0, 1});
        engine.SetWorld(0, IdentityMatrix());
        for (int16_t m = 1; m <= library.count; ++m) {
            // The same numbering as SkinAttribute: object 3 with material 7 is subset 157.
            // SubsetUsed grows only as far as the highest subset in use, hence the size test.
            const size_t subset = static_cast<size_t>(o) * 50 + static_cast<size_t>(m);
            if (subset >= SubsetUsed.size() || !SubsetUsed[subset]) continue;
            engine.SetMyMaterial(m);
            DrawMeshSubset(engine, mesh, static_cast<int16_t>(subset));
        }
        const auto at = [](int p) { return static_cast<float>(p) / kTargetSize; };
        // Inset by one pixel on each side, so that filtering does not draw in the neighbouring
        // cell. For the cell at x = 128, u runs from 129/512 to 255/512. The 127 is kCellSize - 1
        // and has to change with it.
        object.ImposterUV[v] = {Vec2{at(x + 1), at(y + 1)}, Vec2{at(x + 127), at(y + 1)}, Vec2{at(x + 1), at(y + 127)},
                                Vec2{at(x + 127), at(y + 127)}};
    }

    // Cleared first, so that the guard does not end the scene a second time if EndScene itself
    // throws.
    sceneEnd.open = false;
    engine.EndScene();
    engine.Lighting(true);
    engine.zbuffer(true);
    kept.Restore();
    // The last camera applied was the pictures' own, so the current view's is put back.
    if (ClsView* current = ctx_->views.Currentview()) engine.ApplyCamera(current->camera, false);
    if (force) WriteLog(QStringLiteral("restoring viewport"), false);
    // Direct3D resets the viewport to the whole surface when a render target is set, so the saved
    // one goes back after the target.
    device.SetViewport(kept.SavedViewport());
    if (force) WriteLog(QStringLiteral("restored viewport"), false);
}
