// Bean payments on a scripted lobby: the Pay button, the checks of the amount
// in their order, the amount's reading, the message's cut and masks, and the
// payment line with its check number.
#include "online/room/bean_payments.h"
#include "grid_fixture.h"
#include "support/recording_lobby_controls.h"

namespace {

// Follows a bean payment from the button press to the line queued for the room. The button merely
// asks the room for the balance; the reply opens the dialog for the amount and then the message,
// and the payment is queued once both are in. Anne, player 17, stands selected beforehand, so a
// test without a payee must change the selection itself. Refusals show up as boxes in the window.
class BeanPaymentsTest : public GridLobbyFixture {
protected:
    BeanPaymentsTest() {
        AddPlayer(17, QStringLiteral("Anne"));
        Lobby().SelectedPlayerID = 17;
    }
    QString Box() const { return window.boxes.empty() ? QString() : window.boxes.back().title; }
};

TEST_F(BeanPaymentsTest, PayAsksTheBalanceOnlyWithASelection) {
    BtnPay_Click();
    Lobby().SelectedPlayerID = 0;
    BtnPay_Click();
    EXPECT_EQ(Lines(Queued()), "BALANCE]");
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].prompt,
              QStringLiteral("You must have a player to pay selected in the grid (single click the player, and press 'pay')"));
    EXPECT_EQ(Box(), QStringLiteral("Help"));
    EXPECT_EQ(Lines(controls.calls), Lines({"Press BtnPay", "Press BtnPay"}));
}

TEST_F(BeanPaymentsTest, TheAmountIsReadCheckedInOrderAndSent) {
    // Above 100 beans a payment is refused even when the balance covers it, as with 101 out of
    // 500. The balance is checked before that limit: 150 out of 120 breaks both rules and gets
    // "Not Enough". The leading number of an answer counts, and halves go to the even neighbour,
    // so 2.5 pays 2 and 3.5 pays 4.
    const struct {
        int balance;
        QString answer;
        int paid;  // 0: nothing sent
        QString box;
    } cases[] = {
        {150, "100", 100, ""},
        {500, "101", 0, "Too much"},
        {120, "150", 0, "Not Enough"},
        {50, "12 beans", 12, ""},
        {50, "2.5", 2, ""},
        {50, "3.5", 4, ""},
        {50, "-3", 0, "Nice try !"},
        {50, "", 0, "Cancelled"},
        {50, "lots", 0, "Cancelled"},
        {50, RecordingLobbyControls::kCancel, 0, "Cancelled"},
        {0, "1", 0, "Not Enough"},
    };
    for (const auto& c : cases) {
        ctx.room.RoomQue.clear();
        window.boxes.clear();
        controls.boxes.clear();
        // Just the amount is scripted; the message question falls back on its default, hence
        // "Waiting room payment" in the expected line.
        controls.answers = {c.answer};
        ctx.room.Balance = c.balance;
        PayBeans();
        const std::string what = c.answer.toStdString();
        EXPECT_EQ(Box(), c.box) << what;
        if (c.paid == 0) {
            EXPECT_TRUE(Queued().isEmpty()) << what;
            continue;
        }
        EXPECT_EQ(Lines(Queued()), QStringLiteral("PAY^5^17^ %1^%2^Waiting room payment]")
                                       .arg(c.paid)
                                       .arg(PayCheckNumber(5, 17, c.paid, kPayCheckMultiplier))
                                       .toStdString())
            << what;
    }
}

TEST_F(BeanPaymentsTest, TheBalanceReplyOpensTheDialogAndAnOverflowingAnswerIsOnlyLogged) {
    controls.answers = {QStringLiteral("7"), QStringLiteral("thanks")};
    Read(QStringLiteral("BALANCE^250"));
    EXPECT_EQ(controls.boxes.first(),
              QStringLiteral("Pay Beans | Your balance is 250 beans.\r\n\r\nHow many beans would you like to pay Anne | "));
    EXPECT_EQ(controls.boxes.last(), QStringLiteral("Add a message | Message/Comment | Waiting room payment"));
    EXPECT_EQ(Lines(Queued()), QStringLiteral("PAY^5^17^ 7^%1^thanks]").arg(PayCheckNumber(5, 17, 7, kPayCheckMultiplier)).toStdString());

    ctx.room.RoomQue.clear();
    // 40000 is beyond a signed 16-bit number (at most 32767), so reading it raises error 6 before
    // the limit check can open its "Too much" box.
    controls.answers = {QStringLiteral("40000")};
    Read(QStringLiteral("BALANCE^99999"));
    EXPECT_TRUE(Queued().isEmpty());
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_TRUE(LogLines().contains(QStringLiteral("6 Overflow processing BALANCE"))) << Lines(LogLines());
}

TEST_F(BeanPaymentsTest, NoPayeeOrNoOwnIdPaysNothing) {
    Lobby().SelectedPlayerID = 18;  // left the room
    Read(QStringLiteral("BALANCE^250"));
    EXPECT_TRUE(controls.boxes.isEmpty());
    EXPECT_TRUE(window.boxes.empty());
    Lobby().SelectedPlayerID = 17;
    ctx.link.UserID = 0;
    Read(QStringLiteral("BALANCE^250"));
    EXPECT_TRUE(controls.boxes.isEmpty());
    EXPECT_EQ(window.boxes.back().prompt, QStringLiteral("You have no ID - please report to Feltmark"));
    EXPECT_EQ(Box(), QStringLiteral("Error !"));
    EXPECT_TRUE(Queued().isEmpty());
}

TEST_F(BeanPaymentsTest, TheMessageIsCutThenMaskedThenEscaped) {
    EXPECT_EQ(PaymentMessage(QString(120, QLatin1Char('a'))), QString(100, QLatin1Char('a')));
    // 97 letters and a four-letter word make 101 characters. The cut to 100 comes first and leaves
    // three letters, which the mask no longer recognises.
    EXPECT_EQ(PaymentMessage(QString(97, QLatin1Char('a')) + QStringLiteral("fuck")), QString(97, QLatin1Char('a')) + "fuc");
    // Masking ignores case, and the stars need not match the word's length: six letters become
    // five stars. Left as they are, ^ and ] would split the field or end the line.
    EXPECT_EQ(PaymentMessage(QStringLiteral("you WANKER, Fuck^it]")), QStringLiteral("you *****, ****~it|"));
    EXPECT_EQ(PaymentMessage(QStringLiteral("Scunthorpe")), QStringLiteral("S****horpe"));
}

TEST_F(BeanPaymentsTest, TheCheckNumberDependsOnEveryFieldAndTheSetting) {
    const int32_t base = PayCheckNumber(5, 17, 12, kPayCheckMultiplier);
    EXPECT_NE(base, PayCheckNumber(6, 17, 12, kPayCheckMultiplier));
    EXPECT_NE(base, PayCheckNumber(5, 18, 12, kPayCheckMultiplier));
    EXPECT_NE(base, PayCheckNumber(5, 17, 13, kPayCheckMultiplier));
    EXPECT_EQ(PayCheckMultiplier(), kPayCheckMultiplier);
    // A stored PayCheck value, kept as text, replaces the built-in multiplier.
    Hive().SetValue(QStringLiteral("PayCheck"), QStringLiteral("77"));
    EXPECT_EQ(PayCheckMultiplier(), 77);
}

}  // namespace
