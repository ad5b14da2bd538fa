#pragma once
// One challenge or on-line game: who the opponent is, what is played, where
// and for what. The game in play is one of these (CurrentGame), off line too.
// A value: assigning one to another copies every field.
#include <QString>
#include <cstdint>

struct ChallengeInfo {
    // The opponent's user id; 1 to 5 is a computer opponent of that level.
    int32_t OpponentID = 0;
    // The opponent's relay index; above 0 exactly while an on-line game runs.
    int32_t OpponentIndex = 0;
    QString OpponentName;
    // The on-line opponent has conceded or gone.
    int16_t OpponentConceded = 0;
    // The opponent's rating (no challenge message carries it).
    int32_t OpponentRating = 0;
    // The opponent's country code (its flag picture's name) and message language.
    QString Country;
    QString MessageLang;
    // 1 Short Snooker, 2 Full Snooker, 3 Mega Snooker, 4 Pool, 5 9 Ball,
    // 7 Test Snooker.
    int32_t GameType = 0;
    // 1 Novice, 2 Amateur, 3 Club, 4 Professional, 5 Master.
    int16_t Level = 0;
    // The game is ranked.
    bool ForPoints = false;
    // Guide length by skill level; cleared at game over.
    bool Handicap = false;
    // Played without the object-ball path guide.
    bool NoAid = false;
    // The checksum of the challenger's table file (online/chat/table_checksum.h).
    int16_t Reserved = 0;
    // The table design's file name.
    QString Venue;
    // The challenge number, carried in every relay datagram.
    int32_t GameNumber = 0;
    // The league the result server puts the game in.
    int16_t League = 0;
    // Points at stake.
    int16_t WouldWin = 0;
    int32_t RoomGameID = 0;
};
