#pragma once
// The room connection's side of what the game link asks of it: results
// queued for the room server, the watching status, the account page.
#include "online/link/link_to_room.h"

class RoomForLink final : public LinkToRoom {
public:
    // QRoomData(text) while the lobby is loaded (Room().lobby).
    bool PassResult(const QString& text) override;
    // The status list's entry 4, then SendStatus.
    void ShowWatching() override;
    // The room window's OpenMyAccount.
    void OpenMyAccount() override;
};
