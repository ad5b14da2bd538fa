#include "online/room/lobby_calls.h"
#include "online/room/challenge_lock.h"
#include "online/room/lobby_controls.h"

namespace {

// Not owned: whoever installs an object must install nullptr before destroying it, or the next
// LobbyWin call returns a dangling reference.
LobbyControls* g_controls = nullptr;
LobbyCalls* g_calls = nullptr;

// Stands in while no window is installed: does nothing, answers nothing.
class LobbyControlsStandIn final : public LobbyControls {
public:
    std::shared_ptr<platform::WebDocument> PaneDocument(const QString& /*pane*/) const override { return nullptr; }
    void StopPane(const QString& /*pane*/) override {}
    void SetVisible(const QString& /*control*/, bool /*visible*/) override {}
    bool Visible(const QString& /*control*/) const override { return false; }
    void SetEnabled(const QString& /*control*/, bool /*enabled*/) override {}
    // Controls count as enabled although Visible says they are hidden.
    bool Enabled(const QString& /*control*/) const override { return true; }
    bool SuspendScroll() const override { return false; }
    int InnerHeight() const override { return 0; }
    // Not zero, so a caller may divide twips by it: 150 twips make 10 pixels.
    int TwipsPerPixel() const override { return 15; }
    // The value for no row; 0 would mean the title row.
    int GridRowAt(int /*y*/) const override { return -1; }
    int GridColAt(int /*x*/) const override { return -1; }
    int GridColPos(int /*col*/) const override { return 0; }
    int GridRow() const override { return 0; }
    void SetGridRow(int /*row*/) override {}
    QRect GridRect() const override { return {}; }
    void SetGridHeight(int /*height*/) override {}
    void ClearGridToolTip() override {}
    bool TipVisible() const override { return false; }
    void ShowTip(bool /*on*/) override {}
    int TipWidth() const override { return 0; }
    void MoveTip(const QPoint& /*at*/) override {}
    void SetTipLabel(const QString& /*text*/) override {}
    void SetTipLabelWidth(int /*width*/) override {}
    bool ProfileVisible() const override { return false; }
    void PlaceProfile(const QRect& /*place*/) override {}
    void NavigateProfile(const QString& /*url*/, const QByteArray& /*postData*/, const QString& /*headers*/) override {}
    void ProfileToFront() override {}
    // The caller's html is left as it was, so only the result tells that there is no body.
    bool ComposeBody(QString& /*html*/) const override { return false; }
    void SetComposeBody(const QString& /*html*/) override {}
    void ClearComposer() override {}
    void Press(const QString& /*button*/) override {}
    bool InputBox(const QString& /*prompt*/, const QString& /*title*/, const QString& /*Default*/,
                          QString& answer) override {
        // Cleared so that a cancelled box leaves no earlier text in answer.
        answer.clear();
        return false;
    }
    void SystemMessage(const QString& /*text*/) override {}
    // No is the answer that refuses: CheckChallengeTarget then gives up a challenge to a player on
    // a different version and unlocks the lobby.
    bool SystemYesNo(const QString& /*text*/, const QString& /*title*/) override { return false; }
    QString RecentPlayersText() const override { return {}; }
    QString RightComboText() const override { return {}; }
    void ShowBlockPanel(int /*left*/, int /*width*/) override {}
    void HideBlockPanel() override {}
    void BlockPanelToFront() override {}
    void PlaceBlockGrid(int /*left*/, int /*width*/) override {}
    void SetBlockPanelTexts(const QString& /*caption*/, const QString& /*label*/, int /*labelWidth*/) override {}
    void SetBlockColumnWidths(const QList<int>& /*widths*/) override {}
};

}  // namespace

LobbyControls& LobbyWin() {
    // Built on the first call and kept until the program ends, so the reference stays valid after
    // another object is installed.
    static LobbyControlsStandIn base;
    return g_controls ? *g_controls : base;
}

void InstallLobbyControls(LobbyControls* controls) { g_controls = controls; }

namespace {

// Stands in while no window is installed: does nothing, answers nothing.
class LobbyCallsStandIn final : public LobbyCalls {
public:
    void StopComputerGo() override {}
    void EndActionReplay() override {}
    void SetPausedGame(bool /*paused*/) override {}
    void StartGameFetch() override {}
    void SetEnergySave(bool /*on*/) override {}
};

}  // namespace

LobbyCalls& LobbyCall() {
    static LobbyCallsStandIn base;
    return g_calls ? *g_calls : base;
}

void InstallLobbyCalls(LobbyCalls* calls) { g_calls = calls; }

// The "::" picks the free function; without it the name would find this member, which takes two
// arguments.
void LobbyCalls::CheckChallengeTarget(int16_t& index, bool& ok) { ok = ::CheckChallengeTarget(index); }

// Here the "::" also prevents endless recursion, since the plain name would call this method
// again.
void LobbyCalls::CompleteChallenge() { ::CompleteChallenge(); }
