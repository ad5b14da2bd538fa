#pragma once
// The engine's set of views: up to ten ClsView objects numbered 1 to 10, the
// first Views of them in use, and the current view that the mouse and keys
// act on. A view's number is also the number of its picture box Surf(i) and
// frame Border(i) on the main window.
//
// The set is built from layout<CurrentLayout>.dat (layout_file.h) or, with
// no file, from the five default views, and written back to the data
// folder's file whenever a view moves or its camera zooms. After a device
// reset it is rebuilt from the file keeping every view's camera.
//
// Drawing the views and the mouse on them are in draw_views.cpp.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "engine/aim_camera.h"
#include "engine/camera_host.h"
#include "engine/cls_view.h"
#include "engine/draw_views.h"
#include "engine/engine_parts.h"
#include "engine/view_host.h"
#include "platform/gfx/d3dx_types.h"

class ClsD3dEngine;
class RecordReader;
class RecordWriter;
class QWidget;
class clsscene;
struct MouseState;

namespace platform {
class WebDocument;
}

// The chat panel's controls, laid over a Chat view's picture box.
struct ChatPanel {
    QWidget* ChatFrame = nullptr;
    QWidget* chat = nullptr;
    QWidget* compose = nullptr;
    QWidget* ColourFrame = nullptr;
    QWidget* SmileyBrowser = nullptr;
    QWidget* CloseSmileys = nullptr;
    QWidget* Smileybutton = nullptr;
    QWidget* lblChars = nullptr;
};

// What the view set asks of the main window, which implements it.
class ViewSetHost {
public:
    virtual ~ViewSetHost() = default;
    // The highest index of the Surf control array (0: only the device window).
    virtual int16_t SurfUBound() const = 0;
    // Makes Surf(i) and Border(i).
    virtual void LoadSurf(int16_t i) = 0;
    virtual QWidget* Surf(int16_t i) = 0;
    virtual QWidget* Border(int16_t i) = 0;
    // WindowState is 1.
    virtual bool Minimised() const = 0;
    // The sizing strips, the help frame and its browser Wbhelp.
    virtual ViewControls Controls() = 0;
    virtual ChatPanel ChatControls() = 0;
    // The help page's document once the help browser has loaded it.
    virtual platform::WebDocument* HelpDocument() = 0;

    virtual bool RefreshPanel() const = 0;
    virtual void SetRedrawPaused(bool v) = 0;
    virtual int32_t mode() const = 0;
    virtual void Setmode(int32_t mode, int32_t NewPointer, bool SaveUndo) = 0;
    // The held camera keys (CameraMoveBits).
    virtual int32_t moving() const = 0;
    virtual void SetEnergySave(bool v) = 0;
    // The arrow pointer, and no confinement of the pointer.
    virtual void ReleasePointer() = 0;
    // The mouse device's running totals tmx, tmy, tmz.
    virtual Vec3 MouseTotals() const = 0;
};

class ClsViewSet : public EngineViews, public ViewHost, public CameraHost {
public:
    static constexpr int16_t kMaxViews = 10;

    // Installs nothing: the owner calls Engine->SetViews and the hosts.
    ClsViewSet(ClsD3dEngine& engine, ViewSetHost& holder, ViewDrawing& drawing);
    ~ClsViewSet() override;

    // The table editor's grid queries (EditingTable, GridNormal) go to grid
    // (nullptr: none).
    void SetGridHost(CameraHost* grid) { grid_ = grid; }

    // ------------------------------------------------------ EngineViews
    int16_t Views() const override { return views_; }
    void SetViews(int16_t count) override { views_ = count; }
    int32_t CameraType(int16_t i) const override;
    bool Visible(int16_t i) const override;
    void PresentView(int16_t i) override;
    void ReleaseSwapChain(int16_t i) override;

    // --------------------------------------------------------- ViewHost
    RECT Storedrect() const override { return storedRect_; }
    // view(CurrentViewIndex), or nullptr when it is 0.
    ClsView* Currentview() override;
    ViewControls Controls() override;

    // ------------------------------------------------------- CameraHost
    bool EditingTable() const override;
    Vec3 GridNormal() const override;
    void SetCurrentViewOrtho(float OrthoWidth, float OrthoHeight) override;
    // Writes layout<CurrentLayout>.dat into the data folder; a failure is thrown.
    void SaveLayout() override;

    // -------------------------------------------------------- the set
    int16_t CurrentViewIndex = 0;

    // Any index 1 to 10, in use or not; others are a subscript error (9).
    ClsView& view(int16_t index);
    // The lowest index whose camera has CameraType ct; 0 when none.
    int16_t FindView(int32_t ct);
    // Makes the lowest-numbered visible view under m's point current; no
    // view there leaves the current view as it is.
    void ViewAtPoint(const MouseState& m);
    // A visible view lies under p (the window's gaps between views are none).
    bool AnyViewAt(const Vec2& p);
    // A new view Views + 1 with its camera and controls; nullptr after an
    // error (reported, not shown).
    ClsView* addview(const QString& name, int32_t CameraType, const Vec3& position,
                     const Vec3& focus, const Vec3& up, float left, float top, float right,
                     float bottom, int16_t numReflections, float fov, bool visible,
                     float OrthoWidth, float OrthoHeight);
    // Builds the set from the layout file, or the five default views when
    // there is none. BaulkPoint and TableAxis (unit, foot to head) place the
    // default cue camera; scene's stored cameras replace the file's when
    // NewEngine.
    void LoadLayout(const Vec3& BaulkPoint, const Vec3& TableAxis, const clsscene* scene,
                    bool NewEngine);
    void readlayout(RecordReader& ff, const clsscene* scene, bool NewEngine);
    void WriteLayout(RecordWriter& ff);
    void UpdateAllViewWindows();

    // ------------------------------------------- drawing (draw_views.cpp)
    // Draws every visible view of the frame; always 0.
    int16_t DrawViews();
    // A press (down) on a view's edge or title strip starts a resize or a
    // move; a hover shows the frames of the views under the mouse.
    void ViewMouseDown(const MouseState& m, bool down);
    // One 20 ms slew step of the current view's camera.
    void SlewCurrentCamera(const MouseState& m);
    // Appends l, in a div of class cssClass, to the Help views' page.
    void ShowHelp(const QString& l, const QString& cssClass);
    void RefreshTextviews() {}

private:
    ClsD3dEngine& engine_;
    ViewSetHost& holder_;
    ViewDrawing& drawing_;
    CameraHost* grid_ = nullptr;
    std::array<std::unique_ptr<ClsView>, kMaxViews> views_array_;
    int16_t views_ = 0;
    RECT storedRect_;
    // ShowHelp's last line and the help page's HTML.
    QString lastHelp_;
    QString helpHtml_;
};
