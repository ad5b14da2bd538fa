#pragma once
// The result server's datagram socket: messages go out as the UTF-16LE bytes
// of their text, one datagram each.
#include <QByteArray>
#include <QString>

// The built-in server address and result-server port, kept as the settings
// "ServerIP" and "ResultPort".
inline const QString kDefaultServerIP = QStringLiteral("127.0.0.1");
constexpr int kResultServerPort = 2040;

// The servers' address: the setting "ServerIP".
QString ServerIPSetting();
// The result server's port: the setting "ResultPort" (2040 when missing or
// not a port number).
int ResultServerPortSetting();

// The bytes of l as UTF-16LE, 2 per character, no terminator or byte-order mark.
QByteArray Utf16LeBytes(const QString& l);

// Sends l as one datagram on Winsocket to the remote host and port the
// caller set; a failure to send is ignored.
void SendWinSocketData(const QString& l);
