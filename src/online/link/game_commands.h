#pragma once
// Running one received game command: the link hands each whole command, split
// into its fields (fields[1] the word), to ProcessGameCommand. The interpreter
// of the words installs itself here; until one is installed nothing runs.
// Tests install a RecordingGameCommands and read what was run.
#include <QStringList>

class GameCommands {
public:
    virtual ~GameCommands() = default;
    virtual void ProcessGameCommand(const QStringList& /*fields*/) {}
};

// Runs fields with the installed interpreter.
void ProcessGameCommand(const QStringList& fields);
// nullptr restores the base, which runs nothing. The caller keeps ownership.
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
