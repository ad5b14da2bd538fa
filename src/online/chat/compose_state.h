#pragma once
// What the three chat compose boxes (the chat window's, the main window's
// in-game panel and the lobby's noticeboard composer) share: the colours last
// applied in any of them and the smileys of the server's smiley page. One
// copy for the program: the game context owns it and installs it; code
// reaches it through Compose().
#include <QString>
#include <cstdint>
#include <vector>

struct SmileyEntry {
    QString Code;      // the text typed for the smiley
    QString ImageSrc;  // the picture's address as the smiley page writes it
    QString Caption;   // what the smiley shows
};

struct ComposeState {
    ComposeState();

    // Set by every colour choice in any box; empty until the first.
    QString ComposeTextColour;
    QString ComposeBackColour;

    // Entries 1 to SmileyCount are the smileys (entry 0 is never one). The
    // list has room for 20 and grows by 20 when it is full.
    std::vector<SmileyEntry> Smileys;
    int16_t SmileyCount = 0;
    // No smileys, room for 20.
    void ClearSmileys();
    void AddSmiley(const SmileyEntry& entry);
};

ComposeState& Compose();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallCompose(ComposeState* state);
