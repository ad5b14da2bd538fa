#pragma once
// The main window as the keyboard commands and design mode see it: its
// mode, switches, boxes, chat panel, views and the scene under edit. Made
// for each key event (it holds nothing of its own).
#include "editor/design_mode.h"
#include "input/keyboard_commands.h"

class Holder;

class HolderKeys : public KeyWindow, public DesignWindow {
public:
    explicit HolderKeys(Holder& holder) : h_(holder) {}

    bool EngineExists() const override;
    void ClearEnergySave() override;
    int32_t moving() const override;
    void SetMoving(int32_t bits) override;
    int32_t mode() const override;
    void Setmode(int32_t m, int16_t NewPointer, bool SaveUndo) override;
    void PopMode(int16_t n) override;
    bool EditingTable() const override;
    bool PausedGame() const override;
    void SetPausedGame(bool v) override;
    bool ActionReplay() const override;
    void Beep() override;
    void ShowHelp(const QString& text, const QString& cssClass) override;
    void Notice(const QString& text) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& Default) override;
    void SystemMessage(const QString& text) override;
    Dinput& Input() override;
    void MouseChange() override;
    bool ComposeBody(QString& html) override;
    void ClearCompose() override;
    void FocusCompose() override;
    void AppendChat(const QString& html) override;
    bool HideChatTicked() const override;
    QString Iam() const override;
    void StartGalleryUpload() override;
    void SetupDraw() override;
    void SendTestNotFound() override;
    void Computergo() override;
    void SetQuitComputerGo() override;
    void ShowReplayWindow() override;
    void SetHeadOffset(float metres) override;
    bool NoJerk() const override;
    void SetNoJerk(bool v) override;
    void ToggleRecord() override;
    void cycle() override;
    void MnuHalo_Click() override;
    void MnuRetake_Click() override;
    void SetLegacySpin(bool v) override;
    void NextReplay() override;
    void EndActionReplay() override;
    void ReleasePointer() override;
    void CheckOverlap() override;
    void UnloadNonCriticalStacked() override;
    void ReacquireInput() override;
    void SetCurrentLayout(int16_t layout) override;
    void ViewTo640x400() override;
    void ShowObjectList() override;
    int32_t CurrentLeague() const override;
    void SlideTexture(const Vec2& delta) override;
    void ScaleTexture(const Vec2& factors) override;
    void SelectAll(bool v) override;
    void ScaleSelection(float factor) override;
    void ToggleShowAllVerts() override;
    void GridAtHeight(float h) override;
    void ToggleSnap(bool& nowOn) override;
    bool HighlitSkin(int16_t& skin) const override;
    void RewindSkin(int16_t skin) override;
    void DeleteHighlitAndSelected() override;
    void ProjectCyl() override;
    void CutAtTriangle() override;
    void SelectVertsOnGrid() override;
    void ProjectSelectedOntoGrid() override;
    void growbuds(int16_t days) override;
    void GrabTexture(int16_t skin) override;
    void UndoStep(int16_t direction) override;
    void ApplyCamera() override;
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

// Every key of the window reaches the keyboard commands first and then the
// control it goes to (the compose box's too). Auto-repeated presses are
// keys down again; auto-repeated releases are dropped, so a held key stays
// down until it is let go.
void InstallKeyPreview(Holder& holder);
