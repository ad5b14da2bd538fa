#pragma once
// Sending to the relay: one datagram of UTF-16LE text on the relay socket
// (Link().UDPsocket, made by udpconnect), always to the servers' address.
#include <QString>

// Lines a watcher is expected to send; anything else while spectating is
// shown as a fault (and sent all the same).
bool SpectatorMaySend(const QString& d);

// Points the relay socket at ServerIP when it holds another host; while
// spectating, a line other than "]", "WATCH", "SAY", "UNWATCH" or "WHO^"
// shows the modal "Sorry ! - SendUdpData (" d ")  whilst spectating ! Please
// report to " & the support address; sends d's UTF-16LE bytes as one
// datagram; reports (not shown) "Packet size exceeded 512 bytes:" & d from
// 257 characters on; then LastSendTime := HighResClock(). A fault is
// reported (not shown) as its description & " in sendudpdata" and ends the send.
void SendUdpData(const QString& d);
