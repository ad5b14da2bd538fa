/*
 * Passes each call on to the link, room and referee state or to a free function of the same name,
 * keeping no copy, so a getter gives the value of the moment.
 */
#include "online/room/online_link.h"

#include "online/link/game_server_client.h"
#include "online/link/link_state.h"
#include "online/link/relay_socket.h"
#include "online/link/result_reports.h"
#include "online/link/result_socket.h"
#include "online/room/room_presence.h"
#include "online/room/room_state.h"
#include "rules/referee_state.h"

int32_t OnlineLink::UserID() const { return Link().UserID; }

int32_t OnlineLink::MyIndex() const { return Link().MyIndex; }

bool OnlineLink::Spectating() const { return Link().Spectating; }

bool OnlineLink::NoResponseWarned() const { return Link().NoResponseWarned; }

bool OnlineLink::OpponentStrikeWaiting() const {
    const DatagramQueue& ring = Link().GameCommandQueue;
    // Looks through the waiting datagrams without moving ReadPointer, so they stay queued. With 8
    // slots, reading at 6 and writing at 1, it visits 6, 7 and 0; equal pointers mean an empty
    // queue.
    for (int32_t at = ring.ReadPointer; at != ring.WritePointer; at = (at + 1) % kQueueSlots)
        if (ring.Slots[static_cast<size_t>(at)].Text.startsWith(QLatin1String("SHOOT^"))) return true;
    return false;
}

// The leading :: picks the free function; without it the method would call itself without end.
void OnlineLink::SendWinSocketData(const QString& l) { ::SendWinSocketData(l); }

void OnlineLink::SendUdpData(const QString& l) { ::SendUdpData(l); }

void OnlineLink::QGameData(const QString& l) {
    // Without an opponent, or while spectating, the text is dropped, not kept for later.
    if (Referee().CurrentGame.OpponentIndex != 0 && !Link().Spectating) Link().GameDataBuffer += l;
}

bool OnlineLink::ConnectedToRoom() const { return Room().ConnectedToRoom; }

void OnlineLink::SetConnectedForGame(bool connected) { ::SetConnectedForGame(connected); }

void OnlineLink::SendGameServerData(const QString& l) { ::SendGameServerData(l); }

void OnlineLink::SendGameState(int32_t id, const QString& file) { ::SendGameState(id, file); }

void OnlineLink::reportwin(int16_t winner, bool test) { ::reportwin(winner, test); }
