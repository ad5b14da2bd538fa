#pragma once
// A view set on a device that draws nothing: the main window's drawing area
// with its view surfaces and frames, so that a layout file is read exactly as
// the game reads it when it builds its views.
#include <QMainWindow>
#include <memory>
#include <vector>

#include "engine/cls_d3d_engine.h"
#include "engine/draw_views.h"
#include "engine/engine_host.h"
#include "engine/view_set.h"
#include "platform/gfx/drawing_area.h"
#include "support/quiet_engine_host.h"
#include "support/quiet_view_set_host.h"

class FuzzViewHolder : public QuietEngineHost, public QuietViewSetHost {
public:
    explicit FuzzViewHolder(platform::DrawingArea* area);

    float ScaleWidth() const override;
    float ScaleHeight() const override;
    platform::RenderWindow* hWnd() override { return area_; }
    bool AskYesNo(const QString&, const QString&) override { return false; }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    void ShowMessage(const QString&, const QString&) override {}

    int16_t SurfUBound() const override { return static_cast<int16_t>(surf_.size()); }
    void LoadSurf(int16_t i) override;
    QWidget* Surf(int16_t i) override;
    QWidget* Border(int16_t i) override;
    ViewControls Controls() override { return controls_; }

private:
    platform::DrawingArea* area_;
    std::vector<QWidget*> surf_, border_;
    ViewControls controls_;
};

namespace engine_test {
class RecordingDirect3D;
}

struct FuzzViews {
    // root: the device maker (a recording one when none is given).
    explicit FuzzViews(std::shared_ptr<engine_test::RecordingDirect3D> root = nullptr);
    ~FuzzViews();
    // Drops the views as a device reset does, then reads layout1.dat from the
    // data folder (or makes and saves the default views when there is none).
    void Load();
    // Forgets the device calls written down so far (one input's worth is
    // kept, so a long run does not grow).
    void ForgetCalls();

    QMainWindow main;
    platform::DrawingArea* area = nullptr;
    std::unique_ptr<FuzzViewHolder> holder;
    std::shared_ptr<engine_test::RecordingDirect3D> root;
    ViewDrawing drawing;
    std::unique_ptr<ClsD3dEngine> engine;
    std::unique_ptr<ClsViewSet> set;
};
