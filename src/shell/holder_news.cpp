// The news server's replies to the main window.
#include "online/link/news_socket.h"
#include "shell/holder.h"

void Holder::NewsSocket_DataArrival(int /*bytesTotal*/) {
    const QString text = Utf16LeText(NewsSocket.GetData());
    // "SN^" & identity: the installation identity asked for at the first start.
    TakeIdentityReply(text);
}
