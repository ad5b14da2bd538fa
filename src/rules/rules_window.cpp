#include "rules/rules_window.h"

#include <QHash>

namespace {

// Keeps the mode and the menu states; everything else does nothing.
class StandInWindow : public RulesWindow {
public:
    int32_t mode() const override { return mode_; }
    // Keeps the mode alone; there is no mode stack here, so the place and the undo flag are
    // dropped.
    void Setmode(int32_t m, int16_t, bool) override { mode_ = m; }
    void EnableGames(bool) override {}
    void SetMenuEnabled(const QString&, bool) override {}
    void SetMenuChecked(const QString& item, bool checked) override { checked_[item] = checked; }
    // An item that was never set reads as unchecked.
    bool MenuChecked(const QString& item) const override { return checked_.value(item, false); }
    void NewGame_Click() override {}
    bool EditingTable() const override { return false; }
    void SetRefreshPanel() override {}
    double ResizedAt() const override { return resizedAt_; }
    void SetResizedAt(double t) override { resizedAt_ = t; }
    void FocusTextbox() override {}
    QString Iam() const override { return {}; }
    bool HandFlag() const override { return false; }
    void saveState(const QString&) override {}
    long MyMsgBox3(const QString&, const QString&, long, const QString&, long, const QString&, long,
                   const QString&) override {
        // Returns at once, with no box shown.
        return 0;
    }
    void redraw(bool) override {}
    void ConfirmQuit(bool) override {}
    void SetMousePointer(int16_t) override {}
    void ReleaseCursorClip() override {}
    bool Minimised() const override { return false; }
    void FlashTaskbar() override {}

private:
    int32_t mode_ = 0;
    double resizedAt_ = 0;
    QHash<QString, bool> checked_;
};

StandInWindow g_standInRulesWindow;
RulesWindow* g_window = &g_standInRulesWindow;

}  // namespace

RulesWindow& RulesUi() { return *g_window; }

void InstallRulesWindow(RulesWindow* window) { g_window = window ? window : &g_standInRulesWindow; }
