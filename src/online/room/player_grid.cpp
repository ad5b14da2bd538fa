/*
 * Turns mouse events on the lobby's player grid into sorting, selection, flag tips and the profile
 * pane. A press sorts or sets SelectedPlayerID, and the release that follows looks that id up and
 * opens the profile, so the two handlers work as a pair. Moving over a flag fills the tip and
 * leaves the language on offer in TranslateTo, which the next press reads. Rows are tied to
 * records by the id in the grid, because sorting moves rows but not records.
 */
#include "online/room/player_grid.h"

#include <QUrl>

#include "foundation/hive.h"
#include "online/link/link_state.h"
#include "online/link/result_socket.h"
#include "online/room/lobby_controls.h"
#include "online/room/player_list.h"
#include "online/room/room_state.h"
#include "online/room/room_steps.h"
#include "platform/system/ansi.h"
#include "platform/system/translator.h"
#include "rules/referee_state.h"

namespace {

constexpr int kNameCol = 2;
constexpr int kGridIdCol = 6;
// The flag sits at the left of the name's cell, this wide (pixels).
constexpr int kFlagStrip = 21;
// The tip's offset from the pointer (pixels).
constexpr int kTipDx = 15, kTipDy = 10;
constexpr int kTipLabelMargin = 5;

const QString kProfilePage = QStringLiteral("support/miniprofile2.aspx");
const QString kFormHeader = QStringLiteral("Content-Type: application/x-www-form-urlencoded\r\n");

// The id in column 6 of a row; anything unreadable counts as 0.
int32_t RowId(const LobbyState& lobby, int row) {
    try {
        // Row 0 holds the column titles, and anything below 1 is no player. Callers treat id 0 as
        // nobody.
        if (row < 1) return 0;
        return static_cast<int32_t>(Strict(lobby.grid.Text(row, kGridIdCol), kLongMin, kLongMax));
    } catch (...) {
        return 0;
    }
}

QString OwnPostLanguage() {
    return Hive().GetValue(QStringLiteral("MessageLang"), QStringLiteral("en")).trimmed();
}

// The post translated into another language by the installed translator;
// false (and the post left alone) with no translator or when it fails.
bool TranslatePost(const QString& html, const QString& from, const QString& to, QString& out) {
    platform::Translator* t = platform::InstalledTranslator();
    if (!t) return false;
    try {
        out = t->Translate(html, from, to);
        return true;
    } catch (...) {
        return false;
    }
}

// Puts the post being written through the translator and back into the compose box. PostLang
// changes only once the translated text is in place; with no language on offer, an empty post or a
// failed translation, both stay as they were, and the label still ends at "Done."
void TranslateTip(LobbyState& lobby) {
    LobbyControls& c = LobbyWin();
    c.SetTipLabel(QStringLiteral("Please wait."));
    QString html;
    if (!lobby.TranslateTo.isEmpty() && c.ComposeBody(html) && !html.isEmpty()) {
        QString translated;
        if (TranslatePost(html, OwnPostLanguage(), lobby.TranslateTo, translated)) {
            c.SetComposeBody(translated);
            lobby.PostLang = lobby.TranslateTo;
        }
    }
    c.SetTipLabel(QStringLiteral("Done."));
}

// A new row under the flag: the tip's text for that row's player.
void FillTip(LobbyState& lobby, int row) {
    LobbyControls& c = LobbyWin();
    const int32_t id = RowId(lobby, row);
    // TipRow is left alone here, so the next mouse move over this row tries again.
    if (id == 0) return;
    const int16_t i = FindPlayerById(lobby, id);
    if (i == 0) {
        c.SetTipLabel(QString());
    } else {
        RoomPlayer& p = lobby.RoomPlayers[static_cast<size_t>(i)];
        c.SetTipLabelWidth(c.TipWidth() - kTipLabelMargin);
        c.SetTipLabel(p.LanguageName);
        const QString own = Hive().GetValue(QStringLiteral("messagelang"), QStringLiteral("en")).toLower();
        if (p.LanguageCode.toLower() != own) {
            p.LanguageCode = p.LanguageCode.toUpper();
            c.SetTipLabel(p.LanguageName + QStringLiteral("\r\nClick to translate your post to ") + p.LanguageCode);
            lobby.TranslateTo = p.LanguageCode;
        } else {
            lobby.TranslateTo.clear();
        }
    }
    c.ShowTip(true);
    lobby.TipRow = static_cast<int16_t>(row);
}

// Encoding each value by itself keeps the "&" and "=" between fields apart from those inside a
// value: "a&b" becomes "a%26b", and "é" becomes "%E9".
QByteArray FormField(const char* name, const QString& value) {
    return QByteArray(name) + '=' + platform::ToAnsi(value).toPercentEncoding();
}

}  // namespace

