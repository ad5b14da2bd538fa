#pragma once
// The game commands of an on-line game, carried out on the receiving machine:
// the opponent's aiming, strike and ball positions, the answers to the
// referee's questions, the end of a frame, chat and the end of the
// connection. A command is split into fields (fields[1] the word, fields[2]
// the first value; a field past the last one sent reads as empty, and empty
// reads as 0 where a number is wanted). Words are matched exactly, first
// match wins:
//
//   PP / POWERPOINT ref       the cue's draw-back point; the cue rebuilt when a ball is picked
//   NOMINATE ball             the nomination (refused while a shot runs)
//   ENABLEROOM                the waiting-room menu item enabled
//   DISCON [SILENT]           the opponent has left; no opponent any more
//   OK                        the test box
//   SHOOT cue ref spin nom power tip butt   the opponent's strike, struck here
//   CHARS n                   how many characters the opponent has typed
//   CUEBALL ball              the ball to strike
//   HIDETRAJS                 the guides and the cue hidden
//   SPIN spin                 the chalk spot
//   PUSHOUT, SHOOTAGAIN, SETUPDRAW, YOUHITOFF, IHITOFF   decisions and the toss
//   PB / POSITIONBALL ball pos onTable respot   where a ball is
//   NEWGAMEREQUEST text       logged and dropped (no program sends it)
//   REPLAYMISS, PASSBREAK, ACCEPTBREAK, REJECTBREAK, PLAYNEXT   decisions
//   CONCEDEFRAME [False] reason roomGameId   the opponent concedes
//   YOULOSE, MORETIME         the shot clock's claim and extra time
//   SAY / INFO html speaker toSpectators fromSpectator   a chat line
//   SCORES p1 p2              the scores
//   MESSAGE text              a plain box (on a watcher: what it tells of the players)
//
// Any other word is reported "UNRECOGNIZED GAME COMMAND:" word. A fault
// inside a handler ends the command, reported (not shown) as
// "SERIOUS AND INTERESTING ERROR:" description " processing " word; what ran
// stays done.
#include <QStringList>

// The message a player's program sends its opponent when it closes.
inline constexpr char kClosedTheProgram[] = "Your opponent closed the program.";

void InterpretGameCommand(const QStringList& fields);
