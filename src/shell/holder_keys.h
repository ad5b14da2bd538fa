#pragma once
// The main window as the keyboard commands and design mode see it: its
// boxes and input control, the chat panel, the commands of play that need
// the window, the editor's vertex markers, current view and dialogs, and
// design mode. It holds nothing of its own; the key preview
// keeps one installed.
#include "editor/design_mode.h"
#include "input/compose_keys.h"
#include "input/editor_keys.h"
#include "input/key_window.h"
#include "input/keyboard_commands.h"
#include "input/play_keys.h"

class Holder;

class HolderKeys : public KeyWindow, public ComposeKeys, public PlayKeys, public EditorKeys, public DesignWindow {
public:
    explicit HolderKeys(Holder& holder) : h_(holder) {}

    // KeyWindow
    bool EditingTable() const override;
    void Beep() override;
    void ShowHelp(const QString& text, const QString& cssClass) override;
    void Notice(const QString& text) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& Default) override;
    void SystemMessage(const QString& text) override;
    void UnloadNonCriticalStacked() override;
    Dinput& Input() override;

    // ComposeKeys
    bool ComposeBody(QString& html) override;
    void ClearCompose() override;
    void FocusCompose() override;
    void AppendChat(const QString& html) override;
    bool HideChatTicked() const override;
    QString Iam() const override;

    // PlayKeys
    void MnuHalo_Click() override;
    void MnuRetake_Click() override;
    void ShowReplayWindow() override;
    void ToggleRecord() override;
    void NextReplay() override;
    void EndActionReplay() override;
    void SetHeadOffset(float metres) override;
    void ReleasePointer() override;
    void ReacquireInput() override;
    void SetCurrentLayout(int16_t layout) override;
    void ViewTo640x400() override;

    // EditorKeys
    void ToggleShowAllVerts() override;
    void CutAtTriangle() override;
    void ApplyCamera() override;
    void ShowObjectList() override;
    void EnterDesignMode() override;
    void LeaveDesignMode() override;

    // DesignWindow
    void ClearWheel() override;
    void EnableLoadTable() override;
    void LoadLightModels() override;
    void SetEditingTable(bool v) override;
    void ShowDesignMenu(bool v) override;
    void MakeResources() override;

private:
    Holder& h_;
};

// Installs keys in every place the keyboard commands reach the window;
// nullptr restores the stand-ins.
void InstallHolderKeys(HolderKeys* keys);

// Every key of the window reaches the keyboard commands first and then the
// control it goes to (the compose box's too). Auto-repeated presses are
// keys down again; auto-repeated releases are dropped, so a held key stays
// down until it is let go.
void InstallKeyPreview(Holder& holder);
