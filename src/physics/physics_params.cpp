/*
 * Lets the settings dialog write the live world's parameters and derives the per-tick values from
 * the tick rate.
 */
#include "physics/physics_params.h"

#include "foundation/physics_tuning.h"

namespace {

// The settings dialog's view of whichever parameters are installed.
class InstalledTuning : public PhysicsTuning {
public:
    float& Maxv() override { return Physics().Maxv; }
    float& Maxd() override { return Physics().Maxd; }
    float& gstep() override { return Physics().gstep; }
    int16_t CyclesPerSecond() const override { return Physics().CyclesPerSecond; }
};

InstalledTuning g_tuning;

}  // namespace

void SetCyclesPerSecond(PhysicsParams& p, int16_t cycles, double gravity) {
    p.CyclesPerSecond = cycles;
    const double c = cycles;
    // With gravity 9.81 and 40 cycles: 9.81 / 1600 / 2, about 0.00307.
    p.gstep = static_cast<float>(gravity / (c * c) / 2);
    // Reads Maxv as it stands, so Maxv must be set first.
    p.Maxd = p.Maxv / p.CyclesPerSecond;
}

void ConnectPhysicsTuning() { SetTunedPhysics(&g_tuning); }
