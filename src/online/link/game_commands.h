#pragma once
// Running one received game command: the link hands each whole command, split
// into its fields (fields[1] the word), to ProcessGameCommand, which runs it
// with the game-command interpreter (game_command_interpreter.h). Tests of
// the link install a RecordingGameCommands instead and read what was run.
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

class RecordingGameCommands : public GameCommands {
public:
    // Each command as its fields joined by "^" up to the last non-empty one.
    void ProcessGameCommand(const QStringList& fields) override {
        QStringList used = fields.mid(1);
        while (!used.isEmpty() && used.last().isEmpty()) used.removeLast();
        run << used.join(QLatin1Char('^'));
    }
    QStringList run;
};
