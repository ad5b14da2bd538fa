/*
 * Turns menu clicks into settings of the shared RefereeState and keeps ticks, enabled items and
 * stored settings in line with them. A game-type click goes through SetMenusFromGameType and then,
 * outside the table editor, starts a new game. The legs handlers all end in SetLegs, which neither
 * starts nor restarts a game. Passing the break changes the turn directly off line, but on line
 * only sends a message.
 */
#include "rules/game_menus.h"

#include <array>

#include "foundation/hive.h"
#include "foundation/log.h"
#include "foundation/support_address.h"
#include "foundation/window_services.h"
#include "physics/physics_params.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"

namespace {

struct TypeItem {
    const char* item;
    int32_t type;
};

// SetMenusFromGameType walks this whole list to tick one item and untick the rest, so a new game
// type needs an entry here to show a tick.
constexpr std::array<TypeItem, 6> kTypeItems{{{"MnuTestSnooker", kTestSnooker},
                                              {"ShortSnooker", kShortSnooker},
                                              {"FullSnooker", kFullSnooker},
                                              {"MnuMegaSnooker", kMegaSnooker},
                                              {"Pool", kPool},
                                              {"NineBall", kNineBall}}};

struct LegsItem {
    const char* item;
    int16_t legs;
};

constexpr std::array<LegsItem, 6> kLegsItems{{{"mnu1leg", 1},
                                              {"Mnu3Legs", 3},
                                              {"mnu5legs", 5},
                                              {"mnu7legs", 7},
                                              {"mnu9legs", 9},
                                              {"mnu15legs", 15}}};

// Level 0 leaves the skill as it is. In the table editor only the type and its menus change, and
// the game is not restarted.
void ChooseGameType(int32_t type) {
    SetMenusFromGameType(Referee(), type, 0);
    RulesWindow& ui = RulesUi();
    if (ui.EditingTable()) return;
    Window().ClearMessage(QString());
    ui.NewGame_Click();
}

}  // namespace

// The order matters: position i stands for level i + 1, and SetMenusFromGameType picks the tick by
// position.
QStringList SkillMenuItems() {
    return {QStringLiteral("MnuNovice"), QStringLiteral("MnuAmateur"), QStringLiteral("MnuClub"),
            QStringLiteral("MnuPro"), QStringLiteral("MnuMaster")};
}

void SetMenusFromGameType(RefereeState& ref, int32_t NewType, int16_t NewLevel) {
    ChallengeInfo& game = ref.CurrentGame;
    RulesWindow& ui = RulesUi();

    // Only -1 means "keep". A 0 is taken over as given and is caught by the repair below.
    if (NewType != -1) game.GameType = NewType;
    for (const TypeItem& t : kTypeItems)
        ui.SetMenuChecked(QLatin1String(t.item), game.GameType == t.type);

    const QStringList skills = SkillMenuItems();
    // Level 4 ticks position 3, MnuPro. A level of 7 ticks Novice, yet game.Level keeps the 7.
    if (NewLevel != 0) {
        game.Level = NewLevel;
        // Any level outside 2..5 ticks Novice.
        const int checked = NewLevel >= 2 && NewLevel <= 5 ? NewLevel - 1 : 0;
        for (int i = 0; i < skills.size(); ++i) ui.SetMenuChecked(skills[i], i == checked);
        // The two switches differ at level 5, which has accurate physics but not the true guides.
        ref.TrueGuides = NewLevel == 3 || NewLevel == 4;
        Physics().AccuratePhysics = NewLevel == 3 || NewLevel == 4 || NewLevel == 5;
    }

    // Comes before the setting is stored, so a type of 0 is not written to it.
    if (game.GameType == 0) {
        ReportError(QStringLiteral("Gametype was zero - Setting to Short Snooker - Please report to ") +
                        SupportAddress() + QStringLiteral(" if the problem persists or recurrs"),
                    true);
        game.GameType = kShortSnooker;
    }

    Hive().SetValue(QStringLiteral("GameType"), QString::number(game.GameType));

    const bool online = game.OpponentIndex != 0;
    const QString passBreak = QStringLiteral("PassBreak");
    // Switched off first and on again only before the break shot, and on line only while the turn
    // is the local player's.
    ui.SetMenuEnabled(passBreak, false);
    if (ref.Breakshot && (!online || ref.IAmPlayer == ref.CurrentPlayer))
        ui.SetMenuEnabled(passBreak, true);

    if (online) {
        for (const QString& item : skills) ui.SetMenuEnabled(item, false);
    }

    // Leaving for the waiting room is possible before the break, or at any time against a
    // computer; the number of legs is fixed once the break has been played.
    ui.SetMenuEnabled(QStringLiteral("MnuWaitingRoom"),
                      ref.Breakshot || ref.Player(2).IsComputer);
    ui.SetMenuEnabled(QStringLiteral("mnulegs"), ref.Breakshot);
}

void ShortSnooker_Click() { ChooseGameType(kShortSnooker); }
void FullSnooker_Click() { ChooseGameType(kFullSnooker); }
void Pool_Click() { ChooseGameType(kPool); }
void NineBall_Click() { ChooseGameType(kNineBall); }
void MnuTestSnooker_Click() { ChooseGameType(kTestSnooker); }

// Does not go through ChooseGameType, so a change to the steps there has to be repeated here if it
// should hold for this type too.
void MnuMegaSnooker_Click() {
    SetMenusFromGameType(Referee(), kMegaSnooker, 0);
    RulesWindow& ui = RulesUi();
    if (!ui.EditingTable()) ui.NewGame_Click();
}

void SetLegs(int16_t n) {
    // Pool and 9 Ball read this as the length of the match: more than half of it wins, so 7 legs
    // need 4.
    Referee().Legs = n;
    RulesWindow& ui = RulesUi();
    for (const LegsItem& l : kLegsItems) ui.SetMenuChecked(QLatin1String(l.item), l.legs == n);
    Hive().SetValue(QStringLiteral("legs"), QString::number(n));
}

void mnu1leg_Click() { SetLegs(1); }
void Mnu3Legs_Click() { SetLegs(3); }
void mnu5legs_Click() { SetLegs(5); }
void mnu7legs_Click() { SetLegs(7); }
void mnu9legs_Click() { SetLegs(9); }
void mnu15legs_Click() { SetLegs(15); }

void PassBreak_Click() {
    RefereeState& ref = Referee();
    RulesWindow& ui = RulesUi();
    if (ref.CurrentGame.OpponentIndex == 0) {
        if (ref.Breakshot) {
            // Goes round the players: with two, 1 becomes 2 and 2 becomes 1.
            ref.CurrentPlayer = ref.CurrentPlayer >= ref.NumPlayers
                                    ? int16_t{1}
                                    : static_cast<int16_t>(ref.CurrentPlayer + 1);
            ui.SetRefreshPanel();
        } else {
            ReportError(
                QStringLiteral("was allowed to pass break even though it's not the breakshot!"),
                true);
        }
    } else {
        // CurrentPlayer is left alone here; only the message goes out.
        GameLink().QGameData(QStringLiteral("PASSBREAK]"));
    }
    // Stops a second pass of the same break; SetMenusFromGameType can enable the item again.
    ui.SetMenuEnabled(QStringLiteral("PassBreak"), false);
}
