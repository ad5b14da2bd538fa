#pragma once
// The game commands run, recorded instead of interpreted.
#include <QStringList>

#include "online/link/game_commands.h"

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
