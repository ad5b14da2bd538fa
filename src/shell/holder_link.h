#pragma once
// The main window's side of the on-line link (LinkWindow): the waiting
// room's caption while the program signs on with the relay (the waiting
// room window keeps it here until it shows it), the link-quality bar
// BuffMeter, the in-game compose box, the news socket, the positions the
// keep-alive stores, and what the game server's client asks: its timers,
// restoring a game state, the caption, the gallery form and an input box.
#include <QString>

#include "online/link/link_window.h"

class Holder;

class HolderLinkWindow : public LinkWindow {
public:
    explicit HolderLinkWindow(Holder& holder) : h_(holder) {}
    void SetLobbyCaption(const QString& caption) override;
    bool BuffMeterVisible() const override;
    void ShowBuffMeter() override;
    void DrawBuffMeter(double fraction, const QColor& colour) override;
    int ComposeHtmlLength() const override;
    void ReplaceTypedSmiley() override;
    bool AppendChatHtml(const QString& html, int scrollTop) override;
    void SetCharsCaption(const QString& caption) override;
    void SendNewsSocketData(const QString& l) override;
    void StoreWindowPositions() override;
    void SetGameServerTimer(GameServerTimer timer, bool on) override;
    bool LoadState(const QString& file, bool SetCameras) override;
    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    void RedrawScorePanel() override;
    void SetEnergySave(bool on) override;
    void ShowGalleryForm() override;
    QString InputBox(const QString& prompt, const QString& title) override;
    void RestoreMainWindow() override;

    QString lobbyCaption;

private:
    Holder& h_;
};
