/*
 * Keeps up to ten numbered views in slots that outlive the in-use count. LoadLayout expects a
 * count of 0 and fills the set through addview, either with the default views or, through
 * readlayout, from the stored layout. addview gives each view its rectangle, camera and window
 * controls, and replaces the object in its slot. A rebuild that keeps the cameras depends on the
 * old objects still being in their slots, so the count may be zeroed but the slots must not be
 * cleared first. addview, LoadLayout and readlayout catch and report their errors; the other
 * methods let them through.
 */
#include "engine/view_set.h"

#include <QWidget>

#include "engine/camera_type.h"
#include "engine/cls_d3d_engine.h"
#include "engine/layout_file.h"
#include "foundation/mouse_state.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/records.h"
#include "foundation/turns.h"
#include "foundation/window_services.h"
#include "platform/system/program_error.h"
#include "scene/cls_scene.h"

Vec3 AimCamPos;

namespace {

CameraHost g_noGrid;

// The default cue camera's height above the baulk point, metres.
constexpr float kDefaultCueCamHeight = 0.9f;

// "<description> at <line> in <procedure>", reported without showing it.
void ReportIn(const QString& procedure) {
    // Works only inside a catch block, where current_exception still has the error.
    const ProgramError e = AsProgramError(std::current_exception());
    ReportError(e.Description() + QStringLiteral(" at ") + QString::number(e.Line()) +
                    QStringLiteral(" in ") + procedure,
                false);
}

float Divided(double turn, double by) { return static_cast<float>(turn / by); }

}  // namespace

ClsViewSet::ClsViewSet(ClsD3dEngine& engine, ViewSetHost& holder, ViewDrawing& drawing)
    : engine_(engine), holder_(holder), drawing_(drawing) {}

ClsViewSet::~ClsViewSet() = default;

// ----------------------------------------------------------- EngineViews

int32_t ClsViewSet::CameraType(int16_t i) const {
    // Views count from 1, slots from 0. Unlike view, this does not make a missing view: an empty
    // slot gives 0, and an index outside 1 to 10 makes at throw.
    const auto& v = views_array_.at(static_cast<size_t>(i - 1));
    return v ? v->camera.CameraType : 0;
}

bool ClsViewSet::Visible(int16_t i) const {
    const auto& v = views_array_.at(static_cast<size_t>(i - 1));
    return v && v->visible;
}

void ClsViewSet::PresentView(int16_t i) { view(i).Present(); }

void ClsViewSet::ReleaseSwapChain(int16_t i) { view(i).ReleaseSwapChain(); }

// ------------------------------------------------------------- ViewHost

ClsView* ClsViewSet::Currentview() {
    ProfileScope profile(ProfileId::CurrentView);
    return CurrentViewIndex == 0 ? nullptr : &view(CurrentViewIndex);
}

ViewControls ClsViewSet::Controls() { return holder_.Controls(); }

// ----------------------------------------------------------- CameraHost

bool ClsViewSet::EditingTable() const { return (grid_ ? grid_ : &g_noGrid)->EditingTable(); }
Vec3 ClsViewSet::GridNormal() const { return (grid_ ? grid_ : &g_noGrid)->GridNormal(); }

void ClsViewSet::SetCurrentViewOrtho(float OrthoWidth, float OrthoHeight) {
    ClsView* v = Currentview();
    if (!v) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    // This is the area the view must show, kept apart from the camera's own OrthoWidth and
    // OrthoHeight, which are not touched here.
    v->OrthoWidth = OrthoWidth;
    v->OrthoHeight = OrthoHeight;
}

void ClsViewSet::SaveLayout() {
    WriteLog(QStringLiteral("SaveViews"));
    // The layout is built whole in memory, so an error while collecting the views leaves the file
    // untouched.
    RecordWriter ff;
    WriteLayout(ff);
    WriteLayoutFile(engine_.CurrentLayout, ff.Data());
}

void ClsViewSet::WriteLayout(RecordWriter& ff) {
    // The count comes first and the views follow in number order, which readlayout relies on.
    ff.Integer(views_);
    for (int16_t i = 1; i <= views_; ++i) view(i).PutToFile(ff);
}

