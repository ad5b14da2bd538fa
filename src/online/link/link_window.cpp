#include "online/link/link_window.h"

namespace {

LinkWindow* g_window = nullptr;

// Stands in while no window is installed: does nothing, answers nothing.
class LinkWindowStandIn final : public LinkWindow {
public:
    void SetLobbyCaption(const QString& /*caption*/) override {}
    bool BuffMeterVisible() const override { return false; }
    void ShowBuffMeter() override {}
    void DrawBuffMeter(double /*fraction*/, const QColor& /*colour*/) override {}
    // The same answer as a compose box without a document, so a caller sees no box rather than an
    // empty one.
    int ComposeHtmlLength() const override { return -1; }
    void ReplaceTypedSmiley() override {}
    bool AppendChatHtml(const QString& /*html*/, int /*scrollTop*/) override { return false; }
    void SetCharsCaption(const QString& /*caption*/) override {}
    void SendNewsSocketData(const QString& /*l*/) override {}
    void StoreWindowPositions() override {}
    void SetGameServerTimer(GameServerTimer /*timer*/, bool /*on*/) override {}
    bool LoadState(const QString& /*file*/, bool /*SetCameras*/) override { return false; }
    QString Caption() const override { return QString(); }
    void SetCaption(const QString& /*caption*/) override {}
    void RedrawScorePanel() override {}
    void SetEnergySave(bool /*on*/) override {}
    void ShowGalleryForm() override {}
    // Empty, as when the player cancels.
    QString InputBox(const QString& /*prompt*/, const QString& /*title*/) override { return QString(); }
    void RestoreMainWindow() override {}
};

}  // namespace

LinkWindow& LinkWin() {
    static LinkWindowStandIn base;
    return g_window ? *g_window : base;
}

void InstallLinkWindow(LinkWindow* window) { g_window = window; }
