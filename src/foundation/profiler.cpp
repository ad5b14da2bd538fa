/*
 * Keeps one record per section id in a fixed table and fills it from paired start and stop calls.
 * A start stores the clock's counter in the record; the matching stop adds the difference to the
 * total, updates minimum and maximum and clears the start again. With timing off, a stop only adds
 * to the call count. The records carry no lock, so a thread's quiet flag is what keeps that thread
 * from touching them.
 */
#include "foundation/profiler.h"

#include "foundation/log.h"
#include "platform/system/clock.h"
#include "platform/system/program_error.h"

namespace {

QString g_names[kProfileSectionCount];
int64_t g_frequency = 0;
ProfileSection* const g_sections = profiler_detail::sections;

void CheckId(int16_t id) {
    if (id < 0 || id >= kProfileSectionCount) RaiseError(QStringLiteral("Subscript out of range"), 9);
}

}  // namespace

namespace profiler_detail {
bool timing = false;
ProfileSection sections[kProfileSectionCount];
thread_local constinit bool quiet = false;
}  // namespace profiler_detail

// CountProfileCall comes here only with an id outside the table, so the check raises before the
// inline code can index past the records.
void CountProfileCallChecked(int16_t id) { CheckId(id); }

void InitProfiler() {
    g_frequency = platform::TheClock().CounterFrequency();
    static const char* const names[] = {
        "Cycle",
        "Flip",
        "Checkagainsttriangles",
        "CheckAgainstEdges",
        "ImposterBalls",
        "MakeImposters",
        "ImposterFlatObject",
        "ImposterSolidObject",
        "SetMyMaterial",
        "SetTexture",
        "DrawBallimposters",
        "DrawFlatImposters",
        "  finding distances",
        "  drawing next",
        "SphereProbe",
        "Redraw",
        "drawviews ",
        "renderview ",
        "moveballs",
        "Makeresources",
        "Present",
        "Zone.Check",
        "Processcontacts",
        "CheckCue",
        "CheckBalls",
        "PlayPooledSound",
        "React",
        "FindObjectExtents",
        "DrawSolidImposters",
        "Currentview",
        "view.toscreen",
        "Connect",
        "Checktable",
        "Rolling",
        "DecayVelocity",
        "CheckPockets",
        "CreateTexture",
        "ConvectToMesh3",
        "AddSkin",
        "LoadLayout",
        "UpdateSkins",
        "MakeBall",
        "PoolStockTextures",
        "MR1",
        "MR2",
        "MR3",
        "HitEdge",
        "EarliestPocket",
        "Friction",
        "opmtimise",
        "StartTrueGuides",
        "Extendtrueguides",
        "ExtendtrueguidesCycle",
        "FindMeeting3D",
        "PutBalls",
        "Getballs",
        "Gravity",
        "CheckDropped",
    };
    // Entry i names id i + 1: "Cycle" at index 0 is id 1 and "CheckDropped" at index 57 is id 58.
    // The assertion catches a missing or extra entry, but not two that are swapped.
    static_assert(sizeof(names) / sizeof(names[0]) == ProfileId::CheckDropped);
    for (int i = 0; i < ProfileId::CheckDropped; ++i) g_names[i + 1] = QString::fromLatin1(names[i]);
#ifdef FELTMARK_PROFILING
    SetProfiling(true);
#endif
}

void SetProfiling(bool on) {
    profiler_detail::timing = on;
    // A start kept across the switch would later be measured as one very long run. Totals and call
    // counts stay.
    for (int i = 0; i < kProfileSectionCount; ++i) g_sections[i].start = 0;
}

void ProfileStart(int16_t id) {
    CheckId(id);
    if (!Profiling()) return;
    ProfileSection& s = g_sections[id];
    // A start of 0 means closed. Starts at 100 and 150 with a stop at 180 give two runs of about
    // 50 and 30 ticks and one overlap.
    if (s.start != 0) {
        s.overlaps += 1;
        ProfileStop(id);
    }
    s.start = platform::TheClock().Counter();
}

void ProfileStop(int16_t id) {
    CheckId(id);
    ProfileSection& s = g_sections[id];
    if (!Profiling()) {
        // Profiling() is also false on a quiet thread, and such a thread must not write even the
        // shared call count.
        if (profiler_detail::quiet) return;
        s.calls += 1;
        return;
    }
    // Read before the bookkeeping, so that it is not counted.
    const int64_t now = platform::TheClock().Counter();
    if (s.start == 0) {
        ReportError(QStringLiteral("Profile not marked ") + QString::number(id), false);
        return;
    }
    const int64_t elapsed = now - s.start;
    const double e = static_cast<double>(elapsed);
    // Zero stands for no minimum yet, so the first run sets it: runs of 50 and 30 ticks leave
    // minimum 30, maximum 50 and total 80.
    if (s.minimum == 0 || e < s.minimum) s.minimum = static_cast<float>(elapsed);
    if (e > s.maximum) s.maximum = static_cast<float>(elapsed);
    s.total += elapsed;
    s.calls += 1;
    s.start = 0;
}

void ProfileReport() {}

const ProfileSection& ProfileRecord(int16_t id) {
    CheckId(id);
    return g_sections[id];
}

const QString& ProfileName(int16_t id) {
    CheckId(id);
    return g_names[id];
}

int64_t ProfileFrequency() { return g_frequency; }

// Names, frequency and the timing switch keep their values.
void ResetProfilerForTests() {
    for (int i = 0; i < kProfileSectionCount; ++i) g_sections[i] = ProfileSection{};
}
