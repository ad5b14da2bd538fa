#pragma once
// The mode changes the pointer's handlers and the strike make. The main
// window passes them to the interaction modes (Setmode, PopMode); tests
// record them. Until one is installed this base changes the modes itself.
#include <cstdint>

class ModeChanges {
public:
    virtual ~ModeChanges() = default;
    virtual void Setmode(int32_t newMode, int32_t detail, bool force);
    virtual void PopMode(int32_t fallback);
};

ModeChanges& ModeChange();
// nullptr restores the base. The caller keeps ownership.
void InstallModeChanges(ModeChanges* changes);
