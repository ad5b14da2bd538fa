#pragma once
// The help pages the game's Help menu opens: the web service writes them into
// web/ at the first start when missing (help.htm, and index.html for the
// site's front page), so a host may replace them with its own.
#include <QByteArray>

// How to play: the mouse and keys of each step of a shot, the views, and
// the rules of the six games.
QByteArray HelpPage();
// The site's front page: what the game is, with links to the help and the
// league table.
QByteArray FrontPage();
