#pragma once
// Loading a table for play: its scene and set file, its materials and
// physics overrides, the table frame with the baulk point and the pockets,
// the collision vertices and the zone tree (built once into the zone file,
// read back from it on every load). And making another scene current for a
// thumbnail picture, then putting the table in play back.
//
// This is where the scene and the physics meet; the scene itself needs none
// of it.
#include <QString>
#include <cstdint>
#include <memory>

class clsscene;

// Loads table file path & filename for play into InPlay(), Table() and the
// tuning settings; with SetGameType also takes the table's game type, racks
// the balls and derives the table frame. "snooker.scn" (any case) loads
// "snooker7.scn". filename must be a bare file name inside path; when it is
// not, or names no scene file, the result is false and nothing has changed.
// True when every step ran; any other failure is reported, told to the
// player in one OK box naming the table and the fault (as a missing table
// is), and leaves what was done so far in place.
bool LoadDesign(const QString& path, const QString& filename, bool SetGameType = false);

// Derives the table frame, the baulk point and the pockets from the current
// scene.
void ConvertConstructionToTable();

// Builds the zone tree of the current scene into InPlay().Zone from the
// table state's CollisionStrips and CollisionVertices, which the caller has
// filled (after updating the scene's skins).
void BuildTableZones();

// Makes scene s current for a thumbnail picture in view viewindex: its
// materials, mesh, frame, rack, marks and ball atlas.
void PrepForScene(std::shared_ptr<clsscene> s, int16_t viewindex);
// Keeps the table in play (one deep: a second call overwrites the first).
void PushTable();
// Restores what PushTable kept and makes it current again.
void PopTable();
