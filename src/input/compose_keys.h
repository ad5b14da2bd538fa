#pragma once
// The chat panel as the keys see it: the compose box the in-game chat line
// is typed into, the chat history it is echoed to, the "Hide chat" tick and
// the player's name. The main window implements it; without one, a
// stand-in has no compose document.
#include <QString>

class ComposeKeys {
public:
    virtual ~ComposeKeys() = default;

    // The compose body's inner HTML; false when the compose document or its
    // body does not exist.
    virtual bool ComposeBody(QString& html) = 0;
    virtual void ClearCompose() = 0;
    // ChatFrame enabled, compose focused, its body white, ClearCompose.
    virtual void FocusCompose() = 0;
    // Appends html to the chat history's body and scrolls to its end.
    virtual void AppendChat(const QString& html) = 0;
    virtual bool HideChatTicked() const = 0;
    virtual QString Iam() const = 0;
};

ComposeKeys& ComposeHost();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallComposeKeys(ComposeKeys* keys);
