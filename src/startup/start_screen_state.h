#pragma once
// What the start screen keeps for the whole run of the program: closing the
// window removes its controls, not these, so a later showing (the About
// menu) finds them as the last run left them. The game context owns one.
#include <QString>

struct StartScreenState {
    // The player declined the offered program update.
    bool DontUpdate = false;
    // The whole body of the version file as last fetched.
    QString vtext;
    // SaveUpdate's failure box has been shown in this run.
    bool SaveFailureShown = false;
    // "Updates are off" has been logged in this run.
    bool UpdatesOffLogged = false;
};
