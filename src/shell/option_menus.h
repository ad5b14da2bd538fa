#pragma once
// Handlers of the option menus that the keyboard also reaches: the
// nomination halo (H) and the retake of the last shot (Backspace).
class SnapshotWindow;

// The halo's tick turned over and stored as "yes" or "no" under "halo".
void MnuHalo_Click();
// Refused with a box on line and in games for points; handed to the
// computer's turn while it runs; else the table as it stood before the
// last shot, and picking the cue ball at the bottom of the mode stack.
void MnuRetake_Click(SnapshotWindow& window);
