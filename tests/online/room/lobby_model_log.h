#pragma once
// Writes what a lobby's model announces into a list of texts, in the order
// it comes ("Caption Loading", "Navigate NoticeBoard http://..."): for tests
// that check the room's requests in order, also among the window's own calls.
#include <QObject>
#include <QStringList>

#include "online/room/lobby_model.h"

inline void LogLobbyModel(LobbyModel& model, QStringList& log) {
    QObject::connect(&model, &LobbyModel::CaptionChanged, &model,
                     [&model, &log] { log << QStringLiteral("Caption ") + model.Caption(); });
    QObject::connect(&model, &LobbyModel::PaneNavigated, &model, [&log](const QString& pane, const QString& url) {
        log << QStringLiteral("Navigate ") + pane + QLatin1Char(' ') + url;
    });
}
