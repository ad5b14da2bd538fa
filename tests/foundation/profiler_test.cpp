/*
 * Checks the section timer by moving a fixed clock between start and stop calls and comparing the
 * exact tick counts in the section's record. Sections live in a table shared by the whole program,
 * so each test begins with a reset, named and enabled table and leaves timing off. Misuse shows up
 * in two ways: a stop without a start becomes a line in the error window, an id outside the table
 * a ProgramError. The last tests cover the mode without timing and the clock in seconds.
 */
#include <QWidget>
#include <gtest/gtest.h>

#include "foundation/clock.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/window_services.h"
#include "platform/system/clock.h"
#include "platform/system/program_error.h"
#include "support/test_folders.h"
#include "support/recording_window.h"

namespace {

// The fixed clock counts 10 000 000 ticks a second; the steps below are
// exact binary fractions of a second so that tick counts come out whole.
constexpr double kTicksPerSecond = 10000000.0;

class ProfilerTest : public ::testing::Test {
protected:
    // InitProfiler comes after the reset, as it fills in the names and the frequency that the
    // tests read. Timing is off by default and has to be switched on here.
    void SetUp() override {
        platform::SetClock(&clock);
        SetWindowServices(&window);
        ResetLogForTests();
        ResetProfilerForTests();
        InitProfiler();
        SetProfiling(true);
    }
    // Undoes the set-up so that no table entry, and no pointer to a member of this fixture, is
    // left for the next test.
    void TearDown() override {
        SetProfiling(false);
        ResetProfilerForTests();
        ResetLogForTests();
        SetWindowServices(nullptr);
        platform::SetClock(nullptr);
    }

    // Runs section id for the given seconds.
    void Run(int16_t id, double seconds) {
        ProfileStart(id);
        clock.Advance(seconds);
        ProfileStop(id);
    }

    // Compares the figures only; the section's name is not among them.
    static bool Untouched(const ProfileSection& s) {
        return s.start == 0 && s.total == 0 && s.calls == 0 && s.minimum == 0 && s.maximum == 0 &&
               s.overlaps == 0;
    }

    TestFolders folders;
    platform::FixedClock clock;
    RecordingWindow window;
};

TEST_F(ProfilerTest, CompletedRunsSetCallsTotalMinimumAndMaximum) {
    Run(ProfileId::Cycle, 0.5);
    // This reference follows the live record, so the checks after each further run see the new
    // figures without fetching it again.
    const ProfileSection& s = ProfileRecord(ProfileId::Cycle);
    EXPECT_EQ(s.calls, 1);
    EXPECT_EQ(s.minimum, 0.5 * kTicksPerSecond);  // the first run sets both
    EXPECT_EQ(s.maximum, 0.5 * kTicksPerSecond);
    Run(ProfileId::Cycle, 0.25);  // shorter: lowers the minimum
    EXPECT_EQ(s.minimum, 0.25 * kTicksPerSecond);
    EXPECT_EQ(s.maximum, 0.5 * kTicksPerSecond);
    Run(ProfileId::Cycle, 1.0);  // longer: raises the maximum
    EXPECT_EQ(s.minimum, 0.25 * kTicksPerSecond);
    EXPECT_EQ(s.maximum, 1.0 * kTicksPerSecond);
    EXPECT_EQ(s.calls, 3);
    // 0.5 + 0.25 + 1.0 = 1.75 s, or 17 500 000 ticks. A start of 0 in the next check means that
    // the section is not running.
    EXPECT_EQ(s.total, static_cast<int64_t>(1.75 * kTicksPerSecond));
    EXPECT_EQ(s.start, 0);
    EXPECT_EQ(s.overlaps, 0);
    EXPECT_EQ(ErrorFormText(), QString());
}

TEST_F(ProfilerTest, StartingARunningSectionCompletesItAndCountsAnOverlap) {
    ProfileStart(5);
    clock.Advance(0.5);
    // One stop thus closes two runs: 0.5 s ended by this start and 0.25 s ended by the stop, in
    // all 7 500 000 ticks and two calls.
    ProfileStart(5);  // the first run ends here
    clock.Advance(0.25);
    ProfileStop(5);
    const ProfileSection& s = ProfileRecord(5);
    EXPECT_EQ(s.overlaps, 1);
    EXPECT_EQ(s.calls, 2);
    EXPECT_EQ(s.start, 0);
    EXPECT_EQ(s.total, static_cast<int64_t>(0.75 * kTicksPerSecond));
    EXPECT_EQ(s.minimum, 0.25 * kTicksPerSecond);
    EXPECT_EQ(s.maximum, 0.5 * kTicksPerSecond);
    EXPECT_EQ(ErrorFormText(), QString());
}

TEST_F(ProfilerTest, NestedSectionsAreTimedIndependently) {
    ProfileStart(ProfileId::MoveBalls);
    clock.Advance(0.25);
    Run(ProfileId::CheckBalls, 0.5);
    Run(ProfileId::CheckBalls, 0.125);
    clock.Advance(0.125);
    ProfileStop(ProfileId::MoveBalls);
    const ProfileSection& outer = ProfileRecord(ProfileId::MoveBalls);
    const ProfileSection& inner = ProfileRecord(ProfileId::CheckBalls);
    EXPECT_EQ(outer.calls, 1);
    EXPECT_EQ(outer.total, static_cast<int64_t>(1.0 * kTicksPerSecond));  // includes the inner runs
    EXPECT_EQ(inner.calls, 2);
    EXPECT_EQ(inner.total, static_cast<int64_t>(0.625 * kTicksPerSecond));
    EXPECT_EQ(outer.overlaps + inner.overlaps, 0);
}

TEST_F(ProfilerTest, StoppingASectionThatIsNotRunningIsReportedAndChangesNothing) {
    ProfileStop(7);
    EXPECT_EQ(ErrorFormText(), QStringLiteral("Profile not marked 7\r\n"));
    // The report creates the error window but leaves it hidden, so a stray stop does not disturb
    // the user.
    EXPECT_FALSE(ErrorFormWindow()->isVisible());
    EXPECT_TRUE(Untouched(ProfileRecord(7)));

    // A second stop after a completed run: reported, the run's figures stay.
    Run(12, 0.5);
    ProfileStop(12);
    EXPECT_EQ(ErrorFormText(), QStringLiteral("Profile not marked 7\r\nProfile not marked 12\r\n"));
    EXPECT_EQ(ProfileRecord(12).calls, 1);
    EXPECT_EQ(ProfileRecord(12).total, static_cast<int64_t>(0.5 * kTicksPerSecond));
}

TEST_F(ProfilerTest, IdsOutsideTheTableAreIndexErrors) {
    // Valid ids run from 0 to 350; -1 and 351 are the nearest ones outside.
    for (int16_t id : {int16_t(-1), int16_t(351), int16_t(1000)}) {
        // Caught by hand because the error number is checked too, which EXPECT_THROW cannot do.
        try {
            ProfileStart(id);
            ADD_FAILURE() << "start " << id;
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Number(), 9);
        }
        EXPECT_THROW(ProfileStop(id), ProgramError) << id;
    }
    // The ends of the table are sections like any other.
    Run(0, 0.5);
    Run(350, 0.5);
    EXPECT_EQ(ProfileRecord(0).calls, 1);
    EXPECT_EQ(ProfileRecord(350).calls, 1);
}