void grid_MouseDown(int /*Button*/, int /*Shift*/, int X, int Y) {
    LobbyState* lobby = Room().lobby.get();
    if (!lobby || lobby->grid.Rows() == 1) return;
    LobbyControls& c = LobbyWin();
    const int row = c.GridRowAt(Y);
    if (row == 0) {
        const int col = c.GridColAt(X);
        if (col < 0) return;
        SortGridByColumn(*lobby, col);
        // Grid row 0 tells grid_MouseUp that the press was on a title, so it repaints the selected
        // player's row after the sort.
        c.SetGridRow(0);
    } else if (c.TipVisible()) {
        // While the tip shows, a press translates and leaves the selection as it is.
        TranslateTip(*lobby);
    } else if (row > 0) {
        c.SetGridRow(row);
        lobby->SelectedPlayerID = RowId(*lobby, row);
        HighlightSelectedPlayer(*lobby);
    }
}

void grid_MouseMove(int /*Button*/, int /*Shift*/, int X, int Y) {
    LobbyState* lobby = Room().lobby.get();
    if (!lobby || lobby->grid.Rows() == 1) return;
    LobbyControls& c = LobbyWin();
    const int tpp = c.TwipsPerPixel();
    const int x = X / tpp, y = Y / tpp;
    const int left = c.GridColPos(kNameCol) / tpp;
    // At 15 twips per pixel, a name column starting at 600 gives left 40, so x from 41 to 60
    // counts as on the flag.
    if (!(x > left && x < left + kFlagStrip)) {
        c.ShowTip(false);
        // Row 0 matches no player, so coming back to the same flag fills the tip anew.
        lobby->TipRow = 0;
        return;
    }
    const int row = c.GridRowAt(Y);
    if (row != lobby->TipRow) FillTip(*lobby, row);
    const QRect g = c.GridRect();
    c.MoveTip(QPoint(g.left() + x + kTipDx, g.top() + y + kTipDy));
}

void grid_MouseUp(int /*Button*/, int /*Shift*/, int /*X*/, int /*Y*/) {
    LobbyState* lobby = Room().lobby.get();
    if (!lobby) return;
    // A selected player who is no longer in the list gives 0, and the profile page is then asked
    // for record 0.
    const int16_t i = FindPlayerById(*lobby, lobby->SelectedPlayerID);
    if (LobbyWin().GridRow() == 0) HighlightSelectedPlayer(*lobby);
    ShowPlayerProfile(i);
}

QByteArray ProfileFormBody(const RoomPlayer& player) {
    const RefereeState& ref = Referee();
    const LinkState& link = Link();
    return FormField("HisID", QString::number(player.ID)) + '&' + FormField("myID", QString::number(link.UserID)) + '&' +
           FormField("lan", Hive().GetValue(QStringLiteral("lang"), QStringLiteral("ENG"))) + '&' +
           FormField("gt", QString::number(ref.CurrentGame.GameType)) + '&' +
           FormField("lvl", QString::number(ref.CurrentGame.Level)) + '&' + FormField("HisGUID", player.GUID) + '&' +
           FormField("myGUID", link.myGUID);
}

void ShowPlayerProfile(int16_t index) {
    LobbyState* lobby = Room().lobby.get();
    if (!lobby) return;
    LobbyControls& c = LobbyWin();
    // The grid is halved only when the pane opens; doing it for each profile would shrink the grid
    // every time. A grid 400 high at top 100 keeps its upper 200, and the pane takes 300 to 500.
    if (!c.ProfileVisible()) {
        const QRect g = c.GridRect();
        c.PlaceProfile(QRect(g.left(), g.top() + g.height() / 2, g.width(), g.height() / 2));
        c.SetGridHeight(g.height() / 2);
    }
    const RoomPlayer& p = lobby->RoomPlayers.at(static_cast<size_t>(index));
    c.NavigateProfile(WebServerAddress() + kProfilePage, ProfileFormBody(p), kFormHeader);
    c.ProfileToFront();
    c.ClearGridToolTip();
}
