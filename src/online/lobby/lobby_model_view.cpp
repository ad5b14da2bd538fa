#include "online/lobby/lobby_model_view.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "online/lobby/waiting.h"

LobbyModelView::LobbyModelView(waiting& form, LobbyModel& model) : QObject(&form), form_(form), model_(&model) {
    connect(&model, &LobbyModel::CaptionChanged, this, [this] { form_.setWindowTitle(model_->Caption()); });
    connect(&model, &LobbyModel::StatusChanged, this, &LobbyModelView::ShowStatus);
    connect(&model, &LobbyModel::RecentPlayerAdded, this, [this](const QString& entry) { form_.RecentPlayers->addItem(entry); });
    connect(&model, &LobbyModel::RecentPlayersCleared, this, [this] { form_.RecentPlayers->clear(); });
    // Only the player's choices arrive here: the model's own are shown with
    // the list's signals blocked.
    connect(form.StatusCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (model_) model_->SetStatusIndex(index);
    });
    form_.setWindowTitle(model.Caption());
    ShowStatus();
    ShowRecentPlayers();
}

void LobbyModelView::ShowStatus() {
    if (!model_) return;
    QComboBox& combo = *form_.StatusCombo;
    const QSignalBlocker quiet(combo);
    const QStringList entries = model_->StatusList();
    bool same = combo.count() == entries.size();
    for (int i = 0; same && i < combo.count(); ++i) same = combo.itemText(i) == entries[i];
    if (!same) {
        combo.clear();
        combo.addItems(entries);
    }
    combo.setCurrentIndex(model_->StatusIndex());
    combo.setEnabled(model_->StatusEnabled());
}

void LobbyModelView::ShowRecentPlayers() {
    form_.RecentPlayers->clear();
    form_.RecentPlayers->addItems(model_->RecentPlayers());
}
