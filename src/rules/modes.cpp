/*
 * Switches the interaction mode and carries out what an entry asks of the cue, the guides, the
 * pointer and the help line. Setmode refuses during an unpaused running shot; otherwise it records
 * the mode on the stack, applies the effects some modes have and shows the line HelpLineFor picks.
 * PopMode moves the stack pointer and hands that slot's mode back to Setmode, so going back has
 * the same effects as entering. State and window are reached through two pointers that fall back
 * to built-in objects. Until SetupHelpText has filled the table, the help lines are empty.
 */
#include "rules/modes.h"

#include <cmath>

#include "foundation/clock.h"
#include "foundation/translation.h"
#include "physics/cue_pose.h"
#include "physics/shot_record.h"
#include "physics/ball_queries.h"
#include "physics/guide_state.h"
#include "physics/physics_params.h"
#include "physics/physics_world.h"
#include "platform/system/clock.h"
#include "platform/system/program_error.h"
#include "rules/referee_state.h"
#include "rules/shot_control_state.h"

namespace {

ModeState g_builtInModes;
ModeState* g_modes = &g_builtInModes;
// Stands in while no window is installed: does nothing, answers nothing.
class ModeWindowStandIn final : public ModeWindow {
public:
    bool EngineExists() const override { return false; }
    void ShowHelp(const QString& /*text*/, const QString& /*cssClass*/) override {}
    bool PausedGame() const override { return false; }
    void SetRedrawPaused(bool /*v*/) override {}
    void SetWheelOffset(float /*v*/) override {}
    void SetZchunk(float /*v*/) override {}
    float GridMinor() const override { return 0; }
    void SetPickingCueBallAt(float /*seconds*/) override {}
    void SetMousePointer(int16_t /*shape*/) override {}
    void UseImage1Icon() override {}
    RECT WindowRect() const override { return {}; }
    void ClipCursor(const RECT* /*rect*/) override {}
    // False makes ClipCursorOn stop before it computes a square, so ClipRect keeps its last value.
    bool CurrentViewRect(RECT& /*rect*/) const override { return false; }
    void ShowCurrentViewBorder() override {}
};

ModeWindowStandIn g_noWindow;
ModeWindow* g_window = &g_noWindow;

// One row of the help tables. SetupHelpText uses mode directly as an index into HelpTexts without
// checking it, so it must stay within 0..kTopHelpText. The order of the rows has no effect, but a
// mode listed twice would keep the later text.
struct ModeText {
    int mode;
    const char16_t* text;
};

// The help lines of play, translated when SetupHelpText runs.
const ModeText kPlayTexts[] = {
    {1, u"Click on the cue ball (usually the white!)"},
    {2, u"Swing the cue with the mouse, move towards/away to set power. Hold down Left button to set spin, left click to shoot, right click to Cancel"},
    {3, u"Place the white in the 'D' - Click the left mouse button.]Right click to reposition the white"},
    {4, u"Position the chalk spot where you would like to hit the ball, right click to return to another ball."},
    {20, u"Move the window with the mouse"},
    {21, u"Stretch the view to the required size"},
    {22, u"Running Shot"},
    {33, u"The computer is thinking"},
    {110, u"Your opponent is playing"},
    {111, u"To set Spin ('English') Move the mouse (whilst holding down the left mouse button) - click to shoot"},
    {115, u"Drag the ball to the desired location, Release the left mouse button."},
    {116, u"The number of points you would gain (if you won)/lose(if you lost) are shown in the score panel]You can change the difficulty and who breaks in the menus"},
    {117, u"Place the mouse cursor over a ball in either view and hold down the Left mouse button. Press M to stop moving balls"},
};
// The help lines of diagnostics and of the table editor, always in English.
const ModeText kEditorTexts[] = {
    {18, u"Probing zones"},
    {34, u"Orienting Texture"},
    {7, u"Pick or add a vertex to start the strip"},
    {8, u"Zig Zag - starting out to the LEFT (as you look along the strip)"},
    {9, u"Picking/Selecting.. you may highlight and drag objects by moving the mouse, Select multiple objects using shift."},
    {10, u"Moving, move objects around the grid holding the mouse button - use the mousewheel to move them away fom the grid."},
    {13, u"Pick, or add the pockets centre vertex"},
    {14, u"Pick or add a vertex to Set the radius and orientation of the pocket - this will define the aim point for the computer opponent and should be the 'front' of the pocket"},
    {15, u"Pick or create a vertex to start the strip"},
    {16, u"Add new or pick existing vertices to add to the fan. Proceed in a clockwise direction)"},
    {23, u"Pick or add the first vertex on the path"},
    {24, u"Pick or add vertices on the path"},
    {26, u"Select the Multipoint path the reprsents the profile of the surface"},
    {25, u"Select the 2 point path that represents the axis of revolution"},
    {31, u"Pick the point or vertex at the FOOT of the table"},
    {32, u"Pick the point or vertex at the HEAD of the table"},
    {39, u"Pick a vertex to become the new origin (the centre of the construction grid)"},
    {40, u"Pick a vertex which will lie on the Y axis"},
    {41, u"Pick a another vertex which will lie on plane of the grid (the point representing the X axis - if you like)"},
    {42, u"Pick the path that represents the cross section of the object you are creating - think of it as the shape of the 'nozzle' you'll be squeezing this object out of"},
    {43, u"Pick the point that represents the 'centre' of the profile"},
    {45, u"Indicate, Relative to centre of the profile what is 'up' (ie. is the TOP of the extrusion 'nozzle')"},
    {46, u"Pick path along which you will move the profile"},
    {48, u"Choose the centre of the construction"},
    {49, u"Repeat from "},
    {50, u"Repeat to "},
    {55, u"Indicate a refernece point"},
    {56, u"Where do you want the reference point to end up"},
    {57, u"Indicate where to create a new vertex"},
    {65, u"Move which vertex"},
    {66, u"to where"},
    {67, u"Align which secondary vertex"},
    {68, u"With which vertex"},
    {69, u"Align which third vertex"},
    {70, u"With which vertex"},
    {72, u"Click on the triangle you want to align the grid with"},
    {73, u"Select an origin vert"},
    {74, u"Select an UP vert"},
    {75, u"Select a POP"},
    {80, u"Pick a point in space to hang the light"},
    {81, u"Pick a point to shine the light at"},
    {84, u"Choose a point on the axis (which will remain statonary)"},
    {85, u"Choose a point on the axis (which will remain statonary)"},
    {90, u"Choose a triangle to project onto"},
    {91, u"Choose a point to grab the texture by"},
    {92, u"Move the grabbed point to int position"},
    {93, u"Choose a point to rotate/scale the texture by"},
    {94, u"Move the point into position"},
    {95, u"Stretch the texture out of aspect (if required)"},
    {100, u"Pick or add the bud origin"},
    {101, u"Pick or add the bud sprouting direction"},
    {102, u"Pick or add the bud up"},
    {119, u"Pick the centre bottom of the pocket"},
    {120, u"Pick the aim point on the rim of the pocket"},
};


// Does not return, so callers may use the checked index directly after the test.
[[noreturn]] void SubscriptError() { RaiseError(QStringLiteral("Subscript out of range"), 9); }

// Returns a reference into the installed state, valid only as long as that state lives and its
// texts are not refilled.
const QString& HelpText(int32_t m) {
    if (m < 0 || m > ModeState::kTopHelpText) SubscriptError();
    return Modes().HelpTexts[static_cast<size_t>(m)];
}

// The line entering mode m shows; empty for none.
QString HelpLineFor(int32_t m) {
    ModeState& s = Modes();
    const QString& text = HelpText(m);
    if (text.contains(QLatin1Char('^'))) {
        // Alternatives: part 0, before the first "^", is never shown.
        const QStringList parts = text.split(QLatin1Char('^'));
        // The split leaves k + 1 parts, of which 1..k can be shown. "^a^b" gives "", "a", "b", so
        // k is 2 and the cycle alternates between parts 1 and 2.
        const int32_t k = static_cast<int32_t>(parts.size()) - 1;
        const QString& shown = parts.at((s.HelpCycle % k) + 1);
        // The counter is shared, so showing an alternative for one mode also shifts which one
        // another mode shows next.
        ++s.HelpCycle;
        return shown;
    }
    // The table's text for this mode speaks of the 'D', so 9 Ball and Pool replace it here; other
    // game types fall through to the table. These two lines are translated at each entry, not when
    // SetupHelpText runs.
    if (m == kBallInHand) {
        const int32_t type = Referee().CurrentGame.GameType;
        if (type == kNineBall) return xlate(QStringLiteral("Position the white anywhere"), false);
        if (type == kPool) return xlate(QStringLiteral("Position the white behind the line"), false);
    }
    return text;
}

// A pixel coordinate as a whole number, halves to the even one.
int32_t WholePixel(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

}  // namespace

ModeState& Modes() { return *g_modes; }
void InstallModes(ModeState* state) { g_modes = state ? state : &g_builtInModes; }

ModeWindow& ModeHost() { return *g_window; }
void InstallModeWindow(ModeWindow* window) { g_window = window ? window : &g_noWindow; }

// The order matters when something fails: the mode is set first, then the stack pointer, then the
// slot, then the effects. An error raised on the way leaves the earlier steps in force. A mode
// without a case in the switch is still recorded and still shows its help line.
void Setmode(int32_t m, int16_t NewPointer, bool /*SaveUndo*/) {
    ModeWindow& w = ModeHost();
    ModeState& s = Modes();
    // Stands before the refusal below, so a refused call clears it too.
    ShotControl().CueSideClear = false;
    // A running shot cannot be interrupted by a mode change.
    if (s.mode == kRunningShot && !w.PausedGame() && BallsMoving(Table())) return;
    w.SetRedrawPaused(false);
    s.mode = m;
    if (m == kBallInHand) {
        // Placing the white starts with no contact between cue and ball and with no wheel movement
        // left over from earlier dragging.
        Shot().CueMeetsBall = false;
        w.SetWheelOffset(0);
    }

    if (NewPointer != 0) {
        // Slots above the new pointer are not cleared; they are simply overwritten by later
        // pushes. With the pointer at 7, a call with NewPointer 1 makes slot 1 current, and the
        // next push writes slot 2.
        s.ModeStackPointer = NewPointer;
    } else {
        // Checked before the increment, which would otherwise wrap to a negative slot.
        if (s.ModeStackPointer == INT16_MAX) RaiseError(QStringLiteral("Overflow"), 6);
        ++s.ModeStackPointer;
    }
    // The pointer has already moved here. A push from slot 120 therefore leaves it at 121 and
    // raises the error without writing to the array.
    if (s.ModeStackPointer < 0 || s.ModeStackPointer > ModeState::kTopSlot) SubscriptError();
    s.ModeStack[static_cast<size_t>(s.ModeStackPointer)] = m;

    switch (m) {
        case 1:
            w.SetMousePointer(kArrowPointer);
            // Releases the confinement that modes 2 and 4 set up through ClipCursorOn; without
            // this the cursor would stay locked to the small square while a ball is to be picked.
            w.ClipCursor(nullptr);
            Shot().CueMeetsBall = false;
            Cue().CueVisible = false;
            // Both guides go: the one of the selected cue ball and the one of the ball it would
            // hit. Modes 2 and 4 bring back only the first.
            SetGuideVisible(Physics().SelectedCueBall, false);
            SetGuideVisible(GuideSet().GuideHitBall, false);
            w.SetPickingCueBallAt(SecondsSinceMidnight());
            break;
        case 2:
        case 4:
            Cue().CueVisible = true;
            SetGuideVisible(Physics().SelectedCueBall, true);
            // Full strength at once, whatever fade the cue was left with.
            Cue().CueFade = 1.0f;
            w.SetMousePointer(kCustomPointer);
            w.SetZchunk(120);
            // Needs the window's current view; without one only the icon is set and the cursor
            // stays free.
            ClipCursorOn();
            break;
        case 9:
            // One wheel notch then moves a dragged object by one minor grid step, instead of the
            // 120 used while aiming.
            w.SetZchunk(w.GridMinor());
            // Entering the picking mode starts with nothing held, even if the last drag was not
            // finished.
            s.GrabbedBy = 0;
            break;
        case 20:
        case 21:
            w.ShowCurrentViewBorder();
            break;
        default:
            // The others leave the pointer and the confinement as they were.
            break;
    }

    // Before the first frame has made the engine no line is shown; that
    // frame re-enters the current mode.
    if (!w.EngineExists()) return;
    // Comes last because showing a line lets pending events run; by then the mode, its stack slot
    // and its effects are complete. A mode above kTopHelpText raises its error here, when
    // everything else is done.
    w.ShowHelp(HelpLineFor(m), QStringLiteral("help"));
}

// From slot 5, n = 2 re-enters the mode in slot 3; n = 0 re-enters the current one, and a negative
// n goes up.
void PopMode(int16_t n) {
    ModeState& s = Modes();
    // Computed in 32 bits so that a large n cannot wrap before the range tests.
    int32_t pointer = static_cast<int32_t>(s.ModeStackPointer) - n;
    // Also keeps the value passed to Setmode away from 0, which would mean a push instead of a
    // return to this slot.
    if (pointer < 1) pointer = 1;
    if (pointer > INT16_MAX) RaiseError(QStringLiteral("Overflow"), 6);
    s.ModeStackPointer = static_cast<int16_t>(pointer);
    if (pointer > ModeState::kTopSlot) SubscriptError();
    Setmode(s.ModeStack[static_cast<size_t>(pointer)], s.ModeStackPointer, true);
}

void ClipCursorOn() {
    ModeWindow& w = ModeHost();
    // Done before the view is looked up, so the icon is set even when there is no view to confine
    // the cursor to.
    w.UseImage1Icon();
    const RECT window = w.WindowRect();
    RECT view;
    if (!w.CurrentViewRect(view)) return;
    // The view's rectangle is relative to the window, so the window's corner is added to get
    // screen pixels. A window at 100 with a view from 0 to 800 has its centre at 500 and a square
    // from 490 to 510. Dividing by 2.0 keeps the half pixel of an odd width until WholePixel
    // rounds.
    const double cx = window.Left + (view.Left + view.Right) / 2.0;
    const double cy = window.Top + (view.Top + view.Bottom) / 2.0;
    // Written into the shared state, so the square in force can be read after this call.
    RECT& clip = Modes().ClipRect;
    clip.Left = WholePixel(cx - 10);
    clip.Top = WholePixel(cy - 10);
    clip.Right = WholePixel(cx + 10);
    clip.Bottom = WholePixel(cy + 10);
    w.ClipCursor(&clip);
}

void SetupHelpText() {
    ModeState& s = Modes();
    // Modes that neither table lists end up with an empty line, also when the texts are filled a
    // second time. After a change of language this must run again, since the translated strings
    // are stored.
    for (QString& text : s.HelpTexts) text.clear();
    for (const ModeText& t : kPlayTexts)
        s.HelpTexts[static_cast<size_t>(t.mode)] = xlate(QString::fromUtf16(t.text), false);
    for (const ModeText& t : kEditorTexts) s.HelpTexts[static_cast<size_t>(t.mode)] = QString::fromUtf16(t.text);
}

QString ModeStackText() {
    const ModeState& s = Modes();
    QString text;
    // Starts at slot 1, so a pointer of 0 gives an empty text. Modes 1 and 2 in the first two
    // slots give "1", return, "2", return.
    for (int i = 1; i <= s.ModeStackPointer; ++i) {
        if (i > ModeState::kTopSlot) SubscriptError();
        text += QString::number(s.ModeStack[static_cast<size_t>(i)]) + QChar(13);
    }
    return text;
}
