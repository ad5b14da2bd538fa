#pragma once
// One player of the room's list, as the room server's PLAYER lines describe
// them (the fields the lobby does not read are kept all the same).
#include <QDateTime>
#include <QString>
#include <cstdint>

struct RoomPlayer {
    QString Name;
    QString Text3;
    int32_t Number5 = 0;
    QDateTime Date6;
    int32_t Number7 = 0;
    int32_t Number8 = 0;
    int32_t Number9 = 0;
    int32_t Number10 = 0;
    int32_t Number11 = 0;
    QString Town;
    QString Comments;
    // The player's unique key; PLAYER lines are matched on it.
    QString GUID;
    // The player's program version.
    QString Version;
    QString Text16;
    int16_t Rating = 0;
    // 0 Free, 1 Busy, 2 Away, 3 Playing, 4 Watching, 5 Lurk.
    int16_t Status = 0;
    QString Text19;
    // The country code: the flag picture's name.
    QString Country;
    QString LanguageName;
    QString Text22;
    int32_t ID = 0;
    int16_t Level = 0;
    // Two characters.
    QString LanguageCode;
    QString Text27;
};
