#pragma once
// The game context: the one plain object that owns the state the program's
// procedures call "members of the main window", subsystem by subsystem. It
// installs each share so that the subsystems reach it; tests build one
// without any window.
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/settings_table.h"
#include "physics/physics_params.h"

class GameContext {
public:
    GameContext();
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    FoundationState foundation;
    ClsHive hive;
    SettingsTable settings;
    PhysicsParams physics;
};
