#include "online/link/news_socket.h"

#include "foundation/hive.h"
#include "online/link/link_state.h"
#include "platform/net/datagram_socket.h"
#include "platform/system/program_error.h"
#include "protocol/utf16le_text.h"

void SendNewsSocketData(platform::DatagramSocket& news, const QString& l) {
    try {
        if (news.RemoteHost() != Link().ServerIP) news.SetRemoteHost(Link().ServerIP);
        news.SendData(Utf16LeBytes(l));
    } catch (const ProgramError&) {
        // A lost news line is not worth telling the player about.
    }
}

namespace {

// A reply's fields: wrapped in "^" at both ends and split, so field 1 is the
// word and field 0 and the last field are the empty ends.
QStringList ReplyFields(const QString& text) {
    return (QStringLiteral("^") + text + QStringLiteral("^")).split(QLatin1Char('^'));
}

}  // namespace

bool TakeUserIdReply(const QString& text) {
    const QStringList fields = ReplyFields(text);
    if (fields.size() < 3 || fields[1] != QStringLiteral("ID")) return false;
    bool ok = false;
    const int32_t id = fields[2].trimmed().toInt(&ok);
    if (ok) Link().UserID = id;
    Hive().SetValue(QStringLiteral("ID"), fields[2]);
    return true;
}

bool TakeIdentityReply(const QString& text) {
    // Fields joined by "^", the line ended by "]".
    QStringList fields = ReplyFields(text);
    if (fields.size() < 3 || fields[1] != QStringLiteral("SN")) return false;
    QString identity = fields[2];
    if (identity.endsWith(QLatin1Char(']'))) identity.chop(1);
    Link().myGUID = identity;
    return true;
}
