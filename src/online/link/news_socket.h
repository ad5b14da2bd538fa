#pragma once
// The news server's datagram socket: lines go out as the UTF-16LE bytes of
// their text, always to the servers' address; replies come back the same way.
#include <QString>

namespace platform {
class DatagramSocket;
}

// Points news at the servers' address when it holds another host, then sends
// l as one datagram; a failure to send is ignored.
void SendNewsSocketData(platform::DatagramSocket& news, const QString& l);

// The news server's reply "SN^" & identity: the installation identity, which
// becomes myGUID. True when text was that reply. The other replies belong to
// the start screen's news handling.
bool TakeIdentityReply(const QString& text);
// The news server's reply "ID^" & id to the user-id request: UserID := id
// when it is a 32-bit number (else unchanged), the setting "ID" := id as
// received. True when text was that reply.
bool TakeUserIdReply(const QString& text);
