#pragma once
// Both players of a challenge must play the same table. The challenge names
// its table by file name only, and a player may have edited the file of that
// name: the challenger sends the checksum of its file in the challenge's
// otherwise unused field (ChallengeInfo::Reserved), the acceptor compares it
// with its own, and both load the table from the file at the game's start.
#include <QString>
#include <cstdint>

// The CRC-16 (ISO 3309) of the table file venue names in the tables folder
// (an empty name: the default table), as a signed 16-bit number; 0 when the
// file is missing or its name is not a bare file name.
int16_t TableChecksum(const QString& venue);
