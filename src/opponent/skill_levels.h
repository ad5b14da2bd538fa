#pragma once
// The skill levels: the five skill menu items, and the error that spoils
// every computer strike by its level and the shot's difficulty.
#include <cstdint>

struct CuePose;

// The skill menu items: each ticks itself alone, stores the setting "Level"
// and sets the level, the accurate physics and the predicted guides of its
// row; then the computer's id is set, the stakes asked and the players renamed.
void MnuNovice_Click();
void MnuAmateur_Click();
void MnuClub_Click();
void MnuPro_Click();
void MnuMaster_Click();

// The skill levels as the items tick them.
constexpr int16_t kNovice = 1;
constexpr int16_t kAmateur = 2;
constexpr int16_t kClub = 3;
constexpr int16_t kPro = 4;
constexpr int16_t kMaster = 5;

// The level of the first ticked skill item (kNovice..kMaster), 0 when none is ticked.
int16_t TickedSkillLevel();

// How hard the shot of the live cue and guide is, 0 to 2: the break so far,
// the distance to the first ball the guide meets, side and top or back
// spin, the butt out over the rail and the cue's elevation.
float ShotDifficulty();

// Turns the cue's draw-back point about the white's vertical line by a
// random angle and scales its distance by a random factor, both spread by
// the ticked skill item, the difficulty and kind (0 pot, 1 safety, 2 escape).
void ApplySkillError(CuePose& cue, int32_t kind);
