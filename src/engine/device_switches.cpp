/*
 * Holds the pointer behind Switches(), which starts at a built-in set of defaults.
 */
#include "engine/device_switches.h"

namespace {

DeviceSwitches g_builtIn;
DeviceSwitches* g_switches = &g_builtIn;

}  // namespace

DeviceSwitches& Switches() { return *g_switches; }

void InstallDeviceSwitches(DeviceSwitches* switches) {
    g_switches = switches ? switches : &g_builtIn;
}
