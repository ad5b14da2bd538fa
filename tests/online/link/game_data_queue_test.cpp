// Queuing game commands: only while playing someone, and a chat line with the
// framing characters stays one message.
#include <gtest/gtest.h>

#include "protocol/protocol_text.h"
#include "online/link/datagram_receiving.h"
#include "online/room/online_link.h"
#include "protocol/wire_messages.h"
#include "context/game_context.h"

namespace {

TEST(QGameData, QueuesOnlyWhilePlayingSomeoneAndAddsNothing) {
    GameContext ctx;
    OnlineLink link;
    struct Case {
        int32_t opponent;
        bool spectating;
        const char* command;
        const char* buffer;  // after the call, from empty
    } cases[] = {
        {0, false, "YOULOSE]", ""},
        {7, true, "YOULOSE]", ""},
        {7, false, "YOULOSE]", "YOULOSE]"},
        {7, false, "SHOOT^1^2", "SHOOT^1^2"},  // no "]" is added
        {-1, false, "MORETIME]CHARS^0]", "MORETIME]CHARS^0]"},
    };
    for (const Case& c : cases) {
        ctx.referee.CurrentGame.OpponentIndex = c.opponent;
        ctx.link.Spectating = c.spectating;
        ctx.link.GameDataBuffer.clear();
        link.QGameData(QString::fromUtf8(c.command));
        EXPECT_EQ(ctx.link.GameDataBuffer, QString::fromUtf8(c.buffer)) << c.command;
    }
    // Commands follow one another in queue order.
    link.QGameData(QStringLiteral("A]"));
    EXPECT_EQ(ctx.link.GameDataBuffer, QStringLiteral("MORETIME]CHARS^0]A]"));
}

// The opponent's commands received while a shot runs wait in the command
// ring; a strike among them is seen until it has been taken to run.
TEST(OpponentStrikeWaiting, OnlyWhileAReceivedStrikeWaitsToRun) {
    GameContext ctx;
    OnlineLink link;
    EXPECT_FALSE(link.OpponentStrikeWaiting());
    QString received = QStringLiteral("PB^2^1|2|3^1^0]NOMINATE^3]");
    CutCommands(received, 4);
    EXPECT_FALSE(link.OpponentStrikeWaiting());
    received = QStringLiteral("SHOOT^2]PB^3^4|5|6^1^0]");
    CutCommands(received, 4);
    EXPECT_TRUE(link.OpponentStrikeWaiting());
    DatagramQueue& ring = ctx.link.GameCommandQueue;
    ring.ReadPointer = static_cast<int16_t>((ring.ReadPointer + 3) % kQueueSlots);
    EXPECT_FALSE(link.OpponentStrikeWaiting());
}

TEST(QGameData, AChatLineWithFramingCharactersStaysOneMessage) {
    GameContext ctx;
    ctx.referee.CurrentGame.OpponentIndex = 3;
    GameLink().QGameData(QStringLiteral("SAY^") + EscapeProtocolText(QStringLiteral("a]b^c")) + QStringLiteral("^Ann^1^0]"));
    const QString buffer = ctx.link.GameDataBuffer;
    ASSERT_EQ(buffer.count(QLatin1Char(']')), 1);
    QStringList fields;
    ParseCommaList(buffer.left(buffer.indexOf(QLatin1Char(']'))), fields);
    EXPECT_EQ(fields.mid(1, 5), (QStringList{"SAY", "a|b~c", "Ann", "1", "0"}));
}

}  // namespace
