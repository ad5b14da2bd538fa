/*
 * Puts an engine and its view set on a recording device, with a holder that supplies the widgets
 * they ask for. The constructor installs the holder and the set as the global hosts, Load brings
 * in a layout, and the destructor uninstalls them again.
 */
#include "support/fuzz_views.h"

#include <QPushButton>

#include "engine/camera_host.h"
#include "engine/recording_device.h"
#include "engine/view_host.h"
#include "platform/gfx/view_surface.h"

FuzzViewHolder::FuzzViewHolder(platform::DrawingArea* area) : area_(area) {
    controls_.Hgrab = new platform::GrabStrip(area);
    controls_.Vgrab = new platform::GrabStrip(area);
    controls_.GrabBar = new platform::GrabStrip(area);
    // The area is the button's Qt parent and deletes it; the holder only keeps the pointer.
    controls_.PbClose = new QPushButton(QStringLiteral("X"), area);
}

float FuzzViewHolder::ScaleWidth() const { return static_cast<float>(area_->width()); }
float FuzzViewHolder::ScaleHeight() const { return static_cast<float>(area_->height()); }

void FuzzViewHolder::LoadSurf(int16_t i) {
    // Both lists grow together until slot i exists, so asking for a slot already there adds
    // nothing.
    while (SurfUBound() < i) {
        surf_.push_back(new platform::ViewSurface(area_));
        border_.push_back(new platform::ViewBorder(area_, QColor(Qt::white)));
    }
}

// Slots count from 1 and the vector from 0: Surf(1) is surf_[0], while 0 or a number past the end
// gives null.
QWidget* FuzzViewHolder::Surf(int16_t i) { return i >= 1 && i <= SurfUBound() ? surf_[i - 1] : nullptr; }
QWidget* FuzzViewHolder::Border(int16_t i) {
    return i >= 1 && i <= SurfUBound() ? border_[i - 1] : nullptr;
}

FuzzViews::FuzzViews(std::shared_ptr<engine_test::RecordingDirect3D> maker) : root(std::move(maker)) {
    if (!root) root = std::make_shared<engine_test::RecordingDirect3D>();
    area = new platform::DrawingArea(&main);
    area->resize(640, 480);
    holder = std::make_unique<FuzzViewHolder>(area);
    InstallEngineHost(holder.get());
    engine = std::make_unique<ClsD3dEngine>(root);
    engine->InitialiseDevice(false, 640, 480, nullptr, root->mode);
    set = std::make_unique<ClsViewSet>(*engine, *holder, drawing);
    engine->SetViews(set.get());
    InstallViewHost(set.get());
    InstallCameraHost(set.get());
}

FuzzViews::~FuzzViews() {
    InstallCameraHost(nullptr);
    InstallViewHost(nullptr);
    // The engine lets go of its resources and is destroyed while the set it was given still
    // exists.
    engine->ReleaseResources();
    engine.reset();
    set.reset();
    InstallEngineHost(nullptr);
}

void FuzzViews::ForgetCalls() {
    root->log->calls.clear();
    root->log->drawn.clear();
}

void FuzzViews::Load() {
    ForgetCalls();
    engine->ReleaseResources();
    set->LoadLayout({0.5f, -1.0f, 0.8f}, {0, 1, 0}, nullptr, true);
}
