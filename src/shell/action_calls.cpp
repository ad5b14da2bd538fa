#include "shell/action_calls.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

ActionCalls g_base;
ActionCalls* g_calls = &g_base;

}  // namespace

void ActionCalls::OpenWebAddress(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

ActionCalls& Actions() { return *g_calls; }
void InstallActionCalls(ActionCalls* calls) { g_calls = calls ? calls : &g_base; }
