#pragma once
// What loading a table for play asks of the game above the physics. The
// referee answers for the game type, the rack and the game menus; the table
// drawing and the engine for the table marks, the table's mesh, the lights,
// the pool ball faces and the ball atlases. Each installs its own; until they
// do, stand-ins keep the game type and do nothing else.
#include <cstdint>

class clsscene;

class TableLoadReferee {
public:
    virtual ~TableLoadReferee() = default;
    // The game type in play (1 Short Snooker, 2 Full Snooker, 3 Mega Snooker,
    // 4 Pool, 5 9 Ball, 7 Test Snooker).
    virtual int32_t GameType() const = 0;
    virtual void SetGameType(int32_t gameType) = 0;
    // True for the snooker family.
    virtual bool IsSnookerGame(int32_t gameType) const = 0;
    // Racks the balls of gameType on the current table frame.
    virtual void Setupballs(int32_t gameType) = 0;
    // Ticks the game-type and level menus.
    virtual void SetMenusFromGameType(int32_t NewType, int16_t NewLevel) = 0;
};

class TableDrawing {
public:
    virtual ~TableDrawing() = default;
    // Builds the printed markings of the current table frame for gameType.
    virtual void MakeTableMarks(int32_t gameType, float width) = 0;
    // Marks := 0 and Thinmarks := 0.
    virtual void ClearTableMarks() = 0;
    // TableMesh := nothing, so that the next frame builds the table's mesh.
    virtual void DropTableMesh() = 0;
    // TableMesh := the mesh built from s, writing no mesh cache file (this
    // also fills MaterialInUse).
    virtual void BuildTableMesh(clsscene& s) = 0;
    // Keeps TableMesh and a copy of MaterialInUse (one deep) / puts them back.
    virtual void KeepTableMesh() = 0;
    virtual void RestoreTableMesh() = 0;
    // Sends every light of s to the device.
    virtual void ApplyAllLights(const clsscene& s) = 0;
    // Lays out the pool ball faces for a ball texture of size texels.
    virtual void makeStripesAndSpots(int16_t size) = 0;
    // The view whose camera is of cameraType.
    virtual int16_t FindView(int16_t cameraType) = 0;
    // Renders the balls into view viewindex's ball atlas for scene s.
    virtual void Imposterballs(int16_t viewindex, const clsscene& s) = 0;
};

TableLoadReferee& LoadReferee();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallLoadReferee(TableLoadReferee* referee);

TableDrawing& LoadDrawing();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallLoadDrawing(TableDrawing* drawing);
