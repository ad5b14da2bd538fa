#pragma once
// The lobby's noticeboard composer: posting what the player wrote (with the
// language it is written in), the language of the next post, the lobby's
// 500 ms browser timer that keeps the board at its end, the composer
// editable and typed smiley codes turned into pictures, the smiley table
// read from the room's smiley page, and the "Web Ranks" button. The window
// (online/lobby/) wires these to its controls; they reach the controls
// through LobbyWin().
#include <QString>
#include <memory>

namespace platform {
class WebDocument;
}
struct LobbyState;

// The texts of the Post button's boxes.
inline const QString kPostBarred =
    QStringLiteral("You have been stopped from posting publicly - you may still chat at tables.");
inline const QString kPostBlank =
    QStringLiteral("Please dont post blank or meaningless messages - people can see you're here");

// The setting "messagelang" (default "en"): what PostLang starts as and
// returns to after each post.
QString PostLanguageSetting();

// Post: the button's pressed look; barred (the button disabled by the room):
// a box; else the composer's HTML, unless it is empty, only "&nbsp;" (a
// box) or nothing once "&nbsp;", "<P>", "</P>" and CR LF are taken out,
// queued as "POSTMESSAGE^" html "^" PostLang "]" (the HTML escaped as every
// typed room field is). In every case the composer is emptied and PostLang
// set back to the setting. Nothing happens without a loaded lobby.
void BtnPost_Click();

// The lobby's browser timer: unless the scroll-suspend box is ticked, the
// board's document kept (BoardDocument), scrolled to its end, events let run
// once; the composer's document kept (ComposeDocument) with its body
// editable, and one typed smiley code turned into its picture.
void BrowserTimer_Timer();

// The smiley picker's page loaded (its address holds "smileys", any case):
// the smiley table filled from its links, each link's first child element
// whose alt text holds a blank giving code (after the last blank), picture
// (its src) and caption (before it). False for any other page.
bool ReadSmileyPage(const QString& URL, const platform::WebDocument* document);

// "Web Ranks": the pressed look, 200 ms of the program's clock, then the
// web server's league leaders page in the desktop's browser.
void BtnBuynow_Click();
// The league leaders page on the web server.
QString LeagueLeadersAddress();
