#pragma once
// What the game link asks of the room connection, which sits above it: the
// link includes nothing of the room. The game context installs the room's
// own (online/room/room_for_link.h); tests may install theirs.
#include <QString>

class LinkToRoom {
public:
    virtual ~LinkToRoom() = default;
    // A result the result server did not acknowledge goes to the room server
    // instead, queued as it is (true); while no lobby is loaded nothing is
    // queued (false).
    virtual bool PassResult(const QString& text) = 0;
    // The lobby's status list shows "Watching", and the status is sent.
    virtual void ShowWatching() = 0;
    // The account page, opened because the result server knows no such player.
    virtual void OpenMyAccount() = 0;
};

LinkToRoom& ToRoom();
// nullptr restores the stand-in, which has no room: it queues nothing and
// shows nothing. The caller keeps ownership.
void InstallLinkToRoom(LinkToRoom* room);
