#pragma once
// One player's whole program as a process of its own, for the tests of two
// programs playing a frame through the relay program:
//
//     link_peer --game --relay-port P --user U --opponent O --accept|--challenge
//               --records FILE [--game-type T] [--shots N] [--deadline SECONDS]
//               [--picture FILE] [--scenario NAME] [--seed S] [--web-port W]
//               [--room-port R [--form-picture FILE] [--new-game]]
//               [--program-folder DIR]
//
// It opens the main window with its frame loop on the data folder that
// $XDG_DATA_HOME names (its web pages from the servers program's web
// service on port W of 127.0.0.1), leaves the welcome box as a guest would, signs on
// with the relay and pairs with the opponent by the challenge's relay lines
// (the accepting side "CONNECT^ " U "^" O, the challenger "GETINDEX^" its
// index "^" O, each second until "OPPO^" comes). The challenger is player 1
// and breaks. Then it runs the frame loop: on its turn it places the white
// when it has it in hand, aims with the computer's shot chooser (Novice) and
// strikes through Shoot, as a player's click does. After every shot, at
// rest, it writes one line to FILE: the shot's number, every ball's record
// (position, velocity and spin as bytes, its flags; "h" for the on-table flag
// of a white in hand) and the referee's state, and at every strike one line
// to FILE.strikes: the same with the turn, every ball's flags (at rest,
// supported, sliding, in a pocket), the chalk spot and the cue as struck.
//
// With --scenario NAME the player also plays its side of a scripted part of
// the frame (peer_scenarios.h); the program's random numbers come from seed
// S (default 1) in both programs, so a scenario goes the same way each time.
// With --shots N the player on turn after N shots concedes the frame
// (ConcedeFrame) when it has not ended by then. With --room-port R the two
// pair through the room instead: both enter it, the challenger challenges
// from the other's profile and the other answers "Yes" on the answer form;
// with --new-game as well, after the frame the challenger chooses "New
// Game", the other answers "Yes" again and a second frame is played the
// same way. At the end player 2 quits (Exitprogram: its opponent is
// told "DISCON") and player 1 waits for that. With --picture FILE player 1
// then saves a picture of its window, player 2 one of the screen (its boxes
// included) before it quits. Everything it
// does is printed as lines on standard output ("shot", "box", "said",
// "gone", "ok", "FAIL: ..."). With --program-folder DIR it runs from DIR
// (DIR/data/ as a build makes it) and reaches the servers, the relay and the
// room at the address that folder's build names (the program's ServerIP,
// said as "servers at <address>") instead of 127.0.0.1. Exit 0 when all this ran to its end, 1 on a
// failure, 2 at the deadline (default 300 s).
#include <QString>
#include <functional>
#include <memory>

class Holder;
class WindowServices;

int RunGamePeer(int argc, char** argv);

// What the peers (this one and the watcher's, watch_peer.h) share:
// the drawing's surface format, set before the application is made;
void UsePeerSurfaceFormat();
// the start-up of a player who chose English long ago (no chooser, no
// splash), installed before the main window is made;
void InstallPeerStartup();
// the folder the program runs from: folder (--program-folder), or the
// build's when it is empty;
QString PeerProgramFolder(const QString& folder);
// once the program is made: with a folder of its own, the servers are
// reached at the address the program takes from it (ServerIP, said as
// "servers at <address>"), otherwise at 127.0.0.1;
void TakeServersAddress(bool ownFolder);
// the main window's services with every box and message printed;
std::unique_ptr<WindowServices> MakePrintingWindow(WindowServices& holder);
// the frame loop started with the relay and the game server at these
// ports, until the views exist, the welcome box left as a guest would and
// the relay signed on as user: 0, or the exit code of a failure it printed
// (2 when late() came first).
int StartPeerProgram(Holder& holder, WindowServices& window, const QString& relayPort, const QString& gamePort, int user,
                     const std::function<bool()>& late);

// A run that has not ended deadlineMs after this call, though its own
// checks of the deadline were not reached (a modal box's own loop, a call
// that never returns), ends a little later with "FAIL: stuck past the
// deadline ..." (naming the modal box, if one is up), every thread's stack
// (when gdb is installed) and exit code 2, 10-20 s past the deadline.
void EndPastTheDeadline(qint64 deadlineMs);
// Passes of the frame loop until done(): false (said why) when the program
// ends or late() comes first, what naming what was waited for.
bool PeerPassesUntil(Holder& holder, const std::function<bool()>& done, const char* what,
                     const std::function<bool()>& late);
// The web pages (the chat's, the room's) from the servers program's web
// service at port webPort, before the program first asks for one.
void UsePeerWebServer(int webPort);
// Enters room 1 of the room server at port roomPort, its pages from the web
// service at webPort, as a player picks it from the room list: true once the
// room has told the player's id and the relay has signed the program on
// under it (said as "in the room as <id>, relay index <index>").
bool EnterPeerRoom(Holder& holder, int roomPort, int webPort, const std::function<bool()>& late);

// The table and the referee's state after shot number shot, as the line
// written to the records file.
QString PeerStateLine(int shot);
// The same with the turn and the cue as the strike of shot number shot
// leaves them, before the first tick: the line written to FILE.strikes.
QString PeerStrikeLine(int shot);
