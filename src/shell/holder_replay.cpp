// The main window's share of the game-state files, the action replay and
// the ball trails.
#include <QLabel>

#include "input/strike.h"
#include "rules/shot_runner.h"
#include "render/ball_trails.h"
#include "shell/game_snapshots.h"
#include "shell/holder.h"

void Holder::saveState(const QString& file) { ::saveState(*this, file); }

void Holder::ExtendTrails() { continuetrails(); }

void Holder::whack() { ::whack(); }

void Holder::HideNonMessage() {
    if (NonMessage) NonMessage->hide();
}
