#pragma once
// Breaking a pane of glass with a ball: a mark where it broke, a message to
// the player and a report to the result server. The marks only grow while
// the program runs; the drawing code shows them.
#include <QString>
#include <cstdint>
#include <vector>

#include "physics/ball_record.h"
#include "platform/gfx/d3dx_types.h"

// One broken pane (40 bytes as a packed record): where, a vector of
// length 0.1 lying in the pane, (0, 0, 0.1), and the material "broken".
struct SmashMark {
    Vec3 Position;
    Vec3 InPane;
    Vec3 Up;
    float Material = 0;
};

struct SmashState {
    // Elements 1..SmashCount (element 0 unused).
    std::vector<SmashMark> SmashMarks = std::vector<SmashMark>(1);
    int32_t SmashCount = 0;
    // HighResClock seconds of the last smash; a pane breaks at most once a second.
    double LastSmash = -1e9;
    // The message of a smash in the tick that is running, shown once the
    // tick is over (nothing inside a tick lets events run).
    QString PendingMessage;
};

SmashState& Smashes();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallSmashes(SmashState* state);

// Where the smash report goes: the main window's datagram socket, pointed at
// the result server (ServerIP). The link installs its own; until it does, a
// stand-in knows no user id and sends nothing.
class SmashReportLink {
public:
    virtual ~SmashReportLink() = default;
    // The machine's user id (myGUID).
    virtual QString myGUID() const = 0;
    // Sends one datagram to the result server.
    virtual void SendWinSocketData(const QString& datagram) = 0;
};

SmashReportLink& SmashReport();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallSmashReport(SmashReportLink* link);

// A ball met the glass at contact (its normal points to the ball). At most
// once a second, and only with the setting "smash" at "Y": a mark, the
// report "SMASH^" user id "^" table "^" height "]" (the texts escaped for the
// wire) and a message kept for ShowSmashMessage.
void GlassSmash(const ContactRecord& contact);
// Shows the message of a smash kept during the tick, if any.
void ShowSmashMessage();
