#pragma once
// Saving the game as it stands into a game-state file and rebuilding the
// game from one. The action replay, the retake, the computer's turn,
// spectating and the game server's stored games all travel this way; the
// files live in the data folder (temppath): ar.dat, current.dat,
// b4Thinking.dat, thunk.dat and spectate.dat.
//
// What the two ask of the main window beyond the game's own state goes
// through SnapshotWindow.
#include <QString>
#include <cstdint>

class ClsViewSet;

class SnapshotWindow {
public:
    virtual ~SnapshotWindow() = default;
    // The engine's views; nullptr while there is no engine.
    virtual ClsViewSet* ViewSet() = 0;
    // The first game state of the game being watched has arrived.
    virtual bool GotSpectateGame() const = 0;
};

// Writes the game to filename (a full path) through a temporary file beside
// it that replaces it at the end; a failure is reported (shown, with a
// beep) and leaves neither the file nor the temporary one.
void saveState(SnapshotWindow& window, const QString& filename);

// Reads filename whole and checks it before anything changes, then
// rebuilds the game from it: menus, rack, players, referee flags, the
// cameras (unless SetCameras is false) and, when it differs, the table.
// True only when all of it was restored. A missing or short file gives
// false with nothing changed; a damaged one is reported (shown).
bool LoadState(SnapshotWindow& window, const QString& filename, bool SetCameras = true);
