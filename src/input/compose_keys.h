#pragma once
// The chat panel as the keys see it: the compose box the in-game chat line
// is typed into, the chat history it is echoed to, the "Hide chat" tick and
// the player's name. The main window implements it; until it does, this
// base has no compose document.
#include <QString>

class ComposeKeys {
public:
    virtual ~ComposeKeys() = default;

    // The compose body's inner HTML; false when the compose document or its
    // body does not exist.
    virtual bool ComposeBody(QString& /*html*/) { return false; }
    virtual void ClearCompose() {}
    // ChatFrame enabled, compose focused, its body white, ClearCompose.
    virtual void FocusCompose() {}
    // Appends html to the chat history's body and scrolls to its end.
    virtual void AppendChat(const QString& /*html*/) {}
    virtual bool HideChatTicked() const { return false; }
    virtual QString Iam() const { return {}; }
};

ComposeKeys& ComposeHost();
// nullptr restores the base. The caller keeps ownership.
void InstallComposeKeys(ComposeKeys* keys);