// --------------------------------------------------------------- the set

ClsView& ClsViewSet::view(int16_t index) {
    if (index < 1 || index > kMaxViews) RaiseError(QStringLiteral("Subscript out of range"), 9);
    auto& slot = views_array_[static_cast<size_t>(index - 1)];
    // Made on first use, so callers may ask for a number that is not in use yet. The reference
    // lasts until addview replaces the slot.
    if (!slot) slot = std::make_unique<ClsView>();
    return *slot;
}

int16_t ClsViewSet::FindView(int32_t ct) {
    for (int16_t i = 1; i <= views_; ++i) {
        if (view(i).camera.CameraType == ct) return i;
    }
    return 0;
}

void ClsViewSet::ViewAtPoint(const MouseState& m) {
    // Downwards and without stopping, so the lowest number wins.
    for (int16_t i = views_; i >= 1; --i) {
        // With views 2 and 5 both under the point, 5 is set first and 2 then overwrites it.
        ClsView& v = view(i);
        if (v.visible && v.HitTest(m.pos)) CurrentViewIndex = i;
    }
}

bool ClsViewSet::AnyViewAt(const Vec2& p) {
    for (int16_t i = 1; i <= views_; ++i) {
        const ClsView& v = view(i);
        if (v.visible && v.HitTest(p)) return true;
    }
    return false;
}

void ClsViewSet::UpdateAllViewWindows() {
    for (int16_t i = 1; i <= views_; ++i) view(i).UpdatePB();
}

ClsView* ClsViewSet::addview(const QString& name, int32_t CameraType, const Vec3& position,
                             const Vec3& focus, const Vec3& up, float left, float top,
                             float right, float bottom, int16_t numReflections, float fov,
                             bool visible, float OrthoWidth, float OrthoHeight) {
    try {
        WriteLog(QStringLiteral("addview ") + name);
        // The eleventh view is a subscript error; the count stays at ten.
        if (views_ >= kMaxViews) RaiseError(QStringLiteral("Subscript out of range"), 9);
        // Counted before the slot is filled, so an error further on still uses up the number and
        // the next view gets the one after it. readlayout needs this to keep file entry i and view
        // i together.
        ++views_;
        const int16_t i = views_;
        auto& slot = views_array_[static_cast<size_t>(i - 1)];
        slot = std::make_unique<ClsView>();
        ClsView& v = *slot;
        v.numReflections = numReflections;
        v.name = name;
        v.SetViewRect(left, top, right, bottom);
        v.visible = visible;
        v.camera.Setup(position, focus, up, 0.1f, 100, fov, 1.0f, CameraType, OrthoWidth,
                       OrthoHeight);
        if (CameraType == CameraTypeCue) {
            // A cue view ignores the caller's up, fov and ortho size. Its ratio comes from the
            // rectangle: the default 0.02 to 0.98 by 0.42 to 0.98 gives 0.56 / 0.96, about 0.58.
            v.camera.Setup(position, focus, {0, 0, 1}, 0.05f, 100, Divided(kHalfTurn, 3),
                           (bottom - top) / (right - left), CameraTypeCue, 0, 0);
            AimCamPos = v.camera.GetPosition();
        }

        // Controls from an earlier build are used again; new ones are made only when the view's
        // number is above the highest existing index.
        if (holder_.SurfUBound() < views_) holder_.LoadSurf(i);
        QWidget* pb = holder_.Surf(i);
        QWidget* border = holder_.Border(i);
        const bool minimised = holder_.Minimised();
        if (CameraType == CameraTypeHelp) {
            const ViewControls c = holder_.Controls();
            v.SetPB(pb, border);
            v.UpdatePB();
            // A failed swap chain hides the view instead of ending addview with an error.
            if (v.visible && !v.CreateSwapChain(pb, border, engine_.PresentationParameters())) {
                v.visible = false;
            }
            if (!minimised && c.Wbhelp) {
                if (!pb) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
                c.Wbhelp->setGeometry(2, 2, pb->width() - 4, pb->height() - 4);
            }
            if (v.visible && c.helpframe) c.helpframe->show();
        } else if (CameraType == CameraTypeChat) {
            if (v.visible) {
                // A chat view gets no swap chain here; its widgets are laid over the picture box
                // instead, and only while the window is not minimised.
                v.SetPB(pb, border);
                v.UpdatePB();
                if (!minimised) {
                    if (!pb) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
                    const ChatPanel c = holder_.ChatControls();
                    // All eight controls are placed or none, since several positions below are
                    // worked out from other controls.
                    if (c.ChatFrame && c.chat && c.compose && c.ColourFrame && c.SmileyBrowser &&
                        c.CloseSmileys && c.Smileybutton && c.lblChars) {
                        c.ChatFrame->setGeometry(pb->x(), pb->y(), pb->width(), pb->height());
                        c.Smileybutton->move(c.ChatFrame->width() - 30, c.Smileybutton->y());
                        // The button has to move first, because the label is placed 25 pixels to
                        // the left of it.
                        c.lblChars->move(c.Smileybutton->x() - 25, c.lblChars->y());
                        // For a box 300 by 400 the chat is 276 high and ends at 278. A ColourFrame
                        // 30 high then ends at 308, leaving 400 - 308 - 1 = 91 for compose.
                        c.chat->setGeometry(2, 2, pb->width() - 4,
                                            static_cast<int>(std::lrint(pb->height() * 0.7 - 4)));
                        c.ColourFrame->setGeometry(3, c.chat->y() + c.chat->height(),
                                                   pb->width() - 6, c.ColourFrame->height());
                        const int below = c.ColourFrame->y() + c.ColourFrame->height();
                        const int composeHeight =
                            std::max(10, static_cast<int>(std::lrint(pb->height() - below - 1.0)));
                        c.compose->setGeometry(2, below, pb->width() - 4, composeHeight);
                        c.SmileyBrowser->setGeometry(
                            2, 2, c.compose->width(),
                            static_cast<int>(std::lrint(c.chat->height() * 0.8)));
                        c.CloseSmileys->move(c.chat->width() - c.CloseSmileys->width(), 2);
                        c.ChatFrame->show();
                    }
                }
            }
        } else if (v.visible) {
            if (!v.CreateSwapChain(pb, border, engine_.PresentationParameters())) v.visible = false;
        }
        return &v;
    } catch (...) {
        // The caller sees only nullptr, so one failed view does not stop the ones after it.
        ReportIn(QStringLiteral("addview"));
        return nullptr;
    }
}

