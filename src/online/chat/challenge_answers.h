#pragma once
// What the answer form shows and offers, without the form: the twelve
// reasons a challenge may be declined for (their positions are the reason
// indexes both players read), the challenger's challenge-profile page, and
// the form itself as the room's challenge words see it. The lobby's form
// (online/lobby/responder.h) installs itself; tests install their own.
#include <QString>
#include <QStringList>
#include <cstdint>

struct ChallengeInfo;

// The reasons in their fixed order, translated in the display form.
QStringList FillReasons();

// "support/challengeprofile.aspx?pid=" challenger "&gt=" family (1 snooker,
// 2 Pool, 3 9 Ball) "&lvl=" ... "&myid=" own id, "&NOBA=true" last for a game
// without the object-ball guide. The values are URL-encoded (the table's
// name came from the room server).
QString ChallengeProfileQuery(const ChallengeInfo& c, int32_t myId);

class ResponderForm {
public:
    virtual ~ResponderForm() = default;
    // Shows IncomingChallenge, asking "Will you play ?".
    virtual void Display() = 0;
    virtual void Hide() = 0;
    // A challenge is being answered.
    virtual bool Visible() const = 0;
};

ResponderForm& TheResponder();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallResponder(ResponderForm* form);