TEST_F(ProfilerTest, InitNamesTheSectionsAndReadsTheFrequency) {
    EXPECT_EQ(ProfileFrequency(), 10000000);
    // Names are compared character for character, blanks and spelling included. Ids without a
    // name, such as 0, 59 and 350, give an empty string.
    const std::pair<int16_t, const char*> names[] = {
        {1, "Cycle"},
        {13, "  finding distances"},
        {14, "  drawing next"},
        {15, "SphereProbe"},
        {17, "drawviews "},
        {18, "renderview "},
        {22, "Zone.Check"},
        {31, "view.toscreen"},
        {38, "ConvectToMesh3"},
        {50, "opmtimise"},
        {53, "ExtendtrueguidesCycle"},
        {58, "CheckDropped"},
        {0, ""},
        {59, ""},
        {350, ""},
    };
    for (const auto& [id, name] : names) EXPECT_EQ(ProfileName(id), QString::fromLatin1(name)) << id;
}

TEST_F(ProfilerTest, ReportDoesNothing) {
    // Section 3 is left running, so that a report which stopped or cleared it would show in its
    // start value.
    ProfileStart(3);
    Run(4, 0.5);
    // Copies, not references: they have to keep the figures from before the call.
    const ProfileSection before3 = ProfileRecord(3), before4 = ProfileRecord(4);
    ProfileReport();
    EXPECT_EQ(ProfileRecord(3).start, before3.start);
    EXPECT_EQ(ProfileRecord(4).total, before4.total);
    EXPECT_EQ(ProfileRecord(4).calls, before4.calls);
    EXPECT_EQ(ErrorFormText(), QString());
    EXPECT_TRUE(window.boxes.empty());
}

// A clock that counts its counter readings.
class CountingClock : public platform::FixedClock {
public:
    // Counts each reading and passes it on, so times stay those of the fixed clock.
    int64_t Counter() override {
        ++reads;
        return FixedClock::Counter();
    }
    int reads = 0;
};

// Timing off (as the program starts unless built to profile): sections count
// their calls, read no clock and keep no time; switched on, they time again.
TEST_F(ProfilerTest, WithTimingOffSectionsOnlyCountTheirCalls) {
    SetProfiling(false);
    EXPECT_FALSE(Profiling());
    CountingClock counting;
    platform::SetClock(&counting);
    for (int k = 0; k < 3; ++k) {
        ProfileStart(ProfileId::Cycle);
        counting.Advance(0.5);
        ProfileStop(ProfileId::Cycle);
    }
    // This section was never started; with timing on the same call would add a "Profile not
    // marked" line.
    ProfileStop(ProfileId::Gravity);  // not reported while off
    EXPECT_EQ(counting.reads, 0);
    const ProfileSection& s = ProfileRecord(ProfileId::Cycle);
    EXPECT_EQ(s.calls, 3);
    EXPECT_EQ(s.total, 0);
    EXPECT_EQ(s.start, 0);
    EXPECT_EQ(ErrorFormText(), QString());

    SetProfiling(true);
    ProfileStart(ProfileId::Cycle);
    counting.Advance(0.25);
    ProfileStop(ProfileId::Cycle);
    // One reading at the start and one at the stop. The total holds only this timed run, 2 500 000
    // ticks, while the calls go on from three to four.
    EXPECT_EQ(counting.reads, 2);
    EXPECT_EQ(s.calls, 4);
    EXPECT_EQ(s.total, static_cast<int64_t>(0.25 * kTicksPerSecond));
    // The counting clock is local and ends with this test, so the fixture's clock goes back in
    // before TearDown runs.
    platform::SetClock(&clock);
}

TEST_F(ProfilerTest, HighResClockGivesSecondsOfTheCounter) {
    const double t0 = HighResClock();
    EXPECT_EQ(t0, 1000.0);  // the fixed clock's counter origin, not zero
    clock.Advance(0.25);
    // 0.25 is an exact binary fraction, so the difference can be compared without a tolerance.
    EXPECT_EQ(HighResClock() - t0, 0.25);
}

}  // namespace
