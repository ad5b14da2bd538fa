/*
 * Keeps the room's players twice, as records and as grid rows, and updates both from the PLAYER,
 * PLAYERLEFT and STATUS words. Records and rows are matched by the player id in the grid's id
 * column, since sorting reorders the rows and a departure reorders the records. Row colours come
 * from the record's status and the lobby's SelectedPlayerID, so both must be up to date before a
 * row is coloured.
 */
#include "online/room/player_list.h"

#include <QDateTime>
#include <algorithm>

#include "foundation/foundation_state.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/link_state.h"
#include "online/room/flag_code.h"
#include "online/room/room_state.h"
#include "online/room/room_steps.h"
#include "online/room/room_window.h"
#include "platform/system/file_paths.h"

namespace {

constexpr int kShieldCol = 1, kListNameCol = 2, kTownCol = 3, kStatusCol = 4, kCommentsCol = 5, kListIdCol = 6;
constexpr int16_t kBusy = 1, kPlaying = 3;
constexpr int kGrowth = 20;
// Players below this level carry the red shield.
constexpr int16_t kShieldLevel = 8;

// The status list's entry n; none: 381.
QString StatusEntry(const LobbyState& lobby, int n) {
    const QStringList entries = lobby.model.StatusList();
    if (n < 0 || n >= entries.size()) RaiseError(QStringLiteral("Invalid property array index"), 381);
    return entries[n];
}

QDateTime DateField(const QString& text) {
    if (text.trimmed().isEmpty()) return {};
    const QDateTime d = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!d.isValid()) RaiseError(QStringLiteral("Type mismatch"), 13);
    return d;
}

}  // namespace

int16_t FindPlayerById(const LobbyState& lobby, int32_t id) {
    // Records start at 1, which leaves 0 free for "none". The vector can hold spare records past
    // PlayerCount, so its size cannot bound the search.
    for (int16_t i = 1; i <= lobby.PlayerCount; ++i)
        if (lobby.RoomPlayers[static_cast<size_t>(i)].ID == id) return i;
    return 0;
}

int16_t FindPlayerByGuid(const LobbyState& lobby, const QString& guid) {
    for (int16_t i = 1; i <= lobby.PlayerCount; ++i)
        if (lobby.RoomPlayers[static_cast<size_t>(i)].GUID == guid) return i;
    return 0;
}

int FindGridRowById(const LobbyState& lobby, int32_t id) {
    for (int r = 1; r < lobby.grid.Rows(); ++r)
        if (Strict(lobby.grid.Text(r, kListIdCol), kLongMin, kLongMax) == id) return r;
    return 0;
}

void ColourPlayerRow(LobbyState& lobby, int row) {
    const int32_t id = static_cast<int32_t>(Strict(lobby.grid.Text(row, kListIdCol), kLongMin, kLongMax));
    const int16_t i = FindPlayerById(lobby, id);
    if (i == 0) return;
    const RoomPlayer& p = lobby.RoomPlayers[static_cast<size_t>(i)];
    int32_t colour = kFreeRowColour;
    // The first match wins: the selected row is yellow even when it is the player's own, and the
    // own row stays light blue while its status is busy or playing.
    if (id == lobby.SelectedPlayerID) {
        colour = kSelectedRowColour;
    } else if (id == Link().UserID) {
        colour = kOwnRowColour;
    } else if (p.Status == kBusy) {
        colour = kBusyRowColour;
    } else if (p.Status == kPlaying) {
        colour = kPlayingRowColour;
    }
    lobby.grid.SetRowBackColour(row, colour);
}

void FillPlayerRow(LobbyState& lobby, int row, int16_t record) {
    const RoomPlayer& p = lobby.RoomPlayers[static_cast<size_t>(record)];
    LobbyGrid& g = lobby.grid;
    // The flag picture goes into this same cell; the spaces leave room for it at the left.
    g.SetText(row, kListNameCol, QStringLiteral("    ") + p.Name);
    g.SetText(row, kTownCol, p.Town);
    g.SetText(row, kCommentsCol, p.Comments);
    g.SetText(row, kListIdCol, QString::number(p.ID));
    // ColourPlayerRow reads the id back from the grid, so the id column has to be filled first.
    ColourPlayerRow(lobby, row);
    g.SetPicture(row, kShieldCol, p.Level < kShieldLevel ? QStringLiteral("pics\\shield_red.png") : QStringLiteral("pics\\shield.png"));
    const QString flag = QStringLiteral("flags\\") + p.Country + QStringLiteral(".gif");
    const QString code = FlagCode(p.Country);
    g.SetPicture(row, kListNameCol,
                 !code.isEmpty() && platform::PathExists(Shared().ProgramFolder + flag) ? flag : QString());
    // A status outside the list raises 381 here, after the row's other cells are set.
    g.SetText(row, kStatusCol, StatusEntry(lobby, p.Status));
}

