#pragma once
// The twelve tuning settings: two sound volumes, three mouse sensitivities,
// six physics constants and the simulation speed. Each entry carries its own
// bounds, default, title and end-of-scale words; the values persist in the
// settings store under "Settings!" & key as Single text (" 62.5").
#include <QString>
#include <array>

// Field order and types are also the layout of such entries in table set files.
struct SettingEntry {
    QString title;  // a leading "." marks an expert (physics) entry
    QString key;    // the store key is "Settings!" & key
    QString spare;  // never set
    float min = 0;
    float max = 0;
    float value = 0;
    QString lowText;   // word at the lower end of the slider
    QString highText;  // word at the upper end
};

// Entries 1..12; entry 0 holds nothing.
using SettingsTable = std::array<SettingEntry, 13>;

// The entries the physics reads: the largest ball speed (m/s), the ball's
// diameter (mm) and gravity (m/s²).
constexpr size_t kMaxVSetting = 9;
constexpr size_t kBallDiameterSetting = 10;
constexpr size_t kGravitySetting = 11;

// The table in use: the one installed, else the program's own.
SettingsTable& Settings();
// The program's own table.
SettingsTable& ProgramSettings();
// Installs a table (nullptr restores the program's own). The caller keeps ownership.
void InstallSettings(SettingsTable* table);

// Fills every field but the spare one with the entry's defaults: with
// ResetAll entries 1 to 5 and 12 (texts translated), then always entries 6 to
// 11 (texts as they are).
void ResetDefaultSettings(bool ResetAll);

// The store key of entry i: "Settings!" & key.
QString SettingStoreKey(int i);

// Every entry's value := the number read from its stored text (default: the
// text form of its current value, so a missing key keeps the default).
void ReadSettingsFromHive();

// The frame rate for a simulation speed: speed x 40 to the nearest whole
// number, a half to the even one (the settings dialog uses this as it is).
int FramesForSpeed(float speed);
// At start-up the rate is kept within reach: below 20 it becomes 50, above 200 it becomes 20.
int StartupFramesPerSecond(float speed);

// The main window's load step for the tuning table, after the translations
// are loaded: ResetDefaultSettings(True), ReadSettingsFromHive, and
// FramesPerSecond from entry 12.
void LoadTuningSettings();
