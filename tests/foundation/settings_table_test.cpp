/*
 * Covers the text form of numbers and the table of twelve settings that depends on it. Defaults
 * are written into the installed table, then stored texts are parsed over them, and the simulation
 * speed finally becomes a frame rate. The number tests need no store, while the table tests
 * install a store and a table afresh for each test. Table entries count from 1.
 */
#include <gtest/gtest.h>

#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "foundation/settings_table.h"
#include "foundation/text_numbers.h"
#include "support/test_folders.h"

namespace {

// Seven significant digits are kept, a blank stands where a minus would, and the zero before the
// decimal point is dropped. 1234567 still fits and is written out, while 12345678 needs an eighth
// digit and turns to an exponent. Minus zero loses its sign.
TEST(TextNumbersTest, SingleTextIsTheGeneralFormWithItsSignPlace) {
    const struct {
        float v;
        const char* text;
    } cases[] = {
        {62.5f, " 62.5"},   {0.9f, " .9"},      {1.1f, " 1.1"},       {9.81f, " 9.81"},
        {0.6f, " .6"},      {0, " 0"},          {-0.0f, " 0"},        {-2.5f, "-2.5"},
        {100, " 100"},      {-0.05f, "-.05"},   {1234567, " 1234567"}, {12345678, " 1.234568E+07"},
        {16777215, " 1.677722E+07"},  // an exact half in the last digit goes to the even one
        {0.0001f, " .0001"}, {0.00001f, " 1E-05"}, {3e38f, " 3E+38"},  {1.0f / 3, " .3333333"},
        {2.750069f, " 2.750069"},
    };
    for (const auto& c : cases) EXPECT_EQ(SingleText(c.v), c.text) << c.v;
    EXPECT_EQ(DoubleText(12345), " 12345");
    // Ten digits stay in plain notation here, where SingleText would already have changed to an
    // exponent.
    EXPECT_EQ(DoubleText(2147483648.0), " 2147483648");
    EXPECT_EQ(DoubleText(0.1), " .1");
}

// 0.125 and 0.375 are exact in binary, so they are real ties: 12.5 hundredths go to 12 and 37.5 to
// 38. A negative value that rounds to zero shows no minus.
TEST(TextNumbersTest, FixedTextRoundsHalvesToEven) {
    EXPECT_EQ(FixedText(2.750069, 2), "2.75");
    EXPECT_EQ(FixedText(0.125, 2), "0.12");
    EXPECT_EQ(FixedText(0.375, 2), "0.38");
    EXPECT_EQ(FixedText(90, 2), "90.00");
    EXPECT_EQ(FixedText(-0.001, 2), "0.00");
}

// Settings are stored as text, so a default must give the identical float when it is read back.
// The comparison is exact on purpose.
TEST(TextNumbersTest, EveryDefaultSurvivesItsTextForm) {
    SettingsTable table;
    InstallSettings(&table);
    ResetDefaultSettings(true);
    for (int i = 1; i <= 12; ++i) {
        const float v = table[static_cast<size_t>(i)].value;
        EXPECT_EQ(static_cast<float>(LeadingNumber(SingleText(v))), v) << i;
    }
    // The table is local to this test, so the pointer to it is withdrawn before it goes out of
    // scope.
    InstallSettings(nullptr);
}

// Unlike a program start, SetUp loads nothing, so a test fills the table itself with
// ResetDefaultSettings or LoadTuningSettings.
class SettingsTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders.state.Volserial = 12345;
        InstallHive(&hive);
        InstallSettings(&table);
    }
    void TearDown() override {
        InstallHive(nullptr);
        InstallSettings(nullptr);
    }
    TestFolders folders;
    ClsHive hive;
    SettingsTable table;
};

