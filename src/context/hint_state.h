#pragma once
// The start screen's hints as read from hints.txt. The game context owns
// the table.
#include <QString>
#include <cstdint>
#include <vector>

struct HintState {
    // Entries 1..HintCount (entry 0 unused); room grows ten at a time.
    std::vector<QString> Hints = std::vector<QString>(11);
    int16_t HintCount = 0;
};

HintState& HintTable();
// Installs a table (nullptr restores the program's own). The caller keeps ownership.
void InstallHints(HintState* hints);
