/*
 * Draws the board for each view with the score panel camera and works out what stands on it. The
 * free functions read the referee, the table and the rules window and return texts, flags and icon
 * rectangles without drawing anything. The drawing loop turns these into pictures view by view,
 * one layer over the other: background, ball row, nomination frame, texts. BallButtons links two
 * of the steps: the row fills it and the frame reads it back, so the row has to come first.
 */
#include "render/score_panel.h"
#include "foundation/interaction_modes.h"

#include <QWidget>
#include <cmath>

#include "render/ball_atlas.h"
#include "engine/camera_type.h"
#include "engine/cls_d3d_engine.h"
#include "engine/cls_view.h"
#include "engine/engine_fonts.h"
#include "engine/texture_pool.h"
#include "engine/vertex_records.h"
#include "engine/view_set.h"
#include "foundation/log.h"
#include "foundation/translation.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "platform/gfx/d3dx_font.h"
#include "platform/gfx/render_states.h"
#include "platform/system/program_error.h"
#include "render/make_resources.h"
#include "rules/ball_on.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"

namespace {

// Colours are packed as alpha, red, green, blue, one byte each. The casts are needed because
// literals above 0x7FFFFFFF do not fit a signed 32-bit integer.
constexpr int32_t kPanelBlue = static_cast<int32_t>(0xFF0000FFu);
constexpr int32_t kWhite = static_cast<int32_t>(0xFFFFFFFFu);
// Alpha 0x80 is 128 of 255, so with blending on a dimmed ball is about half transparent.
constexpr int32_t kDimmed = static_cast<int32_t>(0x80A08060u);
constexpr int32_t kTextColour = static_cast<int32_t>(0xF0C8C80Au);
constexpr int32_t kDefaultFvf = 274;

// Corner order is top left, top right, bottom left, bottom right; the nomination frame's corners
// are passed in the same order.
constexpr std::array<Vec2, 4> kFullTextureUV{Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}};
// The nomination frame: the cell at 13, 111, 67 x 67 of "pics\words.png",
// whose coordinates run to 255.
constexpr float kFrameLeft = 13.0f / 255, kFrameTop = 111.0f / 255;
// Right and bottom are the cell's origin plus its size: 13 + 67 = 80 and 111 + 67 = 178.
constexpr float kFrameRight = 80.0f / 255, kFrameBottom = 178.0f / 255;
constexpr int32_t kFrameMargin = 5;

// The skill-level items in the order they are examined; a later ticked
// item wins.
constexpr std::array<std::pair<const char*, const char*>, 5> kLevelWords{{{"MnuNovice", "Novice - "},
                                                                          {"MnuAmateur", "Amateur - "},
                                                                          {"MnuClub", "Club - "},
                                                                          {"MnuPro", "Professional - "},
                                                                          {"MnuMaster", "Master - "}}};

// Under the default rounding mode exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
// 4.
int32_t Nearest(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// The text's top at fraction f of H, across left..right.
RECT Band(int32_t left, int32_t right, int32_t H, double f) { return RECT{left, Nearest(H * f), right, 0}; }

}  // namespace

QString GameLine() {
    const RefereeState& ref = Referee();
    const RulesWindow& ui = RulesUi();
    // The player count is tested first, so the second record is read only in a game that has one.
    const bool computer2 = ref.NumPlayers >= 2 && ref.Players.at(2).IsComputer;
    QString level;
    if (computer2)
        for (const auto& [item, word] : kLevelWords)
            if (ui.MenuChecked(QString::fromLatin1(item))) level = xlate(QString::fromLatin1(word));
    const int16_t w = ref.CurrentGame.WouldWin;
    // The two figures add up to 30: a WouldWin of 12 gives (+12/-18). Outside 5 to 25 the stake
    // reads (+0/-0), except against the computer, where the value is shown whatever it is.
    const QString stake = (w >= 5 && w <= 25) || computer2
                              ? QStringLiteral("(+%1/-%2)").arg(w).arg(30 - w)
                              : QStringLiteral("(+0/-0)");
    // The welcome mode shows the points wording even when the game is not for points. The stake
    // appears in this branch only.
    if (ui.mode() == kWelcome || ref.CurrentGame.ForPoints)
        return level + xlate(QStringLiteral("For Points     ")) + stake + QStringLiteral("      ");
    return level + xlate(QStringLiteral("For Fun     "));
}

