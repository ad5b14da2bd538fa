#pragma once
// The quality levels and switches fixed when the device is created, from
// the video memory and the command line: the ball meshes' detail and the
// stock textures' size factor, and the main window's switches "/NJ",
// "/NOSAVE", "/NOENGRAVE" and "/NOTHINK". The game context owns one and
// installs it; code reaches it through Switches(). Tests install their own.
#include <cstdint>

struct DeviceSwitches {
    int16_t BallDetail = 32;     // segments and rings of the ball meshes
    float TextureQuality = 1.0f;  // factor on the stock textures' sizes
    bool NoJerk = false;     // no ball re-rendering while aiming, swinging or rolling
    bool NoSave = false;
    bool NoEngrave = false;  // no engraved text
    bool nothink = false;    // no commentary
};

DeviceSwitches& Switches();
// Installs a set (nullptr restores the built-in one). The caller keeps ownership.
void InstallDeviceSwitches(DeviceSwitches* switches);
