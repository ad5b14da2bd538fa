/*
 * Keeps a small model of the lobby window (visible, minimised, position) beside the list of calls,
 * so a test can check either the final state or the sequence that led to it. The getters answer
 * from fields that the test sets or that earlier requests changed. The loaded hook lets a test act
 * in the middle of LoadLobby, as a form's own loading code would.
 */
#pragma once
// Records what was asked, in order, as short texts ("ShowLobby",
// "MinimiseLobby", "PaintLobby", ...).
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>

#include "online/room/room_window.h"

class RecordingRoomWindow : public RoomWindow {
public:
    bool ProgramEnding() const override { return programEnding; }
    QString PreferredGame() const override { return preferredGame; }
    void SetSendDataEnabled(bool on) override {
        sendDataOn = on;
        // Recorded on each request, even when the state does not change.
        calls << (on ? QStringLiteral("SendData on") : QStringLiteral("SendData off"));
    }
    int WelcomeBoxes() const override { return welcomeBoxes; }
    void CloseLastWelcomeBox() override {
        // The count stops at 0, but the request is recorded either way, so a surplus call still
        // shows in calls.
        if (welcomeBoxes > 0) --welcomeBoxes;
        calls << QStringLiteral("CloseLastWelcomeBox");
    }
    void ShowRooms() override { calls << QStringLiteral("ShowRooms"); }
    void CloseRoomChooser() override { calls << QStringLiteral("CloseRoomChooser"); }
    // Leaves no entry in calls; a test looks at iam instead.
    void SetIam(const QString& name) override { iam = name; }
    // The flag is written as a number: "HandFlag 1" or "HandFlag 0".
    void SetHandFlag(bool on) override { calls << QStringLiteral("HandFlag %1").arg(on); }
    void OpenWebAddress(const QString& url) override { calls << QStringLiteral("OpenWebAddress ") + url; }
    void MinimiseMainWindow() override { calls << QStringLiteral("MinimiseMainWindow"); }
    void OpenMyAccount() override { calls << QStringLiteral("OpenMyAccount"); }
    void StartChatKeepAlive() override { calls << QStringLiteral("StartChatKeepAlive"); }
    void BuildLanguageFlags(const QString& list) override { calls << QStringLiteral("BuildLanguageFlags ") + list; }
    void BuildChatPanelFlags(const QString& list) override { calls << QStringLiteral("BuildChatPanelFlags ") + list; }

    void LoadLobby() override {
        calls << QStringLiteral("LoadLobby");
        // Recorded first, so whatever the hook causes comes after "LoadLobby" in calls. The test
        // for an empty hook is needed because calling an empty std::function throws.
        if (loaded) loaded();
    }
    // Leaves visible, minimised and position as they were; only the call is noted.
    void UnloadLobby() override { calls << QStringLiteral("UnloadLobby"); }
    bool LobbyActive() const override { return lobbyActive; }
    void ShowLobby() override {
        visible = true;
        // Showing also restores a minimised lobby, whereas MinimiseLobby leaves visible true and
        // HideLobby leaves minimised alone. lobbyActive follows none of them; the test sets it.
        minimised = false;
        calls << QStringLiteral("ShowLobby");
    }
    void HideLobby() override {
        visible = false;
        calls << QStringLiteral("HideLobby");
    }
    void MinimiseLobby() override {
        minimised = true;
        calls << QStringLiteral("MinimiseLobby");
    }
    void NudgeLobby() override { calls << QStringLiteral("NudgeLobby"); }
    void LobbyToTop() override { calls << QStringLiteral("LobbyToTop"); }
    QPoint LobbyPosition() const override { return position; }
    void MoveLobby(const QPoint& at) override {
        position = at;
        calls << QStringLiteral("MoveLobby %1 %2").arg(at.x()).arg(at.y());
    }
    void PaintLobby() override { calls << QStringLiteral("PaintLobby"); }

    bool programEnding = false;
    QString preferredGame;
    QString iam;
    QPoint position;
    bool sendDataOn = true;
    int welcomeBoxes = 0;
    bool lobbyActive = false;
    bool visible = false;
    bool minimised = false;
    QStringList calls;
    // Runs when the lobby loads (its members made by then).
    std::function<void()> loaded;
};
