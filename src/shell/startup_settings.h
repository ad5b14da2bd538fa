#pragma once
// The stored settings read at start-up: the tuning table and the frame rate,
// the player's profile, the game type, skill level and legs, and the ticks of
// the option menus. Each read stands alone: a stored text that does not
// convert is reported as the load step reports its failures, and that one
// setting keeps its earlier state; a missing key gives its default.
//
// Conversions: "Val" is the leading number of the text (0 when none);
// "Bool" takes "True"/"False" in any case or a number (0 False); the ticks
// marked "equals" compare exactly, letter case included.
#include <QString>

struct StartupState;

// "True"/"False" in any case, or a number (0 is False); any other text is
// the error "Type mismatch".
bool SettingBool(const QString& text);
// A text that is a number as a whole (blanks around it allowed); any other
// text is the error "Type mismatch".
double SettingNumber(const QString& text);

// The tuning table from "Settings!" & each key (Val, the entry's current
// value as default); FramesPerSecond from the simulation speed; LegacySpin.
void ReadTuningSettings();
// The user id and hand flag; the profile texts; the game menus enabled; the
// highest break; the game type with player 2 a computer, the skill level and
// the legs; the aids' ticks; the head offset.
void ReadProfileSettings(StartupState& state);
// The ticks of the sound and chat options.
void ReadSoundAndChatOptions();
