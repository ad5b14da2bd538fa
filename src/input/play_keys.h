#pragma once
// The commands of play the keys give: the gallery upload, the tie-rule test
// position, the result server's test datagram, the computer's turn, one
// tick and the overlap check, which run here; and what the main window
// implements: the halo and retake menu items, the replays, the head offset,
// the view layouts and the input devices rebuilt (until it does, those do
// nothing). Tests override every command to record it.
#include <cstdint>

class PlayKeys {
public:
    virtual ~PlayKeys() = default;

    virtual void StartGalleryUpload();                    // F1
    virtual void SetupDraw();                             // the tie-rule test position
    virtual void SendTestNotFound();                      // "TESTNOTFOUND]" to the result server
    virtual void Computergo();
    virtual void cycle();                                 // one simulation tick
    virtual void CheckOverlap();

    virtual void MnuHalo_Click() {}
    virtual void MnuRetake_Click() {}
    // The league the player plays in (the room's number).
    virtual int32_t CurrentLeague() const { return 0; }

    virtual void ShowReplayWindow() {}                    // at the current view + 900 twips
    virtual void ToggleRecord() {}                        // Replay.ToggleRecord
    virtual void NextReplay() {}
    virtual void EndActionReplay() {}

    virtual void SetHeadOffset(float /*metres*/) {}       // and the setting "HeadOffset"
    virtual void ReleasePointer() {}                      // arrow pointer, no confinement
    // "Re-acquiring mouse" in the caption while the input devices are rebuilt.
    virtual void ReacquireInput() {}
    virtual void SetCurrentLayout(int16_t /*layout*/) {}  // and ResizedAt := 1
    virtual void ViewTo640x400() {}                       // the current view's rectangle, UpdatePB
};

PlayKeys& PlayHost();
// nullptr restores the base. The caller keeps ownership.
void InstallPlayKeys(PlayKeys* keys);
