#pragma once
// The game context: the one plain object that owns the state the program's
// procedures call "members of the main window", subsystem by subsystem. It
// installs each share so that the subsystems reach it; tests build one
// without any window.
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/settings_table.h"
#include "foundation/sound_engine.h"
#include "scene/material_library.h"
#include "physics/physics_world.h"
#include "physics/ball_snapshots.h"
#include "physics/glass_smash.h"
#include "physics/ball_colours.h"
#include "physics/cue_pose.h"
#include "physics/shot_record.h"
#include "rules/referee_state.h"
#include "rules/referee_calls.h"
#include "rules/load_referee.h"
#include "opponent/computer_state.h"
#include "online/link/link_state.h"
#include "online/room/online_link.h"
#include "online/chat/compose_state.h"
#include "online/room/room_for_link.h"
#include "online/room/room_state.h"
#include "engine/camera_state.h"
#include "engine/device_switches.h"
#include "context/trail_state.h"
#include "context/replay_state.h"
#include "context/hint_state.h"
#include "rules/loop_state.h"
#include "context/stacked_boxes.h"
#include "rules/modes.h"
#include "rules/shot_control_state.h"
#include "engine/cls_grid.h"
#include "startup/start_screen_state.h"

class GameContext {
public:
    GameContext();
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    FoundationState foundation;
    ClsHive hive;
    SettingsTable settings;
    SoundState sound;
    MaterialLibrary materials;
    // The live simulation world, and its parts by their own names.
    PhysicsWorld world;
    PhysicsParams& physics = world.physics;
    TableState& table = world.table;
    TableInPlay& inPlay = world.inPlay;
    SimulationState& simulation = world.simulation;
    GuideState& guides = world.guides;
    CuePose& cuePose = world.cue;
    BallSnapshots snapshots;
    SmashState smashes;
    ShotRecord shotRecord;
    RefereeState referee;
    RulesReferee shotReferee{referee};
    RulesLoadReferee loadReferee;
    BallColourTable ballColours{};
    ComputerState computer;
    ComputerOpponent shotOpponent;
    LinkState link;
    OnlineLink onlineLink;
    RoomState room;
    RoomForLink roomForLink;
    ComposeState compose;
    CameraState cameras;
    DeviceSwitches switches;
    ModeState modes;
    StackedBoxes boxes;
    TrailState trails{};
    ReplayState replay;
    ShotControlState shotControl;
    HintState hints;
    LoopState loop;
    ClsGrid grid;
    StartScreenState startScreen;
};
