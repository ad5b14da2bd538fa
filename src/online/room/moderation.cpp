/*
 * Turns the moderators' clicks into room commands, with fields parted by "^" and a closing "]",
 * and queues them with QRoomData. No ban, block or right is changed locally. The ban and block
 * lists share one panel and one grid: ResetPanel empties it, a LIST command asks for the rows, and
 * Blockgrid_DblClick later reads the chosen row back from it. The lobby state may be null, so each
 * handler that uses it checks it first or falls back to the id 0.
 */
#include "online/room/moderation.h"

#include <QLocale>
#include <cmath>

#include "protocol/protocol_text.h"
#include "foundation/text_numbers.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/room/lobby_controls.h"
#include "online/room/room_protocol.h"
#include "online/room/room_state.h"

namespace {

constexpr int kIdCol = 6;
// The ban list's red rows (&HBBGGRR).
constexpr int32_t kModerationBanRowColour = 0x0000FF;
// The panel's places: the frame in the lobby's pixels, its grid in twips.
constexpr int kBanPanelLeft = 50, kBanPanelWidth = 800, kBlockPanelWidth = 400;
// At 15 twips to the pixel the 800-pixel frame is 12000 wide, which leaves 150 on each side of the
// 11700 grid; the 400-pixel frame is 6000 and leaves the same around 5700.
constexpr int kGridLeft = 150, kBanGridWidth = 11700, kBlockGridWidth = 5700;
constexpr double kLabelFraction = 0.8;

QString Esc(const QString& s) { return EscapeProtocolText(s); }

// 0.3 of 5700 gives 1710. Rounding matters because a fraction such as 0.3 is not exact in binary,
// and a plain cast would cut a product just below a whole number to one less.
int Part(double fraction, int width) { return static_cast<int>(std::nearbyint(fraction * width)); }

// Resets the panel's grid to its title row with these titles and fractions
// of its width.
void ResetPanel(LobbyState* lobby, const QString& caption, const QString& label, int gridWidth,
                const QStringList& titles, const QList<double>& fractions) {
    LobbyControls& c = LobbyWin();
    c.PlaceBlockGrid(kGridLeft, gridWidth);
    c.SetBlockPanelTexts(caption, label, Part(kLabelFraction, gridWidth));
    if (lobby) {
        LobbyGrid& g = lobby->Blockgrid;
        // Cutting the grid to its title row drops what the other list left behind, so old bans do
        // not stand under the block list's titles.
        g.SetRows(1);
        g.SetCols(static_cast<int>(titles.size()));
        for (int i = 0; i < titles.size(); ++i) g.SetText(0, i, titles[i]);
    }
    QList<int> widths;
    for (double f : fractions) widths << Part(f, gridWidth);
    c.SetBlockColumnWidths(widths);
    c.BlockPanelToFront();
}

// Grant and Revoke: the id from the recent players' text up to its first blank.
bool RecentId(QString& id) {
    const QString text = LobbyWin().RecentPlayersText();
    // "123 Smith" gives "123". Text without a blank, the empty text included, gives no id.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0) return false;
    id = text.left(blank);
    return true;
}

}  // namespace

QString BanHours(const QString& typed) {
    bool ok = false;
    // The locale decides the decimal mark: under a German one "1,5" is one and a half hours and
    // leaves as " 1.5".
    const float hours = QLocale().toFloat(typed.trimmed(), &ok);
    // Written as !(hours > 0) so that NaN, which fails every comparison, is refused along with
    // zero and negative lengths. Infinity passes that test and needs the last one.
    if (!ok || !(hours > 0) || !std::isfinite(hours)) return QString();
    return SingleText(hours);
}

void BtnBan_Click() {
    LobbyControls& c = LobbyWin();
    c.Press(QStringLiteral("BtnBan"));
    const LobbyState* lobby = Room().lobby.get();
    QString id, reason, length;
    c.InputBox(QStringLiteral("Enter ID of player to ban"), QStringLiteral("Banning"),
               QString::number(lobby ? lobby->SelectedPlayerID : 0), id);
    c.InputBox(QStringLiteral("Reason"), QStringLiteral("Banning ") + c.RecentPlayersText(),
               QStringLiteral("Inappropriate behaviour in the Waiting Room"), reason);
    // An empty reason ends the ban before the length is asked for.
    if (reason.isEmpty()) return;
    c.InputBox(QStringLiteral("Length in hours"), QStringLiteral("Length of ban"), QStringLiteral("24"), length);
    const QString hours = BanHours(length);
    if (hours.isEmpty()) return;
    // The hours need no escaping because BanHours wrote them from a number. Id 42, reason "spam"
    // and 24 hours give "BAN^42^spam^ 24]".
    QRoomData(QStringLiteral("BAN^") + Esc(id) + QLatin1Char('^') + Esc(reason) + QLatin1Char('^') + hours +
              QLatin1Char(']'));
}

