#pragma once
// The simulation parameters that the settings dialog writes: the largest ball
// speed Maxv, the largest distance per tick Maxd and the gravity step gstep,
// read together with CyclesPerSecond. The physics owns them; the dialog sits
// below the physics, so it reaches them through this interface, which the
// physics installs.
#include <cstdint>

class PhysicsTuning {
public:
    virtual ~PhysicsTuning() = default;
    virtual float& Maxv() = 0;
    virtual float& Maxd() = 0;
    virtual float& gstep() = 0;
    virtual int16_t CyclesPerSecond() const = 0;
};

// The parameters in use, or nullptr while none are installed.
PhysicsTuning* TunedPhysics();
void SetTunedPhysics(PhysicsTuning* physics);
