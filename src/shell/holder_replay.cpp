// The main window's share of the game-state files, the action replay, its
// replay and gallery windows, and the ball trails.
#include <QLabel>

#include "input/strike.h"
#include "physics/physics_world.h"
#include "rules/referee_state.h"
#include "rules/shot_runner.h"
#include "online/link/link_state.h"
#include "render/ball_trails.h"
#include "shell/game_snapshots.h"
#include "shell/holder.h"
#include "shell/replay_window.h"

namespace {

// The replay window's view of the main window.
class HolderReplayHost : public ReplayFormHost {
public:
    explicit HolderReplayHost(Holder& h) : h_(h) {}
    // Hands out a reference, so the replay window can move through the frames by writing to the
    // number directly.
    int32_t& FrameNo() override { return h_.Frame().FrameNo; }
    bool PausedGame() const override { return h_.PausedGame(); }
    void SetPausedGame(bool v) override { h_.SetPausedGame(v); }
    void NextReplay() override { ::NextReplay(h_); }
    // Null until the window has a view set, so the caller must check.
    ClsView* CurrentView() override { return h_.ViewSet() ? h_.ViewSet()->Currentview() : nullptr; }
    float ScaleWidth() const override { return h_.ScaleWidth(); }
    float ScaleHeight() const override { return h_.ScaleHeight(); }

private:
    Holder& h_;
};

}  // namespace

// Makes the replay window on the first call and returns the same one afterwards. The host is made
// first because the form is constructed with a reference to it.
ReplayForm& Holder::LoadReplayForm() {
    if (!replayForm_) {
        replayHost_ = std::make_unique<HolderReplayHost>(*this);
        replayForm_ = new ReplayForm(*replayHost_, this);
    }
    return *replayForm_;
}

GalleryForm& Holder::LoadGalleryForm() {
    if (!galleryForm_) galleryForm_ = new GalleryForm(Link().ArSocket, this);
    return *galleryForm_;
}

// This and the two methods below never make the replay window: while there is none, nothing is
// being recorded, the folder is empty and a frame count is dropped.
bool Holder::RecordingFrames() const { return replayForm_ && replayForm_->Recording(); }

QString Holder::FrameOutPath() const { return replayForm_ ? replayForm_->FrameFolder() : QString(); }

void Holder::ShowFrameCount(const QString& text) {
    if (replayForm_) replayForm_->ShowFrameCount(text);
}

// The colons are needed, because the member's own name would otherwise hide the free function.
void Holder::saveState(const QString& file) { ::saveState(*this, file); }

void Holder::ExtendTrails() { continuetrails(); }

void Holder::whack() { ::whack(Live(), Referee()); }

void Holder::HideNonMessage() {
    if (NonMessage) NonMessage->hide();
}
