#pragma once
// A table's own physics settings: the overrides a scene carries and puts in
// force over the tuning table when it is loaded for play.
#include "foundation/settings_table.h"

class clsscene;

// Each of the scene's overrides replaces the first tuning setting whose key
// matches its key (trimmed, case ignored); one matching none changes nothing.
void ApplyOverrides(const clsscene& scene, SettingsTable& Settings);
// The scene's overrides become copies of the tuning settings whose title
// begins with "." (the physics entries), in table order.
void SetOverrides(clsscene& scene, const SettingsTable& Settings);