void SortGridByColumn(LobbyState& lobby, int col) {
    LobbyGrid& g = lobby.grid;
    // A new column starts at order 1; the same column again switches between 1 and 2.
    const int16_t order = col != lobby.SortColumn ? 1 : lobby.SortOrder == 1 ? 2 : 1;
    g.Sort(col, order);
    // The old marker, two characters long, has to go before SortColumn changes and before the new
    // one is added: on a second click "> Town" becomes "Town" and then "< Town". A negative
    // SortColumn means no title carries a marker.
    if (lobby.SortColumn >= 0) g.SetText(0, lobby.SortColumn, g.Text(0, lobby.SortColumn).mid(2));
    lobby.SortColumn = static_cast<int16_t>(col);
    lobby.SortOrder = order;
    g.SetText(0, col, (order == 1 ? QStringLiteral("> ") : QStringLiteral("< ")) + g.Text(0, col));
}

void RestoreGridSort(LobbyState& lobby) {
    if (lobby.SortOrder != 0) lobby.grid.Sort(lobby.SortColumn, lobby.SortOrder);
}

void HighlightSelectedPlayer(LobbyState& lobby) {
    // When the selection moves from 12 to 40, SelectedPlayerID is already 40 here, so
    // ColourPlayerRow gives the row of 12 its ordinary colour back; the second block then paints
    // the row of 40 yellow.
    if (lobby.SelectedPlayerID != 0 && lobby.SelectedPlayerID != lobby.PreviousSelectedID) {
        const int r = FindGridRowById(lobby, lobby.PreviousSelectedID);
        if (r > 0) ColourPlayerRow(lobby, r);
    }
    if (lobby.SelectedPlayerID != 0) {
        const int r = FindGridRowById(lobby, lobby.SelectedPlayerID);
        if (r != 0) ColourPlayerRow(lobby, r);
    }
    lobby.PreviousSelectedID = lobby.SelectedPlayerID;
}

