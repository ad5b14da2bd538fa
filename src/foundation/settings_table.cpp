/*
 * Fills the table in use with defaults, overlays the values kept in the store and turns the speed
 * entry into a frame rate. Filling and reading go through Settings(), so they work on an installed
 * table when there is one. Defaults must come before the store is read, because they supply both
 * the keys to look up and the values to fall back on.
 */
#include "foundation/settings_table.h"

#include <algorithm>
#include <cmath>

#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "foundation/text_numbers.h"
#include "foundation/translation.h"

namespace {

SettingsTable g_builtin;
// Never null: InstallSettings puts the program's own table in place of nullptr.
SettingsTable* g_table = &g_builtin;

struct Default {
    const char* key;
    const char* title;
    float min, max, value;
    const char* lowText;
    const char* highText;
};

// Entries 1..12 in order.
constexpr Default kDefaults[12] = {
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

void Fill(int i, bool translated) {
    // Entries count from 1 and the defaults from 0, so entry 12 takes kDefaults[11].
    const Default& d = kDefaults[i - 1];
    auto text = [&](const char* s) {
        const QString t = QString::fromLatin1(s);
        return translated ? xlate(t, false) : t;
    };
    SettingEntry& e = Settings()[static_cast<size_t>(i)];
    e.title = text(d.title);
    e.key = QString::fromLatin1(d.key);
    e.min = d.min;
    e.max = d.max;
    e.value = d.value;
    e.lowText = text(d.lowText);
    e.highText = text(d.highText);
}

}  // namespace

SettingsTable& Settings() { return *g_table; }
SettingsTable& ProgramSettings() { return g_builtin; }
// Only the pointer is kept, so a table must stay alive for as long as it is installed.
void InstallSettings(SettingsTable* table) { g_table = table ? table : &g_builtin; }

// Without ResetAll the volumes, the sensitivities and the simulation speed keep their values.
void ResetDefaultSettings(bool ResetAll) {
    if (ResetAll) {
        for (int i : {1, 2, 3, 4, 5, 12}) Fill(i, true);
    }
    for (int i = 6; i <= 11; ++i) Fill(i, false);
}

QString SettingStoreKey(int i) { return QStringLiteral("Settings!") + Settings()[static_cast<size_t>(i)].key; }

void ReadSettingsFromHive() {
    for (int i = 1; i <= 12; ++i) {
        SettingEntry& e = Settings()[static_cast<size_t>(i)];
        e.value = static_cast<float>(LeadingNumber(Hive().GetValue(SettingStoreKey(i), SingleText(e.value))));
    }
}

namespace {
// speed x 40 in Single arithmetic, then the nearest whole number, halves to even.
double RoundedFrames(float speed) { return std::nearbyint(static_cast<double>(speed * 40.0f)); }
}  // namespace

// Speed 1.1 gives 44; 0.5625 gives 22.5 and so 22. The clamp comes before the cast because a
// double outside int's range has no defined conversion.
int FramesForSpeed(float speed) {
    // A value beyond any frame rate (only from a doctored store) stays within int.
    return static_cast<int>(std::clamp(RoundedFrames(speed), -1e9, 1e9));
}

int StartupFramesPerSecond(float speed) {
    const double fps = RoundedFrames(speed);
    // The negated test also sends a NaN to 50. Speed 0.25 makes 10 frames and so 50; speed 6 makes
    // 240 and so 20.
    if (!(fps >= 20)) return 50;
    if (fps > 200) return 20;
    return static_cast<int>(fps);
}

void LoadTuningSettings() {
    ResetDefaultSettings(true);
    ReadSettingsFromHive();
    Shared().FramesPerSecond = StartupFramesPerSecond(Settings()[12].value);
}
