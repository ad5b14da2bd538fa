/*
 * Passes each command to the installed GameCommands object, or to a local base object that runs
 * the interpreter while none is installed.
 */
#include "online/link/game_commands.h"

#include "online/link/game_command_interpreter.h"

namespace {

GameCommands* g_commands = nullptr;

}  // namespace

void GameCommands::ProcessGameCommand(const QStringList& fields) { InterpretGameCommand(fields); }

void ProcessGameCommand(const QStringList& fields) {
    static GameCommands base;
    (g_commands ? *g_commands : base).ProcessGameCommand(fields);
}

void InstallGameCommands(GameCommands* commands) { g_commands = commands; }
