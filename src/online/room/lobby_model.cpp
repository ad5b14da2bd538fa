#include "online/room/lobby_model.h"

void LobbyModel::SetCaption(const QString& caption) {
    caption_ = caption;
    emit CaptionChanged();
}

void LobbyModel::SetStatusList(const QStringList& entries) {
    status_ = entries;
    statusIndex_ = -1;
    emit StatusChanged();
}

void LobbyModel::SetStatusIndex(int index) {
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
