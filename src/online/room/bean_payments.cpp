/*
 * Carries a lobby payment from the button press to the queued PAY line. The two halves are joined
 * only by the server's BALANCE answer, so PayBeans looks up the selected player again instead of
 * relying on what the press saw. Both work from Room().lobby, and without one neither sends
 * anything.
 */
#include "online/room/bean_payments.h"

#include "foundation/hive.h"
#include "protocol/protocol_text.h"
#include "foundation/text_numbers.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/link_state.h"
#include "online/room/lobby_controls.h"
#include "online/room/player_list.h"
#include "online/room/room_protocol.h"
#include "online/room/room_state.h"
#include "online/room/room_steps.h"

namespace {

void Box(const char* text, const char* title) {
    Window().MyMsgBox(xlate(QString::fromLatin1(text)), 0, xlate(QString::fromLatin1(title)));
}

}  // namespace

int32_t PayCheckMultiplier() {
    bool ok = false;
    // An unset value, or text that is not a whole number, leaves ok false and gives the default. A
    // stored 0 is a number and is used as it is.
    const int32_t m = Hive().GetValue(QStringLiteral("PayCheck"), QString()).trimmed().toInt(&ok);
    return ok ? m : kPayCheckMultiplier;
}

QString PaymentMessage(const QString& typed) {
    // The cut comes before the escaping, so the limit counts typed characters, not escaped ones.
    QString m = typed.left(kPaymentMessageLength);
    m.replace(QStringLiteral("cunt"), QStringLiteral("****"), Qt::CaseInsensitive);
    m.replace(QStringLiteral("fuck"), QStringLiteral("****"), Qt::CaseInsensitive);
    m.replace(QStringLiteral("wanker"), QStringLiteral("*****"), Qt::CaseInsensitive);
    return EscapeProtocolText(m);
}

void BtnPay_Click() {
    LobbyWin().Press(QStringLiteral("BtnPay"));
    const LobbyState* lobby = Room().lobby.get();
    if (!lobby || lobby->SelectedPlayerID == 0) {
        Box("You must have a player to pay selected in the grid (single click the player, and press 'pay')", "Help");
        return;
    }
    QRoomData(QStringLiteral("BALANCE]"));
}

void PayBeans() {
    const LobbyState* lobby = Room().lobby.get();
    if (!lobby) return;
    const int16_t i = FindPlayerById(*lobby, lobby->SelectedPlayerID);
    // Index 0 means that the player is not in the list, for instance because they left before the
    // balance came.
    if (i == 0) return;
    // A copy, so the name asked about and the ID paid stay the same even if the list changes while
    // the boxes are open.
    const RoomPlayer payee = lobby->RoomPlayers[static_cast<size_t>(i)];
    const int32_t payer = Link().UserID;
    if (payer == 0) {
        Box("You have no ID - please report to Feltmark", "Error !");
        return;
    }
    const int32_t balance = Room().Balance;
    LobbyControls& c = LobbyWin();
    QString answer;
    c.InputBox(QStringLiteral("Your balance is ") + QString::number(balance) + QStringLiteral(" beans.\r\n\r\n") +
                   QStringLiteral("How many beans would you like to pay ") + payee.Name,
               QStringLiteral("Pay Beans"), QString(), answer);
    // Too large for 16 bits: the reader that called logs the overflow.
    const auto amount = static_cast<int16_t>(Lenient(answer, kIntMin, kIntMax));
    if (amount < 0) return Box("Beans must be a positive integer", "Nice try !");
    if (amount == 0) return Box("Payment cancelled", "Cancelled");
    // The balance is compared before the limit: with 40 beans, typing 200 gets this message, not
    // the one about smaller payments.
    if (amount > balance) return Box("You don't have enough beans.", "Not Enough");
    if (amount > kMaxPayment) return Box("Please make smaller payments - maximum 100 beans.", "Too much");
    QString message;
    c.InputBox(QStringLiteral("Message/Comment"), QStringLiteral("Add a message"), QStringLiteral("Waiting room payment"),
               message);
    // The payer, payee and amount written here must be the same values that PayCheckNumber takes,
    // or the number will not match its line.
    QRoomData(QStringLiteral("PAY^") + QString::number(payer) + QLatin1Char('^') + QString::number(payee.ID) +
              QLatin1Char('^') + SingleText(amount) + QLatin1Char('^') +
              QString::number(PayCheckNumber(payer, payee.ID, amount, PayCheckMultiplier())) + QLatin1Char('^') +
              PaymentMessage(message) + QLatin1Char(']'));
}
