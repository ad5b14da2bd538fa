#pragma once
// The commands of play the keys give: the gallery upload, the tie-rule test
// position, the result server's test datagram, the computer's turn, one
// tick and the overlap check, which run here; and what the main window
// implements: the halo and retake menu items, the replays, the head offset,
// the view layouts and the input devices rebuilt.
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

    virtual void MnuHalo_Click() = 0;
    virtual void MnuRetake_Click() = 0;

    virtual void ShowReplayWindow() = 0;                    // at the current view + 900 twips
    virtual void ToggleRecord() = 0;                        // Replay.ToggleRecord
    virtual void NextReplay() = 0;
    virtual void EndActionReplay() = 0;

    virtual void SetHeadOffset(float metres) = 0;       // and the setting "HeadOffset"
    virtual void ReleasePointer() = 0;                      // arrow pointer, no confinement
    // "Re-acquiring mouse" in the caption while the input devices are rebuilt.
    virtual void ReacquireInput() = 0;
    virtual void SetCurrentLayout(int16_t layout) = 0;  // and ResizedAt := 1
    virtual void ViewTo640x400() = 0;                       // the current view's rectangle, UpdatePB
};

PlayKeys& PlayHost();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallPlayKeys(PlayKeys* keys);
