#pragma once
// Running one received game command: the link hands each whole command, split
// into its fields (fields[1] the word), to ProcessGameCommand, which runs it
// with the game-command interpreter (game_command_interpreter.h). Tests of
// the link install their own instead and read what was run.
#include <QStringList>

class GameCommands {
public:
    virtual ~GameCommands() = default;
    // The interpreter.
    virtual void ProcessGameCommand(const QStringList& fields);
};

// Runs fields with the installed interpreter.
void ProcessGameCommand(const QStringList& fields);
// nullptr restores the base, the interpreter. The caller keeps ownership.
void InstallGameCommands(GameCommands* commands);
