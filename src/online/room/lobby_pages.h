#pragma once
// The lobby's three web panes and the links the room's pages use (a contract
// with the web server), caught before the pane follows them:
//
//   pane           marker (anywhere in the address)  what it does
//   noticeboard    "SHRED?" (case counts)             asks the room to shred the post named after the "?"
//   noticeboard    "TL?" (case counts)                translates the post: "TL?" id "!" source language
//   noticeboard,   "#GAME" (case counts)              opens the stored game whose id starts two
//   profile                                           characters after the marker
//   live scores    "spectate" (case counts)           watches a game: "!"-fields 1 and 2 the players'
//                                                     ids times 7, 3 the game's id
//   profile        "close.htm" (any case)             loads, then closes the profile pane
//   profile        "challenge" (any case)             challenges the shown player (query lvl,
//                                                     forpoints, wouldwin)
//
// Every other noticeboard address but its own page, "about:blank" and
// "http:///" leaves for the desktop's browser (web addresses only); other
// live-score and profile addresses load in their panes.
//
// The BeforeNavigate2 handlers give Cancel.
#include <QString>

bool NoticeBoard_BeforeNavigate2(const QString& URL);
// The board page loaded: its document becomes BoardDocument and takes the
// board's pending HTML (kept when the page still has no body after 2 s).
void NoticeBoard_DocumentComplete(const QString& URL);
bool LiveScores_BeforeNavigate2(const QString& URL);
bool PlayerProfile_BeforeNavigate2(const QString& URL);
// A "close.htm" page reached: the grid takes the window's inner height less
// 200 (at least 100) and the profile pane hides.
void PlayerProfile_NavigateComplete2(const QString& URL);

// The gallery link: unless a stored ranked game is in play or an opponent is
// connected ("Game in progress"), the main window fetches the game and the
// lobby is minimised.
void OpenGalleryGame(const QString& URL);
// Its two halves, shared with the account page. The refusal: true (and the
// "Game in progress" box shown) while a stored ranked game is in play or an
// opponent is connected. The start: GameID from the link, a running replay
// ended, the game paused, notice (when given) on the help line, the game
// fetched for playback as a gallery game; false (logged) when the link's
// number does not read.
bool RefuseGalleryGame();
bool BeginGalleryGame(const QString& URL, const QString& notice = QString());

// How long the loaded board page may take to show its body (seconds of the
// program's clock).
constexpr double kBoardBodyWait = 2.0;
