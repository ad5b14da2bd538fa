#include "physics/table_load_links.h"

namespace {

// Keeps the game type; counts every game as snooker, so that no pool faces
// are asked for; racks nothing.
class TableLoadStandInReferee : public TableLoadReferee {
public:
    int32_t GameType() const override { return gameType_; }
    void SetGameType(int32_t gameType) override { gameType_ = gameType; }
    bool IsSnookerGame(int32_t) const override { return true; }
    void Setupballs(int32_t) override {}
    void SetMenusFromGameType(int32_t, int16_t) override {}

private:
    int32_t gameType_ = 0;
};

// Draws nothing.
class StandInDrawing : public TableDrawing {
public:
    void MakeTableMarks(int32_t, float) override {}
    void ClearTableMarks() override {}
    void DropTableMesh() override {}
    void BuildTableMesh(clsscene&) override {}
    void KeepTableMesh() override {}
    void RestoreTableMesh() override {}
    void ApplyAllLights(const clsscene&) override {}
    void makeStripesAndSpots(int16_t) override {}
    int16_t FindView(int16_t) override { return 0; }
    void Imposterballs(int16_t, const clsscene&) override {}
};

TableLoadStandInReferee g_standInReferee;
TableLoadReferee* g_referee = &g_standInReferee;
StandInDrawing g_standInDrawing;
TableDrawing* g_drawing = &g_standInDrawing;

}  // namespace

TableLoadReferee& LoadReferee() { return *g_referee; }
void InstallLoadReferee(TableLoadReferee* referee) {
    g_referee = referee ? referee : &g_standInReferee;
}

TableDrawing& LoadDrawing() { return *g_drawing; }
void InstallLoadDrawing(TableDrawing* drawing) {
    g_drawing = drawing ? drawing : &g_standInDrawing;
}
