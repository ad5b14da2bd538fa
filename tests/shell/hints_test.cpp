// The start screen's hints: reading hints.txt and stepping through it with
// the position kept in the setting "hint".
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "platform/system/program_error.h"
#include "context/game_context.h"
#include "shell/hints.h"
#include "support/test_folders.h"

namespace {

// Checks the hint table through LoadHints, nexthint and PreviousHint, which work on the fixture's
// HintState once InstallHints has set it. A test writes the file, loads it, then steps and
// compares the returned text with the number left in the settings. Entries count from 1. The
// destructor withdraws the pointer while the table still exists.
class HintsTest : public ::testing::Test {
protected:
    HintsTest() { InstallHints(&hints); }
    ~HintsTest() override { InstallHints(nullptr); }

    // Line n reads "hint n", so a returned text shows which entry it came from.
    void WriteHints(int count) {
        QByteArray text;
        for (int i = 1; i <= count; ++i) text += "hint " + QByteArray::number(i) + "\r\n";
        folders.WriteProgramFile(QStringLiteral("hints.txt"), text);
        LoadHints();
    }
    QString Stored() const { return ctx.hive.GetValue(QStringLiteral("hint"), QStringLiteral("-")); }
    void Store(const char* v) { ctx.hive.SetValue(QStringLiteral("hint"), QString::fromLatin1(v)); }

    GameContext ctx;
    TestFolders folders;
    HintState hints;
};

}  // namespace

TEST_F(HintsTest, LinesBecomeHintsWithBreaksForBracketsAndOnlyBlanksTrimmed) {
    // Trimming spares a break made from a bracket: "end]" keeps its CR LF. The last line end
    // starts no fifth hint.
    folders.WriteProgramFile(QStringLiteral("hints.txt"),
                             QByteArray("  first]second  \r\n\r\nend]\r\ncaf\xE9\r\n"));
    LoadHints();
    ASSERT_EQ(hints.HintCount, 4);
    EXPECT_EQ(hints.Hints[1], QStringLiteral("first\r\nsecond"));
    EXPECT_EQ(hints.Hints[2], QString());  // an empty line is an empty hint
    EXPECT_EQ(hints.Hints[3], QStringLiteral("end\r\n"));
    EXPECT_EQ(hints.Hints[4], QStringLiteral("caf\u00E9"));
}

TEST_F(HintsTest, ManyLinesGrowTheTable) {
    WriteHints(25);
    ASSERT_EQ(hints.HintCount, 25);
    EXPECT_EQ(hints.Hints[25], QStringLiteral("hint 25"));
}

TEST_F(HintsTest, MoreLinesThanTheCountHoldsOverflowKeepingThoseRead) {
    // The count stops at 32767, the largest signed 16-bit value, so one line more throws out of
    // LoadHints.
    EXPECT_THROW(WriteHints(32768), ProgramError);
    EXPECT_EQ(hints.HintCount, 32767);
    EXPECT_EQ(hints.Hints[32767], QStringLiteral("hint 32767"));
}

TEST_F(HintsTest, WithoutTheFileThereAreNoHints) {
    LoadHints();
    EXPECT_EQ(hints.HintCount, 0);
    // With a count of 0, forwards wraps to 1 and backwards wraps to the count itself, storing 0.
    Store(" 1");
    EXPECT_EQ(nexthint(), QString());
    EXPECT_EQ(Stored(), QStringLiteral(" 1"));
    EXPECT_EQ(PreviousHint(), QString());
    EXPECT_EQ(Stored(), QStringLiteral(" 0"));
}

TEST_F(HintsTest, StepsWrapAndTheStoredNumberKeepsItsLeadingBlank) {
    WriteHints(10);
    struct Case {
        const char* stored;  // nullptr: no setting yet
        bool forwards;
        const char* hint;
        const char* after;
    } cases[] = {
        {nullptr, true, "hint 2", " 2"},
        {" 4", true, "hint 5", " 5"},
        {" 10", true, "hint 1", " 1"},
        {" 4", false, "hint 3", " 3"},
        {" 1", false, "hint 10", " 10"},
        // Numbers outside the hints: the first forwards, the last backwards.
        {" 30", true, "hint 1", " 1"},
        {"-3", true, "hint 1", " 1"},
        {" 0", true, "hint 1", " 1"},
        {" 30", false, "hint 10", " 10"},
        {"-3", false, "hint 10", " 10"},
        {" 0", false, "hint 10", " 10"},
        {" 11", false, "hint 10", " 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "none") + (c.forwards ? " next" : " previous"));
        // Clearing keeps one case's number out of the next. A missing setting counts as hint 1, so
        // the first case steps to 2.
        ctx.hive.Clear();
        if (c.stored) Store(c.stored);
        EXPECT_EQ(c.forwards ? nexthint() : PreviousHint(), QString::fromLatin1(c.hint));
        EXPECT_EQ(Stored(), QString::fromLatin1(c.after));
    }
}
