#pragma once
// The room chooser `RoomConnect`, "Choose your room": the small window in
// which a player not yet in a room picks one from the room list, a page of
// the web server shown in its browser (`RoomBrowser`). Before asking for the
// list it checks that the web server answers at all (update7/version.txt
// through its HTTP control `Inet`, 10 s, the thread held meanwhile); when it
// does not, a Yes/No box offers a route trace to the server's host and the
// chooser hides (it stays loaded; the menu command shows it and checks again).
//
// A room link is the address of a link on the list, three parts joined by
// "!": the base address of the room's pages, the room server (host or
// host:port), the room id. Clicking one cancels the navigation, stores the
// room in the main window (RoomURL, RoomID), enters it through the lobby's
// Connect, shows the lobby and closes the chooser, whatever Connect did.
//
// What the chooser asks of its window goes through RoomChooserWindow; the
// window itself (online/lobby/room_connect.*) passes its browser's events to
// the handlers below. Closing it is the main window's (RoomWin().CloseRoomChooser).
#include <QString>
#include <cstdint>

namespace platform {
class Inet;
class WebDocument;
}

class RoomChooserWindow {
public:
    virtual ~RoomChooserWindow() = default;
    // The window's HTTP transfer control, `Inet`.
    virtual platform::Inet& ProbeControl() = 0;
    // Navigates RoomBrowser.
    virtual void Navigate(const QString& url) = 0;
    // Hides the window (it stays loaded).
    virtual void HideChooser() = 0;
    // A standard modal box with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString& prompt, const QString& title) = 0;
    // A standard modal box with an OK button (the program's name as title).
    virtual void ShowOkBox(const QString& prompt) = 0;
    // Starts the system's route tracer to host (its one argument, no shell),
    // its output in a console window of the program's own that stays open.
    virtual void StartTracer(const QString& host) = 0;
};

// The texts the player sees.
inline const QString kChooserCaption = QStringLiteral("Choose your room");
inline const QString kPleaseWait = QStringLiteral("Please wait");
inline const QString kNoConnectionTitle = QStringLiteral("No connection");
inline const QString kRoomProblem = QStringLiteral("There is a problem connecting to the waiting room");
inline const QString kNoRoomList = QStringLiteral("No room list available");
// The probe's time-out, seconds.
constexpr int kProbeTimeout = 10;

// The room list page: the setting "WebServer" & "rooms.aspx".
QString RoomListAddress();
// The no-connection box's text for the web server's host, lines joined by CR LF.
QString NoConnectionText(const QString& host);
// The room id of a link's third part: the number the text begins with
// (blanks skipped, none: 0) to the nearest integer, a tie to the even one.
// False when it lies outside the 16-bit range.
bool ReadRoomId(const QString& text, int16_t& id);

// Form_Load: RoomBrowser shows "about:blank".
void RoomConnect_Load(RoomChooserWindow& w);
// The reachability probe, then the room list or the no-connection box (on
// either answer the chooser hides; Yes runs the tracer first).
void ShowRooms(RoomChooserWindow& w);
// Before every navigation of RoomBrowser: the chooser's own pages go
// through; any other address is cancelled (true) and read as a room link.
bool RoomBrowser_BeforeNavigate2(RoomChooserWindow& w, const QString& URL);
// The two halves of it. The chooser's own pages: "about:blank", the room
// list, "http:///" (whole, with case) and the browser's page of a failed
// name lookup.
bool ChoosersOwnPage(const QString& url);
// Reads a room link and enters the room (or shows the problem box). Entering
// unloads the chooser: after Connect, w is never touched again.
void ReadRoomLink(RoomChooserWindow& w, const QString& URL);
// A navigation failed: with a document, its body says "No room list
// available" and the error is handled (Cancel true).
void RoomBrowser_NavigateError(platform::WebDocument* document, bool& Cancel);
