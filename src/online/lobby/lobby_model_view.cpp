/*
 * Copies a LobbyModel's state onto the lobby window's controls and sends the player's status
 * choice back. The constructor connects the signals first and then shows everything the model
 * already holds, so changes made before the view existed appear too. The Show methods read the
 * model's current values rather than carrying changes, and can therefore be repeated freely.
 */
#include "online/lobby/lobby_model_view.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "foundation/translation.h"
#include "online/lobby/lobby_grid_view.h"
#include "online/lobby/waiting_form.h"
#include "platform/web/web_browser.h"

LobbyModelView::LobbyModelView(WaitingForm& form, LobbyModel& model) : QObject(&form), form_(form), model_(&model) {
    connect(&model, &LobbyModel::CaptionChanged, this, [this] { form_.setWindowTitle(model_->Caption()); });
    connect(&model, &LobbyModel::StatusChanged, this, &LobbyModelView::ShowStatus);
    connect(&model, &LobbyModel::RecentPlayerAdded, this, [this](const QString& entry) { form_.RecentPlayers->addItem(entry); });
    connect(&model, &LobbyModel::RecentPlayersCleared, this, [this] { form_.RecentPlayers->clear(); });
    connect(&model, &LobbyModel::ColoursChanged, this, &LobbyModelView::ShowColours);
    connect(&model, &LobbyModel::FontChanged, this, &LobbyModelView::ShowFont);
    connect(&model, &LobbyModel::PaneNavigated, this, &LobbyModelView::Navigate);
    connect(&model, &LobbyModel::PostControlsChanged, this, &LobbyModelView::ShowPostControls);
    // Only the player's choices arrive here: the model's own are shown with
    // the list's signals blocked.
    connect(form.StatusCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The QPointer turns null once the model is destroyed, while the combo box may still send
        // signals.
        if (model_) model_->SetStatusIndex(index);
    });
    form_.setWindowTitle(model.Caption());
    ShowStatus();
    ShowRecentPlayers();
    ShowColours();
    ShowFont();
    ShowPostControls();
    // Pages the model was given before this view connected are opened now; panes without a page
    // are left alone.
    for (const QString& pane : {QStringLiteral("NoticeBoard"), QStringLiteral("LiveScores"), QStringLiteral("MyMessage"),
                                QStringLiteral("SmileyBrowser")})
        if (!model.PanePage(pane).isEmpty()) Navigate(pane, model.PanePage(pane));
}

void LobbyModelView::ShowStatus() {
    if (!model_) return;
    QComboBox& combo = *form_.StatusCombo;
    // Holds until the function returns. Without it, clearing, filling and selecting would each
    // look like the player's choice and be written back to the model.
    const QSignalBlocker quiet(combo);
    const QStringList entries = model_->StatusList();
    // The list is rebuilt only when it differs: a different length settles it at once, otherwise
    // the first unequal entry ends the loop.
    bool same = combo.count() == entries.size();
    for (int i = 0; same && i < combo.count(); ++i) same = combo.itemText(i) == entries[i];
    if (!same) {
        combo.clear();
        combo.addItems(entries);
    }
    combo.setCurrentIndex(model_->StatusIndex());
    combo.setEnabled(model_->StatusEnabled());
}

// Has no null check because only the constructor calls it, while the model is certain to exist.
void LobbyModelView::ShowRecentPlayers() {
    form_.RecentPlayers->clear();
    form_.RecentPlayers->addItems(model_->RecentPlayers());
}

void LobbyModelView::ShowColours() {
    // Until the model has colours, the controls keep the palette they have.
    if (!model_ || !model_->HasColours()) return;
    QPalette p = form_.palette();
    p.setColor(QPalette::Window, FromBgr(model_->BackColour()));
    form_.setPalette(p);
    for (QWidget* w : {static_cast<QWidget*>(form_.grid), static_cast<QWidget*>(form_.RecentPlayers)}) {
        QPalette q = w->palette();
        // Base is the role that item views paint behind their entries, while Window colours the
        // form itself.
        q.setColor(QPalette::Base, FromBgr(model_->GridColour()));
        w->setPalette(q);
    }
}

void LobbyModelView::ShowFont() {
    if (model_ && model_->HasFont()) ApplyFont(&form_, model_->FontName(), model_->FontSize());
}

void LobbyModelView::ShowPostControls() {
    // Only ever reveals the controls; nothing here hides them again.
    if (!model_ || !model_->PostControlsShown()) return;
    form_.BtnPost->show();
    form_.MyMessage->show();
}

void LobbyModelView::Navigate(const QString& pane, const QString& url) {
    // A pane name the form does not know yields null and is ignored.
    if (platform::WebBrowser* b = form_.Pane(pane)) b->Navigate(url);
}