void BtnKick_Click() {
    LobbyControls& c = LobbyWin();
    c.Press(QStringLiteral("BtnKick"));
    const LobbyState* lobby = Room().lobby.get();
    QString reason;
    c.InputBox(QStringLiteral("Please give a reason:"), QStringLiteral("Kicking"), QStringLiteral("Inappropriate behaviour"),
               reason);
    // Takes the selected player without asking for an id, and an empty reason does not hold the
    // message back, unlike in BtnBan_Click.
    QRoomData(QStringLiteral("KICK^") + QString::number(lobby ? lobby->SelectedPlayerID : 0) + QLatin1Char('^') +
              Esc(reason) + QLatin1Char(']'));
}

void BtnBlock_Click() {
    LobbyControls& c = LobbyWin();
    c.Press(QStringLiteral("BtnBlock"));
    const LobbyState* lobby = Room().lobby.get();
    const int row = c.GridRow();
    // Row 0 holds the titles, so fewer than two rows means no player is listed. The row comes from
    // the control and the text from lobby->grid, hence the check against the latter's size.
    if (!lobby || lobby->grid.Rows() < 2 || row < 1 || row >= lobby->grid.Rows()) {
        Window().MyMsgBox(xlate(QStringLiteral("Select a player in the grid, before pressing the 'block' button")), 0,
                          xlate(QStringLiteral("Block Who ?")));
        return;
    }
    QRoomData(QStringLiteral("BLOCK^") + Esc(lobby->grid.Text(row, kIdCol)) + QLatin1Char(']'));
}

void BtnGrant_Click() {
    LobbyControls& c = LobbyWin();
    c.Press(QStringLiteral("BtnGrant"));
    QString id;
    if (!RecentId(id)) {
        c.SystemMessage(QStringLiteral("ERROR - Select a player in the recent players list to grant rights to."));
        return;
    }
    QRoomData(QStringLiteral("GRANT^") + Esc(id) + QLatin1Char('^') + Esc(c.RightComboText()) + QLatin1Char(']'));
}

void BtnRevoke_Click() {
    LobbyControls& c = LobbyWin();
    c.Press(QStringLiteral("BtnRevoke"));
    QString id;
    // Ends silently, where BtnGrant_Click shows a system message.
    if (!RecentId(id)) return;
    QRoomData(QStringLiteral("REVOKE^") + Esc(id) + QLatin1Char('^') + Esc(c.RightComboText()) + QLatin1Char(']'));
}

void BtnShout_Click() {
    LobbyControls& c = LobbyWin();
    c.Press(QStringLiteral("BtnShout"));
    QString html;
    if (!c.ComposeBody(html)) return;
    QRoomData(QStringLiteral("SHOUT^") + Esc(html) + QLatin1Char(']'));
}

void BtnUnBan_Click() {
    LobbyControls& c = LobbyWin();
    c.Press(QStringLiteral("BtnUnBan"));
    c.ShowBlockPanel(kBanPanelLeft, kBanPanelWidth);
    ResetPanel(Room().lobby.get(), QStringLiteral("Remove a BAN"), QStringLiteral("Double click a row to LIFT A BAN"),
               kBanGridWidth, {"ID", "Signature", "Playername", "Reason", "Expires"}, {0.1, 0.2, 0.2, 0.3, 0.2});
    // Queued after the reset, so that the answer finds the five titled columns in place.
    QRoomData(QStringLiteral("LISTBANS]"));
}

void BtnUnblock_Click() {
    LobbyControls& c = LobbyWin();
    c.Press(QStringLiteral("BtnUnblock"));
    c.ShowBlockPanel(-1, kBlockPanelWidth);
    ResetPanel(Room().lobby.get(), xlate(QStringLiteral("Remove a BLOCK")),
               xlate(QStringLiteral("Double click a row to unblock")), kBlockGridWidth,
               {xlate(QStringLiteral("Signature")), xlate(QStringLiteral("Player Name"))}, {0.3, 0.7});
    QRoomData(QStringLiteral("LISTBLOCKS]"));
}

void Blockgrid_DblClick(int row, int col) {
    const LobbyState* lobby = Room().lobby.get();
    if (!lobby) return;
    const LobbyGrid& g = lobby->Blockgrid;
    if (row < 1 || row >= g.Rows() || col < 0 || col >= g.Cols()) return;
    // Nothing records which list the panel shows, so the colour of the clicked cell decides. Code
    // that fills the ban list must therefore paint every cell of a row in this red.
    const QString word = g.At(row, col).backColour == kModerationBanRowColour ? QStringLiteral("UNBAN^") : QStringLiteral("UNBLOCK^");
    // Column 0 is sent whichever cell was clicked: under the titles set above, the ID for a ban
    // and the signature for a block.
    QRoomData(word + Esc(g.Text(row, 0)) + QLatin1Char(']'));
    LobbyWin().HideBlockPanel();
}

void Command1_Click() { LobbyWin().HideBlockPanel(); }
