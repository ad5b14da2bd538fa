/*
 * Turns the ticked skill menu item into the computer's opponent id and asks the result server for
 * the stakes of that game.
 */
#include "opponent/ai_opponent.h"

#include <QString>

#include "rules/game_menus.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"

void SetAIOppoid() {
    ChallengeInfo& game = Referee().CurrentGame;
    const QStringList items = SkillMenuItems();  // Novice (level 1) to Master (5)
    // Levels count from 1 and the items from 0; were several ticked, the highest level would win.
    for (int level = 1; level <= items.size(); ++level)
        if (RulesUi().MenuChecked(items[level - 1])) game.OpponentID = level;
    GameLink().SendWinSocketData(QStringLiteral("STAKES^%1^%2^%3^%4^1^0]")
                                     .arg(GameLink().UserID())
                                     .arg(game.OpponentID)
                                     .arg(game.GameType)
                                     .arg(game.Level));
}
