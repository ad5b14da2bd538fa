/*
 * Carries out what the table chooser asks by passing the requests on to the main window, the
 * referee's current game or the table loader. It keeps no state beyond its reference to the main
 * window, so an answer reflects the moment of the call.
 */
#include "shell/table_chooser_host.h"

#include <QApplication>

#include "engine/camera_type.h"
#include "engine/view_set.h"
#include "physics/load_design.h"
#include "rules/game_menus.h"
#include "rules/referee_state.h"
#include "shell/holder.h"
#include "shell/option_menus.h"
#include "shell/thumbnail_picture.h"

bool HolderChooserHost::EditingTable() const { return h_.EditingTable(); }
void HolderChooserHost::SetEditingTable(bool on) { h_.SetEditingTable(on); }

void HolderChooserHost::MakeThumbnail(const QString& path, const QString& base, int width, int height) {
    // Without a renderer nothing is drawn and no picture file is written.
    if (TableRenderer* renderer = h_.Renderer()) ::MakeThumbnail(*renderer, path, base, width, height);
}

int16_t HolderChooserHost::FindCueView() {
    ClsViewSet* views = h_.ViewSet();
    // A missing view set gives 0, the same answer as having no cue view.
    return views ? views->FindView(CameraTypeCue) : 0;
}

bool HolderChooserHost::AskYesNo(const QString& prompt) {
    return h_.AskYesNo(prompt, QApplication::applicationName());
}
void HolderChooserHost::Tell(const QString& prompt) { h_.ShowMessage(prompt, QApplication::applicationName()); }

bool HolderChooserHost::InOnlineGame() const { return Referee().CurrentGame.OpponentIndex != 0; }

void HolderChooserHost::LoadForPlay(const QString& path, const QString& name) {
    // Cleared before loading, so the load already finds a game not played for points.
    Referee().CurrentGame.ForPoints = false;
    LoadDesign(path, name, true);
}

void HolderChooserHost::RebuildResources() { h_.State().ResizedAt = 0.15; }
void HolderChooserHost::NewGame() { clicknewgame(); }
void HolderChooserHost::SetGameMenus() { SetMenusFromGameType(Referee(), Referee().CurrentGame.GameType, 0); }
