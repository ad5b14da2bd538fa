#include "online/link/link_window.h"

namespace {

LinkWindow* g_window = nullptr;

}  // namespace

LinkWindow& LinkWin() {
    static LinkWindow base;
    return g_window ? *g_window : base;
}

void InstallLinkWindow(LinkWindow* window) { g_window = window; }
