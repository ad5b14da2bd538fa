#pragma once
// A loaded lobby with recording controls and a few players read from PLAYER
// lines, for the tests of the player grid, the moderators' buttons and the
// bean payments.
#include "foundation/hive.h"
#include "protocol/wire_messages.h"
#include "online/room/lobby_controls.h"
#include "online/room/lobby_life.h"
#include "online/room/room_words.h"
#include "room_fixture.h"
#include "support/recording_lobby_controls.h"

class GridLobbyFixture : public RoomFixture {
protected:
    GridLobbyFixture() {
        InstallLobbyControls(&controls);
        LoadLobbyWindow();
        Model().SetStatusList({"Free", "Busy", "Away", "Playing", "Watching"});
        ctx.room.ConnectedToRoom = true;
        ctx.link.UserID = 5;
        ctx.link.myGUID = QStringLiteral("own-guid");
        Hive().SetValue(QStringLiteral("MessageLang"), QStringLiteral("en"));
    }
    ~GridLobbyFixture() override { InstallLobbyControls(nullptr); }

    // Reads one room message as the drain hands it on.
    static void Read(const QString& message) {
        QStringList p;
        ParseCommaList(message, p);
        ReadRoomWord(p);
    }
    // A player joins: a PLAYER line of 26 fields; the grid's rows follow.
    void AddPlayer(int id, const QString& name, const QString& code = QStringLiteral("en"),
                   const QString& language = QStringLiteral("English"), const QString& guid = QString()) {
        QStringList f(27);
        f[1] = QStringLiteral("PLAYER");
        f[2] = name;
        f[14] = guid.isEmpty() ? QStringLiteral("g") + QString::number(id) : guid;
        f[21] = language;
        f[23] = QStringLiteral("0");
        f[24] = QString::number(id);
        f[25] = QStringLiteral("9");
        f[26] = code;
        Read(f.mid(1).join(QLatin1Char('^')));
        controls.rows = ctx.room.lobby->grid.Rows();
    }
    LobbyState& Lobby() { return *ctx.room.lobby; }

    RecordingLobbyControls controls;
};
