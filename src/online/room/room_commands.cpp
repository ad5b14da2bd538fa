/*
 * Hands room messages and challenge words to the installed objects, or to built-in ones while the
 * pointers are null; the choice is made at each call, so an installation takes effect with the
 * next message.
 */
#include "online/room/room_commands.h"

#include "foundation/log.h"

namespace {

RoomCommandReader* g_reader = nullptr;
ChallengeWords* g_challenges = nullptr;

}  // namespace

RoomCommandReader& RoomReader() {
    static RoomCommandReader builtin;
    return g_reader ? *g_reader : builtin;
}

void InstallRoomReader(RoomCommandReader* reader) { g_reader = reader; }

void ProcessRoomCommand(const QStringList& p) { RoomReader().ProcessRoomCommand(p); }

// value(1) yields an empty string when the message has no second field, so a short message is
// logged without failing.
void ChallengeWords::Read(const QStringList& p) { WriteLog(QStringLiteral("room word ") + p.value(1)); }

namespace {

// Stands in while no window is installed: does nothing, answers nothing.
class ChallengeWordsStandIn final : public ChallengeWords {
public:
    bool NewChallenge() override { return false; }
};

}  // namespace

ChallengeWords& RoomChallengeWords() {
    static ChallengeWordsStandIn builtin;
    return g_challenges ? *g_challenges : builtin;
}

void InstallChallengeWords(ChallengeWords* words) { g_challenges = words; }
