/*
 * Builds the cloth markings as two vertex lists, wide ribbons and thin lines, and draws them.
 * MakeTableMarks empties both lists and refills them segment by segment, each segment going into
 * both. DrawTableMarks only reads the lists, so they can be drawn repeatedly until the table or
 * game changes. It sets neither texture nor vertex format, which the caller has to have ready.
 */
#include "render/table_markings.h"

#include <cmath>
#include <numbers>

#include "engine/cls_camera.h"
#include "engine/cls_d3d_engine.h"
#include "engine/dx_geometry.h"
#include "engine/vertex_builders.h"
#include "foundation/vector_math.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "platform/gfx/render_states.h"
#include "platform/system/program_error.h"
#include "rules/players.h"
#include "rules/referee_state.h"

namespace {

constexpr float kMarkHeight = 0.001f;
constexpr int32_t kOpaqueWhite = static_cast<int32_t>(0xFFFFFFFF);
constexpr float kPlaneShift = 0.0001f;
constexpr int kDSegments = 40;

// The cells of the words picture.
std::array<Vec2, 4> ThickLineCell() { return RectUVs(213, 15, 5, 24, false); }
std::array<Vec2, 4> ThinLineCell() { return RectUVs(215, 24, 0, 0, false); }
std::array<Vec2, 4> SpotCell() { return RectUVs(220, 20, 11, 11, false); }

// The point's own z is dropped: each mark vertex lies at kMarkHeight.
TexVertex MarkVertex(const Vec3& p, const Vec2& uv) {
    return MakeTexVertex(p.x, p.y, kMarkHeight, uv.x, uv.y, kOpaqueWhite);
}

template <size_t N>
void Append(std::array<TexVertex, N>& list, int16_t& count, const TexVertex& v) {
    // Checked before the write, so a full list raises the error and keeps its contents and count.
    if (count < 0 || static_cast<size_t>(count) >= N) RaiseError(QStringLiteral("Subscript out of range"), 9);
    list[static_cast<size_t>(count)] = v;
    ++count;
}

Vec3 Position(const TexVertex& v) { return Vec3{v.x, v.y, v.z}; }

}  // namespace

void AddMarkLine(TableMarks& marks, const Vec3& p, const Vec3& q, const std::array<Vec2, 4>& uvs,
                 float width, const Vec3& normal, bool continues) {
    const Vec3 d = Vec3Normalize(Vec3Sub(q, p));
    // Seen from above with the normal up, side points to the right of the direction of travel:
    // from (0, 0) to (1, 0) it is (0, -1). A and C therefore lie on the left edge, B and D on the
    // right.
    const Vec3 side = Vec3Normalize(Vec3Cross(d, normal));
    const Vec3 half = Vec3Scale(side, width / 2);
    Vec3 A = Vec3Sub(p, half), B = Vec3Add(p, half);
    if (continues) {
        if (marks.Marks < 2) RaiseError(QStringLiteral("Subscript out of range"), 9);
        // A segment ends with the vertices D, C. The last one, C, becomes the new A and the one
        // before it, D, the new B, which keeps left and right in place.
        A = Position(marks.MarkVerts[static_cast<size_t>(marks.Marks - 1)]);
        B = Position(marks.MarkVerts[static_cast<size_t>(marks.Marks - 2)]);
    }
    const Vec3 C = Vec3Sub(q, half), D = Vec3Add(q, half);
    for (const TexVertex& v : {MarkVertex(A, uvs[0]), MarkVertex(B, uvs[1]), MarkVertex(C, uvs[2]),
                               MarkVertex(B, uvs[1]), MarkVertex(D, uvs[3]), MarkVertex(C, uvs[2])})
        Append(marks.MarkVerts, marks.Marks, v);
}

void AddThinMarks(TableMarks& marks, const Vec3& p, const Vec3& q, const std::array<Vec2, 4>& uvs) {
    Append(marks.ThinMarkVerts, marks.Thinmarks, MarkVertex(p, uvs[0]));
    Append(marks.ThinMarkVerts, marks.Thinmarks, MarkVertex(q, uvs[2]));
}