void ReadPlayer(Steps& s) {
    LobbyState* lobby = Room().lobby.get();
    if (!lobby) return;
    int16_t i = 0;
    int row = 0;
    s.Step([&] { i = FindPlayerByGuid(*lobby, s.F(14)); });
    if (s.Test([&] { return i == 0; })) {
        s.Step([&] {
            ++lobby->PlayerCount;
            // size() - 1 is the highest index. With 21 records (0 to 20), player 21 makes the
            // vector grow to 21 + 20 + 1 = 42, which leaves room up to index 41.
            if (static_cast<int>(lobby->RoomPlayers.size()) - 1 < lobby->PlayerCount) {
                lobby->RoomPlayers.resize(static_cast<size_t>(lobby->PlayerCount + kGrowth + 1));
            }
            i = lobby->PlayerCount;
            lobby->grid.SetRows(lobby->PlayerCount + 1);
            row = lobby->PlayerCount;
        });
    } else {
        // The record was found by GUID, but the row is looked up by id; when no row has it, row is
        // 0 and FillPlayerRow below is skipped.
        s.Step([&] { row = FindGridRowById(*lobby, static_cast<int32_t>(Strict(s.F(24), kLongMin, kLongMax))); });
    }
    // Taken only after the resize above, which can move the records and would leave an earlier
    // reference dangling.
    RoomPlayer& r = lobby->RoomPlayers[static_cast<size_t>(i)];
    // Each field has a Step of its own, so the reader's error rule applies to it alone.
    const auto text = [&](QString& member, int f) { s.Step([&] { member = s.F(f); }); };
    const auto long32 = [&](int32_t& member, int f) {
        s.Step([&] { member = static_cast<int32_t>(Lenient(s.F(f), kLongMin, kLongMax)); });
    };
    const auto int16 = [&](int16_t& member, int f) {
        s.Step([&] { member = static_cast<int16_t>(Lenient(s.F(f), kIntMin, kIntMax)); });
    };
    text(r.Name, 2);
    text(r.Text3, 3);
    long32(r.Number5, 5);
    s.Step([&] { r.Date6 = DateField(s.F(6)); });
    long32(r.Number7, 7);
    long32(r.Number8, 8);
    long32(r.Number9, 9);
    long32(r.Number10, 10);
    long32(r.Number11, 11);
    text(r.Town, 12);
    text(r.Comments, 13);
    text(r.GUID, 14);
    text(r.Version, 15);
    text(r.Text16, 16);
    int16(r.Rating, 17);
    text(r.Text19, 19);
    text(r.Country, 20);
    text(r.LanguageName, 21);
    text(r.Text22, 22);
    int16(r.Status, 23);
    long32(r.ID, 24);
    if (s.Slots() > 24) int16(r.Level, 25);
    // The code is held at exactly two characters: "en-US" is cut to "en", and a single "d" gets a
    // space after it.
    if (s.Slots() > 25) s.Step([&] { r.LanguageCode = s.F(26).left(2).leftJustified(2, QLatin1Char(' ')); });
    text(r.Text27, 27);
    if (s.Test([&] { return row != 0; })) s.Step([&] { FillPlayerRow(*lobby, row, i); });
    if (s.Test([&] { return lobby->grid.Redraw(); })) s.Step([&] { RestoreGridSort(*lobby); });
    s.Step([&] { HighlightSelectedPlayer(*lobby); });
}

void ReadPlayerLeft(Steps& s) {
    LobbyState* lobby = Room().lobby.get();
    if (!lobby) return;
    s.Step([&] {
        const int16_t i = FindPlayerById(*lobby, static_cast<int32_t>(Strict(s.F(2), kLongMin, kLongMax)));
        if (i != 0) {
            // The last record fills the gap, so that 1..PlayerCount stays without holes: when
            // record 2 of 5 leaves, record 5 is copied to 2 and the count drops to 4. If the last
            // one leaves, it is copied onto itself.
            lobby->RoomPlayers[static_cast<size_t>(i)] = lobby->RoomPlayers[static_cast<size_t>(lobby->PlayerCount)];
            --lobby->PlayerCount;
        }
    });
    int row = 0;
    s.Step([&] { row = FindGridRowById(*lobby, static_cast<int32_t>(Strict(s.F(2), kLongMin, kLongMax))); });
    if (row == 0) return;
    s.Step([&] {
        if (lobby->grid.Rows() > 2) {
            lobby->grid.RemoveRow(row);
        } else {
            lobby->grid.SetRows(1);
        }
    });
}

void ReadStatus(Steps& s) {
    LobbyState* lobby = Room().lobby.get();
    if (!lobby || !Room().ConnectedToRoom) return;
    int row = 0;
    int16_t i = 0;
    s.Step([&] {
        const int32_t id = static_cast<int32_t>(Strict(s.F(2), kLongMin, kLongMax));
        row = FindGridRowById(*lobby, id);
        i = FindPlayerById(*lobby, id);
    });
    if (row == 0) return;
    RoomPlayer& r = lobby->RoomPlayers[static_cast<size_t>(i)];
    s.Step([&] {
        // ColourPlayerRow takes the status from the record, so it is stored first.
        r.Status = static_cast<int16_t>(Lenient(s.F(4), kIntMin, kIntMax));
        ColourPlayerRow(*lobby, row);
        lobby->grid.SetText(row, kStatusCol, StatusEntry(*lobby, r.Status));
    });
    s.Step([&] {
        // Only the status cell changed, so a sort by another column still holds.
        if (lobby->SortColumn == kStatusCol) RestoreGridSort(*lobby);
    });
}

void grid_DblClick() {
    Window().MyMsgBox(xlate(QStringLiteral("Double click has been disabled - you can challenge by single clicking the player to "
                                           "view their profile then clicking 'points' or 'fun' in the league you'd like to "
                                           "play them in !")),
                      0, xlate(QStringLiteral("Not so fast")));
}
