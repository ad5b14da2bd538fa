#include "online/link/link_to_room.h"

namespace {

LinkToRoom* g_room = nullptr;

class NoRoom final : public LinkToRoom {
public:
    bool PassResult(const QString& /*text*/) override { return false; }
    void ShowWatching() override {}
    void OpenMyAccount() override {}
};

}  // namespace

LinkToRoom& ToRoom() {
    static NoRoom none;
    return g_room ? *g_room : none;
}

void InstallLinkToRoom(LinkToRoom* room) { g_room = room; }