std::vector<PanelText> PanelTexts(int32_t W, int32_t H) {
    const RefereeState& ref = Referee();
    const bool snooker = IsSnookerGame(ref.CurrentGame.GameType);
    // The middle fifth stays free between the two players' columns: at W = 200 the left one spans
    // 0 to 80 and the right one 120 to 200.
    const int32_t leftEnd = Nearest(0.4 * W);
    const int32_t rightStart = Nearest(0.6 * W);
    std::vector<PanelText> texts;
    auto add = [&](const QString& text, const RECT& rect, int32_t font, int32_t format) {
        texts.push_back({text, rect, font, format});
    };

    // Exactly one heading is added. Pool is tested first, so a free ball flag does not change its
    // heading.
    if (ref.CurrentGame.GameType == kPool) {
        add(xlate(QStringLiteral("Shoot")), Band(0, W, H, 0.55), 2, platform::DT_CENTER);
    } else if (ref.FreeBallFlag) {
        add(xlate(QStringLiteral("Free Ball")), Band(0, W, H, 0.5), 2, platform::DT_CENTER);
    } else {
        add(xlate(QStringLiteral("Next Ball")), Band(0, W, H, 0.5), 2, platform::DT_CENTER);
    }
    add(ref.Players.at(static_cast<size_t>(ref.CurrentPlayer)).Name, Band(0, W, H, 0.05), 4, platform::DT_CENTER);
    // The break and the free ball notice share the place under the current player's name. Snooker
    // fills it even with a break of 0; the other games leave it empty unless a free shot is
    // pending.
    if (snooker) {
        add(QString::number(ref.CurrentBreak), Band(0, W, H, 0.31), 3, platform::DT_CENTER);
    } else if (ref.FreeShotPending) {
        add(xlate(QStringLiteral("free ball")), Band(0, W, H, 0.35), 3, platform::DT_CENTER);
    }
    if (!BothHumanLocal(Referee())) add(GameLine(), Band(0, W, H, 0.83), 1, platform::DT_RIGHT);

    // Both tops are fractions of the panel's height: at H = 200 a snooker name starts at 62 and
    // its score at 100.
    const double nameTop = snooker ? 0.31 : 0.36;
    const double scoreTop = snooker ? 0.5 : 0.51;
    for (int p = 1; p <= 2; ++p) {
        const PlayerRecord& player = ref.Players.at(static_cast<size_t>(p));
        const int32_t left = p == 1 ? 0 : rightStart;
        const int32_t right = p == 1 ? leftEnd : W;
        // Outside snooker the score is shown against the legs, such as 3/5.
        const QString score = snooker ? QString::number(player.Score)
                                      : QString::number(player.Score) + QStringLiteral("/") + QString::number(ref.Legs);
        add(player.Name, Band(left, right, H, nameTop), 2, platform::DT_CENTER);
        add(score, Band(left, right, H, scoreTop), 2, platform::DT_CENTER);
    }
    return texts;
}