void ClsViewSet::LoadLayout(const Vec3& BaulkPoint, const Vec3& TableAxis, const clsscene* scene,
                            bool NewEngine) {
    ProfileScope profile(ProfileId::LoadLayout);
    try {
        WriteLog(QStringLiteral("loadLayout"));
        // Reported but not fatal: new views are then numbered after the old ones.
        if (views_ != 0) ReportError(QStringLiteral("views should have been released"), false);
        QByteArray bytes;
        if (!ReadLayoutFile(engine_.CurrentLayout, bytes)) {
            const float half = Divided(kHalfTurn, 2);
            // The Overhead keeps the area it must show (the whole table) in
            // the file, so a rebuild fits that area again.
            if (ClsView* overhead = addview(QStringLiteral("Overhead"), CameraTypeOverhead, {0, 0.1f, 10},
                                            {0, 0, 0}, {0, 1, 0}, 0.02f, 0.02f, 0.30f, 0.28f, 0,
                                            Divided(kHalfTurn, 15), true, 4, 2)) {
                overhead->OrthoWidth = 4;
                overhead->OrthoHeight = 2;
            }
            addview(QStringLiteral("Score Panel"), CameraTypeScorePanel, {0, 3, 1}, {0, 0, 0},
                    {0, 1, 0}, 0.32f, 0.02f, 0.66f, 0.20f, 0, half, true, 0, 0);
            addview(QStringLiteral("Chat"), CameraTypeChat, {0, 0, 1}, {0, 0, 0}, {0, 0, 0},
                    0.68f, 0.02f, 0.98f, 0.28f, 0, half, true, 0, 0);
            addview(QStringLiteral("Help"), CameraTypeHelp, {0, 0.1f, 1}, {0, 0, 0}, {0, 0, 0},
                    0.02f, 0.30f, 0.98f, 0.40f, 0, half, true, 0, 0);
            // Two metres behind the baulk point on the table's axis, and
            // raised as the shipped table's own cue camera is: at the
            // baulk point's height the cushion hides the whole table.
            const Vec3 eye{BaulkPoint.x - 2 * TableAxis.x, BaulkPoint.y - 2 * TableAxis.y,
                           BaulkPoint.z - 2 * TableAxis.z + kDefaultCueCamHeight};
            // With the baulk point at (0, -1, 0.8) and the axis (0, 1, 0), eye is (0, -3, 1.7).
            // addview keeps eye and focus but puts its own angle in place of the 0.6 given here.
            addview(QStringLiteral("Cue Cam"), CameraTypeCue, eye, BaulkPoint, {0, 0, 1}, 0.02f,
                    0.42f, 0.98f, 0.98f, 0, 0.6f, true, 0, 0);
            // Once this is written, the next load finds a file and takes the readlayout path.
            // scene and NewEngine play no part in the defaults.
            SaveLayout();
            return;
        }
        RecordReader ff(bytes);
        readlayout(ff, scene, NewEngine);
    } catch (...) {
        ReportIn(QStringLiteral("loadlayout"));
    }
}

