/*
 * Passes the lobby's requests on to the main window and to the shared computer and loop state. The
 * answer form is made on its first display; hiding it or asking whether it shows never makes one.
 */
#include "shell/holder_lobby.h"

#include "opponent/computer_state.h"
#include "rules/loop_state.h"
#include "shell/holder.h"

void HolderLobbyCalls::EndActionReplay() { holder_.EndActionReplay(); }

void HolderLobbyCalls::SetPausedGame(bool paused) { holder_.SetPausedGame(paused); }

void HolderLobbyCalls::StartGameFetch() { holder_.StartGameFetch(); }

void HolderLobbyCalls::SetEnergySave(bool on) { holder_.SetEnergySave(on); }

void HolderLobbyCalls::StopComputerGo() {
    Computer().StartNewGame = false;
    Loop().QuitComputerGo = true;
}

// The guarded pointer turns null if Qt destroys the form earlier, and deleting null does nothing.
HolderResponder::~HolderResponder() { delete form_.data(); }

void HolderResponder::Display() {
    if (!form_) form_ = new Responder(&holder_);
    form_->Display();
}

void HolderResponder::Hide() {
    if (form_) form_->hide();
}

bool HolderResponder::Visible() const { return form_ && form_->isVisible(); }
