/*
 * Runs the views through a frame and handles the mouse and help text that belong to them.
 * DrawViews sets the render target for each shown 3D view, clears its rectangle and leaves the
 * picture to drawing_, with the handles of the current view added last. ViewMouseDown records the
 * pressed view and its rectangle, then switches the holder's mode and pauses redrawing for the
 * drag. SlewCurrentCamera steers the current view's camera, and ShowHelp appends lines to the page
 * of the help view.
 */
#include "engine/draw_views.h"
#include "foundation/interaction_modes.h"

#include <QWidget>

#include "engine/camera_type.h"
#include "engine/cls_d3d_engine.h"
#include "foundation/mouse_state.h"
#include "engine/view_set.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/render_states.h"
#include "platform/system/program_error.h"
#include "platform/web/web_browser.h"

namespace {

// Opaque dark blue: alpha 255, red 0, green 0, blue 64.
constexpr int32_t kViewBackground = static_cast<int32_t>(0xFF000040u);
constexpr int kHelpPageLimit = 5000;

// The control's own visibility, whatever its window's.
bool ViewShown(const QWidget* w) { return w && w->isVisibleTo(w->parentWidget()); }

// Clears colour only, not depth, and does nothing while there is no engine or device.
void ClearTarget() {
    if (Engine && Engine->d3ddevice) Engine->d3ddevice->Clear(0, nullptr, D3DCLEAR_TARGET, kViewBackground, 1, 0);
}

}  // namespace

void ViewDrawing::RenderView(int16_t, ClsView&, bool, bool) {}

void ViewDrawing::ShowScoresAndBreak() { ClearTarget(); }

// Gives 0 on failure too. An exception leaves the loop, so the views after the failing one are not
// drawn in this call.
int16_t ClsViewSet::DrawViews() {
    ProfileScope profile(ProfileId::DrawViews);
    try {
        engine_.zbuffer(true);
        for (int16_t i = 1; i <= views_; ++i) {
            ClsView& v = view(i);
            if (!ViewShown(holder_.Surf(i)) || !v.visible) continue;
            const int32_t type = v.camera.CameraType;
            if (type == CameraTypeScorePanel) {
                // The panel is drawn only when a refresh is asked for; otherwise its back buffer
                // is not touched here.
                if (holder_.RefreshPanel()) {
                    engine_.d3ddevice->SetRenderTarget(v.BackBuffer(), engine_.MyZbuffer);
                    engine_.ApplyCamera(v.camera, false);
                    drawing_.ShowScoresAndBreak();
                }
            } else if (type != CameraTypeChat && type != CameraTypeHelp) {
                engine_.d3ddevice->SetRenderTarget(v.BackBuffer(), engine_.MyZbuffer);
                const RECT r = v.PixelRect();
                // The same MyZbuffer serves view after view, so depth left by the previous one has
                // to go before this one is drawn.
                engine_.d3ddevice->Clear(1, &r, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER,
                                         kViewBackground, 1, 0);
                drawing_.RenderView(i, v, true, false);
            }
            if (&v == Currentview()) v.DrawHandles();
        }
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in DrawViews at ") +
                        QString::number(e.Line()),
                    true);
        Window().MyMsgBox(xlate(QStringLiteral("Your window layout is corrupted or invalid, Please "
                                               "choose 'Layout','Reset' in the menus")),
                          0, xlate(QStringLiteral("Layout Reset Required")));
        holder_.SetRedrawPaused(true);
        holder_.ReleasePointer();
    }
    return 0;
}

// With down false only the borders change. A press on an edge or top bar returns at once, so where
// views overlap the lowest number wins, and the edge is tested before the bar.
void ClsViewSet::ViewMouseDown(const MouseState& m, bool down) {
    const Vec2 p = m.pos;
    for (int16_t i = 1; i <= views_; ++i) {
        ClsView& v = view(i);
        if (!v.visible) continue;
        if (v.OnEdge(p)) {
            if (down && Currentview()) {
                CurrentViewIndex = i;
                storedRect_ = v.FormRect();
                holder_.Setmode(kSizingView, 0, true);
                holder_.SetRedrawPaused(true);
                return;
            }
            v.Bordervisible(true);
        } else if (v.OnTopBar(p)) {
            if (down) {
                CurrentViewIndex = i;
                storedRect_ = v.FormRect();
                holder_.Setmode(kMovingView, 0, true);
                holder_.SetRedrawPaused(true);
                return;
            }
            v.Bordervisible(true);
        } else if (holder_.mode() != kSwingCue && holder_.mode() != kSizingView) {
            v.Bordervisible(false);
        }
    }
}

void ClsViewSet::SlewCurrentCamera(const MouseState& m) {
    ClsView* v = Currentview();
    if (!v) return;
    if (m.slew) {
        const Vec3 t = holder_.MouseTotals();
        // The slew grows with the distance from the stored totals: an mx 250 above t.x gives 0.05.
        // The z difference is taken the other way round.
        v->camera.SlewVec({(m.mx - t.x) / 5000, (m.my - t.y) / 5000, (t.z - m.mz) / 5000});
        holder_.SetEnergySave(false);
    } else {
        // Zeroes the slew once the button state ends; Move below still runs in both cases.
        v->camera.SlewVec({0, 0, 0});
    }
    v->camera.Move(holder_.moving(), holder_.mode() == kSwingCue);
}

// Only a line equal to the one just before is dropped, so A, B, A gives three lines.
void ClsViewSet::ShowHelp(const QString& l, const QString& cssClass) {
    if (l.isEmpty() || l == lastHelp_) return;
    lastHelp_ = l;
    for (int16_t i = 1; i <= views_; ++i) {
        if (view(i).camera.CameraType != CameraTypeHelp) continue;
        platform::WebDocument* document = holder_.HelpDocument();
        if (!document) continue;
        // Tested before the new line is added: a page of 5000 characters, tags included, still
        // grows, while one of 5001 starts again with the new line alone.
        if (helpHtml_.size() > kHelpPageLimit) helpHtml_.clear();
        // The line may hold text from another player: it goes in as text.
        helpHtml_ += QStringLiteral("<div class=\"") + cssClass.toHtmlEscaped() +
                     QStringLiteral("\">") + l.toHtmlEscaped() + QStringLiteral("</div>");
        platform::HtmlNode& body = document->body();
        body.setInnerHTML(helpHtml_);
        // Far beyond any page's height; the browser stops at the end, which brings the newest line
        // into view.
        body.setScrollTop(1000000);
        Window().DoEvents();
    }
}
