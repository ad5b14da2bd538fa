/*
 * Adapts the main window to the interface the table chooser calls, so the chooser itself needs no
 * knowledge of Holder.
 */
#pragma once
// The main window as the table chooser sees it.
#include "shell/table_chooser.h"

class Holder;

class HolderChooserHost : public TableChooserHost {
public:
    explicit HolderChooserHost(Holder& holder) : h_(holder) {}

    bool EditingTable() const override;
    void SetEditingTable(bool on) override;
    void MakeThumbnail(const QString& path, const QString& base, int width, int height) override;
    int16_t FindCueView() override;
    bool AskYesNo(const QString& prompt) override;
    void Tell(const QString& prompt) override;
    bool InOnlineGame() const override;
    void LoadForPlay(const QString& path, const QString& name) override;
    void RebuildResources() override;
    void NewGame() override;
    void SetGameMenus() override;

private:
    // Held by reference and not owned: the Holder must outlive this host, which the chooser owns.
    Holder& h_;
};