// Ball 1 is never tested, so its entry stays 0 and it gets no place in the row.
std::vector<int16_t> BallsOnFlags() {
    const RefereeState& ref = Referee();
    TableState& table = Table();
    // One entry more than there are balls lets a ball's number be its index. The minimum of 1
    // keeps entries 0 and 1 present on an empty table.
    std::vector<int16_t> flags(static_cast<size_t>(std::max<int16_t>(table.NumBalls, 1)) + 1, 0);
    const bool snookerBreak = IsSnookerGame(ref.CurrentGame.GameType) && ref.Breakshot;
    for (int16_t b = 2; b <= table.NumBalls; ++b) {
        int16_t& flag = flags[static_cast<size_t>(b)];
        flag = IsBallOn(Live(), b);
        // With a free ball each ball still on the table counts as on, which overrides a 0 or a
        // dimmed -1 from IsBallOn.
        if (table.Ball(b).OnTable && ref.FreeBallFlag) flag = 1;
        // The break shows a single red.
        if (snookerBreak && flag != 0) break;
    }
    return flags;
}

// Works in two passes: the first thins the flags and counts the pictures, the second places them.
// The count has to be complete before the row's left end is known. The caller's flags are changed,
// so they match the row afterwards.
std::vector<BallIcon> BallRow(float x, float y, float R, std::vector<int16_t>& flags) {
    TableState& table = Table();
    const bool breakshot = Referee().Breakshot;
    const int16_t top = static_cast<int16_t>(flags.size()) - 1;

    // Runs of one colour (the reds) show one ball; spots and stripes of a
    // colour never follow each other, so each keeps its picture.
    int16_t last = 0;
    int count = 0;
    for (int16_t b = 1; b <= top; ++b) {
        int16_t& flag = flags[static_cast<size_t>(b)];
        if (flag == 0) continue;
        // Each flagged ball is compared with the last one kept, starting from entry 0. With balls
        // 2, 3 and 4 of one colour and 5 of another, 2 and 5 are kept and the flags of 3 and 4
        // become 0.
        if (table.Ball(b).Colour != table.Ball(last).Colour) {
            ++count;
            last = b;
        } else if (!breakshot) {
            flag = 0;
        }
    }

    // Pictures stand 2.1 R apart, so the first centre lies half of that to the left for each
    // further picture. Three pictures with R = 10 and x = 100 are centred on 79, 100 and 121.
    x -= 1.05f * R * static_cast<float>(count - 1);
    std::vector<BallIcon> icons;
    for (int16_t b = 1; b <= top; ++b) {
        const int16_t flag = flags[static_cast<size_t>(b)];
        if (flag == 0) continue;
        BallIcon icon;
        icon.ball = b;
        icon.rect.Left = Nearest(x - R);
        // Measured from the rounded left edge, so that the rounding of the position does not add
        // to that of the width: with R = 10.3 each picture is 21 pixels wide.
        icon.rect.Right = Nearest(static_cast<float>(icon.rect.Left) + 2 * R);
        icon.rect.Top = Nearest(y - R / 2);
        icon.rect.Bottom = Nearest(static_cast<float>(icon.rect.Top) + 2 * R);
        icon.colour = flag > 0 ? kWhite : kDimmed;
        icons.push_back(icon);
        x += 2.1f * R;
    }
    return icons;
}

// RefreshPanel is cleared even when the drawing failed, because showsnookerscoresandbreak catches
// its own errors; the panel then waits for the next request.
void ScorePanel::ShowScoresAndBreak() {
    if (RulesUi().Minimised()) return;
    showsnookerscoresandbreak();
    res_.RefreshPanel = false;
}

// The view's ball atlas must already be the current texture, since only the cell coordinates are
// chosen here.
void ScorePanel::DrawBallIcon(float x, float y, std::vector<int16_t>& flags, int16_t viewindex) {
    ClsD3dEngine& engine = ctx_->engine;
    const float R = ctx_->views.view(viewindex).bpr;
    // The drawing records hold atlas cells for views 0 to 10.
    if (viewindex < 0 || viewindex >= AtlasViews) RaiseError(QStringLiteral("Subscript out of range"), 9);
    const std::vector<BallIcon> icons = BallRow(x, y, R, flags);
    const int16_t top = static_cast<int16_t>(flags.size()) - 1;
    // Old marks are cleared before the new row is recorded, so a ball that dropped out of the row
    // does not stay Shown. Only Shown is reset; Rect keeps its last value.
    for (int16_t b = 1; b <= top && b < static_cast<int16_t>(BallButtons.size()); ++b)
        BallButtons[static_cast<size_t>(b)].Shown = false;
    for (const BallIcon& icon : icons) {
        engine.DrawTexturedRect2D(icon.rect, icon.colour,
                                  res_.DrawnBalls.Ball(icon.ball).AtlasUVs[static_cast<size_t>(viewindex)]);
        BallButtonRecord& button = BallButtons.at(static_cast<size_t>(icon.ball));
        button.Shown = true;
        button.Rect = icon.rect;
    }
}

