/*
 * Keeps one current ActionCalls behind Actions(), never null, because installing nullptr falls
 * back to the static base object.
 */
#include "shell/action_calls.h"

#include "platform/system/web_opener.h"

namespace {

ActionCalls g_base;
ActionCalls* g_calls = &g_base;

}  // namespace

void ActionCalls::OpenWebAddress(const QString& url) { platform::OpenWebAddress(url); }

ActionCalls& Actions() { return *g_calls; }
void InstallActionCalls(ActionCalls* calls) { g_calls = calls ? calls : &g_base; }
