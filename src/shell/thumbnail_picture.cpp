/*
 * Loads a scene file, makes it the current table for a moment, draws it into an off-screen target
 * through a borrowed cue view and saves the reduced picture. The view's camera, the engine's
 * render target and the current table are shared with normal play, so the work ends by putting
 * them back. A step counter tells the error path how far the work got.
 */
#include "shell/thumbnail_picture.h"

#include <QImage>
#include <QWidget>
#include <memory>

#include "engine/camera_type.h"
#include "engine/cls_d3d_engine.h"
#include "engine/cls_view.h"
#include "engine/view_set.h"
#include "foundation/log.h"
#include "physics/load_design.h"
#include "platform/gfx/bmp_file.h"
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/render_states.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"
#include "render/scene_lights.h"
#include "render/frame_parts.h"
#include "render/table_targets.h"
#include "render/view_renderer.h"
#include "scene/cls_scene.h"
#include "scene/material_library.h"

namespace {

// Opaque dark blue: what shows where the table draws nothing.
constexpr int32_t kThumbnailBackground = static_cast<int32_t>(0xFF000080u);

}  // namespace

void MakeThumbnail(TableRenderer& renderer, const QString& path, const QString& base, int width, int height) {
    // Reported with a failure, and also read by the error path: below 10 the table set aside still
    // has to be put back.
    int step = 1;
    ClsD3dEngine& engine = renderer.Parts().engine;
    ClsView* view = nullptr;
    // Holds a value only while the view's camera may be altered, so a non-null pointer means the
    // camera needs restoring.
    std::unique_ptr<ClsCamera> keptCamera;
    try {
        auto scene = std::make_shared<clsscene>();
        if (!scene->Load(path + base + QStringLiteral(".scn"))) RaiseError(QStringLiteral("File not loaded"), 53);
        scene->MergeMaterials(Materials().entries, Materials().count);

        step = 2;
        auto* views = dynamic_cast<ClsViewSet*>(&engine.ViewSet());
        const int16_t v = views ? views->FindView(CameraTypeCue) : 0;
        // Index 0 stands for no cue view: the drawing is skipped, but the table is still put back
        // below.
        if (v > 0) {
            step = 3;
            PrepForScene(scene, v);
            ApplyAllLights(engine, *scene);

            step = 4;
            platform::Direct3DDevice& device = engine.Device();
            KeptRenderTarget kept(engine);
            const std::shared_ptr<platform::Texture> target =
                device.CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
            const std::shared_ptr<platform::Surface> depth =
                device.CreateDepthStencilSurface(width, height, D3DFMT_D24X8, D3DMULTISAMPLE_NONE);

            step = 5;
            view = &views->view(v);
            ClsCamera& cam = view->camera;
            // Copied before the first change, because cam refers to the camera inside the engine's
            // view set, which lives on after this call.
            keptCamera = std::make_unique<ClsCamera>(cam);
            cam.SetFromCameraRecord(scene->GetView(scene->Data().ThumbViewIndex));
            cam.aspect = 1;
            engine.ApplyCamera(cam, false);

            step = 6;
            device.SetRenderTarget(target->GetSurfaceLevel(0), depth);
            engine.BeginScene();
            device.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kThumbnailBackground, 1.0f, 0);

            step = 7;
            renderer.flip(QStringLiteral("Thumbnail"), v, *view, cam, false, false, 0, cam.GetPosition());
            engine.EndScene();
            device.Present();

            step = 8;
            const QImage drawn = device.GetSurfaceImage(target->GetSurfaceLevel(0));
            // A 256 x 256 drawing becomes 128 x 128; an odd size is rounded down by the integer
            // division.
            const QImage picture =
                drawn.scaled(width / 2, height / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            platform::SaveBitmap32(platform::FindFile(path + base + QStringLiteral(".bmp")), picture);

            step = 9;
            kept.Restore();
            cam = *keptCamera;
            // Emptied once restored, so a later failure does not copy the camera back a second
            // time.
            keptCamera.reset();
        }
        // Set before the call, so that a failure inside PopTable does not lead to a second
        // PopTable in the error path.
        step = 10;
        PopTable();
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" at ") + QString::number(step) + QStringLiteral(" in MakeThumbnail"));
        if (view && keptCamera) view->camera = *keptCamera;
        // PopTable has its own guard here: its failure is reported too and does not escape to the
        // caller.
        try {
            if (step < 10) PopTable();
        } catch (...) {
            ReportError(AsProgramError(std::current_exception()).Description() + QStringLiteral(" in MakeThumbnail"));
        }
    }
}
