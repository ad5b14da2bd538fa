#pragma once
// The referee as loading a table reaches it: the game type in play, the
// snooker family, the rack and the game menus.
#include "physics/table_load_links.h"

class RulesLoadReferee : public TableLoadReferee {
public:
    int32_t GameType() const override;
    void SetGameType(int32_t gameType) override;
    bool IsSnookerGame(int32_t gameType) const override;
    void Setupballs(int32_t gameType) override;
    void SetMenusFromGameType(int32_t NewType, int16_t NewLevel) override;
};
