/*
 * Works out which flat pictures and numbers belong over a 3D view and where, then draws them in
 * screen pixels. Deciding is kept apart from drawing: the choosing functions return plain values,
 * and the Draw functions bind textures and pass those values on. The words are chosen from the
 * arguments alone, while the digits and the stroke-power picture also read the shared table, cue
 * and physics state. Both project world points through the view's camera, so the camera must
 * already be placed for the frame.
 */
#include "render/view_overlays.h"
#include "foundation/interaction_modes.h"

#include <QWidget>
#include <cmath>

#include "render/ball_atlas.h"
#include "engine/camera_type.h"
#include "engine/cls_d3d_engine.h"
#include "engine/cls_view.h"
#include "engine/engine_fonts.h"
#include "engine/screen_overlays.h"
#include "engine/texture_pool.h"
#include "engine/vertex_records.h"
#include "foundation/vector_math.h"
#include "physics/cue_pose.h"
#include "physics/guide_state.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/render_states.h"
#include "rules/players.h"
#include "rules/referee_state.h"

namespace {

const QString kWords = QStringLiteral("pics\\words.png");

constexpr WordPicture kPaused{0.05f, 0.2f, 137, 157, 59, 24};
constexpr WordPicture kCueSide{0.05f, 0.05f, 86, 147, 45, 33};
constexpr WordPicture kReplayPaused{0.05f, 0.15f, 136, 112, 60, 3};
// The centred pictures sit at stepped heights, so those due together get different rows. Won and
// lost can share 0.6 because WordPictures adds at most one of them.
constexpr WordPicture kFoul{-1, 0.2f, 32, 12, 129, 57};
constexpr WordPicture kMiscue{-1, 0.3f, 163, 230, 79, 18};
constexpr WordPicture kGameOver{-1, 0.4f, 12, 73, 181, 37};
constexpr WordPicture kWon{-1, 0.6f, 18, 186, 134, 32};
// The lost picture is cut two rows taller off line than on line.
constexpr WordPicture kLostOnLine{-1, 0.6f, 19, 220, 137, 29};
constexpr WordPicture kLostOffLine{-1, 0.6f, 19, 220, 137, 31};
constexpr WordPicture kNextLeg{-1, 0.7f, 155, 193, 99, 28};

// A view below this height shows the small percentage picture.
constexpr int32_t kSmallView = 350;
// The picture is shown only for anchors projected inside this range.
constexpr float kPlaceLow = -100;
constexpr float kPlaceHigh = 2048;

constexpr int32_t kOpaqueBlack = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kOverlayOpaqueWhite = static_cast<int32_t>(0xFFFFFFFFu);

int32_t Nearest(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Gives null for a negative number or one past the end of the list. 0 is accepted and yields
// element 0, so a caller for whom 0 means nobody has to test that itself.
const PlayerRecord* PlayerOrNone(const RefereeState& ref, int n) {
    return n >= 0 && static_cast<size_t>(n) < ref.Players.size() ? &ref.Players[static_cast<size_t>(n)] : nullptr;
}

// A game against a person at another machine. Its result stays that game's
// after the opponent has left (the opponent's relay index goes then): the
// local player is one side and the opponent's id names a person.
bool AgainstAPersonElsewhere(const RefereeState& ref) {
    const ChallengeInfo& game = ref.CurrentGame;
    if (game.OpponentIndex > 0) return true;
    const PlayerRecord* p1 = PlayerOrNone(ref, 1);
    const PlayerRecord* p2 = PlayerOrNone(ref, 2);
    return ref.IAmPlayer != 0 && game.OpponentID != 0 && !IsAI(game.OpponentID) && p1 && p2 && !p1->IsComputer &&
           !p2->IsComputer;
}

}  // namespace

// The first five pictures are independent of each other and can appear together. The result
// pictures follow only once the game is over, and their order in the list is the order in which
// they are drawn.
std::vector<WordPicture> WordPictures(const OverlayState& state, const RefereeState& ref) {
    std::vector<WordPicture> words;
    if (state.PausedGame) words.push_back(kPaused);
    if (state.CueSideClear && state.mode != kComputerThinking) words.push_back(kCueSide);
    if (state.ActionReplay && state.PausedGame && !state.ReplayWindowVisible) words.push_back(kReplayPaused);
    if (state.mode != kComputerThinking && ref.ShotFouled) words.push_back(kFoul);
    if (state.mode != kComputerThinking && ref.MiscueCalled) words.push_back(kMiscue);
    if (!ref.gameover) return words;

    const PlayerRecord* winner = PlayerOrNone(ref, ref.Winner);
    const float W = winner ? winner->Score : 0;
    // The cast keeps the half leg. With 5 legs half is 2.5, so a winner's score of 3 shows game
    // over and 2 shows next leg; with 4 legs a score of 2 equals half and shows neither. Snooker
    // games skip both score tests.
    const float half = static_cast<float>(ref.Legs) / 2;
    const bool snooker = IsSnookerGame(ref.CurrentGame.GameType);
    if ((snooker || W > half) && !state.ReplayWindowVisible) words.push_back(kGameOver);
    if (ref.SpectateGameID != 0) {
        // A watcher neither won nor lost.
    } else if (AgainstAPersonElsewhere(ref)) {
        if (ref.Winner != 0) words.push_back(ref.IAmPlayer == ref.Winner ? kWon : kLostOnLine);
    } else {
        const PlayerRecord* p1 = PlayerOrNone(ref, 1);
        const PlayerRecord* p2 = PlayerOrNone(ref, 2);
        // A missing record counts as not a computer, so a result is withheld only when both sides
        // are known to be computers.
        const bool bothComputers = p1 && p2 && p1->IsComputer && p2->IsComputer;
        if (!bothComputers) {
            if ((winner && winner->IsComputer) || (ref.Winner != 0 && ref.ComputerWon)) {
                words.push_back(kLostOffLine);
            } else if (ref.Winner != 0) {
                // Between two people at this machine the won picture appears whichever of them
                // won.
                words.push_back(kWon);
            }
        }
    }
    if (!snooker && W < half) words.push_back(kNextLeg);
    return words;
}

std::vector<ValueDigit> ColourBlindDigits(ClsView& v) {
    const ClsCamera& cam = v.camera;
    const bool overhead = cam.CameraType == CameraTypeOverhead;
    const Vec3 eye = cam.GetPosition();
    const Vec3 ahead = cam.invector();
    const Vec3 up = cam.upvector();
    const float r = Physics().BallRadius;
    TableState& table = Table();
    std::vector<ValueDigit> digits;
    for (int16_t b = 1; b <= table.NumBalls; ++b) {
        const BallRecord& ball = table.Ball(b);
        // Leaves out balls worth one point or less and those no longer on the table.
        if (ball.Value <= 1 || !ball.OnTable) continue;
        // A ball level with the eye or behind it has no meaningful place on the screen, though
        // projecting it could still give one.
        if (!overhead && Vec3Dot(ahead, Vec3Sub(ball.Position, eye)) <= 0) continue;
        // Uses the camera's up vector, not the world's, so the point is the ball's upper edge as
        // seen on the screen even when the camera looks down.
        Vec3 top = Vec3Add(ball.Position, Vec3Scale(up, r));
        // From overhead the point is also brought one radius towards the camera, against the
        // viewing direction.
        if (overhead) top = Vec3Sub(top, Vec3Scale(ahead, r));
        const Vec3 s = v.Toscreen(top);
        // Centres the 20-pixel square across the point and lets it reach 3 pixels below. A point
        // at (300.4, 200.2) gives (290, 183), so the square spans 290 to 310 and 183 to 203.
        digits.push_back({Nearest(s.x - 10), Nearest(s.y - 17), ball.Value});
    }
    return digits;
}

bool PercentagePlace(ClsView& v, Vec2& at, QString& pictureName, int16_t& size) {
    const CuePose& cue = Cue();
    const Vec3 d = Vec3Normalize(Vec3Sub(cue.Tip, cue.Butt));
    // Side and up are perpendicular to the cue and to each other. A level cue along (0, 1, 0)
    // gives side (1, 0, 0) and up (0, 0, 1).
    const Vec3 side = Vec3Normalize(Vec3Cross(d, Vec3{0, 0, 1}));
    const Vec3 up = Vec3Normalize(Vec3Cross(side, d));
    Vec3 anchor;
    if (v.camera.CameraType == CameraTypeCue) {
        // The negative factor goes past the tip, away from the butt, by a twentieth of the cue's
        // length: 0.075 for a cue 1.5 long.
        anchor = Vec3Add(cue.Tip, Vec3Scale(Vec3Sub(cue.Butt, cue.Tip), -0.05f));
        anchor = Vec3Add(anchor, Vec3Add(Vec3Scale(side, 0.1f), Vec3Scale(up, 0.07f)));
    } else {
        anchor = Vec3Sub(cue.Tip, Vec3Scale(side, 0.3f));
    }
    const Vec3 s = v.Toscreen(anchor);
    // Written as the negation of being inside, so a coordinate that is not a number fails the
    // comparisons and is refused too. The output arguments are left untouched in that case.
    if (!(s.x > kPlaceLow && s.x < kPlaceHigh && s.y > kPlaceLow && s.y < kPlaceHigh)) return false;
    at = Vec2{s.x, s.y};
    if (v.PixelRect().Bottom < kSmallView) {
        pictureName = QStringLiteral("!percs");
        size = 64;
    } else {
        pictureName = QStringLiteral("!perc");
        size = 96;
    }
    return true;
}

void DrawWordsAndNumbers(OverlayParts& parts, ClsView& v, int16_t viewindex, const OverlayState& state) {
    ClsD3dEngine& engine = parts.engine;
    engine.SetFVF(kTLTexVertexFvf, false);
    engine.SetMaterial(parts.white);
    if (state.ColourBlind) {
        // The digit cells lie on the view's ball atlas. Their quads carry
        // alpha 0, so the label's own alpha must decide what shows: once the
        // guides have set the stage to modulate, the numbers would vanish.
        parts.pool.SetTexture(BallAtlasName(viewindex), false);
        engine.SetAlphaArg(D3DTA_TEXTURE, false);
        platform::Direct3DDevice& device = engine.Device();
        // The stage's alpha operation is remembered here and put back after the digits, so the
        // words and later passes get the one they had.
        const int32_t alphaOp = device.GetTextureStageState(0, D3DTSS_ALPHAOP);
        device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        for (const ValueDigit& d : ColourBlindDigits(v)) {
            const std::vector<Vec2> uv = v.GetAtlasUVs(d.value);
            ShowDigit(engine, d.x, d.y, 20, 20, {uv.at(0), uv.at(1), uv.at(2), uv.at(3)});
        }
        device.SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp);
    }
    // Bound after the digits because those use the ball atlas; drawn the other way round, the
    // words would be cut from the wrong picture.
    parts.pool.SetTexture(kWords, true);
    for (const WordPicture& w : WordPictures(state, Referee()))
        ShowWord(engine, v, w.xf, w.yf, w.sx, w.sy, w.sw, w.sh);
}

void DrawPercentage(OverlayParts& parts, ClsView& v) {
    const int16_t struck = Physics().SelectedCueBall;
    if (!Guide(struck).Visible) return;
    Vec2 at;
    QString name;
    int16_t size = 0;
    // The place, name and size are filled in only when PercentagePlace returns true.
    if (PercentagePlace(v, at, name, size)) ShowPerc2(parts.engine, parts.pool, at, name, size);
}

void DrawCommentary(OverlayParts& parts, const OverlayState& state) {
    if (!state.ComputerThinking) return;
    parts.fonts.Drawtext(RECT{10, 10, 500, 200}, 0, 1, state.Commentary, kOpaqueBlack, 0, false);
    // Drawn second so that the white lies over its black shadow. Both rectangles are 490 wide,
    // which gives the two copies the same room across.
    parts.fonts.Drawtext(RECT{11, 11, 501, 200}, 0, 1, state.Commentary, kOverlayOpaqueWhite, 0, false);
}