void ScorePanel::showsnookerscoresandbreak() {
    if (!Engine || !ctx_) return;
    // Holds the number of the step being worked on. It is declared outside the try block so that
    // the handler can name the step that failed.
    int line = 0;
    try {
        ClsD3dEngine& engine = ctx_->engine;
        ClsViewSet& views = ctx_->views;
        const RefereeState& ref = Referee();
        for (int16_t i = 1; i <= views.Views(); ++i) {
            line = 10;
            ClsView& v = views.view(i);
            if (v.camera.CameraType != CameraTypeScorePanel) continue;
            // Each panel view draws into its own picture, whoever calls.
            if (v.HasSwapChain()) engine.d3ddevice->SetRenderTarget(v.BackBuffer(), engine.MyZbuffer);
            const RECT box = v.PixelRect();
            // Right and bottom serve as width and height, which takes the view's rectangle to
            // start at 0, 0.
            const int32_t W = box.Right, H = box.Bottom;

            line = 20;
            engine.Device().Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kPanelBlue, 1.0f, 0);
            engine.Lighting(false);
            // Blending lets the alpha in the pictures and colours take effect, such as that of the
            // dimmed balls.
            engine.AlphaBlend(true);
            engine.SetFVF(kTLTexVertexFvf, true);

            line = 30;
            ctx_->pool.SetTexture(QStringLiteral("pics\\panel.jpg"), false);
            engine.DrawTexturedRect2D(RECT{0, 0, W, H}, kWhite, kFullTextureUV);

            line = 40;
            ctx_->pool.SetTexture(BallAtlasName(i), false);
            std::vector<int16_t> flags = BallsOnFlags();
            DrawBallIcon(static_cast<float>(W) * 0.5f, static_cast<float>(H) * 0.7f, flags, i);

            line = 50;
            // Reds are numbered 2 to NumReds + 1, so only a ball above them gets the frame: with
            // 15 reds, from ball 17 on. The rectangle read here is the one DrawBallIcon recorded
            // for this view, grown by 5 pixels on each side.
            if (ref.NominatedBall > ref.NumReds + 1) {
                ctx_->pool.SetTexture(QStringLiteral("pics\\words.png"), false);
                const RECT r = BallButtons.at(static_cast<size_t>(ref.NominatedBall)).Rect;
                engine.DrawTexturedRect2D(
                    RECT{r.Left - kFrameMargin, r.Top - kFrameMargin, r.Right + kFrameMargin, r.Bottom + kFrameMargin},
                    kWhite,
                    {Vec2{kFrameLeft, kFrameTop}, Vec2{kFrameRight, kFrameTop}, Vec2{kFrameLeft, kFrameBottom},
                     Vec2{kFrameRight, kFrameBottom}});
            }

            line = 60;
            for (const PanelText& t : PanelTexts(W, H))
                ctx_->fonts.Drawtext(t.rect, 0, t.font, t.text, kTextColour, t.format, true);
        }
        line = 70;
        // Runs once after the loop, however many panel views there are, even if there is none.
        if (sendscores) sendscores();
        engine.SetFVF(kDefaultFvf, false);
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in showsnookerscoresandbreak at ") + QString::number(line),
                    false);
    }
}
