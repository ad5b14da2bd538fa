#include "rules/rules_link.h"

namespace {

// Knows no id and sends nothing.
class StandInLink : public RulesLink {
public:
    int32_t UserID() const override { return 0; }
    int32_t MyIndex() const override { return 0; }
    bool Spectating() const override { return false; }
    bool ConnectedToRoom() const override { return false; }
    void SendWinSocketData(const QString&) override {}
    void SendGameServerData(const QString&) override {}
    void SendUdpData(const QString&) override {}
    void SendGameState(int32_t, const QString&) override {}
    void QGameData(const QString&) override {}
    void SetConnectedForGame(bool) override {}
    void reportwin(int16_t, bool) override {}
    bool NoResponseWarned() const override { return false; }
};

StandInLink g_standIn;
RulesLink* g_link = &g_standIn;

}  // namespace

RulesLink& GameLink() { return *g_link; }

void InstallGameLink(RulesLink* link) { g_link = link ? link : &g_standIn; }
