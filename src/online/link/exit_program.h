#pragma once
// Leaving the program and conceding the frame: the orderly quit that tells
// an on-line opponent and the room before the program ends, the player's
// concession with its reason when made out of turn, and the probe that
// tells whether the result of a concession can reach the servers.
//
// What these ask of the main window, the room and the referee's end of a
// frame goes through LeavingCalls; the main window installs its own.
#include <QString>

class LeavingCalls {
public:
    virtual ~LeavingCalls() = default;
    // The computer's search must stop.
    virtual void SetQuitComputerGo() = 0;
    // The frame loop shuts the program down at its next pass.
    virtual void SetProgramEnding() = 0;
    // Closes the room connection (RoomSocket).
    virtual void CloseRoomSocket() = 0;
    // A modal input box; the text entered, empty when cancelled.
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& Default) = 0;
    // The connectivity probe: asks the program's web server.
    virtual bool InternetConnected();
    // Ends the frame against the computer: the referee's own end of a frame.
    virtual void checkforgameover(bool conceded);
};

LeavingCalls& Leaving();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallLeavingCalls(LeavingCalls* calls);

// Tells an on-line opponent and the room, lets events run for a second so
// the queued commands leave, then asks the frame loop to end the program.
void Exitprogram();
// The player's concession of the frame; true when it was made.
bool ConcedeFrame();
// True when the program's web server answers a small request: the address
// of version.txt in its update7 folder, from the setting "WebServer"
// (default "http://" & the servers' address & "/").
bool InternetConnected();
// The probe's address.
QString VersionProbeUrl();
