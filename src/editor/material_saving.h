#pragma once
// A library material kept with the table: stored in the scene (which the
// editor's save writes) and, with the table's physics settings, in the set
// file of the table last loaded.
#include <QString>
#include <cstdint>

class clsscene;

// Library entry mi into the scene: it replaces the scene material of the
// same name (trimmed, case ignored), else it is appended.
void SavematerialInScene(clsscene& scene, int16_t mi);

// The scene's overrides := the tuning settings; then the scene's materials
// and overrides are written to the tables folder's set file of venue (the
// table last loaded: its name without extension, then ".set"). The venue
// must be a bare file name. Throws ProgramError on failure.
void SaveSet(clsscene& scene, const QString& venue);
