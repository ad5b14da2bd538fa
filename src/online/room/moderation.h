#pragma once
// The moderators' buttons of the lobby: each builds one room message and
// queues it to the room server, which checks the moderator's rights and
// acts. Typed ids, reasons, rights and the shout's HTML pass through
// EscapeProtocolText. The input boxes' prompts and titles are not
// translated. UnBan and UnBlock open the panel (BlockFrame) as the ban or
// the block list and ask the server for it; a double click on a row lifts
// that ban (a red row) or block and closes the panel.
#include <QString>

void BtnBan_Click();
void BtnKick_Click();
void BtnBlock_Click();
void BtnGrant_Click();
void BtnRevoke_Click();
void BtnShout_Click();
void BtnUnBan_Click();
void BtnUnblock_Click();
// A double click on cell (row, col) of Blockgrid (row 0 the titles).
void Blockgrid_DblClick(int row, int col);
void Command1_Click();

// A ban's hours from the length box, read in the user's locale, written
// with a sign position (" 24", " 1.5"); "" when the length is empty, not a
// number or not above 0.
QString BanHours(const QString& typed);
