#include "online/link/link_state.h"

namespace {

LinkState* g_link = nullptr;

}  // namespace

LinkState& Link() {
    // Made on first use, so that no socket exists before the application does.
    static LinkState builtin;
    return g_link ? *g_link : builtin;
}

void InstallLink(LinkState* link) { g_link = link; }
