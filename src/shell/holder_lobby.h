#pragma once
// The main window's side of the lobby's pages (LobbyCalls): opening a game
// from the gallery through its replay, pause, game-fetch timer and energy
// saving, and stopping the computer's turn for an accepted challenge. And
// the answer form, made at the first challenge.
#include <QPointer>

#include "online/chat/challenge_answers.h"
#include "online/lobby/responder.h"
#include "online/room/lobby_calls.h"

class Holder;

class HolderLobbyCalls : public LobbyCalls {
public:
    explicit HolderLobbyCalls(Holder& holder) : holder_(holder) {}

    void EndActionReplay() override;
    void SetPausedGame(bool paused) override;
    void StartGameFetch() override;
    void SetEnergySave(bool on) override;
    void StopComputerGo() override;

private:
    Holder& holder_;
};

class HolderResponder : public ResponderForm {
public:
    explicit HolderResponder(Holder& holder) : holder_(holder) {}
    ~HolderResponder() override;

    void Display() override;
    void Hide() override;
    bool Visible() const override;
    // The form once made, else nullptr.
    Responder* Form() const { return form_; }

private:
    Holder& holder_;
    QPointer<Responder> form_;
};
