#pragma once
// The lobby window `waiting`, "Internet Play Waiting Room": the room's player
// grid, the noticeboard, live scores, compose and smiley panes, the player's
// profile pane, the status list, the recent players, the moderator's rights,
// the row of skinned buttons and the block list. Building it (Form_Load)
// reads the player's options and the window's place; laying it out
// (Form_Resize) follows every change of size and stores the place again;
// its keys post, clear, switch posting by Enter, save the board and show the
// Invert colour. What the panes and buttons do lives in the room's code
// (online/room/); the window shows it and passes the player's actions on.
//
// While loaded the window answers the room's questions about its controls
// (LobbyControls, by the controls' names).
#include <QPushButton>
#include <array>

#include "online/lobby/waiting_form.h"
#include "online/room/lobby_controls.h"

struct LobbyState;
class LobbyComposer;
class WaitingControls;

// The controls, and the calls the parts make on them, are WaitingForm's
// (waiting_form.h); this builds, lays out and answers for them, and owns the
// parts.
class waiting : public WaitingForm {
    Q_OBJECT
public:
    // Builds the window on the lobby's members (Form_Load).
    explicit waiting(LobbyState& lobby, QWidget* parent = nullptr);
    ~waiting() override;

    // Lays the window out at its present size (also run by every resize).
    void Form_Resize();
    // Keys, with the program's key codes (13 Enter, 27 Escape, 121 F10,
    // 123 F12) and shift bits (1 Shift, 2 Ctrl, 4 Alt).
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_KeyUp(int KeyCode, int Shift);

    // The screen's twips per pixel (1440 / the logical DPI).
    double TwipsPerPixel() const;
    // The player grid's column widths in twips, as the last layout set them.
    const std::array<int, 7>& GridColumnTwips() const { return columnTwips_; }

    // The grid's mouse, the flag tip, the profile pane, the ban and block
    // panel (BlockFrame, Blockgrid); owned by the window.
    WaitingControls* Controls = nullptr;
    // The noticeboard composer's controls and timers; owned by the window.
    LobbyComposer* Composer = nullptr;

protected:
    // The room decides whether the lobby may close (not during a game in play).
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The window's keys come first, whichever of its controls has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeControls();
    void Form_Load();
    void ReadPlace();
    void StorePlace();
    void WriteBoardFile();

    LobbyState& lobby_;
    // The scrolling check box's whole caption, as translated.
    QString suspendCaption_;
    std::array<int, 7> columnTwips_{};
    bool loaded_ = false;
};
