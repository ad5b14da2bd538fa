#pragma once
// What the referee asks of the main window: the interaction mode, the game
// menus (by control name or caption), the score panel, the resize marker,
// a few commands and the game-state snapshot. Message boxes, clearing them
// and letting pending events run go through the foundation's window
// services; the table markings through the table drawing of the loading
// links. The main window implements this; until one is installed a
// stand-in keeps the mode and the menu states itself.
#include <QString>
#include <cstdint>

class RulesWindow {
public:
    virtual ~RulesWindow() = default;

    // The interaction mode: 1 aim, 2 swing, 3 place the white, 22 running
    // shot, 33 computer thinking, 110 waiting for the other player, 116 the
    // opening question how to play.
    virtual int32_t mode() const = 0;
    // mode := m, stored on the mode stack at NewPointer (0: the next place).
    virtual void Setmode(int32_t m, int16_t NewPointer = 0, bool SaveUndo = true) = 0;

    // Enables or disables the game-type menu items.
    virtual void EnableGames(bool v) = 0;
    // Menu items by control name ("PassBreak", "MnuClub", "mnu3legs" ...) or
    // caption ("&New Game", "Object Ball Path" ...).
    virtual void SetMenuEnabled(const QString& item, bool enabled) = 0;
    virtual void SetMenuChecked(const QString& item, bool checked) = 0;
    virtual bool MenuChecked(const QString& item) const = 0;

    // The "&New Game" command: ends the game in play and starts a new one
    // with the current table.
    virtual void NewGame_Click() = 0;
    // The table editor is active.
    virtual bool EditingTable() const = 0;
    // The score panel is redrawn in the next frame.
    virtual void SetRefreshPanel() = 0;
    // The rebuild request: the HighResClock seconds of the last window
    // resize, 1 or 0.15 for the next frame (0.15 with the table's stored
    // cameras), 0 when nothing is pending.
    virtual double ResizedAt() const = 0;
    virtual void SetResizedAt(double t) = 0;
    // Clears the chat-compose focus flag and gives the keyboard focus to the
    // window's text box.
    virtual void FocusTextbox() = 0;
    // The player's own name (the setting "Name"; empty when none is chosen).
    virtual QString Iam() const = 0;
    // The handicap flag read from the setting "Hand" when the window loaded.
    virtual bool HandFlag() const = 0;
    // Writes the current game state to file.
    virtual void saveState(const QString& file) = 0;
    // The program's own non-waiting box with three buttons captioned t1 to t3
    // that carry the action codes op1 to op3.
    virtual long MyMsgBox3(const QString& prompt, const QString& title, long op1, const QString& t1,
                           long op2, const QString& t2, long op3, const QString& t3) = 0;
    // Draws one frame of every view (in modes 22 and 33 with one simulation
    // tick unless DontCycle).
    virtual void redraw(bool DontCycle) = 0;
    // The quit and concede confirmation; with quit false it asks about
    // conceding the game in progress.
    virtual void ConfirmQuit(bool quit) = 0;
    // The main window's mouse pointer: 1 the arrow, 11 the hourglass.
    virtual void SetMousePointer(int16_t pointer) = 0;
    // Frees the mouse cursor from any clip rectangle.
    virtual void ReleaseCursorClip() = 0;
    // The main window is minimised.
    virtual bool Minimised() const = 0;
    // Flashes the main window's taskbar button once.
    virtual void FlashTaskbar() = 0;
};

RulesWindow& RulesUi();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallRulesWindow(RulesWindow* window);