void ClsViewSet::readlayout(RecordReader& ff, const clsscene* scene, bool NewEngine) {
    try {
        const int16_t N = ff.Integer();
        // Checked before the first addview, so a bad count leaves the set as it was.
        if (N < 1 || N > kMaxViews) {
            Window().PlainMessage(
                QStringLiteral("Invalid layout - please choose 'Layout','Reset Layout' in the menus"),
                QString());
            return;
        }
        ClsView entry;  // reused: an entry without its visible field keeps the last one's
        for (int16_t i = 1; i <= N; ++i) {
            entry.GetFromFile(ff);
            const ViewRect r = entry.GetViewRect();
            QString name = entry.name;
            int32_t type = entry.camera.CameraType;
            Vec3 position = entry.camera.GetPosition(), focus = entry.camera.GetFocus(),
                 up = entry.camera.GetUp();
            float fov = entry.camera.fov;
            float ow = entry.camera.OrthoWidth, oh = entry.camera.OrthoHeight;
            if (!NewEngine) {
                // Keep the view's camera from before the reset; only its place comes from the file.
                const ClsView& old = view(i);
                // old is the object still in slot i. addview below destroys it, so everything
                // wanted from it is copied out first.
                name = old.name;
                type = old.camera.CameraType;
                position = old.camera.GetPosition();
                focus = old.camera.GetFocus();
                up = old.camera.GetUp();
                fov = old.camera.fov;
                // A file written without the view's area (0 x 0) keeps the
                // area the camera shows now.
                const bool area = entry.OrthoWidth != 0 && entry.OrthoHeight != 0;
                // A file area of 4 by 2 wins over the old camera's; if either side is 0, both come
                // from the old camera.
                ow = area ? entry.OrthoWidth : old.camera.OrthoWidth;
                oh = area ? entry.OrthoHeight : old.camera.OrthoHeight;
            } else if (scene && i <= scene->ViewCount()) {
                // A scene with fewer stored cameras than views leaves the rest
                // with the file's cameras.
                const CameraRecord c = scene->GetView(i);
                // The name, type and rectangle still come from the file.
                position = c.position;
                focus = c.focus;
                up = c.up;
                fov = c.fov;
                ow = c.OrthoWidth;
                oh = c.OrthoHeight;
            }
            // The view keeps the area it must show, as the file has it.
            if (ClsView* made = addview(name, type, position, focus, up, r.left, r.top, r.right,
                                        r.bottom, 0, fov, entry.visible, ow, oh)) {
                // The file's values go here even when they are 0 and the camera took ow and oh
                // from elsewhere, so the two pairs can differ.
                made->OrthoWidth = entry.OrthoWidth;
                made->OrthoHeight = entry.OrthoHeight;
            }
        }
        // addview calls UpdatePB only for help views and visible chat views, so the rest get it
        // here.
        UpdateAllViewWindows();
    } catch (...) {
        // Views added before the error stay in the set.
        ReportIn(QStringLiteral("readlayout"));
    }
}