TEST_F(SettingsTableTest, TheTwelveEntries) {
    ResetDefaultSettings(true);
    const struct {
        const char *key, *title;
        float min, max, value;
        const char *low, *high;
    } expected[] = {
        {"EV", "Effects Volume", 0, 100, 90, "Silent", "Loud"},
        {"RV", "Referee volume", 0, 100, 80, "Silent", "Loud"},
        {"AS", "Aim Sensitivity", 1, 100, 50, "Accurate", "Fast"},
        {"PS", "Power Sensitivity", 1, 100, 50, "Accurate", "Fast"},
        {"TS", "Tilt Sensitivity", 1, 100, 50, "Accurate", "Fast"},
        {"BallBounce", ".Ball-Ball bounce", 0.6f, 1.1f, 0.9f, "Soggy", "Explosive"},
        {"Drag", ".Drag (dominant loss at low speed)", 0, 100, 30, "Slows quickly", "Keeps Going"},
        {"Decay", ".Decay (dominant loss at high speed)", 0, 100, 60, "Slows quickly", "Keeps going"},
        {"MaxV", ".Maximum Speed (m/s)", 3, 20, 5.5f, "Slow", "Fast"},
        {"BallDiameter", ".Ball Diameter (mm)", 40, 100, 62.5f, "Small", "Big"},
        {"Gravity", ".Gravity (m/s^2)", 4, 50, 9.81f, "Low", "High"},
        {"SS", "Simulation Speed", 0.5f, 5, 1.1f, ".5 x", "5x Normal speed"},
    };
    for (int i = 1; i <= 12; ++i) {
        // The expected rows count from 0 and the table from 1.
        const auto& x = expected[i - 1];
        const SettingEntry& e = table[static_cast<size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(e.key, x.key);
        EXPECT_EQ(e.title, x.title);
        EXPECT_EQ(e.min, x.min);
        EXPECT_EQ(e.max, x.max);
        EXPECT_EQ(e.value, x.value);
        EXPECT_EQ(e.lowText, x.low);
        EXPECT_EQ(e.highText, x.high);
        EXPECT_TRUE(e.spare.isEmpty());
    }
    EXPECT_EQ(SettingStoreKey(12), "Settings!SS");
}

TEST_F(SettingsTableTest, OnlyThePlayersEntriesAreTranslated) {
    // Set before the reset, because the texts are translated while the defaults are written. The
    // lower-case key still matches "Effects Volume", so the lookup ignores case. The physics
    // entries have translations here too and must keep their English texts.
    folders.state.Translations = {{"effects volume", "Effektlautst\u00e4rke"},
                                  {"Loud", "Laut"},
                                  {"Soggy", "Matschig"},
                                  {".Ball-Ball bounce", "Kugelsto\u00df"}};
    ResetDefaultSettings(true);
    EXPECT_EQ(table[1].title, "Effektlautst\u00e4rke");
    EXPECT_EQ(table[1].highText, "Laut");
    EXPECT_EQ(table[6].title, ".Ball-Ball bounce");
    EXPECT_EQ(table[6].lowText, "Soggy");
}

TEST_F(SettingsTableTest, ATableLoadResetsOnlyThePhysics) {
    ResetDefaultSettings(true);
    for (int i = 1; i <= 12; ++i) {
        // No physics entry has a default value of 3 or a default maximum of 7, so a 3 or a 7 found
        // later means that the entry was not reset.
        table[static_cast<size_t>(i)].value = 3;
        table[static_cast<size_t>(i)].max = 7;
        table[static_cast<size_t>(i)].spare = "kept";
    }
    ResetDefaultSettings(false);
    for (int i = 1; i <= 12; ++i) {
        const SettingEntry& e = table[static_cast<size_t>(i)];
        const bool physics = i >= 6 && i <= 11;
        EXPECT_EQ(e.value == 3, !physics) << i;
        EXPECT_EQ(e.max == 7, !physics) << i;
        EXPECT_EQ(e.spare, "kept");
    }
}

TEST_F(SettingsTableTest, StartupReadsTheStoreAndSetsTheFrameRate) {
    LoadTuningSettings();
    // With nothing stored, the default speed of 1.1 applies: 1.1 * 40 = 44.
    EXPECT_EQ(folders.state.FramesPerSecond, 44);
    EXPECT_EQ(table[10].value, 62.5f);
    EXPECT_EQ(hive.count(), 0);  // reading stores nothing

    // The key is found in spite of its lower case, and below only the leading number of the text
    // counts, so " dB" is dropped.
    hive.SetValue("settings!gravity", " 60");
    hive.SetValue("Settings!EV", "  7.5 dB");
    LoadTuningSettings();
    EXPECT_EQ(table[11].value, 60.0f);
    EXPECT_EQ(table[11].max, 50.0f);  // only the dialog widens a maximum
    EXPECT_EQ(table[1].value, 7.5f);

    // The rate is 40 times the stored speed, rounded with halves to even, and kept from 20 to 200.
    // Below that it becomes 50, above it 20: .4 gives 16 and so 50, while 5.2 gives 208 and so 20.
    // Rounding comes before the range check, which is why .49 passes.
    const struct {
        const char* stored;
        int fps;
    } cases[] = {
        {" 1.1", 44},  {" .4", 50},  {" 5.2", 20},  {" .5", 20},    {" 5", 200},
        {" .49", 20},    // 19.6 rounds to 20, which is kept
        {" .4625", 50},  // 18.5 goes to 18
        {" .5125", 20},  // 20.5 goes to 20, not 21
        {" .5625", 22},  // 22.5 goes to 22
        {" 5.0125", 200},  // 200.5 goes to 200
        {" 1E+30", 20}, {"-3", 50},  {"junk", 50},
    };
    for (const auto& c : cases) {
        hive.SetValue("Settings!SS", c.stored);
        LoadTuningSettings();
        EXPECT_EQ(folders.state.FramesPerSecond, c.fps) << c.stored;
    }
}

}  // namespace
