/*
 * Connects a context's own members to the global access points through which the subsystems find
 * their state. The constructor hands out the members' addresses, and the destructor withdraws
 * them. With two contexts alive, the later one holds the slots: destroying the earlier one leaves
 * them alone, and destroying the later one clears them without bringing the earlier one back.
 */
#include "context/game_context.h"

#include "online/room/room_connection.h"
#include "physics/physics_world.h"

// The members are fully constructed before this body runs, so each address handed out belongs to a
// finished object. The addresses stay good only as long as the context lives.
GameContext::GameContext() {
    InstallFoundationState(&foundation);
    InstallHive(&hive);
    InstallSettings(&settings);
    InstallSound(&sound);
    InstallMaterialLibrary(&materials);
    // The live world answers to this context's referee, opponent, shot
    // record and settings.
    world.links.referee = &shotReferee;
    world.links.opponent = &shotOpponent;
    world.links.shot = &shotRecord;
    world.links.settings = &settings;
    // The world's links are filled in first, so whoever reaches it through the global finds them
    // set.
    InstallWorld(&world);
    InstallSnapshots(&snapshots);
    InstallSmashes(&smashes);
    InstallReferee(&referee);
    InstallLoadReferee(&loadReferee);
    InstallBallColours(&ballColours);
    InstallComputer(&computer);
    InstallLink(&link);
    // A link installed before the context (a test's recorder) stays in place.
    if (!GameLinkInstalled()) InstallGameLink(&onlineLink);
    InstallRoom(&room);
    InstallLinkToRoom(&roomForLink);
    InstallCompose(&compose);
    ConnectRoomSocketEvents();
    InstallCameras(&cameras);
    InstallDeviceSwitches(&switches);
    InstallModes(&modes);
    InstallBoxes(&boxes);
    InstallTrails(&trails);
    InstallReplay(&replay);
    InstallShotControl(&shotControl);
    InstallHints(&hints);
    InstallLoop(&loop);
    InstallGrid(&grid);
}

// This body runs before the members are destroyed, so no slot checked here is left pointing at a
// dead member. Comparing addresses tells whether the slot is still this context's.
GameContext::~GameContext() {
    if (&Shared() == &foundation) InstallFoundationState(nullptr);
    if (&Hive() == &hive) InstallHive(nullptr);
    if (&Settings() == &settings) InstallSettings(nullptr);
    if (&Sound() == &sound) InstallSound(nullptr);
    if (&Materials() == &materials) InstallMaterialLibrary(nullptr);
    if (&Live() == &world) InstallWorld(nullptr);
    if (&Snapshots() == &snapshots) InstallSnapshots(nullptr);
    if (&Smashes() == &smashes) InstallSmashes(nullptr);
    if (&Referee() == &referee) InstallReferee(nullptr);
    if (&LoadReferee() == &loadReferee) InstallLoadReferee(nullptr);
    if (&BallColours() == &ballColours) InstallBallColours(nullptr);
    if (&Computer() == &computer) InstallComputer(nullptr);
    if (&Link() == &link) InstallLink(nullptr);
    // A link that was in place before the context fails this test and stays installed.
    if (&GameLink() == &onlineLink) InstallGameLink(nullptr);
    if (&Room() == &room) InstallRoom(nullptr);
    if (&ToRoom() == &roomForLink) InstallLinkToRoom(nullptr);
    if (&Compose() == &compose) InstallCompose(nullptr);
    if (&Cameras() == &cameras) InstallCameras(nullptr);
    if (&Switches() == &switches) InstallDeviceSwitches(nullptr);
    if (&Modes() == &modes) InstallModes(nullptr);
    if (&Boxes() == &boxes) InstallBoxes(nullptr);
    if (&Trails() == &trails) InstallTrails(nullptr);
    // Null brings back the built-in state, so Replay() still has an object to return; the hints
    // below work alike.
    if (&Replay() == &replay) InstallReplay(nullptr);
    if (&ShotControl() == &shotControl) InstallShotControl(nullptr);
    if (&HintTable() == &hints) InstallHints(nullptr);
    if (&Loop() == &loop) InstallLoop(nullptr);
    if (&Grid() == &grid) InstallGrid(nullptr);
}
