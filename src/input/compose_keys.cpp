#include "input/compose_keys.h"

namespace {

// Stands in while no window is installed: does nothing, answers nothing.
class ComposeKeysStandIn final : public ComposeKeys {
public:
    bool ComposeBody(QString& /*html*/) override { return false; }
    void ClearCompose() override {}
    void FocusCompose() override {}
    void AppendChat(const QString& /*html*/) override {}
    bool HideChatTicked() const override { return false; }
    QString Iam() const override { return {}; }
};

ComposeKeysStandIn g_none;
ComposeKeys* g_current = &g_none;

}  // namespace

ComposeKeys& ComposeHost() { return *g_current; }

void InstallComposeKeys(ComposeKeys* keys) { g_current = keys ? keys : &g_none; }
