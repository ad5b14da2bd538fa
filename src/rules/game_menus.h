#pragma once
// The game-type, skill, legs, break and waiting-room menus kept in step with
// the game in play, and their handlers.
#include <QString>
#include <QStringList>
#include <cstdint>

struct RefereeState;

// The five skill menu items, Novice (level 1) to Master (level 5).
QStringList SkillMenuItems();

// Sets referee's game type (-1 keeps it) and level (0 keeps it), ticks their
// menus, repairs game type 0 to Short Snooker (reported and shown), stores
// the setting "GameType" and enables the break, skill, waiting-room and legs
// menus as the game allows. A new level also sets the live table's
// AccuratePhysics.
void SetMenusFromGameType(RefereeState& referee, int32_t NewType, int16_t NewLevel);

// The game-type menus: each sets its type and, unless the table editor is
// active, closes every message box and starts a new game.
void ShortSnooker_Click();
void FullSnooker_Click();
void Pool_Click();
void NineBall_Click();
void MnuTestSnooker_Click();
// Mega Snooker: the same, but the message boxes stay open.
void MnuMegaSnooker_Click();

// Legs := n, stored in the setting "legs"; the legs item of n is ticked
// (none when n is not 1, 3, 5, 7, 9 or 15).
void SetLegs(int16_t n);
void mnu1leg_Click();
void Mnu3Legs_Click();
void mnu5legs_Click();
void mnu7legs_Click();
void mnu9legs_Click();
void mnu15legs_Click();

// "Pass the break": off line the turn passes to the next player; on line
// the opponent is told. The menu item is disabled either way.
void PassBreak_Click();
