/*
 * Each setter stores its value before it emits, so a directly connected slot that reads the model
 * back already finds the new state.
 */
#include "online/room/lobby_model.h"

void LobbyModel::SetCaption(const QString& caption) {
    caption_ = caption;
    emit CaptionChanged();
}

void LobbyModel::SetStatusList(const QStringList& entries) {
    status_ = entries;
    // The old index belonged to the old entries. Kept, it could point past the end of a shorter
    // list, and StatusText checks only for a negative index.
    statusIndex_ = -1;
    emit StatusChanged();
}

void LobbyModel::SetStatusIndex(int index) {
    // With three entries 2 is kept, while 3 and -5 both become -1.
    statusIndex_ = index >= 0 && index < status_.size() ? index : -1;
    emit StatusChanged();
}

void LobbyModel::SetStatusEnabled(bool enabled) {
    statusEnabled_ = enabled;
    emit StatusChanged();
}

void LobbyModel::AddRecentPlayer(const QString& entry) {
    recent_ << entry;
    emit RecentPlayerAdded(entry);
}

void LobbyModel::ClearRecentPlayers() {
    recent_.clear();
    emit RecentPlayersCleared();
}

void LobbyModel::SetColours(int32_t back, int32_t grid) {
    hasColours_ = true;
    backColour_ = back;
    gridColour_ = grid;
    emit ColoursChanged();
}

void LobbyModel::SetFont(const QString& name, float size) {
    hasFont_ = true;
    fontName_ = name;
    fontSize_ = size;
    emit FontChanged();
}

void LobbyModel::NavigatePane(const QString& pane, const QString& url) {
    pages_[pane] = url;
    emit PaneNavigated(pane, url);
}

void LobbyModel::ShowPostControls() {
    postControls_ = true;
    emit PostControlsChanged();
}
