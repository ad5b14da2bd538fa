#include "rules/rules_link.h"

namespace {

QuietLink g_standIn;
RulesLink* g_link = &g_standIn;

}  // namespace

RulesLink& GameLink() { return *g_link; }

void InstallGameLink(RulesLink* link) { g_link = link ? link : &g_standIn; }

bool GameLinkInstalled() { return g_link != &g_standIn; }
