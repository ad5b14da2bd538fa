/*
 * Copies the camera records of the engine's views, numbered from 1; current is zeroed first, so
 * leaving early without a view set still gives a defined index.
 */
#include "editor/view_cameras.h"

#include <QWidget>

#include "engine/cls_d3d_engine.h"
#include "engine/cls_view.h"
#include "engine/view_set.h"

std::vector<CameraRecord> EngineViewCameras(int16_t* current) {
    std::vector<CameraRecord> cameras;
    if (current) *current = 0;
    auto* views = Engine ? dynamic_cast<ClsViewSet*>(&Engine->ViewSet()) : nullptr;
    if (!views) return cameras;
    if (current) *current = views->CurrentViewIndex;
    for (int16_t i = 1; i <= views->Views(); ++i) cameras.push_back(views->view(i).camera.GetCameraRecord());
    return cameras;
}