void MakeTableMarks(TableMarks& marks, int32_t gametype, float width) {
    marks.Marks = 0;
    marks.Thinmarks = 0;
    const TableFrame& frame = InPlay().TableFrame;
    const Vec3 up{0, 0, 1};
    const float L = Vec3Dist(frame.HeadPoint, frame.FootPoint);
    // Distances scale with the table's length L: with L = 3.66 the baulk line lies 0.74 from the
    // foot point and reaches about 0.95 to either side.
    const Vec3 B = Vec3Add(frame.FootPoint, Vec3Scale(frame.TableAxis, static_cast<float>(0.74 / 3.66) * L));

    // The baulk line spans the table's width, in every game.
    const Vec3 across = Vec3Scale(frame.SideAxis, 0.26f * L);
    AddMarkLine(marks, Vec3Add(B, across), Vec3Sub(B, across), ThickLineCell(), width, up, false);
    AddThinMarks(marks, Vec3Add(B, across), Vec3Sub(B, across), ThinLineCell());

    if (!IsSnookerGame(gametype) || !IsSnookerGame(Referee().CurrentGame.GameType)) return;

    // A square spot mark under each colour, along world x whatever the table's turn.
    TableState& table = Table();
    // Colours follow the reds: with 15 reds and 22 balls this runs from 17 to 22.
    for (int i = Referee().NumReds + 2; i <= table.NumBalls; ++i) {
        Vec3 S = table.Ball(i).Spot;
        S.z = kMarkHeight;
        // Three widths to each side and a ribbon six widths wide make the mark square.
        const Vec3 reach{3 * width, 0, 0};
        AddMarkLine(marks, Vec3Sub(S, reach), Vec3Add(S, reach), SpotCell(), 6 * width, up, false);
        AddThinMarks(marks, S, S, ThinLineCell());
    }

    // The D: a half circle on the foot side of the baulk line, in joined segments.
    const float r = static_cast<float>(0.29 / 3.66) * L;
    // Turns the side axis clockwise by 4.5 degrees a step: point 0 and point 40 lie on the baulk
    // line at either end of the D, and point 20 is a quarter turn from both.
    const auto point = [&](int i) {
        const double a = -static_cast<double>(i) / kDSegments * std::numbers::pi;
        const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
        const Vec3 turned{frame.SideAxis.x * c - frame.SideAxis.y * s, frame.SideAxis.x * s + frame.SideAxis.y * c,
                          frame.SideAxis.z};
        return Vec3Add(B, Vec3Scale(turned, r));
    };
    for (int i = 1; i <= kDSegments; ++i) {
        // The first segment has no predecessor in the arc and makes its own corners; later ones
        // share theirs, which leaves no gaps at the bends. No other ribbon may be added in
        // between.
        AddMarkLine(marks, point(i - 1), point(i), ThickLineCell(), width, up, i >= 2);
        AddThinMarks(marks, point(i - 1), point(i), ThinLineCell());
    }
}

void DrawTableMarks(ClsD3dEngine& engine, const TableMarks& marks, ClsCamera& cam) {
    platform::Direct3DDevice& device = engine.Device();
    if (marks.Marks > 0)
        device.DrawPrimitiveUP(D3DPT_TRIANGLELIST, marks.Marks / 3, marks.MarkVerts.data(),
                               static_cast<int32_t>(sizeof(TexVertex)));
    cam.ShiftPlanes(kPlaneShift);
    engine.ApplyCamera(cam, false);
    if (marks.Thinmarks > 0)
        device.DrawPrimitiveUP(D3DPT_LINELIST, marks.Thinmarks / 2, marks.ThinMarkVerts.data(),
                               static_cast<int32_t>(sizeof(TexVertex)));
    // cam belongs to the caller, so the shift is undone and the camera applied again for whatever
    // is drawn next.
    cam.ShiftPlanes(-kPlaneShift);
    engine.ApplyCamera(cam, false);
}
