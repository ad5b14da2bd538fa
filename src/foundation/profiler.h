#pragma once
// The built-in profiler: for each of 351 numbered sections, how often and for
// how many counter ticks the code between ProfileStart(id) and the matching
// ProfileStop(id) ran. The numbers stay in memory; nothing shows them.
// Timing is off unless switched on (SetProfiling, or a build configured with
// -DFELTMARK_PROFILING=ON, which switches it on in InitProfiler): while it is
// off a section only counts its calls and the clock is never read.
#include <QString>
#include <cstdint>

constexpr int16_t kProfileSectionCount = 351;  // ids 0 to 350

// One section's record; all zero at start.
struct ProfileSection {
    int64_t start = 0;     // counter reading of the open run; 0 when not running
    int64_t total = 0;     // counter ticks of all completed runs
    int32_t calls = 0;     // completed runs
    float minimum = 0;     // shortest completed run in ticks; 0 until the first
    float maximum = 0;     // longest completed run in ticks
    int32_t overlaps = 0;  // starts while the section was already running
};

// The named sections and the procedures that open them. Ids 0 and 59 to 350
// are free; Present, Connect and ExtendTrueGuidesCycle are named but unused.
namespace ProfileId {
constexpr int16_t Cycle = 1;
constexpr int16_t Flip = 2;
constexpr int16_t CheckAgainstTriangles = 3;
constexpr int16_t CheckAgainstEdges = 4;
constexpr int16_t ImposterBalls = 5;
constexpr int16_t MakeImposters = 6;
constexpr int16_t ImposterFlatObject = 7;
constexpr int16_t ImposterSolidObject = 8;
constexpr int16_t SetMyMaterial = 9;
constexpr int16_t SetTexture = 10;
constexpr int16_t DrawBallImposters = 11;
constexpr int16_t DrawFlatImposters = 12;
constexpr int16_t FindingDistances = 13;
constexpr int16_t DrawingNext = 14;
constexpr int16_t SphereProbe = 15;
constexpr int16_t Redraw = 16;
constexpr int16_t DrawViews = 17;
constexpr int16_t RenderView = 18;
constexpr int16_t MoveBalls = 19;
constexpr int16_t MakeResources = 20;
constexpr int16_t Present = 21;
constexpr int16_t ZoneCheck = 22;
constexpr int16_t ProcessContacts = 23;
constexpr int16_t CheckCue = 24;
constexpr int16_t CheckBalls = 25;
constexpr int16_t PlayPooledSound = 26;
constexpr int16_t React = 27;
constexpr int16_t FindObjectExtents = 28;
constexpr int16_t DrawSolidImposters = 29;
constexpr int16_t CurrentView = 30;
constexpr int16_t ViewToScreen = 31;
constexpr int16_t Connect = 32;
constexpr int16_t CheckTable = 33;
constexpr int16_t Rolling = 34;
constexpr int16_t DecayVelocity = 35;
constexpr int16_t CheckPockets = 36;
constexpr int16_t CreateTexture = 37;
constexpr int16_t ConvertToMesh3 = 38;
constexpr int16_t AddSkin = 39;
constexpr int16_t LoadLayout = 40;
constexpr int16_t UpdateSkins = 41;
constexpr int16_t MakeBall = 42;
constexpr int16_t PoolStockTextures = 43;
constexpr int16_t MR1 = 44;
constexpr int16_t MR2 = 45;
constexpr int16_t MR3 = 46;
constexpr int16_t HitEdge = 47;
constexpr int16_t EarliestPocket = 48;
constexpr int16_t Friction = 49;
constexpr int16_t Optimise = 50;
constexpr int16_t StartTrueGuides = 51;
constexpr int16_t ExtendTrueGuides = 52;
constexpr int16_t ExtendTrueGuidesCycle = 53;
constexpr int16_t FindMeeting3D = 54;
constexpr int16_t PutBalls = 55;
constexpr int16_t GetBalls = 56;
constexpr int16_t Gravity = 57;
constexpr int16_t CheckDropped = 58;
}  // namespace ProfileId

// Once, from the main window's construction: reads the counter frequency,
// names the sections and, in a build with FELTMARK_PROFILING, switches timing
// on.
void InitProfiler();

// The profiler's state is read at every section's start and end, so it is
// kept where one instruction reaches it: in the program itself (hidden, as
// no shared library shares it) and, for the thread's quiet flag, at a fixed
// place in the thread's storage, constant-initialised so that no use first
// checks for an initialisation routine.
namespace profiler_detail {
extern bool timing __attribute__((visibility("hidden")));
extern ProfileSection sections[kProfileSectionCount] __attribute__((visibility("hidden")));
extern thread_local constinit bool quiet __attribute__((tls_model("initial-exec")));
}  // namespace profiler_detail

// While one lives, the sections this thread opens count and time nothing:
// trials played side by side on several threads would otherwise share the
// records unguarded.
class QuietProfile {
public:
    QuietProfile() : was_(profiler_detail::quiet) { profiler_detail::quiet = true; }
    ~QuietProfile() { profiler_detail::quiet = was_; }
    QuietProfile(const QuietProfile&) = delete;
    QuietProfile& operator=(const QuietProfile&) = delete;

private:
    bool was_;
};

// Whether sections are timed (off at start).
inline bool Profiling() { return profiler_detail::timing && !profiler_detail::quiet; }
// Counts a completed run of section id without timing it (ids outside the
// table raise "Subscript out of range").
void CountProfileCallChecked(int16_t id);
inline void CountProfileCall(int16_t id) {
    if (id < 0 || id >= kProfileSectionCount) CountProfileCallChecked(id);
    if (profiler_detail::quiet) return;
    profiler_detail::sections[id].calls += 1;
}
// Switches timing on or off; sections left open are forgotten.
void SetProfiling(bool on);

// Opens section id (0 to 350; any other id throws "Subscript out of range").
// A section that is still running is completed first and counted as an
// overlap. Nothing while timing is off.
void ProfileStart(int16_t id);

// Closes section id and adds the run to its record. A section that is not
// running is reported ("Profile not marked " & id) and left unchanged. While
// timing is off only the calls are counted.
void ProfileStop(int16_t id);

// The report command (key F3): collects nothing and shows nothing.
void ProfileReport();

// Opens section id for the lifetime of the object and closes it however
// the scope is left.
// While timing is off it only counts the call, inline (always: the
// simulation opens sections by the million, and a call costs more than the
// count).
class ProfileScope {
public:
    [[gnu::always_inline]] explicit ProfileScope(int16_t id) : id_(id), timed_(Profiling()) {
        if (timed_) ProfileStart(id_);
    }
    [[gnu::always_inline]] ~ProfileScope() {
        if (timed_) {
            ProfileStop(id_);
        } else {
            CountProfileCall(id_);
        }
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    int16_t id_;
    bool timed_;
};

// Section id's record and name (empty for unnamed ids); id 0 to 350.
const ProfileSection& ProfileRecord(int16_t id);
const QString& ProfileName(int16_t id);
// Counter ticks per second, as read by InitProfiler (0 before).
int64_t ProfileFrequency();

// Clears every record, for tests.
void ResetProfilerForTests();
