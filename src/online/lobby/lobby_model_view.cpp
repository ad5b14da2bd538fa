#include "online/lobby/lobby_model_view.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "online/lobby/waiting.h"

LobbyModelView::LobbyModelView(waiting& form, LobbyModel& model) : QObject(&form), form_(form), model_(&model) {
    connect(&model, &LobbyModel::StatusChanged, this, &LobbyModelView::ShowStatus);
    // Only the player's choices arrive here: the model's own are shown with
    // the list's signals blocked.
    connect(form.StatusCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (model_) model_->SetStatusIndex(index);
    });
    ShowStatus();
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
